// How a board that keeps programs in flash holds one in a program slot (FlashSlotStore.h): this
// header, four little-endian words, then the image file's bytes (36 + N). The header is written last
// and its magic word last of all, so a slot whose write was cut off holds no image; at power-on the
// slot whose header and image check out (the higher generation if both do) is the kept program. The
// host writes slots in the same layout when it makes a board's flash file (embedded/flashfile).
#pragma once

#include <stdint.h>

struct KeptImageHeader {
    uint32_t generation;  // one more than the slot in use had when this one was written
    uint32_t size;        // of the image file
    uint32_t crc;         // CRC-32 (embedded/link/Crc32.h) of the image file
    uint32_t magic;       // kKeptImageMagic once the slot holds an image
};

inline constexpr uint32_t kKeptImageMagic = 0x4B455354;  // "KEST"
inline constexpr uint32_t kKeptImageHeaderBytes = sizeof(KeptImageHeader);
static_assert(kKeptImageHeaderBytes == 16, "the header is four little-endian words");
