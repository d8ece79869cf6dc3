/*
 * Answers position queries over the collected symbols and renders a symbol as text for display.
 * Results are indexes into `symbols`, the same numbering that `Symbol::procedure` uses, so
 * reordering or erasing entries would break both.
 */
#include "analysis/SymbolIndex.h"

namespace {

// A name of length 3 at column 5 covers columns 5 to 8. The file is compared last, after the
// cheaper number tests.
bool Covers(const SymbolPlace& place, const std::string& file, int line, int column) {
    return place.line == line && column >= place.column && column <= place.column + place.length &&
           place.file == file;
}

// Suffix 0 means none was written; appending it would put a NUL character into the string.
std::string WithSuffix(const std::string& name, char suffix) {
    return suffix != 0 ? name + suffix : name;
}

// Parameter names already carry their suffix, so `WithSuffix` is not applied here.
std::string ParameterList(const Symbol& symbol) {
    std::string text = "(";
    for (std::size_t i = 0; i < symbol.parameters.size(); ++i) {
        if (i > 0) text += ", ";
        text += symbol.parameters[i].name;
    }
    return text + ")";
}

std::string SizeList(const Symbol& symbol) {
    std::string text = "(";
    // The parentheses around the choice are needed because `+` binds tighter than `?:`. Sizes "10"
    // and "5" give "(10, 5)".
    for (std::size_t i = 0; i < symbol.sizes.size(); ++i) text += (i > 0 ? ", " : "") + symbol.sizes[i];
    return text + ")";
}

}  // namespace

// A place's end column is included, so a caret just after a name still names it.
int SymbolIndex::SymbolAt(const std::string& file, int line, int column) const {
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (Covers(symbols[i].definition, file, line, column)) return static_cast<int>(i);
        for (const SymbolPlace& use : symbols[i].uses)
            if (Covers(use, file, line, column)) return static_cast<int>(i);
    }
    return -1;
}

std::vector<int> SymbolIndex::DefinedIn(const std::string& file) const {
    std::vector<int> found;
    for (std::size_t i = 0; i < symbols.size(); ++i)
        if (symbols[i].definition.file == file) found.push_back(static_cast<int>(i));
    return found;
}

std::string SymbolSignature(const Symbol& symbol) {
    const std::string type = BasicValueTypeName(symbol.type);
    switch (symbol.kind) {
    case SymbolKind::Procedure:
        if (!symbol.isFunction) return "SUB " + WithSuffix(symbol.name, symbol.suffix) + ParameterList(symbol);
        return "FUNCTION " + WithSuffix(symbol.name, symbol.suffix) + ParameterList(symbol) + " : " + type;
    case SymbolKind::Label:
        return symbol.name + ":";
    case SymbolKind::UseFile:
        return "USE \"" + symbol.name + "\"";
    case SymbolKind::Array:
        return WithSuffix(symbol.name, symbol.suffix) + SizeList(symbol) + " : " + type;
    // These kinds share the plain form after the switch. Without a default label, a compiler's
    // switch warning can point here when a kind is added.
    case SymbolKind::Global:
    case SymbolKind::Local:
    case SymbolKind::Parameter:
        break;
    }
    return WithSuffix(symbol.name, symbol.suffix) + " : " + type;
}

std::string SymbolDescription(const Symbol& symbol, const std::string& documentPath) {
    // The chain ends in the procedure case, so a new kind without its own branch would be
    // described as a sub or function. Only arrays consult `procedure` for their scope, since one
    // kind serves both local and global arrays.
    const char* what = symbol.kind == SymbolKind::Local       ? "local variable"
                       : symbol.kind == SymbolKind::Parameter ? "parameter"
                       : symbol.kind == SymbolKind::Global    ? "global variable"
                       : symbol.kind == SymbolKind::Array     ? (symbol.procedure >= 0 ? "local array" : "global array")
                       : symbol.kind == SymbolKind::Label     ? "label"
                       : symbol.kind == SymbolKind::UseFile   ? "library file"
                                                              : (symbol.isFunction ? "function" : "sub");
    const std::string where = symbol.definition.file == documentPath ? "line" : symbol.definition.file + ", line";
    return std::string(what) + ", defined at " + where + " " + std::to_string(symbol.definition.line);
}
