#include "asm/LineTokenizer.h"

#include <cstring>

#include "util/NumberText.h"

namespace {

// ASCII classes only: the C library's classes depend on the locale and are undefined for negative chars.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAlnum(char c) { return IsLetter(c) || IsDigit(c); }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsNameChar(char c) { return IsAlnum(c) || c == '_'; }

// A number token's value: its decimal digits as "%ld" reads them (letters end the value, not the token).
std::int32_t DecimalValue(const char* text) {
    std::int32_t value = 0;
    ParseDecimal(text, value);
    return value;
}

// The digits after the "$", as "%lx" reads them.
std::int32_t HexTextValue(const char* text) {
    std::int32_t value = 0;
    ParseHex(text + 1, value);
    return value;
}

// A real token's value: read as atof reads it, then rounded to float.
float RealValue(const char* text) {
    double value = 0.0;
    ParseDouble(text, value);
    return static_cast<float>(value);
}

int KeywordIndex(const char* text, const char* const* keywords) {
    if (keywords == nullptr) return -1;
    for (int i = 0; keywords[i] != nullptr; ++i)
        if (std::strcmp(keywords[i], text) == 0) return i;
    return -1;
}

}  // namespace

const LineToken& CLineTokenizer::EmptyToken() {
    static const LineToken empty{};
    return empty;
}

const LineToken& CLineTokenizer::TokenAt(int i) const {
    if (i < 0 || i >= Count()) return EmptyToken();
    return m_tokens[static_cast<std::size_t>(i)];
}

void CLineTokenizer::AppendText(char c) {
    if (m_length < kMaxTokenLength)
        m_area[m_length++] = c;
    else
        m_cut = true;
}

void CLineTokenizer::AddToken(LineToken token) {
    if (m_cut) ++m_cutCount;
    m_textOffsets.push_back(m_texts.size());
    m_texts.append(AreaText(), static_cast<std::size_t>(m_length) + 1);
    m_tokens.push_back(token);
}

int CLineTokenizer::Tokenize(const char* line, const char* const* keywords, int upper) {
    if (line == nullptr) return -1;
    m_tokens.clear();
    m_textOffsets.clear();
    m_texts.clear();
    m_cutCount = 0;

    Pos pos = 0;
    while (line[pos] != '\0') {
        char c = line[pos];
        if (IsSpace(c)) {
            ++pos;
        } else if (IsLetter(c) || c == '_') {
            pos = ScanIdentifier(line, pos, keywords, upper);
        } else if (IsDigit(c)) {
            pos = ScanNumber(line, pos);
        } else if (c == '$' && IsHexDigit(line[pos + 1])) {
            pos = ScanHex(line, pos);
        } else if (c == '"') {
            pos = ScanString(line, pos);
        } else if (c == ';' || c == '\'') {
            pos = SkipComment(line, pos);
        } else {
            BeginText();
            AppendText(c);
            LineToken token;
            token.kind = LineTokenKind::Punct;
            token.index = static_cast<signed char>(c);
            AddToken(token);
            ++pos;
        }
    }
    // The texts are in place now: hand out pointers to them.
    for (std::size_t i = 0; i < m_tokens.size(); ++i) m_tokens[i].text = m_texts.c_str() + m_textOffsets[i];
    return Count();
}

CLineTokenizer::Pos CLineTokenizer::ScanIdentifier(const char* line, Pos pos, const char* const* keywords,
                                                   int upper) {
    BeginText();
    for (; IsNameChar(line[pos]); ++pos) {
        char c = line[pos];
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        AppendText(c);
    }
    LineToken token;
    int keyword = KeywordIndex(AreaText(), keywords);
    if (keyword >= 0) {
        token.kind = LineTokenKind::Keyword;
        token.index = keyword;
    } else {
        token.kind = LineTokenKind::Identifier;
    }
    AddToken(token);
    return pos;
}

// Digits and letters, with at most one "." among them; the "." makes it a real.
CLineTokenizer::Pos CLineTokenizer::ScanNumber(const char* line, Pos pos) {
    BeginText();
    bool real = false;
    for (;;) {
        AppendText(line[pos++]);
        char next = line[pos];
        if (IsAlnum(next)) continue;
        if (next == '.' && !real) {
            real = true;
            continue;
        }
        break;
    }
    LineToken token;
    if (real) {
        token.kind = LineTokenKind::Real;
        token.real = RealValue(AreaText());
    } else {
        token.kind = LineTokenKind::Integer;
        token.integer = DecimalValue(AreaText());
    }
    AddToken(token);
    return pos;
}

CLineTokenizer::Pos CLineTokenizer::ScanHex(const char* line, Pos pos) {
    BeginText();
    AppendText('$');
    for (++pos; IsHexDigit(line[pos]); ++pos) AppendText(line[pos]);
    LineToken token;
    token.kind = LineTokenKind::Integer;
    token.integer = HexTextValue(AreaText());
    AddToken(token);
    return pos;
}

// The first quote after the opening one closes the string; at the end of the line there is no token.
CLineTokenizer::Pos CLineTokenizer::ScanString(const char* line, Pos pos) {
    BeginText();
    AppendText(line[pos++]);
    for (; line[pos] != '\0'; ++pos) {
        AppendText(line[pos]);
        if (line[pos] == '"') {
            LineToken token;
            token.kind = LineTokenKind::String;
            AddToken(token);
            return pos + 1;
        }
    }
    return pos;
}

// A comment runs to a newline inside the line, or to its end.
CLineTokenizer::Pos CLineTokenizer::SkipComment(const char* line, Pos pos) {
    while (line[pos] != '\0' && line[pos] != '\n') ++pos;
    return pos;
}
