#include <gtest/gtest.h>

#include <cstring>

#include "HeapExhaustion.h"
#include "util/Allocator.h"

namespace {

// A freed block of a kept size comes back for the next request of that size, and still counts as an
// allocation; other sizes go to the heap as before.
TEST(Allocator, FreedTextBlocksOfAKeptSizeAreHandedOutAgain) {
    void* first = AllocUninitialisedBytes(128);
    ASSERT_NE(first, nullptr);
    std::memset(first, 'x', 128);
    FreeSizedBytes(first, 128);
    const long before = AllocationCount();
    void* again = AllocUninitialisedBytes(128);
    EXPECT_EQ(again, first);
    EXPECT_EQ(AllocationCount(), before + 1);
    FreeSizedBytes(again, 128);

    for (std::size_t odd : {std::size_t{100}, std::size_t{8192}}) {  // not whole units, or past 4 KiB
        void* block = AllocUninitialisedBytes(odd);
        ASSERT_NE(block, nullptr);
        std::memset(block, 'y', odd);
        FreeSizedBytes(block, odd);
    }
    FreeSizedBytes(nullptr, 64);  // accepted, like free
}

// The test hook refuses a request even when a kept block could answer it.
TEST(Allocator, AnExhaustedHeapRefusesKeptBlocksToo) {
    FreeSizedBytes(AllocUninitialisedBytes(256), 256);
    {
        HeapExhaustion exhausted;
        EXPECT_EQ(AllocUninitialisedBytes(256), nullptr);
    }
    void* block = AllocUninitialisedBytes(256);
    EXPECT_NE(block, nullptr);
    FreeSizedBytes(block, 256);
}

}  // namespace
