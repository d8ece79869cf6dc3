// Running the program: the requests that resume it, and how each stop of the engine is told to the client.
#include "dap/DapSession.h"

#include "debug/DebugValue.h"

bool CDapSession::RequireStopped(const Json& request) {
    if (m_phase == Phase::Running) return true;
    m_channel.Fail(request, m_phase == Phase::Ended ? "the program has ended" : "the program is not running");
    return false;
}

void CDapSession::Continue(const Json& request) {
    if (m_watches.empty()) Resume(request, &CDebugEngine::Continue);
    else ContinueWatching(request);
}
void CDapSession::Next(const Json& request) { Resume(request, &CDebugEngine::StepOver); }
void CDapSession::StepIn(const Json& request) { Resume(request, &CDebugEngine::StepIn); }
void CDapSession::StepOut(const Json& request) { Resume(request, &CDebugEngine::StepOut); }

// A pause that reaches here found the program stopped already (a running one was asked in Intercept).
void CDapSession::Pause(const Json& request) {
    if (RequireStopped(request)) m_channel.Respond(request);
}

void CDapSession::Resume(const Json& request, StopEvent (CDebugEngine::*command)()) {
    if (!RequireStopped(request)) return;
    // After a run-time error the program cannot go on: resuming ends it.
    if (m_stop.reason == StopReason::Exception) {
        m_channel.Respond(request, {{"allThreadsContinued", true}});
        Finish(m_stop);
        return;
    }
    // Running before the answer goes out: a pause or terminate the client sends on it must find the run.
    m_machine.Input().Resume();
    m_running = true;
    m_channel.Respond(request, {{"allThreadsContinued", true}});
    CDebugEngine& engine = *m_engine;
    Run([&engine, command] { return (engine.*command)(); });
}

void CDapSession::Run(const std::function<StopEvent()>& command) {
    m_frames.clear();
    m_containers.clear();
    m_watchesHit.clear();
    m_running = true;
    StopEvent event = command();
    m_running = false;
    m_pausePending = false;
    if (m_endRequested) {
        EndProgram();
        return;
    }
    Report(event);
}

void CDapSession::Report(const StopEvent& event) {
    m_stop = event;
    m_frames = m_engine->CallStack();
    switch (event.reason) {
    case StopReason::Entry: ReportStop("entry"); break;
    case StopReason::Step:
        if (m_watchesHit.empty()) ReportStop("step");
        else ReportStop("data breakpoint", {{"hitBreakpointIds", m_watchesHit}});
        break;
    case StopReason::Pause: ReportStop("pause"); break;
    case StopReason::Breakpoint: ReportStop("breakpoint", {{"hitBreakpointIds", {event.breakpointId}}}); break;
    case StopReason::Exception: {
        std::string text = m_machine.ErrorText();
        if (text.empty()) text = "run-time error " + std::to_string(event.errorCode);
        if (!m_stopOnErrors) {
            Finish(event);
            break;
        }
        ReportStop("exception", {{"description", text}, {"text", text}});
        break;
    }
    case StopReason::Exited:
    case StopReason::Ended: Finish(event); break;
    }
}

void CDapSession::ReportStop(const std::string& reason, const Json& extra) {
    Json body = {{"reason", reason}, {"threadId", 1}, {"allThreadsStopped", true}};
    body.update(extra);
    m_channel.Event("stopped", body);
}

// The end of the program: a run-time error's text on stderr (as the runner prints it), then exited and
// terminated.
void CDapSession::Finish(const StopEvent& event) {
    int code = event.reason == StopReason::Exited ? 0 : 1;
    if (event.reason == StopReason::Exception) {
        const std::string text = m_machine.ErrorText();
        if (!text.empty()) m_channel.Output("stderr", text.back() == '\n' ? text : text + "\n");
    }
    m_phase = Phase::Ended;
    m_machine.Input().End();
    m_channel.Event("exited", {{"exitCode", code}});
    m_channel.Event("terminated");
}

// Ended on request: whatever the program was doing stops where it is.
void CDapSession::EndProgram() {
    m_endRequested = false;
    m_machine.Input().End();
    if (m_phase == Phase::Ended) return;
    const bool started = m_phase == Phase::Running;
    m_phase = Phase::Ended;
    if (started) m_channel.Event("exited", {{"exitCode", 1}});
    m_channel.Event("terminated");
}
