#pragma once
// CDebugBreakpointList: the user's breakpoints, per file, and what the adapter made of them. A breakpoint is set
// on the line the user chose; the adapter may move it to the next line with code (its shown line then differs) or
// refuse it (not verified, with the adapter's message). The list outlives sessions: a new session sends it again.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct DebugBreakpoint {
    int line = 0; // where the user set it (1-based)
    bool enabled = true;
    std::string condition;    // a BASIC expression; empty: always
    std::string hitCondition; // "N", ">= N" or "% N"; empty: every time
    std::string logMessage;   // non-empty: a logpoint, printed instead of stopping
    // The adapter's answer in the current session.
    bool verified = false;
    int actualLine = 0; // 0 until placed
    std::string message;

    // The line the mark stands on: where the adapter placed it, else where it was set.
    int ShownLine() const { return actualLine > 0 ? actualLine : line; }
};

class CDebugBreakpointList {
public:
    // Adds a breakpoint on `line`, or removes the one set or shown there; true when one was added.
    bool Toggle(const std::string& file, int line);
    // The breakpoint set or shown on `line` of `file`, or null.
    DebugBreakpoint* Find(const std::string& file, int line);
    bool Remove(const std::string& file, int line);
    void Clear() { m_files.clear(); }

    const std::vector<DebugBreakpoint>& Of(const std::string& file) const;
    std::vector<std::string> Files() const;

    // The arguments of setBreakpoints for `file`: its enabled breakpoints, in order, and `extraLine` (a run to the
    // cursor's line) when it is above 0 and none is set there.
    nlohmann::json SetBreakpointsArguments(const std::string& file, int extraLine = 0) const;
    // The adapter's answer to those arguments: its breakpoints come in the order they were sent.
    void ApplyResponse(const std::string& file, const nlohmann::json& body);
    // The text of `file` changed: `delta` lines were added (or, below 0, removed) from line `first` on. The
    // breakpoints below follow their lines; those on removed lines go with them.
    void FollowLines(const std::string& file, int first, int delta);
    // A session ended: nothing is placed any more.
    void ForgetPlacement();

private:
    std::map<std::string, std::vector<DebugBreakpoint>> m_files;
};
