// Hostile sources: random bytes and random mixes of the language's own words must end in a result
// (success or a clean failure), never a crash, a hang or a read outside a buffer (the test build runs
// with the address and undefined-behaviour sanitizers).
#include <gtest/gtest.h>

#include <random>

#include "CompileHelper.h"

namespace {

TEST(BasicRobustness, RandomBytesNeverCrash) {
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        std::string source(random() % 400, '\0');
        for (char& c : source) c = static_cast<char>(random() % 256);
        Compiled c = CompileBasic(source);
        EXPECT_TRUE(c.result == 0 || c.result == 1);
    }
}

TEST(BasicRobustness, RandomStatementsNeverCrash) {
    const char* words[] = {"IF", "THEN", "ELSE", "END", "WHILE", "WEND", "PRINT", "INPUT", "DIM", "SHARED",
                           "SUB", "FUNCTION", "DECLARE", "CALL", "GOSUB", "GOTO", "RETURN", "VASM", "LOADPTR",
                           "CFLINE", "MOD", "NOT", "AND", "OR", "A", "B$", "C!", "F", "F$", "P", "(", ")", ",",
                           ";", ":", "=", "<", ">", "+", "-", "*", "/", "1", "2.5", "\"s\"", "&H1F", "&", "\n",
                           "\n", "\n", "'c\n", "4294967296", "0"};
    const std::size_t count = sizeof words / sizeof words[0];
    std::mt19937 random(777);
    for (int round = 0; round < 2000; ++round) {
        std::string source = round % 3 == 0 ? "DECLARE FUNCTION F(A)\nDECLARE FUNCTION F$(S$)\nDECLARE SUB P(A, B$)\n" : "";
        int length = static_cast<int>(random() % 60);
        for (int i = 0; i < length; ++i) {
            source += words[random() % count];
            source += ' ';
        }
        Compiled c = CompileBasic(source);
        EXPECT_TRUE(c.result == 0 || c.result == 1) << source;
    }
}

}  // namespace
