// Little-endian fields of the link's payloads; nobody shifts bits for the link anywhere else.
#pragma once

#include <stdint.h>

inline void PutU16(uint8_t* out, uint32_t value) {
    out[0] = uint8_t(value);
    out[1] = uint8_t(value >> 8);
}

inline void PutU32(uint8_t* out, uint32_t value) {
    for (uint32_t i = 0; i < 4; ++i) out[i] = uint8_t(value >> (8 * i));
}

inline uint32_t GetU16(const uint8_t* in) { return uint32_t(in[0]) | uint32_t(in[1]) << 8; }

inline uint32_t GetU32(const uint8_t* in) {
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}
