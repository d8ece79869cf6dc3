/*
 * Takes a client's messages and moves the debug session through its phases. HandleMessage checks
 * the envelope and Dispatch finds the handler by command; initialize, launch and configurationDone
 * lead in that order from Fresh through Initialized and Launched to Running. A handler that runs
 * the program stays in Run until the next stop, and Intercept deals with messages that arrive
 * meanwhile: it feeds input or asks for a pause or an end. m_running, m_pausePending and
 * m_endRequested carry this between the two sides.
 */
#include "dap/DapSession.h"

#include <filesystem>
#include <system_error>

#include "dap/DapBuild.h"

CDapSession::CDapSession(DapMachine& machine, CDapChannel& channel, std::string kestrel)
    : m_machine(machine), m_channel(channel), m_kestrel(std::move(kestrel)) {}

CDapSession::~CDapSession() = default;

const std::map<std::string, CDapSession::Handler>& CDapSession::Handlers() {
    static const std::map<std::string, Handler> kHandlers = {
        {"initialize", &CDapSession::Initialize},
        {"launch", &CDapSession::Launch},
        {"configurationDone", &CDapSession::ConfigurationDone},
        {"setBreakpoints", &CDapSession::SetBreakpoints},
        {"setExceptionBreakpoints", &CDapSession::SetExceptionBreakpoints},
        {"dataBreakpointInfo", &CDapSession::DataBreakpointInfo},
        {"setDataBreakpoints", &CDapSession::SetDataBreakpoints},
        {"threads", &CDapSession::Threads},
        {"stackTrace", &CDapSession::StackTrace},
        {"scopes", &CDapSession::Scopes},
        {"variables", &CDapSession::Variables},
        {"setVariable", &CDapSession::SetVariable},
        {"evaluate", &CDapSession::Evaluate},
        {"continue", &CDapSession::Continue},
        {"next", &CDapSession::Next},
        {"stepIn", &CDapSession::StepIn},
        {"stepOut", &CDapSession::StepOut},
        {"stepBack", &CDapSession::StepBack},
        {"reverseContinue", &CDapSession::ReverseContinue},
        {"kestrelHistory", &CDapSession::KestrelHistory},
        {"pause", &CDapSession::Pause},
        {"gotoTargets", &CDapSession::GotoTargets},
        {"goto", &CDapSession::Goto},
        {"disconnect", &CDapSession::Disconnect},
        {"terminate", &CDapSession::Terminate},
    };
    return kHandlers;
}

void CDapSession::HandleMessage(const std::string& body) {
    // Without exceptions: broken text comes back as a discarded value, answered with request_seq 0
    // since no number can be read from it.
    const Json message = Json::parse(body, nullptr, false);
    if (message.is_discarded()) {
        m_channel.Fail(Json::object(), "the message is not JSON");
        return;
    }
    if (!message.is_object() || TextField(message, "type") != "request" || !Field(message, "command").is_string()) {
        m_channel.Fail(message, "the message is not a request (an object with type \"request\" and a command)");
        return;
    }
    Dispatch(message);
}

void CDapSession::HandleUnreadable() { m_channel.Fail(Json::object(), "a message without a usable Content-Length header"); }

void CDapSession::Dispatch(const Json& request) {
    const std::string command = TextField(request, "command");
    auto handler = Handlers().find(command);
    // Looked up before the phase is checked, so a misspelled command is named as unknown even in a
    // fresh session.
    if (handler == Handlers().end()) {
        m_channel.Fail(request, "unknown command '" + command + "'");
        return;
    }
    if (m_phase == Phase::Fresh && command != "initialize") {
        m_channel.Fail(request, "the session is not initialized: send initialize first");
        return;
    }
    if (!Field(request, "arguments").is_null() && !Field(request, "arguments").is_object()) {
        m_channel.Fail(request, "the arguments of " + command + " are not an object");
        return;
    }
    (this->*handler->second)(request);
}

// Only what the engine really does is claimed.
void CDapSession::Initialize(const Json& request) {
    if (m_phase != Phase::Fresh) {
        m_channel.Fail(request, "the session is initialized already");
        return;
    }
    m_phase = Phase::Initialized;
    m_channel.Respond(request, {
        {"supportsConfigurationDoneRequest", true},
        {"supportsConditionalBreakpoints", true},
        {"supportsHitConditionalBreakpoints", true},
        {"supportsLogPoints", true},
        {"supportsEvaluateForHovers", true},
        {"supportsSetVariable", true},
        {"supportsTerminateRequest", true},
        {"supportsGotoTargetsRequest", true},
        {"supportsDataBreakpoints", true},
        {"supportsStepBack", m_machine.KeepsHistory()},
        {"supportsRestartRequest", false},
        {"exceptionBreakpointFilters",
         Json::array({{{"filter", "errors"}, {"label", "Run-time errors"}, {"default", true},
                       {"description", "Stop at the statement that fails with a run-time error"}}})},
    });
}

bool CDapSession::PrepareProgram(const Json& arguments, std::string& image, std::string& error) {
    std::string program = TextField(arguments, "program");
    if (program.empty()) {
        error = "launch needs the program's path (\"program\")";
        return false;
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(program, ec);
    if (!ec) program = absolute.lexically_normal().string();
    image = program;
    const std::string extension = std::filesystem::path(program).extension().string();
    // Files with another extension, ".Bas" among them, go to the machine as they are, without a
    // build.
    if (extension != ".bas" && extension != ".BAS") return true;
    std::string messages;
    const bool built = BuildSource(m_kestrel, program, messages);
    if (!messages.empty()) m_channel.Output("console", messages);
    image = ImageOfSource(program);
    if (!built) error = "the build of " + program + " failed" + (messages.empty() ? "" : ":\n" + messages);
    return built;
}

void CDapSession::Launch(const Json& request) {
    if (m_phase != Phase::Initialized) {
        m_channel.Fail(request, "a program is launched already");
        return;
    }
    const Json& arguments = Field(request, "arguments");
    std::string image, error;
    // The machine loads only after preparation succeeded. On failure the phase stays Initialized,
    // so the client can launch again.
    if (!PrepareProgram(arguments, image, error) || !m_machine.Load(image, FlagField(arguments, "console"), error)) {
        m_channel.Fail(request, error);
        return;
    }
    // A missing list adds nothing, entries that are not strings are skipped, and a lone string
    // counts as one line, because the JSON library iterates a scalar as one element.
    for (const Json& line : Field(arguments, "input"))
        if (line.is_string()) m_machine.Input().Add(line.get<std::string>());
    m_stopOnEntry = FlagField(arguments, "stopOnEntry");
    m_engine = std::make_unique<CDebugEngine>(m_machine.Target(), m_machine.Info());
    m_engine->SetOutput([this](const std::string& text) { m_channel.Output("console", text + "\n"); });
    m_phase = Phase::Launched;
    m_channel.Respond(request);
    if (m_machine.Info().Statements().empty())
        m_channel.Output("console", "no debug information for this program: stepping goes by instruction\n");
    // Invites the client to send its breakpoints and then configurationDone; by now the engine
    // exists.
    m_channel.Event("initialized");
}

void CDapSession::ConfigurationDone(const Json& request) {
    // In another phase it is only acknowledged, so a repeated one cannot start the program twice.
    if (m_phase != Phase::Launched) {
        m_channel.Respond(request);
        return;
    }
    m_phase = Phase::Running;
    m_machine.Input().Resume();
    // Set before the answer, so that Intercept already sees a run when the client reacts to it.
    m_running = true;
    m_channel.Respond(request);
    Run([this] { return m_engine->Start(m_stopOnEntry); });
}

void CDapSession::Threads(const Json& request) {
    Json threads = Json::array();
    // The one thread has the id that the stopped events carry; before the start and after the end
    // the list is empty.
    if (m_phase == Phase::Running) threads.push_back({{"id", 1}, {"name", "main"}});
    m_channel.Respond(request, {{"threads", threads}});
}

void CDapSession::Terminate(const Json& request) {
    m_channel.Respond(request);
    // If Run has already ended the program on this request, EndProgram finds the phase Ended and
    // sends no second terminated event.
    EndProgram();
}

void CDapSession::Disconnect(const Json& request) {
    m_channel.Respond(request);
    m_machine.Input().End();
    m_finished = true;
}

void CDapSession::ClientGone() {
    m_machine.Input().End();
    m_finished = true;
}

// True means the message is fully answered here; false leaves it to be dispatched, even after it
// has asked for a pause or an end.
bool CDapSession::Intercept(const Json& message) {
    if (!m_running || TextField(message, "type") != "request") return false;
    const std::string command = TextField(message, "command");
    const Json& arguments = Field(message, "arguments");
    // While the program runs, text typed into the debug console is its INPUT, not an expression to
    // evaluate.
    if (command == "evaluate" && TextField(arguments, "context") == "repl") {
        m_machine.Input().Add(TextField(arguments, "expression"));
        m_channel.Respond(message, {{"result", ""}, {"variablesReference", 0}});
        return true;
    }
    if (command == "terminate" || command == "disconnect") {
        // Set before the pause request: Run looks at it when the engine returns and then ends the
        // program instead of reporting a stop.
        m_endRequested = true;
        m_machine.Input().End();
    }
    if (command == "pause" || m_endRequested) {
        m_pausePending = true;
        // Both are needed: RequestPause is for an engine that is executing, Interrupt for a read
        // waiting in the input queue.
        m_engine->RequestPause();
        m_machine.Input().Interrupt();
    }
    return false;
}

// Repeats a pause that has not taken effect yet; Run clears m_pausePending once the engine
// returns, which ends the repeating.
void CDapSession::KeepPausing() {
    if (!m_running || !m_pausePending) return;
    m_engine->RequestPause();
    m_machine.Input().Interrupt();
}
