#include "debug/EmbeddedTarget.h"

#include <cstring>

// The machine's state is one static object shared by its step and services; the target is the one reader
// outside the core, on the desktop only.
#include "embedded/EmbeddedMachine.h"
#include "embedded/EmbeddedState.h"

namespace {

bool Inside(std::uint32_t address, std::uint32_t count) {
    return g_embeddedState.memory != nullptr && std::uint64_t(address) + count <= g_embeddedState.memorySize;
}

}  // namespace

EmbeddedTarget::EmbeddedTarget(const std::uint32_t* initialRegisters) {
    if (initialRegisters != nullptr) std::memcpy(m_initial, initialRegisters, sizeof m_initial);
}

std::uint32_t EmbeddedTarget::Register(int index) const { return g_embeddedState.registers[index & 7]; }
void EmbeddedTarget::SetRegister(int index, std::uint32_t value) { g_embeddedState.registers[index & 7] = value; }
std::uint32_t EmbeddedTarget::MemorySize() const { return g_embeddedState.memorySize; }

bool EmbeddedTarget::ReadMemory(std::uint32_t address, std::uint8_t* bytes, std::uint32_t count) const {
    if (!Inside(address, count)) return false;
    std::memcpy(bytes, g_embeddedState.memory + address, count);
    return true;
}

bool EmbeddedTarget::WriteMemory(std::uint32_t address, const std::uint8_t* bytes, std::uint32_t count) {
    if (!Inside(address, count)) return false;
    std::memcpy(g_embeddedState.memory + address, bytes, count);
    return true;
}

// References as the machine reads them: > 0 a text in memory, 0 to -63 a slot in use.
bool EmbeddedTarget::ReadString(std::int32_t reference, std::string& text, std::int32_t& slot) const {
    slot = -1;
    if (reference > 0) {
        const auto start = static_cast<std::uint32_t>(reference);
        if (!Inside(start, 1)) return false;
        const std::uint8_t* at = g_embeddedState.memory + start;
        const std::uint32_t room = g_embeddedState.memorySize - start;
        const void* nul = std::memchr(at, 0, room);
        text.assign(reinterpret_cast<const char*>(at), nul ? static_cast<const std::uint8_t*>(nul) - at : room);
        return true;
    }
    const auto number = static_cast<std::uint32_t>(-static_cast<std::int64_t>(reference));
    if (!g_embeddedState.strings.InUse(number)) return false;
    text = g_embeddedState.strings.Text(number);
    slot = static_cast<std::int32_t>(number);
    return true;
}

bool EmbeddedTarget::WriteString(std::int32_t reference, std::string_view text) {
    const auto number = static_cast<std::uint32_t>(-static_cast<std::int64_t>(reference));
    if (reference > 0 || !g_embeddedState.strings.InUse(number)) return false;
    g_embeddedState.strings.Assign(number, text.data(), static_cast<std::uint32_t>(text.size()));
    return true;
}

void EmbeddedTarget::StepInstruction() {
    m_lastStep = g_embeddedState.registers[0];
    EmbeddedMachine::Step();
}

// The plain step is all the machine has: a slice of it, noting where each step begins. The machine's step is
// called directly, not through the target's virtual StepInstruction: an adapter's target that went through its
// own override for every instruction ran at 1.8x the plain run's time, this loop at 1.3x (debug_bench).
void EmbeddedTarget::Run(std::uint64_t maxSteps) { RunSlice(maxSteps, nullptr); }

void EmbeddedTarget::RunSlice(std::uint64_t maxSteps, const bool* interrupted) {
    for (std::uint64_t i = 0; i < maxSteps && !EmbeddedMachine::Stopped(); ++i) {
        if (interrupted != nullptr && *interrupted) return;
        m_lastStep = g_embeddedState.registers[0];
        EmbeddedMachine::Step();
    }
}

TargetState EmbeddedTarget::State() const {
    if (!EmbeddedMachine::Stopped()) return TargetState::Running;
    return EmbeddedMachine::Failed() ? TargetState::RunError : TargetState::Exited;
}

// The stop flag, whether a run error set it, and the step it came in (every step notes where it began).
DebugTarget::Stop EmbeddedTarget::SavedStop() const {
    return {g_embeddedState.stopFlag | (g_embeddedState.failed ? 2u : 0u), m_lastStep};
}

bool EmbeddedTarget::SetStop(const Stop& stop) {
    g_embeddedState.stopFlag = stop.word & 1u;
    g_embeddedState.failed = (stop.word & 2u) != 0;
    m_lastStep = stop.address;
    return true;
}

std::int32_t EmbeddedTarget::ErrorCode() const { return EmbeddedMachine::ErrorCode(); }

const std::uint8_t* EmbeddedTarget::MemoryView() const { return g_embeddedState.memory; }

void EmbeddedTarget::VisitStrings(const std::function<void(std::int32_t, std::string_view)>& visit) const {
    const StringSlotTable& strings = g_embeddedState.strings;
    for (std::uint32_t slot = 1; slot < StringSlotTable::kSlotCount; ++slot)
        if (strings.InUse(slot)) visit(-static_cast<std::int32_t>(slot), std::string_view(strings.Text(slot), strings.Length(slot)));
}

// A slot comes back through Allocate, which takes the lowest empty one: those below it are taken on the way
// and given back after.
bool EmbeddedTarget::RestoreString(std::int32_t reference, bool live, std::string_view text) {
    const auto number = static_cast<std::uint32_t>(-static_cast<std::int64_t>(reference));
    StringSlotTable& strings = g_embeddedState.strings;
    if (reference >= 0 || number >= StringSlotTable::kSlotCount) return false;
    if (!live) {
        if (strings.InUse(number)) strings.Free(number);
        return true;
    }
    std::uint64_t taken = 0;
    while (!strings.InUse(number)) {
        const std::uint32_t slot = strings.Allocate();
        if (slot == 0) break;
        if (slot != number) taken |= std::uint64_t{1} << slot;
        if (slot > number) break;  // past it: the slot was not empty after all
    }
    for (std::uint32_t slot = 1; slot < StringSlotTable::kSlotCount; ++slot)
        if ((taken >> slot) & 1u) strings.Free(slot);
    return strings.InUse(number) && strings.Assign(number, text.data(), static_cast<std::uint32_t>(text.size()));
}
