/*
 * Drives CMemoryStream through the single position that its reads, writes and seeks share,
 * checking content, position and return values after each step. A write leaves the position behind
 * its last byte, so a test that reads back what it wrote seeks first. Failures show up as short
 * counts, -1 or an unchanged position, and they must leave the stored bytes as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "HeapExhaustion.h"
#include "util/MemoryStream.h"

namespace {

// The length is passed explicitly, so zero bytes inside the content are compared too instead of
// ending the string.
std::string Content(const CMemoryStream& stream) { return std::string(stream.Data(), stream.Size()); }

// A Write ends the content where it ends; a PutC overwrites in place and never truncates.
TEST(MemoryStream, WriteTruncatesButPutCOverwrites) {
    CMemoryStream written;
    written.WriteText("ABCDEF");
    written.Seek(2, 0);
    EXPECT_EQ(written.Write("xy", 2), 2);
    EXPECT_EQ(Content(written), "ABxy");
    EXPECT_EQ(written.Tell(), 4);

    CMemoryStream put;
    put.WriteText("ABCDEF");
    put.Seek(2, 0);
    EXPECT_EQ(put.PutC('x'), 'x');
    EXPECT_EQ(Content(put), "ABxDEF");
    EXPECT_EQ(put.Tell(), 3);
    put.Seek(0, 2);
    put.PutC('G');
    EXPECT_EQ(Content(put), "ABxDEFG");
}

TEST(MemoryStream, SeekMovesThePositionFromEachOrigin) {
    CMemoryStream stream;
    stream.WriteText("0123456789");
    // The rows run on one stream, so an offset from origin 1 builds on the row before: 3, then 3 +
    // 2 = 5, then 5 - 1 = 4. Origin 2 counts from the end, 10 - 2 = 8. The unknown origin 9 leaves
    // the position at 10 yet still returns 0, and 25 is accepted although it lies past the
    // content.
    struct Case {
        long offset;
        int whence;
        long position;
    } cases[] = {{3, 0, 3}, {2, 1, 5}, {-1, 1, 4}, {-2, 2, 8}, {0, 2, 10}, {7, 9, 10}, {25, 0, 25}};
    for (const Case& c : cases) {
        EXPECT_EQ(stream.Seek(c.offset, c.whence), 0);
        EXPECT_EQ(stream.Tell(), c.position) << c.offset << "," << c.whence;
    }
}

TEST(MemoryStream, ReadStopsAtTheEndOfTheContent) {
    CMemoryStream stream;
    stream.WriteText("abcdef");
    stream.Seek(4, 0);
    char buffer[16] = {};
    EXPECT_EQ(stream.Eof(), 0);
    EXPECT_EQ(stream.Read(buffer, 10), 2);
    EXPECT_STREQ(buffer, "ef");
    EXPECT_EQ(stream.Eof(), 1);
    EXPECT_EQ(stream.Read(buffer, 10), 0);
    EXPECT_EQ(stream.GetC(), -1);
}

// Bytes come back signed, so byte 255 reads like the end of the content.
TEST(MemoryStream, GetCWidensBytesAsSigned) {
    CMemoryStream stream;
    const unsigned char bytes[] = {0x41, 0x80, 0xFE, 0xFF, 0x00};
    stream.Write(bytes, 5);
    stream.Seek(0, 0);
    // Five bytes give six results: the first -1 is the byte 0xFF, the last one is the end of the
    // content.
    int expected[] = {0x41, -128, -2, -1, 0, -1};
    for (int e : expected) EXPECT_EQ(stream.GetC(), e);
}

TEST(MemoryStream, WritingPastTheEndFillsTheGapWithZeros) {
    CMemoryStream stream;
    stream.WriteText("ABCDEFG");
    stream.Seek(0, 0);
    stream.WriteText("AB");  // content shrinks, storage may keep the old bytes
    // Size is 2 here, so writing at 5 must clear offsets 2 to 4, where C, D and E stood before.
    stream.Seek(5, 0);
    stream.WriteText("Z");
    EXPECT_EQ(Content(stream), std::string("AB\0\0\0Z", 6));
    stream.Seek(9, 0);
    stream.PutC('Q');
    EXPECT_EQ(Content(stream), std::string("AB\0\0\0Z\0\0\0Q", 10));
}

// Seeks are not checked, so a position before the start must neither read nor write outside the content.
TEST(MemoryStream, PositionBeforeTheStartTransfersNothing) {
    CMemoryStream stream;
    stream.WriteText("data");
    stream.Seek(-3, 0);
    char buffer[4];
    EXPECT_EQ(stream.Eof(), 1);
    EXPECT_EQ(stream.Read(buffer, 4), 0);
    EXPECT_EQ(stream.GetC(), -1);
    EXPECT_EQ(stream.Write("x", 1), 0);
    EXPECT_EQ(stream.PutC('x'), -1);
    EXPECT_EQ(Content(stream), "data");
    EXPECT_EQ(stream.Tell(), -3);
}

TEST(MemoryStream, FarSeeksAndExhaustedHeapFailCleanly) {
    CMemoryStream stream;
    stream.WriteText("keep");
    stream.Seek(2000000000L, 0);
    EXPECT_EQ(stream.Write("x", 1), 0);  // beyond the largest block the library allocates
    stream.Seek(0x7fffffffL, 0);
    EXPECT_EQ(stream.Write("x", 1), 0);
    EXPECT_EQ(stream.PutC('x'), -1);
    stream.Seek(0, 2);
    {
        HeapExhaustion exhausted;
        // WriteText returns the stream and not a count, so the position still being 4 is what
        // shows that nothing was written.
        EXPECT_EQ(stream.WriteText("0123456789").Tell(), 4);
    }
    EXPECT_EQ(Content(stream), "keep");
    EXPECT_GT(stream.Errors(), 0);
}

}  // namespace
