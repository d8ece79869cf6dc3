// VirtualMachine: one loaded program (memory, registers, dynamic strings) and the interpreter that
// executes it one instruction at a time.
//
// The numbered services that IN and OUT reach are not part of the instruction set: the machine hands
// them to three overridable hooks (input, output, error). The runner's TerminalMachine overrides the
// output hook, the error hook, reset and run.
//
// Accesses never leave memory: a data read through [register] or [address] that reaches past the end
// reads 0 for the missing bytes, a write there drops them, an instruction whose bytes run past the end
// reads 0 for them, and fetching an instruction at rp >= N is run-time error 1004.
//
// What each instruction does is written once, for this machine and the embedded one, in
// vm/InterpreterStep.h (and vm/InstructionSemantics.h, which the fast engine uses too); this class
// holds the state, the strings, the services and the hooks. The stack has a floor, the initial rb
// (isa::StackFloor gives the rule): a push below it is a stack overflow (1002; 1005 for CALL)
// instead of a silent write into the program's data and code.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "vm/DecodedCode.h"
#include "vm/InstructionSemantics.h"
#include "vm/InstructionSet.h"
#include "vm/StringTable.h"

class VirtualMachine {
public:
    static constexpr int32_t kLineBufferSize = 250;  // line input keeps at most 249 characters

    VirtualMachine();
    VirtualMachine(const VirtualMachine&) = delete;
    VirtualMachine& operator=(const VirtualMachine&) = delete;

    // Service n of IN n; the result is stored at the instruction's destination.
    virtual int32_t InputHook(int32_t service);
    // Service `port` of OUT port,value.
    virtual void OutputHook(int32_t port, int32_t value);
    // Reports a run-time error: stop code 1002 and "[Vm Error]: <code> at RP=<rp in hex>h" on g_diagOut.
    virtual void ErrorHook(int32_t code);
    // Executes the instruction at rp.
    virtual void Step();
    virtual ~VirtualMachine();
    // Stop code 0, registers from the initial registers, every dynamic string destroyed and slot 0
    // taken again. Memory keeps what the program wrote.
    virtual void Reset();
    // Makes a memory of `size` bytes (keeping the old content as far as it goes, else zero-filled),
    // copies `image` (size bytes, optional) to address 0 and takes `registers` (rp, rf, rs, rb, r0..r3,
    // optional) as the initial registers, then resets. 0, or -1 when size is 0 or 1 or memory
    // cannot be had (no memory is left then).
    virtual int32_t Load(uint32_t size, const uint8_t* image, const uint32_t* registers);
    // Frees memory and string table; size becomes 0.
    virtual void Release();
    // Resets, then runs while the stop code is 0; returns the stop code (1 after EXIT, 1002 after an error).
    virtual int32_t Run();

    // Runs the program from where it stands with the fast engine (FastEngine.cpp) until it stops or
    // about `maxSteps` instructions have run; returns how many ran. Every effect is the one Step()
    // has, instruction by instruction: Step() is the reference and the engine's fallback. Memory
    // written through Memory() behind the machine's back is seen after the next Reset or Load.
    uint64_t Execute(uint64_t maxSteps);

    // ---- state, for hosts, services of subclasses and tests ----
    uint8_t* Memory() { return m_memory.get(); }
    const uint8_t* Memory() const { return m_memory.get(); }
    uint32_t Size() const { return m_size; }
    uint32_t* Registers() { return m_registers; }
    const uint32_t* Registers() const { return m_registers; }
    uint32_t Reg(int index) const { return m_registers[index & 7]; }
    void SetReg(int index, uint32_t value) { m_registers[index & 7] = value; }
    const uint32_t* InitialRegisters() const { return m_initial; }
    int32_t StopCode() const { return m_stopCode; }
    // The code of the run-time error that stopped the last run and rp when it was reported (0, 0 when none).
    int32_t LastError() const { return m_lastError; }
    uint32_t LastErrorAddress() const { return m_lastErrorAddress; }
    void SetStopCode(int32_t code) { m_stopCode = code; }
    StringTable* Strings() { return m_strings.get(); }
    // The lowest address a push may store at while the program uses the stack it was given (0: none).
    uint32_t StackFloor() const { return m_stack.floor; }
    // The floor that holds now: 0 while the program runs on a stack of its own making.
    uint32_t ActiveStackFloor() const { return m_stack.Active(); }

    // Memory access that never leaves memory: missing bytes read 0, writes past the end are dropped.
    uint32_t ReadMemory(uint32_t address, unsigned width) const;
    void WriteMemory(uint32_t address, uint32_t value, unsigned width);

    // Resolves a string reference: an address (> 0) gives the bytes up to the first NUL or the end of
    // memory, a handle (< 0) the text of a live dynamic string. False (none) for 0, an address not below
    // N or a handle that names no live string. Clears the table's lookup-failure counter first.
    bool ResolveString(int32_t reference, std::string_view& text);

protected:
    // Reads one line of console input into buffer (at most size - 1 characters and a NUL) for
    // OUT 10-12. The plain machine reads the process's standard input and drops the line feed.
    virtual void ReadConsoleLine(char* buffer, int32_t size);

    // A subclass that keeps this class's InputHook says so, naming its own type: for objects of exactly
    // that type (and of VirtualMachine itself) the fast engine makes the pure conversions among the
    // services (IN 1, int to float) without calling the hook. A class derived from it again, which may
    // override the hook, gets the call.
    void KeepsInputHook(const std::type_info& type) { m_inputHookKeeper = &type; }

    std::unique_ptr<uint8_t[]> m_memory;
    uint32_t m_size = 0;
    uint32_t m_registers[isa::kRegisterCount] = {};
    uint32_t m_initial[isa::kRegisterCount] = {};
    int32_t m_stopCode = 0;
    int32_t m_lastError = 0;
    uint32_t m_lastErrorAddress = 0;
    std::unique_ptr<StringTable> m_strings;
    isa::StackFloor m_stack = {};  // the initial rb, taken at reset, and whether rs left it for a stack of its own

    // Every write into memory passes here, so that decoded instructions under it are decoded afresh.
    void NoteCodeWrite(uint32_t address, unsigned width);

private:
    DecodedCode m_decoded;  // the fast engine's decoded instructions, emptied by Load, Reset and Release
    const std::type_info* m_inputHookKeeper = nullptr;
    // True when this object's InputHook is this class's own (see KeepsInputHook).
    bool UsesOwnInputHook() const;
    uint64_t ExecutePlain(uint64_t maxSteps);

    // The machine as the shared step (isa::InterpreterStep) sees it; VirtualMachine.cpp.
    struct Core;
    // The rest of CALL once its return address is stored (the fast engine's CALL into code uses it).
    unsigned JumpAfterCallPush(const uint8_t* code);

    // ---- the services (Services.cpp) ----
    int32_t NewString();
    int32_t TextToInt(int32_t b);
    int32_t IntToText(int32_t a, int32_t b);
    int32_t CopyString(int32_t a, int32_t b, bool append);
    int32_t StringLength(int32_t b);
    int32_t FreeString(int32_t b);
    int32_t CompareStrings(int32_t a, int32_t b);
    int32_t FloatToText(int32_t a, int32_t b);
    int32_t TextToFloat(int32_t b);
    int32_t CharAt(int32_t a, int32_t b);
    int32_t SetCharAt(int32_t a, int32_t b);
    void PrintText(int32_t value, bool lineEnd);
    void ReadLineService(int32_t port);
};
