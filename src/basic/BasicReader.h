#pragma once
// BasicReader: turns BASIC source text into tokens, one token of look-ahead.
//
// The reader keeps one character of look-ahead (-1 at end of input), the line number (raised by every line
// end it turns into a token) and the current token: its kind, a 32-bit value and its text. It reports
// nothing itself: a stray character, an unterminated string or a bad "&" is passed on as a token and the
// compiler rejects it where it does not fit.

#include <cstdint>
#include <string>
#include <vector>

#include "util/TextBuffer.h"

class CStream;
class KeywordTable;

// A token that reads but is probably not what its writer meant: a number that runs into letters (12ABC is read as
// 12, 1E3 as 1) or a string literal without its closing quote. The compiler turns them into warnings.
enum class TokenTrap { NumberIntoLetters, UnclosedString };
inline constexpr std::size_t kNoteTextLength = 40;
struct TokenNote {
    TokenTrap trap = TokenTrap::NumberIntoLetters;
    std::int32_t line = 0;
    std::int32_t column = 0;
    std::string text;    // the token as written (its first kNoteTextLength characters)
    std::string readAs;  // a number: the part that gives its value
};

// The kind numbers appear in the compiler's messages, so they are fixed.
enum TokenKind : std::int32_t {
    TkEnd = 0,         // value -1, text "--EOF--"
    TkNewline = 1,     // text "\n"
    TkKeyword = 2,     // value: index in the keyword table; text: the word in upper case
    TkIdentifier = 3,  // text: the name in upper case
    TkInteger = 4,     // value: the number; text: the characters as written (after "&H" for hexadecimal)
    TkReal = 5,        // value: bit pattern of the 32-bit float; text: the characters as written
    TkChar = 6,        // value: the character code 1..255; text: that character
    TkString = 7,      // text: the characters between the quotes
    TkBadHex = 8,      // "&" not followed by H; also a token too long to hold
};

class BasicReader {
public:
    // Tokens longer than this are not held: the reader consumes them and delivers a BadHex token.
    static constexpr int kMaxTokenLength = 1 << 20;

    void SetKeywords(const KeywordTable* keywords) { m_keywords = keywords; }
    // Starts a new text: line 1, the look-ahead character NUL (skipped like a blank).
    void Attach(CStream* input);

    // Reads the next token into the current token. 1, or 0 for End and BadHex. A non-null input replaces
    // the stream first.
    int Next(CStream* input = nullptr);

    TokenKind Kind() const { return m_kind; }
    std::int32_t Value() const { return m_value; }
    const char* Text() const { return m_text.Text(); }
    int TextLength() const { return m_text.Length(); }
    bool IsChar(char c) const { return m_kind == TkChar && m_value == static_cast<unsigned char>(c); }
    bool IsKeyword(int index) const { return m_kind == TkKeyword && m_value == index; }

    // True when the current BadHex token stands for a string literal longer than kMaxTokenLength.
    bool TokenWasLongLiteral() const { return m_longLiteral; }

    std::int32_t LineNumber() const { return m_line; }
    void SetLineNumber(std::int32_t line) { m_line = line; }

    // Where the current token starts in the input: its line counted from 1 by line ends alone (CFLINE does
    // not change it, so it always names a line of the text read) and its column, counted from 1.
    std::int32_t TokenLine() const { return m_tokenLine; }
    std::int32_t TokenColumn() const { return m_tokenColumn; }

    // The traps met since the text was attached, in reading order. Text read but never compiled (a REM, the text
    // after the main program's END) drops the notes of the tokens after the word at (line, column).
    const std::vector<TokenNote>& Notes() const { return m_notes; }
    void DropNotesAfter(std::int32_t line, std::int32_t column) {
        while (!m_notes.empty() && (m_notes.back().line > line || (m_notes.back().line == line && m_notes.back().column > column)))
            m_notes.pop_back();
    }

private:
    int ReadChar();
    int ReadByte();
    int ReadStreamByte();
    void SkipByteOrderMark();
    void ReadCharacter(int lead);
    void SkipBlanksAndComment();
    void ReadWord();
    void ReadHex();
    void ReadNumber();
    void ReadString();
    void SetToken(TokenKind kind, std::int32_t value);
    void Collect(int c);

    CStream* m_input = nullptr;
    const KeywordTable* m_keywords = nullptr;
    int m_char = 0;
    long m_lastAmbiguousPosition = -2;
    std::int32_t m_line = 1;
    // Position of the look-ahead character, of the character ReadChar hands out next, and of the token.
    std::int32_t m_charLine = 1, m_charColumn = 0;
    std::int32_t m_nextLine = 1, m_nextColumn = 1;
    std::int32_t m_tokenLine = 1, m_tokenColumn = 0;
    TokenKind m_kind = TkEnd;
    std::int32_t m_value = -1;
    CTextBuffer m_text;
    std::string m_scratch;  // the token's characters while they are read
    bool m_tooLong = false;
    bool m_longLiteral = false;
    bool m_atStart = true;  // no byte read yet: a byte-order mark may come
    std::string m_pending;  // bytes read ahead at the start that were no byte-order mark
    std::vector<TokenNote> m_notes;
};
