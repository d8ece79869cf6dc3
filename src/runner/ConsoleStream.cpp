#include "runner/ConsoleStream.h"

#include <algorithm>
#include <string>

#include "runner/TerminalHost.h"

namespace {
constexpr char kBackspace = 8;
}

void ConsoleStream::Show(std::size_t from) {
    if (host_) host_->ConsoleChanged(from);
}

bool ConsoleStream::NextChar(char& c) {
    for (;;) {
        uint8_t byte = 0;
        while (ring_.Take(byte)) {
            // Characters are signed bytes: codes 128-255 read as negative and count as nothing typed.
            if (byte < 128) {
                c = static_cast<char>(byte);
                return true;
            }
        }
        if (!host_ || !host_->PumpEvent()) return false;
    }
}

int32_t ConsoleStream::ReadLine(char* buffer, int32_t size) {
    std::string line;
    char c = 0;
    while (NextChar(c)) {
        if (c == kBackspace) {
            if (!line.empty()) {
                line.pop_back();
                Show(text_.Put(kBackspace));
            }
            continue;
        }
        if (c == '\r') c = '\n';
        line += c;
        Show(text_.Put(c));
        if (c == '\n') break;
    }
    if (!buffer || size <= 0) return 0;
    const std::size_t kept = std::min(line.size(), static_cast<std::size_t>(size - 1));
    line.copy(buffer, kept);
    buffer[kept] = '\0';
    return static_cast<int32_t>(kept);
}

int32_t ConsoleStream::WaitKey() {
    char c = 0;
    if (NextChar(c)) Show(text_.Put(c));
    return 0;
}

int ConsoleStream::DoEof() { return 0; }

int ConsoleStream::DoRead(void* buffer, int length) {
    ReadLine(static_cast<char*>(buffer), length);
    return 0;
}

int ConsoleStream::DoWrite(const void* buffer, int length) {
    if (buffer && length > 0) Show(text_.Write(std::string_view(static_cast<const char*>(buffer), length)));
    return 0;
}

int ConsoleStream::DoSeek(long offset, int whence) { return static_cast<int>(offset + whence); }

long ConsoleStream::DoTell() { return 0; }

int ConsoleStream::DoPutC(int c) {
    Show(text_.Put(static_cast<char>(c)));
    return c;
}

int ConsoleStream::DoGetC() { return WaitKey(); }
