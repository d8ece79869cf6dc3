#pragma once
// CFramedMessageReader: cuts the byte stream an editor sends (a language client, a debug client) into messages.
// Each message is a header block (lines ending in CR LF, then an empty line) holding "Content-Length: N",
// followed by N bytes of JSON. Whatever arrives is fed in; complete messages come out one by one. A header block
// without a usable length (missing, not a number, more than kMaxContentLength, or a header line longer than
// kMaxHeaderLine) is reported once and skipped, so the reader finds the next message instead of stopping.
#include <cstddef>
#include <string>
#include <string_view>

class CFramedMessageReader {
public:
    static constexpr std::size_t kMaxContentLength = std::size_t(64) << 20;
    static constexpr std::size_t kMaxHeaderLine = 4096;

    enum class Status { NeedMore, Message, BadHeader };

    void Feed(std::string_view bytes);
    // The next message's body into `body` (Message), a header that was skipped (BadHeader), or NeedMore.
    Status Next(std::string& body);

private:
    Status ReadHeader();

    std::string m_buffer;
    std::size_t m_start = 0;       // where the unread bytes begin in m_buffer
    std::size_t m_bodyLength = 0;  // of the message whose header has been read
    bool m_inBody = false;
};
