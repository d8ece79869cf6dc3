#pragma once
// The run-time errors of the machine and its services in plain English, and the line a run-time error names
// when the program was built from BASIC.
//
// After the machine's own report ("[Vm Error]: 1 at RP=9bh") the runner adds, when a line map made for this very
// image lies beside the program (asm/LineMap.h):
//
//   prog.bas:12: run-time error 1: division by zero
#include <cstdint>
#include <string>
#include <string_view>

#include "asm/LineMap.h"

class VirtualMachine;

// `rs` and `memorySize` tell a stack overflow from an underflow: a POP past the top of memory leaves rs just
// beyond it, while a push that runs out of stack leaves it far away (wrapped below 0) or below the floor. A CALL
// whose slot lies below `stackFloor` (the machine's ActiveStackFloor) is a stack overflow too.
std::string RunTimeErrorMessage(std::int32_t code, std::uint32_t rs, std::uint32_t memorySize,
                                std::uint32_t stackFloor = 0);

// The line map beside `programPath`, when there is one and it was made for the image loaded into `machine`.
class CRunTimeLines {
public:
    void Load(std::string_view programPath, const VirtualMachine& machine);
    // "FILE:LINE: run-time error N: MESSAGE\n" for the error that stopped `machine`, or empty when the run ended
    // without one or no line is known for it.
    std::string Describe(const VirtualMachine& machine) const;
    // "FILE:LINE" of an address of the program, or empty when no line is known for it.
    std::string PlaceText(std::uint32_t address) const;

private:
    CLineMap m_map;
    bool m_loaded = false;
};
