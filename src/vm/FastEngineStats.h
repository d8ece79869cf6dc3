// What the fast engine did: entries into each handler and a trace of every dispatch. Built only with the
// CMake option KESTREL_ENGINE_STATS (off by default); without it the engine holds no trace of either.
//
// With the option on, a run counts always; KESTREL_ENGINE_COUNTS=1 in the environment prints the counts
// on stderr when the process ends, KESTREL_ENGINE_TRACE=1 writes one line per dispatch on stderr (its
// address, its handler and the registers as it starts).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "vm/FastIdioms.h"

namespace engine_stats {

#ifdef KESTREL_ENGINE_STATS
inline constexpr bool kEnabled = true;
#else
inline constexpr bool kEnabled = false;
#endif

// Entries into each handler, summed over every machine of the process (a handler entered by another
// without a dispatch of its own, as after PushThen, counts too).
using Counts = std::array<uint64_t, size_t(FastOp::Count)>;

// The counts since the start or the last ResetCounts (all zero without the build option).
const Counts& CurrentCounts();
void ResetCounts();
// The handlers that were entered, most entries first, with their share of all entries.
void PrintCounts(std::FILE* out);
// Where the trace goes; nullptr (the default unless KESTREL_ENGINE_TRACE is set) writes none.
void SetTrace(std::FILE* out);

// Called by the engine as a handler starts (only with the build option).
void NoteEntry(FastOp op, uint32_t pc, const uint32_t* registers);

}  // namespace engine_stats
