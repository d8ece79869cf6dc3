// Every way a compilation fails, as a program that fails that way: the compiler's own lines (its system text,
// unchanged since the first compiler) and the build's finding in plain English. The enumerators, numbers and
// English rows come from one X-macro (basic/CompileError.h); this table holds them to what programs have always
// been told, and names every error of the X-macro, so a new one cannot come without its row.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "basic/BasicCompiler.h"
#include "ide/BuildMessages.h"
#include "util/GlobalStreams.h"
#include "util/MemoryStream.h"

namespace {

// Appends the text to an empty string the given number of times, so zero or a negative count gives
// an empty string. The TooDeep row uses it twice with 201: once for a program of 201 opening IF
// lines (10 characters each, 2,010 in all), and once for the expected text, where the same error
// line comes back once for each of those IFs.
std::string Repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// What is left of one compilation after its compiler and streams are gone. Both members are held
// by value because everything CompileFailing works with is local to it.
struct Failed {
    CompileFault fault;
    // All that reached g_diagOut during the compilation, in the order it was written and with
    // nothing trimmed. It is empty when nothing was written.
    std::string systemText;
};

// Compiles one program entirely in memory and returns the fault the compiler recorded together
// with the text it printed. The diagnostics go through the global g_diagOut, so the function
// borrows that stream for the length of the compilation and gives it back before returning. Two
// calls must therefore not overlap in one process.
Failed CompileFailing(const std::string& source) {
    // `in` carries the program and `diagnostics` collects the messages. `out` is there because
    // compile needs somewhere to write; its content is not looked at, as only the failure matters
    // here.
    CMemoryStream in, out, diagnostics;
    // The length is passed explicitly, so the program needs no terminator. The cast to int has
    // ample room: the longest source in the table, the LiteralTooLong one, is 60,010 characters.
    in.Write(source.data(), static_cast<int>(source.size()));
    // The stream that was just filled is the one the compiler reads, so it goes back to its
    // beginning first; the compiler must see the program from its first character.
    in.Seek(0, 0);
    // The redirect in force before the call is remembered instead of assuming there was none, so a
    // capture set up by surrounding code carries on afterwards.
    CStream* previous = g_diagOut.GetRedirect();
    // From here on the global stream holds the address of a local object. It has to be taken out
    // again before this function returns, or later diagnostics would go to a destroyed stream.
    g_diagOut.SetRedirect(&diagnostics);
    // A new compiler object for each program. The rows reuse the same few names in conflicting
    // roles, for example A as an array in one and as a CONST in another, so declarations must not
    // carry over from row to row.
    BasicCompiler compiler;
    const int result = compiler.compile(&in, &out);
    // Put back straight after the compilation, ahead of the check below, so nothing but the
    // compiler's own output lands in the captured text.
    g_diagOut.SetRedirect(previous);
    // Zero is the result expected of a failed compilation. The check is a non-fatal one because
    // gtest's ASSERT macros need a function returning void; a program that unexpectedly compiles
    // is reported here, and its fault and text are still returned for the caller to compare.
    EXPECT_EQ(result, 0);
    // A stream without data is turned into an empty string, so a null pointer is not handed to the
    // string constructor. Otherwise the length comes from Size() and not from a terminator.
    return {compiler.Fault(),
            diagnostics.Data() == nullptr ? std::string() : std::string(diagnostics.Data(), diagnostics.Size())};
}

// One failing program with everything it must produce. The first test checks all of it; the second
// uses only the error, to prove that the tables are complete.
struct ErrorRow {
    CompileError error;
    // The program has to run into this row's error before any other, since the recorded fault is
    // compared with it. Keep it as short as the error allows: a second mistake adds text or
    // changes the fault.
    std::string source;
    // Compared character by character, so odd spelling, spacing and line ends belong to the
    // expectation. DuplicateLabel's message runs into "ERROR FIND" with no line break between
    // them, and MissingParenthesis has a "\r\n" where other rows have "\n".
    std::string systemText;
    // The complete English sentence, with the names from the program already filled in. It
    // therefore also checks which subject and detail the compiler recorded, such as PRIMT and the
    // suggested PRINT.
    std::string finding;
};

const ErrorRow kProgramRows[] = {
    {CompileError::DuplicateLabel, "L:\nL:\n", "Label had already been definedERROR FIND IN LINE 2 CODE=1\n",
     "label L is defined twice"},
    {CompileError::JumpWithoutLabel, "GOTO\n", "GOTO/CALL command error\nERROR FIND IN LINE 2 CODE=3\n",
     "GOTO, GOSUB and CALL need a label name"},
    {CompileError::UnknownStatement, "PRIMT \"HI\"\n", "Unknow operate HIERROR FIND IN LINE 1 CODE=7\n",
     "unknown statement PRIMT; did you mean PRINT?"},
    {CompileError::StringNotAllowed, "A$ = \"x\"\nIF A$ THEN PRINT 1\n",
     "Logic expression result error\nERROR FIND IN LINE 2 CODE=22\n", "string used where a number is expected"},
    {CompileError::ThenMissing, "IF 1 PRINT 2\n", "THEN not find\nERROR FIND IN LINE 1 CODE=26\n", "IF without THEN"},
    {CompileError::ArgumentSeparator, "DECLARE FUNCTION F(A, B)\nPRINT F(1; 2)\n",
     "expression error\nError Find in Expression: 30\nERROR FIND IN LINE 2 CODE=30\n",
     "arguments of F must be separated by ','"},
    {CompileError::ArgumentNotSeparated, "DECLARE FUNCTION F(A, B)\nPRINT F(1 THEN 2)\n",
     "expression error\nError Find in Expression: 31\nERROR FIND IN LINE 2 CODE=31\n",
     "arguments of F must be separated by ','"},
    {CompileError::ArgumentsNotClosed, "SUB S(A)\nEND SUB\nS(1\n", "not find ) ERROR FIND IN LINE 4 CODE=0\n",
     "missing ')' after the arguments of S, or too many arguments"},
    {CompileError::VariableNotCreated, "PRINT " + std::string(260, 'A') + "\n",
     "Name is too long\nError Find in Expression: 0\nERROR FIND IN LINE 2 CODE=0\n",
     "variable " + std::string(260, 'A') + " cannot be used here"},
    {CompileError::IndexListNotOpened, "DIM A(3)\nPRINT A\n",
     "expression error\nError Find in Expression: 34\nERROR FIND IN LINE 3 CODE=34\n",
     "array A needs its indexes in parentheses"},
    {CompileError::IndexSeparator, "DIM A(3, 3)\nPRINT A(1; 2)\n",
     "expression error\nError Find in Expression: 35\nERROR FIND IN LINE 2 CODE=35\n",
     "indexes of array A must be separated by ','"},
    {CompileError::IndexNotSeparated, "DIM A(3, 3)\nPRINT A(1 THEN 2)\n",
     "expression error\nError Find in Expression: 36\nERROR FIND IN LINE 2 CODE=36\n",
     "indexes of array A must be separated by ','"},
    {CompileError::IndexListNotClosed, "DIM A(2)\nPRINT A(1, 2)\n",
     "not find )\nError Find in Expression: 37\nERROR FIND IN LINE 2 CODE=37\n",
     "missing ')' after the indexes of array A, or too many indexes"},
    {CompileError::MissingParenthesis, "X = (1 + 2\n",
     "')' not find\r\nError Find in Expression: 15\nERROR FIND IN LINE 2 CODE=15\n", "missing ')' in expression"},
    {CompileError::OperandMissing, "X = 1 +\n",
     "expression error\nError Find in Expression: 15\nERROR FIND IN LINE 2 CODE=15\n",
     "a value is missing in the expression"},
    {CompileError::ExpressionTooDeep, "X = " + std::string(201, '(') + "1\n",
     "Expression nested too deeply\nError Find in Expression: 15\nERROR FIND IN LINE 2 CODE=15\n",
     "expression nested too deeply"},
    {CompileError::LiteralTooLong, "PRINT \"" + std::string(60001, 'x') + "\"\n",
     "String literal is too long\nError Find in Expression: 15\nERROR FIND IN LINE 1 CODE=15\n",
     "string literal is too long"},
    {CompileError::NameTooLong, "GOTO " + std::string(260, 'A') + "\n",
     "Name is too long\nERROR FIND IN LINE 1 CODE=0\n", "name " + std::string(260, 'A') + " is too long"},
    {CompileError::StringOperator, "PRINT \"A\" - \"B\"\n",
     "Sorry can carry out the string operate: -\nERROR FIND IN LINE 2 CODE=0\n",
     "operator - cannot be used with strings"},
    {CompileError::IndexType, "DIM A(3)\nPRINT A(1.5)\n", "Array index error type=2 ERROR FIND IN LINE 3 CODE=0\n",
     "index of array A must be an integer"},
    {CompileError::TextAfterStatement, "X = 1 THEN\n",
     "Operator : not find but find 2 THEN\nERROR FIND IN LINE 1 CODE=0\n",
     "unexpected THEN after the statement (separate statements with ':')"},
    {CompileError::EndIfMissing, "IF 1 THEN\nPRINT 1\n", "END IF not find in line 3\nERROR FIND IN LINE 3 CODE=0\n",
     "IF without END IF"},
    {CompileError::WendMissing, "WHILE 1\nPRINT 1\n", "WEND not find\nERROR FIND IN LINE 3 CODE=0\n",
     "WHILE without WEND"},
    {CompileError::WhileFormat, "WHILE 1 PRINT 1\n", "WHILE format error\nERROR FIND IN LINE 1 CODE=0\n",
     "WHILE needs ':' or the end of the line after its condition"},
    {CompileError::EndProcedureMissing, "FUNCTION F(A)\nF = A\n",
     "Not find END SUB or END FUNCTION\nERROR FIND IN LINE 3 CODE=0\n", "FUNCTION F without END FUNCTION"},
    {CompileError::DimFormat, "DIM 5\n", "DIM format error\nERROR FIND IN LINE 1 CODE=0\n",
     "DIM needs a variable name"},
    {CompileError::DimSizes, "DIM A(X)\n", "DIM array format error\nERROR FIND IN LINE 1 CODE=0\n",
     "array sizes in DIM must be whole numbers separated by ','"},
    {CompileError::ArrayTooLarge, "DIM A(100000000)\n", "Array is too large\nERROR FIND IN LINE 2 CODE=0\n",
     "array A is too large"},
    {CompileError::NotDeclared, "TOTL(5)\n", "Variable is not a array or function\nERROR FIND IN LINE 1 CODE=0\n",
     "procedure or array TOTL is not declared"},
    {CompileError::ArrayWithoutIndex, "DIM A(3)\nA = 1\n",
     "Can not find the index of array A\nERROR FIND IN LINE 2 CODE=0\n", "array A needs its indexes in parentheses"},
    {CompileError::IndexSeparatorInStatement, "DIM A(3, 3)\nA(1; 2) = 1\n",
     "Array format error\nERROR FIND IN LINE 2 CODE=0\n",
     "indexes of array A must be separated by ',' and closed by ')'"},
    {CompileError::ProcedureAsVariable, "DECLARE FUNCTION F(A)\nINPUT F\n",
     "F should be a variable but not a functionERROR FIND IN LINE 3 CODE=0\n", "F is a procedure, not a variable"},
    {CompileError::VasmFormat, "VASM \"x\"\n", "Inline VAsm error\nERROR FIND IN LINE 1 CODE=0\n",
     "VASM needs a string in parentheses: VASM(\"...\")"},
    {CompileError::LoadptrFormat, "LOADPTR 5\n", "Variable name expected\nERROR FIND IN LINE 1 CODE=0\n",
     "LOADPTR needs an integer variable followed by a variable"},
    {CompileError::CflineFormat, "CFLINE X\n", "Syntax error in cfline ERROR FIND IN LINE 1 CODE=0\n",
     "CFLINE needs a line number"},
    {CompileError::ParameterList, "DECLARE SUB P\n",
     "DECLARE function or sub must define parameters\nERROR FIND IN LINE 2 CODE=0\n",
     "parameter list expected: (name, name, ...)"},
    {CompileError::DeclareFormat, "DECLARE X\n", "DECLARE command format error\nERROR FIND IN LINE 1 CODE=0\n",
     "DECLARE must be followed by SUB or FUNCTION"},
    {CompileError::SignatureMismatch, "DECLARE SUB P(A)\nDECLARE SUB P(A, B)\n",
     "The parameter count in FINT_P is different from before\nERROR FIND IN LINE 3 CODE=0\n",
     "procedure P does not match its earlier declaration"},
    {CompileError::NestedProcedure, "SUB P()\nSUB Q()\nEND SUB\nEND SUB\n",
     "Can not define a function or sub inside a function or sub\nERROR FIND IN LINE 2 CODE=0\nERROR FIND IN LINE 2 "
     "CODE=0\n",
     "a procedure cannot be defined inside another one"},
    {CompileError::ProcedureDefinedTwice, "SUB P()\nEND SUB\nSUB P()\nEND SUB\n",
     "Function FINT_P already defined\nERROR FIND IN LINE 4 CODE=0\n", "procedure P is defined twice"},
    {CompileError::ProcedureNotDefined, "DECLARE SUB P(A)\n", "Function FINT_P not declared\n",
     "procedure P is declared but never defined"},
    {CompileError::ArgumentsMissing, "DECLARE FUNCTION F$(A)\nPRINT F$\n",
     "Not find (\nError Find in Expression: 0\nERROR FIND IN LINE 3 CODE=0\n",
     "procedure F$ needs its arguments in parentheses"},
    {CompileError::ArgumentType, "DECLARE SUB P(A!)\nP(\"x\")\n",
     "Parameters type in FINT_P do no match\nERROR FIND IN LINE 2 CODE=0\n",
     "argument of the wrong type for procedure P"},
    {CompileError::TooDeep, Repeated("IF 1 THEN\n", 201),
     "Blocks nested too deeply\n" + Repeated("ERROR FIND IN LINE 201 CODE=0\n", 201), "blocks nested too deeply"},
    {CompileError::OperatorMissing, "PRINT 1 2\n", "Error Find in Expression: 15\nERROR FIND IN LINE 2 CODE=15\n",
     "an operator is missing between two values"},
    {CompileError::NotAName, "FUNCTION 1.5E3(N)\nEND FUNCTION\n",
     "Function name 1.5E3 is not a name\nERROR FIND IN LINE 1 CODE=0\n",
     "1.5E3 is not a name: a procedure's name is made of letters, digits and '_'"},
    {CompileError::ForFormat, "FOR A$ = 1 TO 2\n", "FOR variable error\nERROR FIND IN LINE 1 CODE=0\n",
     "FOR is written FOR counter = start TO limit [STEP step], with a number variable A$"},
    {CompileError::NextMismatch, "FOR I = 1 TO 2\nNEXT J\n", "NEXT variable error\nERROR FIND IN LINE 3 CODE=0\n",
     "NEXT J does not close FOR I: write NEXT I (or NEXT alone)"},
    {CompileError::NextMissing, "FOR I = 1 TO 2\nPRINT I\n", "NEXT not find\nERROR FIND IN LINE 3 CODE=0\n",
     "FOR without NEXT: close the loop with NEXT"},
    {CompileError::LoopMissing, "DO\nPRINT 1\n", "LOOP not find\nERROR FIND IN LINE 3 CODE=0\n",
     "DO without LOOP: close the loop with LOOP [WHILE c | UNTIL c]"},
    {CompileError::ExitOutside, "EXIT FOR\n", "EXIT FOR outside of its block\nERROR FIND IN LINE 2 CODE=0\n",
     "EXIT FOR stands outside any FOR block"},
    {CompileError::SelectFormat, "SELECT CASE 1\nPRINT 1\n", "CASE not find\nERROR FIND IN LINE 2 CODE=0\n",
     "SELECT CASE is written SELECT CASE value, then CASE lines: CASE 1, 2 / CASE 3 TO 5 / CASE IS > 9 / CASE ELSE, "
     "then END SELECT"},
    {CompileError::CaseType, "SELECT CASE 1\nCASE \"a\"\nEND SELECT\n",
     "CASE type error\nERROR FIND IN LINE 3 CODE=0\n",
     "a CASE value must be of the same kind as the SELECT's value (a text with a text, a number with a number)"},
    {CompileError::EndSelectMissing, "SELECT CASE 1\nCASE 1\nPRINT 1\n",
     "END SELECT not find\nERROR FIND IN LINE 4 CODE=0\n", "SELECT CASE without END SELECT"},
    {CompileError::BlockMismatch, "FOR I = 1 TO 2\nWEND\n", "NEXT not find\nERROR FIND IN LINE 2 CODE=0\n",
     "WEND closes another block than the one open here: NEXT first"},
    {CompileError::ConstFormat, "CONST A\n", "CONST format error\nERROR FIND IN LINE 2 CODE=0\n",
     "CONST is written CONST NAME = value, once per name, for a plain variable A"},
    {CompileError::ConstAssigned, "CONST A = 1\nA = 2\n", "CONST can not be changed\nERROR FIND IN LINE 2 CODE=0\n",
     "A is a CONST and cannot be changed: use a variable of another name"},
    {CompileError::InputPromptFormat, "INPUT \"x\"\n", "INPUT format error\nERROR FIND IN LINE 2 CODE=0\n",
     "INPUT with a prompt is written INPUT \"prompt\"; variable (\";\" adds \"? \", \",\" does not)"},
    {CompileError::ForeignHabit, "CLS\n", "Unknow operate \nERROR FIND IN LINE 2 CODE=7\n",
     "CLS is not part of this BASIC: the console cannot be cleared; print empty lines, or draw on a picture of "
     "GRAPHICS.LIB"},
    {CompileError::DataFormat, "DATA X\n", "DATA format error\nERROR FIND IN LINE 1 CODE=0\n",
     "a DATA item is a number or a text in double quotes, items separated by ',' (DATA 1, -2.5, \"ANN\")"},
    {CompileError::ReadFormat, "READ 5\n", "READ format error\nERROR FIND IN LINE 1 CODE=0\n",
     "READ is written READ variable, variable, ... (READ N, NAME$, A(I))"},
    {CompileError::RestoreFormat, "RESTORE 5\n", "RESTORE format error\nERROR FIND IN LINE 1 CODE=0\n",
     "RESTORE is written RESTORE alone or RESTORE label"},
    {CompileError::RestoreLabelUndefined, "PRINT 1\nRESTORE NOWHERE\n", "RESTORE label NOWHERE not find in line 2\n",
     "RESTORE NOWHERE: label NOWHERE is not defined"},
    {CompileError::DeclarationConflict, "Q = 1\nDIM Q(3)\n", "Variable types are not the same\nERROR FIND IN LINE 3 CODE=0\n",
     "Q is already a plain variable, so it cannot be declared as an array: put the DIM before the first use of Q, or "
     "give the array another name"},
    {CompileError::ArgumentCount, "FUNCTION F(A, B$)\nEND FUNCTION\nX = F(1)\n",
     "expression error\nError Find in Expression: 15\nERROR FIND IN LINE 3 CODE=15\n",
     "F takes 2 arguments: F(A, B$)"},
};

// No program reaches these as the first failure of a compilation (a failure recorded earlier in the same
// statement always comes first); their English rows are still shown when one does.
struct UnreachedRow {
    // There is no source or system text here, because there is no program to compile; only the
    // wording can be checked.
    CompileError error;
    const char* finding;
};

// The wording is what the message function gives for the subject "A", which is why IndexFailed
// speaks of array A. When a program is found that reaches one of these errors, its row moves to
// the table above; leaving it in both fails the second test as a duplicate.
const UnreachedRow kUnreachedRows[] = {
    {CompileError::ExpressionSyntax, "syntax error in expression"},
    {CompileError::TypeMismatch, "values of these types cannot be combined"},
    {CompileError::OneLineIfFailed, "error in the statements after THEN"},
    {CompileError::IndexFailed, "error in an index of array A"},
    {CompileError::ExpressionMalformed, "malformed expression"},
    {CompileError::Unnamed, "syntax error"},
};

// Every check is non-fatal, so one run shows all the rows that differ and not just the first.
TEST(CompileErrorRows, EachFailureKeepsItsSystemTextAndItsEnglishRow) {
    for (const ErrorRow& row : kProgramRows) {
        // Failures are labelled with the error's number, since some sources run to thousands of
        // characters and would make a poor label.
        SCOPED_TRACE("code " + std::to_string(Code(row.error)));
        const Failed failed = CompileFailing(row.source);
        // Compared by number, so a mismatch shows two numbers that can be looked up in the
        // X-macro.
        EXPECT_EQ(Code(failed.fault.error), Code(row.error));
        // Whole-text equality: an extra message after the expected one fails the row just as a
        // missing one does.
        EXPECT_EQ(failed.systemText, row.systemText);
        // The sentence is built from the fault the compilation really recorded, not from the row's
        // own error. A wrong subject or detail is caught here even when the error itself is right.
        EXPECT_EQ(CompileErrorMessage(failed.fault.error, failed.fault.subject, failed.fault.detail), row.finding);
    }
    // These messages are asked for directly, without a compilation. The number is attached to the
    // check itself because no trace is set in this loop.
    for (const UnreachedRow& row : kUnreachedRows)
        EXPECT_EQ(CompileErrorMessage(row.error, "A"), row.finding) << Code(row.error);
}

// Collects the error numbers of both tables, then those of the X-macro, and requires the two sets
// to be equal. Nothing is compiled.
TEST(CompileErrorRows, EveryErrorOfTheTableHasARowHere) {
    std::set<std::int32_t> covered;
    // insert reports through `second` whether the number was new, so a repeated error fails at its
    // second row. Without this a duplicate would vanish unnoticed in the set.
    for (const ErrorRow& row : kProgramRows)
        EXPECT_TRUE(covered.insert(Code(row.error)).second) << Code(row.error);
    // Goes into the same set as the loop above, so an error listed in both tables fails as well.
    for (const UnreachedRow& row : kUnreachedRows)
        EXPECT_TRUE(covered.insert(Code(row.error)).second) << Code(row.error);
    // The final comparison works in both directions. If the X-macro gained an error numbered 900
    // with no row, `all` would hold 900 and `covered` would not; a row whose number is not in the
    // X-macro makes them differ the other way round.
    std::set<std::int32_t> all;
// Applied to each entry of the list, it keeps the number and drops the name and the message. The
// semicolon belongs to the macro, because each entry has to become a statement of its own.
#define KESTREL_COMPILE_ERROR_NUMBER(name, number, message) all.insert(number);
    // Expands to one insert per entry, so the set follows the X-macro without a second list to
    // maintain. The helper macro is undefined right afterwards to keep its name out of the rest of
    // the file.
    KESTREL_COMPILE_ERRORS(KESTREL_COMPILE_ERROR_NUMBER)
#undef KESTREL_COMPILE_ERROR_NUMBER
    EXPECT_EQ(covered, all);
}

} // namespace
