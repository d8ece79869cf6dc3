#include "runner/StdioConsole.h"

#include <cerrno>
#include <string>

#include <termios.h>
#include <unistd.h>

#include "runner/RunInterrupt.h"
#include "util/Utf8.h"

// The line is cut as the window's line editor cuts it: at most size - 1 bytes, and never inside a character. The
// bytes just beyond the cut are kept for a moment to see whether a character runs across it.
int StdioConsole::ReadLine(char* buffer, int size) {
    if (size <= 0) return 0;
    if (m_output) std::fflush(m_output);  // a prompt written before the read is seen first
    const std::size_t limit = std::size_t(size - 1);
    std::string line;
    bool pendingCr = false;
    auto keep = [&](char c) {
        if (line.size() < limit + 3) line += c;
    };
    int c = 0;
    bool readAny = false;
    while (m_input && RunInterruptSignal() == 0 && (c = std::fgetc(m_input)) != EOF) {
        readAny = true;
        if (pendingCr && c != '\n') keep('\r');
        pendingCr = c == '\r';
        if (pendingCr) continue;
        keep(char(c));
        if (c == '\n') break;
    }
    if (pendingCr) keep('\r');
    if (m_input && c == EOF && !readAny && m_readsAtEnd < 2) ++m_readsAtEnd;
    const std::size_t kept = Utf8CutLength(line, limit);
    line.copy(buffer, kept);
    buffer[kept] = 0;
    return int(kept);
}

int StdioConsole::DoRead(void* buffer, int length) {
    ReadLine(static_cast<char*>(buffer), length);
    return 0;
}

int StdioConsole::DoWrite(const void* buffer, int length) {
    if (!m_output || length <= 0) return 0;
    if (m_flushFirst) std::fflush(m_flushFirst);
    // The program's output that cannot be written ends the run; a diagnostic that cannot (stderr gone) does not.
    if (std::fwrite(buffer, 1, size_t(length), m_output) != size_t(length) && m_output != stderr)
        InterruptRunForOutputFailure(errno);
    return 0;
}

int StdioConsole::DoPutC(int c) {
    char byte = char(c);
    DoWrite(&byte, 1);
    return c;
}

// The final key: one byte of input (or nothing at its end).
int StdioConsole::DoGetC() {
    if (m_output) std::fflush(m_output);
    if (m_input) std::fgetc(m_input);
    return 0;
}

StdioHost::StdioHost(FILE* input) : m_input(input), m_flushAtPump(!isatty(fileno(stdout))) {}

bool StdioHost::PumpEvent() {
    if (m_flushAtPump && std::fflush(stdout) != 0) InterruptRunForOutputFailure(errno);
    return false;
}

// On a terminal: drop what was typed ahead, then take one key without waiting for Enter.
void StdioHost::WaitFinalKey() {
    std::fflush(stdout);
    if (!m_input || !isatty(fileno(m_input)) || RunInterruptSignal() != 0) return;
    int fd = fileno(m_input);
    termios saved;
    if (tcgetattr(fd, &saved) != 0) return;
    termios raw = saved;
    raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcflush(fd, TCIFLUSH);
    if (tcsetattr(fd, TCSANOW, &raw) == 0) {
        char key;
        if (read(fd, &key, 1) < 0) key = 0;
        tcsetattr(fd, TCSANOW, &saved);
    }
}

void StdioHost::Close() {
    std::fflush(stdout);
    std::fflush(stderr);
}
