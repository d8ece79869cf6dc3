// CONST, INPUT with a prompt and the power operator: their mistakes fail at the right line with their own fault,
// the words stay names, and the operator is read with its precedence.
#include <gtest/gtest.h>

#include "FaultCases.h"

namespace {

TEST(BasicValueStatements, MistakesFailAtTheirLine) {
    const FaultCase cases[] = {
        {"assignment to a CONST", "CONST N = 3\nPRINT N\nN = 4\n", CompileError::ConstAssigned, 3, -1, "N"},
        {"INPUT into a CONST", "CONST N$ = \"a\"\nINPUT N$\n", CompileError::ConstAssigned, 2, -1, "N$"},
        {"INPUT with a prompt into a CONST", "CONST N = 1\nINPUT \"n\"; N\n", CompileError::ConstAssigned, 2, -1, "N"},
        {"FOR over a CONST", "CONST I = 1\nFOR I = 1 TO 2\nNEXT\n", CompileError::ConstAssigned, 2, -1, "I"},
        {"CONST in a procedure of a global CONST", "CONST K = 1\nSUB P()\nK = 2\nEND SUB\n", CompileError::ConstAssigned, 3, -1, "K"},
        {"CONST twice", "CONST N = 1\nCONST N = 2\n", CompileError::ConstFormat, 2, -1, "N"},
        {"CONST without a value", "CONST N\n", CompileError::ConstFormat, 1, -1, "N"},
        {"CONST of an array", "DIM A(3)\nCONST A = 1\n", CompileError::ConstFormat, 2, -1, "A"},
        {"CONST of a procedure", "SUB P()\nEND SUB\nCONST P = 1\n", CompileError::ConstFormat, 3, -1, "P"},
        {"prompt without a variable", "INPUT \"name\"\n", CompileError::InputPromptFormat, 1, -1, ""},
        {"prompt with a number after it", "INPUT \"name\"; 5\n", CompileError::InputPromptFormat, 1, -1, "5"},
        {"prompt followed by a name", "INPUT \"name\" A$\n", CompileError::OperatorMissing, 1, -1, ""},
        {"power of a text", "X! = \"a\" ^ 2\n", CompileError::StringOperator, 1, -1, "^"},
        {"power without an exponent", "X! = 2 ^\n", CompileError::OperandMissing, 1, -1, ""},
        {"LET", "PRINT 1\nLET X = 1\n", CompileError::ForeignHabit, 2, -1, "LET"},
        {"ENDIF in one word", "IF 1 THEN\nPRINT 1\nENDIF\n", CompileError::ForeignHabit, 3, -1, "ENDIF"},
        {"CLS", "CLS\n", CompileError::ForeignHabit, 1, -1, "CLS"},
        {"LOCATE", "LOCATE 1, 2\n", CompileError::ForeignHabit, 1, -1, "LOCATE"},
        {"GOTO a line number", "GOTO 100\n", CompileError::ForeignHabit, 1, -1, "GOTO"},
        {"GOSUB a line number", "X = 1 : GOSUB 20\n", CompileError::ForeignHabit, 1, -1, "GOSUB"},
        {"CALL of a number stays what it was", "CALL 20\n", CompileError::JumpWithoutLabel, 1, -1, ""},
        {"a misspelt word is no habit", "PRIMT 1\n", CompileError::UnknownStatement, 1, -1, "PRIMT"},
        {"a line number", "PRINT 1\n20 PRINT 2\n", CompileError::ForeignHabit, 2, -1, "line number 20"},
        {"PRINT USING", "PRINT USING \"##.##\"; 2.5\n", CompileError::ForeignHabit, 1, -1, "PRINT USING"},
        {"DEF FN", "DEF FNA(X) = X * 2\n", CompileError::ForeignHabit, 1, -1, "DEF"},
        {"ON ... GOTO", "ON K GOTO A, B\n", CompileError::ForeignHabit, 1, -1, "ON"},
        {"LINE INPUT", "LINE INPUT A$\n", CompileError::ForeignHabit, 1, -1, "LINE"},
        {"STOP", "X = 1 : STOP\n", CompileError::ForeignHabit, 1, -1, "STOP"},
        {"COLOR", "COLOR 4\n", CompileError::ForeignHabit, 1, -1, "COLOR"},
    };
    for (const FaultCase& c : cases) ExpectFault(c);
}

// A habit keeps the compiler's own lines and code; only the finding says more.
TEST(BasicValueStatements, HabitsKeepTheCompilersLines) {
    Compiled let = CompileBasic("LET X = 1\n");
    EXPECT_EQ(let.diagnostics, CompileBasic("PRIMT X = 1\n").diagnostics);
    EXPECT_EQ(let.errorCode, 7);
    EXPECT_EQ(let.fault.column, 1);
    Compiled jump = CompileBasic("PRINT 1 : GOSUB 20\n");
    EXPECT_EQ(jump.errorCode, 3);
    EXPECT_EQ(jump.fault.column, 11);
    // A line number and PRINT USING keep the lines of before too.
    EXPECT_EQ(CompileBasic("10 PRINT 1\n").diagnostics, "Unknow command 10\nERROR FIND IN LINE 1 CODE=7\n");
    EXPECT_EQ(CompileBasic("PRINT USING \"#\"; 1\n").errorCode, 15);
    // As names, the words are what they were.
    EXPECT_EQ(CompileBasic("LET = 1 : CLS = LET\nPRINT CLS\n").result, 1);
    EXPECT_EQ(CompileBasic("USING = 2 : STOP = 3\nPRINT USING; STOP\nPRINT USING\n").result, 1);
}

// CONST is a name wherever it was one: a variable, an array, a label, a procedure.
TEST(BasicValueStatements, ConstStaysAName) {
    ExpectEachBuilds({
        "CONST = 1\nPRINT CONST\n",
        "DIM CONST(3)\nCONST(1) = 2\n",
        "CONST: PRINT 1\nGOTO CONST\n",
        "SUB CONST()\nPRINT 1\nEND SUB\nCONST\n",
        "CONST$ = \"x\" : PRINT CONST$\n",
    });
}

// The order of the operands in the postfix list shows the grouping: the "; Flush stack:" line lists operands by
// kind (1 an integer literal) and operators by code (P the power, ^ the sign, * the product).
TEST(BasicValueStatements, PowerBindsTighterThanSignAndProduct) {
    struct Case {
        const char* expression;
        const char* items;
    } cases[] = {
        {"2 ^ 3", "1 1 P"},
        {"2 ^ 3 ^ 2", "1 1 P 1 P"},
        {"-2 ^ 2", "1 1 P ^"},
        {"2 ^ -1", "1 1 ^ P"},
        {"3 * 2 ^ 2", "1 1 1 P *"},
        {"(1 + 1) ^ 2", "1 1 + 1 P"},
    };
    for (const Case& c : cases) {
        Compiled result = CompileBasic(std::string("X! = ") + c.expression + "\n");
        ASSERT_EQ(result.result, 1) << c.expression << result.diagnostics;
        EXPECT_NE(result.vasm.find(std::string("; Flush stack: ") + c.items + "  ["), std::string::npos)
            << c.expression << "\n" << result.vasm;
    }
}

}  // namespace
