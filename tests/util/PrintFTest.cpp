/*
 * Checks that PrintF formats into a bounded buffer, hands the text to a stream and returns the
 * number of characters written. It takes a stream by pointer or by reference, and memory streams
 * serve as targets so that the output can be inspected.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/FileStream.h"
#include "util/GlobalStreams.h"
#include "util/MemoryStream.h"
#include "util/PrintF.h"

namespace {

std::string Content(const CMemoryStream& stream) { return std::string(stream.Data(), stream.Size()); }

TEST(PrintF, FormatsAndWritesThroughRedirects) {
    CMemoryStream target;
    CFileStream front;
    front.SetRedirect(&target);
    // 26 counts the formatted text, not the format: 12 up to "-3", 2 for it, 7 for " at RP=", 2
    // for "1f" and 3 for "h\r\n".
    EXPECT_EQ(PrintF(&front, "[Vm Error]: %d at RP=%lxh\r\n", -3, 0x1fUL), 26);
    EXPECT_EQ(PrintF(front, "%s %5.2f|", "pi", 3.14159), 9);
    EXPECT_EQ(Content(target), "[Vm Error]: -3 at RP=1fh\r\npi  3.14|");
}

// The buffer holds 1000 bytes: longer output is cut after 999 characters and never written past.
TEST(PrintF, CutsOutputAtTheBufferSize) {
    CMemoryStream target;
    std::string body(kPrintBufferSize * 2, 'p');
    struct Case {
        size_t length;
        size_t written;
    } cases[] = {{998, 998}, {999, 999}, {1000, 999}, {2000, 999}};
    for (const Case& c : cases) {
        // Going back to the start makes Size reflect this call alone.
        target.Seek(0, 0);
        EXPECT_EQ(PrintF(target, "%.*s", static_cast<int>(c.length), body.c_str()), static_cast<int>(c.written));
        EXPECT_EQ(target.Size(), c.written) << c.length;
    }
}

TEST(PrintF, UnattachedStreamsWriteNothing) {
    CFileStream unopened;
    EXPECT_EQ(PrintF(unopened, "%s", "swallowed"), 0);
    EXPECT_EQ(PrintF(&g_diagOut, "Variable type error\n"), 0);
    EXPECT_EQ(PrintF(static_cast<CStream*>(nullptr), "x"), 0);
}

}  // namespace
