// The keyword a misspelt word was probably meant to be.
#include <gtest/gtest.h>

#include "ide/NearestWord.h"

TEST(NearestWord, NamesTheKeywordWithinAnEditOrTwo) {
    const struct {
        const char* word;
        const char* nearest;
    } cases[] = {
        {"PRIMT", "PRINT"},   {"prnit", "PRINT"},  {"WHIEL", "WHILE"}, {"GOTTO", "GOTO"}, {"DIMM", "DIM"},
        {"FUNCTON", "FUNCTION"}, {"NXET", "NEXT"}, {"SELCT", "SELECT"},
        // Already a word, too far from any, or no word at all: nothing to suggest.
        {"PRINT", ""}, {"BANANA", ""}, {"XYZZY", ""}, {"5", ""}, {"", ""}, {"A1", ""}, {"中", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NearestKeyword(c.word), c.nearest) << c.word;
}
