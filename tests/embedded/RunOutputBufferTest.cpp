// The buffer between a run's thread and the window: a flood stays bounded and counted, the newest output stays
// whole, and a line typed by the user reaches the waiting program (or a stop ends the wait).
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "embedded/RunOutputBuffer.h"

TEST(RunOutputBuffer, AFloodKeepsTheNewestLinesAndCountsTheRest) {
    RunOutputBuffer buffer;
    const std::size_t total = RunOutputBuffer::kMaxLines * 5 + 3;
    auto item = [](std::size_t i) { return std::to_string(i) + std::string(100, '.'); };
    for (std::size_t i = 0; i < total; ++i) {
        buffer.AddLine(item(i));
        buffer.AddLine("\n");
    }
    RunOutputBuffer::Batch batch = buffer.Take();
    ASSERT_EQ(batch.lines.size(), RunOutputBuffer::kMaxLines);
    EXPECT_EQ(batch.droppedLines, 2 * total - RunOutputBuffer::kMaxLines);
    EXPECT_EQ(batch.lines.back(), "\n");
    EXPECT_EQ(batch.lines[batch.lines.size() - 2], item(total - 1));
    // The console keeps its newest text, from a line start, within its bound.
    EXPECT_TRUE(batch.consoleCut);
    EXPECT_LE(batch.console.size(), RunOutputBuffer::kMaxConsoleBytes);
    const std::string last = item(total - 1) + "\n";
    EXPECT_EQ(batch.console.substr(batch.console.size() - last.size()), last);
    EXPECT_NE(batch.console.front(), '.'); // the first line is whole
    EXPECT_NE(batch.console.front(), '\n');
    // Taken is gone.
    EXPECT_FALSE(buffer.HasNews());
    EXPECT_TRUE(buffer.Take().lines.empty());
}

TEST(RunOutputBuffer, ConsoleTextJoinsTheItemsInReadingOrder) {
    RunOutputBuffer buffer;
    for (const char* item : {"two", "\t", "3", "\n"}) buffer.AddLine(item);
    buffer.AddConsoleText("raw");
    RunOutputBuffer::Batch batch = buffer.Take();
    EXPECT_EQ(batch.console, "two\t3\nraw");
    EXPECT_EQ(batch.lines, (std::vector<std::string>{"two", "\t", "3", "\n"}));
    EXPECT_FALSE(batch.consoleCut);
}

TEST(RunOutputBuffer, TypedInputReachesTheWaitingProgram) {
    RunOutputBuffer buffer;
    EXPECT_FALSE(buffer.ProvideInput("too early")); // nobody waits yet
    std::future<std::string> read = std::async(std::launch::async, [&] { return buffer.ReadLine(); });
    while (!buffer.HasNews()) std::this_thread::yield();
    RunOutputBuffer::Batch batch = buffer.Take();
    EXPECT_TRUE(batch.inputWanted);
    EXPECT_FALSE(buffer.Take().inputWanted); // announced once
    EXPECT_TRUE(buffer.ProvideInput("hello"));
    EXPECT_EQ(read.get(), "hello");
}

TEST(RunOutputBuffer, AStopEndsAWaitForInput) {
    RunOutputBuffer buffer;
    std::future<std::string> read = std::async(std::launch::async, [&] { return buffer.ReadLine(); });
    while (!buffer.HasNews()) std::this_thread::yield();
    buffer.Cancel();
    EXPECT_EQ(read.get(), "");
    // Every later read returns at once, and a new run starts afresh.
    EXPECT_EQ(buffer.ReadLine(), "");
    buffer.Reset();
    EXPECT_FALSE(buffer.HasNews());
}
