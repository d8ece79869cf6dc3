/*
 * Tests the fixed table of short strings that programs refer to by slot number. Reset comes first
 * and reserves slot 0, which lets Allocate answer 0 when the table is full. The other tests
 * allocate a slot and then check how Assign, Append and SetChar treat long texts, NUL bytes and
 * slots not in use.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "embedded/StringSlotTable.h"

namespace {

class StringSlotTableTest : public ::testing::Test {
protected:
    void SetUp() override { m_table.Reset(); }
    std::string Text(uint32_t slot) { return m_table.Text(slot); }
    StringSlotTable m_table;
};

TEST_F(StringSlotTableTest, ResetReservesSlotZeroAndHandsOutTheLowestFreeSlot) {
    EXPECT_TRUE(m_table.InUse(0));
    EXPECT_EQ(m_table.Count(), 1u);
    EXPECT_EQ(m_table.Allocate(), 1u);
    EXPECT_EQ(m_table.Allocate(), 2u);
    m_table.Free(1);
    EXPECT_EQ(m_table.Allocate(), 1u);
    m_table.Reset();
    EXPECT_EQ(m_table.Count(), 1u);
    EXPECT_FALSE(m_table.InUse(2));
}

// Slots are handed out in rising order, so the loop also checks each number until none is left.
TEST_F(StringSlotTableTest, AFullTableAnswersZeroAndNeverGrows) {
    for (uint32_t slot = 1; slot < StringSlotTable::kSlotCount; ++slot) ASSERT_EQ(m_table.Allocate(), slot);
    EXPECT_EQ(m_table.Count(), StringSlotTable::kSlotCount);
    EXPECT_EQ(m_table.Allocate(), 0u);
    EXPECT_FALSE(m_table.InUse(StringSlotTable::kSlotCount));  // one past the last slot is no slot
}

TEST_F(StringSlotTableTest, TextsAreCutAt63Bytes) {
    uint32_t slot = m_table.Allocate();
    std::string seventy(70, 'x');
    m_table.Assign(slot, seventy.data(), 70);
    EXPECT_EQ(m_table.Length(slot), 63u);
    m_table.Assign(slot, "ab", 2);
    m_table.Append(slot, seventy.data(), 70);
    EXPECT_EQ(Text(slot), "ab" + std::string(61, 'x'));
}

// The source is the slot's own buffer, so Append must not read bytes it has just written. The
// length goes from 6 to 12, 24 and 48, is then cut to 63, and the last round appends to a full
// text.
TEST_F(StringSlotTableTest, AppendingATextToItselfDoublesIt) {
    uint32_t slot = m_table.Allocate();
    m_table.Assign(slot, "abc", 3);
    m_table.Append(slot, m_table.Text(slot), m_table.Length(slot));
    EXPECT_EQ(Text(slot), "abcabc");
    for (int i = 0; i < 5; ++i) m_table.Append(slot, m_table.Text(slot), m_table.Length(slot));
    EXPECT_EQ(m_table.Length(slot), 63u);
    EXPECT_EQ(Text(slot).substr(0, 9), "abcabcabc");
}

TEST_F(StringSlotTableTest, ANulEndsAText) {
    uint32_t slot = m_table.Allocate();
    m_table.Assign(slot, "ab\0cd", 5);
    EXPECT_EQ(Text(slot), "ab");
    m_table.Assign(slot, "hello", 5);
    m_table.SetChar(slot, 2, 0);
    EXPECT_EQ(Text(slot), "he");
    m_table.SetChar(slot, 2, 'x');  // beyond the text now: nothing
    EXPECT_EQ(Text(slot), "he");
}

TEST_F(StringSlotTableTest, EmptySlotsAreNotWritten) {
    m_table.Assign(5, "x", 1);
    m_table.Append(5, "x", 1);
    EXPECT_FALSE(m_table.InUse(5));
    // Slot 0 can be freed like any other, which takes the count from 1 to 0; freeing the unused
    // slot 99 changes nothing.
    m_table.Free(0);
    m_table.Free(99);
    EXPECT_EQ(m_table.Count(), 0u);
}

}  // namespace
