#include "embedded/link/Crc32.h"

namespace {

// Half a byte at a time: a 64-byte table instead of 1 KiB, which the boards' flash prefers to the
// few cycles a full table would save.
constexpr uint32_t kNibbleTable[16] = {
    0x00000000, 0x1DB71064, 0x3B6E20C8, 0x26D930AC, 0x76DC4190, 0x6B6B51F4, 0x4DB26158, 0x5005713C,
    0xEDB88320, 0xF00F9344, 0xD6D6A3E8, 0xCB61B38C, 0x9B64C2B0, 0x86D3D2D4, 0xA00AE278, 0xBDBDF21C,
};

}  // namespace

uint32_t Crc32Update(uint32_t crc, const uint8_t* data, uint32_t length) {
    crc = ~crc;
    for (uint32_t i = 0; i < length; ++i) {
        crc = kNibbleTable[(crc ^ data[i]) & 0x0F] ^ (crc >> 4);
        crc = kNibbleTable[(crc ^ (data[i] >> 4)) & 0x0F] ^ (crc >> 4);
    }
    return ~crc;
}
