/*
 * Converts between flash segments and UF2 files. The writer makes two passes: the first checks the
 * segments and counts the blocks, because each block carries the total, and the second fills the
 * blocks in. The reader insists on the same structure, block by block, and joins payloads that
 * follow each other in flash. A refused write leaves `file` as it was; a refused read leaves the
 * segments of the blocks before the bad one.
 */
#include "embedded/flashfile/Uf2.h"

#include <algorithm>

namespace {

// The words of a block's header, at these byte offsets.
enum Field : std::uint32_t {
    kStart0 = 0, kStart1 = 4, kFlags = 8, kTarget = 12, kPayloadSize = 16, kBlockNumber = 20, kBlockCount = 24,
    kFamily = 28, kData = 32, kEnd = 508,
};

// Words are stored low byte first whatever the host's byte order; Word() is the counterpart.
void PutWord(std::uint8_t* block, std::uint32_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) block[offset + i] = std::uint8_t(value >> (8 * i));
}

std::uint32_t Word(const std::uint8_t* block, std::uint32_t offset) {
    return std::uint32_t(block[offset]) | std::uint32_t(block[offset + 1]) << 8 | std::uint32_t(block[offset + 2]) << 16 |
           std::uint32_t(block[offset + 3]) << 24;
}

// Rounds up: 256 bytes take one block, 257 take two and an empty segment takes none.
std::size_t BlocksFor(const FlashSegment& segment) {
    return (segment.bytes.size() + uf2::kPayloadBytes - 1) / uf2::kPayloadBytes;
}

}  // namespace

bool WriteUf2(const std::vector<FlashSegment>& segments, std::uint32_t familyId, std::vector<std::uint8_t>& file,
              std::string& error) {
    std::size_t total = 0;
    for (const FlashSegment& segment : segments) {
        if (segment.address % 4 != 0) {
            error = "a UF2 payload's address must be a multiple of 4";
            return false;
        }
        // The end is checked with the padding as well, because the padded bytes are part of the
        // payload. One byte at 0xFFFFFFFC pads to 4 and ends exactly at 4 GiB, which still fits.
        if (!FitsAddressSpace(segment) || std::uint64_t(segment.address) + (segment.bytes.size() + 3) / 4 * 4 > (std::uint64_t(1) << 32)) {
            error = "the bytes reach past the 32-bit address space";
            return false;
        }
        total += BlocksFor(segment);
    }
    // Zero-filling here covers the part of each data area that the payload does not reach.
    file.assign(total * uf2::kBlockBytes, 0);
    std::uint32_t number = 0;
    for (const FlashSegment& segment : segments) {
        // `done` restarts with each segment, but `number` runs on through the whole file, as it is
        // both the block's position and its sequence number.
        for (std::size_t done = 0; done < segment.bytes.size(); done += uf2::kPayloadBytes, ++number) {
            std::uint8_t* block = file.data() + std::size_t(number) * uf2::kBlockBytes;
            const std::size_t count = std::min<std::size_t>(uf2::kPayloadBytes, segment.bytes.size() - done);
            // A last piece of 10 bytes becomes a payload of 12, with two bytes of 0xFF at its end.
            const std::size_t padded = (count + 3) / 4 * 4;
            PutWord(block, kStart0, uf2::kMagicStart0);
            PutWord(block, kStart1, uf2::kMagicStart1);
            PutWord(block, kFlags, uf2::kFlagFamilyIdPresent);
            PutWord(block, kTarget, segment.address + std::uint32_t(done));
            PutWord(block, kPayloadSize, std::uint32_t(padded));
            PutWord(block, kBlockNumber, number);
            PutWord(block, kBlockCount, std::uint32_t(total));
            PutWord(block, kFamily, familyId);
            std::copy_n(segment.bytes.data() + done, count, block + kData);
            std::fill(block + kData + count, block + kData + padded, std::uint8_t(0xFF));
            PutWord(block, kEnd, uf2::kMagicEnd);
        }
    }
    return true;
}

bool ReadUf2(const std::vector<std::uint8_t>& file, std::uint32_t familyId, std::vector<FlashSegment>& segments,
             std::string& error) {
    segments.clear();
    if (file.empty() || file.size() % uf2::kBlockBytes != 0) {
        error = "not a whole number of 512-byte blocks";
        return false;
    }
    const std::size_t count = file.size() / uf2::kBlockBytes;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* block = file.data() + i * uf2::kBlockBytes;
        const std::string where = "block " + std::to_string(i) + ": ";
        if (Word(block, kStart0) != uf2::kMagicStart0 || Word(block, kStart1) != uf2::kMagicStart1 ||
            Word(block, kEnd) != uf2::kMagicEnd) {
            error = where + "wrong magic numbers";
            return false;
        }
        // The flag is tested along with the ID because the family word holds a family only when
        // that flag is set.
        if (!(Word(block, kFlags) & uf2::kFlagFamilyIdPresent) || Word(block, kFamily) != familyId) {
            error = where + "not for this board's family";
            return false;
        }
        // Block numbers start at 0, so in a file of three blocks they are 0, 1 and 2, each with a
        // count of 3. A missing, repeated or swapped block shows up here.
        if (Word(block, kBlockNumber) != i || Word(block, kBlockCount) != count) {
            error = where + "out of sequence (says " + std::to_string(Word(block, kBlockNumber)) + " of " +
                    std::to_string(Word(block, kBlockCount)) + ")";
            return false;
        }
        // The reader takes any payload that fits the data area, not just the writer's 256 bytes.
        // Padding cannot be told from data, so a segment written with 10 bytes comes back with 12.
        const std::uint32_t size = Word(block, kPayloadSize);
        const std::uint32_t address = Word(block, kTarget);
        if (size > uf2::kDataAreaBytes || std::uint64_t(address) + size > (std::uint64_t(1) << 32)) {
            error = where + "a payload of " + std::to_string(size) + " bytes does not fit";
            return false;
        }
        if (segments.empty() || std::uint64_t(segments.back().address) + segments.back().bytes.size() != address)
            segments.push_back(FlashSegment{address, {}});
        segments.back().bytes.insert(segments.back().bytes.end(), block + kData, block + kData + size);
    }
    return true;
}
