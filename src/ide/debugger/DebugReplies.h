#pragma once
// What the adapter's answers hold, read without trusting them: a field missing or of the wrong kind reads as
// empty or 0, never as an exception.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct DebugCapabilities {
    bool stepBack = false;
    bool gotoTargets = false;
    bool setVariable = false;
    bool conditionalBreakpoints = false;
    bool hitConditionalBreakpoints = false;
    bool logPoints = false;
    bool terminateRequest = false;
};

struct DebugStopInfo {
    std::string reason;      // entry, breakpoint, step, pause, exception, goto, data breakpoint
    std::string description; // the adapter's words for it
    std::string text;        // an exception's message
    int threadId = 1;
};

struct DebugFrameRow {
    int id = 0;
    std::string name;
    std::string file;
    int line = 0;
    int column = 0;
};

struct DebugScopeRow {
    std::string name;
    std::int64_t reference = 0;
};

struct DebugVariableRow {
    std::string name;
    std::string value;
    std::string type;
    std::int64_t reference = 0; // above 0: it opens (an array)
};

struct DebugHistoryEntry {
    int index = 0;
    std::string file;
    int line = 0;
    int column = 0;
    std::string variable; // the variable the statement wrote, if any
    std::string value;
    bool fast = false;    // it stands for a stretch the program ran at full speed
};

struct DebugHistoryView {
    bool available = false; // false while the adapter keeps no history
    std::vector<DebugHistoryEntry> entries; // oldest first
    int position = -1;                      // the entry the program stands at
};

DebugCapabilities ReadCapabilities(const nlohmann::json& body);
DebugStopInfo ReadStop(const nlohmann::json& body);
std::vector<DebugFrameRow> ReadFrames(const nlohmann::json& body);
std::vector<DebugScopeRow> ReadScopes(const nlohmann::json& body);
std::vector<DebugVariableRow> ReadVariables(const nlohmann::json& body);
DebugHistoryView ReadHistory(const nlohmann::json& body);
