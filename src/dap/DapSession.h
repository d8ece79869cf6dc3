#pragma once
// CDapSession: one debugging session of the Debug Adapter Protocol over a DapMachine and the debugger's engine.
//
// Requests come in one by one (HandleMessage) on the thread that runs the program: a request that runs it
// (configurationDone, continue, next, stepIn, stepOut) is answered first and then runs until the engine stops,
// which becomes a stopped event (entry, breakpoint, step, pause, exception, goto) or, at the end, exited and
// terminated. While the program runs, the thread that reads the client hands each message to Intercept first:
// pause, terminate and disconnect ask the run to stop there, and a line typed into the debug console becomes
// the program's input. Everything a client sends is checked: a message that is not a request, a request before
// initialize, an unknown command or arguments of the wrong kind get an error response.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dap/DapChannel.h"
#include "dap/DapMachine.h"
#include "debug/DebugEngine.h"

class CDapSession {
public:
    // `kestrel`: the kit's `kestrel` executable, which builds a BASIC source before it is launched.
    CDapSession(DapMachine& machine, CDapChannel& channel, std::string kestrel);
    ~CDapSession();

    void HandleMessage(const std::string& body);
    // A header without a usable Content-Length: its body was skipped.
    void HandleUnreadable();
    // The client has gone (its input ended): the program ends with the session.
    void ClientGone();
    // From the reader's thread: true when the message was dealt with there and must not be queued.
    bool Intercept(const Json& message);
    // From the reader's thread, now and then: a pause asked for goes on being asked until the run stops (the
    // request may come just before the run begins to look).
    void KeepPausing();

    bool Finished() const { return m_finished; }

private:
    using Handler = void (CDapSession::*)(const Json& request);
    enum class Phase : std::uint8_t { Fresh, Initialized, Launched, Running, Ended };
    // A data breakpoint: a scalar (or an element) watched at its address, with what it held at the last look.
    struct Watch {
        int id = 0;
        std::string name;
        std::uint32_t address = 0;
        DebugType type = DebugType::Int;
        std::string seen;
    };
    struct Container {
        enum class Kind : std::uint8_t { Locals, Globals, Registers, Array } kind;
        std::size_t frame = 0;
        VariablePlace place;
    };

    static const std::map<std::string, Handler>& Handlers();
    void Dispatch(const Json& request);

    // Life of the session (DapSession.cpp).
    void Initialize(const Json& request);
    void Launch(const Json& request);
    bool PrepareProgram(const Json& arguments, std::string& image, std::string& error);
    void ConfigurationDone(const Json& request);
    void Threads(const Json& request);
    void Disconnect(const Json& request);
    void Terminate(const Json& request);

    // Running (DapExecution.cpp).
    void Continue(const Json& request);
    void Next(const Json& request);
    void StepIn(const Json& request);
    void StepOut(const Json& request);
    void Pause(const Json& request);
    void Resume(const Json& request, StopEvent (CDebugEngine::*command)());
    void Run(const std::function<StopEvent()>& command);
    void Report(const StopEvent& event);
    void ReportStop(const std::string& reason, const Json& extra = Json::object());
    void Finish(const StopEvent& event);
    void EndProgram();
    bool RequireStopped(const Json& request);

    // The execution history (DapHistory.cpp).
    static const char* const kInThePast;  // why a change is refused while the program shows its past
    void StepBack(const Json& request);
    void ReverseContinue(const Json& request);
    void Travel(const Json& request, StopEvent (CDebugEngine::*command)());
    void KestrelHistory(const Json& request);

    // Breakpoints and jumps (DapBreakpointRequests.cpp).
    void SetBreakpoints(const Json& request);
    Json PlaceBreakpoint(const std::string& path, const Json& wanted);
    void SetExceptionBreakpoints(const Json& request);
    void GotoTargets(const Json& request);
    void Goto(const Json& request);

    // Data breakpoints (DapDataBreakpoints.cpp).
    void DataBreakpointInfo(const Json& request);
    void SetDataBreakpoints(const Json& request);
    bool WatchedPlace(const Json& arguments, std::string& name, VariablePlace& place, std::uint32_t& element);
    std::string WatchedValue(const Watch& watch) const;
    bool WatchesChanged();
    void ContinueWatching(const Json& request);

    // Looking at the stopped program (DapStoppedProgram.cpp).
    void StackTrace(const Json& request);
    void Scopes(const Json& request);
    void Variables(const Json& request);
    void SetVariable(const Json& request);
    void Evaluate(const Json& request);
    const DebugFrame* FrameOf(const Json& arguments, bool& valid);
    std::int64_t Reference(Container container);
    Json Describe(const FrameVariables& variables, const VariablePlace& place, std::size_t frame);
    Json ArrayElements(const Container& container, const Json& arguments);
    Json Registers();
    bool SetRegister(const std::string& name, const std::string& value, Json& result);
    Json SourceOf(std::uint32_t file) const;

    DapMachine& m_machine;
    CDapChannel& m_channel;
    std::string m_kestrel;
    std::unique_ptr<CDebugEngine> m_engine;
    Phase m_phase = Phase::Fresh;
    bool m_stopOnEntry = false;
    bool m_stopOnErrors = true;
    bool m_finished = false;
    StopEvent m_stop;                      // the last stop
    std::vector<DebugFrame> m_frames;      // the call stack at the last stop
    std::vector<Container> m_containers;   // variable references of this stop: index + 1
    std::vector<Watch> m_watches;
    std::vector<int> m_watchesHit;         // the data breakpoints whose values changed at this stop
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_pausePending{false};
    std::atomic<bool> m_endRequested{false};
};
