#include "util/MemoryStream.h"

#include <climits>
#include <cstring>

namespace {
// Positions are kept in 32 bits; a seek further out than that stops at the limit.
std::int32_t ClampPosition(long long position) {
    if (position > INT32_MAX) return INT32_MAX;
    if (position < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(position);
}
}  // namespace

// End of input whenever the position is not on a byte of the content, before the start included, so a
// loop that reads until Eof() always ends.
int CMemoryStream::DoEof() {
    return m_position < 0 || static_cast<std::uint32_t>(m_position) >= m_content.Count() ? 1 : 0;
}

int CMemoryStream::DoRead(void* buffer, int length) {
    if (DoEof()) return 0;
    std::uint32_t available = m_content.Count() - static_cast<std::uint32_t>(m_position);
    if (static_cast<std::uint32_t>(length) > available) length = static_cast<int>(available);
    std::memcpy(buffer, m_content.Data() + m_position, static_cast<std::size_t>(length));
    m_position += length;
    return length;
}

// The content now ends where this write ends. A write after a seek past the end leaves zero bytes in
// the gap.
int CMemoryStream::DoWrite(const void* buffer, int length) {
    long long end = static_cast<long long>(m_position) + length;
    if (m_position < 0 || end > INT32_MAX) return 0;
    std::uint32_t oldCount = m_content.Count();
    if (m_content.SetCount(static_cast<std::uint32_t>(end)) < 0) return 0;
    char* data = m_content.Data();
    if (static_cast<std::uint32_t>(m_position) > oldCount) {
        std::memset(data + oldCount, 0, static_cast<std::uint32_t>(m_position) - oldCount);
    }
    std::memcpy(data + m_position, buffer, static_cast<std::size_t>(length));
    m_position += length;
    return length;
}

int CMemoryStream::DoSeek(long offset, int whence) {
    switch (whence) {
        case 0: m_position = ClampPosition(offset); break;
        case 1: m_position = ClampPosition(static_cast<long long>(m_position) + offset); break;
        case 2: m_position = ClampPosition(static_cast<long long>(m_content.Count()) + offset); break;
        default: break;
    }
    return 0;
}

long CMemoryStream::DoTell() { return m_position; }

// Bytes come back as signed values, so byte 255 reads as -1 like the end of the content.
int CMemoryStream::DoGetC() {
    if (DoEof()) return -1;
    return static_cast<signed char>(m_content.Data()[m_position++]);
}

// Overwrites in place, or grows by the byte at the end; never truncates.
int CMemoryStream::DoPutC(int c) {
    if (m_position < 0 || m_position == INT32_MAX) return -1;
    std::uint32_t at = static_cast<std::uint32_t>(m_position);
    std::uint32_t oldCount = m_content.Count();
    std::int32_t errorsBefore = m_content.Errors();
    char& slot = m_content.At(at);
    if (m_content.Errors() != errorsBefore) return -1;
    if (at > oldCount) std::memset(m_content.Data() + oldCount, 0, at - oldCount);
    slot = static_cast<char>(c);
    ++m_position;
    return static_cast<unsigned char>(c);
}
