// Statements: the text each one writes, and the block structure of IF and WHILE.
#include <gtest/gtest.h>

#include "CompileHelper.h"

namespace {

// The main program with every expression collapsed to "<expr>", so a case shows only the statement's own text.
std::string StatementText(const std::string& source) {
    // A result of 1 means the source compiled, and any case that fails here also prints its
    // diagnostics. The check is EXPECT and not ASSERT because ASSERT can only be used in a
    // function that returns void.
    Compiled c = CompileBasic(source);
    EXPECT_EQ(c.result, 1) << source << "\n" << c.diagnostics;
    std::string program = MainProgram(c.vasm), out;
    // Start of the text not yet copied. Each pass copies from here up to the next expression
    // marker and then moves past that expression.
    std::size_t at = 0;
    for (;;) {
        std::size_t open = program.find(";<Epression>\n", at);
        if (open == std::string::npos) break;
        std::size_t close = program.find(";</Epression>\n", open);
        out += program.substr(at, open - at) + "<expr>\n";
        // Moves past the closing marker together with its newline, so the next piece starts at the
        // beginning of a line.
        at = close + std::string(";</Epression>\n").size();
    }
    // Whatever follows the last expression. A program with no expressions is returned unchanged,
    // because at is still 0.
    return out + program.substr(at);
}

struct TextCase {
    const char* source;
    const char* text;
};

// A semicolon writes nothing, a comma writes OUT 4,9, and a line or statement that ends without a
// trailing separator writes OUT 4,10. The port follows the type of the item: 3 for an integer, 5
// for a float and 2 for a string, which is also followed by IN r3,8.
TEST(BasicStatement, PrintSeparators) {
    const TextCase cases[] = {
        {"PRINT", "OUT 4,10\n"},
        {"PRINT 1;", "<expr>\nOUT 3,r3\n"},
        {"PRINT 1,", "<expr>\nOUT 3,r3\nOUT 4,9\n"},
        {"PRINT A, B", "<expr>\nOUT 3,r3\nOUT 4,9\n<expr>\nOUT 3,r3\nOUT 4,10\n"},
        {"PRINT A; B!; C$", "<expr>\nOUT 3,r3\n<expr>\nOUT 5,r3\n<expr>\nOUT 2,r3\nIN r3,8\nOUT 4,10\n"},
        {"PRINT , 1", "OUT 4,9\n<expr>\nOUT 3,r3\nOUT 4,10\n"},
        {"PRINT 1 : PRINT", "<expr>\nOUT 3,r3\nOUT 4,10\nOUT 4,10\n"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(StatementText(c.source), c.text) << c.source;
}

// Each variable gets its own address load, its own OUT 4,63 and a read port chosen by type: 10 for
// an integer, 11 for a string, 12 for a float. The two numeric reads store r3 after the port is
// used, while a string loads r3 from the variable before it. A leading separator is skipped, and a
// bare INPUT writes nothing.
TEST(BasicStatement, InputPromptsEachVariable) {
    const TextCase cases[] = {
        {"INPUT A, B$", "LD int r0,VINT_A\nOUT 4,63\nOUT 10,0\nLD int [r0],r3\n"
                        "LD int r0,VSTR_B\nOUT 4,63\nLD int r3,[r0]\nOUT 11,0\n"},
        {"INPUT ; X!", "LD int r0,VFLO_X\nOUT 4,63\nOUT 12,0\nLD float [r0],r3\n"},
        {"INPUT", ""},
        {"INPUT A : PRINT", "LD int r0,VINT_A\nOUT 4,63\nOUT 10,0\nLD int [r0],r3\nOUT 4,10\n"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(StatementText(c.source), c.text) << c.source;
}

// INPUT followed by anything but a variable, a separator or a line end ends the statement there; the
// token is then reported by the statement loop. It never loops.
TEST(BasicStatement, InputStopsAtATokenItCannotRead) {
    // The number before the token's text changes with the kind of token: 4 for the integer 5, 5
    // for 1.5, 7 for a string (shown without its quotes) and 2 for the word PRINT.
    const struct {
        const char* source;
        const char* diagnostics;
    } cases[] = {
        {"INPUT 5\n", "Operator : not find but find 4 5\nERROR FIND IN LINE 1 CODE=0\n"},
        {"INPUT A \"x\"\n", "Operator : not find but find 7 x\nERROR FIND IN LINE 1 CODE=0\n"},
        {"INPUT PRINT\n", "Operator : not find but find 2 PRINT\nERROR FIND IN LINE 1 CODE=0\n"},
        {"INPUT A 1.5\n", "Operator : not find but find 5 1.5\nERROR FIND IN LINE 1 CODE=0\n"},
    };
    for (const auto& c : cases) {
        // These sources must fail, so the case calls CompileBasic directly; StatementText expects
        // a result of 1.
        Compiled result = CompileBasic(c.source);
        EXPECT_EQ(result.result, 0) << c.source;
        EXPECT_EQ(result.diagnostics, c.diagnostics) << c.source;
    }
}

// All nine pairs of source and target type. Equal numeric types copy r3 with a plain 32-bit LD,
// even for floats; a mixed pair goes through an IN on the target. A string source ends with IN
// r3,8 whatever the target. For string to string, r2 keeps the source while r3 holds the target
// for IN r3,5, and r3 must get the source back before IN r3,8.
TEST(BasicStatement, StoresConvertToTheVariablesType) {
    const TextCase cases[] = {
        {"A = 1", "<expr>\nLD int r0,VINT_A\nLD int [r0],r3\n"},
        {"A = 1.5", "<expr>\nLD int r0,VINT_A\nIN [r0],0\n"},
        {"A = \"7\"", "<expr>\nLD int r0,VINT_A\nIN [r0],3\nIN r3,8\n"},
        {"A! = 1", "<expr>\nLD int r0,VFLO_A\nIN [r0],1\n"},
        {"A! = 1.5", "<expr>\nLD int r0,VFLO_A\nLD int [r0],r3\n"},
        {"A! = \"7\"", "<expr>\nLD int r0,VFLO_A\nIN [r0],11\nIN r3,8\n"},
        {"A$ = 1", "<expr>\nLD int r0,VSTR_A\nLD int r2,[r0]\nIN r3,4\n"},
        {"A$ = 1.5", "<expr>\nLD int r0,VSTR_A\nLD int r2,[r0]\nIN r3,10\n"},
        {"A$ = \"7\"", "<expr>\nLD int r0,VSTR_A\nLD int r2,r3\nLD int r3,[r0]\nIN r3,5\nLD int r3,r2\nIN r3,8\n"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(StatementText(c.source), c.text) << c.source;
}

// The jump over the else part and both labels are written even when the source has no ELSE, so
// every form has the same skeleton: zero in r3 goes to LABEL3, and the then part leaves through
// LABEL4. Labels start at 3 in these programs. The case with ELSE B = 2 on one line shows that
// such an ELSE needs no END IF, even after a THEN that opened a block.
TEST(BasicStatement, IfForms) {
    const TextCase cases[] = {
        {"IF A THEN PRINT 1",
         "; If code\n<expr>\nCMP int r3,0\nJPC Z LABEL3\n<expr>\nOUT 3,r3\nOUT 4,10\nJMP LABEL4\nLABEL3:\t; Else\n"
         "LABEL4:\t; End of If\n"},
        {"IF A THEN B = 1 : ELSE B = 2",
         "; If code\n<expr>\nCMP int r3,0\nJPC Z LABEL3\n<expr>\nLD int r0,VINT_B\nLD int [r0],r3\nJMP LABEL4\n"
         "LABEL3:\t; Else\n<expr>\nLD int r0,VINT_B\nLD int [r0],r3\nLABEL4:\t; End of If\n"},
        {"IF A THEN\nB = 1\nELSE\nB = 2\nEND IF\nPRINT",
         "; If code\n<expr>\nCMP int r3,0\nJPC Z LABEL3\n<expr>\nLD int r0,VINT_B\nLD int [r0],r3\nJMP LABEL4\n"
         "LABEL3:\t; Else\n<expr>\nLD int r0,VINT_B\nLD int [r0],r3\nLABEL4:\t; End of If\nOUT 4,10\n"},
        {"IF A THEN\nEND IF", "; If code\n<expr>\nCMP int r3,0\nJPC Z LABEL3\nJMP LABEL4\nLABEL3:\t; Else\nLABEL4:\t; End of If\n"},
        {"IF A THEN\nB = 1\nELSE B = 2",
         "; If code\n<expr>\nCMP int r3,0\nJPC Z LABEL3\n<expr>\nLD int r0,VINT_B\nLD int [r0],r3\nJMP LABEL4\n"
         "LABEL3:\t; Else\n<expr>\nLD int r0,VINT_B\nLD int [r0],r3\nLABEL4:\t; End of If\n"},
        {"IF 1.5 THEN PRINT", "; If code\n<expr>\nCMP int r3,0\nJPC Z LABEL3\nOUT 4,10\nJMP LABEL4\nLABEL3:\t; Else\n"
                              "LABEL4:\t; End of If\n"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(StatementText(c.source), c.text) << c.source;
}

// The loop label stands before the expression, so the condition is worked out again on each pass.
// Both labels are taken before the body is compiled, which is why the nested loop uses 5 and 6
// while the outer one closes with 3 and 4. WEND and END WHILE give the same text.
TEST(BasicStatement, WhileForms) {
    const TextCase cases[] = {
        {"WHILE A\nA = A - 1\nWEND\nPRINT",
         "LABEL3:\t; While code\n<expr>\nCMP int r3,0\nJPC Z LABEL4\n<expr>\nLD int r0,VINT_A\nLD int [r0],r3\n"
         "JMP LABEL3\nLABEL4:\t; End of While\nOUT 4,10\n"},
        {"WHILE A : WEND", "LABEL3:\t; While code\n<expr>\nCMP int r3,0\nJPC Z LABEL4\nJMP LABEL3\nLABEL4:\t; End of While\n"},
        {"WHILE A\nEND WHILE", "LABEL3:\t; While code\n<expr>\nCMP int r3,0\nJPC Z LABEL4\nJMP LABEL3\nLABEL4:\t; End of While\n"},
        {"WHILE A\nWHILE B : WEND\nWEND",
         "LABEL3:\t; While code\n<expr>\nCMP int r3,0\nJPC Z LABEL4\nLABEL5:\t; While code\n<expr>\nCMP int r3,0\n"
         "JPC Z LABEL6\nJMP LABEL5\nLABEL6:\t; End of While\nJMP LABEL3\nLABEL4:\t; End of While\n"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(StatementText(c.source), c.text) << c.source;
}

// END followed by a colon writes EXIT and compiling goes on, but a bare END, or a WEND with no
// open WHILE, ends the main program there: PRINT 2 leaves no text. GOSUB and CALL of a label write
// the same instruction, and the label may come later in the source. LOADPTR pushes the address of
// P while it loads that of X!, then stores the second through the first.
TEST(BasicStatement, JumpsLabelsAndProgramEnd) {
    const TextCase cases[] = {
        {"L1: PRINT 1\nGOTO L1", "LABEL_L1:\n<expr>\nOUT 3,r3\nOUT 4,10\nJMP LABEL_L1\n"},
        {"GOSUB S\nCALL S\nEND:\nS: RETURN", "CALL LABEL_S\nCALL LABEL_S\nEXIT\nLABEL_S:\nRET\n"},
        {"END: PRINT", "EXIT\nOUT 4,10\n"},
        {"PRINT\nEND\nPRINT 2", "OUT 4,10\n"},
        {"PRINT\nWEND\nPRINT 2", "OUT 4,10\n"},
        {"VASM(\"LD int r0,1\")", "LD int r0,1\t;Inline VAsm\n"},
        {"LOADPTR P X!", "LD int r0,VINT_P\nPUSH r0\nLD int r0,VFLO_X\nPOP r1\nLD int [r1],r0\n"},
        {"CFLINE 7 : PRINT", "OUT 4,10\n"},
        {"DIM A(3), B$, C!(2,2)\nDIM SHARED D", ""},
    };
    for (const TextCase& c : cases) EXPECT_EQ(StatementText(c.source), c.text) << c.source;
}

TEST(BasicStatement, DimDeclaresWithoutCode) {
    Compiled c = CompileBasic("DIM A(10), B$, C!(2,3)\nDIM Y(0), Z(5,0,3)\nDIM A(5)\nDIM E()\nDIM S$(2)\n");
    ASSERT_EQ(c.result, 1) << c.diagnostics;
    std::size_t declarations = c.vasm.find("; Declaration:");
    // Must stop the test here, since substr with npos would throw.
    ASSERT_NE(declarations, std::string::npos);
    // Each element takes 4 bytes whatever its type: C!(2,3) has 6 elements and so 24 bytes, and
    // Z(5,0,3) stops at the 0 and keeps 5 elements, 20 bytes. The comparison runs to the end of
    // the output, so nothing may follow the declarations.
    EXPECT_EQ(c.vasm.substr(declarations),
              "; Declaration:\nLABEL2:\n"
              "DATA VINT_A dword 0\n.BLOCK 40 0\n"  // the second DIM keeps 10 elements
              "DATA VSTR_B dword 0\n"
              "DATA VFLO_C dword 0\n.BLOCK 24 0\n"
              "DATA VINT_Y dword 0\n"               // a size of 0 ends the list: a scalar
              "DATA VINT_Z dword 0\n.BLOCK 20 0\n"
              "DATA VINT_E dword 0\n"
              "DATA VSTR_S dword 0\n.BLOCK 8 0\n");
    // Global strings get an empty string each at start-up, element by element for an array.
    EXPECT_NE(c.vasm.find("LABEL0:\nIN [VSTR_B],2\n"
                          "LD int r0,VSTR_S\nLD int r1,0\nCAL int MUL r1,4\nCAL int ADD r0,r1\nIN [r0],2\n"
                          "LD int r0,VSTR_S\nLD int r1,1\nCAL int MUL r1,4\nCAL int ADD r0,r1\nIN [r0],2\nRET\n"),
              std::string::npos);
    // The string set-up belongs to the routine at LABEL0, not to the main program.
    EXPECT_EQ(MainProgram(c.vasm), "");
}

// A and A% are one integer variable, declared once; A! is a separate float with its own storage.
TEST(BasicStatement, ScalarSuffixesNameVariables) {
    Compiled c = CompileBasic("A = 1\nA% = 2\nA! = 3\n");
    ASSERT_EQ(c.result, 1);
    EXPECT_NE(c.vasm.find("LABEL2:\nDATA VINT_A dword 0\nDATA VFLO_A dword 0\n"), std::string::npos);
}

// A DIM whose elements cannot fit the machine's 256 MiB memory (a string element costs its set-up code too),
// whose frame offsets would pass 32 bits, or with a negative size (a literal beyond 32 bits wraps), is refused
// at its line, before any set-up text is written: DIM S$(500000000) once wrote gigabytes of VAsm.
TEST(BasicStatement, OversizedArraysAreRefused) {
    std::string nineLargeLocals = "SUB P()\n";
    for (int i = 0; i < 9; ++i) nineLargeLocals += "DIM A" + std::to_string(i) + "(60000000)\n";
    nineLargeLocals += "END SUB\n";
    // The size error names the line after the DIM, the format error the DIM's own line. 4294967295
    // wraps to -1. 67108865 elements need 268,435,460 bytes, 4 too many. 4971027 strings take
    // under 20 million bytes as elements, so it is their set-up code that makes them too large.
    const struct {
        std::string source;
        const char* diagnostics;
    } cases[] = {
        {"DIM A(100000, 100000)\n", "Array is too large\nERROR FIND IN LINE 2 CODE=0\n"},
        {"DIM A(4294967295)\n", "DIM array format error\nERROR FIND IN LINE 1 CODE=0\n"},
        {"DIM A(67108865)\n", "Array is too large\nERROR FIND IN LINE 2 CODE=0\n"},
        {"DIM F!(8192, 8193)\n", "Array is too large\nERROR FIND IN LINE 2 CODE=0\n"},
        {"DIM S$(4971027)\n", "Array is too large\nERROR FIND IN LINE 2 CODE=0\n"},
        {"DIM S$(500000000)\nPRINT 1\n", "Array is too large\nERROR FIND IN LINE 2 CODE=0\n"},
        {"SUB P()\nDIM T$(2003250)\nEND SUB\n", "Array is too large\nERROR FIND IN LINE 3 CODE=0\nERROR FIND IN LINE 3 CODE=0\n"},
        {nineLargeLocals, "Array is too large\nERROR FIND IN LINE 11 CODE=0\nERROR FIND IN LINE 11 CODE=0\n"},
    };
    for (const auto& c : cases) {
        Compiled result = CompileBasic(c.source);
        EXPECT_EQ(result.result, 0) << c.source;
        EXPECT_EQ(result.diagnostics, c.diagnostics) << c.source;
        // A short output shows that the refusal came before any element's set-up code was written.
        EXPECT_LT(result.vasm.size(), 1000u) << c.source;
    }
    // The largest numeric array whose elements alone fit is accepted (the assembler then weighs the whole program).
    Compiled largest = CompileBasic("DIM A(67108864)\n");
    // 67108864 elements of 4 bytes are exactly 268,435,456 bytes, so the limit itself is still
    // allowed.
    EXPECT_EQ(largest.result, 1) << largest.diagnostics;
    EXPECT_NE(largest.vasm.find(".BLOCK 268435456 0"), std::string::npos);
}

// None of these blocks is ever closed, yet the first message must be about depth and not about a
// missing end.
TEST(BasicStatement, HostileBlockNestingFailsCleanly) {
    std::string ifs, whiles;
    for (int i = 0; i < 50000; ++i) ifs += "IF 1 THEN ";
    for (int i = 0; i < 50000; ++i) whiles += "WHILE 1\n";
    for (const std::string& source : {ifs, whiles}) {
        Compiled c = CompileBasic(source);
        EXPECT_EQ(c.result, 0);
        // rfind from position 0 can match only at the start, so this tests the first message and
        // ignores what follows. The printed text is cut because the diagnostics may be long.
        EXPECT_EQ(c.diagnostics.rfind("Blocks nested too deeply\n", 0), 0u) << c.diagnostics.substr(0, 100);
    }
    // Ordinary deep nesting must still compile: 100 levels are accepted, so the limit lies above
    // that.
    std::string fine;
    for (int i = 0; i < 100; ++i) fine += "WHILE 1\n";
    for (int i = 0; i < 100; ++i) fine += "WEND\n";
    EXPECT_EQ(CompileBasic(fine).result, 1);
}

}  // namespace
