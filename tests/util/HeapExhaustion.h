#pragma once
// Makes the heap of the utility library refuse allocations for the lifetime of one object.

#include "util/Allocator.h"

class HeapExhaustion {
public:
    // Allow `successes` more allocations, then refuse every one.
    explicit HeapExhaustion(long successes = 0) { FailAllocationsAfter(successes); }
    ~HeapExhaustion() { FailAllocationsAfter(-1); }
    HeapExhaustion(const HeapExhaustion&) = delete;
    HeapExhaustion& operator=(const HeapExhaustion&) = delete;
};
