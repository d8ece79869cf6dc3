// Reading TGA pictures: files made by ImageMagick against the pixels ImageMagick itself reads from them, and broken
// or hostile files that must fail cleanly.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "runner/Picture.h"

namespace {

// Checks Picture's reader for TGA files from three sides: files on disk against text dumps of
// their pixels, small files built in memory with a fault or a known packet sequence, and good
// files cut or damaged byte by byte. ReadPixelDump turns a dump into Expected records, and Tga
// puts an 18-byte header before a given body. Colours are compared as 0xRRGGBB, while the file
// stores blue first. After a failed load the picture must be empty, whatever it held before.
struct Expected {
    int32_t x, y;
    uint32_t colour;
    int32_t alpha;   // -1 for files without alpha
};

// Parses the lines "x,y: (r,g,b)" or "x,y: (r,g,b,a)" of ImageMagick's txt: dump.
std::vector<Expected> ReadPixelDump(const std::string& path) {
    std::ifstream in(path);
    std::vector<Expected> pixels;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Expected e{};
        int r = 0, g = 0, b = 0, a = -1;
        // sscanf stops at the closing bracket, so it gives 5 fields for r,g,b and 6 when an alpha
        // follows; a line with fewer is no pixel.
        const int fields = std::sscanf(line.c_str(), "%d,%d: (%d,%d,%d,%d", &e.x, &e.y, &r, &g, &b, &a);
        if (fields < 5) continue;
        e.colour = uint32_t(r << 16 | g << 8 | b);
        e.alpha = fields == 6 ? a : -1;
        pixels.push_back(e);
    }
    return pixels;
}

TEST(TgaReader, ReadsWhatImageMagickWrote) {
    const char* files[] = {"plain24_bottomup", "plain24_topdown", "rle24_bottomup",
                           "rle24_topdown",    "plain32_bottomup", "rle32_topdown"};
    for (const char* name : files) {
        const std::string base = std::string(KESTREL_TEST_DATA) + "/" + name;
        const std::vector<Expected> expected = ReadPixelDump(base + ".txt");
        // 5 x 3 pixels. A dump that cannot be opened gives an empty list, and without this check
        // the loop below would pass without comparing anything.
        ASSERT_EQ(expected.size(), 15u) << name;
        Picture p;
        ASSERT_EQ(p.Load((base + ".tga").c_str()), Picture::kOk) << name;
        EXPECT_EQ(p.Width(), 5) << name;
        EXPECT_EQ(p.Height(), 3) << name;
        for (const Expected& e : expected) {
            EXPECT_EQ(p.GetPixel(e.x, e.y), e.colour) << name << " at " << e.x << "," << e.y;
            if (e.alpha >= 0) {
                EXPECT_EQ(int32_t(p.RawPixel(e.x, e.y) >> 24), e.alpha) << name << " keeps alpha";
            }
        }
    }
}

// An 18-byte header followed by `body`.
std::vector<uint8_t> Tga(uint8_t type, int width, int height, uint8_t bits, uint8_t descriptor,
                         std::vector<uint8_t> body) {
    // Width and height are stored low byte first, so 65535 gives FF FF. Type 2 is plain and type
    // 10 run-length coded true colour; descriptor 0x20 means the top row comes first.
    std::vector<uint8_t> file = {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8),
                                 uint8_t(height), uint8_t(height >> 8), bits, descriptor};
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(TgaReader, FailsCleanlyOnBrokenFiles) {
    std::vector<uint8_t> header = Tga(2, 2, 1, 24, 0x20, {1, 2, 3, 4, 5, 6});
    std::vector<uint8_t> withIdentifier = header;
    withIdentifier[0] = 4;
    std::vector<uint8_t> withColourMap = header;
    withColourMap[1] = 1;
    std::vector<uint8_t> colourMapBytes = header;
    // A length in the colour map fields is refused even though byte 1 says there is no map.
    colourMapBytes[5] = 7;
    // In a packet's first byte the top bit marks a run and the other seven hold the count less
    // one: 0x82 is a run of 3, too long for 2 pixels, and 0x00 then 0x01 are 1 + 2 literals. The
    // huge sizes need over 17 GB at four bytes a pixel, which the few bytes of body cannot back.
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty file", {}},
        {"header cut short", std::vector<uint8_t>(header.begin(), header.begin() + 17)},
        {"an identifier", withIdentifier},
        {"a colour map", withColourMap},
        {"colour map bytes", colourMapBytes},
        {"colour-mapped type", Tga(1, 2, 1, 24, 0, {1, 2, 3, 4, 5, 6})},
        {"grey type", Tga(3, 2, 1, 24, 0, {1, 2, 3, 4, 5, 6})},
        {"16 bits per pixel", Tga(2, 2, 1, 16, 0, {1, 2, 3, 4})},
        {"width 0", Tga(2, 0, 1, 24, 0, {})},
        {"height 0", Tga(2, 1, 0, 24, 0, {})},
        {"pixels cut short", Tga(2, 2, 1, 24, 0, {1, 2, 3, 4, 5})},
        {"a header promising a huge picture", Tga(2, 65535, 65535, 32, 0, {1, 2, 3, 4})},
        {"a run-length header promising a huge picture", Tga(10, 65535, 65535, 32, 0, {0xFF, 1, 2, 3, 4})},
        {"a run that overflows the picture", Tga(10, 2, 1, 24, 0, {0x82, 1, 2, 3})},
        {"literal packets that overflow the picture", Tga(10, 2, 1, 24, 0, {0x00, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9})},
        {"a run without its pixel", Tga(10, 2, 1, 24, 0, {0x00, 1, 2, 3, 0x80})},
        {"a literal packet cut short", Tga(10, 2, 1, 24, 0, {0x01, 1, 2, 3, 4, 5})},
        {"a literal packet not followed by enough pixels", Tga(10, 3, 1, 24, 0, {0x00, 1, 2, 3, 0x00, 1, 2, 3})},
    };
    for (const Case& c : cases) {
        Picture p;
        // Gives the picture contents first, so that Empty() below proves the failed load cleared
        // them.
        ASSERT_EQ(p.Create(1, 1, 16), Picture::kOk);
        EXPECT_EQ(p.LoadFromMemory(c.file.data(), c.file.size()), -1) << c.name;
        EXPECT_TRUE(p.Empty()) << c.name << ": a failed load leaves the picture empty";
    }
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every cut of a good file fails, and every single damaged byte either still loads or fails: never a read or write
// outside the buffers (the sanitizers watch).
TEST(TgaReader, SurvivesEveryCutAndEveryDamagedByte) {
    for (const char* name : {"rle24_bottomup", "rle32_topdown", "plain24_topdown"}) {
        const std::vector<uint8_t> good = ReadFile(std::string(KESTREL_TEST_DATA) + "/" + name + ".tga");
        ASSERT_GT(good.size(), 18u);
        Picture p;
        // This needs files that end with their last pixel: bytes behind it are ignored, so a cut
        // among those would still load.
        for (std::size_t size = 0; size < good.size(); ++size)
            EXPECT_EQ(p.LoadFromMemory(good.data(), size), -1) << name << " cut to " << size;
        for (std::size_t at = 0; at < good.size(); ++at) {
            // As packet bytes these are the extremes of both kinds: one literal, 128 literals, a
            // run of 1 and a run of 128.
            for (uint8_t value : {uint8_t(0x00), uint8_t(0x7F), uint8_t(0x80), uint8_t(0xFF)}) {
                std::vector<uint8_t> damaged = good;
                damaged[at] = value;
                // Either outcome is right, since a damaged pixel byte just changes a colour.
                if (p.LoadFromMemory(damaged.data(), damaged.size()) == Picture::kOk) {
                    EXPECT_GT(p.Width(), 0);
                    EXPECT_GT(p.Height(), 0);
                } else {
                    EXPECT_TRUE(p.Empty());
                }
            }
        }
    }
}

TEST(TgaReader, DecodesRunsAndLiteralsTogether) {
    // 3 x 2, bottom row stored first: a run of two then a literal, then three literals.
    const std::vector<uint8_t> file =
        Tga(10, 3, 2, 24, 0, {0x81, 0x01, 0x02, 0x03, 0x00, 0x04, 0x05, 0x06, 0x02, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    Picture p;
    ASSERT_EQ(p.LoadFromMemory(file.data(), file.size()), Picture::kOk);
    // 0x81 repeats the bytes 01 02 03 twice; they are blue, green, red and so read as 0x030201.
    // The row stored first is the bottom one, y = 1.
    EXPECT_EQ(p.GetPixel(0, 1), 0x030201u);
    EXPECT_EQ(p.GetPixel(1, 1), 0x030201u);
    EXPECT_EQ(p.GetPixel(2, 1), 0x060504u);
    EXPECT_EQ(p.GetPixel(0, 0), 0x090807u);
    EXPECT_EQ(p.GetPixel(2, 0), 0x0F0E0Du);
}

TEST(TgaReader, IgnoresBytesAfterTheLastPixelAndAMissingFile) {
    std::vector<uint8_t> file = Tga(2, 1, 1, 24, 0, {1, 2, 3, 'T', 'R', 'U', 'E'});
    Picture p;
    EXPECT_EQ(p.LoadFromMemory(file.data(), file.size()), Picture::kOk);
    EXPECT_EQ(p.Load("/nonexistent/folder/x.tga"), -1);
    // On Linux a folder can be opened like a file, and it is the reading that fails.
    EXPECT_EQ(p.Load(KESTREL_TEST_DATA), -1) << "a folder is no picture";
}

}  // namespace
