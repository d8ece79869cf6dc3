#include "debug/ExecutionHistory.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "debug/CallStack.h"
#include "debug/RunReplay.h"
#include "debug/Variables.h"
#include "vm/InstructionSet.h"

namespace {

constexpr std::size_t kChunk = 64;      // memory is compared in pieces of this size
constexpr std::size_t kJoinGap = 16;    // changes closer than this become one
// A string array's elements looked through for the handle of a changed text: the first this many, so that a
// step in a program with a huge array of strings stays quick.
constexpr std::uint32_t kStringElementsSearched = std::uint32_t{1} << 16;

// "A" for a scalar, "A(1, 2)" for an element of an array (row-major, as the compiler lays arrays out).
std::string ElementName(const DebugVariable& variable, std::uint32_t element) {
    if (!variable.IsArray()) return variable.name;
    std::vector<std::uint32_t> indexes(variable.sizes.size());
    for (std::size_t d = indexes.size(); d-- > 0;) {
        const std::uint32_t size = std::max<std::uint32_t>(variable.sizes[d], 1);
        indexes[d] = element % size;
        element /= size;
    }
    std::string name = variable.name + "(";
    for (std::size_t d = 0; d < indexes.size(); ++d) name += (d ? ", " : "") + std::to_string(indexes[d]);
    return name + ")";
}

}  // namespace

CExecutionHistory::CExecutionHistory(DebugTarget& target, const CDebugInfo& info)
    : m_target(target), m_info(info), m_replayLimit(CRunReplay::kMaxInstructions) {}

void CExecutionHistory::ReadRegisters(std::uint32_t* registers) const {
    for (int i = 0; i < 8; ++i) registers[i] = m_target.Register(i);
}

void CExecutionHistory::WriteRegisters(const std::uint32_t* registers) {
    for (int i = 0; i < 8; ++i) m_target.SetRegister(i, registers[i]);
}

void CExecutionHistory::Record(bool executed) {
    if (InPast() || !Kept()) return;
    if (!m_started || m_memory.size() != m_target.MemorySize()) return StartAtThisPoint();
    Change change;
    std::memcpy(change.registersBefore, m_registers, sizeof m_registers);
    ReadRegisters(change.registersAfter);
    std::memcpy(m_registers, change.registersAfter, sizeof m_registers);
    CompareMemory(change);
    CompareStrings(change);
    for (const MemoryChange& m : change.memory) change.bytes += 2 * m.before.size() + sizeof m;
    for (const StringChange& s : change.strings) change.bytes += s.before.text.size() + s.after.text.size() + sizeof s;
    if (!executed) return JoinUserChange(change);
    TakePending(change);
    change.bytes += sizeof change;
    change.entry.index = m_nextIndex++;
    change.entry.address = change.registersBefore[isa::RP];
    change.entry.statement = m_info.StatementAt(change.entry.address);
    NameVariable(change);
    m_bytes += change.bytes;
    m_entries.push_back(std::move(change));
    m_cursor = m_entries.size();
    Trim();
}

// No entries yet: the shadow takes the machine's state.
void CExecutionHistory::StartAtThisPoint() {
    m_started = true;
    m_entries.clear();
    m_cursor = 0;
    m_bytes = 0;
    m_nextIndex = 0;
    m_pendingFast = false;
    m_pendingUnreplayable = false;
    m_pendingResults.clear();
    m_pendingCheckpoints.clear();
    ReadRegisters(m_registers);
    const std::uint8_t* live = m_target.MemoryView();
    m_memory.assign(live, live + m_target.MemorySize());
    m_strings.clear();
    Change ignored;
    CompareStrings(ignored);
}

// Values the user set at a stop: the newest entry's "after" side takes them, so that going back and forward again
// arrives at them (its changes are applied in order forward, in reverse back).
void CExecutionHistory::JoinUserChange(Change& change) {
    if (m_entries.empty()) return;
    const bool changed = !change.memory.empty() || !change.strings.empty() ||
                         std::memcmp(change.registersBefore, change.registersAfter, sizeof m_registers) != 0;
    // A run gone over again could not arrive at values it did not set itself: it is filled in first, with the
    // machine as the run left it.
    if (changed && m_entries.back().entry.fast && !m_entries.back().settled) {
        Apply(change, true);
        Detail(m_entries.size() - 1);
        Apply(change, false);
    }
    Change& newest = m_entries.back();
    if (changed) newest.settled = true;
    std::memcpy(newest.registersAfter, change.registersAfter, sizeof m_registers);
    for (MemoryChange& m : change.memory) newest.memory.push_back(std::move(m));
    for (StringChange& s : change.strings) newest.strings.push_back(std::move(s));
    newest.bytes += change.bytes;
    m_bytes += change.bytes;
    Trim();
}

// What the open statement gathered while it ran at full speed becomes its entry's.
void CExecutionHistory::TakePending(Change& change) {
    change.entry.fast = std::exchange(m_pendingFast, false);
    change.settled = std::exchange(m_pendingUnreplayable, false);
    change.results = std::move(m_pendingResults);
    m_pendingResults.clear();
    for (const ServiceResult& r : change.results) change.bytes += sizeof r + r.text.size();
    if (m_pendingCheckpoints.empty()) return;
    // Only the newest few fast entries keep checkpoints (a copy of memory each): the ones filled in next.
    std::size_t kept = 0;
    for (auto e = m_entries.rbegin(); e != m_entries.rend(); ++e)
        if (!e->checkpoints.empty() && ++kept >= kCheckpointedEntries) e->checkpoints.clear();
    change.checkpoints.assign(std::make_move_iterator(m_pendingCheckpoints.begin()),
                              std::make_move_iterator(m_pendingCheckpoints.end()));
    m_pendingCheckpoints.clear();
}

void CExecutionHistory::NoteServiceResult(ServiceResult result) {
    if (m_pendingResults.size() == kMaxResults) {
        m_pendingResults.clear();
        m_pendingCheckpoints.clear();
        m_pendingUnreplayable = true;
    }
    if (!m_pendingUnreplayable) m_pendingResults.push_back(std::move(result));
}

void CExecutionHistory::NoteCheckpoint(MachineState state) {
    if (m_pendingUnreplayable || !state.Valid()) return;
    m_pendingCheckpoints.push_back(HistoryCheckpoint{std::move(state), m_pendingResults.size()});
    if (m_pendingCheckpoints.size() > kCheckpoints) m_pendingCheckpoints.pop_front();
}

// Every piece of memory that differs from the shadow, which then takes the live bytes.
void CExecutionHistory::CompareMemory(Change& change) {
    const std::uint8_t* live = m_target.MemoryView();
    std::uint8_t* shadow = m_memory.data();
    const std::size_t size = m_memory.size();
    for (std::size_t at = 0; at < size; at += kChunk) {
        const std::size_t n = std::min(kChunk, size - at);
        if (std::memcmp(live + at, shadow + at, n) == 0) continue;
        std::size_t first = at, end = at + n;
        while (live[first] == shadow[first]) ++first;
        while (live[end - 1] == shadow[end - 1]) --end;
        if (!change.memory.empty()) {
            MemoryChange& previous = change.memory.back();
            const std::size_t previousEnd = previous.address + previous.before.size();
            if (previousEnd + kJoinGap >= first) first = previousEnd;
        }
        if (change.memory.empty() || change.memory.back().address + change.memory.back().before.size() != first)
            change.memory.push_back(MemoryChange{static_cast<std::uint32_t>(first), {}, {}});
        MemoryChange& piece = change.memory.back();
        piece.before.insert(piece.before.end(), shadow + first, shadow + end);
        piece.after.insert(piece.after.end(), live + first, live + end);
        std::memcpy(shadow + first, live + first, end - first);
    }
}

// Every string made, changed or freed since the shadow was taken; the shadow then takes the live texts.
void CExecutionHistory::CompareStrings(Change& change) {
    std::vector<bool> seen(m_strings.size(), false);
    m_target.VisitStrings([&](std::int32_t reference, std::string_view text) {
        const auto slot = static_cast<std::size_t>(-static_cast<std::int64_t>(reference));
        if (slot >= m_strings.size()) {
            m_strings.resize(slot + 1);
            seen.resize(slot + 1, false);
        }
        seen[slot] = true;
        std::optional<std::string>& shadow = m_strings[slot];
        if (shadow && *shadow == text) return;
        StringChange piece{reference, {shadow.has_value(), shadow.value_or("")}, {true, std::string(text)}};
        shadow = std::string(text);
        change.strings.push_back(std::move(piece));
    });
    for (std::size_t slot = 0; slot < m_strings.size(); ++slot) {
        if (seen[slot] || !m_strings[slot]) continue;
        change.strings.push_back(StringChange{-static_cast<std::int32_t>(slot), {true, *m_strings[slot]}, {false, {}}});
        m_strings[slot].reset();
    }
}

// The variable the statement wrote: one of its frame's own (locals, result, parameters) before a global, a
// number whose bytes changed before a string whose text changed. Pushes below the stack's top are scratch and
// lie in no variable. The value is read from the machine, which holds the state after the statement.
void CExecutionHistory::NameVariable(Change& change) const {
    DebugFrame frame;
    frame.procedure = m_info.ProcedureAt(change.registersBefore[isa::RP]);
    frame.frameBase = change.registersBefore[isa::RB];
    FrameVariables variables(m_target, m_info, frame.procedure ? &frame : nullptr);
    // Parameters last among the frame's own: a function's return copies its result over the first of them.
    std::vector<VariablePlace> places = variables.Locals();
    std::stable_partition(places.begin(), places.end(), [&](const VariablePlace& place) {
        const auto& parameters = frame.procedure->parameters;
        return place.variable < parameters.data() || place.variable >= parameters.data() + parameters.size();
    });
    for (const VariablePlace& place : variables.Globals()) places.push_back(place);
    auto name = [&](const VariablePlace& place, std::uint32_t element) {
        DebugValue value;
        change.entry.variable = ElementName(*place.variable, element);
        change.entry.value = variables.Read(place, element, value) ? FormatValue(value) : "?";
    };
    for (const VariablePlace& place : places) {
        const std::uint64_t begin = place.base, end = begin + 4ull * place.variable->count;
        for (const MemoryChange& m : change.memory) {
            const std::uint64_t first = m.address, last = first + m.after.size();
            if (first >= end || last <= begin) continue;
            name(place, static_cast<std::uint32_t>((std::max(first, begin) - begin) / 4));
            return;
        }
    }
    for (const StringChange& s : change.strings) {
        for (const VariablePlace& place : places) {
            if (place.variable->type != DebugType::String) continue;
            const std::uint32_t searched = std::min(place.variable->count, kStringElementsSearched);
            for (std::uint32_t element = 0; element < searched; ++element) {
                std::uint8_t word[4];
                if (!m_target.ReadMemory(place.base + 4 * element, word, 4)) break;
                if (static_cast<std::int32_t>(isa::ReadU32(word)) != s.reference) continue;
                name(place, element);
                return;
            }
        }
    }
}

void CExecutionHistory::Apply(const Change& change, bool back) {
    if (back) {
        for (auto s = change.strings.rbegin(); s != change.strings.rend(); ++s)
            m_target.RestoreString(s->reference, s->before.live, s->before.text);
        for (auto m = change.memory.rbegin(); m != change.memory.rend(); ++m)
            m_target.WriteMemory(m->address, m->before.data(), static_cast<std::uint32_t>(m->before.size()));
        WriteRegisters(change.registersBefore);
        return;
    }
    for (const MemoryChange& m : change.memory)
        m_target.WriteMemory(m.address, m.after.data(), static_cast<std::uint32_t>(m.after.size()));
    for (const StringChange& s : change.strings) m_target.RestoreString(s.reference, s.after.live, s.after.text);
    WriteRegisters(change.registersAfter);
}

bool CExecutionHistory::Back() {
    if (m_cursor == 0) return false;
    Detail(m_cursor - 1);
    Apply(m_entries[--m_cursor], true);
    return true;
}

bool CExecutionHistory::Forward() {
    if (!InPast()) return false;
    Apply(m_entries[m_cursor++], false);
    return true;
}

void CExecutionHistory::ToLive() {
    while (Forward()) {
    }
}

// The oldest go first, but never one the machine's state lies before (the cursor at 0): going forward from there
// would apply the next entry to a state it does not follow.
void CExecutionHistory::Trim() {
    while (m_cursor > 0 && (m_entries.size() > kMaxEntries || m_bytes > kMaxBytes)) {
        m_bytes -= m_entries.front().bytes;
        m_entries.pop_front();
        --m_cursor;
        ++m_trimmed;
    }
}
