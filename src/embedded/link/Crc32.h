// CRC-32 as zlib and Ethernet compute it (reflected polynomial 0xEDB88320, initial and final
// value 0xFFFFFFFF): the check of every frame and of a whole uploaded image.
#pragma once

#include <stdint.h>

// Continues a CRC over more bytes: start with Crc32Update(0, ...), feed the next piece with the
// previous result.
uint32_t Crc32Update(uint32_t crc, const uint8_t* data, uint32_t length);

inline uint32_t Crc32(const uint8_t* data, uint32_t length) { return Crc32Update(0, data, length); }
