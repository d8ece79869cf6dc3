/*
 * A fixed-size byte queue. m_head is the slot last written and m_tail the slot last read, so one
 * slot stays unused to tell full from empty.
 */
#include "runner/CharRing.h"

bool CharRing::Put(uint8_t c) {
    const int32_t next = (m_head + 1) % kSize;
    if (next == m_tail) return false;
    m_bytes[next] = c;
    m_head = next;
    return true;
}

bool CharRing::PutAll(std::string_view bytes) {
    // Checked before the first Put, so the bytes go in whole or not at all.
    if (Unread() + int32_t(bytes.size()) > kSize - 1) return false;
    for (char c : bytes) Put(static_cast<uint8_t>(c));
    return true;
}

bool CharRing::Peek(uint8_t& c) const {
    if (IsEmpty()) return false;
    c = m_bytes[(m_tail + 1) % kSize];
    return true;
}

bool CharRing::Take(uint8_t& c) {
    if (IsEmpty()) return false;
    m_tail = (m_tail + 1) % kSize;
    c = m_bytes[m_tail];
    return true;
}
