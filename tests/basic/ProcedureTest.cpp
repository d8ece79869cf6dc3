// Procedures: frames, string ownership, the text written out for each one, and calls.
#include <gtest/gtest.h>

#include "CompileHelper.h"
#include "basic/FunctionTable.h"
#include "basic/TypeCodes.h"
#include "basic/VariableTable.h"

namespace {

std::string FunctionsSection(const std::string& vasm) {
    const std::string banner = ";================ FUNCTIONS ==================\n";
    std::size_t from = vasm.find(banner), to = vasm.find("\n;================ Init Code");
    if (from == std::string::npos || to == std::string::npos) return "<none>";
    return vasm.substr(from + banner.size(), to - from - banner.size());
}

// A string function with a string parameter, an integer parameter and a local string array.
TEST(BasicProcedure, WholeTextOfAStringFunction) {
    // The frame behind the expected text: S$ at rb+16, N% at rb+12, the result at rb+0 and the two
    // elements of T$ at -8 and -4. The result and the elements are three 4-byte slots, hence the
    // 12 taken from rs. N% needs no code at entry or exit, as it holds no string.
    Compiled c = CompileBasic("FUNCTION G$(S$, N%)\nDIM T$(2)\nG$ = S$\nEND FUNCTION\n");
    ASSERT_EQ(c.result, 1) << c.diagnostics;
    // Computes the address rb - 8 + 4 * index, with % standing for the index: element 0 lies at
    // -8, element 1 at -4. The lambda puts the index in and appends what is done at that address,
    // creating the string at entry or freeing it at exit.
    const std::string setUpElement = "LD int r0,rb\nLD int r1,%\nCAL int MUL r1,4\nCAL int ADD r0,-8\nCAL int ADD r0,r1\n";
    auto element = [&](const char* j, const char* tail) {
        std::string s = setUpElement;
        s.replace(s.find('%'), 1, j);
        return s + tail;
    };
    // The result slot keeps the string made at entry; the assignment never stores the handle of S$
    // in it. That matters because the exit code frees S$ while the caller still needs the result.
    // The result is loaded into r3 only after the freeing, which uses r3 itself.
    EXPECT_EQ(FunctionsSection(c.vasm),
              ";(FSTR_G) Function\n"
              ";parcount=2\n"
              "FSTR_G:\n"
              "PUSH rb\n"
              "LD int rb,rs\n"
              "CAL int ADD rs,-12\n"
              // a new string for the result and for each local string
              "LD int r0,rb\nCAL int ADD r0,0\nIN [r0],2\n" +
                  element("0", "IN [r0],2\n") + element("1", "IN [r0],2\n") +
                  "; This is a comment line\n"
                  ";<Epression>\n"
                  "; Flush stack: 16 C  [2]\n"
                  "LD int r0,rb\nCAL int ADD r0,16\nPUSH [r0]\n"
                  "POP r2\nIN r3,2\nIN r2,5\nPUSH r3\n"
                  "POP r3\n"
                  ";</Epression>\n"
                  "LD int r0,rb\nCAL int ADD r0,0\n"
                  "LD int r2,r3\nLD int r3,[r0]\nIN r3,5\nLD int r3,r2\nIN r3,8\n"
                  "FSTR_G_EXIT:\n"
                  // the string parameter and the local strings are freed, the result is not
                  "LD int r0,rb\nCAL int ADD r0,16\nLD int r3,[r0]\nIN r3,8\n" +
                  element("0", "LD int r3,[r0]\nIN r3,8\n") + element("1", "LD int r3,[r0]\nIN r3,8\n") +
                  "LD int r3,[rb]\n"
                  "LD int rs,rb\n"
                  "POP rb\n"
                  "RET\n"
                  "; END FUN FSTR_G\n\n");
}

TEST(BasicProcedure, FrameOffsetsOfParametersResultAndLocals) {
    Compiled c = CompileBasic("FUNCTION F%(A%, B%)\nF% = A% - B%\nEND FUNCTION\n");
    ASSERT_EQ(c.result, 1) << c.diagnostics;
    std::string text = FunctionsSection(c.vasm);
    // With no locals, the 4 bytes are the result slot alone.
    EXPECT_NE(text.find("FINT_F:\nPUSH rb\nLD int rb,rs\nCAL int ADD rs,-4\n"), std::string::npos);
    // The last parameter lies nearest to rb, so B% is at 12 and A% at 16. A% must be pushed first,
    // since subtraction depends on the order.
    EXPECT_NE(text.find("LD int r0,rb\nCAL int ADD r0,16\nPUSH [r0]\nLD int r0,rb\nCAL int ADD r0,12\nPUSH [r0]\n"),
              std::string::npos);
    EXPECT_NE(text.find("LD int r0,rb\nCAL int ADD r0,0\nLD int [r0],r3\n"), std::string::npos);

    VariableTable locals(true);
    EXPECT_EQ(locals.add("VINT_B", TcInteger, nullptr, 12), 0);
    EXPECT_EQ(locals.add("VINT_A", TcInteger, nullptr, 16), 1);
    // Parameters bring their own offsets. From here on an offset of 0 lets the table choose, so
    // the counter must stand at 0 for the result to land on rb+0.
    locals.SetNextOffset(0);
    EXPECT_EQ(locals.add("VINT_F", TcInteger, nullptr, 0), 2);
    // The list of dimensions ends with 0. After the result the counter is at -4; three elements
    // take 12 bytes down to -12, and the entry records that lowest address. VINT_M then gets -16,
    // which leaves the counter at -20.
    const std::int32_t three[] = {3, 0};
    EXPECT_EQ(locals.add("VINT_L", TcInteger, three, 0), 3);
    EXPECT_EQ(locals.add("VINT_M", TcInteger, nullptr, 0), 4);
    const std::int32_t expected[] = {12, 16, 0, -12, -16};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(locals.Entry(i).frameOffset, expected[i]) << i;
    EXPECT_EQ(locals.NextOffset(), -20);
}

TEST(BasicProcedure, CallsAndTheirArguments) {
    Compiled c = CompileBasic(
        "DECLARE SUB P(A%, B!)\nDECLARE FUNCTION S$()\nP(1, 2.5)\nS$()\nS$\n"
        "SUB P(A%, B!)\nEND SUB\nFUNCTION S$()\nEND FUNCTION\n");
    ASSERT_EQ(c.result, 1) << c.diagnostics;
    std::string program = MainProgram(c.vasm);
    // The first argument is already on the stack when the second is evaluated, which is why
    // earlier parameters have higher offsets.
    EXPECT_NE(program.find("PUSH r3\n;<Epression>\n; Flush stack: 2  [1]\n"), std::string::npos);
    // The caller removes the arguments: two 4-byte slots make 8. A call without arguments still
    // writes the line, with 0.
    EXPECT_NE(program.find("PUSH r3\nCALL FINT_P\nCAL int ADD rs,8\n"), std::string::npos);
    // A string result nobody uses is freed; the parentheses may be left out without parameters.
    EXPECT_NE(program.find("CALL FSTR_S\nCAL int ADD rs,0\nIN r3,8\nCALL FSTR_S\nCAL int ADD rs,0\nIN r3,8\n"),
              std::string::npos);
}

TEST(BasicProcedure, RecursionAndResultAssignment) {
    // F is called inside its own body without a DECLARE, so its signature must be known before the
    // body is compiled. Without parentheses, F on the left of = is the result slot.
    Compiled c = CompileBasic("FUNCTION F(N)\nIF N < 2 THEN F = 1 : ELSE F = N * F(N - 1)\nEND FUNCTION\nPRINT F(5)\n");
    ASSERT_EQ(c.result, 1) << c.diagnostics;
    std::string text = FunctionsSection(c.vasm);
    EXPECT_NE(text.find("; Flush stack: 16 16 1 - 16 *  [6]\n"), std::string::npos);
    EXPECT_NE(text.find("CALL FINT_F\nCAL int ADD rs,4\nPUSH r3\n"), std::string::npos);
    EXPECT_NE(MainProgram(c.vasm).find("PUSH 5\nCALL FINT_F\nCAL int ADD rs,4\nPUSH r3\n"), std::string::npos);
}

TEST(BasicProcedure, ScopesAndLabels) {
    Compiled c = CompileBasic("A = 1\nSUB P(A, B)\nA = B\nC = 2\nL: GOTO L\nEND FUNCTION\n");
    ASSERT_EQ(c.result, 1) << c.diagnostics;
    std::string text = FunctionsSection(c.vasm);
    // A global A hides the parameter A; B stays a parameter; C becomes a local at -4.
    EXPECT_NE(text.find("LD int r0,VINT_A\nLD int [r0],r3\n"), std::string::npos);
    EXPECT_NE(text.find("LD int r0,rb\nCAL int ADD r0,-4\nLD int [r0],r3\n"), std::string::npos);
    // Eight bytes: the slot at 0, which a SUB has as well, and C at -4.
    EXPECT_NE(text.find("CAL int ADD rs,-8\n"), std::string::npos);
    // The label carries the procedure's name.
    EXPECT_NE(text.find("LABEL_FINT_P_L:\nJMP LABEL_FINT_P_L\n"), std::string::npos);
    EXPECT_EQ(c.vasm.find("VINT_C dword"), std::string::npos);
}

TEST(BasicProcedure, ProceduresAreWrittenInTableOrder) {
    Compiled c = CompileBasic("DECLARE SUB B()\nSUB A()\nEND SUB\nSUB B()\nEND SUB\n");
    ASSERT_EQ(c.result, 1) << c.diagnostics;
    // B comes first because its DECLARE gave it the earlier row, although A is defined before it.
    EXPECT_LT(c.vasm.find(";(FINT_B) Function"), c.vasm.find(";(FINT_A) Function"));
}

// An END at the main level ends the main program: a procedure defined after it was never read.
TEST(BasicProcedure, DefinitionAfterEndIsNeverRead) {
    Compiled c = CompileBasic("DECLARE SUB P()\nEND\nSUB P()\nEND SUB\n");
    EXPECT_EQ(c.result, 0);
    // No statement is at fault here, so no ERROR FIND IN LINE follows the message.
    EXPECT_EQ(c.diagnostics, "Function FINT_P not declared\n");
}

// A second body for the same procedure would be appended to the first, with its locals laid over the
// result variable: it is refused.
TEST(BasicProcedure, SecondDefinitionIsRefused) {
    Compiled c = CompileBasic("SUB P()\nEND SUB\nSUB P()\nEND SUB\n");
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.diagnostics, "Function FINT_P already defined\nERROR FIND IN LINE 4 CODE=0\n");
}

// A failed line inside a body fails the definition even when it stopped at the word SUB.
TEST(BasicProcedure, FailedBodyLineFailsTheDefinition) {
    Compiled c = CompileBasic("SUB P()\nX = SUB\nEND SUB\n");
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.diagnostics,
              "expression error\nError Find in Expression: 15\nERROR FIND IN LINE 2 CODE=15\nERROR FIND IN LINE 2 CODE=15\n");
}

TEST(BasicProcedure, SignatureRegistration) {
    FunctionTable functions;
    const std::uint8_t ints[] = {TcInteger, TcString};
    const std::uint8_t other[] = {TcInteger, TcInteger};
    // The first call adds the row and the second is compared with it; both answer Agrees, as for a
    // DECLARE followed by its matching definition.
    EXPECT_EQ(functions.registerSignature("FINT_F", TcInteger, ints, 2), SignatureCheck::Agrees);
    EXPECT_EQ(functions.registerSignature("FINT_F", TcInteger, ints, 2), SignatureCheck::Agrees);
    // A refused signature must leave the stored one as it was, because the calls below are still
    // compared with the first.
    EXPECT_EQ(functions.registerSignature("FINT_F", TcInteger, other, 2), SignatureCheck::ParameterDiffers);
    EXPECT_EQ(functions.registerSignature("FINT_F", TcInteger, ints, 1), SignatureCheck::CountDiffers);
    EXPECT_EQ(functions.registerSignature("FINT_F", TcFloat, ints, 2), SignatureCheck::ResultDiffers);
    // The prefix and 251 letters make 256 characters.
    EXPECT_EQ(functions.registerSignature("FINT_" + std::string(251, 'G'), TcInteger, ints, 2),
              SignatureCheck::NameTooLong);
    EXPECT_EQ(SignatureCheckText(SignatureCheck::ParameterDiffers, "FINT_F"),
              "The parameter in FINT_F is different from before\n");
    EXPECT_EQ(SignatureCheckText(SignatureCheck::CountDiffers, "FINT_F"),
              "The parameter count in FINT_F is different from before\n");
    EXPECT_EQ(SignatureCheckText(SignatureCheck::ResultDiffers, "FINT_F"), "Compiler error\n");
    EXPECT_EQ(SignatureCheckText(SignatureCheck::NameTooLong, "FINT_F"), "Name is too long\n");
    // The refused long name has added no row.
    EXPECT_EQ(functions.Count(), 1);
    // Registering a signature does not count as defining the body.
    EXPECT_EQ(functions.Entry(0).defined, 0);
    EXPECT_TRUE(functions.Entry(0).locals.FrameRelative());
}

}  // namespace
