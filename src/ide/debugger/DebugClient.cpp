/*
 * Drives a debug session as a state machine between the window's commands and the adapter's bytes.
 * Feed cuts the bytes into messages; a response goes to the callback that Request stored under its
 * number, an event to its handler. Start sends initialize, its answer leads to launch, and the
 * `initialized` event sends the breakpoints and lets the program run. Each command that runs the
 * program holds back pauses and input until it is answered. A `stopped` event first fetches the
 * call stack, and only then does the state become Stopped, which the next run command requires.
 */
#include "ide/debugger/DebugClient.h"

#include <algorithm>
#include <utility>

#include "dap/DapJson.h"
#include "protocol/FramedOutput.h"

namespace {

// Upper bound on the frames asked for at a stop; a deeper stack is cut there.
constexpr int kMostFrames = 200;
constexpr int kHistoryShown = 500;

} // namespace

CDebugClient::CDebugClient(CDebugBreakpointList& breakpoints, std::function<void(const std::string&)> send,
                           DebugClientEvents events)
    : m_breakpoints(breakpoints), m_send(std::move(send)), m_events(std::move(events)) {}

void CDebugClient::Feed(std::string_view bytes) {
    m_reader.Feed(bytes);
    std::string body;
    // One chunk may hold several messages or only part of one, so the loop runs until the reader
    // needs more bytes. Any other status without a message is passed over, and reading goes on
    // behind it.
    for (;;) {
        const CFramedMessageReader::Status status = m_reader.Next(body);
        if (status == CFramedMessageReader::Status::NeedMore) return;
        if (status != CFramedMessageReader::Status::Message) continue;
        // Parsing without exceptions: a body that is not JSON comes back discarded and is dropped.
        Json message = Json::parse(body, nullptr, false);
        if (!message.is_discarded()) Handle(message);
    }
}

void CDebugClient::TransportClosed() {
    // The waiting callbacks are dropped without being called, since no answer can come any more.
    m_pending.clear();
    if (m_state != State::Ended && m_state != State::Idle) SetState(State::Ended);
}

int CDebugClient::Request(const std::string& command, const Json& arguments, Reply reply) {
    // Without a session nothing is sent and the reply is never called. Numbers start at 1, so 0
    // cannot be mistaken for a request.
    if (m_state == State::Idle || m_state == State::Ended) return 0;
    const int seq = m_nextSeq++;
    Json request = {{"seq", seq}, {"type", "request"}, {"command", command}, {"arguments", arguments}};
    // Stored before sending, so that the entry exists however soon the answer comes.
    if (reply) m_pending[seq] = std::move(reply);
    m_send(FrameMessage(DumpJson(request)));
    return seq;
}

void CDebugClient::Handle(const Json& message) {
    const std::string type = TextField(message, "type");
    if (type == "response") HandleResponse(message);
    else if (type == "event") HandleEvent(message);
}

// A response to nothing asked (or asked and forgotten) is dropped.
void CDebugClient::HandleResponse(const Json& message) {
    // A response without request_seq looks up -1, a number no request has.
    const auto found = m_pending.find(int(NumberField(message, "request_seq", -1)));
    if (found == m_pending.end()) return;
    // Taken out of the map before the call, because the callback may itself send requests and so
    // change m_pending.
    Reply reply = std::move(found->second);
    m_pending.erase(found);
    reply(FlagField(message, "success"), Field(message, "body"), TextField(message, "message"));
}

// `exited` only records the exit code; the session ends with `terminated`, the answer to
// disconnect, or the closing of the transport.
void CDebugClient::HandleEvent(const Json& message) {
    const std::string event = TextField(message, "event");
    const Json& body = Field(message, "body");
    if (event == "initialized") OnInitialized();
    else if (event == "stopped") OnStopped(body);
    else if (event == "continued") SetState(State::Running);
    else if (event == "exited") m_exitCode = int(NumberField(body, "exitCode"));
    else if (event == "terminated") SetState(State::Ended);
    else if (event == "output" && m_events.output)
        m_events.output(TextField(body, "category", "console"), TextField(body, "output"));
}

void CDebugClient::Start(const Json& launchArguments) {
    // Kept until the answer to initialize, when launch sends it.
    m_launch = launchArguments;
    m_frames.clear();
    m_history = {};
    m_exitCode = 0;
    // Must come before the request: Request sends nothing while the state is Idle or Ended.
    SetState(State::Starting);
    Request("initialize",
            {{"clientID", "kestrel-ide"}, {"clientName", "Kestrel"}, {"adapterID", "kestrel"}, {"linesStartAt1", true},
             {"columnsStartAt1", true}, {"pathFormat", "path"}, {"supportsVariableType", true}},
            [this](bool success, const Json& body, const std::string& message) {
                OnInitializeAnswered(success, body, message);
            });
}

void CDebugClient::OnInitializeAnswered(bool success, const Json& body, const std::string& message) {
    if (!success) {
        Refuse(message);
        // The session ends when the adapter answers the disconnect, not here.
        Stop();
        return;
    }
    m_capabilities = ReadCapabilities(body);
    Request("launch", m_launch, [this](bool launched, const Json&, const std::string& why) {
        // Success needs no step here, as the setup goes on from the `initialized` event.
        if (launched) return;
        Refuse(why);
        Stop();
    });
}

// The program is loaded: its breakpoints go in before it starts.
void CDebugClient::OnInitialized() {
    for (const std::string& file : m_breakpoints.Files()) SendBreakpoints(file);
    Request("setExceptionBreakpoints", {{"filters", Json::array({"errors"})}});
    m_awaitingRun = true;
    // Goes last, since it tells the adapter that the configuration is complete and the program may
    // run. Its answer releases the input typed while the session was starting.
    Request("configurationDone", Json::object(), [this](bool, const Json&, const std::string&) { RunAnswered(); });
    SetState(State::Running);
}

// The adapter looks for a pause only once the run has begun, which its answer to the command says; a pause asked
// for before that would wait behind a run that may never end.
void CDebugClient::RunAnswered() {
    // Cleared first, or SendInput below would put each line back in the queue.
    m_awaitingRun = false;
    // If the program has already stopped again, the waiting lines stay queued for the next run.
    if (m_state != State::Running) return;
    // The queue is emptied before the walk, because SendInput may append to m_input.
    for (const std::string& line : std::exchange(m_input, {})) SendInput(line);
    if (std::exchange(m_pauseWanted, false)) Request("pause", {{"threadId", m_stop.threadId}});
}

// The adapter takes a line of the debug console ("repl") as input while the program runs.
void CDebugClient::SendInput(const std::string& line) {
    if (m_state == State::Idle || m_state == State::Ended) return;
    if (m_state != State::Running || m_awaitingRun) m_input.push_back(line);
    else Request("evaluate", {{"expression", line}, {"context", "repl"}});
}

void CDebugClient::SendBreakpoints(const std::string& file) {
    if (m_state == State::Idle || m_state == State::Ended) return;
    // Sends the file's whole set, which replaces the one the adapter holds; an empty set therefore
    // removes them all. The file name is captured by value, as the answer comes after this call
    // has returned.
    Request("setBreakpoints", m_breakpoints.SetBreakpointsArguments(file),
            [this, file](bool success, const Json& body, const std::string&) {
                if (success) m_breakpoints.ApplyResponse(file, body);
                if (m_events.breakpointsChanged) m_events.breakpointsChanged();
            });
}

// The state stays as it is until the call stack arrives, so that a listener told of the stop finds
// the frames already there. m_stop is filled first because its thread id goes into this request
// and the later run commands.
void CDebugClient::OnStopped(const Json& body) {
    m_stop = ReadStop(body);
    ForgetRunTo();
    Request("stackTrace", {{"threadId", m_stop.threadId}, {"startFrame", 0}, {"levels", kMostFrames}},
            [this](bool success, const Json& frames, const std::string&) { OnStackTrace(success, frames); });
}

void CDebugClient::OnStackTrace(bool success, const Json& body) {
    // A failed request leaves the stack empty but still counts as a stop, so the user can go on.
    m_frames = success ? ReadFrames(body) : std::vector<DebugFrameRow>{};
    SetState(State::Stopped);
    if (m_events.stopped) m_events.stopped();
    RequestHistory();
}

void CDebugClient::RequestHistory() {
    Request("kestrelHistory", {{"count", kHistoryShown}}, [this](bool success, const Json& body, const std::string&) {
        m_history = success ? ReadHistory(body) : DebugHistoryView{};
        if (m_events.historyChanged) m_events.historyChanged();
    });
}

// The program runs as soon as the command is sent: an adapter need not say `continued` for a command of ours.
void CDebugClient::Resume(const std::string& command, Json arguments) {
    if (m_state != State::Stopped) return;
    arguments["threadId"] = m_stop.threadId;
    SetState(State::Running);
    m_awaitingRun = true;
    Request(command, arguments, [this, command](bool success, const Json&, const std::string& message) {
        RunAnswered();
        if (success) return;
        // An adapter that gives no reason is reported by the command's name, for instance
        // "stepIn".
        Refuse(message.empty() ? command : message);
        // Back to Stopped only if nothing else has changed the state meanwhile, such as the end of
        // the session. The frames were not cleared on resuming, so they can be shown again.
        if (m_state == State::Running) SetState(State::Stopped);
    });
}

void CDebugClient::Continue() { Resume("continue"); }
void CDebugClient::Next() { Resume("next"); }
void CDebugClient::StepIn() { Resume("stepIn"); }
void CDebugClient::StepOut() { Resume("stepOut"); }
void CDebugClient::StepBack() {
    // One capability covers both backward commands in the protocol. Without it the command does
    // nothing and reports no refusal.
    if (m_capabilities.stepBack) Resume("stepBack");
}
void CDebugClient::ReverseContinue() {
    if (m_capabilities.stepBack) Resume("reverseContinue");
}

void CDebugClient::Pause() {
    if (m_state != State::Running) return;
    // A flag rather than a queue: several pauses asked for before the answer become one request.
    if (m_awaitingRun) m_pauseWanted = true;
    else Request("pause", {{"threadId", m_stop.threadId}});
}

// The answer ends the session whether it reports success or failure; should none come,
// TransportClosed ends it.
void CDebugClient::Stop() {
    if (m_state == State::Idle || m_state == State::Ended) return;
    Request("disconnect", {{"terminateDebuggee", true}}, [this](bool, const Json&, const std::string&) {
        SetState(State::Ended);
    });
}

// The extra breakpoint goes with the file's own ones for this run only; the next stop sends the file's own again.
void CDebugClient::RunTo(const std::string& file, int line) {
    if (m_state != State::Stopped) return;
    m_runToFile = file;
    // Must precede Continue, or the program could run past the line. No reply is given, so the
    // placements of the file's own breakpoints stay as they were.
    Request("setBreakpoints", m_breakpoints.SetBreakpointsArguments(file, line));
    Continue();
}

void CDebugClient::ForgetRunTo() {
    if (m_runToFile.empty()) return;
    // The name is moved out and the member cleared before sending, so that later stops do not send
    // the file again.
    const std::string file = std::move(m_runToFile);
    m_runToFile.clear();
    SendBreakpoints(file);
}

// Takes two requests: gotoTargets lists the possible places on the line, and the id of the first
// goes into goto. Resume checks the state again, because the program may have been set going
// before the first answer came.
void CDebugClient::JumpTo(const std::string& file, int line) {
    if (m_state != State::Stopped) return;
    Request("gotoTargets", {{"source", {{"path", file}}}, {"line", line}},
            [this](bool success, const Json& body, const std::string& message) {
                const Json& targets = Field(body, "targets");
                if (!success || !targets.is_array() || targets.empty()) {
                    Refuse(message);
                    return;
                }
                Resume("goto", {{"targetId", NumberField(targets[0], "id")}});
            });
}

// The adapter's dataId, not the name, decides whether the variable is already watched, so
// variables with the same name but different ids are kept apart.
void CDebugClient::ToggleDataBreakpoint(std::int64_t container, const std::string& name) {
    if (m_state != State::Stopped) return;
    Request("dataBreakpointInfo", {{"variablesReference", container}, {"name", name}},
            [this, name](bool success, const Json& body, const std::string& message) {
                const Json& id = Field(body, "dataId");
                // A null dataId is how the protocol says that a variable cannot be watched; the
                // description then holds the reason.
                if (!success || !id.is_string()) {
                    Refuse(success ? TextField(body, "description") : message);
                    return;
                }
                const auto known = std::find(m_dataBreakpointIds.begin(), m_dataBreakpointIds.end(), id.get<std::string>());
                if (known != m_dataBreakpointIds.end()) {
                    // Both lists share their indexes, so they change together. The name goes first
                    // because its index comes from `known`, which the next erase invalidates.
                    m_dataBreakpointNames.erase(m_dataBreakpointNames.begin() + (known - m_dataBreakpointIds.begin()));
                    m_dataBreakpointIds.erase(known);
                } else {
                    m_dataBreakpointIds.push_back(id.get<std::string>());
                    m_dataBreakpointNames.push_back(name);
                }
                SendDataBreakpoints();
            });
}

void CDebugClient::SendDataBreakpoints() {
    Json watched = Json::array();
    // The request replaces the adapter's whole set, so every remaining watch is sent each time.
    for (const std::string& id : m_dataBreakpointIds) watched.push_back({{"dataId", id}, {"accessType", "write"}});
    Request("setDataBreakpoints", {{"breakpoints", watched}}, [this](bool, const Json&, const std::string&) {
        if (m_events.breakpointsChanged) m_events.breakpointsChanged();
    });
}

// A failure gives an empty list. The callback is not called at all when no session runs or the
// transport closes before the answer; the same holds for Variables.
void CDebugClient::Scopes(int frameId, std::function<void(const std::vector<DebugScopeRow>&)> answer) {
    Request("scopes", {{"frameId", frameId}}, [answer = std::move(answer)](bool success, const Json& body, const std::string&) {
        answer(success ? ReadScopes(body) : std::vector<DebugScopeRow>{});
    });
}

void CDebugClient::Variables(std::int64_t reference, std::function<void(const std::vector<DebugVariableRow>&)> answer) {
    Request("variables", {{"variablesReference", reference}},
            [answer = std::move(answer)](bool success, const Json& body, const std::string&) {
                answer(success ? ReadVariables(body) : std::vector<DebugVariableRow>{});
            });
}

void CDebugClient::SetVariable(std::int64_t container, const std::string& name, const std::string& value, Reply reply) {
    Request("setVariable", {{"variablesReference", container}, {"name", name}, {"value", value}}, std::move(reply));
}

void CDebugClient::Evaluate(const std::string& expression, int frameId, const std::string& context, Reply reply) {
    Json arguments = {{"expression", expression}, {"context", context}};
    // Without a frame the protocol evaluates in the global scope, so 0 or below leaves the field
    // out.
    if (frameId > 0) arguments["frameId"] = frameId;
    Request("evaluate", arguments, std::move(reply));
}

void CDebugClient::SetState(State state) {
    // The session's data is cleared before listeners are told, so they find no stale frames,
    // watches or placements. The history and the exit code stay readable until the next Start.
    if (state == State::Ended) {
        m_awaitingRun = m_pauseWanted = false;
        m_input.clear();
        m_dataBreakpointIds.clear();
        m_dataBreakpointNames.clear();
        m_frames.clear();
        m_runToFile.clear();
        m_breakpoints.ForgetPlacement();
    }
    // Repeated endings, such as `terminated` followed by the answer to disconnect, notify only
    // once.
    if (state == m_state) return;
    m_state = state;
    if (m_events.stateChanged) m_events.stateChanged();
}

void CDebugClient::Refuse(const std::string& message) {
    if (m_events.refused) m_events.refused(message);
}
