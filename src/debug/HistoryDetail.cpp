// Filling in the history's full-speed entries: the run is gone over again from the state before it, statement by
// statement (RunReplay.h), and its one entry gives way to one entry per statement.
#include <utility>

#include "debug/ExecutionHistory.h"
#include "debug/MachineState.h"
#include "debug/RunReplay.h"
#include "vm/InstructionSet.h"

// Where a replay of a fast entry begins: at one of its checkpoints (with the results taken before it), or at the
// state before the entry (checkpoint null).
struct CExecutionHistory::ReplayStart {
    const HistoryCheckpoint* checkpoint = nullptr;
    std::size_t firstResult = 0;
};

// From the end state of `fast` (which the machine holds) to where a replay of it begins.
void CExecutionHistory::GoToStart(const Change& fast, const ReplayStart& start) {
    if (start.checkpoint != nullptr) start.checkpoint->state.PutBack(m_target);
    else Apply(fast, true);
}

// The machine stands after entry `at` (the cursor at at + 1). Answers how many entries replaced it (0: none did);
// the machine then stands after the newest of them, in the same state.
std::size_t CExecutionHistory::Detail(std::size_t at) {
    Change& fast = m_entries[at];
    if (!fast.entry.fast || fast.settled) return 0;
    fast.settled = true;
    const DebugTarget::Stop stop = m_target.SavedStop();
    CRunReplay::Goal goal;
    goal.state = MachineState::Take(m_target);
    // The machine's stop belongs to the live end, after the newest entry; older entries ran on from theirs.
    const bool newest = at + 1 == m_entries.size();
    goal.atError = newest && m_target.State() == TargetState::RunError;
    goal.errorAddress = m_target.ErrorAddress();
    // After EXIT or the end of input there is nothing to look back on that the program's end does not show.
    if ((newest && stop.word != 0 && !goal.atError) || !goal.state.Valid() || !m_target.SetStop({})) return 0;
    ReplayStart start;
    std::uint64_t statements = 0;
    CExecutionHistory detail(m_target, m_info);
    const bool filled =
        ChooseReplayStart(fast, goal, start, statements) && RecordReplay(fast, goal, start, statements, detail);
    if (!filled) goal.state.PutBack(m_target);
    m_target.SetStop(stop);
    if (!filled || detail.m_entries.empty()) return 0;
    const std::size_t replacing = detail.m_entries.size();
    Splice(at, std::move(detail.m_entries), detail.m_trimmed > 0);
    return replacing;
}

// The first pass: counts the statements from the newest checkpoint, then the older, then the run's start, until
// a start has kMaxEntries of them after it (or an older one cannot be gone over within the limit). The machine
// stands at the goal after it.
bool CExecutionHistory::ChooseReplayStart(const Change& fast, const CRunReplay::Goal& goal, ReplayStart& chosen,
                                          std::uint64_t& statements) {
    std::vector<ReplayStart> starts;
    for (auto c = fast.checkpoints.rbegin(); c != fast.checkpoints.rend(); ++c) starts.push_back({&*c, c->results});
    starts.push_back({});
    bool found = false;
    for (const ReplayStart& start : starts) {
        std::uint64_t counted = 0;
        GoToStart(fast, start);
        CRunReplay replay(m_target, m_info, fast.results, goal, m_replayLimit, start.firstResult);
        if (!replay.Run([&] { ++counted; })) {
            goal.state.PutBack(m_target);
            m_target.SetStop({});
            break;
        }
        chosen = start;
        statements = counted;
        found = true;
        if (counted >= kMaxEntries) break;
    }
    return found;
}

// The second pass: from the state before the run, records into `detail` one entry for the stretch before the
// checkpoint chosen, one for the statements skipped (more than kMaxEntries: the bound then drops both), and one
// per statement after.
bool CExecutionHistory::RecordReplay(const Change& fast, const CRunReplay::Goal& goal, const ReplayStart& start,
                                     std::uint64_t statements, CExecutionHistory& detail) {
    auto markFast = [&detail] {
        detail.m_entries.back().entry.fast = true;
        detail.m_entries.back().settled = true;
    };
    const std::uint64_t skipped = statements > kMaxEntries ? statements - kMaxEntries : 0;
    Apply(fast, true);
    detail.Record(false);
    if (start.checkpoint != nullptr) {
        GoToStart(fast, start);
        detail.Record(true);
        markFast();
    }
    std::uint64_t seen = 0;
    const bool arrived = CRunReplay(m_target, m_info, fast.results, goal, m_replayLimit, start.firstResult).Run([&] {
        if (++seen < skipped) return;
        detail.Record(true);
        if (seen == skipped) markFast();
    });
    // The last statement runs on to a stop in its middle (a pause, a run-time error): it ends there.
    if (arrived && (goal.atError || !m_info.IsStatementStart(goal.state.Register(isa::RP)) || statements == 0))
        detail.Record(true);
    return arrived;
}

// Entry `at` gives way to `statements`, which go from the same state before it to the same state after. When
// the oldest of them were dropped (`gapBefore`), the entries older than them no longer lead up to them and go.
void CExecutionHistory::Splice(std::size_t at, std::deque<Change> statements, bool gapBefore) {
    const std::uint64_t first = m_entries[at].entry.index;
    const std::size_t added = statements.size() - 1;
    m_bytes -= m_entries[at].bytes;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        statements[i].entry.index = first + i;
        m_bytes += statements[i].bytes;
    }
    for (std::size_t i = at + 1; i < m_entries.size(); ++i) m_entries[i].entry.index += added;
    m_nextIndex += added;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(statements.begin()),
                     std::make_move_iterator(statements.end()));
    m_cursor = at + statements.size();
    if (gapBefore) {
        for (std::size_t i = 0; i < at; ++i) m_bytes -= m_entries[i].bytes;
        m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(at));
        m_trimmed += at;
        m_cursor -= at;
    }
    Trim();
}

// Moves through the entries as they stand, filling in none.
void CExecutionHistory::MoveTo(std::size_t cursor) {
    while (m_cursor > cursor) Apply(m_entries[--m_cursor], true);
    while (m_cursor < cursor && m_cursor < m_entries.size()) Apply(m_entries[m_cursor++], false);
}

void CExecutionHistory::DetailAll() {
    if (!Kept()) return;
    // The statement shown is told by how many entries lie after it, which only a fill-in after it changes.
    std::size_t ahead = m_entries.size() - m_cursor;
    for (std::size_t at = m_entries.size(); at-- > 0 && m_entries.size() - at <= kMaxEntries;) {
        if (!m_entries[at].entry.fast || m_entries[at].settled) continue;
        const bool afterShown = at >= m_entries.size() - ahead;
        MoveTo(at + 1);
        const std::size_t replacing = Detail(at);
        if (replacing == 0) continue;
        if (afterShown) ahead += replacing - 1;
        // The cursor stands after the new entries; the entries older than them (fewer, when the oldest went)
        // come next.
        at = m_cursor >= replacing ? m_cursor - replacing : 0;
    }
    MoveTo(ahead <= m_entries.size() ? m_entries.size() - ahead : 0);
}
