// The Intel HEX and UF2 writers: their files checked field by field against the formats' own numbers (not the
// writers' constants), and read back to the same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "embedded/flashfile/IntelHex.h"
#include "embedded/flashfile/Uf2.h"

namespace {

// Byte i is seed + 7i + (i >> 8), modulo 256. The last term keeps one 256-byte stretch from
// equalling the next: with seed 1, byte 0 is 1 and byte 256 is 2, so a UF2 payload put in the
// wrong place shows up in the comparison.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(seed + i * 7 + (i >> 8));
    return bytes;
}

// The newline that ends the text gives no empty last line, so the loops over a HEX file see its
// records and nothing more.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A record's bytes, with its checksum verified the way a reader does: all its bytes sum to 0 modulo 256.
std::vector<std::uint8_t> RecordBytes(const std::string& line) {
    std::vector<std::uint8_t> bytes;
    // Digit pairs start after the colon at index 0. An odd digit at the end is left out, and
    // std::stoi throws if a pair does not start with a hexadecimal digit.
    for (std::size_t i = 1; i + 1 < line.size(); i += 2) bytes.push_back(std::uint8_t(std::stoi(line.substr(i, 2), nullptr, 16)));
    std::uint8_t sum = 0;
    for (std::uint8_t b : bytes) sum = std::uint8_t(sum + b);
    EXPECT_EQ(sum, 0) << line;
    return bytes;
}

// Little-endian read. The caller makes sure offset + 3 is inside the file. Each byte is widened
// before its shift, since a byte promoted to int could be shifted into the sign bit.
std::uint32_t Word(const std::vector<std::uint8_t>& file, std::size_t offset) {
    return std::uint32_t(file[offset]) | std::uint32_t(file[offset + 1]) << 8 | std::uint32_t(file[offset + 2]) << 16 |
           std::uint32_t(file[offset + 3]) << 24;
}

// Ascending segments with gaps between them: the first ends at 0x1388, the second at 0x38425. A
// reader that joins only adjoining bytes therefore gives back exactly three. 5000 and 1061 are not
// multiples of 16 or 256, so both formats also have to write a short last piece.
const std::vector<FlashSegment> kBoardLike = {
    {0x00000000, Pattern(5000, 1)},   // a firmware
    {0x00038000, Pattern(1061, 9)},   // a slot: header and image
    {0x0003C000, std::vector<std::uint8_t>(16, 0xFF)},
};

TEST(IntelHex, WritesTheTextbookRecord) {
    // The data record of the format's common example, its checksum 0x40 worked out by hand there.
    const std::vector<FlashSegment> segments = {
        {0x0100, {0x21, 0x46, 0x01, 0x36, 0x01, 0x21, 0x47, 0x01, 0x36, 0x00, 0x7E, 0xFE, 0x09, 0xD2, 0x19, 0x01}}};
    std::string text, error;
    ASSERT_TRUE(WriteIntelHex(segments, text, error));
    // The address record is expected even though the upper half is 0. Its bytes 02 and 04 sum to
    // 6, so its checksum is 0x100 - 6 = 0xFA.
    EXPECT_EQ(text, ":020000040000FA\n:10010000214601360121470136007EFE09D2190140\n:00000001FF\n");
}

// The 40 bytes start 8 below a page's end: 8 belong to page 1 and 32 to page 2, so a writer that
// cut only every 16 bytes would cross the boundary.
TEST(IntelHex, RecordsStayInsideTheir64KiBPageAndNameItFirst) {
    const std::vector<FlashSegment> segments = {{0x0001FFF8, Pattern(40, 3)}};
    std::string text, error;
    ASSERT_TRUE(WriteIntelHex(segments, text, error));
    // No address record can give this value, as it holds only 16 bits; it stands for "no page
    // named yet".
    std::uint32_t upper = 0xFFFFFFFF;
    // The address the next data byte must have. Comparing each data record with it catches gaps,
    // overlaps and records out of order in one check.
    std::uint32_t next = 0x0001FFF8;
    bool ended = false;
    for (const std::string& line : Lines(text)) {
        ASSERT_FALSE(ended) << "a record after the end record";
        ASSERT_EQ(line[0], ':');
        const std::vector<std::uint8_t> r = RecordBytes(line);
        // Beside its data a record has five bytes: the length, two of offset, the type and the
        // checksum.
        ASSERT_EQ(r.size(), r[0] + 5u) << line;
        const std::uint32_t offset = std::uint32_t(r[1]) << 8 | r[2];
        switch (r[3]) {
        case 0x04: upper = std::uint32_t(r[4]) << 8 | r[5]; break;
        case 0x00:
            ASSERT_NE(upper, 0xFFFFFFFF) << "data before its page's address record";
            EXPECT_LE(r[0], 16);
            EXPECT_LE(offset + r[0], 0x10000u) << "a record crosses its page: " << line;
            EXPECT_EQ(upper << 16 | offset, next) << line;
            next += r[0];
            break;
        case 0x01: ended = true; EXPECT_EQ(line, ":00000001FF"); break;
        default: ADD_FAILURE() << "record type " << int(r[3]);
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(next, 0x0001FFF8u + 40);
    EXPECT_EQ(upper, 0x0002u);
}

TEST(IntelHex, ReadsBackWhatItWrote) {
    std::string text, error;
    ASSERT_TRUE(WriteIntelHex(kBoardLike, text, error));
    std::vector<FlashSegment> back;
    ASSERT_TRUE(ReadIntelHex(text, back, error)) << error;
    // The records of one segment must come back joined, across 16-byte records, and the gaps must
    // still separate the segments.
    ASSERT_EQ(back.size(), kBoardLike.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].address, kBoardLike[i].address);
        EXPECT_EQ(back[i].bytes, kBoardLike[i].bytes);
    }
    // Line ends of another system read the same.
    std::string crlf;
    for (const std::string& line : Lines(text)) crlf += line + "\r\n";
    ASSERT_TRUE(ReadIntelHex(crlf, back, error)) << error;
    EXPECT_EQ(back.size(), kBoardLike.size());
}

TEST(IntelHex, RefusesBrokenFilesNamingTheLine) {
    // Cases about a record's type or contents carry a right checksum, so that they get past that
    // check: 08 + F8 is 0x100. The empty first line in one case is skipped but still counted. In
    // the overflow case the page is 0xFFFF and the offset 0xFFFF, so the first of two bytes fits
    // and the second does not.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {":10010000214601360121470136007EFE09D2190141\n:00000001FF\n", "line 1: wrong checksum"},
        {":10010000214601360121470136007EFE09D2190140\n", "no end record"},
        {":00000001FF\n:00000001FF\n", "line 2: a record after the end record"},
        {"10010000214601360121470136007EFE09D2190140\n:00000001FF\n", "line 1: not a record"},
        {":0001000\n:00000001FF\n", "line 1: not a record"},
        {":0G000001FF\n", "line 1: not a hexadecimal digit"},
        {":020100002146\n:00000001FF\n", "line 1: the record's length says 2"},
        {"\n:00000008F8\n", "line 2: unknown record type 8"},
        {":0100000400FB\n:00000001FF\n", "line 1: an address record holds 2 bytes"},
        {":02000004FFFFFC\n:02FFFF00AABB9B\n:00000001FF\n", "line 2: the bytes reach past the 32-bit address space"},
        {"", "no end record"},
    };
    for (const auto& c : cases) {
        std::vector<FlashSegment> segments;
        std::string error;
        EXPECT_FALSE(ReadIntelHex(c.text, segments, error)) << c.text;
        // rfind from position 0 matches only at the start, so this is a prefix test and the
        // message may go on after the expected words.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.text << " -> " << error;
    }
}

TEST(Uf2, EveryBlockCarriesItsMagicNumbersPlaceNumberAndFamily) {
    const std::uint32_t family = 0x16B553B0;
    std::vector<std::uint8_t> file;
    std::string error;
    ASSERT_TRUE(WriteUf2(kBoardLike, family, file, error)) << error;
    // 5000 bytes: 20 blocks (the last 136 bytes); 1061: 5 (the last 37, padded to 40); 16: one.
    const std::size_t blocks = 20 + 5 + 1;
    ASSERT_EQ(file.size(), blocks * 512);
    std::size_t number = 0;
    // The block number runs on through all segments and does not restart, because the file's
    // blocks are numbered as one sequence against one total.
    for (const FlashSegment& segment : kBoardLike) {
        for (std::size_t done = 0; done < segment.bytes.size(); done += 256, ++number) {
            const std::size_t at = number * 512;
            const std::size_t count = std::min<std::size_t>(256, segment.bytes.size() - done);
            SCOPED_TRACE("block " + std::to_string(number));
            EXPECT_EQ(Word(file, at + 0), 0x0A324655u);
            EXPECT_EQ(Word(file, at + 4), 0x9E5D5157u);
            EXPECT_EQ(Word(file, at + 508), 0x0AB16F30u);
            EXPECT_EQ(Word(file, at + 8), 0x00002000u);  // the family ID is present
            EXPECT_EQ(Word(file, at + 12), segment.address + done);
            // The payload size is rounded up to a multiple of 4: 37 gives 40 / 4 * 4 = 40, while
            // 256 and 136 stay as they are.
            EXPECT_EQ(Word(file, at + 16), (count + 3) / 4 * 4);
            EXPECT_EQ(Word(file, at + 20), number);
            EXPECT_EQ(Word(file, at + 24), blocks);
            EXPECT_EQ(Word(file, at + 28), family);
            EXPECT_TRUE(std::equal(segment.bytes.begin() + done, segment.bytes.begin() + done + count, file.begin() + at + 32));
            // The padding counts as payload and gets flashed, so it has the value of erased flash.
            // The rest of the 476-byte data area, up to the closing magic number at 32 + 476 =
            // 508, is not payload and must be 0.
            for (std::size_t i = count; i < (count + 3) / 4 * 4; ++i) EXPECT_EQ(file[at + 32 + i], 0xFF);
            for (std::size_t i = (count + 3) / 4 * 4; i < 476; ++i) ASSERT_EQ(file[at + 32 + i], 0) << i;
        }
    }
}

TEST(Uf2, ReadsBackWhatItWroteAndRefusesWhatIsNotForTheBoard) {
    const std::vector<FlashSegment> segments = {{0x38000, Pattern(600, 5)}};
    std::vector<std::uint8_t> file;
    std::string error;
    ASSERT_TRUE(WriteUf2(segments, 0x16B553B0, file, error));
    std::vector<FlashSegment> back;
    ASSERT_TRUE(ReadUf2(file, 0x16B553B0, back, error)) << error;
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].address, 0x38000u);
    back[0].bytes.resize(600);  // the last payload was padded to a multiple of 4
    EXPECT_EQ(back[0].bytes, segments[0].bytes);

    std::vector<std::uint8_t> swapped = file;
    // 600 bytes make three blocks. Exchanging the first two puts block number 1 at the front, and
    // the message names the place in the file, 0, not the number the block carries.
    std::swap_ranges(swapped.begin(), swapped.begin() + 512, swapped.begin() + 512);
    std::vector<std::uint8_t> badMagic = file;
    // One bit of the second block's closing magic number, with both opening ones left intact, so
    // the reader has to check the end of a block too.
    badMagic[512 + 508] ^= 1;
    const struct {
        std::vector<std::uint8_t> file;
        std::uint32_t family;
        const char* says;
    } cases[] = {
        {file, 0x1B57745F, "block 0: not for this board's family"},
        {swapped, 0x16B553B0, "block 0: out of sequence"},
        {badMagic, 0x16B553B0, "block 1: wrong magic numbers"},
        {std::vector<std::uint8_t>(file.begin(), file.end() - 1), 0x16B553B0, "not a whole number"},
        {{}, 0x16B553B0, "not a whole number"},
    };
    // The reader's output and message are reused from case to case, so each refusal has to set its
    // own message.
    for (const auto& c : cases) {
        EXPECT_FALSE(ReadUf2(c.file, c.family, back, error));
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
    }
}

TEST(FlashFiles, RefuseBytesTheyCannotPlace) {
    std::string text, error;
    std::vector<std::uint8_t> file;
    // 0xFFFFFFF0 + 17 is one past 2^32. With 16 bytes the end is exactly 2^32, which is 0 in 32
    // bits, so an end computed in 32 bits would get this limit wrong.
    EXPECT_FALSE(WriteIntelHex({{0xFFFFFFF0, Pattern(17, 0)}}, text, error));
    EXPECT_FALSE(WriteUf2({{0xFFFFFFF0, Pattern(17, 0)}}, 1, file, error));
    // 0x38002 leaves 2 when divided by 4. The size, 8, is fine, so the address alone causes the
    // refusal.
    EXPECT_FALSE(WriteUf2({{0x38002, Pattern(8, 0)}}, 1, file, error));
    EXPECT_EQ(error, "a UF2 payload's address must be a multiple of 4");
    // The last byte of the address space is a place.
    EXPECT_TRUE(WriteIntelHex({{0xFFFFFFF0, Pattern(16, 0)}}, text, error));
}

}  // namespace
