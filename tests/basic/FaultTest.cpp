// What the compiler records beside its messages: the first failure with the line where the failing statement
// starts, the warnings, and the input line of every VAsm line it writes.
#include <gtest/gtest.h>

#include <string>

#include "FaultCases.h"

namespace {

// Compiles small BASIC programs with CompileBasic and checks what comes back beside the VAsm text:
// the recorded fault, the warning notes and the origin of the output lines. The fault rows go
// through ExpectFault, while the warning rows compare the complete list of notes, so an empty list
// demands silence. OriginOf ties an output line to its input line by position, which needs origins
// to run parallel to the lines of the VAsm text.
TEST(CompileFaults, FirstFailureWithTheLineItsStatementStartsOn) {
    // An empty subject is still compared, since only null skips the check: such a row demands that
    // the fault names nothing. Lines and columns count from 1, so the ten characters of "X = (1 +
    // 2" put the line end at column 11.
    const FaultCase cases[] = {
        {"missing parenthesis (noticed at the line end)", "PRINT 1\nX = (1 + 2\nPRINT 3\n",
         CompileError::MissingParenthesis, 2, 11, ""},
        {"misspelt keyword", "PRINT 1\nPRIMT \"HI\"\n", CompileError::UnknownStatement, 2, 1, "PRIMT"},
        {"statement starting with a number: a line number of other BASICs", "  5 = 1\n", CompileError::ForeignHabit, 1, 3,
         "line number 5"},
        {"IF never closed: the IF's line", "X = 1\nIF X THEN\nPRINT 1\nPRINT 2\n", CompileError::EndIfMissing, 2, -1,
         ""},
        {"IF never closed, no line end at the end", "IF 1 THEN\nPRINT 1", CompileError::EndIfMissing, 1, -1, ""},
        {"WHILE never closed", "X = 1\nWHILE X < 3\nX = X + 1\n", CompileError::WendMissing, 2, -1, ""},
        {"FUNCTION never closed", "PRINT 1\nFUNCTION F(A)\nF = A\n", CompileError::EndProcedureMissing, 2, -1,
         "FUNCTION F"},
        {"undeclared procedure as a statement", "TOTL(5)\n", CompileError::NotDeclared, 1, 1, "TOTL"},
        {"undeclared procedure in an expression", "PRINT 1\nX = TOTL(3)\n", CompileError::NotDeclared, 2, 5,
         "TOTL"},
        {"undeclared array in INPUT", "INPUT A, B(2)\n", CompileError::NotDeclared, 1, 10, "B"},
        {"string condition", "A$ = \"x\"\nIF A$ THEN PRINT 1\n", CompileError::StringNotAllowed, 2, -1, ""},
        {"NOT of a string (raw text reports the next line)", "PRINT 1\nA$ = \"x\"\nPRINT NOT A$\n",
         CompileError::StringNotAllowed, 3, -1, "NOT"},
        {"string subtraction", "PRINT \"A\" - \"B\"\n", CompileError::StringOperator, 1, -1, "-"},
        {"failure inside a block: the inner line", "IF 1 THEN\nPRINT 1\nX = (2\nEND IF\n",
         CompileError::MissingParenthesis, 3, -1, ""},
        {"failure inside a procedure body", "SUB P()\nPRINT 1\nPRINT 1 2\nEND SUB\n", CompileError::OperatorMissing,
         3, -1, ""},
        {"CFLINE does not move the line", "CFLINE 100\nPRINT (1\n", CompileError::MissingParenthesis, 2, -1, ""},
        {"duplicate label", "L:\nPRINT 1\nL: PRINT 2\n", CompileError::DuplicateLabel, 3, -1, "L"},
        {"declared, never defined: the DECLARE line", "PRINT 1\nDECLARE SUB P(A)\n",
         CompileError::ProcedureNotDefined, 2, -1, "P"},
        {"text after a statement", "X = 1 THEN\n", CompileError::TextAfterStatement, 1, 7, "THEN"},
        {"argument of the wrong type", "DECLARE SUB P(A!)\nP(\"x\")\n", CompileError::ArgumentType, 2, -1, "P"},
        {"too many arguments", "DECLARE FUNCTION F$(A)\nPRINT F$(1, 2)\n", CompileError::ArgumentCount, 2,
         -1, "F$"},
        {"too many indexes", "DIM A(2)\nPRINT A(1, 2)\n", CompileError::IndexListNotClosed, 2, -1, "A"},
        {"call without parentheses", "DECLARE FUNCTION F$(A)\nPRINT F$\n", CompileError::ArgumentsMissing, 2, -1,
         "F$"},
        {"DIM without a name", "DIM 5\n", CompileError::DimFormat, 1, -1, "5"},
    };
    // ExpectFault uses EXPECT checks under a SCOPED_TRACE, so a failing row is reported with its
    // `what` text and the rows after it still run.
    for (const FaultCase& c : cases) ExpectFault(c);
}

TEST(CompileFaults, TheOldErrorCodesKeepTheirNumbers) {
    // The numbers are written out here so that an enumerator whose value shifts makes the test
    // fail.
    EXPECT_EQ(7, Code(CompileError::UnknownStatement));
    EXPECT_EQ(15, Code(CompileError::ExpressionSyntax));
    EXPECT_EQ(22, Code(CompileError::StringNotAllowed));
    EXPECT_EQ(32, Code(CompileError::ArgumentsNotClosed));
    EXPECT_EQ(50, Code(CompileError::IndexFailed));
    // The number on the compiler's own line stays the one it always printed.
    Compiled c = CompileBasic("PRINT 1\nX = (1 + 2\n");
    // 15 is the code of ExpressionSyntax, although the fault recorded for this same statement in
    // the table above is MissingParenthesis: the printed code and the recorded fault are separate
    // results.
    EXPECT_EQ(15, c.errorCode);
}

// One row of the warning table. `expected` holds the notes in the order they must come back, each
// with its warning, line, subject and detail.
struct WarningCase {
    const char* what;
    const char* source;
    std::vector<CompileNote> expected;
};

TEST(CompileWarnings, TrapsThatCompileButMislead) {
    const WarningCase cases[] = {
        {"FUNCTION AVG! sets AVG, never AVG!",
         "FUNCTION AVG!(A!, B!)\nAVG = (A! + B!) / 2\nEND FUNCTION\nPRINT AVG!(1.0, 2.0)\n",
         {{CompileWarning::ResultNeverSet, 2, "AVG!", "AVG"}}},
        {"result set as well", "FUNCTION AVG!(A!)\nAVG = 1\nAVG! = A!\nEND FUNCTION\n", {}},
        {"a SUB has no result to set", "SUB S$(A)\nS = 1\nEND SUB\n", {}},
        {"text after END, at the END", "PRINT 1\nEND\n\nPRINT 2\n", {{CompileWarning::TextAfterEnd, 2, "END", "1 line"}}},
        {"only blank lines and comments after END", "PRINT 1\nEND\n\n' done\n", {}},
        {"a stray WEND ends the program too", "PRINT 1\nWEND\nPRINT 2\n",
         {{CompileWarning::StrayCloser, 2, "WEND", "1 line"}}},
    };
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.what);
        Compiled r = CompileBasic(c.source);
        // A warning does not fail the compile, so rows with notes must succeed too.
        EXPECT_EQ(1, r.result);
        // This has to be an ASSERT: the loop below indexes r.notes by the expected count and would
        // read past its end if fewer notes came back.
        ASSERT_EQ(c.expected.size(), r.notes.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(c.expected[i].warning, r.notes[i].warning);
            EXPECT_EQ(c.expected[i].line, r.notes[i].line);
            EXPECT_EQ(c.expected[i].subject, r.notes[i].subject);
            EXPECT_EQ(c.expected[i].detail, r.notes[i].detail);
        }
    }
}

TEST(CompileWarnings, LeaveTheOutputAsItWas) {
    // Reading on after END to find the text that is never compiled writes nothing.
    Compiled warned = CompileBasic("PRINT 1\nEND\nPRINT 2\n");
    Compiled plain = CompileBasic("PRINT 1\nEND\n");
    // The whole text is compared, so an extra label or data line from the unread PRINT 2 would
    // show as well.
    EXPECT_EQ(plain.vasm, warned.vasm);
}

// The origin of the first VAsm line that equals `text`, or -1.
std::int32_t OriginOf(const Compiled& r, const std::string& text) {
    std::vector<std::string> lines = LinesOf(r.vasm);
    // A match that lies beyond the end of origins also gives -1, the same answer as no match; the
    // size check in the test below tells the two apart.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == text) return i < r.origins.size() ? r.origins[i] : -1;
    return -1;
}

TEST(LineOrigins, EveryVasmLineKnowsItsInputLine) {
    Compiled r = CompileBasic("PRINT 1\n\nX = 2\nDECLARE FUNCTION F(A)\nPRINT F(4)\n"
                                 "FUNCTION F(A)\nF = A / 0\nEND FUNCTION\n");
    ASSERT_EQ(1, r.result);
    EXPECT_EQ(LinesOf(r.vasm).size(), r.origins.size());
    EXPECT_EQ(0, OriginOf(r, "CALL LABEL0 ; For initialization"));
    EXPECT_EQ(1, OriginOf(r, "OUT 3,r3"));
    EXPECT_EQ(3, OriginOf(r, "LD int r0,VINT_X"));
    EXPECT_EQ(5, OriginOf(r, "CALL FINT_F"));
    EXPECT_EQ(6, OriginOf(r, "FINT_F:"));        // the frame code: the definition's line
    EXPECT_EQ(7, OriginOf(r, "CAL int DIV r0,r1"));
    EXPECT_EQ(0, OriginOf(r, "DATA VINT_X dword 0"));
}

}  // namespace
