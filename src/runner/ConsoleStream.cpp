/*
 * Bytes waiting in the ring become whole UTF-8 characters for the line editor or the key wait,
 * while program output goes straight into the console text. Both paths end in Show, which tells
 * the host from which position the text changed. A reader that finds the ring empty pumps host
 * events until a byte arrives or the pump returns false; without a host it gives up at once.
 */
#include "runner/ConsoleStream.h"

#include <algorithm>
#include <string>

#include "runner/TerminalHost.h"
#include "util/Utf8.h"

namespace {
constexpr char kBackspace = 8;
}

void ConsoleStream::Show(std::size_t from) {
    if (m_host) m_host->ConsoleChanged(from);
}

bool ConsoleStream::WaitForByte(uint8_t& byte) {
    for (;;) {
        if (m_ring.Peek(byte)) return true;
        if (!m_host || !m_host->PumpEvent()) return false;
    }
}

// A character is taken byte by byte until its UTF-8 form is whole. Bytes 128-255 that do not make a well-formed
// character (a lone byte, a character broken off by the next one) count as nothing typed.
bool ConsoleStream::NextChar(std::string& typed) {
    typed.clear();
    uint8_t byte = 0;
    while (WaitForByte(byte)) {
        if (!typed.empty() && !IsUtf8Continuation(byte)) typed.clear();  // the next character broke this one off
        m_ring.Take(byte);
        typed += static_cast<char>(byte);
        const Utf8Unit unit = DecodeUtf8(typed, 0);
        if (unit.wellFormed) return true;
        if (!unit.truncated) typed.clear();
    }
    return false;
}

void ConsoleStream::EraseLastCharacter(std::string& line) {
    // An empty line ends the erasing here, so backspace cannot eat output that was on the console
    // before the line began, such as a prompt.
    if (line.empty()) return;
    std::size_t start = line.size() - 1;
    while (start > 0 && IsUtf8Continuation(static_cast<unsigned char>(line[start]))) --start;
    // The console text drops one byte per backspace, so a two-byte character needs two of them.
    for (std::size_t n = line.size() - start; n > 0; --n) Show(m_text.Put(kBackspace));
    line.resize(start);
}

int32_t ConsoleStream::ReadLine(char* buffer, int32_t size) {
    if (m_host) m_host->TypingLine(true);
    std::string line;
    std::string typed;
    while (NextChar(typed)) {
        if (typed[0] == kBackspace) {
            EraseLastCharacter(line);
            continue;
        }
        // Changed before the echo and the test below, so that CR and LF both end the line and are
        // stored alike.
        if (typed[0] == '\r') typed[0] = '\n';
        line += typed;
        Show(m_text.Write(typed));
        if (typed[0] == '\n') break;
    }
    if (m_host) m_host->TypingLine(false);
    // Without a usable buffer the line has still been read and echoed; only its bytes are lost.
    if (!buffer || size <= 0) return 0;
    // One byte is reserved for the NUL: with size 4, "ab" plus a two-byte character keeps 2 bytes,
    // because the third would split that character.
    const std::size_t kept = Utf8CutLength(line, static_cast<std::size_t>(size - 1));
    line.copy(buffer, kept);
    buffer[kept] = '\0';
    return static_cast<int32_t>(kept);
}

int32_t ConsoleStream::WaitKey() {
    std::string typed;
    if (NextChar(typed)) Show(m_text.Write(typed));
    return 0;
}

int ConsoleStream::DoEof() { return 0; }

int ConsoleStream::DoRead(void* buffer, int length) {
    ReadLine(static_cast<char*>(buffer), length);
    return 0;
}

int ConsoleStream::DoWrite(const void* buffer, int length) {
    if (buffer && length > 0) Show(m_text.Write(std::string_view(static_cast<const char*>(buffer), length)));
    return 0;
}

int ConsoleStream::DoSeek(long offset, int whence) { return static_cast<int>(offset + whence); }

long ConsoleStream::DoTell() { return 0; }

int ConsoleStream::DoPutC(int c) {
    Show(m_text.Put(static_cast<char>(c)));
    return c;
}

int ConsoleStream::DoGetC() { return WaitKey(); }
