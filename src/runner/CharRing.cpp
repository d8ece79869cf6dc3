#include "runner/CharRing.h"

bool CharRing::Put(uint8_t c) {
    const int32_t next = (head_ + 1) % kSize;
    if (next == tail_) return false;
    bytes_[next] = c;
    head_ = next;
    return true;
}

bool CharRing::Take(uint8_t& c) {
    if (IsEmpty()) return false;
    tail_ = (tail_ + 1) % kSize;
    c = bytes_[tail_];
    return true;
}
