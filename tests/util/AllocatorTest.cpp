#include <gtest/gtest.h>

#include <cstring>
#include <thread>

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

// A thread's kept blocks go back to the heap when the thread ends (the leak checker of the test build
// would report them otherwise), and a block freed on another thread than the one that took it is fine.
TEST(Allocator, AThreadsKeptBlocksAreFreedWhenItEnds) {
    void* handedOver = AllocUninitialisedBytes(512);
    ASSERT_NE(handedOver, nullptr);
    std::thread worker([handedOver] {
        for (std::size_t bytes = 64; bytes <= 4096; bytes += 64) FreeSizedBytes(AllocUninitialisedBytes(bytes), bytes);
        FreeSizedBytes(handedOver, 512);
    });
    worker.join();
    void* again = AllocUninitialisedBytes(512);
    EXPECT_NE(again, nullptr);
    FreeSizedBytes(again, 512);
}

}  // namespace
