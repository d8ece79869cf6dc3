#include "asm/LineTokenizer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// ASCII classes only: the C library's classes depend on the locale and are undefined for negative chars.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAlnum(char c) { return IsLetter(c) || IsDigit(c); }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsNameChar(char c) { return IsAlnum(c) || c == '_'; }

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// The leading decimal digits of text; a number beyond 32 bits keeps its low 32 bits.
std::int32_t DecimalValue(const char* text) {
    std::uint32_t value = 0;
    for (; IsDigit(*text); ++text) value = value * 10u + std::uint32_t(*text - '0');
    return static_cast<std::int32_t>(value);
}

// The hexadecimal digits after the "$"; more than 8 digits keep the low 32 bits.
std::int32_t HexTextValue(const char* text) {
    std::uint32_t value = 0;
    for (++text; IsHexDigit(*text); ++text) value = (value << 4) | std::uint32_t(HexValue(*text));
    return static_cast<std::int32_t>(value);
}

// The real number at the start of text, read in the C locale whatever locale the process runs in.
float RealValue(const char* text) {
    double value = 0.0;
    const char* end = text + std::strlen(text);
    auto [ptr, error] = std::from_chars(text, end, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Too large in magnitude or too small: an exponent with a minus sign means too small.
        const char* e = std::strpbrk(text, "eE");
        value = (e && e[1] == '-') ? 0.0 : std::numeric_limits<double>::infinity();
    }
    (void)ptr;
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
