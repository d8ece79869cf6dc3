/*
 * Folds line ends one character at a time; block reads go through the same path, and a successful
 * seek clears the end mark.
 */
#include "analysis/TextInputStream.h"

int CTextInputStream::DoGetC() {
    if (m_pos >= m_text.size()) {
        m_atEnd = true;
        return -1;
    }
    unsigned char c = static_cast<unsigned char>(m_text[m_pos++]);
    if (c == '\r' && m_pos < m_text.size() && m_text[m_pos] == '\n') {
        ++m_pos;
        return '\n';
    }
    return c;
}

int CTextInputStream::DoRead(void* buffer, int length) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    int count = 0;
    for (; count < length; ++count) {
        // The count is of folded characters: four bytes "a\r\nb" give 3, while m_pos moves by 4.
        int c = DoGetC();
        if (c < 0) break;
        bytes[count] = static_cast<unsigned char>(c);
    }
    return count;
}

// Only the positions Tell gave out are sought by the readers; anything else is clamped to the text.
int CTextInputStream::DoSeek(long offset, int whence) {
    long base = whence == 1 ? static_cast<long>(m_pos) : whence == 2 ? static_cast<long>(m_text.size()) : 0;
    long target = base + offset;
    // Tested before the unsigned cast, which would turn -1 into a huge value and clamp it to the
    // end.
    if (target < 0) return -1;
    m_pos = static_cast<std::size_t>(target) > m_text.size() ? m_text.size() : static_cast<std::size_t>(target);
    m_atEnd = false;
    return 0;
}
