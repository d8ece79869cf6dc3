#include "lsp/LspSignatureHelp.h"

#include <cctype>
#include <optional>

#include <nlohmann/json.hpp>

#include "lsp/LspDocument.h"
#include "lsp/LspText.h"

using nlohmann::json;

namespace {

struct OpenCall {
    std::size_t paren;  // byte offset of the "(" in the line
    int commas = 0;     // at this depth since the "("
};

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The "(" still open at the end of `line`, innermost last, with the commas written inside each; a text in quotes
// and a comment are skipped.
std::vector<OpenCall> OpenParentheses(std::string_view line) {
    std::vector<OpenCall> open;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') quoted = !quoted;
        if (quoted || c == '"') continue;
        if (c == '\'') break;
        if (c == '(') open.push_back({i, 0});
        else if (c == ')' && !open.empty()) open.pop_back();
        else if (c == ',' && !open.empty()) ++open.back().commas;
    }
    return open;
}

// The name written just before `paren` (its type mark left out), upper case.
std::string NameBefore(std::string_view line, std::size_t paren) {
    std::size_t end = paren;
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    if (end > 0 && (line[end - 1] == '%' || line[end - 1] == '!' || line[end - 1] == '$')) --end;
    std::size_t start = end;
    while (start > 0 && IsNameCharacter(line[start - 1])) --start;
    std::string name(line.substr(start, end - start));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// A header as "HEAD(P1, P2)TAIL" with each parameter's offsets in it (the kit's names are ASCII, so bytes are
// UTF-16 units).
json Signature(const std::string& head, const std::vector<std::string>& parameters, const std::string& tail,
               const std::string& documentation) {
    std::string label = head + "(";
    json list = json::array();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) label += ", ";
        list.push_back(json{{"label", {label.size(), label.size() + parameters[i].size()}}});
        label += parameters[i];
    }
    label += ")" + tail;
    return json{{"label", label}, {"parameters", list}, {"documentation", documentation}};
}

std::optional<json> ProgramSignature(const LspDocument& document, const std::string& name) {
    for (const Symbol& symbol : document.analysis.symbols.symbols) {
        if (symbol.kind != SymbolKind::Procedure || symbol.name != name) continue;
        std::vector<std::string> parameters;
        for (const SymbolParameter& parameter : symbol.parameters) parameters.push_back(parameter.name);
        std::string head = (symbol.isFunction ? "FUNCTION " : "SUB ") + name + (symbol.suffix ? std::string(1, symbol.suffix) : "");
        std::string tail = symbol.isFunction ? std::string(" : ") + BasicValueTypeName(symbol.type) : "";
        return Signature(head, parameters, tail, SymbolDescription(symbol, document.path));
    }
    return std::nullopt;
}

std::optional<json> LibrarySignature(const std::vector<LibraryProcedure>& catalog, const std::string& name) {
    for (const LibraryProcedure& procedure : catalog) {
        if (procedure.name != name) continue;
        std::string head = (procedure.isFunction ? "FUNCTION " : "SUB ") + name +
                           (procedure.suffix ? std::string(1, procedure.suffix) : "");
        return Signature(head, procedure.parameters, "", procedure.documentation + "  (USE \"" + procedure.library + "\")");
    }
    return std::nullopt;
}

}  // namespace

// The innermost open "(" that follows a procedure's name: an array's element inside a call's argument list
// leaves the call's help in place.
json SignatureHelpResult(const LspDocument& document, const json& position, const std::vector<LibraryProcedure>& catalog) {
    int line = position.at("line").get<int>();
    int character = position.at("character").get<int>();
    if (line < 0 || character < 0) return nullptr;
    std::string_view text = LineText(document.text, line);
    text = text.substr(0, ByteOffset(text, 0, character));
    std::vector<OpenCall> open = OpenParentheses(text);
    for (auto call = open.rbegin(); call != open.rend(); ++call) {
        std::string name = NameBefore(text, call->paren);
        if (name.empty()) continue;
        std::optional<json> signature = ProgramSignature(document, name);
        if (!signature) signature = LibrarySignature(catalog, name);
        if (!signature) continue;
        return json{{"signatures", json::array({*signature})}, {"activeSignature", 0}, {"activeParameter", call->commas}};
    }
    return nullptr;
}
