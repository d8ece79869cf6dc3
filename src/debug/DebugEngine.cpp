#include "debug/DebugEngine.h"

#include <algorithm>

#include "debug/ServiceCalls.h"
#include "vm/InstructionSet.h"

namespace {

std::uint32_t Rs(const DebugTarget& target) { return target.Register(isa::RS); }
std::uint32_t Pc(const DebugTarget& target) { return target.Register(isa::RP); }

}  // namespace

const char* StopReasonName(StopReason reason) {
    static const char* const kNames[] = {"entry", "breakpoint", "step", "pause", "exception", "exited", "ended"};
    return kNames[static_cast<int>(reason)];
}

CDebugEngine::CDebugEngine(DebugTarget& target, const CDebugInfo& info)
    : m_target(target), m_info(info), m_breakpoints(info), m_history(target, info) {
    if (!m_history.Kept() || target.HoldsBreakpoints()) return;
    m_worldSites = FindWorldServiceSites(target, info);
    std::sort(m_worldSites.begin(), m_worldSites.end());
    m_checkpointSlices = std::max<std::uint64_t>(m_checkpointSlices, target.MemorySize() / 1024);
    if (target.MemorySize() > kMaxCheckpointedMemory) m_checkpointSlices = 0;
}

StopEvent CDebugEngine::Event(StopReason reason, int id) {
    StopEvent event;
    event.reason = reason;
    event.address = reason == StopReason::Exception ? m_target.ErrorAddress() : Pc(m_target);
    event.statement = m_info.StatementAt(event.address);
    event.breakpointId = id;
    event.errorCode = reason == StopReason::Exception ? m_target.ErrorCode() : 0;
    return event;
}

// True (with the event) when the program can run no further.
bool CDebugEngine::AtStop(StopEvent& event) {
    switch (m_target.State()) {
    case TargetState::Running: return false;
    case TargetState::Exited: event = Event(StopReason::Exited); return true;
    case TargetState::RunError: event = Event(StopReason::Exception); return true;
    case TargetState::Ended: event = Event(StopReason::Ended); return true;
    }
    return false;
}

// Executes the instruction at rp with the plain step or as a run does (RunOne); what a world-reading service
// gives is kept for the history. A read that a pause left is taken back (rp on it again) and keeps nothing.
void CDebugEngine::ExecuteKept(bool asRun) {
    const std::uint32_t pc = Pc(m_target);
    ServiceCall call;
    const bool world = m_history.Kept() && ReadServiceCall(m_target, pc, call) && call.reach == ServiceReach::World;
    if (asRun) m_target.RunOne();
    else m_target.StepInstruction();
    if (world && Pc(m_target) != pc && m_target.State() == TargetState::Running)
        m_history.NoteServiceResult(TakeServiceResult(m_target, pc, call));
}

bool CDebugEngine::StepInstruction(StopEvent& event) {
    if (AtStop(event)) return false;
    ExecuteKept(false);
    m_executed = true;
    if (m_info.IsStatementStart(Pc(m_target))) {
        m_history.Record(true);
        m_executed = false;
    }
    return !AtStop(event);
}

// Every command ends at a point of the history.
StopEvent CDebugEngine::Recorded(const StopEvent& event) {
    m_history.Record(m_executed);
    m_executed = false;
    return event;
}

StopEvent CDebugEngine::Start(bool stopOnEntry) {
    StopEvent event;
    m_history.Record(false);
    if (m_info.IsStatementStart(Pc(m_target))) return stopOnEntry ? Event(StopReason::Entry) : Continue();
    if (m_info.Statements().empty()) return stopOnEntry ? Recorded(StepInLive()) : Continue();
    // The code before the first statement belongs to none: the history begins at the first statement.
    while (StepInstruction(event)) {
        if (!m_info.IsStatementStart(Pc(m_target))) continue;
        m_history.Restart();
        m_history.Record(false);
        int id = 0;
        if (stopOnEntry) return Event(StopReason::Entry);
        if (BreakpointStops(Pc(m_target), id)) return Event(StopReason::Breakpoint, id);
        return Continue();
    }
    return Recorded(event);
}

// The breakpoints' addresses and the step's return point (`extra`, UINT32_MAX for none), each once; the return
// point first, so a target that holds only so many keeps it.
std::vector<std::uint32_t> CDebugEngine::StopAddresses(std::uint32_t extra) const {
    std::vector<std::uint32_t> addresses;
    for (const Breakpoint& b : m_breakpoints.All())
        if (b.verified && b.address != extra) addresses.push_back(b.address);
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    if (extra != UINT32_MAX) addresses.insert(addresses.begin(), extra);
    return addresses;
}

// At the stops and at the world-reading services.
void CDebugEngine::InsertTraps(const std::vector<std::uint32_t>& stops) {
    std::vector<std::uint32_t> addresses = stops;
    addresses.insert(addresses.end(), m_worldSites.begin(), m_worldSites.end());
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    for (std::uint32_t address : addresses) {
        std::uint8_t original = 0;
        if (!m_target.ReadMemory(address, &original, 1) || !m_target.WriteMemory(address, &kTrapByte, 1)) continue;
        m_traps.push_back(Trap{address, original});
    }
}

void CDebugEngine::RemoveTraps() {
    for (const Trap& trap : m_traps) m_target.WriteMemory(trap.address, &trap.original, 1);
    m_traps.clear();
}

// Counts a hit on every breakpoint at the address; logpoints print. True when one of them stops.
bool CDebugEngine::BreakpointStops(std::uint32_t address, int& id) {
    bool stops = false;
    for (const Breakpoint& listed : m_breakpoints.All()) {
        if (!listed.verified || listed.address != address) continue;
        Breakpoint& b = const_cast<Breakpoint&>(listed);
        if (!b.request.condition.empty()) {
            DebugValue value;
            std::string error;
            if (!Evaluate(nullptr, b.request.condition, value, error)) {
                if (m_output) m_output("condition of breakpoint " + std::to_string(b.id) + ": " + error);
            } else if (!value.IsTrue()) {
                continue;
            }
        }
        ++b.hits;
        if (!BreakpointTable::HitPasses(b.request.hitCondition, b.hits)) continue;
        if (!b.request.logMessage.empty()) {
            if (m_output) m_output(Interpolate(b.request.logMessage));
            continue;
        }
        if (!stops) id = b.id;
        stops = true;
    }
    return stops;
}

std::string CDebugEngine::Interpolate(const std::string& message) {
    std::string out;
    for (std::size_t i = 0; i < message.size(); ++i) {
        std::size_t close = message[i] == '{' ? message.find('}', i) : std::string::npos;
        if (close == std::string::npos) {
            out += message[i];
            continue;
        }
        DebugValue value;
        std::string error;
        const std::string expression = message.substr(i + 1, close - i - 1);
        if (!Evaluate(nullptr, expression, value, error)) out += "{" + error + "}";
        else out += value.type == DebugType::String ? value.text : FormatValue(value);
        i = close;
    }
    return out;
}

// A stop on a breakpoint's address leaves the program there; the next run first executes that instruction
// with the trap out.
bool CDebugEngine::StepOffTrapAddress(StopEvent& event) {
    return StepInstruction(event);
}

// Runs at full speed until rp reaches a breakpoint or `extra`, the program stops, or a pause is asked for. A
// world-reading service on the way is executed with its own byte back in place, and the run goes on.
void CDebugEngine::RunToStopAddresses(std::uint32_t extra) {
    if (m_target.HoldsBreakpoints()) return m_target.RunToAny(StopAddresses(extra), m_pauseRequested);
    m_history.NoteFastRun();
    std::vector<std::uint32_t> stops = StopAddresses(extra);
    InsertTraps(stops);
    std::sort(stops.begin(), stops.end());
    while (RunToTrap() && std::binary_search(m_worldSites.begin(), m_worldSites.end(), Pc(m_target)) &&
           !std::binary_search(stops.begin(), stops.end(), Pc(m_target)) && ExecuteWorldSite()) {
    }
    RemoveTraps();
}

// Runs at full speed until rp stands on a trap (true), the program stops or a pause is asked for.
bool CDebugEngine::RunToTrap() {
    std::uint8_t byte = 0;
    for (;;) {
        if (m_target.State() != TargetState::Running || m_pauseRequested.load()) return false;
        const std::uint32_t pc = Pc(m_target);
        if (m_target.ReadMemory(pc, &byte, 1) && byte == kTrapByte &&
            std::any_of(m_traps.begin(), m_traps.end(), [&](const Trap& t) { return t.address == pc; }))
            return true;
        m_target.Run(kSlice);
        if (m_checkpointSlices != 0 && ++m_slicesSinceCheckpoint >= m_checkpointSlices) TakeCheckpoint();
    }
}

// The state as it is, with the trap bytes taken out, for the history to go over the end of this run from here.
void CDebugEngine::TakeCheckpoint() {
    m_slicesSinceCheckpoint = 0;
    if (!m_history.Kept() || m_target.State() != TargetState::Running) return;
    MachineState state = MachineState::Take(m_target);
    for (const Trap& trap : m_traps) state.SetByte(trap.address, trap.original);
    m_history.NoteCheckpoint(std::move(state));
}

bool CDebugEngine::ExecuteWorldSite() {
    const std::uint32_t pc = Pc(m_target);
    const auto trap = std::find_if(m_traps.begin(), m_traps.end(), [&](const Trap& t) { return t.address == pc; });
    if (trap == m_traps.end()) return false;
    m_target.WriteMemory(pc, &trap->original, 1);
    ExecuteKept(true);
    m_target.WriteMemory(pc, &kTrapByte, 1);
    return true;
}

// Runs at full speed until a breakpoint stops, the program ends, a pause is asked for, or rp reaches
// `extraTrap` with rs at `extraMinRs` or above (a step's return point; UINT32_MAX for none).
StopEvent CDebugEngine::RunFast(std::uint32_t extraTrap, std::uint32_t extraMinRs) {
    StopEvent event;
    m_pauseRequested.store(false);
    for (;;) {
        if (!StepOffTrapAddress(event)) return event;
        const std::uint32_t pc = Pc(m_target);
        int id = 0;
        if (BreakpointStops(pc, id)) return Event(StopReason::Breakpoint, id);
        if (pc == extraTrap && Rs(m_target) >= extraMinRs) return Event(StopReason::Step);
        RunToStopAddresses(extraTrap);
        m_executed = true;
        if (AtStop(event)) return event;
        if (m_pauseRequested.exchange(false)) return Event(StopReason::Pause);
        const std::uint32_t at = Pc(m_target);
        if (BreakpointStops(at, id)) return Event(StopReason::Breakpoint, id);
        if (at == extraTrap && Rs(m_target) >= extraMinRs) return Event(StopReason::Step);
        // A condition that failed, a logpoint, or the return point reached by a deeper call: run on.
    }
}

StopEvent CDebugEngine::Continue() {
    m_history.ToLive();
    return Recorded(ContinueLive());
}

StopEvent CDebugEngine::ContinueLive() {
    StopEvent event;
    if (AtStop(event)) return event;
    return RunFast(UINT32_MAX, 0);
}

StopEvent CDebugEngine::StepIn() {
    if (InPast()) return StepForward([] { return true; }, [this] { return StepInLive(); });
    return Recorded(StepInLive());
}

StopEvent CDebugEngine::StepInLive() {
    StopEvent event;
    m_pauseRequested.store(false);
    while (StepInstruction(event)) {
        if (m_info.IsStatementStart(Pc(m_target))) return Event(StopReason::Step);
        if (m_pauseRequested.exchange(false)) return Event(StopReason::Pause);
    }
    return event;
}

bool CDebugEngine::CallsAt(std::uint32_t address) const {
    std::uint8_t opcode = 0;
    return m_target.ReadMemory(address, &opcode, 1) && isa::ClassOf(opcode) == isa::ClassCall;
}

StopEvent CDebugEngine::StepOver() {
    const std::uint32_t start = Rs(m_target);
    if (InPast())
        return StepForward([this, start] { return Rs(m_target) >= start; }, [this, start] { return StepToStatement(start); });
    m_pauseRequested.store(false);
    return Recorded(StepToStatement(start));
}

// Steps on to the next statement start whose stack is no deeper than `highest` or the highest it has been
// since; a call on the way runs at full speed to its return point (a breakpoint inside it still stops).
StopEvent CDebugEngine::StepToStatement(std::uint32_t highest) {
    StopEvent event;
    for (;;) {
        const std::uint32_t pc = Pc(m_target);
        if (CallsAt(pc)) {
            event = RunFast(pc + 5, Rs(m_target));
            if (event.reason != StopReason::Step) return event;
        } else if (!StepInstruction(event)) {
            return event;
        } else if (m_pauseRequested.exchange(false)) {
            return Event(StopReason::Pause);
        }
        highest = std::max(highest, Rs(m_target));
        if (m_info.IsStatementStart(Pc(m_target)) && Rs(m_target) >= highest) return Event(StopReason::Step);
    }
}

// Runs until the innermost frame has returned, then on through the rest of the caller's statement, so the
// stop is at a statement start as every other stop of a step is.
StopEvent CDebugEngine::StepOut() {
    if (InPast()) {
        std::vector<DebugFrame> frames = CallStack();
        const std::uint32_t slot = frames.empty() ? 0 : frames.front().returnSlot;
        return StepForward([this, slot] { return slot != 0 && Rs(m_target) > slot; }, [this] { return StepOutLive(); });
    }
    return Recorded(StepOutLive());
}

StopEvent CDebugEngine::StepOutLive() {
    std::vector<DebugFrame> frames = CallStack();
    if (frames.empty() || frames.front().returnSlot == 0) return ContinueLive();
    const std::uint32_t slot = frames.front().returnSlot;
    std::uint8_t bytes[4];
    if (!m_target.ReadMemory(slot, bytes, 4)) return ContinueLive();
    // RET takes the address from `slot` and leaves rs there.
    StopEvent event = RunFast(isa::ReadU32(bytes), slot);
    if (event.reason != StopReason::Step || m_info.IsStatementStart(Pc(m_target))) return event;
    return StepToStatement(Rs(m_target));
}

StopEvent CDebugEngine::RunTo(const std::string& file, std::int32_t line) {
    std::uint32_t address = 0;
    std::int32_t placed = 0;
    if (!m_breakpoints.Resolve(file, line, address, placed)) return Continue();
    m_history.ToLive();
    return Recorded(RunFast(address, 0));
}

StopEvent CDebugEngine::ContinueWatching(const std::function<bool()>& changed) {
    m_history.ToLive();
    StopEvent event;
    m_pauseRequested.store(false);
    const bool everyInstruction = m_info.Statements().empty();
    while (StepInstruction(event)) {
        const std::uint32_t pc = Pc(m_target);
        if (m_pauseRequested.exchange(false)) return Event(StopReason::Pause);
        if (!everyInstruction && !m_info.IsStatementStart(pc)) continue;
        if (changed()) return Recorded(Event(StopReason::Step));
        int id = 0;
        if (BreakpointStops(pc, id)) return Recorded(Event(StopReason::Breakpoint, id));
    }
    return Recorded(event);
}

// Re-applies the history's statements until `arrived` holds; at the live end a program that can go no further
// stops as it did, else `live` goes on running from there.
StopEvent CDebugEngine::StepForward(const std::function<bool()>& arrived, const std::function<StopEvent()>& live) {
    while (m_history.Forward()) {
        if (!InPast()) {
            StopEvent event;
            if (AtStop(event)) return event;
        }
        if (arrived()) return Event(StopReason::Step);
    }
    return Recorded(live());
}

StopEvent CDebugEngine::StepBack() {
    if (!InPast()) m_history.Record(false);
    const std::uint32_t start = Rs(m_target);
    while (m_history.Back() && Rs(m_target) < start) {
    }
    return Event(StopReason::Step);
}

StopEvent CDebugEngine::ReverseContinue() {
    if (!InPast()) m_history.Record(false);
    while (m_history.Back()) {
        int id = 0;
        if (BreakpointHolds(Pc(m_target), id)) return Event(StopReason::Breakpoint, id);
    }
    return Event(StopReason::Step);
}

// A breakpoint that would stop at `address` in the state the machine holds, without counting a hit.
bool CDebugEngine::BreakpointHolds(std::uint32_t address, int& id) {
    for (const Breakpoint& b : m_breakpoints.All()) {
        if (!b.verified || b.address != address || !b.request.logMessage.empty()) continue;
        DebugValue value;
        std::string error;
        if (!b.request.condition.empty() && !(Evaluate(nullptr, b.request.condition, value, error) && value.IsTrue()))
            continue;
        id = b.id;
        return true;
    }
    return false;
}

bool CDebugEngine::Evaluate(const DebugFrame* frame, std::string_view expression, DebugValue& value, std::string& error) {
    std::vector<DebugFrame> frames;
    if (frame == nullptr) {
        frames = CallStack();
        if (!frames.empty()) frame = &frames.front();
    }
    FrameVariables variables(m_target, m_info, frame);
    return EvaluateExpression(expression, variables, value, error);
}
