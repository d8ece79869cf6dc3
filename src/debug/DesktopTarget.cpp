#include "debug/DesktopTarget.h"

#include <cstring>
#include <vector>

#include "vm/VirtualMachine.h"

namespace {

bool Inside(std::uint32_t address, std::uint32_t count, std::uint32_t size) {
    return std::uint64_t(address) + count <= size;
}

}  // namespace

std::uint32_t DesktopTarget::Register(int index) const { return m_machine.Reg(index); }
void DesktopTarget::SetRegister(int index, std::uint32_t value) { m_machine.SetReg(index, value); }
std::uint32_t DesktopTarget::InitialRegister(int index) const { return m_machine.InitialRegisters()[index & 7]; }
std::uint32_t DesktopTarget::MemorySize() const { return m_machine.Size(); }

bool DesktopTarget::ReadMemory(std::uint32_t address, std::uint8_t* bytes, std::uint32_t count) const {
    if (!Inside(address, count, m_machine.Size()) || m_machine.Memory() == nullptr) return false;
    std::memcpy(bytes, m_machine.Memory() + address, count);
    return true;
}

// Byte by byte through the machine, which drops what its fast engine had decoded there.
bool DesktopTarget::WriteMemory(std::uint32_t address, const std::uint8_t* bytes, std::uint32_t count) {
    if (!Inside(address, count, m_machine.Size()) || m_machine.Memory() == nullptr) return false;
    for (std::uint32_t i = 0; i < count; ++i) m_machine.WriteMemory(address + i, bytes[i], 1);
    return true;
}

bool DesktopTarget::ReadString(std::int32_t reference, std::string& text, std::int32_t& slot) const {
    std::string_view view;
    slot = reference < 0 ? reference : -1;
    if (!m_machine.ResolveString(reference, view)) return false;
    text.assign(view);
    return true;
}

bool DesktopTarget::WriteString(std::int32_t reference, std::string_view text) {
    StringTable* strings = m_machine.Strings();
    if (reference >= 0 || strings == nullptr || !strings->IsLive(reference)) return false;
    return strings->Assign(reference, text);
}

void DesktopTarget::StepInstruction() { m_machine.Step(); }
void DesktopTarget::Run(std::uint64_t maxSteps) { m_machine.Execute(maxSteps); }

TargetState DesktopTarget::State() const {
    const std::int32_t code = m_machine.StopCode();
    if (code == 0) return TargetState::Running;
    if (code == std::int32_t(isa::kStopExit)) return TargetState::Exited;
    if (code == std::int32_t(isa::kStopError)) return TargetState::RunError;
    return TargetState::Ended;
}

// The stop code; the error's address is the machine's own and only an error changes it.
DebugTarget::Stop DesktopTarget::SavedStop() const { return {static_cast<std::uint32_t>(m_machine.StopCode()), 0}; }

bool DesktopTarget::SetStop(const Stop& stop) {
    m_machine.SetStopCode(static_cast<std::int32_t>(stop.word));
    return true;
}

std::int32_t DesktopTarget::ErrorCode() const { return m_machine.LastError(); }
std::uint32_t DesktopTarget::ErrorAddress() const { return m_machine.LastErrorAddress(); }

const std::uint8_t* DesktopTarget::MemoryView() const { return m_machine.Memory(); }

void DesktopTarget::VisitStrings(const std::function<void(std::int32_t, std::string_view)>& visit) const {
    // The table is the machine's own; looking at it changes nothing (Strings() is not const only for runs).
    StringTable* strings = const_cast<VirtualMachine&>(m_machine).Strings();
    if (strings != nullptr) strings->ForEachLive(visit);
}

// A freed handle comes back through Allocate, which hands out the lowest free slot: the free slots below it
// are taken on the way and given back after.
bool DesktopTarget::RestoreString(std::int32_t reference, bool live, std::string_view text) {
    StringTable* strings = m_machine.Strings();
    if (reference >= 0 || strings == nullptr) return false;
    if (!live) return strings->Free(reference) || !strings->IsLive(reference);
    std::vector<std::int32_t> taken;
    while (!strings->IsLive(reference)) {
        const std::int32_t handle = strings->Allocate();
        if (handle == 0) break;
        if (handle != reference) taken.push_back(handle);
        if (handle < reference) break;  // past it: the handle was not free after all
    }
    for (std::int32_t handle : taken) strings->Free(handle);
    return strings->IsLive(reference) && strings->Assign(reference, text);
}
