/*
 * Picks file, line, code and message out of a running program's one-line reports and turns them
 * into diagnostics. Both parsers find a fixed marker first, then search backwards for the colon
 * before the line number, so that colons within the file name do no harm. Text that does not fit
 * the pattern gives nullopt.
 */
#include "ide/RunTimeReport.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr char kMarker[] = ": run-time error ";

// A whole decimal number, or -1.
int WholeNumber(const std::string& text) {
    // Nine digits at most keep the value within int, so atoi cannot overflow.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::atoi(text.c_str());
}

} // namespace

std::optional<RunTimeReport> ParseRunTimeReport(const std::string& text) {
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    const size_t marker = line.find(kMarker);
    if (marker == std::string::npos) return std::nullopt;
    const size_t colon = line.rfind(':', marker - 1);
    const size_t codeEnd = line.find(": ", marker + sizeof kMarker - 1);
    if (colon == std::string::npos || colon == 0 || codeEnd == std::string::npos) return std::nullopt;
    RunTimeReport report;
    report.file = line.substr(0, colon);
    report.line = WholeNumber(line.substr(colon + 1, marker - colon - 1));
    // sizeof counts the marker's terminating zero, hence the 1 taken off.
    report.code = WholeNumber(line.substr(marker + sizeof kMarker - 1, codeEnd - marker - (sizeof kMarker - 1)));
    report.message = line.substr(codeEnd + 2);
    // Lines count from 1, so 0 is refused, but an error code of 0 is accepted.
    if (report.line <= 0 || report.code < 0) return std::nullopt;
    return report;
}

std::optional<Diagnostic> ParseRunWarning(const std::string& text, const std::string& imageFolder) {
    static constexpr char kWarning[] = ": warning: ";
    const size_t marker = text.find(kWarning);
    // A marker at the very start has no file before it, and `marker - 1` below would wrap around.
    if (marker == std::string::npos || marker == 0) return std::nullopt;
    const size_t colon = text.rfind(':', marker - 1);
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    const int line = WholeNumber(text.substr(colon + 1, marker - colon - 1));
    if (line <= 0) return std::nullopt;
    // Goes through RunTimeFinding only to get the file's path resolved in the same way; severity,
    // code and message are replaced afterwards.
    RunTimeReport place{text.substr(0, colon), line, 0, {}};
    Diagnostic finding = RunTimeFinding(place, imageFolder);
    finding.severity = DiagnosticSeverity::Warning;
    finding.code = 0;
    finding.message = text.substr(marker + sizeof kWarning - 1);
    while (!finding.message.empty() && (finding.message.back() == '\n' || finding.message.back() == '\r'))
        finding.message.pop_back();
    return finding;
}

Diagnostic RunTimeFinding(const RunTimeReport& report, const std::string& imageFolder) {
    Diagnostic finding;
    finding.severity = DiagnosticSeverity::Error;
    std::filesystem::path file(report.file);
    // A relative name is taken from the image's folder, not the current one: "../A.BAS" with the
    // folder "/kit/out" becomes "/kit/A.BAS". The dots are resolved in the text alone, so the file
    // need not exist.
    if (file.is_relative()) file = std::filesystem::path(imageFolder) / file;
    finding.file = file.lexically_normal().string();
    finding.line = report.line;
    finding.code = report.code;
    finding.message = "run-time error " + std::to_string(report.code) + ": " + report.message;
    return finding;
}
