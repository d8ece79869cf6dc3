#pragma once
// CExecutionHistory: the statements the debugger saw the program run, oldest first, each with what it changed,
// so that the debugger can show the program exactly as it stood before any of them, and come back.
//
// Design: an undo / redo log of the machine's state, taken at points: every statement start the plain step
// reaches, and every stop. At a point the history compares the machine with a shadow copy of its state at the
// previous point: the eight registers, every byte of memory and every live dynamic string (the desktop's string
// table, the embedded machine's slots). What differs becomes the entry of the statement that began at the
// previous point: the bytes, texts and registers before and after. Going back writes an entry's "before" side
// into the machine, going forward its "after" side, so the machine holds exactly the state it had and every view
// of it (call stack, variables, registers, expressions) shows the past without code of its own. Nothing runs
// again: input the program read is never asked for twice (going forward puts back what it read), output is not
// printed twice, and the clock, the keys and the random numbers it saw stay what they were. What lies outside the
// machine is not part of the state: what was printed stays printed, pictures stay as drawn.
//
// The history is kept for the machines that run in this process (the desktop machine, the embedded machine on the
// desktop); a program on a board, whose memory is read over a serial link, keeps none (Kept() says so).
//
// A run at full speed (continue, the call a step over runs through) costs nothing while it runs and ends as one
// entry, marked `fast`; while it runs, the engine keeps what each service that reads the world gave it (a line,
// the clock, a key: ServiceCalls.h) and, now and then, a checkpoint of the whole state. Its statements are
// filled in when they are first wanted (a step back into it, a listing): the machine is put back into the state
// at a checkpoint or before the run and goes over it again with the plain step (RunReplay.h and
// HistoryDetail.cpp), those services giving back what they gave, output going nowhere, until it stands in the
// state the run ended in; the entry is replaced by one entry per statement, the newest kMaxEntries of them. A
// run that cannot be gone over again (one that read the world where nothing was kept, or too long) stays one
// entry, and a step back from its stop goes back to where it began. (Recording every statement of a
// full-speed run would make it several times slower; replaying only what is looked at costs nothing until then.)
//
// Cost. Time: a point compares the whole memory (one memcmp of its size) and visits the live strings. Going
// over a run again takes two plain-step passes over its end (one counts its statements, one records the
// newest). Memory: the shadow (one copy of memory and of the strings), kCheckpoints copies on each of the
// newest kCheckpointedEntries fast entries that took any, and per entry about 300 bytes with twice the bytes
// and texts it changed (10,000 turns of a small loop hold about 3 MB); at most kMaxEntries entries and
// kMaxBytes of changes, the oldest dropped first.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "debug/DebugInfo.h"
#include "debug/DebugTarget.h"
#include "debug/MachineState.h"
#include "debug/RunReplay.h"
#include "debug/ServiceCalls.h"

struct HistoryEntry {
    std::uint64_t index = 0;                     // counts the entries since the start (a fill-in renumbers)
    std::uint32_t address = 0;                   // where the statement began
    const DebugStatement* statement = nullptr;   // the statement holding that address, when known
    std::string variable;                        // the variable it wrote ("I", "A(3)"), or ""
    std::string value;                           // that variable's new value, as the debugger shows values
    bool fast = false;                           // ran at full speed: statements in it are not listed one by one
};

// The whole state in the middle of a full-speed run, and how many world results the run had taken by then: a
// replay of the run's end may begin there instead of at its start.
struct HistoryCheckpoint {
    MachineState state;
    std::size_t results = 0;
};

class CExecutionHistory {
public:
    static constexpr std::size_t kMaxEntries = 10000;
    static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;
    // Results of world-reading services one entry keeps (a loop waiting on the clock makes many); a run that
    // needs more is not gone over again.
    static constexpr std::size_t kMaxResults = 100000;

    CExecutionHistory(DebugTarget& target, const CDebugInfo& info);

    // False for a target whose memory lies elsewhere (a board over its link): nothing is recorded there.
    bool Kept() const { return m_target.MemoryView() != nullptr; }

    // The program stands at a new point, live. `executed`: instructions ran since the previous point (the
    // statement there becomes an entry); without, what changed (the user set a value) joins the newest entry.
    void Record(bool executed);

    // Drops every entry: the history starts again at the next point (the first statement of a program, after
    // the code before it that belongs to no statement).
    void Restart() { m_started = false; }

    // The statement now open ran (partly) at full speed: its entry will be filled in later.
    void NoteFastRun() { m_pendingFast = true; }
    // What a world-reading service gave the open statement, for going over it again.
    void NoteServiceResult(ServiceResult result);
    // A checkpoint of the open statement's full-speed run; the newest kCheckpoints are kept, by the newest
    // kCheckpointedEntries fast entries that took any.
    void NoteCheckpoint(MachineState state);
    static constexpr std::size_t kCheckpoints = 2;
    static constexpr std::size_t kCheckpointedEntries = 4;

    // Moves one statement back or forward through the entries; false at the oldest kept / at the live end.
    // Back fills in a full-speed entry first.
    bool Back();
    bool Forward();
    // Forward to the live end, where the program really stands.
    void ToLive();
    bool InPast() const { return m_cursor < m_entries.size(); }
    // The entries after the statement shown (0 when live): a step back adds one.
    std::size_t Ahead() const { return m_entries.size() - m_cursor; }

    std::size_t Size() const { return m_entries.size(); }
    const HistoryEntry& At(std::size_t i) const { return m_entries[i].entry; }
    // The index of the statement shown now: the next index to be recorded when live.
    std::uint64_t Position() const { return InPast() ? m_entries[m_cursor].entry.index : m_nextIndex; }
    // Bytes the entries hold (their changes), against kMaxBytes.
    std::size_t Bytes() const { return m_bytes; }

    // Fills in the full-speed entries, newest first, until kMaxEntries statements are listed after them; the
    // machine shows the statement it showed before.
    void DetailAll();
    // Instructions a replay may take (tests make it small).
    void SetReplayLimit(std::uint64_t instructions) { m_replayLimit = instructions; }

private:
    struct MemoryChange {
        std::uint32_t address;
        std::vector<std::uint8_t> before, after;
    };
    struct TextState {
        bool live = false;
        std::string text;
    };
    struct StringChange {
        std::int32_t reference;
        TextState before, after;
    };
    struct Change {
        HistoryEntry entry;
        std::uint32_t registersBefore[8] = {};
        std::uint32_t registersAfter[8] = {};
        std::vector<MemoryChange> memory;     // applied in order going forward, in reverse going back
        std::vector<StringChange> strings;
        std::size_t bytes = 0;
        std::vector<ServiceResult> results;   // what the world gave it, in order (a fast entry's replay takes them)
        std::vector<HistoryCheckpoint> checkpoints;  // oldest first
        bool settled = false;                 // a fast entry that was not, or need not be, filled in
    };

    void StartAtThisPoint();
    void JoinUserChange(Change& change);
    void TakePending(Change& change);
    void ReadRegisters(std::uint32_t* registers) const;
    void WriteRegisters(const std::uint32_t* registers);
    void CompareMemory(Change& change);
    void CompareStrings(Change& change);
    void NameVariable(Change& change) const;
    void Apply(const Change& change, bool back);
    void Trim();
    // HistoryDetail.cpp: going over a fast entry again.
    struct ReplayStart;
    void GoToStart(const Change& fast, const ReplayStart& start);
    std::size_t Detail(std::size_t at);
    bool ChooseReplayStart(const Change& fast, const CRunReplay::Goal& goal, ReplayStart& chosen,
                           std::uint64_t& statements);
    bool RecordReplay(const Change& fast, const CRunReplay::Goal& goal, const ReplayStart& start,
                      std::uint64_t statements, CExecutionHistory& detail);
    void Splice(std::size_t at, std::deque<Change> statements, bool gapBefore);
    void MoveTo(std::size_t cursor);

    DebugTarget& m_target;
    const CDebugInfo& m_info;
    std::deque<Change> m_entries;
    std::size_t m_cursor = 0;                 // entries [0, m_cursor) are applied; == size when live
    std::uint64_t m_nextIndex = 0;
    std::size_t m_bytes = 0;
    bool m_started = false;
    bool m_pendingFast = false;
    bool m_pendingUnreplayable = false;
    std::vector<ServiceResult> m_pendingResults;
    std::deque<HistoryCheckpoint> m_pendingCheckpoints;
    std::uint64_t m_replayLimit;
    std::size_t m_trimmed = 0;                // entries dropped as the oldest, ever
    // The state at the newest point.
    std::uint32_t m_registers[8] = {};
    std::vector<std::uint8_t> m_memory;
    std::vector<std::optional<std::string>> m_strings;  // by slot (-reference)
};
