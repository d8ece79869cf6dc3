// The map from lines of tmp.a back to the files they came from, fed the way gathering feeds it.
#include <gtest/gtest.h>

#include "ide/SourceLineMap.h"

namespace {

TEST(SourceLineMap, FollowsSkippedLinesLibrariesAndLineEnds) {
    CSourceLineMap map;
    map.Skipped("p.bas", "' comment\n");          // p.bas line 1 is not in tmp.a
    map.Copied("p.bas", "A = 1\n");                // tmp.a 1 = p.bas 2
    map.Skipped("p.bas", "USE \"L.LIB\"\n");       // p.bas 3 becomes the library
    map.Copied("L.LIB", "X = 1\r\nY = 2\rZ = 3");  // tmp.a 2, 3, 4 = L.LIB 1, 2, 3 (CR LF and a lone CR)
    map.Inserted("\r\n");                          // ends the library's last line
    map.Copied("p.bas", "PRINT A\n");              // tmp.a 5 = p.bas 4
    map.Inserted("\r\n");                          // an empty line of no file: tmp.a 6
    const struct {
        std::int32_t tmpLine;
        const char* file;
        std::int32_t line;
    } cases[] = {{1, "p.bas", 2}, {2, "L.LIB", 1}, {3, "L.LIB", 2}, {4, "L.LIB", 3},
                 {5, "p.bas", 4}, {6, "", 0},      {0, "", 0},      {7, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmpLine);
        SourcePlace place = map.PlaceOf(c.tmpLine);
        EXPECT_EQ(c.file, place.file);
        EXPECT_EQ(c.line, place.line);
    }
    EXPECT_EQ(5, map.CurrentLine("p.bas"));
}

TEST(SourceLineMap, PiecesOfOneLongLineCountOnce) {
    CSourceLineMap map;
    map.Copied("p.bas", std::string(255, 'x'));
    map.Copied("p.bas", "yy\n");
    map.Copied("p.bas", "B = 2\n");
    EXPECT_EQ(2, map.PlaceOf(2).line);
    map.Clear();
    EXPECT_EQ("", map.PlaceOf(1).file);
}

}  // namespace
