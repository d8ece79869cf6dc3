/*
 * Turns the JSON bodies of the adapter's messages into the plain rows that CDebugClient keeps or
 * hands to its callers. The readers hold no session state and work field by field through the same
 * helpers. An array that is missing or of another type reads as an empty list, and a number too
 * large for an int takes its fallback, so an odd answer gives sparse rows rather than an error.
 */
#include "dap/DapJson.h"
#include "ide/debugger/DebugReplies.h"

namespace {

int SmallNumber(const Json& object, const char* key, int otherwise = 0) {
    const std::int64_t n = NumberField(object, key, otherwise);
    // Out of range gives the fallback instead of a cut value: a plain cast would typically turn
    // 4294967297 into 1.
    return n >= -0x7fffffff && n <= 0x7fffffff ? int(n) : otherwise;
}

// The items of an array field; none when it is missing or no array.
const Json& Items(const Json& body, const char* key) {
    // Static, since the function returns a reference. Otherwise the result points into `body`,
    // which has to outlive the loop over it.
    static const Json kEmpty = Json::array();
    const Json& items = Field(body, key);
    return items.is_array() ? items : kEmpty;
}

} // namespace

DebugCapabilities ReadCapabilities(const Json& body) {
    DebugCapabilities c;
    // This flag decides whether StepBack and ReverseContinue send anything.
    c.stepBack = FlagField(body, "supportsStepBack");
    c.gotoTargets = FlagField(body, "supportsGotoTargetsRequest");
    c.setVariable = FlagField(body, "supportsSetVariable");
    c.conditionalBreakpoints = FlagField(body, "supportsConditionalBreakpoints");
    c.hitConditionalBreakpoints = FlagField(body, "supportsHitConditionalBreakpoints");
    c.logPoints = FlagField(body, "supportsLogPoints");
    c.terminateRequest = FlagField(body, "supportsTerminateRequest");
    return c;
}

DebugStopInfo ReadStop(const Json& body) {
    DebugStopInfo stop;
    stop.reason = TextField(body, "reason");
    stop.description = TextField(body, "description");
    stop.text = TextField(body, "text");
    // The client sends this id back with stackTrace, pause and the run commands, so a stop without
    // one falls back to thread 1.
    stop.threadId = SmallNumber(body, "threadId", 1);
    return stop;
}

std::vector<DebugFrameRow> ReadFrames(const Json& body) {
    std::vector<DebugFrameRow> frames;
    for (const Json& item : Items(body, "stackFrames")) {
        DebugFrameRow frame;
        frame.id = SmallNumber(item, "id");
        frame.name = TextField(item, "name");
        // The path sits one level down, in the frame's `source` object.
        frame.file = TextField(Field(item, "source"), "path");
        frame.line = SmallNumber(item, "line");
        frame.column = SmallNumber(item, "column");
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::vector<DebugScopeRow> ReadScopes(const Json& body) {
    std::vector<DebugScopeRow> scopes;
    // The reference stays 64 bits wide, because it goes back to the adapter unchanged to ask for
    // the contents.
    for (const Json& item : Items(body, "scopes"))
        scopes.push_back({TextField(item, "name"), NumberField(item, "variablesReference")});
    return scopes;
}

std::vector<DebugVariableRow> ReadVariables(const Json& body) {
    std::vector<DebugVariableRow> variables;
    // In the protocol a reference above 0 means that the value has children to ask for.
    for (const Json& item : Items(body, "variables"))
        variables.push_back({TextField(item, "name"), TextField(item, "value"), TextField(item, "type"),
                             NumberField(item, "variablesReference")});
    return variables;
}

DebugHistoryView ReadHistory(const Json& body) {
    DebugHistoryView history;
    // Set even when there are no entries, which tells an empty history from an adapter that keeps
    // none.
    history.available = true;
    for (const Json& item : Items(body, "entries")) {
        DebugHistoryEntry entry;
        entry.index = SmallNumber(item, "index");
        entry.file = TextField(item, "file");
        entry.line = SmallNumber(item, "line");
        entry.column = SmallNumber(item, "column");
        entry.variable = TextField(item, "variable");
        // A value may come as a text or as a number.
        const Json& value = Field(item, "value");
        // A string is taken as it is, since dumping it would add quotes. Null gives an empty text,
        // and the number 42 gives "42".
        entry.value = value.is_string() ? value.get<std::string>() : value.is_null() ? std::string() : DumpJson(value);
        entry.fast = FlagField(item, "fast");
        history.entries.push_back(std::move(entry));
    }
    // -1 marks a missing position, as 0 could be a real one.
    history.position = SmallNumber(body, "position", -1);
    return history;
}
