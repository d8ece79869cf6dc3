#pragma once
// The breakpoints of a session: placed on source lines (a line without code moves to the next line of the same
// file that has some), each with an optional condition (a BASIC expression), hit condition and log message.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "debug/DebugInfo.h"

struct BreakpointRequest {
    std::string file;            // as the user names it: a path, or just the file's name
    std::int32_t line = 0;
    std::string condition;       // empty: always
    std::string hitCondition;    // empty, "N" (the Nth hit), ">= N" or "% N" (every Nth)
    std::string logMessage;      // non-empty: a logpoint, its {expression} parts replaced by their values
};

struct Breakpoint {
    int id = 0;
    BreakpointRequest request;
    bool verified = false;       // placed on code
    std::uint32_t address = 0;
    std::int32_t line = 0;       // the line it was placed on
    std::string message;         // why not placed, or that it moved
    std::uint32_t hits = 0;
};

class BreakpointTable {
public:
    explicit BreakpointTable(const CDebugInfo& info) : m_info(info) {}

    const Breakpoint& Add(const BreakpointRequest& request);
    bool Remove(int id);
    // Removes every breakpoint of that file (as DAP's setBreakpoints replaces a file's whole set).
    void ClearFile(std::string_view file);
    const std::vector<Breakpoint>& All() const { return m_breakpoints; }
    Breakpoint* At(std::uint32_t address);
    // The statement a line resolves to: the first statement of that line, else of the next line with code in
    // that file; false when there is none.
    bool Resolve(std::string_view file, std::int32_t line, std::uint32_t& address, std::int32_t& placedLine) const;
    // The file number named by `file`: a path equal to it, else one whose last part equals it; 0 for none.
    std::uint32_t FileOf(std::string_view file) const;

    // Whether a hit (counted already) passes the hit condition.
    static bool HitPasses(const std::string& hitCondition, std::uint32_t hits);

private:
    const CDebugInfo& m_info;
    std::vector<Breakpoint> m_breakpoints;
    int m_nextId = 1;
};
