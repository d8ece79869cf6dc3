/*
 * Builds the completion list in order: keywords, then the program's own symbols visible from the
 * position, then library procedures whose names are not taken yet. The line of the position gives
 * the enclosing procedure, and its index decides which locals, parameters and labels are let
 * through. The names of the program's procedures are gathered while the symbols are gone through,
 * so that step must come before the catalog. The document is not changed here; a library's USE
 * line travels as an edit inside its item.
 */
#include "lsp/LspCompletion.h"

#include <cctype>
#include <set>

#include <nlohmann/json.hpp>

#include "basic/KeywordTable.h"
#include "lsp/LspDocument.h"
#include "lsp/LspFeatures.h"
#include "lsp/LspLines.h"
#include "lsp/LspText.h"

using nlohmann::json;

namespace {

// The protocol's CompletionItemKind numbers.
constexpr int kItemFunction = 3, kItemVariable = 6, kItemKeyword = 14, kItemReference = 18;

std::string Upper(std::string_view text) {
    std::string upper(text);
    // std::toupper is undefined for negative values other than EOF, and a plain char above 127 can
    // be negative, hence the cast.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::string Statement(std::string_view line) {
    std::size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string() : Upper(line.substr(first));
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string Spelled(const std::string& name, char suffix) { return suffix ? name + suffix : name; }

int ItemKind(const Symbol& symbol) {
    if (symbol.kind == SymbolKind::Procedure) return kItemFunction;
    return symbol.kind == SymbolKind::Label ? kItemReference : kItemVariable;
}

// Locals, parameters and labels belong to one procedure; globals, arrays of the main program and procedures to
// every place. A library's own globals are its business and are not offered.
bool InScope(const LspDocument& document, const Symbol& symbol, int procedure) {
    switch (symbol.kind) {
    case SymbolKind::UseFile: return false;
    case SymbolKind::Procedure: return true;
    case SymbolKind::Local:
    case SymbolKind::Parameter:
    case SymbolKind::Label: return symbol.procedure == procedure;
    case SymbolKind::Global:
    case SymbolKind::Array: break;
    }
    // A global or array that carries a procedure index is seen only inside that procedure; the
    // others must be defined in the document itself.
    if (symbol.procedure >= 0) return symbol.procedure == procedure;
    return symbol.definition.file == document.path;
}

// The word being typed is a name of the program too, one that completes nothing.
bool OnlyBeingTyped(const LspDocument& document, const Symbol& symbol, const json& position) {
    if (!symbol.uses.empty() || symbol.kind == SymbolKind::Procedure) return false;
    // The pointer difference gives the symbol's index, so the reference must be to an element of
    // the analysis's vector, not to a copy.
    return SymbolAtPosition(document, position) == &symbol - document.analysis.symbols.symbols.data();
}

// A procedure's documentation from its file's comments comes before what it is and where it is defined.
json SymbolItem(const LspDocument& document, const Symbol& symbol, CProcedureDocumentation& documentation) {
    std::string text = documentation.Of(symbol);
    if (!text.empty()) text += "\n\n";
    return json{{"label", Spelled(symbol.name, symbol.suffix)},
                {"kind", ItemKind(symbol)},
                {"detail", documentation.Signature(symbol)},
                {"documentation", text + SymbolDescription(symbol, document.path)}};
}

json LibraryItem(const LspDocument& document, const LibraryProcedure& procedure, int useLine) {
    const char* end = document.text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    // The same place as start and end makes the edit a pure insertion. The USE line ends with CRLF
    // if the document has one anywhere, otherwise with a plain newline.
    json at{{"line", useLine}, {"character", 0}};
    json edit{{"range", {{"start", at}, {"end", at}}}, {"newText", "USE \"" + procedure.library + "\"" + end}};
    return json{{"label", Spelled(procedure.name, procedure.suffix)},
                {"kind", kItemFunction},
                {"detail", LibraryProcedureSignature(procedure) + "  (USE \"" + procedure.library + "\")"},
                {"documentation", procedure.documentation},
                {"additionalTextEdits", json::array({edit})}};
}

void AddKeywords(json& items) {
    for (int i = 0; kKeywordWords[i]; ++i) items.push_back(json{{"label", kKeywordWords[i]}, {"kind", kItemKeyword}});
    for (const char* word : kStatementWords) items.push_back(json{{"label", word}, {"kind", kItemKeyword}});
}

}  // namespace

int ProcedureAtLine(const LspDocument& document, int line) {
    int found = -1, foundLine = 0;
    const std::vector<Symbol>& symbols = document.analysis.symbols.symbols;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const SymbolPlace& place = symbols[i].definition;
        if (symbols[i].kind != SymbolKind::Procedure || !symbols[i].defined || place.file != document.path) continue;
        // Definitions count lines from 1, the request from 0. The nearest definition at or above
        // the line wins, whatever order the symbols come in.
        if (place.line - 1 <= line && place.line > foundLine) {
            found = static_cast<int>(i);
            foundLine = place.line;
        }
    }
    std::vector<std::string_view> lines = SplitLines(document.text);
    for (int i = foundLine; found >= 0 && i < line && i < static_cast<int>(lines.size()); ++i) {
        std::string statement = Statement(lines[static_cast<std::size_t>(i)]);
        if (StartsWith(statement, "END SUB") || StartsWith(statement, "END FUNCTION")) found = -1;
    }
    return found;
}

json CompletionResult(const LspDocument& document, const json& position, const std::vector<LibraryProcedure>& catalog) {
    int line = position.at("line").get<int>();
    json items = json::array();
    AddKeywords(items);
    int procedure = ProcedureAtLine(document, line);
    std::set<std::string> offered, procedures;  // a library's procedure the program already has comes once
    CProcedureDocumentation documentation(document.path, document.text);
    for (const Symbol& symbol : document.analysis.symbols.symbols) {
        if (!InScope(document, symbol, procedure) || OnlyBeingTyped(document, symbol, position)) continue;
        std::string name = Spelled(symbol.name, symbol.suffix);
        if (symbol.kind == SymbolKind::Procedure) procedures.insert(name);
        // The added "()" keeps a procedure apart from another symbol of the same spelling, so both
        // are offered; a second symbol with the same key is dropped.
        if (offered.insert(name + (symbol.kind == SymbolKind::Procedure ? "()" : "")).second)
            items.push_back(SymbolItem(document, symbol, documentation));
    }
    int useLine = UseLineInsertion(document.text, line);
    // Inserting into the same set also means that, of two libraries with a procedure of the same
    // name, the first in the catalog is offered.
    for (const LibraryProcedure& library : catalog)
        if (procedures.insert(Spelled(library.name, library.suffix)).second) items.push_back(LibraryItem(document, library, useLine));
    return json{{"isIncomplete", false}, {"items", items}};
}
