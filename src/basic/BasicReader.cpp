#include "basic/BasicReader.h"

#include <bit>

#include "basic/KeywordTable.h"
#include "util/NumberText.h"
#include "util/Stream.h"

namespace {

bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isLineEnd(int c) { return c == '\n' || c == '\r'; }

}  // namespace

void BasicReader::attach(CStream* input) {
    m_input = input;
    m_char = 0;
    m_line = 1;
    m_charLine = m_nextLine = m_tokenLine = 1;
    m_charColumn = m_tokenColumn = 0;
    m_nextColumn = 1;
    m_lastAmbiguousPosition = -2;
    m_kind = tkEnd;
    m_value = -1;
    m_text.Assign("", 0);
}

// The next character, its line and column remembered for the token that may start with it.
int BasicReader::readChar() {
    int c = readByte();
    m_charLine = m_nextLine;
    m_charColumn = m_nextColumn;
    if (isLineEnd(c)) {
        ++m_nextLine;
        m_nextColumn = 1;
    } else if (c != -1) {
        ++m_nextColumn;
    }
    return c;
}

// One byte of input as 0..255, or -1 at end. Streams hand bytes back in two ways: a file gives 0..255
// and -1 only at its end, a memory stream gives bytes 128..255 as negative numbers (255 as -1). A -1
// with input still left is therefore the byte 255, as long as the stream really moved on; a stream that
// keeps failing in place (a read error) ends the input instead of feeding 255s forever.
int BasicReader::readByte() {
    if (m_input == nullptr) return -1;
    int c = m_input->GetC();
    if (c != -1) return c & 0xFF;
    if (m_input->Eof()) return -1;
    long position = m_input->Tell();
    if (position < 0 || position <= m_lastAmbiguousPosition) return -1;
    m_lastAmbiguousPosition = position;
    return 0xFF;
}

void BasicReader::collect(int c) {
    if (static_cast<int>(m_scratch.size()) < kMaxTokenLength)
        m_scratch.push_back(static_cast<char>(c));
    else
        m_tooLong = true;
}

void BasicReader::setToken(TokenKind kind, std::int32_t value) {
    if (m_tooLong) {
        kind = tkBadHex;
        value = 0;
        m_scratch.clear();
    }
    m_kind = kind;
    m_value = value;
    if (m_text.Assign(m_scratch.data(), static_cast<int>(m_scratch.size())) != 0) m_text.Assign("", 0);
}

int BasicReader::next(CStream* input) {
    if (input != nullptr) m_input = input;
    m_scratch.clear();
    m_tooLong = false;
    skipBlanksAndComment();
    m_tokenLine = m_charLine;
    m_tokenColumn = m_charColumn;

    int c = m_char;
    if (isLineEnd(c)) {
        m_char = readChar();
        m_scratch = "\n";
        setToken(tkNewline, 0);
        // Unsigned arithmetic: a line number set near the limit by CFLINE wraps instead of overflowing.
        m_line = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_line) + 1u);
    } else if (c == -1) {
        m_scratch = "--EOF--";
        setToken(tkEnd, -1);
    } else if (isLetter(c) || c == '_') {
        readWord();
    } else if (c == '&') {
        readHex();
    } else if (isDigit(c)) {
        readNumber();
    } else if (c == '"') {
        readString();
    } else {
        m_char = readChar();
        m_scratch.push_back(static_cast<char>(c));
        setToken(tkChar, c);
    }
    return (m_kind == tkEnd || m_kind == tkBadHex) ? 0 : 1;
}

// Blanks are space, tab and NUL; an apostrophe starts a comment that runs to the line end.
void BasicReader::skipBlanksAndComment() {
    while (m_char == ' ' || m_char == '\t' || m_char == 0) m_char = readChar();
    if (m_char != '\'') return;
    while (m_char != -1 && !isLineEnd(m_char)) m_char = readChar();
}

// word -> (letter | "_") { letter | digit | "_" }, upper-cased; a keyword when the table holds it.
void BasicReader::readWord() {
    while (isLetter(m_char) || isDigit(m_char) || m_char == '_') {
        int c = m_char;
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        collect(c);
        m_char = readChar();
    }
    int index = m_keywords != nullptr ? m_keywords->find(m_scratch.data(), static_cast<int>(m_scratch.size())) : -1;
    if (index >= 0)
        setToken(tkKeyword, index);
    else
        setToken(tkIdentifier, 0);
}

// hex -> "&" ("H" | "h") { letter | digit }; "&" followed by anything else is BadHex, and that
// character is left for the next token.
void BasicReader::readHex() {
    m_char = readChar();
    if (m_char != 'H' && m_char != 'h') {
        setToken(tkBadHex, 0);
        return;
    }
    m_char = readChar();
    while (isLetter(m_char) || isDigit(m_char)) {
        collect(m_char);
        m_char = readChar();
    }
    std::int32_t value = 0;
    ParseHex(m_scratch, value);
    setToken(tkInteger, value);
}

// number -> digit { letter | digit | "." (once) }; with the "." a real, else an integer. Letters stay in
// the text but end the value.
void BasicReader::readNumber() {
    bool sawPoint = false;
    while (isLetter(m_char) || isDigit(m_char) || (m_char == '.' && !sawPoint)) {
        if (m_char == '.') sawPoint = true;
        collect(m_char);
        m_char = readChar();
    }
    if (sawPoint) {
        float real = 0.0f;
        ParseFloat(m_scratch, real);
        setToken(tkReal, std::bit_cast<std::int32_t>(real));
    } else {
        std::int32_t value = 0;
        ParseDecimal(m_scratch, value);
        setToken(tkInteger, value);
    }
}

// string -> '"' { any but '"' or a line end } ['"']; a line end is left for the next token.
void BasicReader::readString() {
    m_char = readChar();
    while (m_char != '"' && m_char != -1 && !isLineEnd(m_char)) {
        collect(m_char);
        m_char = readChar();
    }
    if (m_char == '"') m_char = readChar();
    setToken(tkString, 0);
}
