#include "lsp/LspSemanticTokens.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "basic/KeywordTable.h"
#include "ide/BasicLineScanner.h"
#include "lsp/LspDocument.h"
#include "lsp/LspLines.h"
#include "lsp/LspText.h"

using nlohmann::json;

namespace {

// The legend's order: a token's type is its index here.
enum TokenType { kVariable, kFunction, kParameter, kLabel, kKeyword, kString, kNumber, kComment };
const char* const kTypeNames[] = {"variable", "function", "parameter", "label", "keyword", "string", "number", "comment"};
// Modifier bits: where the name is declared; a procedure that a USE line brings in.
constexpr int kDeclaration = 1, kDefaultLibrary = 2;

struct NamedPlace {
    int type = kVariable;
    int modifiers = 0;
};

std::int64_t PlaceKey(int line, int column) { return (static_cast<std::int64_t>(line) << 32) | static_cast<std::uint32_t>(column); }

int TypeOf(SymbolKind kind) {
    switch (kind) {
    case SymbolKind::Procedure: return kFunction;
    case SymbolKind::Parameter: return kParameter;
    case SymbolKind::Label: return kLabel;
    case SymbolKind::Global:
    case SymbolKind::Local:
    case SymbolKind::Array:
    case SymbolKind::UseFile: break;
    }
    return kVariable;
}

// Every place of the document that names a symbol, by line (from 1) and column (from 1).
std::unordered_map<std::int64_t, NamedPlace> NamedPlaces(const LspDocument& document) {
    std::unordered_map<std::int64_t, NamedPlace> places;
    for (const Symbol& symbol : document.analysis.symbols.symbols) {
        if (symbol.kind == SymbolKind::UseFile) continue;
        const int library = symbol.kind == SymbolKind::Procedure && symbol.definition.file != document.path ? kDefaultLibrary : 0;
        if (symbol.definition.file == document.path)
            places[PlaceKey(symbol.definition.line, symbol.definition.column)] = {TypeOf(symbol.kind), kDeclaration | library};
        for (const SymbolPlace& use : symbol.uses)
            if (use.file == document.path) places.emplace(PlaceKey(use.line, use.column), NamedPlace{TypeOf(symbol.kind), library});
    }
    return places;
}

// The analysis's column of byte `pos`: characters before it plus one, a UTF-8 continuation byte adding nothing.
int AnalysisColumn(std::string_view line, std::size_t pos) {
    int column = 1;
    for (std::size_t i = 0; i < pos && i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    return column;
}

bool IsTypeMark(char c) { return c == '%' || c == '!' || c == '$'; }

// Appends tokens in the protocol's relative form; tokens come in the order of the text.
class TokenWriter {
public:
    explicit TokenWriter(json& data) : m_data(data) {}

    // A token on line `line` (from 0) of `text`, from byte `start` for `length` bytes.
    void Add(int line, std::string_view text, std::size_t start, std::size_t length, int type, int modifiers) {
        const int from = Utf16Offset(text, ColumnAtByte(text, start));
        const int to = Utf16Offset(text, ColumnAtByte(text, start + length));
        if (to <= from) return;
        m_data.push_back(line - m_line);
        m_data.push_back(line == m_line ? from - m_start : from);
        m_data.push_back(to - from);
        m_data.push_back(type);
        m_data.push_back(modifiers);
        m_line = line;
        m_start = from;
    }

private:
    json& m_data;
    int m_line = 0;
    int m_start = 0;
};

// A statement word (FOR, NEXT, REM, ...) is no reserved word: it is a keyword only where it names no symbol.
int StatementWordOf(std::string_view text, const SourceToken& token) {
    std::string upper(text.substr(token.start, token.length));
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (int word = 0; word < kStatementWordCount; ++word)
        if (IsStatementWord(upper.c_str(), static_cast<int>(upper.size()), static_cast<StatementWord>(word))) return word;
    return -1;
}

void AddLine(TokenWriter& writer, int line, std::string_view text, const std::unordered_map<std::int64_t, NamedPlace>& named) {
    // The word USE of a USE line is a keyword for the build (the rest of the line is its file's name).
    const std::size_t use = UseLineStart(text);
    if (use != std::string_view::npos) writer.Add(line, text, use, 3, kKeyword, 0);
    BasicLineScanner<char> scanner(text);
    SourceToken token;
    bool statementStart = true;
    while (scanner.Next(token)) {
        const bool atStart = statementStart;
        statementStart = token.kind == SourceTokenKind::Symbol && token.character == ':';
        if (use != std::string_view::npos && token.start < use + 3) continue;
        switch (token.kind) {
        case SourceTokenKind::Keyword: writer.Add(line, text, token.start, token.length, kKeyword, 0); break;
        case SourceTokenKind::Identifier: {
            auto found = named.find(PlaceKey(line + 1, AnalysisColumn(text, token.start)));
            if (found == named.end()) {
                const int word = StatementWordOf(text, token);
                if (word < 0) break;
                writer.Add(line, text, token.start, token.length, kKeyword, 0);
                // What follows REM at a statement's start is a remark, whatever it holds.
                const std::size_t after = token.start + token.length;
                if (word == SwRem && atStart && after < text.size()) {
                    writer.Add(line, text, after, text.size() - after, kComment, 0);
                    return;
                }
                break;
            }
            std::size_t length = token.length;
            if (token.start + length < text.size() && IsTypeMark(text[token.start + length])) ++length;
            writer.Add(line, text, token.start, length, found->second.type, found->second.modifiers);
            break;
        }
        case SourceTokenKind::Number: writer.Add(line, text, token.start, token.length, kNumber, 0); break;
        case SourceTokenKind::String: writer.Add(line, text, token.start, token.length, kString, 0); break;
        case SourceTokenKind::Comment: writer.Add(line, text, token.start, token.length, kComment, 0); break;
        case SourceTokenKind::Symbol: break;
        }
    }
}

}  // namespace

json SemanticTokensLegend() {
    return json{{"tokenTypes", kTypeNames}, {"tokenModifiers", {"declaration", "defaultLibrary"}}};
}

json SemanticTokensResult(const LspDocument& document) {
    const std::unordered_map<std::int64_t, NamedPlace> named = NamedPlaces(document);
    json data = json::array();
    TokenWriter writer(data);
    const std::vector<std::string_view> lines = SplitLines(document.text);
    for (std::size_t i = 0; i < lines.size(); ++i) AddLine(writer, static_cast<int>(i), lines[i], named);
    return json{{"data", data}};
}
