// The stream that stands for the window's console: writes go through the console text rules, reads are the line
// editor over typed characters. The global output streams are redirected to it in the window host.
#pragma once

#include <cstdint>
#include <string>

#include "runner/CharRing.h"
#include "runner/ConsoleText.h"
#include "util/Stream.h"

class TerminalHost;

class ConsoleStream : public CStream {
public:
    // The host pumps events while a reader waits and mirrors every change of the text; it may be set later.
    explicit ConsoleStream(TerminalHost* host = nullptr) : m_host(host) {}
    void SetHost(TerminalHost* host) { m_host = host; }

    const ConsoleText& Text() const { return m_text; }
    // Typed characters enter here (the window's character events).
    CharRing& Ring() { return m_ring; }

    // Line input into a buffer of `size` bytes: echoes what is typed, backspace removes the last character of this
    // line, Enter (CR) is stored as a line feed and ends the line. At most size - 1 bytes are kept, always followed
    // by a NUL, and a character is never cut in two. A typed character is one ASCII byte or the bytes of one
    // well-formed UTF-8 character; other bytes 128-255 are ignored. Returns the number of bytes kept.
    int32_t ReadLine(char* buffer, int32_t size);
    // Waits for one typed character and echoes it (the final key).
    int32_t WaitKey();

protected:
    int DoEof() override;
    int DoRead(void* buffer, int length) override;
    int DoWrite(const void* buffer, int length) override;
    int DoSeek(long offset, int whence) override;
    long DoTell() override;
    int DoPutC(int c) override;
    int DoGetC() override;

private:
    void Show(std::size_t from);
    // Waits for the next character a reader may take (its bytes into `typed`); false when the host says none can
    // come.
    bool NextChar(std::string& typed);
    // Waits for the next typed byte, left in the ring; false when the host says none can come.
    bool WaitForByte(uint8_t& byte);
    // Backspace while a line is typed: the line's last character leaves the line and the console.
    void EraseLastCharacter(std::string& line);

    TerminalHost* m_host;
    ConsoleText m_text;
    CharRing m_ring;
};
