// The pictures of one run share a bounded pixel budget (a regression found by fuzzing the runner's machine: a short
// loop of OUT 50 once took the process down).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "AssembleProgram.h"
#include "FakeHost.h"
#include "runner/ConsoleStream.h"
#include "runner/TerminalMachine.h"
#include "util/GlobalStreams.h"
#include "util/MemoryStream.h"

namespace {

class RunnerFuzzRegression : public ::testing::Test {
protected:
    RunnerFuzzRegression() { m_console.SetHost(&m_host); }
    void SetUp() override { g_diagOut.SetRedirect(&m_diag); }
    void TearDown() override { g_diagOut.SetRedirect(nullptr); }

    int32_t Run(const std::string& program) {
        std::string message;
        const int loaded = AssembleProgram(m_machine, program, message);
        EXPECT_EQ(loaded, 0) << message;
        return loaded == 0 ? m_machine.Run() : -1;
    }
    int32_t Reg(int index) const { return int32_t(m_machine.Reg(index)); }

    ConsoleStream m_console;
    FakeHost m_host{&m_console};
    TerminalMachine m_machine{m_host, m_console};
    CMemoryStream m_diag;
};

// Makes pictures of the largest size (64 MiB each) until OUT 50 answers -2 or ten are made; r1 counts them.
// Then frees picture 2 and asks for one more, whose number ends in r3.
const char* kPictureHog = R"(
    LD int r1,0
more:
    LD int r2,4096
    LD int r3,8192
    OUT 50,0
    CMP int r3,-2
    JPC Z full
    CAL int ADD r1,1
    CMP int r1,10
    JPC B more
full:
    LD int r3,2
    OUT 51,0
    LD int r2,4096
    LD int r3,8192
    OUT 50,0
    EXIT
)";

// A five-instruction loop once took 64 MiB per turn until the process died; the pictures of one run now share a
// budget, a picture beyond it fails as an allocation failure does, and freeing one makes room again.
TEST_F(RunnerFuzzRegression, PicturesOfOneRunShareABoundedBudget) {
    constexpr int kFit = int(TerminalMachine::kMaxPictureBytes / Picture::kMaxBytes);
    static_assert(kFit >= 1 && kFit < 10, "the program makes at most ten pictures");

    EXPECT_EQ(Run(kPictureHog), 1);
    EXPECT_EQ(Reg(isa::R1), kFit);
    EXPECT_EQ(Reg(isa::R3), 2) << "the freed picture's room and slot are taken again";
    ASSERT_NE(m_machine.Pictures().Find(kFit), nullptr) << "a refused picture keeps its slot, empty";
    EXPECT_TRUE(m_machine.Pictures().Find(kFit)->Empty());

    EXPECT_EQ(Run(kPictureHog), 1) << "a new run starts with the whole budget";
    EXPECT_EQ(Reg(isa::R1), kFit);
    EXPECT_EQ(std::string(m_diag.Data() ? m_diag.Data() : "", m_diag.Size()), "");
}

}  // namespace
