// The runner's machine running small VAsm programs against a scripted window host.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AssembleProgram.h"
#include "FakeHost.h"
#include "runner/ConsoleStream.h"
#include "runner/TerminalMachine.h"
#include "util/GlobalStreams.h"
#include "util/MemoryStream.h"

namespace {

// Assembles short VAsm programs into a TerminalMachine, runs them and checks what they leave in
// registers, pictures, the console and the scripted host. Console output goes through the
// redirected global stream into m_console, and diagnostics go into m_diag. Services that give a
// result leave it in r3, so the programs copy it to another register before the next call replaces
// it. The tick counter is replaced by functions over two global variables, so a test decides how
// much time seems to pass.
uint64_t g_ticks = 0;
uint64_t g_tickStep = 0;
uint64_t SteppingTicks() { return g_ticks += g_tickStep; }
uint64_t FallingTicks() { return g_ticks -= g_tickStep; }

class TerminalMachineTest : public ::testing::Test {
protected:
    TerminalMachineTest() { m_console.SetHost(&m_host); }
    void SetUp() override {
        g_diagOut.SetRedirect(&m_diag);
        g_consoleOut.SetRedirect(&m_console);
    }
    void TearDown() override {
        g_diagOut.SetRedirect(nullptr);
        g_consoleOut.SetRedirect(nullptr);
    }

    // Assembles `program` into the machine and runs it; the run's result.
    int32_t Run(const std::string& program) {
        std::string message;
        const int loaded = AssembleProgram(m_machine, program, message);
        // ASSERT macros cannot be used in a function that returns a value, so the failure is noted
        // here and the next line ends the run with -1.
        EXPECT_EQ(loaded, 0) << message;
        if (loaded != 0) return -1;
        return m_machine.Run();
    }
    int32_t R3() const { return int32_t(m_machine.Reg(isa::R3)); }
    std::string Diagnostics() const { return std::string(m_diag.Data(), m_diag.Size()); }

    // The order matters: the host is built with the console's address and the machine with
    // references to both, so these must exist first and be destroyed last.
    ConsoleStream m_console;
    FakeHost m_host{&m_console};
    TerminalMachine m_machine{m_host, m_console};
    CMemoryStream m_diag;
};

TEST_F(TerminalMachineTest, EndsWithStopCodeZeroAfterExitAndKeepsErrors) {
    // The run's result 1 stands for a normal EXIT and becomes stop code 0; a run-time error gives
    // 1002 as both, while its own code, 1 for the division below, shows in the diagnostics.
    EXPECT_EQ(Run("OUT 0,-5\nEXIT\n"), 1);
    EXPECT_EQ(m_machine.StopCode(), 0);
    EXPECT_EQ(m_console.Text().Text(), "-5\r\n\r\n") << "the program's CR LF shows as two line breaks";

    EXPECT_EQ(Run("LD int r0,1\nCAL int DIV r0,0\nEXIT\n"), 1002);
    EXPECT_EQ(m_machine.StopCode(), 1002);
    EXPECT_EQ(Diagnostics(), "[Vm Error]: 1 at RP=ah\r\n");
}

// The counter is read once per slice of kStepsPerPoll instructions; the loop runs for about 100 slices.
TEST_F(TerminalMachineTest, HandsTheHostAnEventOnlyAfterEnoughTicks) {
    // Each round takes three instructions, ADD, CMP and JPC, so 100 * kStepsPerPoll / 3 rounds
    // make about 100 slices.
    const std::string loop = "LD int r0,0\nmore:\nCAL int ADD r0,1\nCMP int r0," +
                             std::to_string(100 * TerminalMachine::kStepsPerPoll / 3) + "\nJPC B more\nEXIT\n";
    // With steps of 3/4 of the threshold two looks add up to 1.5 and pass it, giving about 50
    // events in 100 looks; with 1/2, two looks just equal it and the third passes, giving about
    // 33. The falling counter must not wrap into a huge unsigned difference, which would bring an
    // event at each look.
    struct Case {
        const char* name;
        TerminalMachine::TickSource source;
        uint64_t start, step;
        int minPumps, maxPumps;
    } cases[] = {
        {"every other look", &SteppingTicks, 0, TerminalMachine::kTicksPerEvent * 3 / 4, 45, 55},
        {"two half thresholds are not more, three are", &SteppingTicks, 0, TerminalMachine::kTicksPerEvent / 2, 30,
         36},
        {"a counter going backwards counts as no time", &FallingTicks, uint64_t(1) << 40, 1000, 1, 1},
    };
    for (const Case& c : cases) {
        TerminalMachine fresh(m_host, m_console);
        fresh.SetTickSource(c.source);
        g_ticks = c.start;
        g_tickStep = c.step;
        m_host.pumps = 0;
        std::string message;
        ASSERT_EQ(AssembleProgram(fresh, loop, message), 0) << message;
        fresh.Run();
        EXPECT_GE(m_host.pumps, c.minPumps) << c.name;
        EXPECT_LE(m_host.pumps, c.maxPumps) << c.name;
    }
}

TEST_F(TerminalMachineTest, ReadsLinesFromTheConsole) {
    m_host.Type("ab\bc\r" "-42\r" "1.5\r");
    // OUT 11 reads a text, OUT 10 an integer and OUT 12 a float. The first two results are saved
    // to r2 and r1 before the next read replaces r3; 1.5 stays in r3 as its IEEE bits, 0x3FC00000.
    EXPECT_EQ(Run("IN r3,2\nOUT 11,0\nLD dword r2,r3\nOUT 10,0\nLD dword r1,r3\nOUT 12,0\nEXIT\n"), 1);
    std::string_view line;
    ASSERT_TRUE(m_machine.ResolveString(int32_t(m_machine.Reg(isa::R2)), line));
    EXPECT_EQ(line, "ac\n");
    EXPECT_EQ(int32_t(m_machine.Reg(isa::R1)), -42);
    EXPECT_EQ(m_machine.Reg(isa::R3), 0x3FC00000u);
    EXPECT_EQ(m_console.Text().Text(), "ac\r\n-42\r\n1.5\r\n");
}

TEST_F(TerminalMachineTest, MakesPicturesOrFailsWithMinusTwo) {
    // 65536 x 65536 is 2^32 and becomes 0 in 32-bit arithmetic, and a row of 2147483647 two-byte
    // pixels exceeds a signed 32-bit length; both must be refused like sizes below 1.
    struct Case {
        int32_t width, height, result;
    } cases[] = {{3, 2, 0}, {0, 2, -2}, {-1, 5, -2}, {5, -1, -2}, {65536, 65536, -2}, {2147483647, 1, -2}};
    for (const Case& c : cases) {
        Run("LD int r2," + std::to_string(c.width) + "\nLD int r3," + std::to_string(c.height) + "\nOUT 50,0\nEXIT\n");
        EXPECT_EQ(R3(), c.result) << c.width << "x" << c.height;
    }
    // OUT 50 replaces the height in r3 by the picture's number, so r3 is loaded again while r2
    // keeps the width. Pictures of an earlier run do not shift the count.
    Run("LD int r2,3\nLD int r3,2\nOUT 50,0\nLD int r3,2\nOUT 50,0\nEXIT\n");
    EXPECT_EQ(R3(), 1) << "the second picture of a run has number 1";
    ASSERT_NE(m_machine.Pictures().Find(0), nullptr);
    // Three pixels of 16 bits take 6 bytes, rounded up to a multiple of 4.
    EXPECT_EQ(m_machine.Pictures().Find(0)->Stride(), 8);
    m_machine.Reset();
    EXPECT_EQ(m_machine.Pictures().Find(0), nullptr) << "reset destroys every picture";
}

TEST_F(TerminalMachineTest, FreeingAPictureThatDoesNotExistIsError200) {
    EXPECT_EQ(Run("LD int r2,1\nLD int r3,1\nOUT 50,0\nOUT 51,0\nEXIT\n"), 1);
    EXPECT_EQ(m_machine.Pictures().Find(0), nullptr);
    EXPECT_EQ(Run("LD int r3,0\nOUT 51,0\nEXIT\n"), 1002);
    EXPECT_NE(Diagnostics().find("[Vm Error]: 200 at"), std::string::npos);
}

// A 4 x 2 picture 0 filled white, pixel (1, 0) set to red, read back, and picture 1 made from it by a keyed copy.
const char* kPixelProgram = R"(
    LD int r2,4
    LD int r3,2
    OUT 50,0
    LD int r3,2
    OUT 50,0
    LD dword r3,fill
    OUT 57,0
    LD dword r3,set
    OUT 55,0
    LD dword r3,get
    OUT 56,0
    LD dword r2,r3
    LD dword r3,copy
    OUT 53,0
    EXIT
DATA fill dword $FFFFFF,0,0,0,0,0
DATA set dword $FF0000,0,1,0
DATA get dword 0,1,0
DATA copy dword $FFFF,0,0,2,4,0,-1,0,1
)";

TEST_F(TerminalMachineTest, SetsReadsFillsAndCopiesPixelsThroughBlocks) {
    EXPECT_EQ(Run(kPixelProgram), 1);
    // Red 0xFF is stored in five bits as 0x1F and comes back unscaled, still at bit 16.
    EXPECT_EQ(m_machine.Reg(isa::R2), 0x1F0000u) << "red read back from a 16-bit picture";
    Picture* copy = m_machine.Pictures().Find(1);
    ASSERT_NE(copy, nullptr);
    // Copied one column to the left with white (0xFFFF) as the key: only the red pixel lands, at (0, 0).
    EXPECT_EQ(copy->RawPixel(0, 0), 0xF800u);
    EXPECT_EQ(copy->RawPixel(1, 0), 0u);
    EXPECT_EQ(copy->RawPixel(0, 1), 0u);
}

TEST_F(TerminalMachineTest, IgnoresPictureNumbersThatNameNothing) {
    // The same blocks with no picture made: every service does nothing, and OUT 56 leaves r3 as it was.
    std::string program = kPixelProgram;
    for (std::size_t at; (at = program.find("OUT 50,0")) != std::string::npos;) program.replace(at, 8, "NOOP");
    EXPECT_EQ(Run(program), 1);
    EXPECT_NE(m_machine.Reg(isa::R2), 0x1F0000u) << "r3 still holds the address of the block, not a colour";
    EXPECT_GT(m_machine.Reg(isa::R2), 0u);
    EXPECT_EQ(Diagnostics(), "");
}

TEST_F(TerminalMachineTest, LoadsPictureFilesIntoSixteenBits) {
    m_host.withViewer = true;
    const std::string path = std::string(KESTREL_TEST_DATA) + "/plain24_topdown.tga";
    EXPECT_EQ(Run("LD dword r3,name\nOUT 52,0\nEXIT\nDATA name char \"" + path + "\",0\n"), 1);
    ASSERT_EQ(R3(), 0);
    const Picture& picture = *m_machine.Pictures().Find(0);
    EXPECT_EQ(picture.Bits(), 16);
    EXPECT_EQ(picture.Width(), 5);
    EXPECT_EQ(picture.GetPixel(0, 0), 0x1F0000u) << "red";
    EXPECT_EQ(picture.GetPixel(0, 2), 0x1F3F1Fu) << "white";
    ASSERT_FALSE(m_host.viewerMessages.empty());
    // The load is announced to the viewer by a text starting with the letter l: the character in
    // the upper half, its index 0 in the lower.
    EXPECT_EQ(m_host.viewerMessages.front().wParam, uint32_t('l') << 16);

    EXPECT_EQ(Run("LD dword r3,name\nOUT 52,0\nEXIT\nDATA name char \"no such file.tga\",0\n"), 1);
    EXPECT_EQ(R3(), -1);
    EXPECT_TRUE(m_machine.Pictures().At(0).Empty()) << "a failed load leaves only an empty picture behind";
    // A missing file is an answer the program can handle, -1 in r3; a reference that names no
    // string stops the run.
    EXPECT_EQ(Run("LD int r3,0\nOUT 52,0\nEXIT\n"), 1002);
    EXPECT_NE(Diagnostics().find("[Vm Error]: 201 at"), std::string::npos);
}

TEST_F(TerminalMachineTest, PassesWindowWorkToTheHost) {
    // Pressed before the run, since the program asks once and does not wait.
    m_host.keys.Press(0x25);
    EXPECT_EQ(Run(R"(
    LD int r2,2
    LD int r3,2
    OUT 50,0
    OUT 54,0
    OUT 58,0
    LD int r3,$125
    OUT 60,0
    LD dword r1,r3
    LD int r3,$41
    OUT 60,0
    LD dword r2,r3
    LD int r3,0
    OUT 59,0
    LD dword r0,r3
    LD int r3,10
    OUT 59,0
    EXIT
)"),
              1);
    EXPECT_EQ(m_host.pictureShows, 1);
    EXPECT_EQ(m_host.shownWidth, 2);
    EXPECT_EQ(m_host.redraws, 1);
    EXPECT_EQ(m_machine.Reg(isa::R1), 1u) << "left arrow down, found through the code's low byte";
    EXPECT_EQ(m_machine.Reg(isa::R2), 0u) << "A is up";
    EXPECT_EQ(m_machine.Reg(isa::R0), 0u) << "a random number below 0 leaves r3 at 0";
    EXPECT_LT(m_machine.Reg(isa::R3), 10u);
}

TEST_F(TerminalMachineTest, DrawsTheChartOnceWhenXReachesTheRange) {
    // x range 1000 (r0), y range 0 (r1, so 2000): points at x 500 then 1000, then one more that is discarded.
    EXPECT_EQ(Run(R"(
    LD dword r0,$447A0000
    LD dword r1,0
    LD dword r2,$43FA0000
    LD dword r3,0
    OUT 61,0
    LD dword r2,$447A0000
    OUT 61,0
    OUT 61,0
    EXIT
)"),
              1);
    ASSERT_EQ(m_host.charts.size(), 1u);
    // x 1000 lands at 524 and 500 at half of that, 262; the points run from the newest back, and
    // the newest stands twice.
    const std::vector<ChartPoint> data = {{524, 177}, {524, 177}, {262, 177}};
    EXPECT_EQ(m_host.charts[0].polyline, data);
}

}  // namespace
