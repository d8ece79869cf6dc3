// Failed compilations: the exact messages on the diagnostics stream and the error code left behind.
#include <gtest/gtest.h>

#include <string>

#include "CompileHelper.h"

namespace {

// Compiles BASIC sources that break a rule, together with a few that just keep it, and compares
// what the compiler leaves behind. CompileBasic turns one source into a Compiled, whose result is
// 1 for success and 0 for failure, and whose diagnostics hold the complete message text. Tables of
// rows drive the first two tests, and the last one probes a single length limit from both sides.
// Texts are compared whole, so a changed space, line end or line number in a message fails its
// row.
struct FailureCase {
    // Names the row in the output of a failed check; it has no part in the compilation.
    const char* what;
    const char* source;
    // The complete stream, including every line end. Some messages run straight into "ERROR FIND"
    // without a break, and one ends in \r\n, so these expectations must be copied exactly rather
    // than tidied.
    const char* diagnostics;
    // Equals the number after CODE= wherever the text has one. Many failures leave 0 here, so a
    // zero code does not tell success from failure; the result does.
    std::int32_t errorCode;
};

TEST(BasicDiagnostics, FailedCompilationsReportExactly) {
    const FailureCase cases[] = {
        {"unknown command", "5 = 1\n", "Unknow command 5\nERROR FIND IN LINE 1 CODE=7\n", 7},
        {"stray character", "PRINT 1\n#\n", "Unknow command #\nERROR FIND IN LINE 2 CODE=7\n", 7},
        {"reserved word as statement", "INPORT 1\n", "Operator : not find but find 2 INPORT\nERROR FIND IN LINE 1 CODE=0\n", 0},
        {"missing THEN", "IF A PRINT 1\n", "THEN not find\nERROR FIND IN LINE 1 CODE=26\n", 26},
        {"END IF not found (block closed by WEND)", "IF A THEN\nPRINT 1\nWEND\n",
         "END IF not find in line 3\nERROR FIND IN LINE 3 CODE=0\n", 0},
        {"string condition", "IF \"A\" THEN PRINT 1\n", "Logic expression result error\nERROR FIND IN LINE 1 CODE=22\n", 22},
        {"one-line IF body fails", "IF A THEN PRINT ;:\n",
         "expression error\nError Find in Expression: 15\nERROR FIND IN LINE 1 CODE=24\n", 24},
        {"declared procedure never defined", "DECLARE SUB P(A%)\nPRINT 1\n", "Function FINT_P not declared\n", 0},
        {"parameter differs from the declaration", "DECLARE FUNCTION F(A%, B$)\nFUNCTION F(A%, B%)\nEND FUNCTION\n",
         "The parameter in FINT_F is different from before\nERROR FIND IN LINE 3 CODE=0\n", 0},
        {"parameter count differs", "DECLARE SUB P(A)\nSUB P(A, B)\nEND SUB\n",
         "The parameter count in FINT_P is different from before\nERROR FIND IN LINE 3 CODE=0\n", 0},
        {"argument type mismatch in an expression", "DECLARE FUNCTION F(A$)\nX = F(1)\n",
         "Parameters type in FINT_F do no match\nERROR FIND IN LINE 3 CODE=0\n", 0},
        {"argument type mismatch in a call statement", "DECLARE SUB P(A!)\nP(1)\n",
         "Parameters type in FINT_P do no match\nERROR FIND IN LINE 2 CODE=0\n", 0},
        {"string NOT", "PRINT NOT \"A\"\n", "Can not carry out the string operate NOT\nERROR FIND IN LINE 2 CODE=22\n", 22},
        {"string negation", "A$ = -B$\n", "Can not carry out the string operate -\nERROR FIND IN LINE 2 CODE=22\n", 22},
        {"string subtraction", "PRINT \"A\" - \"B\"\n", "Sorry can carry out the string operate: -\nERROR FIND IN LINE 2 CODE=0\n", 0},
        {"duplicate label", "L: L: PRINT 1\n", "Label had already been definedERROR FIND IN LINE 1 CODE=1\n", 1},
        {"label unique across procedures", "L:\nSUB P()\nL:\nEND SUB\n",
         "Label had already been definedERROR FIND IN LINE 3 CODE=1\nERROR FIND IN LINE 3 CODE=1\n", 1},
        {"jump without label", "GOTO 10\n", "GOTO/CALL command error\nERROR FIND IN LINE 1 CODE=3\n", 3},
        {"too many arguments", "DECLARE FUNCTION F(A)\nPRINT F(1, 2)\n",
         "Not find )\nError Find in Expression: 32\nERROR FIND IN LINE 2 CODE=32\n", 32},
        {"call without parentheses", "DECLARE FUNCTION F(A)\nPRINT F\n",
         "Not find (\nError Find in Expression: 0\nERROR FIND IN LINE 3 CODE=0\n", 0},
        {"bad separator after an argument", "DECLARE FUNCTION F(A, B)\nPRINT F(1; 2)\n",
         "expression error\nError Find in Expression: 30\nERROR FIND IN LINE 2 CODE=30\n", 30},
        {"line ends inside arguments", "DECLARE FUNCTION F(A)\nPRINT F(1\n",
         "expression error\nError Find in Expression: 31\nERROR FIND IN LINE 3 CODE=31\n", 31},
        {"argument that is no expression keeps its own code", "DECLARE FUNCTION F(A)\nPRINT F(*)\n",
         "expression error\nexpression error\nError Find in Expression: 15\nERROR FIND IN LINE 2 CODE=15\n", 15},
        {"index that is no expression", "DIM A(2)\nPRINT A(*)\n",
         "expression error\nexpression error\nError Find in Expression: 50\nERROR FIND IN LINE 2 CODE=50\n", 50},
        {"too few indexes", "DIM A(2,3)\nPRINT A(1)\n",
         "expression error\nError Find in Expression: 50\nERROR FIND IN LINE 2 CODE=50\n", 50},
        {"array without indexes in an expression", "DIM A(2)\nPRINT A\n",
         "expression error\nError Find in Expression: 34\nERROR FIND IN LINE 3 CODE=34\n", 34},
        {"empty expression", "PRINT ;:\n", "expression error\nError Find in Expression: 15\nERROR FIND IN LINE 1 CODE=15\n", 15},
        {"missing closing parenthesis", "X = (1 + 2\n",
         "')' not find\r\nError Find in Expression: 15\nERROR FIND IN LINE 2 CODE=15\n", 15},
        {"two values side by side", "X = 1 Y\n", "Error Find in Expression: 15\nERROR FIND IN LINE 2 CODE=15\n", 15},
        {"call before definition is an assignment", "P(1)\nSUB P(A)\nEND SUB\n",
         "Variable is not a array or function\nERROR FIND IN LINE 1 CODE=0\n", 0},
        {"array without indexes in an assignment", "DIM X(3)\nX = 1\n",
         "Can not find the index of array X\nERROR FIND IN LINE 2 CODE=0\n", 0},
        {"string index", "DIM X(3)\nX(\"A\") = 1\n", "Array of variable format error\nERROR FIND IN LINE 2 CODE=0\n", 0},
        {"assignment without =", "X + 1\n", "Unknow operate +ERROR FIND IN LINE 1 CODE=7\n", 7},
        {"procedure inside a procedure", "FUNCTION F()\nFUNCTION G()\nEND FUNCTION\nEND FUNCTION\n",
         "Can not define a function or sub inside a function or sub\nERROR FIND IN LINE 2 CODE=0\n"
         "ERROR FIND IN LINE 2 CODE=0\n",
         0},
        {"procedure body without END", "SUB P()\nPRINT 1\n", "Not find END SUB or END FUNCTION\nERROR FIND IN LINE 3 CODE=0\n", 0},
        {"WEND closes a procedure body", "SUB P()\nWEND\n", "Not find END SUB or END FUNCTION\nERROR FIND IN LINE 2 CODE=0\n", 0},
        {"parameters required", "DECLARE SUB P(A)\nP\n", "Parameters required ERROR FIND IN LINE 3 CODE=0\n", 0},
        {"missing ) after call arguments", "DECLARE SUB P(A)\nP(1 : PRINT\n", "not find ) ERROR FIND IN LINE 2 CODE=0\n", 0},
        {"parameter list missing", "DECLARE SUB P\n", "DECLARE function or sub must define parameters\nERROR FIND IN LINE 2 CODE=0\n", 0},
        {"DECLARE of something else", "DECLARE PRINT\n", "DECLARE command format can not be recognized\nERROR FIND IN LINE 1 CODE=0\n", 0},
        {"DECLARE of a name", "DECLARE X\n", "DECLARE command format error\nERROR FIND IN LINE 1 CODE=0\n", 0},
        {"bad parameter separator", "DECLARE SUB P(A; B)\n", "DECLARE parameters error\nERROR FIND IN LINE 1 CODE=0\n", 0},
        {"DIM of a number", "DIM 5\n", "DIM format error\nERROR FIND IN LINE 1 CODE=0\n", 0},
        {"DIM size not a number", "DIM A(N)\n", "DIM array format error\nERROR FIND IN LINE 1 CODE=0\n", 0},
        {"DIM sizes badly separated", "DIM A(2;3)\n", "DIM array format error: no , or )\nERROR FIND IN LINE 1 CODE=0\n", 0},
        {"WHILE without separator", "WHILE A PRINT\n", "WHILE format error\nERROR FIND IN LINE 1 CODE=0\n", 0},
        {"WHILE without WEND", "WHILE 1\nPRINT 1\n", "WEND not find\nERROR FIND IN LINE 3 CODE=0\n", 0},
        {"inline VAsm without a string", "VASM(X)\n", "Inline VAsm error\nERROR FIND IN LINE 1 CODE=0\n", 0},
        {"CFLINE without a number", "CFLINE X\n", "Syntax error in cfline ERROR FIND IN LINE 1 CODE=0\n", 0},
        {"CFLINE renumbers later messages", "CFLINE 100\n\nX = )\n",
         "expression error\nError Find in Expression: 15\nERROR FIND IN LINE 102 CODE=15\n", 15},
        {"LOADPTR into a float", "LOADPTR A! B\n", "ERROR FIND IN LINE 1 CODE=0\n", 0},
        {"INPUT into a procedure", "DECLARE FUNCTION F()\nINPUT F\n",
         "F should be a variable but not a function" "ERROR FIND IN LINE 3 CODE=0\n", 0},
        // The DIM itself fails (its own text, then the line), not the later use of X(1).
        {"DIM over an existing scalar fails there", "X = 1\nDIM X(10)\nPRINT X(1)\n",
         "Variable types are not the same\nERROR FIND IN LINE 3 CODE=0\n", 0},
    };
    // The checks are EXPECT, so a row that fails does not hide the rows after it.
    for (const FailureCase& c : cases) {
        Compiled result = CompileBasic(c.source);
        // Checked on its own because the row of the undefined procedure has no ERROR FIND line and
        // leaves code 0, which makes the result its plain sign of failure.
        EXPECT_EQ(result.result, 0) << c.what;
        EXPECT_EQ(result.diagnostics, c.diagnostics) << c.what;
        EXPECT_EQ(result.errorCode, c.errorCode) << c.what;
    }
}

// The assembler holds names and strings of at most 255 characters. A generated name past that (VINT_ + 251,
// FINT_ + 246 + _EXIT, LABEL_ + 250) is refused at its BASIC line; one character less still compiles.
// Locals are never written by name, so their length does not matter.
TEST(BasicDiagnostics, NamesTooLongForTheAssembler) {
    // Prefix and suffix use up part of the 255 characters: 5 for a global, 10 for a procedure with
    // its _EXIT label, 6 for a label. That leaves 250, 245 and 249 for the BASIC name, and the
    // strings one longer make 256. If a generated prefix changes its length, these numbers must
    // move with it.
    const std::string n245(245, 'N'), n246(246, 'N'), n249(249, 'N'), n250(250, 'N'), n251(251, 'N');
    struct LongNameCase {
        const char* what;
        // A std::string, unlike in FailureCase, because the sources are joined at run time; a
        // plain pointer would be left dangling once the temporary string is gone.
        std::string source;
        const char* diagnostics;  // null: the compilation succeeds
    };
    // The first line is the same in all the refused rows, and what follows depends on where the
    // name was met: an assignment adds its own "regvar error2", a read adds the expression line.
    // The $ in the declared function changes the prefix but not its length, so 246 is too long
    // there as well. The long local has 502 characters and still compiles.
    const LongNameCase cases[] = {
        {"global assigned", n251 + " = 1\n", "Name is too long\nregvar error2\nERROR FIND IN LINE 1 CODE=0\n"},
        {"global read", "PRINT " + n251 + "\n", "Name is too long\nError Find in Expression: 0\nERROR FIND IN LINE 2 CODE=0\n"},
        {"global array", "DIM " + n251 + "(3)\n", "Name is too long\nERROR FIND IN LINE 2 CODE=0\n"},
        {"procedure defined", "SUB " + n246 + "()\nEND SUB\n", "Name is too long\nERROR FIND IN LINE 2 CODE=0\n"},
        {"procedure declared", "DECLARE FUNCTION " + n246 + "$()\n", "Name is too long\nERROR FIND IN LINE 2 CODE=0\n"},
        {"label defined", n250 + ": PRINT 1\n", "Name is too long\nERROR FIND IN LINE 1 CODE=0\n"},
        {"label jumped to", "GOTO " + n250 + "\n", "Name is too long\nERROR FIND IN LINE 1 CODE=0\n"},
        {"global at the limit", n250 + " = 1\nPRINT " + n250 + "\n", nullptr},
        {"procedure at the limit", "SUB " + n245 + "()\nPRINT 1\nEND SUB\n" + n245 + "()\n", nullptr},
        {"label at the limit", n249 + ": PRINT 1\nGOTO " + n249 + "\n", nullptr},
        {"long local", "SUB P()\n" + n251 + n251 + " = 1\nEND SUB\n", nullptr},
    };
    for (const LongNameCase& c : cases) {
        Compiled result = CompileBasic(c.source);
        // A null diagnostics pointer stands for success, so it is turned into result 1.
        EXPECT_EQ(result.result, c.diagnostics == nullptr ? 1 : 0) << c.what;
        // The null pointer must become an empty text before the comparison, since a std::string
        // cannot be compared with a null pointer. It also means that a successful compilation has
        // to print nothing.
        EXPECT_EQ(result.diagnostics, c.diagnostics == nullptr ? "" : c.diagnostics) << c.what;
    }
}

// A literal becomes one DATA line of quoted pieces; one that would pass the assembler's line length is refused.
TEST(BasicDiagnostics, StringLiteralTooLong) {
    Compiled refused = CompileBasic("PRINT \"" + std::string(60001, 'a') + "\"\n");
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.diagnostics, "String literal is too long\nError Find in Expression: 15\nERROR FIND IN LINE 1 CODE=15\n");
    EXPECT_EQ(refused.errorCode, 15);
    // Exactly 60000 characters still pass, which together with the refusal above fixes the limit
    // to a single character.
    EXPECT_EQ(CompileBasic("PRINT \"" + std::string(60000, 'a') + "\"\n").result, 1);
}

}  // namespace
