/*
 * Checks CFileStream against real files: what the open modes read and leave on disk, how text mode
 * treats line ends, what a caller gets back when no file is usable, and how a null path selects
 * the console. The fixture gives a test its own directory and prepares and checks file contents
 * through the standard library, so the stream under test does not vouch for itself. Ordinary
 * writes are checked on disk after the stream is closed, whereas append-per-write output is read
 * back while it is still open. The final test covers the global streams, which it finds already
 * set up.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "util/FileStream.h"
#include "util/GlobalStreams.h"

namespace {

namespace fs = std::filesystem;

class FileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep the directory apart from those of other tests and
        // of other processes running at the same time.
        m_dir = fs::temp_directory_path() / ("kestrel_util_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left behind by an earlier run may carry this very
        // name.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string PathOf(const char* name) const { return (m_dir / name).string(); }
    void Store(const std::string& path, const std::string& bytes) const {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    static std::string ReadAll(CStream& stream) {
        std::string text;
        // The result stays an int until it has been compared, since as a char the byte 0xFF could
        // be mistaken for the -1 that marks the end.
        for (int c = stream.GetC(); c != -1; c = stream.GetC()) text += static_cast<char>(c);
        return text;
    }

    fs::path m_dir;
};

// Each row opens one file in one mode, acts on it and checks what the stream read and what reached the disk.
TEST_F(FileStreamTest, EveryOpenModeActsOnTheFileAsItsNameSays) {
    struct Case {
        const char* name;
        int mode;
        const char* before;  // nullptr: the file does not exist
        // The result is compared with `read`. A row that only writes returns an empty string, and
        // the row whose write is ignored returns the count Write gave, as text.
        std::function<std::string(CFileStream&)> act;  // returns what it read
        const char* read;
        const char* after;
    } cases[] = {
        {"read", OpenRead, "abc", [](CFileStream& s) { return ReadAll(s); }, "abc", "abc"},
        {"read ignores writes", OpenRead | OpenBinary, "abc",
         [](CFileStream& s) { return std::to_string(s.Write("zz", 2)); }, "0", "abc"},
        {"write truncates", OpenWrite, "old content",
         [](CFileStream& s) { s.WriteText("new"); return ReadAll(s); }, "", "new"},
        {"write creates", OpenWrite | OpenBinary, nullptr,
         [](CFileStream& s) { s.PutC('n'); return std::string(); }, "", "n"},
        {"update existing", OpenReadWrite, "abcdef",
         [](CFileStream& s) {
             // Two reads take "ab" and leave the position at 2, XY then overwrites "cd", and the
             // next read gives 'e'. That makes "abe" read and "abXYef" on disk.
             std::string read(1, static_cast<char>(s.GetC()));
             read += static_cast<char>(s.GetC());
             s.WriteText("XY");  // stdio needs a reposition between read and write
             read += static_cast<char>(s.GetC());
             return read;
         },
         "abe", "abXYef"},
        {"update creates", OpenReadWrite | OpenBinary, nullptr,
         [](CFileStream& s) { s.WriteText("new"); s.Seek(0, 0); return ReadAll(s); }, "new", "new"},
        {"append", OpenAppend, "abc",
         [](CFileStream& s) {
             // The first write makes the file "abcde", which is read back from the start. The
             // second seek puts the position at 0 again, yet 'f' still lands behind the 'e'.
             s.WriteText("de");
             s.Seek(0, 0);
             std::string read = ReadAll(s);
             s.Seek(0, 0);
             s.WriteText("f");  // appends wherever the position was
             return read;
         },
         "abcde", "abcdef"},
        {"append creates", OpenAppend | OpenBinary, nullptr,
         [](CFileStream& s) { s.WriteText("x"); return std::string(); }, "", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = PathOf("file.txt");
        // The rows share one path, so the previous row's file must go, or a row with a null
        // `before` would not start without a file.
        fs::remove(path);
        if (c.before != nullptr) Store(path, c.before);
        std::string read;
        {
            CFileStream stream;
            ASSERT_EQ(stream.Open(path.c_str(), c.mode), 0);
            // Mode reports the open mode without the binary flag: OpenRead | OpenBinary comes back
            // as OpenRead.
            EXPECT_EQ(stream.Mode(), c.mode & ~OpenBinary);
            read = c.act(stream);
        }  // the destructor closes and flushes
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(Load(path), c.after);
    }
}

// A text stream reads CR LF as one line feed and keeps a lone CR; a binary stream reads every byte.
TEST_F(FileStreamTest, TextStreamsReadCrLfAsOneLineFeed) {
    // The 11 bytes hold three CR LF pairs, a lone CR after the 'b' and another as the last byte,
    // where no further byte follows to decide whether it starts a pair. Text mode gives 8
    // characters.
    const std::string bytes = "a\r\nb\rc\r\n\r\n\r";
    std::string path = PathOf("lines.txt");
    Store(path, bytes);
    struct Case {
        int mode;
        // Chooses between one block Read and repeated GetC, as both have to translate line ends in
        // the same way.
        bool byRead;
        std::string expected;
    } cases[] = {
        {OpenRead, false, "a\nb\rc\n\n\r"},
        {OpenRead, true, "a\nb\rc\n\n\r"},
        {OpenReadWrite, false, "a\nb\rc\n\n\r"},
        {OpenRead | OpenBinary, false, bytes},
        {OpenRead | OpenBinary, true, bytes},
    };
    for (const Case& c : cases) {
        CFileStream stream(path.c_str(), c.mode);
        std::string got;
        if (c.byRead) {
            char buffer[64];
            // The buffer is larger than the file, so this one call also runs into the end, which
            // the Eof check below relies on.
            int n = stream.Read(buffer, sizeof buffer);
            got.assign(buffer, static_cast<size_t>(n));
        } else {
            got = ReadAll(stream);
        }
        EXPECT_EQ(got, c.expected) << "mode " << c.mode << (c.byRead ? " Read" : " GetC");
        EXPECT_NE(stream.Eof(), 0);
    }
}

// Translation happens on reading only: a line feed gets no CR added on the way out, and a CR LF in
// the text is stored as it is.
TEST_F(FileStreamTest, TextIsWrittenUnchanged) {
    std::string path = PathOf("out.txt");
    {
        CFileStream stream(path.c_str(), OpenWrite);
        stream.WriteText("one\ntwo\r\n");
        stream.PutC('\n');
    }
    EXPECT_EQ(Load(path), "one\ntwo\r\n\n");
}

TEST_F(FileStreamTest, SeekAndTellFollowTheFile) {
    std::string path = PathOf("seek.bin");
    Store(path, "0123456789");
    CFileStream stream(path.c_str(), OpenRead | OpenBinary);
    // The second argument is the origin: 0 the start, 1 the current position, 2 the end. Three
    // back from the end of 10 bytes is position 7.
    EXPECT_EQ(stream.Seek(-3, 2), 0);
    EXPECT_EQ(stream.Tell(), 7);
    EXPECT_EQ(stream.GetC(), '7');
    // Reading '7' moved the position to 8, so two further is 10, the end of the file. The seek
    // itself succeeds, and the end indicator is set by the read that finds nothing.
    EXPECT_EQ(stream.Seek(2, 1), 0);
    EXPECT_EQ(stream.GetC(), -1);
    EXPECT_NE(stream.Eof(), 0);
    EXPECT_EQ(stream.Seek(1, 0), 0);
    EXPECT_EQ(stream.Eof(), 0);  // a seek clears the end indicator
    EXPECT_EQ(stream.GetC(), '1');
    EXPECT_NE(stream.Seek(0, 7), 0);  // unknown origin is passed on and refused by the library
}

// Mode 32 keeps only the name: every write opens, appends and closes, so the file is complete on disk
// between writes.
TEST_F(FileStreamTest, AppendPerWriteReachesTheDiskAtEachWrite) {
    std::string path = PathOf("log.txt");
    CFileStream stream;
    ASSERT_EQ(stream.Open(path.c_str(), OpenAppendPerWrite), 0);
    EXPECT_EQ(stream.Mode(), OpenAppendPerWrite);
    EXPECT_FALSE(fs::exists(path));  // nothing is opened at open time
    EXPECT_EQ(stream.Write("first ", 6), 6);
    EXPECT_EQ(Load(path), "first ");
    EXPECT_EQ(stream.Write("second", 6), 6);
    EXPECT_EQ(stream.PutC('!'), '!');
    EXPECT_EQ(Load(path), "first second!");

    // No file is held open between writes, so there is nothing to read from or position in. These
    // calls answer just as they do on a stream that was never opened.
    char buffer[4];
    EXPECT_EQ(stream.Read(buffer, 4), 0);
    EXPECT_EQ(stream.GetC(), -1);
    EXPECT_EQ(stream.Tell(), -1);
    EXPECT_EQ(stream.Seek(0, 0), -1);
    EXPECT_EQ(stream.Eof(), 1);

    stream.Close();
    EXPECT_EQ(stream.Mode(), OpenAppendPerWrite);  // the mode field survives Close
    EXPECT_FALSE(stream.IsOpen());
    // Close drops the name as a target for writes, so a later write returns 0 and leaves the file
    // as it was.
    EXPECT_EQ(stream.Write("lost", 4), 0);
    EXPECT_EQ(Load(path), "first second!");
}

// Since opening in this mode does not touch the file, a bad path goes unnoticed until the first
// write. IsOpen is true here although nothing can be written, so callers have to check what Write
// and PutC return.
TEST_F(FileStreamTest, AppendPerWriteToAnUnreachableFileReportsFailure) {
    std::string path = PathOf("missing/dir/log.txt");
    CFileStream stream(path.c_str(), OpenAppendPerWrite);
    EXPECT_TRUE(stream.IsOpen());
    EXPECT_EQ(stream.Write("abc", 3), 0);
    EXPECT_EQ(stream.PutC('a'), -1);
}

// The stream starts out open on a good file, so the first row also shows that a failed Open gives
// up the file held before. Mode keeps the OpenRead of the last successful open throughout, which
// means that Mode alone cannot tell whether a stream is open; IsOpen can.
TEST_F(FileStreamTest, FailedOpenLeavesTheStreamUnopenedWithItsModeField) {
    std::string existing = PathOf("there.txt");
    Store(existing, "x");
    CFileStream stream(existing.c_str(), OpenRead);
    ASSERT_TRUE(stream.IsOpen());
    struct Case {
        std::string path;
        int mode;
    } cases[] = {{PathOf("absent.txt"), OpenRead}, {PathOf("no/such/dir.txt"), OpenWrite},
                 {existing, 5}, {existing, 0}, {existing, 16},
                 // A directory is no file, though POSIX would let it open for reading.
                 {m_dir.string(), OpenRead}, {m_dir.string(), OpenReadWrite | OpenBinary}};
    for (const Case& c : cases) {
        EXPECT_EQ(stream.Open(c.path.c_str(), c.mode), -1) << c.path << " " << c.mode;
        EXPECT_FALSE(stream.IsOpen());
        EXPECT_EQ(stream.Mode(), OpenRead);
    }
}

// Failure has two forms: Write and Read return a count of 0, while GetC, PutC, Tell and Seek
// return -1. Eof reports 1, so a loop that reads until the end stops, and Close succeeds with
// nothing to close.
TEST_F(FileStreamTest, UnopenedStreamSwallowsWritesAndReadsNothing) {
    CFileStream stream;
    char buffer[4];
    EXPECT_EQ(stream.Mode(), 0);
    EXPECT_EQ(stream.Write("abc", 3), 0);
    EXPECT_EQ(stream.Read(buffer, 4), 0);
    EXPECT_EQ(stream.GetC(), -1);
    EXPECT_EQ(stream.PutC('a'), -1);
    EXPECT_EQ(stream.Tell(), -1);
    EXPECT_EQ(stream.Seek(0, 0), -1);
    EXPECT_EQ(stream.Eof(), 1);
    EXPECT_EQ(stream.Close(), 0);
}

// An empty file counts as existing, while a directory or a null path does not. The probing stream
// itself stays unopened.
TEST_F(FileStreamTest, ExistsOnlyForFilesThatCanBeRead) {
    std::string path = PathOf("e.txt");
    CFileStream probe;
    EXPECT_EQ(probe.Exists(path.c_str()), 0);
    Store(path, "");
    EXPECT_EQ(probe.Exists(path.c_str()), 1);
    EXPECT_EQ(probe.Exists(nullptr), 0);
    EXPECT_EQ(probe.Exists(m_dir.string().c_str()), 0);
    EXPECT_FALSE(probe.IsOpen());
}

TEST_F(FileStreamTest, ConsoleStreamsUseStandardInputAndOutput) {
    // A null path selects the console, and the mode decides between standard output, as here, and
    // standard input, as below.
    CFileStream writer(nullptr, OpenWrite);
    EXPECT_TRUE(writer.IsConsole());
    EXPECT_EQ(writer.Mode(), OpenWrite);
    EXPECT_EQ(writer.Eof(), 1);
    EXPECT_EQ(writer.Tell(), -1);
    EXPECT_EQ(writer.Seek(0, 0), -1);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(writer.Write("out\n", 4), 4);
    EXPECT_EQ(writer.PutC('!'), '!');
    // The bytes may still sit in stdio's buffer, and the capture sees only what has reached the
    // descriptor.
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "out\n!");

    // Console input stops at the end of input instead of inventing bytes.
    std::string input = PathOf("stdin.txt");
    Store(input, "ab");
    // This redirects stdin for the rest of the process, so a test that runs later cannot count on
    // the original input.
    ASSERT_NE(std::freopen(input.c_str(), "r", stdin), nullptr);
    CFileStream reader(nullptr, OpenRead);
    char buffer[8] = {};
    // Eight bytes are asked for and two exist, so the count is 2. The zeroed buffer ends the
    // string for the comparison that follows.
    EXPECT_EQ(reader.Read(buffer, 8), 2);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(reader.GetC(), -1);
}

TEST(GlobalStreams, ConsoleStreamsAreOpenAndTheOthersSwallow) {
    EXPECT_TRUE(g_consoleIn.IsConsole());
    EXPECT_EQ(g_consoleIn.Mode(), OpenRead);
    EXPECT_TRUE(g_consoleOut.IsConsole());
    EXPECT_EQ(g_consoleOut.Mode(), OpenWrite);
    // These two are usable without being opened: a write returns 0 and has no other effect on the
    // caller.
    for (CFileStream* unopened : {&g_spareOut, &g_diagOut}) {
        EXPECT_FALSE(unopened->IsOpen());
        EXPECT_EQ(unopened->Write("nothing", 7), 0);
    }
}

}  // namespace
