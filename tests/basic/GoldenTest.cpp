// The VAsm text is a file format: these programs must come out line for line.
#include <gtest/gtest.h>

#include "CompileHelper.h"

namespace {

TEST(BasicGolden, EmptySourceGivesTheSkeleton) {
    Compiled c = CompileBasic("");
    EXPECT_EQ(c.result, 1);
    // The skeleton uses up LABEL0 to LABEL2 even for an empty source. That is why the first number
    // left for a program is 3, as in CSTRING_3 and LABEL3 in the tests below.
    EXPECT_EQ(c.vasm,
              "CALL LABEL0 ; For initialization\n"
              "\n;================ MAIN PROG ==================\n"
              "EXIT\n"
              "\n;================ FUNCTIONS ==================\n"
              "\n;================ Init Code ==================\n"
              "LABEL0:\n"
              "RET\n"
              "LABEL1:\n"
              "EXIT\n"
              "\n; Declaration:\n"
              "LABEL2:\n");
    EXPECT_EQ(c.diagnostics, "");
}

TEST(BasicGolden, PrintOnePlusTwo) {
    Compiled c = CompileBasic("PRINT 1+2\n");
    EXPECT_EQ(c.result, 1);
    // Operands are pushed from left to right and popped in reverse, the right one into r1 and the
    // left one into r0. The order makes no difference to 1+2, but a subtraction or comparison
    // would be wrong if it changed. The bracketed number counts the codes of the postfix list
    // before it, here 1, 1 and +.
    EXPECT_EQ(MainProgram(c.vasm),
              ";<Epression>\n"
              "; Flush stack: 1 1 +  [3]\n"
              "PUSH 1\n"
              "PUSH 2\n"
              "POP r1\n"
              "POP r0\n"
              "CAL int ADD r0,r1\n"
              "PUSH r0\n"
              "POP r3\n"
              ";</Epression>\n"
              "OUT 3,r3\n"
              "OUT 4,10\n");
}

TEST(BasicGolden, WholeFileForPrintHi) {
    // The source has no line end, so this also shows that the last statement is complete without
    // one.
    Compiled c = CompileBasic("PRINT \"HI\"");
    EXPECT_EQ(c.result, 1);
    // The constant needs two DATA lines: the characters, and a dword that the init code at LABEL0
    // points at them. The main program reads that dword, so the call to LABEL0 has to come first.
    // PRINT takes a new string with IN r3,2 and frees it with IN r3,8 after the output.
    EXPECT_EQ(c.vasm,
              "CALL LABEL0 ; For initialization\n"
              "\n"
              ";================ MAIN PROG ==================\n"
              ";<Epression>\n"
              "; Flush stack: 16 C  [2]\n"
              "PUSH [CSTRING_3]\n"
              "POP r2\n"
              "IN r3,2\n"
              "IN r2,5\n"
              "PUSH r3\n"
              "POP r3\n"
              ";</Epression>\n"
              "OUT 2,r3\n"
              "IN r3,8\n"
              "OUT 4,10\n"
              "EXIT\n"
              "\n"
              ";================ FUNCTIONS ==================\n"
              "\n"
              ";================ Init Code ==================\n"
              "LABEL0:\n"
              "LD dword [CSTRING_3],CS_CSTRING_3\n"
              "RET\n"
              "LABEL1:\n"
              "EXIT\n"
              "\n"
              "; Declaration:\n"
              "LABEL2:\n"
              "DATA CSTRING_3 dword 0\n"
              "DATA CS_CSTRING_3 char \"HI\",0\n");
}

TEST(BasicGolden, OneLineWhileLoop) {
    Compiled c = CompileBasic("WHILE I < 3 : I = I + 1 : WEND\n");
    EXPECT_EQ(c.result, 1);
    // The loop takes LABEL3 and LABEL4 before its condition is compiled, so the comparison gets 5
    // and 6. The comparison jumps on the opposite condition: with I = 3, AE holds, LABEL5 pushes
    // 0, and the test of r3 leaves the loop at LABEL4.
    EXPECT_EQ(MainProgram(c.vasm),
              "LABEL3:\t; While code\n"
              ";<Epression>\n"
              "; Flush stack: 16 1 <  [3]\n"
              "PUSH [VINT_I]\n"
              "PUSH 3\n"
              "POP r1\n"
              "POP r0\n"
              "CMP int r0,r1\n"
              "JPC AE LABEL5\n"
              "PUSH 1\n"
              "JMP LABEL6\n"
              "LABEL5:\n"
              "PUSH 0\n"
              "LABEL6:\n"
              "POP r3\n"
              ";</Epression>\n"
              "CMP int r3,0\n"
              "JPC Z LABEL4\n"
              ";<Epression>\n"
              "; Flush stack: 16 1 +  [3]\n"
              "PUSH [VINT_I]\n"
              "PUSH 1\n"
              "POP r1\n"
              "POP r0\n"
              "CAL int ADD r0,r1\n"
              "PUSH r0\n"
              "POP r3\n"
              ";</Epression>\n"
              "LD int r0,VINT_I\n"
              "LD int [r0],r3\n"
              "JMP LABEL3\n"
              "LABEL4:\t; End of While\n");
}

// Every table and counter starts afresh with each compile, so one object may compile twice.
TEST(BasicGolden, AReusedCompilerStartsAfresh) {
    // The source puts something in several tables: a procedure, a label and a string constant.
    // Were they kept, the second compile would meet P as already defined and L as a duplicate
    // label.
    const char* source = "DECLARE SUB P()\nL: PRINT \"A\"\nSUB P()\nEND SUB\n";
    BasicCompiler compiler;
    std::string outputs[2];
    for (std::string& output : outputs) {
        // The streams are new in each pass, so the compiler object is the only thing carried over.
        CMemoryStream in, out;
        FillStream(in, source);
        EXPECT_EQ(compiler.compile(&in, &out), 1);
        output = ContentOf(out);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(outputs[0], CompileBasic(source).vasm);
    // Missing streams must give the failure result 0.
    EXPECT_EQ(compiler.compile(nullptr, nullptr), 0);
}

}  // namespace
