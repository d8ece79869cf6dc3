#include "analysis/SymbolScanner.h"

#include "basic/KeywordTable.h"

struct CSymbolScanner::Cursor {
    std::vector<Token> tokens;
    std::size_t i = 0;
    bool atStart = true;  // at the start of a statement: the line's start, after ":", THEN or ELSE
    int statementWord = -1;  // the statement word (FOR, DO, CASE, ...) the statement began with, or -1

    bool AtEnd() const { return i >= tokens.size(); }
    const Token* Peek(std::size_t ahead = 0) const {
        return i + ahead < tokens.size() ? &tokens[i + ahead] : nullptr;
    }
    bool IsKeyword(std::size_t ahead, int keyword) const {
        const Token* t = Peek(ahead);
        return t != nullptr && t->token.kind == SourceTokenKind::Keyword && t->token.keyword == keyword;
    }
    bool IsSymbol(std::size_t ahead, char c) const {
        const Token* t = Peek(ahead);
        return t != nullptr && t->token.kind == SourceTokenKind::Symbol && t->token.character == static_cast<unsigned char>(c);
    }
    bool IsName(std::size_t ahead) const {
        const Token* t = Peek(ahead);
        return t != nullptr && t->token.kind == SourceTokenKind::Identifier;
    }
};

namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

BasicValueType TypeOfSuffix(char suffix) {
    return suffix == '$' ? BasicValueType::String : suffix == '!' ? BasicValueType::Float : BasicValueType::Integer;
}

char TypeLetter(BasicValueType type) {
    return type == BasicValueType::String ? '$' : type == BasicValueType::Float ? '!' : '%';
}

// Characters (not bytes) before byte `pos` of `line`, plus one: a UTF-8 continuation byte adds nothing.
int ColumnOf(std::string_view line, std::size_t pos) {
    int column = 1;
    for (std::size_t i = 0; i < pos && i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    return column;
}

}  // namespace

void CSymbolScanner::Scan(std::string_view text) {
    Pass(text, true);
    Pass(text, false);
}

// Line by line as the compiler's reader counts them: LF, CR LF and a lone CR each end a line.
void CSymbolScanner::Pass(std::string_view text, bool definitionsOnly) {
    m_definitionsOnly = definitionsOnly;
    m_procedure = -1;
    m_globals.clear();
    m_locals.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // the reader skips a byte-order mark
    std::size_t start = 0;
    std::int32_t line = 1;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        SourcePlace place = m_lines.PlaceOf(line);
        if (!place.file.empty()) ScanLine(text.substr(start, end - start), place);
        if (end >= text.size()) break;
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        ++line;
    }
}

void CSymbolScanner::ScanLine(std::string_view line, const SourcePlace& place) {
    m_file = place.file;
    m_line = place.line;
    m_lineText = line;
    Cursor at;
    BasicLineScanner<char> scanner(line);
    SourceToken token;
    while (scanner.Next(token) && token.kind != SourceTokenKind::Comment)
        at.tokens.push_back(Token{token, line.substr(token.start, token.length)});
    while (!at.AtEnd()) ScanStatementToken(at);
}

void CSymbolScanner::ScanStatementToken(Cursor& at) {
    const Token& t = *at.Peek();
    if (at.IsSymbol(0, ':') || at.IsKeyword(0, KwThen) || at.IsKeyword(0, KwElse)) {
        ++at.i;
        at.atStart = true;
        at.statementWord = -1;
        return;
    }
    bool atStart = at.atStart;
    at.atStart = false;
    if (t.token.kind == SourceTokenKind::Identifier && SkipStatementWord(at, atStart)) return;
    if (t.token.kind == SourceTokenKind::Identifier) {
        if (atStart && at.IsSymbol(1, ':')) {
            std::string key = std::to_string(m_procedure) + ":" + Upper(t.text);
            // A label defined twice is the compiler's error; the first definition is the label.
            if (m_definitionsOnly && m_labels.count(key) == 0) {
                Symbol label;
                label.kind = SymbolKind::Label;
                label.name = Upper(t.text);
                label.procedure = m_procedure;
                label.definition = PlaceOf(t);
                m_labels[key] = AddSymbol(std::move(label));
            }
            at.i += 2;
            at.atStart = true;
            return;
        }
        Name(at);
        return;
    }
    if (t.token.kind != SourceTokenKind::Keyword) {
        ++at.i;
        return;
    }
    switch (t.token.keyword) {
    case KwEnd:
        if (at.IsKeyword(1, KwSub) || at.IsKeyword(1, KwFunction)) {
            m_procedure = -1;
            m_locals.clear();
            at.i += 2;
            return;
        }
        // END SELECT closes a block: SELECT names nothing there.
        if (at.IsName(1) && Upper(at.Peek(1)->text) == kStatementWords[SwSelect]) {
            at.i += 2;
            return;
        }
        break;
    case KwSub:
    case KwFunction:
        ProcedureHeader(at, t.token.keyword == KwFunction);
        return;
    case KwDeclare:
        Declaration(at);
        return;
    case KwGoto:
    case KwGosub:
    case KwCall:
        LabelUse(at);
        return;
    case KwDim:
        DimList(at);
        return;
    default:
        break;
    }
    ++at.i;
}

SymbolPlace CSymbolScanner::PlaceOf(const Token& t) const {
    return SymbolPlace{m_file, m_line, ColumnOf(m_lineText, t.token.start), ColumnOf(t.text, t.text.size()) - 1};
}

// A name and the type suffix written right after it: "A", "A%", "S$", "F!".
CSymbolScanner::NameRef CSymbolScanner::ReadName(Cursor& at) const {
    const Token& t = *at.Peek();
    NameRef ref{Upper(t.text), 0, PlaceOf(t)};
    ++at.i;
    const Token* next = at.Peek();
    if (next != nullptr && next->token.kind == SourceTokenKind::Symbol &&
        next->token.start == t.token.start + t.token.length &&
        (next->token.character == '%' || next->token.character == '!' || next->token.character == '$')) {
        ref.suffix = static_cast<char>(next->token.character);
        ++at.i;
    }
    return ref;
}

// SUB name(params) / FUNCTION name[suffix](params): the first pass records the procedure and its parameter list,
// the second its parameters as the locals they are (or as the globals they name).
void CSymbolScanner::ProcedureHeader(Cursor& at, bool isFunction) {
    ++at.i;
    if (!at.IsName(0)) return;
    NameRef name = ReadName(at);
    std::string key = name.name + TypeLetter(TypeOfSuffix(name.suffix));
    m_locals.clear();
    if (!m_definitionsOnly) {
        auto found = m_procedures.find(key);
        m_procedure = found == m_procedures.end() ? -1 : found->second;
        Parameters(at, nullptr);
        return;
    }
    auto found = m_procedures.find(key);
    if (found == m_procedures.end()) {
        found = m_procedures.emplace(key, AddProcedure(name, isFunction)).first;
    } else if (!m_index.symbols[found->second].defined) {
        // The DECLARE above becomes a use; the declaration is here.
        Symbol& declared = m_index.symbols[found->second];
        declared.uses.push_back(declared.definition);
        declared.definition = name.place;
    } else {
        Use(found->second, name.place);  // a second definition, which the compiler refuses
    }
    Symbol& procedure = m_index.symbols[found->second];
    procedure.defined = true;
    procedure.isFunction = isFunction;
    m_procedure = found->second;
    Parameters(at, &procedure.parameters);
}

// "(" [name {"," name}] ")": into `list` (first pass), or as locals of the procedure (second pass).
void CSymbolScanner::Parameters(Cursor& at, std::vector<SymbolParameter>* list) {
    if (!at.IsSymbol(0, '(')) return;
    if (list != nullptr) list->clear();
    for (++at.i; !at.AtEnd() && !at.IsSymbol(0, ')');) {
        if (!at.IsName(0)) {
            ++at.i;
            continue;
        }
        NameRef parameter = ReadName(at);
        if (list != nullptr) {
            list->push_back(SymbolParameter{parameter.name + (parameter.suffix ? std::string(1, parameter.suffix) : ""),
                                            TypeOfSuffix(parameter.suffix)});
        } else if (auto global = m_globals.find(parameter.name); global != m_globals.end()) {
            Use(global->second, parameter.place);
        } else if (m_procedure >= 0) {
            m_locals[parameter.name] = AddVariable(parameter, SymbolKind::Parameter);
        }
    }
    if (!at.AtEnd()) ++at.i;
}

int CSymbolScanner::AddProcedure(const NameRef& name, bool isFunction) {
    Symbol symbol;
    symbol.kind = SymbolKind::Procedure;
    symbol.name = name.name;
    symbol.suffix = name.suffix;
    symbol.type = TypeOfSuffix(name.suffix);
    symbol.isFunction = isFunction;
    symbol.definition = name.place;
    return AddSymbol(std::move(symbol));
}

// DECLARE SUB|FUNCTION name(types): a use of the procedure, or its only place when it is never defined.
void CSymbolScanner::Declaration(Cursor& at) {
    ++at.i;
    bool isFunction = at.IsKeyword(0, KwFunction);
    if (!isFunction && !at.IsKeyword(0, KwSub)) return;
    ++at.i;
    if (!at.IsName(0)) return;
    NameRef name = ReadName(at);
    if (!m_definitionsOnly) {
        SkipStatement(at);
        return;
    }
    std::string key = name.name + TypeLetter(TypeOfSuffix(name.suffix));
    auto found = m_procedures.find(key);
    if (found != m_procedures.end()) {
        Use(found->second, name.place);
        SkipStatement(at);
        return;
    }
    int index = AddProcedure(name, isFunction);
    m_procedures.emplace(key, index);
    Parameters(at, &m_index.symbols[index].parameters);
}

void CSymbolScanner::SkipStatement(Cursor& at) {
    while (!at.AtEnd() && !at.IsSymbol(0, ':')) ++at.i;
}

// GOTO / GOSUB / CALL label.
void CSymbolScanner::LabelUse(Cursor& at) {
    ++at.i;
    if (!at.IsName(0)) return;
    const Token& t = *at.Peek();
    ++at.i;
    if (m_definitionsOnly) return;
    std::string name = Upper(t.text);
    auto found = m_labels.find(std::to_string(m_procedure) + ":" + name);
    if (found != m_labels.end()) Use(found->second, PlaceOf(t));
}

// DIM [SHARED] name[suffix][(sizes)] {, name[suffix][(sizes)]}
void CSymbolScanner::DimList(Cursor& at) {
    ++at.i;
    bool shared = at.IsKeyword(0, KwShared);
    if (shared) ++at.i;
    while (at.IsName(0)) {
        NameRef name = ReadName(at);
        std::vector<std::string> sizes;
        if (at.IsSymbol(0, '(')) {
            std::string size;
            for (++at.i; !at.AtEnd() && !at.IsSymbol(0, ')'); ++at.i) {
                if (at.IsSymbol(0, ',')) {
                    sizes.push_back(size);
                    size.clear();
                } else {
                    size += at.Peek()->text;
                }
            }
            sizes.push_back(size);
            if (!at.AtEnd()) ++at.i;
        }
        if (!m_definitionsOnly) Declare(name, sizes, shared);
        if (!at.IsSymbol(0, ',')) return;
        ++at.i;
    }
}

// A DIM: a new variable or array in its scope, or a use of the one the scope already has.
void CSymbolScanner::Declare(const NameRef& name, const std::vector<std::string>& sizes, bool shared) {
    bool global = shared || m_procedure < 0;
    if (int known = FindVariable(name.name); known >= 0) {
        Use(known, name.place);
        return;
    }
    SymbolKind kind = !sizes.empty() ? SymbolKind::Array : global ? SymbolKind::Global : SymbolKind::Local;
    int index = AddVariable(name, kind);
    m_index.symbols[index].sizes = sizes;
    m_index.symbols[index].procedure = global ? -1 : m_procedure;
    (global ? m_globals : m_locals)[name.name] = index;
}

// Any other name: a procedure of that name and type, else a variable or array as the compiler resolves it.
namespace {

// The statement word `word` (upper case) or -1.
int StatementWordOf(const std::string& word) {
    for (int w = 0; w < kStatementWordCount; ++w)
        if (IsStatementWord(word.c_str(), static_cast<int>(word.size()), static_cast<StatementWord>(w))) return w;
    return -1;
}

}  // namespace

// FOR, NEXT, DO, LOOP, TO, ... are no reserved words. Where the compiler reads one as the word of its statement
// it names nothing and is skipped here: at a statement's start when no "=", "(", type mark or ":" follows it (those
// make it a name) and no procedure has its name; TO and STEP inside FOR, UNTIL after DO and LOOP, IS and TO
// after CASE. REM takes the rest of the line; RESTORE uses the label after it.
bool CSymbolScanner::SkipStatementWord(Cursor& at, bool atStart) {
    const std::string word = Upper(at.Peek()->text);
    const int found = StatementWordOf(word);
    if (found < 0) return false;
    const Token* next = at.Peek(1);
    const bool followsAsName = next != nullptr && next->token.kind == SourceTokenKind::Symbol &&
                               (next->token.character == '=' || next->token.character == '(' ||
                                next->token.character == '%' || next->token.character == '!' ||
                                next->token.character == '$' || next->token.character == ':');
    if (followsAsName) return false;
    if (!atStart) {
        const bool inFor = at.statementWord == SwFor && (found == SwTo || found == SwStep);
        const bool inLoop = (at.statementWord == SwDo || at.statementWord == SwLoop) && found == SwUntil;
        const bool inCase = at.statementWord == SwCase && (found == SwIs || found == SwTo);
        if (!inFor && !inLoop && !inCase) return false;
        ++at.i;
        return true;
    }
    if (m_procedures.count(word + "%") != 0) return false;
    const std::string after = next != nullptr && next->token.kind == SourceTokenKind::Identifier ? Upper(next->text) : "";
    const int nextWord = StatementWordOf(after);
    std::size_t words = 1;
    switch (found) {
    case SwRem: at.i = at.tokens.size(); return true;
    case SwFor:
    case SwConst:
        if (!at.IsName(1)) return false;
        break;
    case SwDo:
        if (next != nullptr && !at.IsKeyword(1, KwWhile) && nextWord != SwUntil) return false;
        break;
    case SwExit:
        if (nextWord == SwFor || nextWord == SwDo) words = 2;
        else if (at.IsKeyword(1, KwWhile) || at.IsKeyword(1, KwSub) || at.IsKeyword(1, KwFunction)) words = 2;
        else return false;
        break;
    case SwSelect:
        if (nextWord != SwCase) return false;
        words = 2;
        break;
    case SwRestore: LabelUse(at); return true;  // RESTORE [label]
    case SwNext:
    case SwLoop:
    case SwCase:
    case SwElseIf:
    case SwData:
    case SwRead: break;
    default: return false;
    }
    at.statementWord = found == SwSelect ? -1 : found;
    at.i += words;
    return true;
}

void CSymbolScanner::Name(Cursor& at) {
    NameRef name = ReadName(at);
    if (m_definitionsOnly) return;
    auto procedure = m_procedures.find(name.name + TypeLetter(TypeOfSuffix(name.suffix)));
    if (procedure != m_procedures.end()) {
        Use(procedure->second, name.place);
        return;
    }
    if (int known = FindVariable(name.name); known >= 0) {
        Use(known, name.place);
        return;
    }
    int index = AddVariable(name, m_procedure >= 0 ? SymbolKind::Local : SymbolKind::Global);
    (m_procedure >= 0 ? m_locals : m_globals)[name.name] = index;
}

// Globals first, then the procedure's locals: the compiler's scope rule.
int CSymbolScanner::FindVariable(const std::string& name) const {
    if (auto global = m_globals.find(name); global != m_globals.end()) return global->second;
    if (auto local = m_locals.find(name); m_procedure >= 0 && local != m_locals.end()) return local->second;
    return -1;
}

int CSymbolScanner::AddVariable(const NameRef& name, SymbolKind kind) {
    Symbol symbol;
    symbol.kind = kind;
    symbol.name = name.name;
    symbol.suffix = name.suffix;
    symbol.type = TypeOfSuffix(name.suffix);
    symbol.procedure = kind == SymbolKind::Global ? -1 : m_procedure;
    symbol.definition = name.place;
    return AddSymbol(std::move(symbol));
}

int CSymbolScanner::AddSymbol(Symbol symbol) {
    m_index.symbols.push_back(std::move(symbol));
    return static_cast<int>(m_index.symbols.size()) - 1;
}

void CSymbolScanner::Use(int symbol, const SymbolPlace& place) {
    m_index.symbols[static_cast<std::size_t>(symbol)].uses.push_back(place);
}

// USE "NAME" lines of the document: the file name between the quotes.
void CSymbolScanner::AddUseFiles(const std::string& path, std::string_view document) {
    int line = 0;
    std::size_t start = 0;
    while (start < document.size()) {
        std::size_t end = document.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = document.size();
        std::string_view text = document.substr(start, end - start);
        ++line;
        std::size_t use = UseLineStart(text);
        std::size_t open = use == std::string_view::npos ? use : text.find('"', use);
        std::size_t close = open == std::string_view::npos ? open : text.find('"', open + 1);
        if (close != std::string_view::npos) {
            Symbol symbol;
            symbol.kind = SymbolKind::UseFile;
            symbol.name = std::string(text.substr(open + 1, close - open - 1));
            symbol.definition = SymbolPlace{path, line, ColumnOf(text, open + 1), ColumnOf(symbol.name, symbol.name.size()) - 1};
            AddSymbol(std::move(symbol));
        }
        start = end + (document[end] == '\r' && end + 1 < document.size() && document[end + 1] == '\n' ? 2 : 1);
    }
}
