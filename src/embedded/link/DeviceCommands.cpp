/*
 * Carries out an upload or a console errand from start to end on the calling thread and turns the
 * outcome into an exit status. Both commands go through Connect first, which opens the port,
 * greets the board and sets the output callback; an upload or a run follows only when that
 * succeeded. Program output goes to stdout and notices to stderr, so a pipe receives just what the
 * program printed.
 */
#include "embedded/link/DeviceCommands.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "embedded/EmbeddedConfig.h"
#include "embedded/link/DevicePort.h"
#include "embedded/link/LinkProtocol.h"
#include "embedded/link/LinkResultText.h"

namespace {

int Fail(const std::string& text) {
    std::fflush(stdout);
    std::fprintf(stderr, "kestrel: %s\n", text.c_str());
    return 1;
}

int Fail(const LinkHost& host, LinkResult result) { return Fail(LinkResultText(host, result)); }

// Flushed piece by piece, so a prompt without a newline is visible before the program waits for
// its answer.
void WriteOutput(void*, const uint8_t* bytes, uint32_t length) {
    std::fwrite(bytes, 1, length, stdout);
    std::fflush(stdout);
}

// One line of stdin for the board, cut as `kestrel --embedded-run` cuts it; false at the end of input.
bool ReadStdinLine(void*, uint8_t* line, uint32_t capacity, uint32_t* length) {
    int c = std::fgetc(stdin);
    // Only an EOF before the first character ends the input; a last line without a newline still
    // counts as a line.
    if (c == EOF) return false;
    const uint32_t keep = capacity < embedded_config::kLineBytes - 1 ? capacity : embedded_config::kLineBytes - 1;
    *length = 0;
    // Reads on to the newline even when `keep` is reached, so the cut-off tail is not taken for
    // the program's next line.
    for (; c != EOF && c != '\n'; c = std::fgetc(stdin))
        if (*length < keep) line[(*length)++] = uint8_t(c);
    return true;
}

// Whole percents on a terminal, every quarter in a log.
void ShowProgress(void* context, uint32_t done, uint32_t total) {
    int& shown = *static_cast<int*>(context);
    // Multiplied in 64 bits, since done * 100 would overflow 32 bits from about 43 million bytes.
    const int percent = int(uint64_t(done) * 100 / total);
    const int step = isatty(2) ? 1 : 25;
    // Prints only when a new step is reached. In a log, 30 after 26 gives 1 == 1 and stays quiet,
    // while 51 gives 2 and prints; the starting -1 divides to 0 there, so 0% is not shown. The
    // final call prints in either case.
    if (percent / step == shown / step && done != total) return;
    shown = percent;
    std::fprintf(stderr, "%suploading: %u of %u bytes (%d%%)%s", isatty(2) ? "\r" : "", done, total, percent,
                 isatty(2) && done != total ? "" : "\n");
}

bool ReadImage(const char* path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

struct Session {
    DevicePort port;
    LinkHost host{};
};

int Connect(const char* name, Session& s) {
    std::string error;
    if (!s.port.Open(name, &error)) return Fail(error);
    LinkHostInit(s.host, s.port.Transport());
    LinkResult result = LinkHostHello(s.host);
    // A board that keeps its program runs it at power-on: stopped here, the board then listens.
    if (result == LinkResult::kRefused && s.host.refusal == devlink::kBusy) {
        std::fprintf(stderr, "board: stopping the program it runs\n");
        result = LinkHostStop(s.host);
        if (result == LinkResult::kOk) result = LinkHostHello(s.host);
    }
    if (result != LinkResult::kOk) return Fail(s.host, result);
    s.host.output = WriteOutput;
    std::fprintf(stderr, "board: %s\n", LinkDeviceText(s.host.info).c_str());
    return 0;
}

int RunAndServe(Session& s) {
    LinkResult result = LinkHostRun(s.host);
    if (result != LinkResult::kOk) return Fail(s.host, result);
    uint8_t status = devlink::kRunFailed;
    result = LinkHostConsole(s.host, ReadStdinLine, nullptr, &status);
    if (result != LinkResult::kOk) return Fail(s.host, result);
    // Fail's return value is dropped here and below: the message is shown, but the exit status
    // comes from the run's own status.
    if (s.host.damagedOutput) Fail(std::to_string(s.host.damagedOutput) + " pieces of output arrived damaged and are missing");
    if (status == devlink::kRunStopped) Fail("the program was stopped");
    return status == devlink::kRunExit ? 0 : 1;
}

}  // namespace

int DeviceUpload(const char* port, const char* imagePath, bool run) {
    std::vector<uint8_t> image;
    // Read before connecting, so an unreadable file ends the command without stopping a program
    // the board is running.
    if (!ReadImage(imagePath, &image)) return Fail(std::string("cannot read ") + imagePath);
    Session s;
    if (Connect(port, s) != 0) return 1;
    int shown = -1;
    const LinkResult result = LinkHostUpload(s.host, image.data(), uint32_t(image.size()), ShowProgress, &shown);
    if (result != LinkResult::kOk) return Fail(s.host, result);
    std::fprintf(stderr, "uploaded %zu bytes%s\n", image.size(),
                 s.host.resends ? (", " + std::to_string(s.host.resends) + " frames sent again").c_str() : "");
    return run ? RunAndServe(s) : 0;
}

int DeviceConsole(const char* port) {
    Session s;
    if (Connect(port, s) != 0) return 1;
    return RunAndServe(s);
}
