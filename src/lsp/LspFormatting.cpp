#include "lsp/LspFormatting.h"

#include <cctype>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/LspDocument.h"
#include "lsp/LspLines.h"
#include "lsp/LspText.h"

using nlohmann::json;

namespace {

// What a statement does to the blocks around it.
enum class Effect { None, Open, Close, Middle };

bool IsLabelWord(const std::string& statement) {
    if (statement.empty() || statement == "ELSE" || statement == "WEND") return false;
    for (char c : statement)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// The statements of a line, upper case and trimmed, without texts in quotes (emptied) and comments (' and REM,
// which runs on over ":"). A first statement that is one word followed by ":" is a label ("DO:") and left out.
std::vector<std::string> Statements(std::string_view line) {
    std::vector<std::string> statements(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (quoted || c == '"') continue;
        if (c == '\'') break;
        if (c == ':') {
            statements.emplace_back();
            continue;
        }
        statements.back() += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    for (std::string& statement : statements) {
        std::size_t first = statement.find_first_not_of(" \t");
        std::size_t last = statement.find_last_not_of(" \t");
        statement = first == std::string::npos ? std::string() : statement.substr(first, last - first + 1);
    }
    for (std::size_t i = 0; i < statements.size(); ++i) {
        if (statements[i].compare(0, 3, "REM") == 0 && (statements[i].size() == 3 || statements[i][3] == ' ' || statements[i][3] == '\t'))
            statements.resize(i);
    }
    if (statements.size() > 1 && IsLabelWord(statements[0])) statements[0].clear();
    return statements;
}

// True when `statement` starts with the word `word` (followed by a blank, "(" or its end).
bool Starts(const std::string& statement, const char* word) {
    std::size_t n = std::char_traits<char>::length(word);
    if (statement.compare(0, n, word) != 0) return false;
    return statement.size() == n || statement[n] == ' ' || statement[n] == '\t' || statement[n] == '(';
}

// "IF c THEN" with nothing after THEN opens a block; "IF c THEN s" is a line of its own.
bool EndsWithThen(const std::string& statement) {
    std::size_t last = statement.find_last_not_of(" \t");
    return last != std::string::npos && last >= 4 && statement.compare(last - 3, 4, "THEN") == 0 &&
           (statement[last - 4] == ' ' || statement[last - 4] == ')' || statement[last - 4] == '\t');
}

Effect EffectOf(const std::string& s) {
    if (Starts(s, "END")) {
        std::string rest = s.substr(3);
        rest.erase(0, rest.find_first_not_of(" \t"));
        bool block = Starts(rest, "IF") || Starts(rest, "SUB") || Starts(rest, "FUNCTION") || Starts(rest, "SELECT");
        return block ? Effect::Close : Effect::None;
    }
    if (Starts(s, "WEND") || Starts(s, "NEXT") || Starts(s, "LOOP")) return Effect::Close;
    if (Starts(s, "ELSE") || Starts(s, "CASE")) return Effect::Middle;
    if (Starts(s, "ELSEIF")) return Effect::Middle;
    if (Starts(s, "IF")) return EndsWithThen(s) ? Effect::Open : Effect::None;
    bool opens = Starts(s, "WHILE") || Starts(s, "FOR") || Starts(s, "DO") || Starts(s, "SUB") ||
                 Starts(s, "FUNCTION") || Starts(s, "SELECT");
    return opens ? Effect::Open : Effect::None;
}

// The level the line is shown at (its first statement's closing or middle word sets it back), then the level
// after all its statements.
int ApplyLine(std::string_view line, int& level) {
    std::vector<std::string> statements = Statements(line);
    int shown = level;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        Effect effect = EffectOf(statements[i]);
        if (effect == Effect::Close || effect == Effect::Middle) level = level > 0 ? level - 1 : 0;
        if (i == 0) shown = level;
        if (effect == Effect::Open || effect == Effect::Middle) ++level;
    }
    return shown;
}

}  // namespace

std::vector<int> BlockIndentLevels(std::string_view text) {
    std::vector<int> levels;
    int level = 0;
    for (std::string_view line : SplitLines(text)) levels.push_back(ApplyLine(line, level));
    return levels;
}

json FormattingResult(const LspDocument& document, const json& options) {
    int size = options.value("tabSize", 2);
    size = size < 1 ? 1 : size > 16 ? 16 : size;
    std::string unit = options.value("insertSpaces", true) ? std::string(static_cast<std::size_t>(size), ' ') : "\t";
    std::vector<std::string_view> lines = SplitLines(document.text);
    std::vector<int> levels = BlockIndentLevels(document.text);
    json edits = json::array();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t blanks = lines[i].find_first_not_of(" \t");
        bool empty = blanks == std::string_view::npos;
        if (empty) blanks = lines[i].size();
        std::string indent;
        for (int n = 0; !empty && n < levels[i]; ++n) indent += unit;
        if (lines[i].substr(0, blanks) == indent) continue;
        int line = static_cast<int>(i);
        edits.push_back(json{{"range", {{"start", {{"line", line}, {"character", 0}}},
                                        {"end", {{"line", line}, {"character", static_cast<int>(blanks)}}}}},
                             {"newText", indent}});
    }
    return edits;
}
