// The expression compiler: operator order (seen in the "; Flush stack:" list), conversions between the
// three types, comparisons, arrays and calls.
#include <gtest/gtest.h>

#include "CompileHelper.h"
#include "basic/OperatorTable.h"

namespace {

// Compiles short BASIC programs and searches the generated VAsm text for the instructions and item
// lists that their expressions must produce. Most tests are tables of FragmentCase rows handed to
// ExpectFragments, which compiles the source, cuts out the main program and looks for the
// fragments one after another. The others call CompileBasic directly, where the DATA lines, the
// error texts or the codes matter. Registers, label numbers and literal numbers are part of the
// expected text, so a change in how the generator assigns them shows up here.
struct FragmentCase {
    const char* what;
    const char* source;
    std::vector<const char*> fragments;  // each must appear in the main program, in this order
};

// Text between the fragments is ignored, but their order counts. The ASSERT checks leave just this
// function, so a caller's loop goes on with its next row after a failure.
void ExpectFragments(const FragmentCase& c) {
    Compiled result = CompileBasic(c.source);
    ASSERT_EQ(result.result, 1) << c.what << "\n" << result.diagnostics;
    std::string program = MainProgram(result.vasm);
    std::size_t at = 0;
    for (const char* fragment : c.fragments) {
        std::size_t found = program.find(fragment, at);
        ASSERT_NE(found, std::string::npos) << c.what << ": missing (in order) \"" << fragment << "\" in\n" << program;
        // The next search starts behind the text just found, so fragments cannot overlap and two
        // equal ones need two occurrences.
        at = found + std::string(fragment).size();
    }
}

TEST(BasicExpression, OperatorOrderAndAssociativity) {
    // The list is in postfix order, with the number of its items in brackets. In these rows 1
    // stands for a literal and 16 for a variable. 1 + 2 * 3 gives "1 1 1 * +", five items with the
    // product applied first; 1 - 2 - 3 gives "1 1 - 1 -", so the left minus comes first. A OR B
    // AND C is read as (A OR B) AND C. Unary minus is listed as ^ and compiled as 0 - A.
    const FragmentCase cases[] = {
        {"product binds tighter", "X = 1 + 2 * 3", {"; Flush stack: 1 1 1 * +  [5]\n"}},
        {"left-associative minus", "X = 1 - 2 - 3", {"; Flush stack: 1 1 - 1 -  [5]\n"}},
        {"parentheses", "X = (1 + 2) * 3", {"; Flush stack: 1 1 + 1 *  [5]\n"}},
        {"NOT binds tighter than =", "X = NOT A = B", {"; Flush stack: 16 ! 16 =  [4]\n"}},
        {"AND and OR share one level (1)", "X = A AND B OR C", {"; Flush stack: 16 16 & 16 |  [5]\n"}},
        {"AND and OR share one level (2)", "X = A OR B AND C", {"; Flush stack: 16 16 | 16 &  [5]\n"}},
        {"unary minus", "X = -A * 2", {"; Flush stack: 16 ^ 1 *  [4]\n", "POP r1\nLD int r0,0\nCAL int SUB r0,r1\nPUSH r0\n"}},
        {"comparison below sum", "X = A + 1 < B * 2", {"; Flush stack: 16 1 + 16 1 * <  [7]\n"}},
        {"MOD is a product", "X = A MOD 3 + 1", {"; Flush stack: 16 1 % 1 +  [5]\n", "CAL int MOD r0,r1\n"}},
    };
    for (const FragmentCase& c : cases) ExpectFragments(c);
}

// Every two-operand operator of the table, written as a program writes it, is read as its code and compiled to its
// row's operation or jump, so the reader, the converter and the generator cannot drift apart from the table.
TEST(BasicExpression, EveryTwoOperandOperatorOfTheTable) {
    int checked = 0;
    for (const BasicOperator& op : kBasicOperators) {
        // Rows that are not read from source text, or that have no level, cannot be written as A
        // op B and are passed over.
        if (!op.read || op.level == OlNone) continue;
        const std::string text(op.text);
        const std::string source = "X = A " + text + " B";
        const std::string order = std::string("; Flush stack: 16 16 ") + static_cast<char>(op.code) + "  [3]\n";
        // A row with a false jump is a comparison and must compile to CMP and that jump; the
        // others must compile to a CAL with the row's operation.
        const std::string code = op.falseJump != nullptr ? std::string("CMP int r0,r1\nJPC ") + op.falseJump + " LABEL3\n"
                                                         : std::string("CAL int ") + op.operation + " r0,r1\n";
        // The row holds bare pointers into the strings above, which stay alive until the call
        // returns.
        ExpectFragments({text.c_str(), source.c_str(), {order.c_str(), code.c_str()}});
        ++checked;
    }
    // Keeps the loop from passing because it skipped rows. Adding a two-operand operator to the
    // table means raising this number.
    EXPECT_EQ(checked, 13);
}

TEST(BasicExpression, ComparisonsJumpOnTheFalseCase) {
    // The jump tests the opposite condition: A < B jumps on AE to the part that pushes 0, and
    // falls through to PUSH 1 otherwise. Labels share their numbering with string literals, so "Q"
    // takes 3 and the string comparison starts at LABEL4. Its operands are released behind the end
    // label, where both branches arrive. NOT gives 1 for zero and 0 for anything else.
    const FragmentCase cases[] = {
        {"=", "X = A = B", {"CMP int r0,r1\nJPC NZ LABEL3\nPUSH 1\nJMP LABEL4\nLABEL3:\nPUSH 0\nLABEL4:\n"}},
        {"<>", "X = A <> B", {"JPC Z LABEL3\n"}},
        {"<", "X = A < B", {"JPC AE LABEL3\n"}},
        {"< = written apart", "X = A < = B", {"; Flush stack: 16 16 [  [3]\n", "JPC A LABEL3\n"}},
        {">", "X = A > B", {"JPC BE LABEL3\n"}},
        {">=", "X = A >= B", {"JPC B LABEL3\n"}},
        {"float comparison", "X = A! < 1.5", {"CMP float r0,r1\n"}},
        {"string comparison frees both operands",
         "X = A$ = \"Q\"",
         {"LD dword r3,r0\nLD dword r2,r1\nIN r0,9\nCMP int r0,0\nJPC NZ LABEL4\nPUSH 1\nJMP LABEL5\nLABEL4:\nPUSH 0\n"
          "LABEL5:\nIN r3,8\nLD dword r3,r2\nIN r3,8\n"}},
        {"NOT takes two labels", "X = NOT A",
         {"POP r1\nCMP int r1,0\nJPC NZ LABEL3\nPUSH 1\nJMP LABEL4\nLABEL3:\nPUSH 0\nLABEL4:\n"}},
    };
    for (const FragmentCase& c : cases) ExpectFragments(c);
}

TEST(BasicExpression, MixedTypesMeetAtTheWiderType) {
    // The right operand is popped first, into r1, so the conversion works on r0 when the left side
    // is narrower and on r1 when the right side is. Integer gives way to float, and both give way
    // to string. A float is pushed as its bit pattern: 2.5 is $40200000, which is 1075838976 in
    // decimal.
    const FragmentCase cases[] = {
        {"integer + float", "X! = 1 + 2.5", {"PUSH 1075838976 \t; float value: 2.500000\n", "POP r1\nPOP r0\nLD dword r3,r0\nIN r0,1\nCAL float ADD r0,r1\n"}},
        {"float + integer", "X! = 2.5 + 1", {"POP r1\nPOP r0\nLD dword r3,r1\nIN r1,1\nCAL float ADD r0,r1\n"}},
        {"string + integer", "X$ = \"N\" + 1",
         {"POP r1\nPOP r0\nLD dword r3,r1\nIN r2,2\nIN r3,4\nLD dword r1,r2\n"
          "LD dword r3,r0\nLD dword r2,r1\nIN r1,6\nLD dword r3,r2\nIN r3,8\nPUSH r0\n"}},
        {"integer + string", "X$ = 1 + \"N\"", {"LD dword r3,r0\nIN r2,2\nIN r3,4\nLD dword r0,r2\n"}},
        {"float + string", "X$ = 1.5 + \"N\"", {"LD dword r3,r0\nIN r2,2\nIN r3,10\nLD dword r0,r2\n"}},
        {"string + float", "X$ = \"N\" + 1.5", {"LD dword r3,r1\nIN r2,2\nIN r3,10\nLD dword r1,r2\n"}},
        {"MOD on floats is passed to the machine", "X! = A! MOD 2.0", {"CAL float MOD r0,r1\n"}},
        {"float negation", "X! = -A!", {"CAL float SUB r0,r1\n"}},
    };
    for (const FragmentCase& c : cases) ExpectFragments(c);
}

TEST(BasicExpression, ArrayElementsUseRowMajorPositionAndClamp) {
    // The sizes in DIM are element counts, so A(2,3,4) has 24 elements and A(I,J,K) is at I*12 +
    // J*4 + K. The clamp works on this position and not on the separate indexes: A(0,3,0) gives
    // 12, the same element as A(1,0,0), while 24 becomes 23. The factor 4 applied afterwards turns
    // the position into bytes. A store keeps its index on the stack while the value is computed.
    const FragmentCase cases[] = {
        {"three dimensions", "DIM A(2,3,4)\nX = A(I,J,K)",
         {"; Flush stack: 16 16 16 16  [4]\n",
          "PUSH [VINT_I]\nPUSH [VINT_J]\nPUSH [VINT_K]\nPOP r3\nPOP r0\nCAL int MUL r0,4\nCAL int ADD r3,r0\n"
          "POP r0\nCAL int MUL r0,12\nCAL int ADD r3,r0\nCMP dword r3,24\nJPC B LABEL3\nLD int r3,23\nLABEL3:\n"
          "LD int r0,VINT_A\nCAL int MUL r3,4\nCAL int ADD r0,r3\nPUSH [r0]\n"}},
        {"string array element is copied", "DIM S$(5)\nPRINT S$(1)",
         {"; Flush stack: 1 16 C  [3]\n", "PUSH [r0]\nPOP r2\nIN r3,2\nIN r2,5\nPUSH r3\n"}},
        {"one dimension stores", "DIM A(10)\nA(I) = 7",
         {"PUSH [VINT_I]\nPOP r3\n;</Epression>\nPUSH r3\n", "PUSH 7\n",
          ";</Epression>\nPOP r1\nCMP dword r1,10\nJPC B LABEL3\nLD int r1,9\nLABEL3:\nLD int r0,VINT_A\n"
          "CAL int MUL r1,4\nCAL int ADD r0,r1\nLD int [r0],r3\n"}},
        {"two dimensions store", "DIM B(2,3)\nB(1,2) = 0",
         {"POP r1\nPOP r0\nCAL int MUL r0,3\nCAL int ADD r1,r0\nCMP dword r1,6\nJPC B LABEL3\nLD int r1,5\n"}},
    };
    for (const FragmentCase& c : cases) ExpectFragments(c);
}

// Each way an element's index list can go wrong has its own message and code; an index that is not an
// integer is caught only when the code is generated, after the whole expression was read.
TEST(BasicExpression, BadIndexListsReportTheirOwnCodes) {
    struct {
        const char* source;
        const char* diagnostics;
        std::int32_t errorCode;
    } cases[] = {
        {"DIM A(2,3)\nPRINT A(1;2)\n",
         "expression error\nError Find in Expression: 35\nERROR FIND IN LINE 2 CODE=35\n", 35},
        {"DIM A(2,3)\nPRINT A(1\n",
         "expression error\nError Find in Expression: 36\nERROR FIND IN LINE 3 CODE=36\n", 36},
        {"DIM A(2)\nPRINT A(1, 2)\n",
         "not find )\nError Find in Expression: 37\nERROR FIND IN LINE 2 CODE=37\n", 37},
        {"DIM A(2)\nPRINT A(\"X\")\n", "Array index error type=18 ERROR FIND IN LINE 3 CODE=0\n", 0},
        {"DIM A(2)\nPRINT A(1.5)\n", "Array index error type=2 ERROR FIND IN LINE 3 CODE=0\n", 0},
    };
    for (const auto& c : cases) {
        Compiled result = CompileBasic(c.source);
        EXPECT_EQ(result.result, 0) << c.source;
        EXPECT_EQ(result.diagnostics, c.diagnostics) << c.source;
        EXPECT_EQ(result.errorCode, c.errorCode) << c.source;
    }
    // The expression that failed in code generation is still closed in the output.
    std::string vasm = CompileBasic("DIM A(2)\nPRINT A(1.5)\n").vasm;
    // 1069547520 is the bit pattern of 1.5, $3FC00000. The output is written even though the
    // compilation failed.
    EXPECT_NE(vasm.find("PUSH 1069547520 \t; float value: 1.500000\n;</Epression>\n"), std::string::npos);
}

TEST(BasicExpression, LiteralsInArgumentsAreNumberedFirst) {
    Compiled c = CompileBasic("DECLARE FUNCTION F$(S$)\nPRINT \"A\" + F$(\"B\")\nFUNCTION F$(S$)\nF$ = S$\nEND FUNCTION\n");
    ASSERT_EQ(c.result, 1) << c.diagnostics;
    // "B" gets number 3 although "A" stands before it in the source, because the argument is
    // compiled ahead of the expression around it.
    EXPECT_NE(c.vasm.find("DATA CS_CSTRING_3 char \"B\",0\n"), std::string::npos);
    EXPECT_NE(c.vasm.find("DATA CS_CSTRING_4 char \"A\",0\n"), std::string::npos);
    // The argument's items come before the call item; the call's string result is a temporary.
    EXPECT_NE(MainProgram(c.vasm).find("; Flush stack: 16 C 16 C 18 +  [6]\n"), std::string::npos);
    // The caller removes the one argument, 4 bytes, from the stack before it pushes the result
    // from r3.
    EXPECT_NE(MainProgram(c.vasm).find("CALL FSTR_F\nCAL int ADD rs,4\nPUSH r3\n"), std::string::npos);
}

TEST(BasicExpression, TwoLiteralsWithTheSameTextGetTwoVariables) {
    Compiled c = CompileBasic("PRINT \"X\"; \"X\"\n");
    ASSERT_EQ(c.result, 1);
    // Equal texts are not merged: the second literal gets number 4 with a variable and a text of
    // its own.
    EXPECT_NE(c.vasm.find("DATA CS_CSTRING_3 char \"X\",0\nDATA CSTRING_4 dword 0\nDATA CS_CSTRING_4 char \"X\",0\n"),
              std::string::npos);
}

// Deep nesting is refused with a message, never a stack overflow.
TEST(BasicExpression, HostileNestingFailsCleanly) {
    // Parentheses, signs and call arguments each nest in their own way, so each has a row and must
    // run into the limit.
    struct {
        std::string source;
        const char* message;
    } cases[] = {
        {"X = " + std::string(100000, '(') + "1" + std::string(100000, ')'), "Expression nested too deeply\n"},
        {"X = " + std::string(100000, '-') + "1", "Expression nested too deeply\n"},
        {[] {
             // Builds F(F(...1...)) with 5000 calls, in a function called on the spot so that it
             // fits into the initializer.
             std::string s = "DECLARE FUNCTION F(A)\nX = ";
             for (int i = 0; i < 5000; ++i) s += "F(";
             s += "1";
             for (int i = 0; i < 5000; ++i) s += ")";
             return s;
         }(),
         "Expression nested too deeply\n"},
    };
    for (const auto& c : cases) {
        Compiled result = CompileBasic(c.source);
        EXPECT_EQ(result.result, 0);
        // With position 0, rfind can match just at the start, so this asks whether the text begins
        // with the message; what follows it is left open.
        EXPECT_EQ(result.diagnostics.rfind(c.message, 0), 0u) << result.diagnostics.substr(0, 200);
        EXPECT_EQ(result.errorCode, 15);
    }
    // Within the limits nesting works.
    EXPECT_EQ(CompileBasic("X = " + std::string(150, '(') + "1" + std::string(150, ')')).result, 1);
}

}  // namespace
