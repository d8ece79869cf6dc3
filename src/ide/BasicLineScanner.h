#pragma once
// BasicLineScanner: splits one line of BASIC source into the pieces the compiler's reader would see (keywords,
// names, numbers, strings, the comment, single characters), with their places in the line. The outline and the
// editor's colours both read source this way, so they agree with the compiler about what is a keyword, where a
// string ends and where a comment starts.
//
// The line is given without its line end. The scanner works on 8-bit text (UTF-8) and on 16-bit text (the
// editor's), so positions come out in the units of the text handed in. Only ASCII characters have a meaning;
// every other character is a single-character piece, as in the reader.
#include <cstddef>
#include <string_view>

enum class SourceTokenKind {
    Keyword,    // one of the dialect's reserved words, in any letter case
    Identifier, // a name (letters, digits, "_"), its type suffix not included
    Number,     // a decimal or real literal, or &H and the letters and digits after it
    String,     // from a double quote to the next one (included) or to the end of the line
    Comment,    // from an apostrophe to the end of the line
    Symbol      // any other single character
};

struct SourceToken {
    SourceTokenKind kind = SourceTokenKind::Symbol;
    std::size_t start = 0;
    std::size_t length = 0;
    int keyword = -1; // the index in KeywordTable for a Keyword, else -1
    unsigned character = 0; // the character of a Symbol
};

// The index of an upper- or lower-case word in the dialect's KeywordTable, or -1.
int KeywordIndexOf(const char* word, std::size_t length);

// Where the word USE of a USE line starts, or npos. The build takes any line whose first three characters after
// leading blanks are U, S, E (any case) for a USE line, so "USER = 1" is one too, and shows as one.
template <class Char>
std::size_t UseLineStart(std::basic_string_view<Char> line) {
    auto upper = [](Char c) { return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c; };
    std::size_t first = 0;
    while (first < line.size() && (line[first] == ' ' || line[first] == '\t' || line[first] == '\v' ||
                                   line[first] == '\f'))
        ++first;
    if (line.size() - first < 3 || upper(line[first]) != 'U' || upper(line[first + 1]) != 'S' ||
        upper(line[first + 2]) != 'E')
        return std::basic_string_view<Char>::npos;
    return first;
}

template <class Char>
class BasicLineScanner {
public:
    explicit BasicLineScanner(std::basic_string_view<Char> line) : m_line(line) {}

    // The next piece of the line into `token`; false at the end of the line.
    bool Next(SourceToken& token) {
        SkipBlanks();
        if (m_pos >= m_line.size()) return false;
        token = SourceToken{};
        token.start = m_pos;
        unsigned c = At(m_pos);
        if (c == '\'') {
            token.kind = SourceTokenKind::Comment;
            m_pos = m_line.size();
        } else if (IsLetter(c) || c == '_') {
            ScanName(token);
        } else if (IsDigit(c)) {
            ScanNumber();
            token.kind = SourceTokenKind::Number;
        } else if (c == '&' && (At(m_pos + 1) == 'H' || At(m_pos + 1) == 'h')) {
            m_pos += 2;
            while (IsLetter(At(m_pos)) || IsDigit(At(m_pos))) ++m_pos;
            token.kind = SourceTokenKind::Number;
        } else if (c == '"') {
            ScanString();
            token.kind = SourceTokenKind::String;
        } else {
            ++m_pos;
            token.kind = SourceTokenKind::Symbol;
            token.character = c;
        }
        token.length = m_pos - token.start;
        return true;
    }

private:
    static bool IsLetter(unsigned c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool IsDigit(unsigned c) { return c >= '0' && c <= '9'; }

    // The character at `pos` as an unsigned value (bytes 128..255 stay positive); 0 past the end.
    unsigned At(std::size_t pos) const {
        if (pos >= m_line.size()) return 0;
        if constexpr (sizeof(Char) == 1) return static_cast<unsigned char>(m_line[pos]);
        else return static_cast<unsigned>(m_line[pos]);
    }

    // The reader skips spaces, tabs and NUL characters between tokens.
    void SkipBlanks() {
        while (m_pos < m_line.size() && (At(m_pos) == ' ' || At(m_pos) == '\t' || At(m_pos) == 0)) ++m_pos;
    }

    void ScanName(SourceToken& token) {
        while (IsLetter(At(m_pos)) || IsDigit(At(m_pos)) || At(m_pos) == '_') ++m_pos;
        std::size_t length = m_pos - token.start;
        // Every keyword has at most 8 letters; longer names are never looked up.
        char word[9];
        if (length <= 8) {
            for (std::size_t i = 0; i < length; ++i) word[i] = static_cast<char>(At(token.start + i));
            token.keyword = KeywordIndexOf(word, length);
        }
        token.kind = token.keyword >= 0 ? SourceTokenKind::Keyword : SourceTokenKind::Identifier;
    }

    // number -> digit { letter | digit | "." (at most one) }
    void ScanNumber() {
        bool sawPoint = false;
        for (;;) {
            unsigned c = At(m_pos);
            if (c == '.' && !sawPoint) sawPoint = true;
            else if (!IsLetter(c) && !IsDigit(c)) break;
            ++m_pos;
        }
    }

    // A string ends at the next double quote (taken with it) or at the end of the line.
    void ScanString() {
        ++m_pos;
        while (m_pos < m_line.size() && At(m_pos) != '"') ++m_pos;
        if (m_pos < m_line.size()) ++m_pos;
    }

    std::basic_string_view<Char> m_line;
    std::size_t m_pos = 0;
};
