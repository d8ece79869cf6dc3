// Line maps: the text a build writes, read back by the runner; anything else is refused, never half believed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "asm/LineMap.h"

namespace {

namespace fs = std::filesystem;

// Exercises CLineMap in three ways: a map built in memory is written, read back by a fresh object
// and asked for places; hand-made texts go through ReadText to see which are refused; and the
// map's path is derived from a program's path. The fixture creates m_folder before each of its
// tests and removes it afterwards, so no map file passes from one test to the next. A refused read
// must leave the map without ranges.
class LineMapFile : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(m_folder); }
    void TearDown() override { fs::remove_all(m_folder); }
    bool ReadText(const std::string& text, CLineMap& map) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Read opens it. Binary mode keeps the CR LF of a case as written.
        std::ofstream(m_path, std::ios::binary) << text;
        return map.Read(m_path);
    }
    // The process id keeps test programs running at the same time out of each other's folder. This
    // member must stay declared before m_path, which is initialised from it.
    std::string m_folder = (fs::temp_directory_path() / ("kestrel-linemap-" + std::to_string(getpid()))).string();
    std::string m_path = m_folder + "/prog.map";
};

TEST_F(LineMapFile, WrittenMapReadsBackAndPlacesAddresses) {
    const std::uint8_t image[] = {1, 2, 3, 4, 5, 6};
    CLineMap map;
    map.SetImage(image, sizeof image);
    std::uint32_t source = map.FileNumber(m_folder + "/prog.bas");
    std::uint32_t library = map.FileNumber("/kit/stdlib/MATH.LIB");
    EXPECT_EQ(source, map.FileNumber(m_folder + "/prog.bas"));
    map.AddRange(0, 0, 0);
    map.AddRange(0, source, 1);       // replaces the range at the same address
    map.AddRange(2, source, 1);       // same place: adds nothing
    map.AddRange(3, library, 7);
    map.AddRange(5, 0, 0);
    ASSERT_TRUE(map.Write(m_path));

    CLineMap read;
    ASSERT_TRUE(read.Read(m_path));
    EXPECT_TRUE(read.Matches(image, sizeof image));
    // Differs from image in the last byte only, and the check after it passes the right bytes with
    // a shorter size, so both content and length have to count.
    const std::uint8_t other[] = {1, 2, 3, 4, 5, 7};
    EXPECT_FALSE(read.Matches(other, sizeof other));
    EXPECT_FALSE(read.Matches(image, 5));

    struct Case {
        std::uint32_t address;
        const char* file;
        std::int32_t line;
    } cases[] = {{0, "prog.bas", 1}, {2, "prog.bas", 1}, {3, "/kit/stdlib/MATH.LIB", 7}, {4, "/kit/stdlib/MATH.LIB", 7},
                 {5, "", 0}, {0xffffffff, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        CLineMap::Place place = read.PlaceOf(c.address);
        EXPECT_EQ(c.file, place.file);
        EXPECT_EQ(c.line, place.line);
    }
}

TEST_F(LineMapFile, MalformedMapsAreRefused) {
    // A valid beginning, so that a case using it can fail only through the lines added after it.
    const std::string head = "kestrel line map 1\nimage 6 cbf29ce484222325\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another format", "kestrel line map 2\nimage 6 0\n"},
        {"no image line", "kestrel line map 1\nfile 1 a.bas\n"},
        {"image size not a number", "kestrel line map 1\nimage six 0\n"},
        {"files out of order", head + "file 2 a.bas\n"},
        {"file without a path", head + "file 1\n"},
        {"range naming an unknown file", head + "file 1 a.bas\n0 2 1\n"},
        {"ranges not rising", head + "file 1 a.bas\n10 1 1\n10 1 2\n"},
        {"negative line", head + "file 1 a.bas\n0 1 -3\n"},
        {"text after a range", head + "0 0 0 x\n"},
        {"address beyond 32 bits", head + "100000000 0 0\n"},
        {"unknown word", head + "lines 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CLineMap map;
        EXPECT_FALSE(ReadText(c.text, map));
        // Some cases hold a good range before the bad line, such as "10 1 1" before "10 1 2"; that
        // range must be dropped too.
        EXPECT_TRUE(map.Ranges().empty());
        EXPECT_EQ("", map.PlaceOf(0).file);
    }
    CLineMap map;
    EXPECT_FALSE(map.Read(m_folder + "/none.map"));
    EXPECT_TRUE(ReadText(head + "\r\nfile 1 my prog.bas\r\n0 1 4\r\n", map));  // CR LF and blanks in paths
    EXPECT_EQ("my prog.bas", map.PlaceOf(0).file);
}

TEST(LineMapPath, BesideTheProgramWithMapForItsExtension) {
    // Only the extension of the last path part is replaced: "prog.b.bin" keeps its ".b", and
    // "/a.dir/prog" gets ".map" appended because its dot belongs to the folder.
    const struct {
        const char* program;
        const char* map;
    } cases[] = {{"prog.bin", "prog.map"}, {"/a/b/tmp.cod", "/a/b/tmp.map"}, {"prog.b.bin", "prog.b.map"},
                 {"/a.dir/prog", "/a.dir/prog.map"}, {"c:\\x.y\\p.bin", "c:\\x.y\\p.map"}};
    for (const auto& c : cases) EXPECT_EQ(c.map, CLineMap::PathBeside(c.program));
}

}  // namespace
