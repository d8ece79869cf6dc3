// The desktop run procedure: what reaches the output list, the console and the message boxes, the
// refusal of a second run while one is active, and the stop request.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ImageBuilder.h"
#include "embedded/EmbeddedMachine.h"
#include "embedded/EmbeddedRun.h"

using namespace isa;

namespace {

class RecordingList : public EmbeddedOutputList {
public:
    void AddLine(std::string_view text) override { events.push_back("line:" + std::string(text)); }
    void ShowMessage(std::string_view text) override { events.push_back("box:" + std::string(text)); }
    void WriteConsole(std::string_view text) override { events.push_back("console:" + std::string(text)); }
    std::string ReadLine() override {
        if (input.empty()) return "";
        std::string line = input.front();
        input.erase(input.begin());
        return line;
    }
    std::vector<std::string> events;
    std::vector<std::string> input;
};

class EmbeddedRunTest : public ::testing::Test {
protected:
    std::string Write(const std::vector<uint8_t>& bytes) { return m_image.Write(bytes); }

    TemporaryImage m_image{"embedded-run"};
    RecordingList m_list;
};

bool IsTimeBox(const std::string& event) {
    return event.rfind("box:本次运行耗时", 0) == 0 && event.size() > 3 && event.compare(event.size() - 3, 3, " ms") == 0;
}

TEST_F(EmbeddedRunTest, OutputGoesToTheListAndOutZeroToTheConsole) {
    ImageBuilder p;
    p.Two(ClassOut, 0, Imm(0), Imm(uint32_t(-5)));
    p.Two(ClassOut, 0, Imm(1), Imm(0));  // reference 0: the empty text of slot 0, no error
    p.Two(ClassOut, 0, Imm(3), Imm(42));
    p.Exit();
    EXPECT_EQ(RunEmbeddedImage(Write(p.Image()), m_list), EmbeddedRunOutcome::Exited);
    ASSERT_EQ(m_list.events.size(), 5u);
    EXPECT_EQ(m_list.events[0], "console:-5\r\n");
    EXPECT_EQ(m_list.events[1], "line:");
    EXPECT_EQ(m_list.events[2], "line:\r\n");
    EXPECT_EQ(m_list.events[3], "line:42");
    EXPECT_TRUE(IsTimeBox(m_list.events[4])) << m_list.events[4];
}

TEST_F(EmbeddedRunTest, ARunErrorEndsTheRunAndTheTimeStillFollows) {
    ImageBuilder p;
    p.Two(ClassLd, Int, Reg(R0), Imm(7));
    p.Two(ClassCal, Int, Reg(R0), Imm(0), OpDiv);
    p.Two(ClassOut, 0, Imm(3), Imm(1));
    p.Exit();
    EXPECT_EQ(RunEmbeddedImage(Write(p.Image()), m_list), EmbeddedRunOutcome::RunError);
    ASSERT_EQ(m_list.events.size(), 2u);
    EXPECT_EQ(m_list.events[0], "line:运行错误，错误代码code=1!");
    EXPECT_TRUE(IsTimeBox(m_list.events[1]));
    EXPECT_EQ(EmbeddedMachine::ErrorCode(), 1);
    EXPECT_EQ(EmbeddedMachine::Register(R0), 7u);  // dst unchanged
}

// Any file that is not exactly N + 36 bytes, or holds fewer than two memory bytes, runs nothing.
TEST_F(EmbeddedRunTest, ImagesThatCannotBeRunAreRefusedWithTheLoadBox) {
    ImageBuilder p;
    p.Exit();
    std::vector<uint8_t> good = p.Image();
    std::vector<uint8_t> shortByOne(good.begin(), good.end() - 1), longByOne = good, header(good.begin(), good.begin() + 20);
    longByOne.push_back(0);
    std::vector<uint8_t> sizeOne(37, 0), sizeZero(36, 0);
    sizeOne[32] = 1;
    for (const auto& bytes : {shortByOne, longByOne, header, sizeOne, sizeZero, std::vector<uint8_t>{}}) {
        m_list.events.clear();
        EXPECT_EQ(RunEmbeddedImage(Write(bytes), m_list), EmbeddedRunOutcome::LoadFailed);
        ASSERT_EQ(m_list.events.size(), 1u);
        EXPECT_EQ(m_list.events[0], std::string("box:") + EmbeddedMachine::kLoadFailedText);
    }
    m_list.events.clear();
    EXPECT_EQ(RunEmbeddedImage("/nonexistent/prog.bin", m_list), EmbeddedRunOutcome::LoadFailed);
    EXPECT_EQ(m_list.events.size(), 1u);
}

// The machine exists once: a second run while one is active is refused, and the stop request ends a
// program that never ends by itself at its next step, with the time box still shown.
TEST_F(EmbeddedRunTest, ASecondRunIsRefusedAndStopEndsARunawayRun) {
    ImageBuilder p;
    p.One(ClassJmp, Imm(0));  // jumps to itself for ever
    std::string path = Write(p.Image());
    std::atomic<bool> stop{false};
    EmbeddedRunOutcome outcome = EmbeddedRunOutcome::Busy;
    std::thread runner([&] { outcome = RunEmbeddedImage(path, m_list, &stop); });
    while (!EmbeddedRunActive()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    RecordingList second;
    EXPECT_EQ(RunEmbeddedImage(path, second), EmbeddedRunOutcome::Busy);
    EXPECT_TRUE(second.events.empty());

    stop = true;
    runner.join();
    EXPECT_EQ(outcome, EmbeddedRunOutcome::Stopped);
    ASSERT_EQ(m_list.events.size(), 1u);
    EXPECT_TRUE(IsTimeBox(m_list.events[0]));
    EXPECT_FALSE(EmbeddedRunActive());
}

TEST_F(EmbeddedRunTest, LineInputFillsASlotWithoutItsCarriageReturn) {
    ImageBuilder p;
    p.Two(ClassIn, 0, Reg(R3), Imm(2));  // r3 := a new string, -1
    p.Two(ClassOut, 0, Imm(11), Imm(0));
    p.Two(ClassOut, 0, Imm(2), Reg(R3));
    p.Two(ClassOut, 0, Imm(10), Imm(0));  // r3 := 17
    p.Two(ClassOut, 0, Imm(3), Reg(R3));
    p.Exit();
    m_list.input = {"typed\r", "  17 and more"};
    EXPECT_EQ(RunEmbeddedImage(Write(p.Image()), m_list), EmbeddedRunOutcome::Exited);
    ASSERT_GE(m_list.events.size(), 2u);
    EXPECT_EQ(m_list.events[0], "line:typed");
    EXPECT_EQ(m_list.events[1], "line:17");
}

}  // namespace
