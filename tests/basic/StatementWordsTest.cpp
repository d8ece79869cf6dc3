// FOR, DO, EXIT, ELSEIF, SELECT CASE and REM: their mistakes fail at the right line with their own fault, and
// the words stay names wherever they were names before.
#include <gtest/gtest.h>

#include "FaultCases.h"

namespace {

TEST(BasicStatementWords, MistakesFailAtTheirLine) {
    const FaultCase cases[] = {
        {"NEXT naming another variable", "FOR I = 1 TO 3\n  PRINT I\nNEXT J\n", CompileError::NextMismatch, 3},
        {"NEXT of the outer loop first", "FOR I = 1 TO 3\nFOR J = 1 TO 3\nNEXT I\nNEXT J\n", CompileError::NextMismatch, 3},
        {"FOR never closed", "FOR I = 1 TO 3\nPRINT I\n", CompileError::NextMissing, 1},
        {"FOR closed by WEND", "FOR I = 1 TO 3\nWEND\n", CompileError::BlockMismatch, 1},
        {"FOR without TO", "FOR I = 1\nNEXT\n", CompileError::ForFormat, 1},
        {"FOR over a text", "FOR S$ = 1 TO 2\nNEXT\n", CompileError::ForFormat, 1},
        {"FOR with a text limit", "FOR I = 1 TO \"x\"\nNEXT\n", CompileError::ForFormat, 1},
        {"DO never closed", "DO\nPRINT 1\n", CompileError::LoopMissing, 1},
        {"LOOP inside a WHILE of the DO", "DO\nWHILE 1\nLOOP\nWEND\n", CompileError::UnknownStatement, 3},
        {"EXIT FOR outside FOR", "PRINT 1\nEXIT FOR\n", CompileError::ExitOutside, 2},
        {"EXIT DO in a FOR", "FOR I = 1 TO 2\nEXIT DO\nNEXT\n", CompileError::ExitOutside, 2},
        {"EXIT SUB in the main program", "EXIT SUB\n", CompileError::ExitOutside, 1},
        {"EXIT FOR of the caller's loop", "FOR I = 1 TO 2\nSUB P()\nEXIT FOR\nEND SUB\nNEXT\n", CompileError::ExitOutside, 3},
        {"ELSEIF without THEN", "IF 1 THEN\nELSEIF 2\nEND IF\n", CompileError::ThenMissing, 2},
        {"SELECT without CASE", "SELECT CASE 1\nPRINT 1\nEND SELECT\n", CompileError::SelectFormat, 1},
        {"CASE text for a number", "SELECT CASE 1\nCASE \"a\"\nEND SELECT\n", CompileError::CaseType, 2},
        {"CASE after CASE ELSE", "SELECT CASE 1\nCASE ELSE\nCASE 1\nEND SELECT\n", CompileError::SelectFormat, 3},
        {"SELECT never closed", "SELECT CASE 1\nCASE 1\nPRINT 1\n", CompileError::EndSelectMissing, 1},
    };
    for (const FaultCase& c : cases) ExpectFault(c);
}

// Where the words were names, they are names still: each of these built before and builds the same way as the
// same program with the word renamed.
TEST(BasicStatementWords, WordsStayNames) {
    ExpectEachBuilds({
        "FOR = 1\nPRINT FOR\n",
        "NEXT = 1 : STEP = 2 : TO = 3 : PRINT NEXT + STEP + TO\n",
        "DO: PRINT 1\nGOTO DO\n",
        "DIM CASE(3)\nCASE(1) = 2\nPRINT CASE(1)\n",
        "SUB LOOP()\nPRINT 1\nEND SUB\nLOOP\n",
        "REM$ = \"x\" : PRINT REM$\n",
        "X = 1\nEND\nFOR I = 1 TO 3 : NEXT\nSELECT CASE X\n",
    });
}

TEST(BasicStatementWords, LimitAndStepAreEvaluatedOnce) {
    // The limit is read into the compiler's own variable before the loop: one call of F per loop.
    Compiled c = CompileBasic("FUNCTION F()\nF = 3\nEND FUNCTION\nFOR I = 1 TO F() STEP F()\nNEXT\n");
    ASSERT_EQ(c.result, 1) << c.diagnostics;
    std::string main = MainProgram(c.vasm);
    std::size_t calls = 0;
    for (std::size_t at = main.find("CALL FINT_F"); at != std::string::npos; at = main.find("CALL FINT_F", at + 1)) ++calls;
    EXPECT_EQ(calls, 2u);
    EXPECT_LT(main.find("CALL FINT_F"), main.find("; For code"));
}

}  // namespace
