/*
 * Copies a target's registers, memory and live strings, compares such a copy with a target, and
 * writes it back. Take fills the string table through VisitStrings, indexed by the negated
 * reference; Matches and PutBack read the same table, in which an empty entry means that the slot
 * held no live string. A copy taken without a memory view stays invalid: it matches nothing, and
 * putting it back does nothing.
 */
#include "debug/MachineState.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kChunk = 64;  // memory is compared and written back in pieces of this size

// The reference is widened to 64 bits before it is negated, so that the smallest 32-bit value does
// not overflow. Reference -3 gives slot 3.
std::size_t SlotOf(std::int32_t reference) { return static_cast<std::size_t>(-static_cast<std::int64_t>(reference)); }

}  // namespace

MachineState MachineState::Take(const DebugTarget& target) {
    MachineState state;
    const std::uint8_t* memory = target.MemoryView();
    if (memory == nullptr) return state;
    state.m_valid = true;
    for (int i = 0; i < 8; ++i) state.m_registers[i] = target.Register(i);
    state.m_memory.assign(memory, memory + target.MemorySize());
    target.VisitStrings([&](std::int32_t reference, std::string_view text) {
        const std::size_t slot = SlotOf(reference);
        // Strings may be visited in any order of slots; the slots skipped by a resize stay empty,
        // which later means "no live string here".
        if (slot >= state.m_strings.size()) state.m_strings.resize(slot + 1);
        state.m_strings[slot] = std::string(text);
    });
    return state;
}

bool MachineState::RegistersMatch(const DebugTarget& target) const {
    for (int i = 0; i < 8; ++i)
        if (target.Register(i) != m_registers[i]) return false;
    return true;
}

bool MachineState::StringsMatch(const DebugTarget& target) const {
    bool same = true;
    // The visit shows only the strings the target has now, so a string that the copy holds and the
    // target has lost is noticed by the counts: with slots 1 and 2 kept and only 1 live, `same`
    // stays true but 1 differs from 2.
    std::size_t live = 0;
    target.VisitStrings([&](std::int32_t reference, std::string_view text) {
        const std::size_t slot = SlotOf(reference);
        ++live;
        if (slot >= m_strings.size() || !m_strings[slot] || *m_strings[slot] != text) same = false;
    });
    const auto kept = std::count_if(m_strings.begin(), m_strings.end(), [](const auto& s) { return s.has_value(); });
    return same && live == static_cast<std::size_t>(kept);
}

bool MachineState::Matches(const DebugTarget& target, bool withRegisters) const {
    if (!m_valid || (withRegisters && !RegistersMatch(target))) return false;
    const std::uint8_t* memory = target.MemoryView();
    // The sizes must be equal before the memcmp below, which reads as many bytes from the target
    // as the copy holds.
    if (memory == nullptr || target.MemorySize() != m_memory.size()) return false;
    return std::memcmp(memory, m_memory.data(), m_memory.size()) == 0 && StringsMatch(target);
}

void MachineState::PutBack(DebugTarget& target) const {
    if (!m_valid) return;
    const std::uint8_t* memory = target.MemoryView();
    if (memory != nullptr && target.MemorySize() == m_memory.size()) {
        for (std::size_t at = 0; at < m_memory.size(); at += kChunk) {
            // The last piece may be shorter: 100 bytes are handled as 64 and 36.
            const std::size_t n = std::min(kChunk, m_memory.size() - at);
            if (std::memcmp(memory + at, m_memory.data() + at, n) != 0)
                target.WriteMemory(static_cast<std::uint32_t>(at), m_memory.data() + at, static_cast<std::uint32_t>(n));
        }
    }
    // References the copy does not know are gathered first and restored to "not live" afterwards,
    // so that the target's strings do not change while they are being visited.
    std::vector<std::int32_t> extra;
    target.VisitStrings([&](std::int32_t reference, std::string_view) {
        const std::size_t slot = SlotOf(reference);
        if (slot >= m_strings.size() || !m_strings[slot]) extra.push_back(reference);
    });
    for (std::int32_t reference : extra) target.RestoreString(reference, false, {});
    for (std::size_t slot = 0; slot < m_strings.size(); ++slot) {
        if (!m_strings[slot]) continue;
        const auto reference = -static_cast<std::int32_t>(slot);
        std::string text;
        std::int32_t ignored = 0;
        if (!target.ReadString(reference, text, ignored) || text != *m_strings[slot])
            target.RestoreString(reference, true, *m_strings[slot]);
    }
    for (int i = 0; i < 8; ++i) target.SetRegister(i, m_registers[i]);
}
