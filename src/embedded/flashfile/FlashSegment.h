#pragma once
// FlashSegment: bytes that belong at an address of a board's flash, as the Intel HEX and UF2 writers take them
// and their readers give them back.
#include <cstdint>
#include <vector>

struct FlashSegment {
    std::uint32_t address = 0;
    std::vector<std::uint8_t> bytes;
};

// Whether a segment's bytes fit below 4 GiB (its last byte's address is at most 0xFFFFFFFF).
inline bool FitsAddressSpace(const FlashSegment& segment) {
    return std::uint64_t(segment.address) + segment.bytes.size() <= (std::uint64_t(1) << 32);
}
