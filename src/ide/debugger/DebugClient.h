#pragma once
// CDebugClient: the IDE's side of a Debug Adapter Protocol session, without any toolkit. It numbers the requests,
// matches each response to the one that asked, follows the events (initialized, stopped, continued, output,
// exited, terminated) and keeps what the window shows: the adapter's capabilities, the session's state, the stop
// with its call stack, the execution history, the breakpoints as placed. Bytes go out through `send` and come in
// through Feed, framed with Content-Length; whoever holds the adapter's process carries them.
//
// A session: initialize, launch, then on `initialized` the breakpoints of every file, the exception filter and
// configurationDone. At each stop the call stack is asked for, then the history (an adapter that keeps none
// answers with an error, and the history is then shown as not available).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ide/debugger/DebugBreakpointList.h"
#include "ide/debugger/DebugReplies.h"
#include "protocol/FramedMessageReader.h"

struct DebugClientEvents {
    std::function<void()> stateChanged;
    std::function<void()> stopped; // the stop and its call stack are known
    std::function<void(const std::string& category, const std::string& text)> output;
    std::function<void()> breakpointsChanged;
    std::function<void()> historyChanged;
    std::function<void(const std::string& message)> refused; // a command the user gave was refused, and why
};

class CDebugClient {
public:
    enum class State { Idle, Starting, Running, Stopped, Ended };
    using Json = nlohmann::json;
    using Reply = std::function<void(bool success, const Json& body, const std::string& message)>;

    CDebugClient(CDebugBreakpointList& breakpoints, std::function<void(const std::string& bytes)> send,
                 DebugClientEvents events);

    // Bytes the adapter wrote; every complete message is handled at once.
    void Feed(std::string_view bytes);
    // The adapter's process has gone: the session is over, whatever it said last.
    void TransportClosed();

    void Start(const Json& launchArguments);
    void Continue();
    void Next();
    void StepIn();
    void StepOut();
    void StepBack();
    void ReverseContinue();
    void Pause();
    // Ends the program and the session.
    void Stop();
    // Runs until `line` of `file` (or an earlier stop), as if a breakpoint stood there for this one run.
    void RunTo(const std::string& file, int line);
    // The next statement to run is the first one of `line` (same procedure).
    void JumpTo(const std::string& file, int line);
    // Sends the breakpoints of `file` again after the user changed them (nothing while no session runs).
    void SendBreakpoints(const std::string& file);

    // A line for the program's INPUT (on a machine whose adapter reads it from the debug console). It goes once the
    // program runs: a line typed while it is stopped, or before the run has begun, waits for that.
    void SendInput(const std::string& line);

    // Stops the program after a statement that changes the variable `name` of the container `container` (a scope
    // or an array's elements); calling it again for the same variable takes the watch away. Watches last for the
    // session.
    void ToggleDataBreakpoint(std::int64_t container, const std::string& name);
    const std::vector<std::string>& DataBreakpoints() const { return m_dataBreakpointNames; }

    void Scopes(int frameId, std::function<void(const std::vector<DebugScopeRow>&)> answer);
    void Variables(std::int64_t reference, std::function<void(const std::vector<DebugVariableRow>&)> answer);
    void SetVariable(std::int64_t container, const std::string& name, const std::string& value, Reply reply);
    void Evaluate(const std::string& expression, int frameId, const std::string& context, Reply reply);
    // Any request; the reply comes with the matching response. Returns its sequence number, 0 when not sent.
    int Request(const std::string& command, const Json& arguments, Reply reply = {});

    State CurrentState() const { return m_state; }
    bool InSession() const { return m_state == State::Running || m_state == State::Stopped; }
    const DebugCapabilities& Capabilities() const { return m_capabilities; }
    const DebugStopInfo& LastStop() const { return m_stop; }
    const std::vector<DebugFrameRow>& Frames() const { return m_frames; }
    const DebugHistoryView& History() const { return m_history; }
    int ExitCode() const { return m_exitCode; }
    std::size_t PendingRequests() const { return m_pending.size(); }

private:
    void Handle(const Json& message);
    void HandleResponse(const Json& message);
    void HandleEvent(const Json& message);
    void OnInitializeAnswered(bool success, const Json& body, const std::string& message);
    void OnInitialized();
    void OnStopped(const Json& body);
    void OnStackTrace(bool success, const Json& body);
    void RequestHistory();
    void Resume(const std::string& command, Json arguments = Json::object());
    void RunAnswered();
    void SendDataBreakpoints();
    void ForgetRunTo();
    void SetState(State state);
    void Refuse(const std::string& message);

    CDebugBreakpointList& m_breakpoints;
    std::function<void(const std::string&)> m_send;
    DebugClientEvents m_events;
    CFramedMessageReader m_reader;
    std::map<int, Reply> m_pending;
    int m_nextSeq = 1;
    State m_state = State::Idle;
    Json m_launch;
    DebugCapabilities m_capabilities;
    DebugStopInfo m_stop;
    std::vector<DebugFrameRow> m_frames;
    DebugHistoryView m_history;
    int m_exitCode = 0;
    bool m_awaitingRun = false; // a command that runs the program is not answered yet
    bool m_pauseWanted = false; // ... and a pause waits for that answer
    std::vector<std::string> m_input; // lines waiting for the program to run
    std::vector<std::string> m_dataBreakpointIds;   // as the adapter named them
    std::vector<std::string> m_dataBreakpointNames; // as the user sees them
    std::string m_runToFile; // the file a run to the cursor placed its extra breakpoint in
};
