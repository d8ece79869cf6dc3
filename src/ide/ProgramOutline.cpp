/*
 * Builds a flat list of a BASIC program's USE files, procedures, declarations and labels, and
 * words each entry for display. FromSource cuts the source into lines and hands them in order to
 * one OutlineReader, which appends to the outline it was given. A USE line becomes one item; other
 * lines are split into tokens, and only the start of each statement is examined. The reader
 * remembers the open procedure from line to line so that labels can refer to it, which is why
 * lines must arrive in source order. Reading stops once an item no longer fits.
 */
#include "ide/ProgramOutline.h"

#include <cstdint>
#include <optional>

#include "basic/KeywordTable.h"
#include "ide/BasicLineScanner.h"

namespace {

using Scanner = BasicLineScanner<char>;

// One token of look-ahead over the scanner, enough for "name :" and procedure headers.
class TokenStream {
public:
    explicit TokenStream(std::string_view line) : m_line(line), m_scanner(line) {}

    // Returns null at the end of the line. The pointer refers to the stored token, so it must not
    // be used after the next Take.
    const SourceToken* Peek() {
        if (!m_peeked) {
            SourceToken token;
            m_peeked = m_scanner.Next(token) ? std::optional<SourceToken>(token) : std::optional<SourceToken>();
            m_hasPeeked = true;
        }
        return m_peeked ? &*m_peeked : nullptr;
    }

    // Empties the look-ahead slot, so the following Peek scans a new token; an empty result marks
    // the end of the line.
    std::optional<SourceToken> Take() {
        if (!m_hasPeeked) Peek();
        m_hasPeeked = false;
        auto token = m_peeked;
        m_peeked.reset();
        return token;
    }

    bool NextIsSymbol(unsigned c) {
        const SourceToken* token = Peek();
        return token && token->kind == SourceTokenKind::Symbol && token->character == c;
    }

    bool NextIsKeyword(int keyword) {
        const SourceToken* token = Peek();
        return token && token->kind == SourceTokenKind::Keyword && token->keyword == keyword;
    }

    std::string_view Text(const SourceToken& token) const { return m_line.substr(token.start, token.length); }

private:
    std::string_view m_line;
    Scanner m_scanner;
    std::optional<SourceToken> m_peeked;
    bool m_hasPeeked = false;
};

// A name cut to kMaxNameLength bytes, never inside a UTF-8 character.
std::string ShortName(std::string_view name) {
    if (name.size() <= ProgramOutline::kMaxNameLength) return std::string(name);
    // If the cut falls on a UTF-8 continuation byte (10xxxxxx), it moves back to that character's
    // first byte, dropping the character whole. The dots come on top of the limit.
    std::size_t cut = ProgramOutline::kMaxNameLength;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return std::string(name.substr(0, cut)) + "...";
}

// No suffix (0) means integer, just as "%" does.
BasicValueType TypeOfSuffix(char suffix) {
    if (suffix == '!') return BasicValueType::Float;
    if (suffix == '$') return BasicValueType::String;
    return BasicValueType::Integer;
}

// The suffix after a name, when one follows: "%", "!" or "$".
char TakeSuffix(TokenStream& tokens) {
    // Takes one suffix at most and consumes nothing when it returns 0.
    for (char c : {'%', '!', '$'}) {
        if (tokens.NextIsSymbol(static_cast<unsigned char>(c))) {
            tokens.Take();
            return c;
        }
    }
    return 0;
}

// The file a USE line names: the text between its first two double quotes, when the line is a USE line.
std::optional<std::string> UseFileOf(std::string_view line) {
    std::size_t first = UseLineStart(line);
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t open = line.find('"', first);
    // Without an opening quote, npos is passed on, so one test covers both missing quotes. With
    // quotes at 4 and 10, as in USE "a.lib", the name is the 5 characters from position 5.
    std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return ShortName(line.substr(open + 1, close - open - 1));
}

// Turns lines into outline items; its state between lines is the current line number and the index
// of the open procedure.
class OutlineReader {
public:
    explicit OutlineReader(ProgramOutline& outline) : m_outline(outline) {}

    void ReadLine(std::string_view line, int lineNumber) {
        m_lineNumber = lineNumber;
        // A USE line without a complete quoted name yields no file and is read as ordinary
        // statements instead.
        if (auto file = UseFileOf(line)) {
            OutlineItem item;
            item.kind = OutlineKind::UseFile;
            item.name = *file;
            add(std::move(item));
            return;
        }
        ReadStatements(line);
    }

private:
    // A statement starts at the line's start and after ":", THEN and ELSE.
    void ReadStatements(std::string_view line) {
        TokenStream tokens(line);
        bool statementStart = true;
        while (auto token = tokens.Take()) {
            // This call may consume further tokens of the statement, but the test below still
            // looks at the first one. A label's colon is only peeked at, so the next round takes
            // it and begins a new statement: "a: b:" gives two labels.
            if (statementStart) ReadStatementStart(*token, tokens);
            statementStart = (token->kind == SourceTokenKind::Symbol && token->character == ':') ||
                             (token->kind == SourceTokenKind::Keyword &&
                              (token->keyword == KwThen || token->keyword == KwElse));
        }
    }

    void ReadStatementStart(const SourceToken& first, TokenStream& tokens) {
        if (first.kind == SourceTokenKind::Identifier && tokens.NextIsSymbol(':')) {
            OutlineItem item;
            item.kind = OutlineKind::Label;
            item.name = ShortName(tokens.Text(first));
            item.procedure = m_procedure;
            add(std::move(item));
            return;
        }
        if (first.kind != SourceTokenKind::Keyword) return;
        switch (first.keyword) {
        case KwSub:
        case KwFunction:
            ReadHeader(OutlineKind::Procedure, first.keyword == KwFunction, tokens);
            break;
        case KwDeclare:
            if (tokens.NextIsKeyword(KwSub) || tokens.NextIsKeyword(KwFunction)) {
                // Take cannot come back empty here, because the condition has just seen the
                // keyword.
                bool isFunction = tokens.Take()->keyword == KwFunction;
                ReadHeader(OutlineKind::Declaration, isFunction, tokens);
            }
            break;
        case KwEnd:
            // END SUB and END FUNCTION each close either kind of procedure.
            if (tokens.NextIsKeyword(KwSub) || tokens.NextIsKeyword(KwFunction)) {
                tokens.Take();
                // Labels from here on belong to no procedure. A bare END leaves the open procedure
                // as it is.
                m_procedure = -1;
            }
            break;
        default:
            break;
        }
    }

    // header -> name [suffix] "(" [parameter { "," parameter }] ")"; what follows a fault is left out.
    void ReadHeader(OutlineKind kind, bool isFunction, TokenStream& tokens) {
        const SourceToken* name = tokens.Peek();
        // A header without a name adds no item and leaves the open procedure unchanged.
        if (!name || name->kind != SourceTokenKind::Identifier) return;
        OutlineItem item;
        item.kind = kind;
        item.isFunction = isFunction;
        item.name = ShortName(tokens.Text(*tokens.Take()));
        item.suffix = TakeSuffix(tokens);
        item.resultType = TypeOfSuffix(item.suffix);
        if (tokens.NextIsSymbol('(')) {
            tokens.Take();
            ReadParameters(item, tokens);
        }
        bool isDefinition = kind == OutlineKind::Procedure;
        // The procedure is kept as an index because the vector may move its items as it grows. It
        // changes only if the item was stored, and a DECLARE never opens a procedure.
        if (add(std::move(item)) && isDefinition) m_procedure = static_cast<int>(m_outline.items.size()) - 1;
    }

    void ReadParameters(OutlineItem& item, TokenStream& tokens) {
        // Stops at the first token that does not fit, keeping what was read: "(a, 5)" gives just
        // a, and "()" gives no parameters.
        while (const SourceToken* next = tokens.Peek()) {
            if (next->kind != SourceTokenKind::Identifier) break;
            OutlineParameter parameter;
            parameter.name = ShortName(tokens.Text(*tokens.Take()));
            parameter.suffix = TakeSuffix(tokens);
            parameter.type = TypeOfSuffix(parameter.suffix);
            item.parameters.push_back(std::move(parameter));
            if (!tokens.NextIsSymbol(',')) break;
            tokens.Take();
        }
        if (tokens.NextIsSymbol(')')) tokens.Take();
    }

    bool add(OutlineItem item) {
        // The outline counts as truncated only when an item beyond kMaxItems arrives, not when it
        // is exactly full.
        if (m_outline.items.size() >= ProgramOutline::kMaxItems) {
            m_outline.truncated = true;
            return false;
        }
        item.line = m_lineNumber;
        m_outline.items.push_back(std::move(item));
        return true;
    }

    ProgramOutline& m_outline;
    int m_lineNumber = 0;
    // Index of the open procedure in the outline's items, or -1 outside procedures.
    int m_procedure = -1;
};

std::string NameWithSuffix(const std::string& name, char suffix) {
    return suffix ? name + suffix : name;
}

// Gives, for example, "FUNCTION f$(a, b!) : string"; a SUB shows no result type.
std::string HeaderText(const OutlineItem& item) {
    std::string text = item.isFunction ? "FUNCTION " : "SUB ";
    text += NameWithSuffix(item.name, item.suffix) + "(";
    for (std::size_t i = 0; i < item.parameters.size(); ++i) {
        if (i > 0) text += ", ";
        text += NameWithSuffix(item.parameters[i].name, item.parameters[i].suffix);
    }
    text += ")";
    if (item.isFunction) text += std::string(" : ") + BasicValueTypeName(item.resultType);
    return text;
}

} // namespace

ProgramOutline ProgramOutline::FromSource(std::string_view source) {
    ProgramOutline outline;
    OutlineReader reader(outline);
    int lineNumber = 1;
    std::size_t start = 0;
    // With <=, an empty source and the empty text after a final line end still count as a line;
    // the break below ends the loop there.
    while (start <= source.size() && !outline.truncated) {
        std::size_t end = source.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = source.size();
        reader.ReadLine(source.substr(start, end - start), lineNumber);
        if (end == source.size()) break;
        // CR LF is skipped as one line end, a lone CR or LF as one too: in "a\r\nb" the second
        // line starts at 3.
        start = end + (source[end] == '\r' && end + 1 < source.size() && source[end + 1] == '\n' ? 2 : 1);
        // Holds at the maximum instead of overflowing the int.
        if (lineNumber < INT32_MAX) ++lineNumber;
    }
    return outline;
}

std::string OutlineItemText(const OutlineItem& item) {
    switch (item.kind) {
    case OutlineKind::UseFile: return "USE \"" + item.name + "\"";
    case OutlineKind::Declaration: return "DECLARE " + HeaderText(item);
    case OutlineKind::Procedure: return HeaderText(item);
    case OutlineKind::Label: return item.name + ":";
    }
    return item.name;
}

const char* BasicValueTypeName(BasicValueType type) {
    switch (type) {
    case BasicValueType::Integer: return "integer";
    case BasicValueType::Float: return "float";
    case BasicValueType::String: return "string";
    }
    return "integer";
}
