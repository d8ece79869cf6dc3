#include <gtest/gtest.h>

#include <cstdint>

#include "HeapExhaustion.h"
#include "util/GrowArray.h"

namespace {

TEST(GrowArray, StartsWithStorageForOneElementOrNone) {
    CGrowArray<int> usual;
    EXPECT_EQ(usual.Count(), 0u);
    EXPECT_EQ(usual.Capacity(), 1u);
    EXPECT_TRUE(usual.Growable());

    CGrowArray<int> bare(0, false);
    EXPECT_EQ(bare.Capacity(), 0u);
    EXPECT_EQ(bare.Data(), nullptr);
    EXPECT_FALSE(bare.Growable());
}

// Each row is applied to the same array in turn: capacity is the smallest power of two not below the
// count, in both directions, and the elements that stay keep their values.
TEST(GrowArray, SetCountKeepsCapacityAPowerOfTwo) {
    struct Step {
        std::uint32_t count, capacity;
    } steps[] = {{5, 8}, {8, 8}, {3, 4}, {4, 4}, {9, 16}, {0, 1}, {1, 1}, {1000, 1024}, {513, 1024}, {512, 512}};
    CGrowArray<std::int32_t> array;
    std::uint32_t filled = 0;
    for (const Step& s : steps) {
        ASSERT_EQ(array.SetCount(s.count), 0);
        EXPECT_EQ(array.Count(), s.count);
        EXPECT_EQ(array.Capacity(), s.capacity) << "count " << s.count;
        for (std::uint32_t i = 0; i < filled && i < s.count; ++i) ASSERT_EQ(array.At(i), static_cast<int>(i * 7)) << i;
        for (std::uint32_t i = 0; i < s.count; ++i) array.At(i) = static_cast<int>(i * 7);
        filled = s.count;
    }
    EXPECT_EQ(array.Errors(), 0);
}

TEST(GrowArray, AccessPastTheEndGrowsAGrowableArray) {
    CGrowArray<std::uint8_t> bytes;
    bytes.At(10) = 42;
    EXPECT_EQ(bytes.Count(), 11u);
    EXPECT_EQ(bytes.Capacity(), 16u);
    EXPECT_EQ(bytes.At(10), 42);
    EXPECT_EQ(bytes.At(3), 0);  // storage added by growth reads as zero
    EXPECT_EQ(bytes.Errors(), 0);
}

TEST(GrowArray, RefusedAccessYieldsTheFallbackAndCountsIt) {
    CGrowArray<int> fixed(1, false);
    fixed.SetCount(2);
    fixed.At(0) = 1;
    fixed.At(1) = 2;
    fixed.At(10) = 99;  // lost
    EXPECT_EQ(fixed.Errors(), 1);
    EXPECT_EQ(fixed.At(10), 0);
    EXPECT_EQ(fixed.Errors(), 2);
    EXPECT_EQ(fixed.Count(), 2u);
    EXPECT_EQ(fixed.At(1), 2);
}

// A failed growth counts twice: once for the allocation, once for the refused access.
TEST(GrowArray, FailedGrowthCountsTwiceAndChangesNothing) {
    CGrowArray<int> array;
    array.At(0) = 5;
    {
        HeapExhaustion exhausted;
        EXPECT_EQ(array.SetCount(3), -1);
        EXPECT_EQ(array.Errors(), 1);
        array.At(7) = 8;
        EXPECT_EQ(array.Errors(), 3);
        array.Reset();  // capacity is 1 already: no allocation needed
        EXPECT_EQ(array.Errors(), 3);
    }
    EXPECT_EQ(array.Capacity(), 1u);
    array.At(0) = 5;
    array.SetCount(4);
    {
        HeapExhaustion exhausted;
        array.Reset();  // needs a fresh one-element block
        EXPECT_EQ(array.Errors(), 4);
        EXPECT_EQ(array.Count(), 4u);
        EXPECT_EQ(array.At(0), 5);
    }
}

// Indexes near the top of the 32-bit range must not wrap round to a small count.
TEST(GrowArray, HugeIndexesAreRefusedNotWrapped) {
    CGrowArray<char> array;
    array.At(0) = 'a';
    for (std::uint32_t index : {UINT32_MAX, UINT32_MAX - 1, std::uint32_t{1} << 31}) {
        array.At(index) = 'x';
        EXPECT_EQ(array.Count(), 1u) << index;
    }
    EXPECT_EQ(array.Errors(), 6);
    EXPECT_EQ(array.SetCount(UINT32_MAX), -1);
    EXPECT_EQ(array.At(0), 'a');
}

TEST(GrowArray, ResetLeavesOneElementOfStorage) {
    CGrowArray<double> array;
    array.SetCount(20);
    array.Reset();
    EXPECT_EQ(array.Count(), 0u);
    EXPECT_EQ(array.Capacity(), 1u);
    array.At(0) = 1.5;
    EXPECT_EQ(array.Count(), 1u);
}

struct Record {
    char* text;
    float real;
    std::int32_t index;
};

TEST(GrowArray, HoldsPlainRecords) {
    CGrowArray<Record> records(0, false);
    EXPECT_EQ(records.At(0).text, nullptr);  // fallback is all zero
    ASSERT_EQ(records.SetCount(3), 0);
    records.At(2) = Record{nullptr, 2.5f, 7};
    EXPECT_EQ(records.At(2).index, 7);
    EXPECT_EQ(records.Errors(), 1);
}

}  // namespace
