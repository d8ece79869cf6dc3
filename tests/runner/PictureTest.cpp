// Pictures: creation limits, colour packing, pixels, fill and the rectangle copy with its clipping and key.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "runner/Picture.h"
#include "runner/PictureTable.h"

namespace {

// Checks pictures as blocks of pixel memory, then copies between them, then the table that numbers
// them. Create fixes size, depth and row length or leaves the picture empty; pixels are then
// reached either as colours, packed to the depth, or as raw stored values. The copy tests use raw
// values, so that a wrong source pixel shows up by its number. The table hands out the lowest free
// slot, and looking up a number that names no picture yields an empty result and is counted.
TEST(Picture, CreatesRowsPaddedToFourBytes) {
    struct Case {
        int32_t width, height, bits, stride;
    } cases[] = {{3, 2, 16, 8}, {5, 1, 24, 16}, {1, 1, 32, 4}, {3, 1, 15, 8}, {5, 1, 8, 8}, {2, 1, 16, 4}};
    // A row is width times bytes per pixel, rounded up to a multiple of 4: 3 pixels of 2 bytes are
    // 6, padded to 8, and 5 of 3 bytes are 15, padded to 16. Depth 15 takes two bytes like 16.
    for (const Case& c : cases) {
        Picture p;
        ASSERT_EQ(p.Create(c.width, c.height, c.bits), Picture::kOk) << c.width << "x" << c.height;
        EXPECT_EQ(p.Stride(), c.stride) << c.width << " at " << c.bits << " bits";
        // Rows follow each other upwards in memory, with row 0 first.
        EXPECT_EQ(p.Row(c.height - 1) - p.Row(0), (c.height - 1) * c.stride);
        EXPECT_EQ(p.GetPixel(c.width - 1, c.height - 1), 0u) << "a new picture is black";
    }
}

TEST(Picture, RefusesSizesAndDepthsItCannotHold) {
    struct Case {
        int32_t width, height, bits;
        int result;
    } cases[] = {
        {0, 5, 16, Picture::kBadSize},          {5, 0, 16, Picture::kBadSize},
        {-1, 5, 16, Picture::kBadSize},         {5, -2147483647 - 1, 16, Picture::kBadSize},
        {2147483647, 2147483647, 16, Picture::kBadSize},
        {Picture::kMaxSide + 1, 1, 16, Picture::kBadSize},
        {Picture::kMaxSide, Picture::kMaxSide, 16, Picture::kBadSize},   // 2 GiB of pixels
        {4, 4, 12, Picture::kBadDepth},
    };
    // The largest side in both directions passes the check on each side, so it is the limit on
    // total bytes that refuses it. The smallest int is written as -2147483647 - 1 because
    // 2147483648 does not fit an int literal.
    for (const Case& c : cases) {
        Picture p;
        // Starts from a valid picture, so a failed Create has to drop the old pixels and size, not
        // merely leave a new object untouched.
        p.Create(2, 2, 16);
        EXPECT_EQ(p.Create(c.width, c.height, c.bits), c.result) << c.width << "x" << c.height << "x" << c.bits;
        EXPECT_TRUE(p.Empty()) << "a failed creation leaves the picture empty";
        EXPECT_EQ(p.Width(), 0);
        p.SetPixel(0, 0, 0xFFFFFF);   // drawing into an empty picture changes nothing
        p.Fill(0xFFFFFF);
        EXPECT_EQ(p.GetPixel(0, 0), 0u);
    }
}

TEST(Picture, PacksAndReadsBackColoursPerDepth) {
    struct Case {
        int32_t bits;
        uint32_t colour, stored, readBack;
    } cases[] = {
        {16, 0xFFFFFF, 0xFFFF, 0x1F3F1F},   // white reads back as red 31, green 63, blue 31
        {16, 0xFF0000, 0xF800, 0x1F0000},
        {16, 0x00FF00, 0x07E0, 0x003F00},
        {16, 0x0000FF, 0x001F, 0x00001F},
        {16, 0x123456, 0x11AA, 0x020D0A},   // low bits of each field dropped
        {15, 0xFFFFFF, 0x7FFF, 0x1F1F1F},
        {15, 0x00FF00, 0x03E0, 0x001F00},
        {15, 0x123456, 0x08CA, 0x02060A},
        {24, 0x123456, 0x123456, 0x123456},
        {32, 0x123456, 0x123456, 0x123456},
        {32, 0xAB123456, 0x123456, 0x123456},   // bits 24-31 of a colour are not stored
    };
    // Depth 16 keeps 5, 6 and 5 bits: 0x123456 gives red 0x12 >> 3 = 2, green 0x34 >> 2 = 13 and
    // blue 0x56 >> 3 = 10, packed as 0x11AA. Depth 15 keeps 5 bits of green, 0x34 >> 3 = 6, giving
    // 0x08CA. GetPixel returns these fields as they are, without widening them to 8 bits.
    for (const Case& c : cases) {
        EXPECT_EQ(Picture::PackColour(c.colour, c.bits), c.stored) << std::hex << c.colour << " at " << c.bits;
        Picture p;
        ASSERT_EQ(p.Create(2, 2, c.bits), Picture::kOk);
        // Pixel (1, 1) rather than (0, 0), so that both the row and the column offset count.
        p.SetPixel(1, 1, c.colour);
        EXPECT_EQ(p.RawPixel(1, 1), c.stored);
        EXPECT_EQ(p.GetPixel(1, 1), c.readBack) << std::hex << c.colour << " at " << c.bits;
    }
}

TEST(Picture, StoresTrueColourPixelsAsBlueGreenRed) {
    Picture p;
    ASSERT_EQ(p.Create(1, 1, 32), Picture::kOk);
    p.SetPixel(0, 0, 0x112233);
    // Lowest byte first, with the fourth byte zero.
    const uint8_t bytes[4] = {0x33, 0x22, 0x11, 0x00};
    EXPECT_EQ(0, std::memcmp(p.Row(0), bytes, 4));
}

TEST(Picture, IgnoresPixelsOutsideAndReadsThemAsBlack) {
    Picture p;
    ASSERT_EQ(p.Create(4, 3, 16), Picture::kOk);
    p.Fill(0x00FF00);
    // Four 16-bit pixels fill a row with no padding, so an unchecked write at (4, 0) would land on
    // (0, 1). The loop over the whole picture afterwards catches that.
    const int32_t outside[][2] = {{4, 0}, {0, 3}, {-1, 0}, {0, -1}, {2147483647, 1}};
    for (const auto& at : outside) {
        p.SetPixel(at[0], at[1], 0xFFFFFF);
        EXPECT_EQ(p.GetPixel(at[0], at[1]), 0u);
    }
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(p.GetPixel(x, y), 0x003F00u) << x << "," << y;
}

// A 4 x 3 source whose pixel (x, y) holds the raw value 0x100 * (y + 1) + x + 1, with pixel (1, 1) black (0).
void MakeNumberedSource(Picture& source, int32_t bits = 16) {
    // ASSERT_EQ returns from this helper only, and works here because the helper returns void; the
    // calling test would carry on.
    ASSERT_EQ(source.Create(4, 3, bits), Picture::kOk);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) source.SetRawPixel(x, y, 0x100u * (y + 1) + x + 1);
    // One black pixel inside the source lets a case tell whether key 0 skips it or key -1 copies
    // it.
    source.SetRawPixel(1, 1, 0);
}

// The destination 6 x 4 as rows of raw values, background 0xEEEE.
std::vector<std::vector<uint32_t>> CopyInto(const Picture& source, int32_t x, int32_t y, int32_t sx, int32_t sy,
                                            int32_t w, int32_t h, int32_t key) {
    Picture dest;
    dest.Create(6, 4, 16);
    // The background is neither black nor a value of the source, so an untouched pixel cannot be
    // mistaken for a copied one.
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t i = 0; i < 6; ++i) dest.SetRawPixel(i, j, 0xEEEE);
    dest.Copy(x, y, source, sx, sy, w, h, key);
    std::vector<std::vector<uint32_t>> rows(4);
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t i = 0; i < 6; ++i) rows[j].push_back(dest.RawPixel(i, j));
    return rows;
}

// Short name for the background value, to keep the expected rows readable as a grid.
constexpr uint32_t E = 0xEEEE;

TEST(PictureCopy, ClipsAndHonoursTheKey) {
    Picture source;
    MakeNumberedSource(source);
    // Clipping moves both rectangles together. With x = -2 and width 4, source columns 0 and 1 are
    // dropped and 2 and 3 land at 0 and 1. With a source start of (-1, -1) the missing row and
    // column are skipped, so copying begins at destination (1, 1). A width of -2 from source
    // column 2 means columns 0 and 1, and a height of -1 from row 2 means row 1. Key 0x70102 is
    // cut to 0x0102 and skips that pixel.
    struct Case {
        const char* name;
        int32_t x, y, sx, sy, w, h, key;
        std::vector<std::vector<uint32_t>> rows;
    } cases[] = {
        {"key -1 copies every pixel, black included", 1, 0, 0, 0, 4, 2, -1,
         {{E, 0x101, 0x102, 0x103, 0x104, E}, {E, 0x201, 0, 0x203, 0x204, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}}},
        {"key 0 leaves the destination under black pixels", 1, 0, 0, 0, 4, 2, 0,
         {{E, 0x101, 0x102, 0x103, 0x104, E}, {E, 0x201, E, 0x203, 0x204, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}}},
        {"a key matches the raw pixel value", 0, 0, 0, 0, 2, 1, 0x102,
         {{0x101, E, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}}},
        {"16-bit pictures compare the key's low 16 bits", 0, 0, 0, 0, 2, 1, 0x70102,
         {{0x101, E, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}}},
        {"a negative destination x drops as many leftmost columns", -2, 0, 0, 2, 4, 1, 0,
         {{0x303, 0x304, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}}},
        {"a source start below 0 moves the destination", 0, 0, -1, -1, 3, 3, 0,
         {{E, E, E, E, E, E}, {E, 0x101, 0x102, E, E, E}, {E, 0x201, E, E, E, E}, {E, E, E, E, E, E}}},
        {"negative width and height take the rectangle the other way", 0, 0, 2, 2, -2, -1, 0,
         {{0x201, E, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}}},
        {"a rectangle past the destination's corner is cut", 4, 2, 0, 0, 4, 3, 0,
         {{E, E, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, 0x101, 0x102}, {E, E, E, E, 0x201, E}}},
        {"the block copy is cut at both pictures' edges", 4, 2, 0, 0, 4, 3, -1,
         {{E, E, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, 0x101, 0x102}, {E, E, E, E, 0x201, 0}}},
        {"a rectangle wholly outside the source copies nothing", 0, 0, 4, 0, 2, 2, 0,
         {{E, E, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}}},
        {"a destination start beyond the edge copies nothing", 6, 0, 0, 0, 2, 2, 0,
         {{E, E, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}}},
        {"extreme coordinates neither overflow nor copy", 2147483647, -2147483647 - 1, -2147483647 - 1,
         2147483647, 2147483647, -2147483647 - 1, 0,
         {{E, E, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}, {E, E, E, E, E, E}}},
        {"extreme sizes are clipped to both pictures", 0, 0, 0, 0, 2147483647, 2147483647, -1,
         {{0x101, 0x102, 0x103, 0x104, E, E}, {0x201, 0, 0x203, 0x204, E, E}, {0x301, 0x302, 0x303, 0x304, E, E},
          {E, E, E, E, E, E}}},
    };
    for (const Case& c : cases) {
        // The whole destination is compared, so a pixel written outside the clipped rectangle
        // fails the case as well.
        EXPECT_EQ(CopyInto(source, c.x, c.y, c.sx, c.sy, c.w, c.h, c.key), c.rows) << c.name;
    }
}

TEST(PictureCopy, DestinationXMinusFiveStartsAtTheSixthColumn) {
    Picture source, dest;
    ASSERT_EQ(source.Create(8, 1, 16), Picture::kOk);
    ASSERT_EQ(dest.Create(8, 1, 16), Picture::kOk);
    for (int32_t x = 0; x < 8; ++x) source.SetRawPixel(x, 0, 0x10u + x);
    dest.Copy(-5, 0, source, 0, 0, 8, 1, 0);
    // Columns 0 to 4 of the source fall off the left edge, so 0x15, 0x16 and 0x17 arrive at 0 to
    // 2. The rest keeps the black of a new picture.
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(dest.RawPixel(x, 0), 0x15u + x);
    for (int32_t x = 3; x < 8; ++x) EXPECT_EQ(dest.RawPixel(x, 0), 0u);
}

TEST(PictureCopy, ConvertsThroughColoursBetweenDepthsAndIgnoresTheKey) {
    Picture source, dest;
    ASSERT_EQ(source.Create(2, 1, 24), Picture::kOk);
    ASSERT_EQ(dest.Create(2, 1, 16), Picture::kOk);
    source.SetPixel(0, 0, 0xFFFFFF);
    source.SetPixel(1, 0, 0x000000);
    // A blue background makes the copied black pixel visible: had it been skipped, 0x001F would
    // remain.
    dest.Fill(0x0000FF);
    dest.Copy(0, 0, source, 0, 0, 2, 1, 0);   // key 0 would skip black if it counted
    EXPECT_EQ(dest.RawPixel(0, 0), 0xFFFFu);
    EXPECT_EQ(dest.RawPixel(1, 0), 0u);

    Picture back;
    ASSERT_EQ(back.Create(1, 1, 32), Picture::kOk);
    back.Copy(0, 0, dest, 0, 0, 1, 1, -1);
    // Copy scales each field up to 8 bits, unlike GetPixel, which would read the same 16-bit white
    // as 0x1F3F1F.
    EXPECT_EQ(back.GetPixel(0, 0), 0xFFFFFFu) << "a 16-bit white widens to full white";
}

TEST(PictureCopy, WithinOnePictureReadsTheOriginalPixels) {
    Picture p;
    ASSERT_EQ(p.Create(4, 1, 16), Picture::kOk);
    for (int32_t x = 0; x < 4; ++x) p.SetRawPixel(x, 0, 1u + x);
    // Source and destination overlap by two pixels. Copying left to right in place would read
    // pixels already overwritten and spread the 1 over the row; the result must be 1, 1, 2, 3.
    p.Copy(1, 0, p, 0, 0, 3, 1, 0);
    EXPECT_EQ(p.RawPixel(1, 0), 1u);
    EXPECT_EQ(p.RawPixel(2, 0), 2u);
    EXPECT_EQ(p.RawPixel(3, 0), 3u);
}

TEST(PictureTable, NumbersSlotsFromZeroInBlocksOf64) {
    PictureTable table;
    EXPECT_EQ(table.Allocate(), 0);
    EXPECT_EQ(table.Allocate(), 1);
    // Slots 0 and 1 are taken, so this fills the first block up to 63 and the next number has to
    // open a second one.
    for (int32_t i = 2; i < 64; ++i) table.Allocate();
    EXPECT_EQ(table.BlockCount(), 1);
    EXPECT_EQ(table.Allocate(), 64);
    EXPECT_EQ(table.BlockCount(), 2);
    EXPECT_TRUE(table.Free(5));
    EXPECT_EQ(table.Allocate(), 5) << "the lowest free slot of the first block that is not full";
    // Slot 5 filled the first block again, so numbering goes on in the second block after 64.
    EXPECT_EQ(table.Allocate(), 65);
}

TEST(PictureTable, CountsLookupsOfNumbersThatNameNoPicture) {
    PictureTable table;
    table.Allocate();
    // 1 lies in an existing block but its slot is free, 64 lies in a block that does not exist,
    // and the others are out of range at either end.
    const int32_t bad[] = {-1, 1, 64, 2147483647, -2147483647 - 1};
    for (int32_t number : bad) {
        EXPECT_EQ(table.Find(number), nullptr) << number;
        EXPECT_TRUE(table.At(number).Empty());
    }
    // Five numbers, each looked up once with Find and once with At. This is checked before the
    // later Find, which fails too.
    EXPECT_EQ(table.LookupFailures(), 10);
    EXPECT_FALSE(table.Free(3));
    table.Clear();
    EXPECT_EQ(table.Find(0), nullptr);
    // Clear also restarts the numbering at 0.
    EXPECT_EQ(table.Allocate(), 0);
}

// The budget is checked with the size Create would make, before anything is allocated: the two must agree.
TEST(PicturePixelBytes, IsTheSizeCreateMakesAndZeroForWhatItRefuses) {
    const struct {
        int32_t width, height, bits;
        std::size_t bytes;
    } cases[] = {
        {3, 2, 16, 16},           // rows of 6 bytes padded to 8
        {1, 1, 24, 4},            // rows of 3 bytes padded to 4
        {5, 3, 8, 24},
        {4096, 8192, 16, Picture::kMaxBytes},
        {4097, 8192, 16, 0},      // just above the byte limit
        {0, 5, 16, 0},
        {-1, 5, 16, 0},
        {32768, 1, 16, 0},
        {4, 4, 12, 0},            // a depth no picture has
    };
    // 4096 by 8192 at two bytes is exactly 64 MiB and allowed; one more column is refused. 32768
    // by 1 is small in bytes but too long on one side.
    for (const auto& c : cases) {
        EXPECT_EQ(Picture::PixelBytes(c.width, c.height, c.bits), c.bytes)
            << c.width << "x" << c.height << "x" << c.bits;
        Picture picture;
        const int made = picture.Create(c.width, c.height, c.bits);
        // Zero bytes must mean a refusal and nothing else, as a caller has only this number to go
        // by before creating.
        EXPECT_EQ(made == Picture::kOk, c.bytes != 0);
        if (made == Picture::kOk) {
            // Both factors are widened before multiplying, so the product is not formed in 32-bit
            // ints.
            EXPECT_EQ(std::size_t(picture.Stride()) * std::size_t(picture.Height()), c.bytes);
        }
    }
}

}  // namespace
