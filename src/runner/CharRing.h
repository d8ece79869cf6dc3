// Typed characters on their way from the window to the console's readers: a ring of 1024 bytes holding at most 1023
// unread characters. head is the index last written, tail the index last read; both start at 0.
#pragma once

#include <cstdint>
#include <string_view>

class CharRing {
public:
    static constexpr int32_t kSize = 1024;

    // Stores a character; false (and the character is dropped) when the ring is full.
    bool Put(uint8_t c);
    // Stores all the bytes of one typed character, or none of them when they do not all fit.
    bool PutAll(std::string_view bytes);
    // Takes the oldest unread character; false when there is none.
    bool Take(uint8_t& c);
    // The oldest unread character, left in the ring; false when there is none.
    bool Peek(uint8_t& c) const;
    bool IsEmpty() const { return m_head == m_tail; }
    int32_t Unread() const { return (m_head - m_tail + kSize) % kSize; }
    void Clear() { m_head = m_tail = 0; }

private:
    int32_t m_head = 0;
    int32_t m_tail = 0;
    uint8_t m_bytes[kSize] = {};
};
