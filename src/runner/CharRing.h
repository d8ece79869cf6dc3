// Typed characters on their way from the window to the console's readers: a ring of 1024 bytes holding at most 1023
// unread characters. head is the index last written, tail the index last read; both start at 0.
#pragma once

#include <cstdint>

class CharRing {
public:
    static constexpr int32_t kSize = 1024;

    // Stores a character; false (and the character is dropped) when the ring is full.
    bool Put(uint8_t c);
    // Takes the oldest unread character; false when there is none.
    bool Take(uint8_t& c);
    bool IsEmpty() const { return head_ == tail_; }
    void Clear() { head_ = tail_ = 0; }

private:
    int32_t head_ = 0;
    int32_t tail_ = 0;
    uint8_t bytes_[kSize] = {};
};
