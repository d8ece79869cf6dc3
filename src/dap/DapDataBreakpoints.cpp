// Data breakpoints: a variable's value (a number, a text) watched at its address; a run with any of them goes
// statement by statement (CDebugEngine::ContinueWatching) and stops after the statement that changed one.
#include "dap/DapSession.h"

#include <cstdio>
#include <cstdlib>

#include "debug/DebugValue.h"

namespace {

constexpr int kFirstWatchId = 1000000;  // apart from the line breakpoints' ids

// "A(1, 2)" -> its indexes; a plain name has none.
std::vector<std::int32_t> IndexesIn(const std::string& name) {
    std::vector<std::int32_t> indexes;
    std::size_t open = name.find('(');
    // "A(1, 2)" starts at "1, 2)": strtol takes 1, the separators are skipped, then it takes 2 and
    // the ')' ends the loop. Without a '(' the text is empty and the loop does not run.
    for (const char* at = open == std::string::npos ? "" : name.c_str() + open + 1; *at && *at != ')';) {
        char* end = nullptr;
        indexes.push_back(static_cast<std::int32_t>(std::strtol(at, &end, 10)));
        // Something that is not a number, as in "A(I)", drops all the indexes, so WatchedPlace
        // refuses an array element written that way.
        if (end == at) return {};
        for (at = end; *at == ',' || *at == ' ';) ++at;
    }
    return indexes;
}

}  // namespace

// The variable a client asks about: by name in a scope (or an array's element), else by name in the frame.
bool CDapSession::WatchedPlace(const Json& arguments, std::string& name, VariablePlace& place, std::uint32_t& element) {
    name = TextField(arguments, "name");
    const std::int64_t reference = NumberField(arguments, "variablesReference");
    const DebugFrame* frame = m_frames.empty() ? nullptr : &m_frames.front();
    // References count from 1, so reference 3 is m_containers[2]; 0 or one out of range leaves no
    // container, and the first frame is used.
    const Container* container = reference >= 1 && reference <= std::int64_t(m_containers.size())
                                     ? &m_containers[std::size_t(reference - 1)] : nullptr;
    if (container && container->kind == Container::Kind::Registers) return false;
    if (container && !m_frames.empty()) frame = &m_frames[container->frame];
    FrameVariables variables = m_engine->VariablesOf(frame);
    element = 0;
    const std::vector<std::int32_t> indexes = IndexesIn(name);
    if (!variables.Find(name.substr(0, name.find('(')), place)) return false;
    // A plain variable must come without indexes and an array with indexes that ElementOf accepts;
    // a whole array cannot be watched.
    if (!place.variable->IsArray()) return indexes.empty();
    return !indexes.empty() && FrameVariables::ElementOf(*place.variable, indexes, element);
}

void CDapSession::DataBreakpointInfo(const Json& request) {
    if (!RequireStopped(request)) return;
    std::string name;
    VariablePlace place;
    std::uint32_t element = 0;
    if (!WatchedPlace(Field(request, "arguments"), name, place, element)) {
        m_channel.Respond(request, {{"dataId", nullptr}, {"description", "only a variable or an array's element can be watched"}});
        return;
    }
    char id[96];
    // Elements are four bytes apart: base 0x2000, element 3 and type 1 give "200c:1:", to which
    // the name is added.
    std::snprintf(id, sizeof id, "%x:%d:", place.base + element * 4, static_cast<int>(place.variable->type));
    m_channel.Respond(request, {{"dataId", id + name}, {"description", name + " changes"},
                                {"accessTypes", Json::array({"write"})}, {"canPersist", false}});
}

// The value as comparable bytes: the four raw ones, then for a string the text they refer to. A
// new reference and a new text behind the same reference both count as a change.
std::string CDapSession::WatchedValue(const Watch& watch) const {
    std::uint8_t bytes[4] = {};
    if (!m_engine->Target().ReadMemory(watch.address, bytes, 4)) return "(outside memory)";
    std::string text(reinterpret_cast<const char*>(bytes), 4);
    std::string string;
    std::int32_t slot = -1;
    // Low byte first: 2C 01 00 00 is 300. The top byte is made unsigned so that its shift cannot
    // overflow an int.
    const auto reference = static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t(bytes[3]) << 24);
    if (watch.type == DebugType::String && m_engine->Target().ReadString(reference, string, slot)) text += string;
    return text;
}

// A dataId is "ADDRESS:TYPE:NAME", as DataBreakpointInfo made it.
void CDapSession::SetDataBreakpoints(const Json& request) {
    if (!RequireStopped(request)) return;
    m_watches.clear();
    Json placed = Json::array();
    for (const Json& wanted : Field(Field(request, "arguments"), "breakpoints")) {
        const std::string dataId = TextField(wanted, "dataId");
        char* end = nullptr;
        Watch watch;
        watch.address = static_cast<std::uint32_t>(std::strtoul(dataId.c_str(), &end, 16));
        const long type = *end == ':' ? std::strtol(end + 1, &end, 10) : -1;
        // The sum is made in 64 bits: in 32, address FFFFFFFE plus 4 would wrap to 2 and pass.
        const bool valid = type >= 0 && type <= 2 && *end == ':' && std::uint64_t(watch.address) + 4 <= m_engine->Target().MemorySize();
        // Numbered by position in the answer, refused ones included: the second one wanted is
        // 1000001 even when the first is not valid.
        watch.id = kFirstWatchId + static_cast<int>(placed.size());
        placed.push_back({{"id", watch.id}, {"verified", valid}});
        if (!valid) continue;
        watch.type = static_cast<DebugType>(type);
        watch.name = end + 1;
        watch.seen = WatchedValue(watch);
        m_watches.push_back(watch);
    }
    m_channel.Respond(request, {{"breakpoints", placed}});
}

// Every watch looked at again; the ones that changed are this stop's.
bool CDapSession::WatchesChanged() {
    m_watchesHit.clear();
    for (Watch& watch : m_watches) {
        std::string now = WatchedValue(watch);
        if (now == watch.seen) continue;
        watch.seen = std::move(now);
        m_watchesHit.push_back(watch.id);
    }
    return !m_watchesHit.empty();
}

void CDapSession::ContinueWatching(const Json& request) {
    if (!RequireStopped(request)) return;
    if (m_stop.reason == StopReason::Exception) {
        Resume(request, &CDebugEngine::Continue);
        return;
    }
    // Cleared before m_running is set: Intercept interrupts only a running program, so this cannot
    // wipe out a pause meant for this run.
    m_machine.Input().Resume();
    m_running = true;
    m_channel.Respond(request, {{"allThreadsContinued", true}});
    // Taken afresh, as a value may have changed while no watch was checked, for example during a
    // step; that must not stop this run.
    for (Watch& watch : m_watches) watch.seen = WatchedValue(watch);
    Run([this] { return m_engine->ContinueWatching([this] { return WatchesChanged(); }); });
}
