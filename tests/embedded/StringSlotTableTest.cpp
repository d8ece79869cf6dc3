#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "embedded/StringSlotTable.h"

namespace {

class StringSlotTableTest : public ::testing::Test {
protected:
    void SetUp() override { table.Reset(); }
    std::string Text(uint32_t slot) { return table.Text(slot); }
    StringSlotTable table;
};

TEST_F(StringSlotTableTest, ResetReservesSlotZeroAndHandsOutTheLowestFreeSlot) {
    EXPECT_TRUE(table.InUse(0));
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_EQ(table.Allocate(), 1u);
    EXPECT_EQ(table.Allocate(), 2u);
    table.Free(1);
    EXPECT_EQ(table.Allocate(), 1u);
    table.Reset();
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_FALSE(table.InUse(2));
}

TEST_F(StringSlotTableTest, AFullTableAnswersZeroAndNeverGrows) {
    for (uint32_t slot = 1; slot < StringSlotTable::kSlotCount; ++slot) ASSERT_EQ(table.Allocate(), slot);
    EXPECT_EQ(table.Count(), StringSlotTable::kSlotCount);
    EXPECT_EQ(table.Allocate(), 0u);
    EXPECT_FALSE(table.InUse(StringSlotTable::kSlotCount));  // one past the last slot is no slot
}

TEST_F(StringSlotTableTest, TextsAreCutAt63Bytes) {
    uint32_t slot = table.Allocate();
    std::string seventy(70, 'x');
    table.Assign(slot, seventy.data(), 70);
    EXPECT_EQ(table.Length(slot), 63u);
    table.Assign(slot, "ab", 2);
    table.Append(slot, seventy.data(), 70);
    EXPECT_EQ(Text(slot), "ab" + std::string(61, 'x'));
}

TEST_F(StringSlotTableTest, AppendingATextToItselfDoublesIt) {
    uint32_t slot = table.Allocate();
    table.Assign(slot, "abc", 3);
    table.Append(slot, table.Text(slot), table.Length(slot));
    EXPECT_EQ(Text(slot), "abcabc");
    for (int i = 0; i < 5; ++i) table.Append(slot, table.Text(slot), table.Length(slot));
    EXPECT_EQ(table.Length(slot), 63u);
    EXPECT_EQ(Text(slot).substr(0, 9), "abcabcabc");
}

TEST_F(StringSlotTableTest, ANulEndsAText) {
    uint32_t slot = table.Allocate();
    table.Assign(slot, "ab\0cd", 5);
    EXPECT_EQ(Text(slot), "ab");
    table.Assign(slot, "hello", 5);
    table.SetChar(slot, 2, 0);
    EXPECT_EQ(Text(slot), "he");
    table.SetChar(slot, 2, 'x');  // beyond the text now: nothing
    EXPECT_EQ(Text(slot), "he");
}

TEST_F(StringSlotTableTest, EmptySlotsAreNotWritten) {
    table.Assign(5, "x", 1);
    table.Append(5, "x", 1);
    EXPECT_FALSE(table.InUse(5));
    table.Free(0);
    table.Free(99);
    EXPECT_EQ(table.Count(), 0u);
}

}  // namespace
