#pragma once
// The IN and OUT instructions as the execution history sees them: which services only compute from the machine's
// own state, which reach out of it to print or draw, and which bring in something from the world (a typed line,
// the clock, a key, a random number, a picture).
//
// A run the debugger let go at full speed is shown statement by statement afterwards by running it again from
// the state it began in (ExecutionHistory.h). The machine is deterministic but for the services that read the
// world: while the program runs, the debugger keeps what each of those gave (a ServiceResult); when the run is
// gone over again, those services give it back instead of asking again, the services that print or draw do
// nothing (what was printed stays printed, once), and every other instruction runs as it did.
#include <cstdint>
#include <string>
#include <vector>

#include "debug/DebugInfo.h"
#include "debug/DebugTarget.h"

enum class ServiceReach : std::uint8_t {
    Machine,   // a function of the machine's state (strings, numbers, READ's faults), or nothing at all
    Output,    // prints, draws, frees a picture: nothing in the machine changes
    World,     // reads the console, the clock, a key, a random number, a picture's pixel or file
};

ServiceReach ReachOf(bool in, std::int32_t number);

struct ServiceCall {
    bool in = false;                 // IN (else OUT)
    std::int32_t number = 0;         // the service or port
    bool fixedNumber = false;        // the number is written in the instruction (not read from a register)
    ServiceReach reach = ServiceReach::Machine;
    std::uint32_t length = 0;        // of the instruction
    bool memoryDestination = false;  // IN: the result is stored in memory, at destinationAddress
    std::uint32_t destinationAddress = 0;
    std::int32_t stringB = 0;        // B (r3) as the call begins: OUT 11 fills that string
};

// The IN or OUT instruction at `address` with its operands read from the machine as they stand; false for any
// other instruction or one whose bytes run past memory.
bool ReadServiceCall(const DebugTarget& target, std::uint32_t address, ServiceCall& call);

// What one call of a world-reading service did to the machine: every register after it, the word an IN stored
// in memory, the text OUT 11 put in its string.
struct ServiceResult {
    std::uint32_t address = 0;
    std::uint32_t registers[8] = {};
    bool wroteMemory = false;
    std::uint32_t memoryAddress = 0;
    std::uint8_t memory[4] = {};
    bool wroteString = false;
    std::int32_t reference = 0;
    std::string text;
};

// Takes what `call`, just executed, did.
ServiceResult TakeServiceResult(const DebugTarget& target, std::uint32_t address, const ServiceCall& call);
// Puts a kept result into the machine in place of running the call again: rp moves on as the call moved it.
void ApplyServiceResult(DebugTarget& target, const ServiceResult& result);

// The addresses of the world-reading IN and OUT instructions in the program's statements. A statement's code is
// decoded instruction by instruction from its start; only a statement whose instructions end exactly where the
// next statement begins is trusted (a bad guess would put a trap byte into data), so a call in the last
// statement of the code, or in code between statements, is not found: a run through it is listed as one entry.
std::vector<std::uint32_t> FindWorldServiceSites(const DebugTarget& target, const CDebugInfo& info);
