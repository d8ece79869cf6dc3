#pragma once
// UF2, the block format of USB mass-storage bootloaders: 512-byte blocks, each self-contained: two magic
// numbers, flags, the flash address of its payload, the payload's size (256 bytes here, the last block of a
// segment fewer, rounded up to a multiple of 4 with 0xFF, flash's erased value), its number and the number of
// blocks in the file, the board family's ID, the payload in a 476-byte data area, and a final magic number.
#include <cstdint>
#include <string>
#include <vector>

#include "embedded/flashfile/FlashSegment.h"

namespace uf2 {

inline constexpr std::uint32_t kBlockBytes = 512;
inline constexpr std::uint32_t kPayloadBytes = 256;
inline constexpr std::uint32_t kDataAreaBytes = 476;
inline constexpr std::uint32_t kMagicStart0 = 0x0A324655;  // "UF2\n"
inline constexpr std::uint32_t kMagicStart1 = 0x9E5D5157;
inline constexpr std::uint32_t kMagicEnd = 0x0AB16F30;
inline constexpr std::uint32_t kFlagFamilyIdPresent = 0x00002000;

}  // namespace uf2

// The blocks for the segments in their order; false with a message when a segment's address is not a multiple
// of 4 or it reaches past 4 GiB.
bool WriteUf2(const std::vector<FlashSegment>& segments, std::uint32_t familyId, std::vector<std::uint8_t>& file,
              std::string& error);

// Reads a file written for `familyId`: every block's magic numbers, its family, its number in sequence and the
// same block count in each; payloads at consecutive addresses join one segment. False with a message naming the
// block otherwise.
bool ReadUf2(const std::vector<std::uint8_t>& file, std::uint32_t familyId, std::vector<FlashSegment>& segments,
             std::string& error);
