// The execution history over the protocol: stepBack and reverseContinue move the stopped program into its past,
// which every other request then shows, and kestrelHistory lists the statements kept for the IDE's History pane:
//
//   request   kestrelHistory  { "count"?: number }   the newest `count` entries (all kept when left out)
//   response  { "entries": [ { "index", "file", "line", "column", "variable"?, "value"?, "fast"? } ],   oldest first
//               "position": number }   the index of the statement shown now; the newest index + 1 when live
//
// Full-speed runs are filled in statement by statement first, as far as they can be gone over again; "fast":
// true marks an entry that still stands for a stretch run at full speed.
#include "dap/DapSession.h"

#include <algorithm>

const char* const CDapSession::kInThePast =
    "the program shows an earlier state from its history: step forward or continue to come back to where it stands";

void CDapSession::StepBack(const Json& request) { Travel(request, &CDebugEngine::StepBack); }
void CDapSession::ReverseContinue(const Json& request) { Travel(request, &CDebugEngine::ReverseContinue); }

// Nothing runs: the engine puts an earlier state into the machine and the stop is told as any other.
void CDapSession::Travel(const Json& request, StopEvent (CDebugEngine::*command)()) {
    if (!RequireStopped(request)) return;
    if (!m_engine->History().Kept()) {
        m_channel.Fail(request, "a program on a board keeps no execution history: its memory is read over the link");
        return;
    }
    m_channel.Respond(request);
    CDebugEngine& engine = *m_engine;
    Run([&engine, command] { return (engine.*command)(); });
}

void CDapSession::KestrelHistory(const Json& request) {
    if (!RequireStopped(request)) return;
    const Json& count = Field(Field(request, "arguments"), "count");
    m_engine->DetailHistory();
    const CExecutionHistory& history = m_engine->History();
    std::size_t wanted = history.Size();
    if (!count.is_null()) {
        if (!count.is_number_integer() || count.get<std::int64_t>() < 0) {
            m_channel.Fail(request, "count is the number of newest entries wanted: 0 or more");
            return;
        }
        wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count.get<std::uint64_t>(), wanted));
    }
    Json entries = Json::array();
    for (std::size_t i = history.Size() - wanted; i < history.Size(); ++i) {
        const HistoryEntry& entry = history.At(i);
        Json item = {{"index", entry.index}, {"file", ""}, {"line", 0}, {"column", 0}};
        if (entry.statement != nullptr) {
            item["file"] = m_engine->Info().FileName(entry.statement->file);
            item["line"] = entry.statement->line;
            item["column"] = entry.statement->column;
        }
        if (!entry.variable.empty()) {
            item["variable"] = entry.variable;
            item["value"] = entry.value;
        }
        if (entry.fast) item["fast"] = true;
        entries.push_back(std::move(item));
    }
    m_channel.Respond(request, {{"entries", std::move(entries)}, {"position", history.Position()}});
}
