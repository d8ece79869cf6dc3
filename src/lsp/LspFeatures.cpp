/*
 * Turns an analysed document into protocol JSON. SymbolAtPosition yields an index into the
 * analysis's symbols, or -1; hover, definition and references take such an index and answer null
 * or an empty list when it is negative. The index has meaning only for the analysis it came from,
 * so a new analysis needs a new lookup. The analysis counts lines and columns from 1, the protocol
 * from 0 and in UTF-16 units, so places go out through RangeOf and findings through FindingRange.
 */
#include "lsp/LspFeatures.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "analysis/LibraryCatalog.h"
#include "lsp/LspDocument.h"
#include "lsp/LspText.h"

using nlohmann::json;

namespace {

// The protocol's SymbolKind numbers.
constexpr int kKindFile = 1, kKindFunction = 12, kKindVariable = 13, kKindArray = 18, kKindKey = 20;

int ProtocolKind(SymbolKind kind) {
    switch (kind) {
    case SymbolKind::Procedure: return kKindFunction;
    case SymbolKind::Label: return kKindKey;
    case SymbolKind::Array: return kKindArray;
    case SymbolKind::UseFile: return kKindFile;
    case SymbolKind::Global:
    case SymbolKind::Local:
    case SymbolKind::Parameter: break;
    }
    return kKindVariable;
}

json Position(int line, int character) { return json{{"line", line}, {"character", character}}; }

// A place of the document in UTF-16 units; a library's lines are taken as they are (the kit's are ASCII).
json RangeOf(const LspDocument& document, const SymbolPlace& place) {
    std::string_view line = place.file == document.path ? LineText(document.text, place.line - 1) : std::string_view();
    // The end is the first character after the place: column 5 with length 3 in ASCII text gives
    // characters 4 to 7.
    int start = Utf16Offset(line, place.column);
    int end = Utf16Offset(line, place.column + place.length);
    return json{{"start", Position(place.line - 1, start)}, {"end", Position(place.line - 1, end)}};
}

json LocationOf(const LspDocument& document, const SymbolPlace& place) {
    std::string uri = place.file == document.path ? document.uri : UriOfPath(place.file);
    return json{{"uri", uri}, {"range", RangeOf(document, place)}};
}

bool IsWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The huge character number relies on ColumnAtUtf16 stopping at the end of the text; the offset of
// that column is the length.
int Utf16Length(std::string_view text) { return Utf16Offset(text, ColumnAtUtf16(text, 1 << 30)); }

// A finding's range: the word at its column (one character at least), or the line's text without a column.
json FindingRange(const LspDocument& document, const Diagnostic& finding) {
    int line = finding.line > 0 ? finding.line - 1 : 0;
    std::string_view text = LineText(document.text, line);
    // A finding without a line lands on the first line, and a column it may have is ignored.
    // DiagnosticsParams relies on this for findings in other files.
    if (finding.line <= 0 || finding.column <= 0) {
        std::size_t first = text.find_first_not_of(" \t");
        // Blanks and tabs take one byte and one UTF-16 unit each, so the byte index can serve as
        // the character number.
        int start = first == std::string_view::npos ? 0 : static_cast<int>(first);
        return json{{"start", Position(line, start)}, {"end", Position(line, Utf16Length(text))}};
    }
    // The word is scanned in bytes but the range counts UTF-16 units, hence the conversions both
    // ways. For column 7 of "PRINT foo", start and byte are 6, the scan ends at 9 and the range is
    // 6 to 9.
    int start = Utf16Offset(text, finding.column);
    std::size_t byte = ByteOffset(text, 0, start);
    std::size_t end = byte;
    while (end < text.size() && IsWordCharacter(text[end])) ++end;
    // On an operator or another sign the scan finds no word, so one character is taken to give the
    // client something to underline; at the end of the line the range stays empty.
    if (end == byte && end < text.size()) end += ByteOffset(text.substr(end), 0, 1);
    int endUnits = start + Utf16Length(text.substr(byte, end - byte));
    return json{{"start", Position(line, start)}, {"end", Position(line, endUnits)}};
}

// The signature, a procedure's documentation from its file's comments, then what it is and where it is defined.
std::string Markdown(const LspDocument& document, const Symbol& symbol) {
    CProcedureDocumentation comments(document.path, document.text);
    std::string documentation = comments.Of(symbol);
    if (!documentation.empty()) documentation += "\n\n";
    return "```basic\n" + comments.Signature(symbol) + "\n```\n" + documentation + SymbolDescription(symbol, document.path);
}

json SymbolJson(const LspDocument& document, const Symbol& symbol) {
    // The protocol wants the selection range to lie within the full range; using the definition's
    // place for both keeps that rule.
    json range = RangeOf(document, symbol.definition);
    return json{{"name", SymbolSignature(symbol)}, {"kind", ProtocolKind(symbol.kind)}, {"range", range},
                {"selectionRange", range}};
}

}  // namespace

int SymbolAtPosition(const LspDocument& document, const json& position) {
    int line = position.at("line").get<int>();
    int character = position.at("character").get<int>();
    // A line past any document (up to the largest number a client may send) names nothing; +1 must not overflow.
    if (line < 0 || character < 0 || line == std::numeric_limits<int>::max()) return -1;
    // The line text is looked up with the protocol's number from 0, the symbol table below with
    // the number from 1.
    int column = ColumnAtUtf16(LineText(document.text, line), character);
    return document.analysis.symbols.SymbolAt(document.path, line + 1, column);
}

json HoverResult(const LspDocument& document, int symbol) {
    if (symbol < 0) return nullptr;
    const Symbol& s = document.analysis.symbols.symbols[static_cast<std::size_t>(symbol)];
    return json{{"contents", {{"kind", "markdown"}, {"value", Markdown(document, s)}}}};
}

json DefinitionResult(const LspDocument& document, int symbol) {
    if (symbol < 0) return nullptr;
    return LocationOf(document, document.analysis.symbols.symbols[static_cast<std::size_t>(symbol)].definition);
}

json ReferencesResult(const LspDocument& document, int symbol, bool includeDeclaration) {
    json locations = json::array();
    if (symbol < 0) return locations;
    const Symbol& s = document.analysis.symbols.symbols[static_cast<std::size_t>(symbol)];
    if (includeDeclaration) locations.push_back(LocationOf(document, s.definition));
    for (const SymbolPlace& use : s.uses) locations.push_back(LocationOf(document, use));
    return locations;
}

// Procedures hold their parameters, locals and labels; the rest of the document's symbols stand at the top.
json DocumentSymbolsResult(const LspDocument& document) {
    const std::vector<Symbol>& symbols = document.analysis.symbols.symbols;
    json top = json::array();
    // Maps a symbol's index to the position of its item in the top list, or -1. A symbol is nested
    // only when its procedure has been placed before it, so the order DefinedIn gives matters;
    // otherwise it stands at the top.
    std::vector<int> slot(symbols.size(), -1);
    for (int index : document.analysis.symbols.DefinedIn(document.path)) {
        const Symbol& symbol = symbols[static_cast<std::size_t>(index)];
        json item = SymbolJson(document, symbol);
        int parent = symbol.procedure;
        // If procedure 4 became the second item, slot[4] is 1 and its locals go into top[1].
        // Nested items get no slot, so the tree is at most two levels deep.
        if (parent >= 0 && slot[static_cast<std::size_t>(parent)] >= 0) {
            top[static_cast<std::size_t>(slot[static_cast<std::size_t>(parent)])]["children"].push_back(item);
            continue;
        }
        // Set at once, so that a procedure with nothing inside still carries an empty list.
        if (symbol.kind == SymbolKind::Procedure) item["children"] = json::array();
        slot[static_cast<std::size_t>(index)] = static_cast<int>(top.size());
        top.push_back(item);
    }
    return top;
}

// Findings in a library are shown on the document's first line, naming their own place.
json DiagnosticsParams(const LspDocument& document) {
    json diagnostics = json::array();
    for (const Diagnostic& finding : document.analysis.findings) {
        // In the protocol 1 is an error and 2 a warning; whatever is not an error goes out as a
        // warning.
        json item{{"severity", finding.severity == DiagnosticSeverity::Error ? 1 : 2},
                  {"code", finding.code},
                  {"source", "kestrel"},
                  {"message", finding.message}};
        if (finding.file == document.path) {
            item["range"] = FindingRange(document, finding);
        } else {
            Diagnostic first = finding;
            first.line = 0;
            item["range"] = FindingRange(document, first);
            item["message"] = finding.file + ":" + std::to_string(finding.line) + ": " + finding.message;
        }
        diagnostics.push_back(item);
    }
    // The version tells the client which state of the text the findings belong to.
    return json{{"uri", document.uri}, {"version", document.version}, {"diagnostics", diagnostics}};
}
