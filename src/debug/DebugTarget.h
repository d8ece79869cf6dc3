#pragma once
// DebugTarget: the narrow view of a machine that the debugger needs. Each machine implements it outside its
// own code (DesktopTarget over a VirtualMachine, EmbeddedTarget over the embedded machine's static state), so
// neither machine knows the debugger and a run without it is exactly the run it always was.
//
// Registers are numbered as in the instruction set (rp, rf, rs, rb, r0..r3). Memory reads and writes never
// leave memory: they answer false for any byte outside it and then change nothing.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class TargetState : std::uint8_t {
    Running,     // may execute the next instruction
    Exited,      // EXIT ran
    RunError,    // a run-time error stopped the program (ErrorCode, ErrorAddress)
    Ended,       // the host ended the run (input ended, interrupted)
};

class DebugTarget {
public:
    virtual ~DebugTarget() = default;

    virtual std::uint32_t Register(int index) const = 0;
    virtual void SetRegister(int index, std::uint32_t value) = 0;
    // The initial registers of the image: rs is the top of the stack, rb its floor.
    virtual std::uint32_t InitialRegister(int index) const = 0;
    virtual std::uint32_t MemorySize() const = 0;
    virtual bool ReadMemory(std::uint32_t address, std::uint8_t* bytes, std::uint32_t count) const = 0;
    virtual bool WriteMemory(std::uint32_t address, const std::uint8_t* bytes, std::uint32_t count) = 0;
    // The text a string reference names (a handle or an address), false when it names none. `slot` gets the
    // machine's own number for the string (the embedded machine's slot, the desktop's handle), or -1.
    virtual bool ReadString(std::int32_t reference, std::string& text, std::int32_t& slot) const = 0;
    // Replaces the text of the live string a reference names; false when it names none.
    virtual bool WriteString(std::int32_t reference, std::string_view text) = 0;

    // The machine's memory as one block in this process (null when it has none here, as a board's): the
    // execution history compares it at every statement it records, and is kept only for a target that has one.
    virtual const std::uint8_t* MemoryView() const { return nullptr; }
    // Every live dynamic string but the reserved one: `visit(reference, text)` with its handle (-slot), in
    // rising slot order. A machine without dynamic strings visits none.
    virtual void VisitStrings(const std::function<void(std::int32_t, std::string_view)>& visit) const { (void)visit; }
    // Puts a dynamic string back as it was at an earlier point: live with `text`, or free (`live` false).
    // False when the machine cannot.
    virtual bool RestoreString(std::int32_t reference, bool live, std::string_view text) {
        (void)reference, (void)live, (void)text;
        return false;
    }

    // Executes one instruction with the plain step.
    virtual void StepInstruction() = 0;
    // Executes one instruction as a full-speed run executes it: a read for INPUT it waits in may be left by a
    // pause as Run's may (the read is then taken back, rp on its instruction). The plain step where nothing
    // differs.
    virtual void RunOne() { StepInstruction(); }
    // Runs at full speed for up to about `maxSteps` instructions or until the program stops. The debugger
    // marks breakpoints with an instruction that does nothing and does not advance, so a run that reaches
    // one stays on it.
    virtual void Run(std::uint64_t maxSteps) = 0;
    // A target that holds breakpoints itself (a board's debug stub, where every request is a round trip over a
    // serial link) runs to them in one request, and the debugger writes no trap bytes into its memory: RunToAny
    // runs until rp reaches one of `addresses` after at least one instruction, the program stops, or `pause`
    // turns true.
    virtual bool HoldsBreakpoints() const { return false; }
    virtual void RunToAny(const std::vector<std::uint32_t>& addresses, const std::atomic<bool>& pause) {
        (void)addresses;
        (void)pause;
    }

    virtual TargetState State() const = 0;
    // The machine's stop (and what ErrorAddress names), so that the debugger can go over the statements before a
    // stop again (ExecutionHistory.h) and put the stop back after. SetStop answers false when the target cannot.
    struct Stop {
        std::uint32_t word = 0;  // 0 while running
        std::uint32_t address = 0;
    };
    virtual Stop SavedStop() const { return {}; }
    virtual bool SetStop(const Stop& stop) { return stop.word == 0; }
    virtual std::int32_t ErrorCode() const = 0;
    virtual std::uint32_t ErrorAddress() const = 0;
};
