// One fast-changing counter for pacing the runner's event handling and seeding random numbers.
//
// On x86-64 it is the processor's time-stamp counter; elsewhere a steady_clock tick count, which
// advances at a comparable rate (nanoseconds) and never goes backwards.
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64)
#include <x86intrin.h>
#else
#include <chrono>
#endif

inline uint64_t ReadTickCounter() {
#if defined(__x86_64__) || defined(_M_X64)
    return __rdtsc();
#else
    return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}
