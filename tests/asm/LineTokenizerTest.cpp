// The VAsm line tokenizer: token kinds, texts and values, comments, and the limits of a token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/LineTokenizer.h"
#include "vm/InstructionSet.h"

namespace {

using K = LineTokenKind;

// One expected token: kind and text, plus the value that kind carries (index, integer or real).
struct Tok {
    K kind;
    std::string text;
    double value = 0;
};

std::string Describe(const LineToken& t) {
    std::string s = "kind " + std::to_string(int(t.kind)) + " text '" + t.text + "'";
    return s + " index " + std::to_string(t.index) + " int " + std::to_string(t.integer) +
           " real " + std::to_string(t.real);
}

void ExpectTokens(CLineTokenizer& tokenizer, const std::vector<Tok>& expected) {
    ASSERT_EQ(tokenizer.Count(), int(expected.size()));
    for (int i = 0; i < tokenizer.Count(); ++i) {
        const LineToken& got = tokenizer.TokenAt(i);
        const Tok& want = expected[size_t(i)];
        SCOPED_TRACE("token " + std::to_string(i) + ": " + Describe(got));
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(std::string(got.text), want.text);
        switch (want.kind) {
        case K::Keyword:
        case K::Punct: EXPECT_EQ(got.index, int(want.value)); break;
        case K::Integer:
            EXPECT_EQ(got.integer, int32_t(int64_t(want.value)));
            EXPECT_EQ(got.real, 0.0f);  // an integer has no real value
            break;
        case K::Real:
            EXPECT_FLOAT_EQ(got.real, float(want.value));
            EXPECT_EQ(got.integer, 0);  // and a real no integer value
            break;
        default: break;
        }
    }
}

struct LineCase {
    const char* line;
    std::vector<Tok> tokens;
};

TEST(LineTokenizer, SplitsLinesWithTheAssemblersKeywords) {
    const std::vector<LineCase> cases = {
        {"LD dword r0,[r1]",
         {{K::Identifier, "LD"}, {K::Keyword, "dword", 8}, {K::Keyword, "r0", 4}, {K::Punct, ",", ','},
          {K::Punct, "[", '['}, {K::Keyword, "r1", 5}, {K::Punct, "]", ']'}}},
        {"DATA CS_1 char \"Hi\",0",
         {{K::Identifier, "DATA"}, {K::Identifier, "CS_1"}, {K::Identifier, "char"}, {K::String, "\"Hi\""},
          {K::Punct, ",", ','}, {K::Integer, "0", 0}}},
        {"PUSH $1F ; note", {{K::Identifier, "PUSH"}, {K::Integer, "$1F", 31}}},
        {"x: 3.5 2. 1.2.3",
         {{K::Identifier, "x"}, {K::Punct, ":", ':'}, {K::Real, "3.5", 3.5}, {K::Real, "2.", 2.0},
          {K::Real, "1.2", 1.2}, {K::Punct, ".", '.'}, {K::Integer, "3", 3}}},
        {"12ab -7", {{K::Integer, "12ab", 12}, {K::Punct, "-", '-'}, {K::Integer, "7", 7}}},
        // "$" without a hexadecimal digit after it is punctuation.
        {"$G1 $", {{K::Punct, "$", '$'}, {K::Identifier, "G1"}, {K::Punct, "$", '$'}}},
        {"$ff $00000000FF", {{K::Integer, "$ff", 255}, {K::Integer, "$00000000FF", 255}}},
        // Register and type names are matched exactly: upper case is an identifier.
        {"R0 Dword rb int", {{K::Identifier, "R0"}, {K::Identifier, "Dword"}, {K::Keyword, "rb", 3},
                             {K::Keyword, "int", 12}}},
        {"_a1_ __", {{K::Identifier, "_a1_"}, {K::Identifier, "__"}}},
        // Strings: no escapes, the first quote after the opening one closes, ";" inside is text.
        {"\"a;b\" \"\"x\"", {{K::String, "\"a;b\""}, {K::String, "\"\""}, {K::Identifier, "x"}}},
        // An unclosed string yields nothing at all.
        {"EXIT \"open", {{K::Identifier, "EXIT"}}},
        {"\t NOOP\r\v\f", {{K::Identifier, "NOOP"}}},
        {"a'b", {{K::Identifier, "a"}}},
        // Numbers: the value takes the low 32 bits; a letter ends it but stays in the text.
        {"4294967295 4294967296 2147483648 1e5",
         {{K::Integer, "4294967295", -1}, {K::Integer, "4294967296", 0}, {K::Integer, "2147483648", -2147483648.0},
          {K::Integer, "1e5", 1}}},
        {"1.5E3 0.000001 12ab.5",
         {{K::Real, "1.5E3", 1500.0}, {K::Real, "0.000001", 0.000001}, {K::Real, "12ab.5", 12.0}}},
        {"$123456789", {{K::Integer, "$123456789", 0x23456789}}},
        // Bytes above 127 are punctuation of their own, their index the signed byte.
        {"\xC3\xA9x", {{K::Punct, "\xC3", -61}, {K::Punct, "\xA9", -87}, {K::Identifier, "x"}}},
    };
    CLineTokenizer tokenizer;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        tokenizer.Tokenize(c.line, isa::kAsmKeywords, 0);
        ExpectTokens(tokenizer, c.tokens);
        EXPECT_EQ(tokenizer.CutCount(), 0);
    }
}

TEST(LineTokenizer, LinesWithoutTokens) {
    CLineTokenizer tokenizer;
    for (const char* line : {"", "   \t ", "; only a comment", "' also a comment", "  ;x"}) {
        EXPECT_EQ(tokenizer.Tokenize(line, isa::kAsmKeywords, 0), 0) << line;
        const LineToken& empty = tokenizer.TokenAt(0);
        EXPECT_EQ(empty.kind, K::String);
        EXPECT_STREQ(empty.text, "");
        EXPECT_EQ(empty.index, 0);
        EXPECT_EQ(empty.integer, 0);
    }
}

TEST(LineTokenizer, TokenAtOutsideTheLineIsTheEmptyToken) {
    CLineTokenizer tokenizer;
    ASSERT_EQ(tokenizer.Tokenize("a b", nullptr, 0), 2);
    for (int i : {-1, 2, 1000}) {
        EXPECT_EQ(&tokenizer.TokenAt(i), &CLineTokenizer::EmptyToken()) << i;
    }
}

TEST(LineTokenizer, UpperCasingHappensBeforeTheExactLookup) {
    const char* const table[] = {"R0", "LD", "r1", nullptr};
    CLineTokenizer tokenizer;
    ASSERT_EQ(tokenizer.Tokenize("ld r0 r1 x_y", table, 1), 4);
    ExpectTokens(tokenizer,
                 {{K::Keyword, "LD", 1}, {K::Keyword, "R0", 0}, {K::Identifier, "R1"}, {K::Identifier, "X_Y"}});
    // Without upper-casing and without a table every word is an identifier as written.
    ASSERT_EQ(tokenizer.Tokenize("ld r0", nullptr, 0), 2);
    ExpectTokens(tokenizer, {{K::Identifier, "ld"}, {K::Identifier, "r0"}});
}

TEST(LineTokenizer, FirstEqualEntryOfTheTableWins) {
    const char* const table[] = {"a", "b", "a", nullptr};
    CLineTokenizer tokenizer;
    tokenizer.Tokenize("a", table, 0);
    EXPECT_EQ(tokenizer.TokenAt(0).index, 0);
}

TEST(LineTokenizer, ANewlineInsideTheLineEndsAComment) {
    CLineTokenizer tokenizer;
    ASSERT_EQ(tokenizer.Tokenize("a ; rest\nb", nullptr, 0), 2);
    EXPECT_STREQ(tokenizer.TokenAt(1).text, "b");
}

TEST(LineTokenizer, NullLineKeepsThePreviousTokens) {
    CLineTokenizer tokenizer;
    tokenizer.Tokenize("a b c", nullptr, 0);
    EXPECT_EQ(tokenizer.Tokenize(nullptr, nullptr, 0), -1);
    EXPECT_EQ(tokenizer.Count(), 3);
    EXPECT_STREQ(tokenizer.TokenAt(2).text, "c");
}

// A token has room for 255 characters: longer ones keep their first 255, the rest of the token is
// skipped (it does not become tokens of its own), and the line counts the cut.
TEST(LineTokenizer, OverlongTokensAreCutAndCounted) {
    struct Case {
        std::string token;
        std::string kept;
        int cut;
    };
    const std::string a255(255, 'a'), a256(256, 'a');
    const std::string digits(300, '7');
    const std::string inner(253, 's');  // with its quotes a string of 255 characters
    const std::vector<Case> cases = {
        {a255, a255, 0},
        {a256, a255, 1},
        {std::string(1000, 'z'), std::string(255, 'z'), 1},
        {digits, digits.substr(0, 255), 1},
        {"$" + std::string(400, 'F'), "$" + std::string(254, 'F'), 1},
        {"\"" + inner + "\"", "\"" + inner + "\"", 0},
        {"\"" + inner + "x\"", "\"" + inner + "x", 1},
    };
    CLineTokenizer tokenizer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token.substr(0, 20) + "... length " + std::to_string(c.token.size()));
        std::string line = "x " + c.token + " y";
        ASSERT_EQ(tokenizer.Tokenize(line.c_str(), nullptr, 0), 3);
        EXPECT_EQ(std::string(tokenizer.TokenAt(1).text), c.kept);
        EXPECT_STREQ(tokenizer.TokenAt(2).text, "y");
        EXPECT_EQ(tokenizer.CutCount(), c.cut);
    }
    // The count belongs to the last line only.
    tokenizer.Tokenize("short", nullptr, 0);
    EXPECT_EQ(tokenizer.CutCount(), 0);
}

TEST(LineTokenizer, TextsStayValidUntilTheNextLine) {
    CLineTokenizer tokenizer;
    std::string line;
    for (int i = 0; i < 200; ++i) line += "name" + std::to_string(i) + " ";
    ASSERT_EQ(tokenizer.Tokenize(line.c_str(), nullptr, 0), 200);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(std::string(tokenizer.TokenAt(i).text), "name" + std::to_string(i));
}

}  // namespace
