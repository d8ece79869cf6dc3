/*
 * Edits blocks of whole lines by copying them into a new list of the same length and order. The
 * edits all work from the length of a line's leading blanks and tabs, which also tells blank lines
 * and comments apart.
 */
#include "ide/LineEditing.h"

namespace {

// A line of only blanks and tabs gives its full length, never npos, so callers can cut at the
// result.
size_t IndentLength(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos ? line.size() : line.find_first_not_of(" \t"); }

bool IsBlank(const std::string& line) { return IndentLength(line) == line.size(); }

bool IsComment(const std::string& line) { return !IsBlank(line) && line[IndentLength(line)] == '\''; }

} // namespace

std::string LeadingIndent(const std::string& line) { return line.substr(0, IndentLength(line)); }

std::vector<std::string> IndentLines(const std::vector<std::string>& lines, const std::string& indent) {
    std::vector<std::string> indented;
    for (const std::string& line : lines) indented.push_back(line.empty() ? line : indent + line);
    return indented;
}

std::vector<std::string> UnindentLines(const std::vector<std::string>& lines, int width) {
    std::vector<std::string> unindented;
    for (const std::string& line : lines) {
        size_t cut = 0;
        // A leading tab is one whole step whatever `width` is. Otherwise only blanks are removed:
        // with width 4, two blanks before a tab go and the tab stays.
        if (!line.empty() && line[0] == '\t')
            cut = 1;
        else
            while (cut < line.size() && int(cut) < width && line[cut] == ' ') ++cut;
        unindented.push_back(line.substr(cut));
    }
    return unindented;
}

std::vector<std::string> ToggleComment(const std::vector<std::string>& lines) {
    // Stays false when all lines are blank; the loop below copies those unchanged either way.
    bool allComments = false;
    for (const std::string& line : lines) {
        if (IsBlank(line)) continue;
        allComments = IsComment(line);
        if (!allComments) break;
    }
    std::vector<std::string> toggled;
    for (const std::string& line : lines) {
        if (IsBlank(line)) {
            toggled.push_back(line);
            continue;
        }
        const size_t at = IndentLength(line);
        if (allComments) {
            const size_t length = line.compare(at, 2, "' ") == 0 ? 2 : 1;
            toggled.push_back(line.substr(0, at) + line.substr(at + length));
        } else {
            // In a mixed selection, lines that are comments already get a second mark, so the next
            // toggle brings them back as they were.
            toggled.push_back(line.substr(0, at) + "' " + line.substr(at));
        }
    }
    return toggled;
}
