#include "runner/RunTimeErrors.h"

#include "vm/InstructionSet.h"
#include "vm/VirtualMachine.h"

namespace {

struct ErrorText {
    std::int32_t code;
    const char* message;
};

// Codes 1 to 1010 come from the instructions, 103 to 107 from the string services, 200 to 202 from the
// picture and print services.
constexpr ErrorText kErrorTexts[] = {
    {isa::ErrDivideByZero, "division by zero"},
    {isa::ErrFloatModulo, "MOD of floating-point numbers is not supported"},
    {isa::ErrImmediateDest, "a value was stored into a constant"},
    {isa::ErrJumpTarget, "jump outside the program"},
    {isa::ErrFetch, "the program ran outside memory"},
    {isa::ErrRetSlot, "RETURN without GOSUB (stack underflow)"},
    {isa::ErrRetAddress, "return to an address outside the program"},
    {isa::ErrCalImmediateDest, "a result was stored into a constant"},
    {103, "bad string reference"},
    {104, "the target of a string operation is not a string"},
    {105, "bad string reference in a string copy"},
    {106, "bad string reference in a string append"},
    {107, "bad string reference in a string length"},
    {200, "no picture has this number"},
    {201, "bad string reference for a picture file name"},
    {202, "bad string reference in PRINT"},
};

bool JustPastTop(std::uint32_t rs, std::uint32_t memorySize) { return rs <= memorySize && rs + 4 > memorySize; }

}  // namespace

std::string RunTimeErrorMessage(std::int32_t code, std::uint32_t rs, std::uint32_t memorySize, std::uint32_t stackFloor) {
    if (code == isa::ErrStackSlot) return JustPastTop(rs, memorySize) ? "stack underflow" : "stack overflow";
    if (code == isa::ErrCall) {
        bool slotLeft = memorySize >= 4 && rs <= memorySize - 4 && rs >= stackFloor;
        return slotLeft ? "call to an address outside the program" : "stack overflow (calls nested too deeply)";
    }
    for (const ErrorText& text : kErrorTexts)
        if (text.code == code) return text.message;
    return "run-time error";
}

void CRunTimeLines::Load(std::string_view programPath, const VirtualMachine& machine) {
    m_loaded = m_map.Read(CLineMap::PathBeside(programPath)) && m_map.Matches(machine.Memory(), machine.Size());
}

std::string CRunTimeLines::Describe(const VirtualMachine& machine) const {
    if (!m_loaded || machine.LastError() == 0) return {};
    CLineMap::Place place = m_map.PlaceOf(machine.LastErrorAddress());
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
