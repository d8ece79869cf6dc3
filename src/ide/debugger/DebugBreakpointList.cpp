/*
 * Keeps each file's breakpoints sorted by the line they were set on, and turns them into
 * setBreakpoints arguments and back. SetBreakpointsArguments sends the enabled ones in list order,
 * and ApplyResponse walks the same order to pair the answers, so the pairing relies on the list
 * standing as it was sent. A file whose last breakpoint goes loses its map entry, which keeps
 * Files to those that still have some.
 */
#include "ide/debugger/DebugBreakpointList.h"

#include <algorithm>

#include "dap/DapJson.h"

bool CDebugBreakpointList::Toggle(const std::string& file, int line) {
    if (Remove(file, line)) return false;
    std::vector<DebugBreakpoint>& list = m_files[file];
    DebugBreakpoint added;
    added.line = line;
    // Keeps the list ascending by set line: with 3 and 9 present, 5 goes between them.
    list.insert(std::upper_bound(list.begin(), list.end(), line,
                                 [](int wanted, const DebugBreakpoint& b) { return wanted < b.line; }),
                added);
    return true;
}

// The line the user set it on wins over a line it was moved to, so a moved one is found where either stands.
DebugBreakpoint* CDebugBreakpointList::Find(const std::string& file, int line) {
    auto found = m_files.find(file);
    if (found == m_files.end()) return nullptr;
    for (DebugBreakpoint& b : found->second)
        if (b.line == line) return &b;
    for (DebugBreakpoint& b : found->second)
        if (b.ShownLine() == line) return &b;
    return nullptr;
}

bool CDebugBreakpointList::Remove(const std::string& file, int line) {
    DebugBreakpoint* b = Find(file, line);
    if (!b) return false;
    std::vector<DebugBreakpoint>& list = m_files[file];
    // Find returned a pointer into this same vector, so the difference is the index; nothing may
    // change the list in between.
    list.erase(list.begin() + (b - list.data()));
    if (list.empty()) m_files.erase(file);
    return true;
}

const std::vector<DebugBreakpoint>& CDebugBreakpointList::Of(const std::string& file) const {
    // Static, because the caller gets a reference that must outlive the call.
    static const std::vector<DebugBreakpoint> kNone;
    auto found = m_files.find(file);
    return found == m_files.end() ? kNone : found->second;
}

std::vector<std::string> CDebugBreakpointList::Files() const {
    std::vector<std::string> files;
    for (const auto& [file, list] : m_files) files.push_back(file);
    return files;
}

namespace {

Json SourceBreakpoint(const DebugBreakpoint& b) {
    Json wanted = {{"line", b.line}};
    if (!b.condition.empty()) wanted["condition"] = b.condition;
    if (!b.hitCondition.empty()) wanted["hitCondition"] = b.hitCondition;
    if (!b.logMessage.empty()) wanted["logMessage"] = b.logMessage;
    return wanted;
}

} // namespace

Json CDebugBreakpointList::SetBreakpointsArguments(const std::string& file, int extraLine) const {
    Json wanted = Json::array();
    // An extra line of 0 or below counts as already set, so none is added.
    bool extraSet = extraLine <= 0;
    for (const DebugBreakpoint& b : Of(file)) {
        // A disabled breakpoint on the extra line does not count as set there, so a run to that
        // line still gets its own.
        if (!b.enabled) continue;
        wanted.push_back(SourceBreakpoint(b));
        if (b.line == extraLine) extraSet = true;
    }
    // Appended last, so the answers to the file's own breakpoints keep their positions.
    if (!extraSet) wanted.push_back({{"line", extraLine}});
    return {{"source", {{"path", file}}}, {"breakpoints", wanted}};
}

void CDebugBreakpointList::ApplyResponse(const std::string& file, const Json& body) {
    auto found = m_files.find(file);
    if (found == m_files.end()) return;
    const Json* answers = &Field(body, "breakpoints");
    if (!answers->is_array()) return;
    std::size_t next = 0;
    for (DebugBreakpoint& b : found->second) {
        // Reset before the skip below, so that a disabled or unanswered breakpoint does not keep
        // an old placement.
        b.verified = false;
        b.actualLine = 0;
        b.message.clear();
        // A disabled breakpoint was not sent and uses up no answer: with 3, 5 (disabled) and 9,
        // the second answer belongs to 9.
        if (!b.enabled || next >= answers->size()) continue;
        const Json& answer = (*answers)[next++];
        b.verified = FlagField(answer, "verified");
        const std::int64_t line = NumberField(answer, "line");
        b.actualLine = line > 0 && line <= 0x7fffffff ? int(line) : 0;
        b.message = TextField(answer, "message");
    }
}

void CDebugBreakpointList::ForgetPlacement() {
    for (auto& [file, list] : m_files)
        for (DebugBreakpoint& b : list) {
            b.verified = false;
            b.actualLine = 0;
            b.message.clear();
        }
}

void CDebugBreakpointList::FollowLines(const std::string& file, int first, int delta) {
    auto found = m_files.find(file);
    if (found == m_files.end() || delta == 0) return;
    std::vector<DebugBreakpoint>& list = found->second;
    std::erase_if(list, [&](const DebugBreakpoint& b) { return delta < 0 && b.line >= first && b.line < first - delta; });
    for (DebugBreakpoint& b : list) {
        if (b.line < first) continue;
        b.line += delta;
        b.actualLine = 0; // placed for the text before the edit
    }
    if (list.empty()) m_files.erase(found);
}
