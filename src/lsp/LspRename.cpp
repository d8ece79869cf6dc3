/*
 * Builds the JSON answers for renaming the symbol at an index in the document's analysis. Both
 * entry points pass the index through one gate that throws RenameRefusal, then turn recorded
 * places into UTF-16 ranges with a helper that rereads the text. The prepare step answers with the
 * declaration's range alone; the rename step gathers an edit for each place that still matches.
 * The document itself is not changed here, as the edits go back to the client.
 */
#include "lsp/LspRename.h"

#include <cctype>
#include <optional>

#include <nlohmann/json.hpp>

#include "basic/KeywordTable.h"
#include "lsp/LspDocument.h"
#include "lsp/LspText.h"

using nlohmann::json;

namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// name -> letter {letter | digit | "_"}, and no reserved word.
bool IsUsableName(const std::string& name) {
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    std::string upper = Upper(name);
    // The table is searched in upper case, so a reserved word is refused however it is typed; a
    // negative index means it was not found.
    return KeywordTable().Find(upper.c_str(), static_cast<int>(upper.size())) < 0;
}

const Symbol& Renamable(const LspDocument& document, int symbol) {
    if (symbol < 0) throw RenameRefusal{"there is no name to rename here"};
    const Symbol& s = document.analysis.symbols.symbols[static_cast<std::size_t>(symbol)];
    if (s.kind == SymbolKind::UseFile) throw RenameRefusal{"a library file is not renamed here"};
    if (s.definition.file != document.path)
        throw RenameRefusal{s.name + " is defined in " + s.definition.file + ", which is not the open document"};
    return s;
}

// The name's own characters at a place (without its type mark), when the text there still spells it.
std::optional<json> NameRange(const LspDocument& document, const Symbol& symbol, const SymbolPlace& place) {
    if (place.file != document.path || place.line < 1) return std::nullopt;
    std::string_view line = LineText(document.text, place.line - 1);
    int start = Utf16Offset(line, place.column);
    int end = Utf16Offset(line, place.column + static_cast<int>(symbol.name.size()));
    std::size_t from = ByteOffset(line, 0, start), to = ByteOffset(line, 0, end);
    // The range covers the name without its mark: COUNT% at column 1 gives characters 0 to 5.
    // Where the text no longer spells the name, ignoring case, an edit would overwrite something
    // else, so the place gets no range.
    if (Upper(std::string(line.substr(from, to - from))) != symbol.name) return std::nullopt;
    return json{{"start", {{"line", place.line - 1}, {"character", start}}},
                {"end", {{"line", place.line - 1}, {"character", end}}}};
}

}  // namespace

// Nothing under the caret is no error: the client just says so.
json PrepareRenameResult(const LspDocument& document, int symbol) {
    if (symbol < 0) return nullptr;
    const Symbol& s = Renamable(document, symbol);
    std::optional<json> range = NameRange(document, s, s.definition);
    if (!range) throw RenameRefusal{"the declaration of " + s.name + " has moved; try again"};
    return json{{"range", *range}, {"placeholder", s.name}};
}

// A new name may carry the symbol's own type mark ("COUNT%" for COUNT%), which is kept as written anyway.
json RenameResult(const LspDocument& document, int symbol, const std::string& newName) {
    const Symbol& s = Renamable(document, symbol);
    std::string name = newName;
    // For COUNT%, "TOTAL%" becomes TOTAL, while "TOTAL$" keeps its "$" and is then refused as a
    // name.
    if (!name.empty() && s.suffix != 0 && name.back() == s.suffix) name.pop_back();
    if (!IsUsableName(name)) throw RenameRefusal{"\"" + newName + "\" is not a name the compiler takes"};
    json edits = json::array();
    auto add = [&](const SymbolPlace& place) {
        if (std::optional<json> range = NameRange(document, s, place)) edits.push_back(json{{"range", *range}, {"newText", name}});
    };
    add(s.definition);
    for (const SymbolPlace& use : s.uses) add(use);
    return json{{"changes", {{document.uri, edits}}}};
}
