#include "runner/CharRing.h"

bool CharRing::Put(uint8_t c) {
    const int32_t next = (head_ + 1) % kSize;
    if (next == tail_) return false;
    bytes_[next] = c;
    head_ = next;
    return true;
}

bool CharRing::PutAll(std::string_view bytes) {
    if (Unread() + int32_t(bytes.size()) > kSize - 1) return false;
    for (char c : bytes) Put(static_cast<uint8_t>(c));
    return true;
}

bool CharRing::Peek(uint8_t& c) const {
    if (IsEmpty()) return false;
    c = bytes_[(tail_ + 1) % kSize];
    return true;
}

bool CharRing::Take(uint8_t& c) {
    if (IsEmpty()) return false;
    tail_ = (tail_ + 1) % kSize;
    c = bytes_[tail_];
    return true;
}
