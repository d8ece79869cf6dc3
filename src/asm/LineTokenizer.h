#pragma once
// CLineTokenizer: splits one line of VAsm text into tokens.
//
//   token      -> keyword | identifier | integer | real | string | punct
//   identifier -> (letter | "_") (letter | digit | "_")*        a keyword when it is in the caller's table
//   integer    -> digit (letter | digit)*  |  "$" hexdigit+     letters after the digits stay in the text only
//   real       -> digit (letter | digit)* "." (letter | digit)*
//   string     -> '"' any character but '"' '"'               no escapes; an unclosed string is dropped
//   comment    -> (";" | "'") ... newline                      yields nothing
//   punct      -> any other single non-blank character
//
// Only ASCII letters and digits count as such: a byte above 127 is a punctuation token of its own.
//
// A token's text is scanned into a 256-byte area. A longer token keeps its first kMaxTokenLength
// characters and the rest of it is skipped; the line then counts it in CutCount(), so that the caller
// can refuse the line instead of working with a shortened name or string.
#include <cstdint>
#include <string>
#include <vector>

enum class LineTokenKind : std::uint8_t {
    Keyword = 0,     // index: position in the keyword table
    Identifier = 1,
    Integer = 2,     // integer: the value (low 32 bits of the number written)
    Real = 3,        // real: the value rounded to single precision
    String = 4,      // text: the characters with both quotes
    Punct = 5,       // index: the character code as a signed 8-bit value
};

struct LineToken {
    LineTokenKind kind = LineTokenKind::String;
    std::int32_t index = 0;    // Keyword and Punct only, else 0
    std::int32_t integer = 0;  // Integer only, else 0
    float real = 0.0f;         // Real only, else 0
    const char* text = "";     // NUL-terminated; valid until the next Tokenize
};

class CLineTokenizer {
public:
    static constexpr int kTextAreaSize = 256;
    static constexpr int kMaxTokenLength = kTextAreaSize - 1;

    CLineTokenizer() = default;
    CLineTokenizer(const CLineTokenizer&) = delete;
    CLineTokenizer& operator=(const CLineTokenizer&) = delete;
    virtual ~CLineTokenizer() = default;

    // Splits line (up to its NUL) into tokens and returns their number, or -1 for a null line (the
    // previous tokens are then kept). keywords is a null-terminated array of names, compared exactly
    // in table order; null counts as an empty table. upper converts identifiers to upper case (a-z
    // only) before the lookup.
    virtual int Tokenize(const char* line, const char* const* keywords, int upper);

    int Count() const { return static_cast<int>(m_tokens.size()); }
    // The token at i; for i outside 0..Count()-1 the empty token (kind String, empty text).
    const LineToken& TokenAt(int i) const;
    // Tokens of the last line whose text was longer than kMaxTokenLength and was cut.
    int CutCount() const { return m_cutCount; }

    static const LineToken& EmptyToken();

private:
    using Pos = std::size_t;

    Pos ScanIdentifier(const char* line, Pos pos, const char* const* keywords, int upper);
    Pos ScanNumber(const char* line, Pos pos);
    Pos ScanHex(const char* line, Pos pos);
    Pos ScanString(const char* line, Pos pos);
    Pos SkipComment(const char* line, Pos pos);

    // The text area of the token being scanned.
    void BeginText() { m_length = 0; m_cut = false; }
    void AppendText(char c);
    const char* AreaText() { m_area[m_length] = '\0'; return m_area; }

    void AddToken(LineToken token);

    char m_area[kTextAreaSize] = {};
    int m_length = 0;
    bool m_cut = false;

    std::vector<LineToken> m_tokens;
    std::vector<std::size_t> m_textOffsets;  // where each token's text starts in m_texts
    std::string m_texts;                     // the texts of the last line, each followed by a NUL
    int m_cutCount = 0;
};
