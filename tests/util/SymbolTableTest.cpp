/*
 * Exercises CSymbolTable as a list of name and value pairs that grows at the end and is read by
 * index. Add gives no result to test here, so failed additions are recognised by an unchanged
 * Count and a higher LookupErrors.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HeapExhaustion.h"
#include "util/SymbolTable.h"

namespace {

TEST(SymbolTable, KeepsEntriesInOrderOfAdditionWithDuplicates) {
    CSymbolTable table;
    const char* names[] = {"start", "loop", "start", "", "VINT_X"};
    // The first value is -1, the same as ValueAt returns for a refused index, so only LookupErrors
    // can tell the two apart.
    for (int i = 0; i < 5; ++i) table.Add(names[i], i * 10 - 1);
    ASSERT_EQ(table.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(table.NameAt(i), names[i]);
        EXPECT_EQ(table.ValueAt(i), i * 10 - 1);
    }
    EXPECT_EQ(table.LookupErrors(), 0);
}

TEST(SymbolTable, StoresItsOwnCopyOfTheName) {
    CSymbolTable table;
    char name[] = "label";
    table.Add(name, 4);
    std::strcpy(name, "other");
    EXPECT_STREQ(table.NameAt(0), "label");
    EXPECT_NE(table.NameAt(0), name);
}

TEST(SymbolTable, IndexOutsideTheEntriesIsRefusedAndCounted) {
    CSymbolTable table;
    table.Add("a", 1);
    table.Add("b", 2);
    struct Case {
        int index;
    } cases[] = {{-1}, {2}, {1000}};
    int expectedErrors = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(table.NameAt(c.index), nullptr) << c.index;
        EXPECT_EQ(table.ValueAt(c.index), -1) << c.index;
        // NameAt and ValueAt each count their own refusal, so the total goes 2, 4, 6. Index 2
        // equals Count and is the first one outside.
        expectedErrors += 2;
        EXPECT_EQ(table.LookupErrors(), expectedErrors);
    }
}

TEST(SymbolTable, ClearEmptiesTheTableAndItsCounters) {
    CSymbolTable table;
    for (int i = 0; i < 40; ++i) table.Add(("name" + std::to_string(i)).c_str(), i);
    // Raises the error counter first, so that the zero after Clear means something.
    table.NameAt(-1);
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.LookupErrors(), 0);
    EXPECT_EQ(table.NameAt(0), nullptr);
    table.Add("again", 9);
    EXPECT_STREQ(table.NameAt(0), "again");
    EXPECT_EQ(table.ValueAt(0), 9);
}

// A dropped addition leaves the table as it was; the next addition takes the same place.
TEST(SymbolTable, FailedAdditionIsDroppedAndCounted) {
    CSymbolTable table;
    table.Add("first", 1);
    {
        HeapExhaustion exhausted;  // the array cannot grow to two entries
        table.Add("second", 2);
    }
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.LookupErrors(), 1);
    // The failed growth is counted by the array as well as by the table.
    EXPECT_EQ(table.ArrayErrors(), 1);
    {
        HeapExhaustion exhausted(1);  // the array grows, the name copy fails
        table.Add("second", 2);
    }
    // Count must not include the slot that the array gained before the name copy failed.
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.LookupErrors(), 2);
    // A null name is refused and counted, unlike an empty one, which is a valid entry.
    table.Add(nullptr, 5);
    EXPECT_EQ(table.LookupErrors(), 3);
    table.Add("second", 2);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_STREQ(table.NameAt(1), "second");
    EXPECT_EQ(table.ValueAt(1), 2);
}

}  // namespace
