/*
 * Turns a machine's error code into English and ties it to a source line. Load comes before the
 * run, since it checks the map against the machine's memory; until a map matches, Describe and
 * PlaceText return empty text.
 */
#include "runner/RunTimeErrors.h"

#include "vm/InstructionSet.h"
#include "vm/VirtualMachine.h"

namespace {

// With 1024 bytes of memory this holds for rs 1021 to 1024; an rs wrapped below 0 is huge and
// fails the first test.
bool JustPastTop(std::uint32_t rs, std::uint32_t memorySize) { return rs <= memorySize && rs + 4 > memorySize; }

}  // namespace

std::string RunTimeErrorMessage(std::int32_t code, std::uint32_t rs, std::uint32_t memorySize, std::uint32_t stackFloor) {
    if (code == isa::ErrStackSlot && JustPastTop(rs, memorySize)) return isa::kStackUnderflowText;
    // The slot fits in memory and above the floor, so the target gets the blame; memorySize >= 4
    // keeps the subtraction from wrapping.
    if (code == isa::ErrCall && memorySize >= 4 && rs <= memorySize - 4 && rs >= stackFloor) return isa::kCallTargetText;
    const char* text = isa::RunTimeErrorText(code);
    return text ? text : isa::kUnknownErrorText;
}

void CRunTimeLines::Load(std::string_view programPath, const VirtualMachine& machine) {
    m_loaded = m_map.Read(CLineMap::PathBeside(programPath)) && m_map.Matches(machine.Memory(), machine.Size());
}

std::string CRunTimeLines::Describe(const VirtualMachine& machine) const {
    if (!m_loaded || machine.LastError() == 0) return {};
    CLineMap::Place place = m_map.PlaceOf(machine.LastErrorAddress());
    // An empty file name means the map knows no line here.
    if (place.file.empty()) return {};
    std::int32_t code = machine.LastError();
    return place.file + ":" + std::to_string(place.line) + ": run-time error " + std::to_string(code) + ": " +
           RunTimeErrorMessage(code, machine.Reg(isa::RS), machine.Size(), machine.ActiveStackFloor()) + "\n";
}

std::string CRunTimeLines::PlaceText(std::uint32_t address) const {
    if (!m_loaded) return {};
    CLineMap::Place place = m_map.PlaceOf(address);
    return place.file.empty() ? std::string() : place.file + ":" + std::to_string(place.line);
}
