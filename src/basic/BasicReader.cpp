#include "basic/BasicReader.h"

#include <bit>

#include "basic/KeywordTable.h"
#include "util/NumberText.h"
#include "util/Stream.h"
#include "util/Utf8.h"

namespace {

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsLineEnd(int c) { return c == '\n' || c == '\r'; }

}  // namespace

void BasicReader::Attach(CStream* input) {
    m_input = input;
    m_char = 0;
    m_line = 1;
    m_charLine = m_nextLine = m_tokenLine = 1;
    m_charColumn = m_tokenColumn = 0;
    m_nextColumn = 1;
    m_lastAmbiguousPosition = -2;
    m_kind = TkEnd;
    m_value = -1;
    m_text.Assign("", 0);
    m_atStart = true;
    m_pending.clear();
    m_notes.clear();
}

// The next character, its line and column remembered for the token that may start with it.
int BasicReader::ReadChar() {
    int c = ReadByte();
    m_charLine = m_nextLine;
    m_charColumn = m_nextColumn;
    if (IsLineEnd(c)) {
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
int BasicReader::ReadByte() {
    if (m_atStart) SkipByteOrderMark();
    if (!m_pending.empty()) {
        int c = static_cast<unsigned char>(m_pending.front());
        m_pending.erase(0, 1);
        return c;
    }
    return ReadStreamByte();
}

// A UTF-8 byte-order mark before the first line is no part of the program; other first bytes are kept.
void BasicReader::SkipByteOrderMark() {
    m_atStart = false;
    while (m_pending.size() < kUtf8ByteOrderMark.size()) {
        int c = ReadStreamByte();
        if (c == -1) break;
        m_pending += static_cast<char>(c);
        if (kUtf8ByteOrderMark.substr(0, m_pending.size()) != m_pending) return;
    }
    if (m_pending == kUtf8ByteOrderMark) m_pending.clear();
}

int BasicReader::ReadStreamByte() {
    if (m_input == nullptr) return -1;
    int c = m_input->GetC();
    if (c != -1) return c & 0xFF;
    if (m_input->Eof()) return -1;
    long position = m_input->Tell();
    if (position < 0 || position <= m_lastAmbiguousPosition) return -1;
    m_lastAmbiguousPosition = position;
    return 0xFF;
}

void BasicReader::Collect(int c) {
    if (static_cast<int>(m_scratch.size()) < kMaxTokenLength)
        m_scratch.push_back(static_cast<char>(c));
    else
        m_tooLong = true;
}

void BasicReader::SetToken(TokenKind kind, std::int32_t value) {
    m_longLiteral = m_tooLong && kind == TkString;
    if (m_tooLong) {
        kind = TkBadHex;
        value = 0;
        m_scratch.clear();
    }
    m_kind = kind;
    m_value = value;
    if (m_text.Assign(m_scratch.data(), static_cast<int>(m_scratch.size())) != 0) m_text.Assign("", 0);
}

int BasicReader::Next(CStream* input) {
    if (input != nullptr) m_input = input;
    m_scratch.clear();
    m_tooLong = false;
    SkipBlanksAndComment();
    m_tokenLine = m_charLine;
    m_tokenColumn = m_charColumn;

    int c = m_char;
    if (IsLineEnd(c)) {
        m_char = ReadChar();
        m_scratch = "\n";
        SetToken(TkNewline, 0);
        // Unsigned arithmetic: a line number set near the limit by CFLINE wraps instead of overflowing.
        m_line = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_line) + 1u);
    } else if (c == -1) {
        m_scratch = "--EOF--";
        SetToken(TkEnd, -1);
    } else if (IsLetter(c) || c == '_') {
        ReadWord();
    } else if (c == '&') {
        ReadHex();
    } else if (IsDigit(c)) {
        ReadNumber();
    } else if (c == '"') {
        ReadString();
    } else {
        ReadCharacter(c);
    }
    return (m_kind == TkEnd || m_kind == TkBadHex) ? 0 : 1;
}

// char -> any other byte; the continuation bytes of a UTF-8 character come with it, so a message that names the
// token never shows half a character. The value is the first byte.
void BasicReader::ReadCharacter(int lead) {
    m_char = ReadChar();
    m_scratch.push_back(static_cast<char>(lead));
    if (lead >= 0xC2 && lead <= 0xF4)
        while (m_scratch.size() < 4 && m_char >= 0 && IsUtf8Continuation(static_cast<unsigned char>(m_char))) {
            m_scratch.push_back(static_cast<char>(m_char));
            m_char = ReadChar();
        }
    SetToken(TkChar, lead);
}

// Blanks are space, tab and NUL; an apostrophe starts a comment that runs to the line end.
void BasicReader::SkipBlanksAndComment() {
    while (m_char == ' ' || m_char == '\t' || m_char == 0) m_char = ReadChar();
    if (m_char != '\'') return;
    while (m_char != -1 && !IsLineEnd(m_char)) m_char = ReadChar();
}

// word -> (letter | "_") { letter | digit | "_" }, upper-cased; a keyword when the table holds it.
void BasicReader::ReadWord() {
    while (IsLetter(m_char) || IsDigit(m_char) || m_char == '_') {
        int c = m_char;
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        Collect(c);
        m_char = ReadChar();
    }
    int index = m_keywords != nullptr ? m_keywords->Find(m_scratch.data(), static_cast<int>(m_scratch.size())) : -1;
    if (index >= 0)
        SetToken(TkKeyword, index);
    else
        SetToken(TkIdentifier, 0);
}

// hex -> "&" ("H" | "h") { letter | digit }; "&" followed by anything else is BadHex, and that
// character is left for the next token.
void BasicReader::ReadHex() {
    m_char = ReadChar();
    if (m_char != 'H' && m_char != 'h') {
        SetToken(TkBadHex, 0);
        return;
    }
    m_char = ReadChar();
    while (IsLetter(m_char) || IsDigit(m_char)) {
        Collect(m_char);
        m_char = ReadChar();
    }
    std::int32_t value = 0;
    ParseHex(m_scratch, value);
    SetToken(TkInteger, value);
}

// number -> digit { letter | digit | "." (once) }; with the "." a real, else an integer. Letters stay in
// the text but end the value.
void BasicReader::ReadNumber() {
    bool sawPoint = false;
    while (IsLetter(m_char) || IsDigit(m_char) || (m_char == '.' && !sawPoint)) {
        if (m_char == '.') sawPoint = true;
        Collect(m_char);
        m_char = ReadChar();
    }
    const std::size_t letter = m_scratch.find_first_not_of("0123456789.");
    if (letter != std::string::npos && !m_tooLong)
        m_notes.push_back(TokenNote{TokenTrap::NumberIntoLetters, m_tokenLine, m_tokenColumn,
                                    m_scratch.substr(0, kNoteTextLength), m_scratch.substr(0, letter)});
    if (sawPoint) {
        float real = 0.0f;
        ParseFloat(m_scratch, real);
        SetToken(TkReal, std::bit_cast<std::int32_t>(real));
    } else {
        std::int32_t value = 0;
        ParseDecimal(m_scratch, value);
        SetToken(TkInteger, value);
    }
}

// string -> '"' { any but '"' or a line end } ['"']; a line end is left for the next token.
void BasicReader::ReadString() {
    m_char = ReadChar();
    while (m_char != '"' && m_char != -1 && !IsLineEnd(m_char)) {
        Collect(m_char);
        m_char = ReadChar();
    }
    if (m_char == '"')
        m_char = ReadChar();
    else
        m_notes.push_back(TokenNote{TokenTrap::UnclosedString, m_tokenLine, m_tokenColumn,
                                    m_scratch.substr(0, kNoteTextLength), {}});
    SetToken(TkString, 0);
}
