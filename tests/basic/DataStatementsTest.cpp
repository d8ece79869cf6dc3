// DATA, READ and RESTORE: their mistakes fail at the right line and column with their own fault, the words stay
// names, and a program that reads nothing gets no table.
#include <gtest/gtest.h>

#include "FaultCases.h"

namespace {

TEST(BasicDataStatements, MistakesFailAtTheirPlace) {
    const FaultCase cases[] = {
        {"an unquoted word", "DATA 1, ANN\n", CompileError::DataFormat, 1, 9, "ANN"},
        {"DATA alone", "PRINT 1\nDATA\n", CompileError::DataFormat, 2, 5, ""},
        {"a sign before a text", "DATA -\"A\"\n", CompileError::DataFormat, 1, 7, "A"},
        {"a trailing comma", "DATA 1,\n", CompileError::DataFormat, 1, 8, ""},
        {"items without commas", "DATA 1 2\n", CompileError::TextAfterStatement, 1, 8, "2"},
        {"READ alone", "READ\n", CompileError::ReadFormat, 1, 5, ""},
        {"READ of a number", "READ 5\n", CompileError::ReadFormat, 1, 6, "5"},
        {"READ into a CONST", "CONST N = 1\nDATA 2\nREAD N\n", CompileError::ConstAssigned, 3, 6, "N"},
        {"READ into a procedure", "FUNCTION F()\nEND FUNCTION\nREAD F\n", CompileError::ProcedureAsVariable, 3, 7, "F"},
        {"RESTORE of a number", "RESTORE 100\n", CompileError::RestoreFormat, 1, 9, "100"},
        {"RESTORE to no label", "DATA 1\nPRINT 1\nRESTORE NOWHERE\n", CompileError::RestoreLabelUndefined, 3, 9, "NOWHERE"},
        {"RESTORE to a label of another procedure", "SUB P()\nL: DATA 1\nEND SUB\nRESTORE L\n",
         CompileError::RestoreLabelUndefined, 4, 9, "L"},
    };
    for (const FaultCase& c : cases) ExpectFault(c);
}

// DATA, READ and RESTORE are names wherever they were one; a label RESTORE: stays a label.
TEST(BasicDataStatements, WordsStayNames) {
    const char* sources[] = {
        "DATA = 1 : READ = DATA + 1\nPRINT READ\n",
        "DIM DATA(3)\nDATA(1) = 2\nPRINT DATA(1)\n",
        "RESTORE: PRINT 1\nGOTO RESTORE\n",
        "SUB READ(N)\nPRINT N\nEND SUB\nREAD(3)\n",
        "DATA$ = \"x\" : READ! = 1.5\n",
    };
    for (const char* source : sources) {
        Compiled result = CompileBasic(source);
        EXPECT_EQ(result.result, 1) << source << result.diagnostics;
        EXPECT_EQ(result.vasm.find("RDATA_"), std::string::npos) << source;
    }
}

// DATA alone writes nothing; the table and its routine come with the first READ or RESTORE, once.
TEST(BasicDataStatements, TableOnlyWhenRead) {
    EXPECT_EQ(CompileBasic("DATA 1, 2\nPRINT 3\n").vasm, CompileBasic("PRINT 3\n").vasm);
    Compiled read = CompileBasic("DATA 1, \"AB\"\nREAD A, B$\nREAD C\nL: DATA 2.5\nRESTORE L\n");
    ASSERT_EQ(read.result, 1) << read.diagnostics;
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = read.vasm.find(what); at != std::string::npos; at = read.vasm.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("RDATA_ITEM:\n"), 1u);
    EXPECT_EQ(count("RDATA_TABLE:\n"), 1u);
    EXPECT_EQ(count("CALL RDATA_ITEM\n"), 3u);
    // The label stands before the third item, its text as written after its three words.
    EXPECT_NE(read.vasm.find("RDATA_LABEL_L:\nDATA RDATA_2 int 2,16,$40200000\nDATA RDATA_2T char \"2.5\",0\n"),
              std::string::npos)
        << read.vasm;
}

}  // namespace
