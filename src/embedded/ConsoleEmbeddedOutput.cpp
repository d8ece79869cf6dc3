#include "embedded/ConsoleEmbeddedOutput.h"

#include <cerrno>
#include <cstring>

#include "embedded/EmbeddedConfig.h"
#include "embedded/EmbeddedDifferenceText.h"
#include "embedded/EmbeddedLineMap.h"
#include "embedded/EmbeddedRunError.h"
#include "embedded/EmbeddedMachine.h"
#include "vm/InstructionSet.h"

// A program that prints forever into a full disk or a closed pipe would never end: the first failed write stops
// the run, and the tool says why.
void ConsoleEmbeddedOutput::Write(std::string_view text) {
    if (m_outputError) return;
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), m_out) == text.size();
    if (std::fflush(m_out) == 0 && written) return;
    m_outputError = errno ? errno : EIO;
    m_stop = true;
}

void ConsoleEmbeddedOutput::AddLine(std::string_view text) {
    Write(text);
    Write("\n");
}

void ConsoleEmbeddedOutput::ShowMessage(std::string_view text) { AddLine(text); }

void ConsoleEmbeddedOutput::WriteConsole(std::string_view text) { Write(text); }

// The machine keeps 255 bytes of a line; more is read and dropped here, so a huge line costs nothing.
std::string ConsoleEmbeddedOutput::ReadLine() {
    std::string line;
    errno = 0;
    int c = std::fgetc(m_in);
    // A read that a signal left (the console debugger's Ctrl+C) found no end of input.
    if (c == EOF && std::ferror(m_in) && errno == EINTR) return line;
    if (c == EOF && ++m_readsAtEnd >= 2) m_inputEnded = m_stop = true;
    for (; c != EOF && c != '\n'; c = std::fgetc(m_in)) {
        if (line.size() < embedded_config::kLineBytes - 1) line += char(c);
    }
    return line;
}

namespace {

// The run stopped before the step after the read, so rp is just past that OUT instruction: its last byte names the
// read's line.
void ReportInputEnd(const std::string& imagePath) {
    const std::string place = EmbeddedPlaceOf(imagePath, EmbeddedMachine::Register(isa::RP) - 1);
    std::fflush(stdout);
    std::fprintf(stderr, "%s: input ended\n", (place.empty() ? imagePath : place).c_str());
}

}  // namespace

void ConsoleEmbeddedOutput::NoteDifference(uint32_t kind, int32_t detail, uint32_t address) {
    const std::string line = EmbeddedDifferenceLine(m_imagePath, kind, detail, address);
    std::fflush(m_out);
    std::fprintf(stderr, "%s\n", line.c_str());
}

int EmbeddedRunOnConsole(const std::string& imagePath) {
    ConsoleEmbeddedOutput output(stdout, stdin, imagePath);
    const EmbeddedRunOutcome outcome = RunEmbeddedImage(imagePath, output, &output.StopRequest());
    if (output.OutputError()) {
        std::fprintf(stderr, "kestrel: cannot write to standard output: %s\n", std::strerror(output.OutputError()));
        return 1;
    }
    if (outcome == EmbeddedRunOutcome::Stopped && output.InputEnded()) {
        ReportInputEnd(imagePath);
        return 1;
    }
    // A run-time error names its line and the error in words, as the desktop runner does.
    if (outcome == EmbeddedRunOutcome::RunError) {
        const std::string line = EmbeddedRunTimeErrorLine(imagePath);
        std::fflush(stdout);
        if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
    }
    return outcome == EmbeddedRunOutcome::Exited ? 0 : 1;
}
