// The runner's entry: the path rule, the load-failure lines, the program's folder as current directory during
// the run, and a run-time error named by its line from the line map.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "asm/Assembler.h"
#include "asm/LineMap.h"
#include "runner/RunnerEntry.h"
#include "runner/RunTimeErrors.h"
#include "util/GlobalStreams.h"
#include "util/MemoryStream.h"
#include "vm/VirtualMachine.h"

namespace {

namespace fs = std::filesystem;

// Drives RunnerEntry with small programs written to a temporary folder and checks its result, its
// output and its dealings with the host. The fixture turns the two global streams into memory
// streams, so printed text can be compared byte by byte, and the recording host notes the order of
// its calls. Each entry test passes a machine, a host and a command line, then reads back what
// they left. The two path tests need none of this and go through tables.
TEST(RunnerEntry, OnlyTheFilesOwnNameDecidesImageOrText) {
    // What counts is a lower-case "bin" anywhere in the last part of the path: cabinet has it,
    // robin/tmp.cod does not, and the last part of /x/bin/ is empty.
    const struct { const char* path; bool image; } cases[] = {
        {"prog.bin", true},        {"tmp.bin.cod", true},      {"robin/tmp.cod", false},
        {"robin\\tmp.cod", false}, {"a/b\\cabin.cod", true},   {"prog.BIN", false},
        {"/x/bin/", false},        {"cabinet", true},          {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.image, IsImagePath(c.path)) << c.path;
}

TEST(RunnerEntry, PathsSplitIntoFolderNameAndExtension) {
    // The folder keeps its last separator, the extension loses its dot, and just the last dot of
    // the name counts: tmp.bin.cod gives tmp.bin and cod, while the dot in the folder a.b leaves
    // prog without an extension.
    const struct { const char* path; const char* folder; const char* name; const char* extension; } cases[] = {
        {"/home/u/prog.cod", "/home/u/", "prog", "cod"},
        {"C:\\work\\tmp.bin", "C:\\work\\", "tmp", "bin"},
        {"a.b/prog", "a.b/", "prog", ""},
        {"tmp.bin.cod", "", "tmp.bin", "cod"},
    };
    for (const auto& c : cases) {
        ProgramPath p = SplitProgramPath(c.path);
        EXPECT_EQ(c.folder, p.folder) << c.path;
        EXPECT_EQ(c.name, p.name) << c.path;
        EXPECT_EQ(c.extension, p.extension) << c.path;
    }
}

// The calls are joined into one string, so comparing it with "key close" checks at once that both
// came, once each and in that order.
class RecordingHost : public RunnerHost {
public:
    void WaitFinalKey() override { events += "key "; }
    void Close() override { events += "close"; }
    std::string events;
};

// A machine that remembers where it ran.
class FolderMachine : public VirtualMachine {
public:
    int32_t Run() override {
        // Noted before the base run, since the entry has gone back to the old folder by the time a
        // test can look.
        ranIn = fs::current_path();
        return VirtualMachine::Run();
    }
    fs::path ranIn;
};

class EntryTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("kestrel_entry_" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        g_diagOut.SetRedirect(&m_diag);
        g_consoleOut.SetRedirect(&m_out);
    }
    void TearDown() override {
        // The streams are global and outlive the fixture, so they must let go of its memory
        // streams before these are destroyed.
        g_diagOut.SetRedirect(nullptr);
        g_consoleOut.SetRedirect(nullptr);
        fs::remove_all(m_folder);
    }
    fs::path Write(const char* name, const std::string& text) {
        fs::path path = m_folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string Diag() const { return std::string(m_diag.Data(), m_diag.Size()); }
    std::string Out() const { return std::string(m_out.Data(), m_out.Size()); }

    fs::path m_folder;
    CMemoryStream m_diag, m_out;
};

TEST_F(EntryTest, RunsInTheProgramsFolderAndRestoresTheCurrentOne) {
    fs::path program = Write("prog.cod", "OUT 0,7\nEXIT\n");
    fs::path before = fs::current_path();
    FolderMachine machine;
    RecordingHost host;
    EXPECT_EQ(0, RunnerEntry(machine, host, "  " + program.string()));
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, which the current directory shows resolved.
    EXPECT_EQ(fs::canonical(m_folder), fs::canonical(machine.ranIn));
    EXPECT_EQ(before, fs::current_path());
    EXPECT_EQ("7\r\n", Out());
    EXPECT_EQ("", Diag());
    EXPECT_EQ("key close", host.events);
}

TEST_F(EntryTest, LoadFailuresPrintTwoLinesAndGiveMinusTwo) {
    fs::path bad = Write("bad.cod", "NOOP\nFROB r0\n");
    fs::path tiny = Write("tiny.bin", std::string(36, '\0'));  // size word 0
    // Quotes are not interpreted: they are part of the path, so an existing program named in quotes is not found.
    const std::string quoted = "\"" + Write("good.cod", "EXIT\n").string() + "\"";
    // Text that does not assemble ends in -4 after the assembler's own message; an image of size 0
    // and a file that is not there both end in -1 with an empty first line.
    const struct { std::string path; std::string lines; } cases[] = {
        {bad.string(), "Error (2) unknow instruction FROB in line 2\nload " + bad.string() + " failed -4\n"},
        {tiny.string(), "\nload " + tiny.string() + " failed -1\n"},
        {(m_folder / "missing.cod").string(), "\nload " + (m_folder / "missing.cod").string() + " failed -1\n"},
        {quoted, "\nload " + quoted + " failed -1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        m_diag.Seek(0, 0);
        VirtualMachine machine;
        RecordingHost host;
        EXPECT_EQ(kExitLoadFailed, RunnerEntry(machine, host, c.path));
        // Just the text up to the write position belongs to this case; after the rewind above, the
        // rest of a longer text from an earlier case may still lie behind it.
        EXPECT_EQ(c.lines, Diag().substr(0, size_t(m_diag.Tell())));
        EXPECT_EQ("key close", host.events);
    }
}

TEST_F(EntryTest, AnEmptyCommandLineWaitsForTheKeyAndSucceeds) {
    VirtualMachine machine;
    RecordingHost host;
    EXPECT_EQ(0, RunnerEntry(machine, host, "   "));
    EXPECT_EQ("key close", host.events);
    EXPECT_EQ("", Diag());
}

// After a run-time error the entry names the line from a map made for this very image, and gives 1.
TEST_F(EntryTest, ARunTimeErrorNamesItsLineFromTheMapAndGivesOne) {
    const std::string text = "LD int r0,1\nCAL int DIV r0,0\nEXIT\n";  // the CAL at 0ah
    fs::path program = Write("prog.cod", text);
    VirtualMachine assembled;
    CMemoryStream source;
    source.Write(text.data(), static_cast<int>(text.size()));
    source.Seek(0, 0);
    ASSERT_EQ(0, CAssembler().Assemble(assembled, source));
    auto mapFor = [&](const uint8_t* memory, uint32_t size) {
        CLineMap map;
        map.SetImage(memory, size);
        map.AddRange(0, map.FileNumber("prog.bas"), 5);
        map.AddRange(10, 1, 7);
        map.AddRange(20, 0, 0);
        return map.Text("");
    };
    std::vector<uint8_t> other(assembled.Memory(), assembled.Memory() + assembled.Size());
    // One flipped bit gives an image of the same size, so the map must be refused by content and
    // not by length.
    other.back() ^= 1;
    const std::string vmLine = "[Vm Error]: 1 at RP=ah\r\n";
    const struct {
        const char* what;
        std::string map;  // empty: no map file
        std::string diag;
    } cases[] = {
        {"a map of this image", mapFor(assembled.Memory(), assembled.Size()),
         vmLine + "prog.bas:7: run-time error 1: division by zero\n"},
        {"a map of another image", mapFor(other.data(), assembled.Size()), vmLine},
        {"a malformed map", "kestrel line map 1\nimage x\n", vmLine},
        {"no map", "", vmLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A map left by the case before would otherwise be found by the case that has none.
        fs::remove(m_folder / "prog.map");
        if (!c.map.empty()) Write("prog.map", c.map);
        m_diag.Seek(0, 0);
        VirtualMachine machine;
        RecordingHost host;
        EXPECT_EQ(kExitRunError, RunnerEntry(machine, host, program.string()));
        EXPECT_EQ(c.diag, Diag().substr(0, size_t(m_diag.Tell())));
    }
}

}  // namespace
