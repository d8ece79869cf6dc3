/*
 * Places breakpoints on statements and finds them again by address. Add resolves the requested
 * file and line through FileOf and Resolve, and keeps the breakpoint even when no code is found,
 * unverified and with a message. At considers verified ones only, and HitPasses judges a hit count
 * that the caller has already raised. The breakpoints lie in a vector, so a reference from Add or
 * a pointer from At holds only until the table next changes.
 */
#include "debug/Breakpoints.h"

#include <algorithm>
#include <charconv>

namespace {

std::string_view LastPart(std::string_view path) {
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The whole text must be one unsigned decimal number: "12x", "-1", an empty text and a value
// beyond 32 bits all give false.
bool Number(std::string_view text, std::uint32_t& value) {
    text = Trim(text);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::uint32_t BreakpointTable::FileOf(std::string_view file) const {
    const std::vector<std::string>& files = m_info.Files();
    // Exact matches are tried over all files first, so a looser match never wins over an equal
    // path. File numbers start at 1, which leaves 0 for none.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i] == file) return static_cast<std::uint32_t>(i + 1);
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string_view a = files[i], b = file;
        // One path ends in the other (prog.bas and /home/me/prog.bas), at a folder boundary.
        if (a.size() < b.size()) std::swap(a, b);
        // "prog.bas" matches "/home/me/prog.bas" because a slash stands before the matched part;
        // "/home/me/myprog.bas" fails on the "y".
        if (a.size() >= b.size() && a.compare(a.size() - b.size(), b.size(), b) == 0 &&
            (a.size() == b.size() || a[a.size() - b.size() - 1] == '/'))
            return static_cast<std::uint32_t>(i + 1);
    }
    // The last resort ignores folders: "/a/prog.bas" matches "/b/prog.bas", and the first such
    // file wins.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (LastPart(files[i]) == LastPart(file)) return static_cast<std::uint32_t>(i + 1);
    return 0;
}

bool BreakpointTable::Resolve(std::string_view file, std::int32_t line, std::uint32_t& address,
                              std::int32_t& placedLine) const {
    const std::uint32_t number = FileOf(file);
    if (number == 0) return false;
    const DebugStatement* best = nullptr;
    for (const DebugStatement& s : m_info.Statements()) {
        if (s.file != number || s.line < line) continue;
        if (best == nullptr || s.line < best->line || (s.line == best->line && s.column < best->column)) best = &s;
    }
    if (best == nullptr) return false;
    address = best->address;
    placedLine = best->line;
    return true;
}

const Breakpoint& BreakpointTable::Add(const BreakpointRequest& request) {
    Breakpoint b;
    // Ids only count up, so a removed breakpoint's id is not given out again.
    b.id = m_nextId++;
    b.request = request;
    b.verified = Resolve(request.file, request.line, b.address, b.line);
    if (!b.verified) b.message = "no code at or after line " + std::to_string(request.line) + " of " + request.file;
    else if (b.line != request.line) b.message = "line " + std::to_string(request.line) + " has no code: moved to line " + std::to_string(b.line);
    m_breakpoints.push_back(std::move(b));
    return m_breakpoints.back();
}

bool BreakpointTable::Remove(int id) {
    auto found = std::find_if(m_breakpoints.begin(), m_breakpoints.end(), [id](const Breakpoint& b) { return b.id == id; });
    if (found == m_breakpoints.end()) return false;
    m_breakpoints.erase(found);
    return true;
}

void BreakpointTable::ClearFile(std::string_view file) {
    const std::uint32_t number = FileOf(file);
    // Both names go through FileOf, so breakpoints set under a short name are removed by the full
    // path too.
    m_breakpoints.erase(std::remove_if(m_breakpoints.begin(), m_breakpoints.end(),
                                       [&](const Breakpoint& b) { return FileOf(b.request.file) == number; }),
                        m_breakpoints.end());
}

Breakpoint* BreakpointTable::At(std::uint32_t address) {
    for (Breakpoint& b : m_breakpoints)
        if (b.verified && b.address == address) return &b;
    return nullptr;
}

bool BreakpointTable::HitPasses(const std::string& hitCondition, std::uint32_t hits) {
    std::string_view text = Trim(hitCondition);
    std::uint32_t n = 0;
    if (text.empty()) return true;
    // Tested before the single signs. ">= 3" passes from the third hit on; a condition that is no
    // valid number never passes.
    if (text.substr(0, 2) == ">=") return Number(text.substr(2), n) && hits >= n;
    // "% 3" passes on hits 3, 6 and 9; n > 0 keeps "% 0" from dividing by zero.
    if (text.front() == '%') return Number(text.substr(1), n) && n > 0 && hits % n == 0;
    // "5", "=5" and "==5" mean the same: the fifth hit only.
    if (text.front() == '=') text.remove_prefix(text.substr(0, 2) == "==" ? 2 : 1);
    return Number(text, n) && hits == n;
}
