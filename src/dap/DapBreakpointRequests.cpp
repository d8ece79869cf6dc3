// Breakpoints (on lines, with conditions, hit conditions and log messages), the run-time error stop, and jumps
// to another statement of the same procedure.
#include "dap/DapSession.h"

#include "vm/InstructionSet.h"

Json CDapSession::SourceOf(std::uint32_t file) const {
    const std::string& path = m_engine->Info().FileName(file);
    // Without a slash, find_last_of gives npos, and adding one wraps to 0, so the whole path
    // becomes the name.
    return {{"name", path.substr(path.find_last_of('/') + 1)}, {"path", path}};
}

Json CDapSession::PlaceBreakpoint(const std::string& path, const Json& wanted) {
    BreakpointRequest request;
    request.file = path;
    request.line = static_cast<std::int32_t>(NumberField(wanted, "line"));
    request.condition = TextField(wanted, "condition");
    request.hitCondition = TextField(wanted, "hitCondition");
    request.logMessage = TextField(wanted, "logMessage");
    const Breakpoint& placed = m_engine->Breakpoints().Add(request);
    // A verified breakpoint reports the line it was placed on, which may differ from the one asked
    // for; an unverified one echoes the request.
    Json answer = {{"id", placed.id}, {"verified", placed.verified}, {"line", placed.verified ? placed.line : request.line}};
    if (!placed.message.empty()) answer["message"] = placed.message;
    // Only a verified breakpoint has its address looked up, as the statement found there is
    // dereferenced at once.
    if (placed.verified) answer["source"] = SourceOf(m_engine->Info().StatementAt(placed.address)->file);
    return answer;
}

// A file's breakpoints are replaced whole, as the protocol sends them.
void CDapSession::SetBreakpoints(const Json& request) {
    const Json& arguments = Field(request, "arguments");
    const std::string path = TextField(Field(arguments, "source"), "path", TextField(Field(arguments, "source"), "name"));
    // Breakpoints live in the engine, so before a launch there is nowhere to put them.
    if (m_engine == nullptr) {
        m_channel.Fail(request, "launch the program before setting breakpoints");
        return;
    }
    if (path.empty()) {
        m_channel.Fail(request, "setBreakpoints needs the source's path");
        return;
    }
    // Clearing comes before adding, so an empty list simply removes the file's breakpoints. The
    // answers keep the order of the request's entries.
    m_engine->Breakpoints().ClearFile(path);
    Json placed = Json::array();
    for (const Json& wanted : Field(arguments, "breakpoints"))
        if (wanted.is_object()) placed.push_back(PlaceBreakpoint(path, wanted));
    m_channel.Respond(request, {{"breakpoints", placed}});
}

void CDapSession::SetExceptionBreakpoints(const Json& request) {
    // Starts from off, so a request that does not name the "errors" filter turns the stop off
    // again.
    m_stopOnErrors = false;
    for (const Json& filter : Field(Field(request, "arguments"), "filters"))
        if (filter.is_string() && filter.get<std::string>() == "errors") m_stopOnErrors = true;
    m_channel.Respond(request);
}

// The statement a line of the current procedure resolves to; its address is the target's id (plus one).
void CDapSession::GotoTargets(const Json& request) {
    if (!RequireStopped(request)) return;
    const Json& arguments = Field(request, "arguments");
    std::uint32_t address = 0;
    std::int32_t line = 0;
    const std::string path = TextField(Field(arguments, "source"), "path", TextField(Field(arguments, "source"), "name"));
    const auto wanted = static_cast<std::int32_t>(NumberField(arguments, "line"));
    const std::uint32_t pc = m_engine->Target().Register(isa::RP);
    Json targets = Json::array();
    // A line that resolves to nothing, or into another procedure, gives an empty list rather than
    // a failure.
    if (m_engine->Breakpoints().Resolve(path, wanted, address, line) &&
        m_engine->Info().ProcedureAt(address) == m_engine->Info().ProcedureAt(pc))
        targets.push_back({{"id", std::int64_t(address) + 1}, {"label", "line " + std::to_string(line)}, {"line", line}});
    m_channel.Respond(request, {{"targets", targets}});
}

// Only to a statement start of the same procedure: its frame is the one the program stands in.
void CDapSession::Goto(const Json& request) {
    if (!RequireStopped(request)) return;
    // A jump changes the machine's registers, so it is refused while the engine shows a past
    // state.
    if (m_engine->InPast()) {
        m_channel.Fail(request, kInThePast);
        return;
    }
    const std::int64_t id = NumberField(Field(request, "arguments"), "targetId");
    const std::uint32_t pc = m_engine->Target().Register(isa::RP);
    const auto address = static_cast<std::uint32_t>(id - 1);
    // The range test comes first, so the narrowed address is used only when the id fits 32 bits.
    // The id comes from the client, so the statement and procedure checks are made again here. A
    // program stopped by an exception is not moved either.
    if (id < 1 || id > std::int64_t(UINT32_MAX) || !m_engine->Info().IsStatementStart(address) ||
        m_engine->Info().ProcedureAt(address) != m_engine->Info().ProcedureAt(pc) ||
        m_stop.reason == StopReason::Exception) {
        m_channel.Fail(request, "that is no statement of the current procedure to go to");
        return;
    }
    // The program does not run here; only its position changes. The engine is told of the change,
    // and the request is answered before the new stop is reported.
    m_engine->Target().SetRegister(isa::RP, address);
    m_engine->NoteUserChange();
    m_channel.Respond(request);
    // The new stop starts as a copy of the old one, so fields not set below carry over.
    StopEvent event = m_stop;
    event.reason = StopReason::Step;
    event.address = address;
    event.statement = m_engine->Info().StatementAt(address);
    m_stop = event;
    // Taken after the register was set, so the top frame shows the new statement. The containers
    // built up for the earlier stop are dropped with the old frames.
    m_frames = m_engine->CallStack();
    m_containers.clear();
    ReportStop("goto");
}
