/*
 * Keeps one process-wide tally of handler entries and an optional trace stream. NoteEntry feeds
 * both. PrintCounts turns the tally into a sorted table, on request or at exit.
 */
#include "vm/FastEngineStats.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "vm/InstructionSet.h"

namespace engine_stats {

namespace {

Counts g_counts{};
// Constant-initialized, so startup cannot overwrite the stderr that the lambda below may assign.
std::FILE* g_trace = nullptr;

#ifdef KESTREL_ENGINE_STATS
bool EnvironmentSays(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '1';
}

// Reads the environment once, before main: the trace and the counts at exit.
const bool g_fromEnvironment = [] {
    if (EnvironmentSays("KESTREL_ENGINE_TRACE")) g_trace = stderr;
    if (EnvironmentSays("KESTREL_ENGINE_COUNTS")) std::atexit([] { PrintCounts(stderr); });
    return true;
}();
#endif

}  // namespace

const Counts& CurrentCounts() { return g_counts; }

void ResetCounts() { g_counts.fill(0); }

void PrintCounts(std::FILE* out) {
    std::vector<size_t> order;
    uint64_t total = 0;
    for (size_t i = 0; i < g_counts.size(); ++i) {
        total += g_counts[i];
        if (g_counts[i] != 0) order.push_back(i);
    }
    // Sorts indices rather than counts, so each still identifies its FastOp; equal counts come in
    // no set order.
    std::sort(order.begin(), order.end(), [](size_t a, size_t b) { return g_counts[a] > g_counts[b]; });
    std::fprintf(out, "fast engine: %llu handler entries\n", static_cast<unsigned long long>(total));
    for (size_t i : order) {
        // With no entries there are no rows, so total is never zero here. Counts of 3 and 1 print
        // 75.0 % and 25.0 %.
        std::fprintf(out, "  %-24s %14llu  %5.1f %%\n", idiom::NameOf(FastOp(i)),
                     static_cast<unsigned long long>(g_counts[i]), 100.0 * double(g_counts[i]) / double(total));
    }
}

// The stream is borrowed: nothing here closes it, so it must stay open while entries are noted.
void SetTrace(std::FILE* out) { g_trace = out; }

void NoteEntry(FastOp op, uint32_t pc, const uint32_t* registers) {
    ++g_counts[size_t(op)];
    if (g_trace == nullptr) return;
    std::fprintf(g_trace, "%08X %-24s r0=%08X r1=%08X r2=%08X r3=%08X rs=%08X rb=%08X rf=%08X\n", pc,
                 idiom::NameOf(op), registers[isa::R0], registers[isa::R1], registers[isa::R2], registers[isa::R3],
                 registers[isa::RS], registers[isa::RB], registers[isa::RF]);
}

}  // namespace engine_stats
