#pragma once
// Heap allocation for the utility types. Every container of this library allocates through these two
// functions so that one ceiling and one test hook cover them all.

#include <cstddef>

// The largest single block the library asks for. A larger request (a hostile seek far past the end of a
// memory stream, a length near the int limit) fails like an exhausted heap instead of taking the machine down.
inline constexpr std::size_t kMaxAllocationBytes = std::size_t{1} << 30;

// calloc with the ceiling above and the test hook below; nullptr on failure. Memory comes back zero-filled.
void* AllocBytes(std::size_t bytes);
// The same, without the zero fill, for callers that write every byte they later read.
void* AllocUninitialisedBytes(std::size_t bytes);
// free; nullptr is accepted.
void FreeBytes(void* block);
// Frees a block of `bytes` bytes (the size it was asked for with). A few blocks of each size that is a
// whole number of 64-byte units up to 4 KiB are kept by the calling thread instead, and handed out again
// by AllocUninitialisedBytes.
void FreeSizedBytes(void* block, std::size_t bytes);

// Test hook: after `successes` more successful allocations, every further one fails until the hook is
// cleared with a negative value. Used to show that an exhausted heap leaves objects unchanged.
void FailAllocationsAfter(long successes);
// Number of successful allocations since the process started (tests compare two readings).
long AllocationCount();
