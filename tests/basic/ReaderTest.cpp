// The reader: token kinds, values and texts, line counting and the number conversions.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "CompileHelper.h"
#include "basic/BasicReader.h"
#include "basic/KeywordTable.h"

namespace {

struct Token {
    int kind;
    // The meaning depends on the kind: the table index for a keyword, the number for an integer,
    // the bits of the float for a real and the character code for a single character. Identifiers
    // and strings have 0.
    std::int32_t value;
    std::string text;
    bool operator==(const Token& o) const { return kind == o.kind && value == o.value && text == o.text; }
};

// It stands in the namespace of Token so that the test library finds it and prints tokens readably
// when two lists differ.
std::ostream& operator<<(std::ostream& os, const Token& t) {
    return os << "{" << t.kind << ", " << t.value << ", \"" << t.text << "\"}";
}

// All tokens up to and including the first End.
std::vector<Token> TokensOf(std::string_view source) {
    CMemoryStream in;
    FillStream(in, source);
    KeywordTable keywords;
    BasicReader reader;
    // The reader gets only the address of the table, so the table has to live as long as the
    // reader is used. It is set before the first token is read, as words are looked up in it.
    reader.SetKeywords(&keywords);
    reader.Attach(&in);
    std::vector<Token> tokens;
    do {
        reader.Next();
        // The text is copied because the next call to Next replaces it, and its length is passed
        // so that a zero byte inside would not cut it.
        tokens.push_back(Token{reader.Kind(), reader.Value(), std::string(reader.Text(), reader.TextLength())});
    } while (reader.Kind() != TkEnd && tokens.size() < 100);
    return tokens;
}

const Token kEnd{TkEnd, -1, "--EOF--"};
const Token kNewline{TkNewline, 0, "\n"};

// The cast keeps codes above 127 positive where char is signed: \xC8 becomes 200, not -56.
Token Chr(char c) { return Token{TkChar, static_cast<unsigned char>(c), std::string(1, c)}; }

struct ReaderCase {
    const char* source;
    std::vector<Token> tokens;
};

TEST(BasicReader, TokenSequences) {
    // A few rows need care. An exponent counts only after a decimal point, so 1E3 is the integer 1
    // but 1.5E3 is 1500. After a bad &x the x is read again as an identifier. Byte 255 must not
    // pass for the end of the input. Its literal is split in two because "\xFFA" would be a single
    // escape.
    const ReaderCase cases[] = {
        {"a$", {{TkIdentifier, 0, "A"}, Chr('$'), kEnd}},
        {"if If1 wEnD", {{TkKeyword, KwIf, "IF"}, {TkIdentifier, 0, "IF1"}, {TkKeyword, KwWend, "WEND"}, kEnd}},
        {"_x9 REM", {{TkIdentifier, 0, "_X9"}, {TkIdentifier, 0, "REM"}, kEnd}},
        {"&hff", {{TkInteger, 255, "ff"}, kEnd}},
        {"&x", {{TkBadHex, 0, ""}, {TkIdentifier, 0, "X"}, kEnd}},
        {"&H0x1F &H", {{TkInteger, 31, "0x1F"}, {TkInteger, 0, ""}, kEnd}},
        {"1.2.3", {{TkReal, std::bit_cast<std::int32_t>(1.2f), "1.2"}, Chr('.'), {TkInteger, 3, "3"}, kEnd}},
        {"12AB 1E3 1.5E3", {{TkInteger, 12, "12AB"}, {TkInteger, 1, "1E3"}, {TkReal, std::bit_cast<std::int32_t>(1500.0f), "1.5E3"}, kEnd}},
        {".5", {Chr('.'), {TkInteger, 5, "5"}, kEnd}},
        {"-3", {Chr('-'), {TkInteger, 3, "3"}, kEnd}},
        {"\"ab c\"x", {{TkString, 0, "ab c"}, {TkIdentifier, 0, "X"}, kEnd}},
        {"\"open\nA", {{TkString, 0, "open"}, kNewline, {TkIdentifier, 0, "A"}, kEnd}},
        {"x = 1 ' note\n", {{TkIdentifier, 0, "X"}, Chr('='), {TkInteger, 1, "1"}, kNewline, kEnd}},
        {"'only a comment", {kEnd}},
        {"< =", {Chr('<'), Chr('='), kEnd}},
        {" \tA\t", {{TkIdentifier, 0, "A"}, kEnd}},
        {"\xC8", {{TkChar, 200, "\xC8"}, kEnd}},
        {"\xFF" "A", {{TkChar, 255, "\xFF"}, {TkIdentifier, 0, "A"}, kEnd}},
        {"\"\xE4\xBD\xA0\"", {{TkString, 0, "\xE4\xBD\xA0"}, kEnd}},
    };
    for (const ReaderCase& c : cases) EXPECT_EQ(TokensOf(c.source), c.tokens) << "source: " << c.source;
}

TEST(BasicReader, NulInsideTheSourceIsABlank) {
    // The length is given by hand, since a plain C string would end at the zero byte and lose the
    // B.
    const char source[] = {'A', '\0', 'B'};
    EXPECT_EQ(TokensOf(std::string_view(source, 3)),
              (std::vector<Token>{{TkIdentifier, 0, "A"}, {TkIdentifier, 0, "B"}, kEnd}));
}

TEST(BasicReader, EveryLineEndCharacterCountsAndEndRepeats) {
    CMemoryStream in;
    FillStream(in, "A\rB\nC\r\n");
    KeywordTable keywords;
    BasicReader reader;
    reader.SetKeywords(&keywords);
    reader.Attach(&in);
    std::vector<std::int32_t> lines;
    while (reader.Next() == 1) lines.push_back(reader.LineNumber());
    // A, CR, B, LF, C, CR, LF: a CR LF pair in a memory stream is two line ends.
    EXPECT_EQ(lines, (std::vector<std::int32_t>{1, 2, 2, 3, 3, 4, 5}));
    EXPECT_EQ(reader.Kind(), TkEnd);
    // Reading past the end is allowed and changes nothing: Next keeps returning 0 and the end
    // token stays.
    EXPECT_EQ(reader.Next(), 0);
    EXPECT_EQ(reader.Kind(), TkEnd);
    EXPECT_STREQ(reader.Text(), "--EOF--");
}

TEST(BasicReader, TheKeywordTableHasItsFixedOrder) {
    KeywordTable keywords;
    const char* expected[] = {"GOTO",  "IF",     "THEN",   "ELSE",    "DIM",   "MOD",      "NOT",
                              "AND",   "OR",     "END",    "VASM",    "PRINT", "INPUT",    "SHARED",
                              "SUB",   "FUNCTION", "DECLARE", "CALL", "RETURN", "WHILE",   "WEND",
                              "GOSUB", "INPORT", "OUTPORT", "CFLINE", "LOADPTR"};
    // The loop below indexes the table up to 25, so a wrong count has to stop the test here.
    ASSERT_EQ(keywords.Count(), 26);
    for (int i = 0; i < 26; ++i) {
        EXPECT_STREQ(keywords.Word(i), expected[i]);
        // The position of a word is also the value of its token, so a word moved or inserted would
        // change the meaning of those after it.
        EXPECT_EQ(keywords.Find(expected[i], static_cast<int>(std::string(expected[i]).size())), i);
    }
    // A null pointer ends the list of words, one place behind the last of the 26.
    EXPECT_EQ(kKeywordWords[26], nullptr);
}

// Integer texts keep their low 32 bits; a long hexadecimal number keeps its last 8 digits.
TEST(BasicReader, OutOfRangeIntegersWrapToThirtyTwoBits) {
    struct {
        const char* source;
        std::int32_t value;
    } cases[] = {
        {"2147483647", 2147483647},
        {"2147483648", INT32_MIN},
        {"4294967295", -1},
        {"4294967296", 0},
        {"18446744073709551617", 1},
        {"&HFFFFFFFF", -1},
        {"&H123456789", 0x23456789},
        {"&H80000000", INT32_MIN},
    };
    for (const auto& c : cases) {
        std::vector<Token> tokens = TokensOf(c.source);
        // The kind is checked as well: a number that is too large must stay an integer and not
        // become BadHex or a real.
        ASSERT_EQ(tokens[0].kind, TkInteger) << c.source;
        EXPECT_EQ(tokens[0].value, c.value) << c.source;
    }
}

// A token longer than the reader holds is consumed whole and delivered as BadHex: never cut silently.
TEST(BasicReader, AHugeTokenBecomesBadHexAndReadingGoesOn) {
    // The closing quote lies beyond the limit, so the reader has to go on to it without storing
    // the excess.
    std::string source = "\"" + std::string(BasicReader::kMaxTokenLength + 10, 'x') + "\" A";
    std::vector<Token> tokens = TokensOf(source);
    // BadHex, A and the end. Had the rest of the string been left unread, its x characters would
    // show up as further tokens.
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0], (Token{TkBadHex, 0, ""}));
    EXPECT_EQ(tokens[1], (Token{TkIdentifier, 0, "A"}));
}

}  // namespace
