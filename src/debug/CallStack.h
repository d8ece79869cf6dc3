#pragma once
// The call stack at a stop, innermost first: the BASIC procedures active and the GOSUB subroutines, each with
// the place it stands at, read from the machine's stack without any help from the running program.
//
// A compiled procedure's frame: the caller pushes the arguments and CALLs; the procedure pushes rb and sets rb
// to rs, so [rb+8] is the return address, [rb+4] the caller's rb, parameters lie at rb+12 and up, the result at
// rb and the locals below it. A GOSUB pushes only its return address. So the walk follows the chain of rb
// from frame to frame and, inside each frame's part of the stack, takes every word that is the address right
// after a CALL of a GOSUB target as a subroutine's return. (A VAsm program has no frames: every word on the
// stack right after a CALL of a label counts.) In a BASIC program only the returns side by side at the top of a
// frame's part count, each after a GOSUB statement, so a number an expression pushed is never taken for one.
#include <cstdint>
#include <string>
#include <vector>

#include "debug/DebugInfo.h"
#include "debug/DebugTarget.h"

struct DebugFrame {
    enum class Kind : std::uint8_t { Main, Procedure, Gosub };
    Kind kind = Kind::Main;
    std::string name;                          // the procedure, the GOSUB label, or "main"
    std::uint32_t address = 0;                 // where it stands: rp, or the CALL it waits in
    const DebugProcedure* procedure = nullptr; // whose locals it sees (null: the main program's)
    std::uint32_t frameBase = 0;               // that procedure's rb
    std::uint32_t returnSlot = 0;              // where its return address lies (0 for the main program)
};

std::vector<DebugFrame> WalkCallStack(const DebugTarget& target, const CDebugInfo& info);

// The label a CALL ending right before `returnAddress` targets when it is a subroutine's, or null.
const DebugLabel* CallTargetBefore(const DebugTarget& target, const CDebugInfo& info, std::uint32_t returnAddress);
