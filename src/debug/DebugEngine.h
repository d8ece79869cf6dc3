#pragma once
// CDebugEngine: runs a program under the debugger over a DebugTarget and its CDebugInfo.
//
// Every command runs until a stop and answers a StopEvent (the reason and where), so adapters (the console's
// --debug mode, a protocol adapter) only translate. Running at full speed, the engine writes a trap byte at each
// breakpoint's address: an instruction of an unassigned class, which does nothing and does not advance, so
// the machine's fast engine runs unchanged and merely stays on it; the engine looks after each slice of
// instructions, takes the traps out whenever the program stops, and steps off a breakpoint before putting them
// back. Steps go by statement (for VAsm every instruction is one), instruction by instruction with the plain
// step: step into stops at the next statement start; step over at the next one whose stack is no deeper than
// the highest the stack has been since the step began (so a call, a GOSUB, or the rest of a caller's statement
// after a return, runs through); step out runs until the innermost frame's return address is taken and on to
// the next statement start there, so no step stops in the middle of a statement.
//
// The engine keeps an execution history (ExecutionHistory.h) of the statements it steps through and of every
// stop; a full-speed run is one entry, filled in statement by statement when it is first wanted, and stops
// (with a trap byte) at every service that reads the world, so that the history keeps what each gave. Stepping back puts the machine into an earlier state, which every view then shows; while it shows the
// past, step into / over / out go forward through the history again (re-applying what each statement did, never
// running it twice), and every other command that runs (continue, run to, the watching continue) first returns
// to the live end, where the program really stands, and runs on from there: the future is never discarded.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "debug/Breakpoints.h"
#include "debug/CallStack.h"
#include "debug/DebugInfo.h"
#include "debug/DebugTarget.h"
#include "debug/ExecutionHistory.h"
#include "debug/Variables.h"

enum class StopReason : std::uint8_t { Entry, Breakpoint, Step, Pause, Exception, Exited, Ended };

struct StopEvent {
    StopReason reason = StopReason::Step;
    std::uint32_t address = 0;
    const DebugStatement* statement = nullptr;  // the statement holding address, when known
    int breakpointId = 0;
    std::int32_t errorCode = 0;                 // Exception: the run-time error
    bool Terminal() const { return reason == StopReason::Exited || reason == StopReason::Ended; }
};

class CDebugEngine {
public:
    // Instructions per slice of a full-speed run between looks at the traps and the pause request.
    static constexpr std::uint64_t kSlice = 4096;
    static constexpr std::uint8_t kTrapByte = 0xC0;

    CDebugEngine(DebugTarget& target, const CDebugInfo& info);

    BreakpointTable& Breakpoints() { return m_breakpoints; }
    // Where logpoints' messages go (one call per message, without a line end).
    void SetOutput(std::function<void(const std::string&)> output) { m_output = std::move(output); }

    // Runs to the first statement (Entry), or on to a breakpoint when `stopOnEntry` is false.
    StopEvent Start(bool stopOnEntry);
    StopEvent Continue();
    StopEvent StepIn();
    StopEvent StepOver();
    StopEvent StepOut();
    // Runs to the first statement of that line (or the next line with code), stopping at breakpoints on the way.
    StopEvent RunTo(const std::string& file, std::int32_t line);
    // Runs on with the plain step (much slower than Continue), stopping at breakpoints, at a pause or at the end,
    // and with Step at the first statement start where `changed` answers true (data breakpoints: whether a
    // watched value changed; a program without statements asks after every instruction).
    StopEvent ContinueWatching(const std::function<bool()>& changed);
    // One statement back in the history, as a step over goes forward: back to the newest earlier statement whose
    // stack is no deeper than it is now, so a call or GOSUB that ran in between is gone back over whole (Step; at
    // the oldest kept it stays there).
    StopEvent StepBack();
    // Back through the history to the newest earlier statement where a breakpoint stops (its condition holding
    // there; hit counts and logpoints are left alone), else to the oldest kept statement (Step).
    StopEvent ReverseContinue();
    const CExecutionHistory& History() const { return m_history; }
    // The user changed the stopped program (a value, a register, the next statement): the change joins the
    // history's newest entry, so that the next run begins from it and can be gone over again.
    void NoteUserChange() { m_history.Record(false); }
    // Fills in the history's full-speed runs statement by statement, as far as they can be gone over again
    // (ExecutionHistory.h), before the history is listed.
    void DetailHistory() { m_history.DetailAll(); }
    // Instructions a history fill-in may take (tests make it small).
    void SetReplayLimit(std::uint64_t instructions) { m_history.SetReplayLimit(instructions); }
    // True while the machine shows a state of the history rather than where the program stands.
    bool InPast() const { return m_history.InPast(); }
    // Asks a full-speed run to stop (thread-safe); the run answers Pause.
    void RequestPause() { m_pauseRequested.store(true); }

    std::vector<DebugFrame> CallStack() const { return WalkCallStack(m_target, m_info); }
    FrameVariables VariablesOf(const DebugFrame* frame) { return FrameVariables(m_target, m_info, frame); }
    // Evaluates a BASIC expression in a frame (null: the innermost); false with a message.
    bool Evaluate(const DebugFrame* frame, std::string_view expression, DebugValue& value, std::string& error);
    // "STMT:FILE:LINE" for an address.
    const DebugStatement* StatementAt(std::uint32_t address) const { return m_info.StatementAt(address); }
    const CDebugInfo& Info() const { return m_info; }
    DebugTarget& Target() { return m_target; }

private:
    StopEvent ContinueLive();
    StopEvent StepInLive();
    StopEvent StepOutLive();
    StopEvent StepForward(const std::function<bool()>& arrived, const std::function<StopEvent()>& live);
    bool BreakpointHolds(std::uint32_t address, int& id);
    StopEvent Recorded(const StopEvent& event);
    StopEvent RunFast(std::uint32_t extraTrap, std::uint32_t extraMinRs);
    bool StepInstruction(StopEvent& event);
    StopEvent StepToStatement(std::uint32_t highest);
    bool StepOffTrapAddress(StopEvent& event);
    std::vector<std::uint32_t> StopAddresses(std::uint32_t extra) const;
    void RunToStopAddresses(std::uint32_t extra);
    bool RunToTrap();
    void ExecuteKept(bool asRun);
    bool ExecuteWorldSite();
    void TakeCheckpoint();
    void InsertTraps(const std::vector<std::uint32_t>& stops);
    void RemoveTraps();
    bool AtStop(StopEvent& event);
    bool BreakpointStops(std::uint32_t address, int& id);
    std::string Interpolate(const std::string& message);
    StopEvent Event(StopReason reason, int id = 0);
    bool CallsAt(std::uint32_t address) const;

    DebugTarget& m_target;
    const CDebugInfo& m_info;
    BreakpointTable m_breakpoints;
    std::function<void(const std::string&)> m_output;
    std::atomic<bool> m_pauseRequested{false};
    struct Trap {
        std::uint32_t address;
        std::uint8_t original;
    };
    std::vector<Trap> m_traps;
    // The world-reading services of the program (ServiceCalls.h): a full-speed run stops at each, so that the
    // history keeps what it gave.
    std::vector<std::uint32_t> m_worldSites;
    // Slices of full-speed runs between two checkpoints of the history (about a million instructions, more for a
    // large memory, so that copying it costs a few per cent; none above kMaxCheckpointedMemory, where the copies
    // would weigh too much), and those run since the last.
    static constexpr std::uint32_t kMaxCheckpointedMemory = std::uint32_t{16} << 20;
    std::uint64_t m_checkpointSlices = 256;
    std::uint64_t m_slicesSinceCheckpoint = 0;
    CExecutionHistory m_history;
    bool m_executed = false;  // instructions ran since the history's last point
};

const char* StopReasonName(StopReason reason);
