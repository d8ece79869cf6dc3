#include "protocol/FramedMessageReader.h"

#include <cctype>

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "Content-Length: 123" -> 123; false for another header or a length that is no number or too large.
bool ParseLength(std::string_view line, std::size_t maxLength, bool& isLength, std::size_t& length) {
    std::size_t colon = line.find(':');
    isLength = colon != std::string_view::npos && EqualsIgnoringCase(line.substr(0, colon), "Content-Length");
    if (!isLength) return true;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    if (value.empty()) return false;
    length = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        length = length * 10 + static_cast<std::size_t>(c - '0');
        if (length > maxLength) return false;
    }
    return true;
}

}  // namespace

void CFramedMessageReader::Feed(std::string_view bytes) {
    // Bytes already handed out are dropped once they are the larger part, so the buffer stays bounded.
    if (m_start > 0 && m_start >= m_buffer.size() / 2) {
        m_buffer.erase(0, m_start);
        m_start = 0;
    }
    m_buffer.append(bytes);
}

CFramedMessageReader::Status CFramedMessageReader::Next(std::string& body) {
    if (!m_inBody) {
        Status header = ReadHeader();
        if (header != Status::Message) return header;
    }
    if (m_buffer.size() - m_start < m_bodyLength) return Status::NeedMore;
    body.assign(m_buffer, m_start, m_bodyLength);
    m_start += m_bodyLength;
    m_inBody = false;
    return Status::Message;
}

// Reads one header block when it is complete; Message means a length was found and the body follows.
CFramedMessageReader::Status CFramedMessageReader::ReadHeader() {
    std::string_view unread(m_buffer.data() + m_start, m_buffer.size() - m_start);
    std::size_t end = unread.find("\r\n\r\n");
    if (end == std::string_view::npos) {
        // A header that never ends is dropped rather than held without bound.
        if (unread.size() <= kMaxHeaderLine * 4) return Status::NeedMore;
        m_start = m_buffer.size();
        return Status::BadHeader;
    }
    std::string_view block = unread.substr(0, end);
    m_start += end + 4;
    bool found = false, valid = true;
    while (valid) {
        std::size_t lineEnd = block.find("\r\n");
        std::string_view line = block.substr(0, lineEnd);
        bool isLength = false;
        std::size_t length = 0;
        valid = line.size() <= kMaxHeaderLine && ParseLength(line, kMaxContentLength, isLength, length);
        if (valid && isLength) {
            found = true;
            m_bodyLength = length;
        }
        if (lineEnd == std::string_view::npos) break;
        block.remove_prefix(lineEnd + 2);
    }
    if (!valid || !found) return Status::BadHeader;
    m_inBody = true;
    return Status::Message;
}
