#pragma once
// CompileError: every way a BASIC program can fail to compile, named.
//
// The compiler keeps two records of a failure. ErrorCode is the number its own messages print
// ("ERROR FIND IN LINE %d CODE=%d"); only some failures set it, and the numbers below 100 are those numbers,
// unchanged. The fault (CompileFault) names the first failure of a compilation precisely, with the line where
// the failing statement starts; failures that never had a number of their own are numbered from 100 on. The
// build's diagnostics print the fault's number as "[code N]" and turn it into plain English (ide/BuildMessages)
// with the message of its row below. Every failure reaches both records through CompilerState::Report.

#include <cstdint>
#include <string>
#include <string_view>

// X-macro of every way a compilation fails, in number order: enumerator, number, message. The message is the
// plain English the build's findings show (ide/BuildMessages); {0} and {1} stand for the names it is about.
#define KESTREL_COMPILE_ERRORS(X)                                                                                      \
    /* Numbers the compiler records in ErrorCode. */                                                                   \
    X(DuplicateLabel, 1, "label {0} is defined twice")                                                                 \
    X(JumpWithoutLabel, 3, "GOTO, GOSUB and CALL need a label name")                                                   \
    X(UnknownStatement, 7, "unknown statement {0}")                                                                    \
    X(ExpressionSyntax, 15, "syntax error in expression")                                                              \
    X(TypeMismatch, 21, "values of these types cannot be combined")                                                    \
    X(StringNotAllowed, 22, "string used where a number is expected")                                                  \
    X(OneLineIfFailed, 24, "error in the statements after THEN")                                                       \
    X(ThenMissing, 26, "IF without THEN")                                                                              \
    X(ArgumentSeparator, 30, "arguments of {0} must be separated by ','")                                              \
    X(ArgumentNotSeparated, 31, "arguments of {0} must be separated by ','")                                           \
    X(ArgumentsNotClosed, 32, "missing ')' after the arguments of {0}, or too many arguments")                         \
    X(VariableNotCreated, 33, "variable {0} cannot be used here")                                                      \
    X(IndexListNotOpened, 34, "array {0} needs its indexes in parentheses")                                            \
    X(IndexSeparator, 35, "indexes of array {0} must be separated by ','")                                             \
    X(IndexNotSeparated, 36, "indexes of array {0} must be separated by ','")                                          \
    X(IndexListNotClosed, 37, "missing ')' after the indexes of array {0}, or too many indexes")                       \
    X(IndexFailed, 50, "error in an index of array {0}")                                                               \
    /* Failures the compiler reports by message only (ErrorCode keeps its previous value). */                          \
    X(MissingParenthesis, 100, "missing ')' in expression")                                                            \
    X(OperandMissing, 101, "a value is missing in the expression")                                                     \
    X(ExpressionTooDeep, 102, "expression nested too deeply")                                                          \
    X(LiteralTooLong, 103, "string literal is too long")                                                               \
    X(NameTooLong, 104, "name {0} is too long")                                                                        \
    X(StringOperator, 105, "operator {0} cannot be used with strings")                                                 \
    X(IndexType, 106, "index of array {0} must be an integer")                                                         \
    X(TextAfterStatement, 107, "unexpected {0} after the statement (separate statements with ':')")                    \
    X(EndIfMissing, 108, "IF without END IF")                                                                          \
    X(WendMissing, 109, "WHILE without WEND")                                                                          \
    X(WhileFormat, 110, "WHILE needs ':' or the end of the line after its condition")                                  \
    X(EndProcedureMissing, 111, "{0} without END {1}")                                                                 \
    X(DimFormat, 112, "DIM needs a variable name")                                                                     \
    X(DimSizes, 113, "array sizes in DIM must be whole numbers separated by ','")                                      \
    X(ArrayTooLarge, 114, "array {0} is too large")                                                                    \
    X(NotDeclared, 115, "procedure or array {0} is not declared")                                                      \
    X(ArrayWithoutIndex, 116, "array {0} needs its indexes in parentheses")                                            \
    X(IndexSeparatorInStatement, 117, "indexes of array {0} must be separated by ',' and closed by ')'")               \
    X(ProcedureAsVariable, 118, "{0} is a procedure, not a variable")                                                  \
    X(VasmFormat, 119, "VASM needs a string in parentheses: VASM(\"...\")")                                            \
    X(LoadptrFormat, 120, "LOADPTR needs an integer variable followed by a variable")                                  \
    X(CflineFormat, 121, "CFLINE needs a line number")                                                                 \
    X(ParameterList, 122, "parameter list expected: (name, name, ...)")                                                \
    X(DeclareFormat, 123, "DECLARE must be followed by SUB or FUNCTION")                                               \
    X(SignatureMismatch, 124, "procedure {0} does not match its earlier declaration")                                  \
    X(NestedProcedure, 125, "a procedure cannot be defined inside another one")                                        \
    X(ProcedureDefinedTwice, 126, "procedure {0} is defined twice")                                                    \
    X(ProcedureNotDefined, 127, "procedure {0} is declared but never defined")                                         \
    X(ArgumentsMissing, 128, "procedure {0} needs its arguments in parentheses")                                       \
    X(ArgumentType, 129, "argument of the wrong type for procedure {0}")                                               \
    X(ExpressionMalformed, 130, "malformed expression")                                                                \
    X(TooDeep, 131, "blocks nested too deeply")                                                                        \
    X(OperatorMissing, 132, "an operator is missing between two values")                                               \
    X(NotAName, 133, "{0} is not a name: a procedure's name is made of letters, digits and '_'")                       \
    X(ForFormat, 134, "FOR is written FOR counter = start TO limit [STEP step], with a number variable {0}")           \
    X(NextMismatch, 135, "NEXT {0} does not close FOR {1}: write NEXT {1} (or NEXT alone)")                            \
    X(NextMissing, 136, "FOR without NEXT: close the loop with NEXT")                                                  \
    X(LoopMissing, 137, "DO without LOOP: close the loop with LOOP [WHILE c | UNTIL c]")                               \
    X(ExitOutside, 138, "EXIT {0} stands outside any {0} block")                                                       \
    X(SelectFormat, 139,                                                                                               \
      "SELECT CASE is written SELECT CASE value, then CASE lines: CASE 1, 2 / CASE 3 TO 5 / "                          \
      "CASE IS > 9 / CASE ELSE, then END SELECT")                                                                      \
    X(CaseType, 140,                                                                                                   \
      "a CASE value must be of the same kind as the SELECT's value (a text with a text, a number "                     \
      "with a number)")                                                                                                \
    X(EndSelectMissing, 141, "SELECT CASE without END SELECT")                                                         \
    X(BlockMismatch, 142, "{0} closes another block than the one open here: {1} first")                                \
    X(ConstFormat, 143, "CONST is written CONST NAME = value, once per name, for a plain variable {0}")                \
    X(ConstAssigned, 144, "{0} is a CONST and cannot be changed: use a variable of another name")                      \
    X(InputPromptFormat, 145,                                                                                          \
      "INPUT with a prompt is written INPUT \"prompt\"; variable (\";\" adds \"? \", \",\" "                           \
      "does not)")                                                                                                     \
    X(ForeignHabit, 146, "{0} is not part of this BASIC: {1}")                                                         \
    X(DataFormat, 147,                                                                                                 \
      "a DATA item is a number or a text in double quotes, items separated by ',' (DATA 1, -2.5, \"ANN\")")            \
    X(ReadFormat, 148, "READ is written READ variable, variable, ... (READ N, NAME$, A(I))")                           \
    X(RestoreFormat, 149, "RESTORE is written RESTORE alone or RESTORE label")                                         \
    X(RestoreLabelUndefined, 150, "RESTORE {0}: label {0} is not defined")                                             \
    X(DeclarationConflict, 151,                                                                                        \
      "{0} is already a plain variable, so it cannot be declared as an array: put the DIM before the first use of "    \
      "{0}, or give the array another name")                                                                           \
    X(ArgumentCount, 152, "{0} takes {1}")                                                                             \
    X(Unnamed, 199, "syntax error")

//   UnknownStatement     also recorded for a name followed by neither "=" nor "("
//   ExpressionSyntax     the expression could not be put in order (an operand or ")" missing)
//   TypeMismatch         also recorded when a condition did not compile
//   StringNotAllowed     a string for NOT, unary minus or a condition
//   ArgumentSeparator    after an argument: a character other than "," or ")"
//   ArgumentNotSeparated after an argument: no character at all
//   ArgumentsNotClosed   no ")" after the last argument (too many arguments, or it is missing)
//   MissingParenthesis   "(" without ")" inside an expression
//   StringOperator       an operator other than + or a comparison between strings
//   IndexType            an array index that is not an integer
//   TextAfterStatement   no ":" between two statements
//   NotDeclared          a name used with "(" that is neither a procedure nor an array
//   TooDeep              blocks nested too deeply
//   OperatorMissing      two operands side by side
//   NotAName             FUNCTION 1.5E3(N): a procedure named by something no label can be made of
//   ForFormat            FOR name = start TO limit [STEP step] mistyped, or its variable not a number
//   NextMismatch         NEXT names another variable than its FOR's
//   ExitOutside          EXIT FOR / DO / WHILE / SUB / FUNCTION outside such a block
//   SelectFormat         SELECT CASE e, CASE items mistyped
//   CaseType             a CASE value of another kind than the SELECT's (text against number)
//   BlockMismatch        a block closed by the word of another (WEND for a FOR, LOOP in a WHILE, ...)
//   ConstFormat          CONST NAME = value mistyped, or the name already a CONST, an array or a procedure
//   ConstAssigned        an assignment, INPUT, FOR or READ of a CONST
//   InputPromptFormat    INPUT "prompt" not followed by ";" or "," and a variable
//   ForeignHabit         a statement of other BASICs (LET, CLS, GOTO 100, ...): the advice is the detail
//   DataFormat           a DATA item that is neither a number nor a text in quotes
//   ReadFormat           READ not followed by variables separated by ","
//   RestoreFormat        RESTORE followed by something other than a label
//   RestoreLabelUndefined RESTORE names a label that is not defined
//   DeclarationConflict  DIM of an array whose name is already a plain variable (Q = 1 : DIM Q(3))
//   ArgumentCount        a call with too few or too many arguments (detail: how many, and the parameter list)
//   Unnamed              a failure no more precise fault was recorded for

enum class CompileError : std::int32_t {
    None = 0,
#define KESTREL_COMPILE_ERROR_ENUMERATOR(name, number, message) name = number,
    KESTREL_COMPILE_ERRORS(KESTREL_COMPILE_ERROR_ENUMERATOR)
#undef KESTREL_COMPILE_ERROR_ENUMERATOR
};

constexpr std::int32_t Code(CompileError error) { return static_cast<std::int32_t>(error); }

// The first failure of a compilation, placed in the compiler's input (tmp.a): the line where the failing
// statement starts (for a block that is never closed, the line that opened it), the column of the token
// where it was noticed when that token lies on the same line (1-based; 0 unknown), and the name or
// token the message is about (and a second one, for the few messages that name two things).
struct CompileFault {
    CompileError error = CompileError::None;
    std::int32_t line = 0;
    std::int32_t column = 0;
    std::string subject;
    std::string detail;
};

// What a reported failure is about and where (see CompilerState::Report).
struct FaultDetails {
    static constexpr std::int32_t kTokenColumn = -1;

    std::string_view subject = {}; // the name or token the message is about
    std::string_view detail = {};  // a second one, for the few messages that name two things
    std::int32_t line = 0;         // 0: the line where the current statement starts
    // kTokenColumn: the current token's, when it lies on that line (else unknown); 0: unknown (a failure found once
    // the whole expression has been read, when the current token no longer shows the mistake); above 0: that one.
    std::int32_t column = kTokenColumn;
    CompileError errorCode = CompileError::None; // the number ErrorCode takes; None leaves it as it is
};

// Traps that compile but most likely do not do what the writer meant. A warning never changes the output.
// X-macro in number order: enumerator, number, message (as for the errors above).
#define KESTREL_COMPILE_WARNINGS(X)                                                                                    \
    X(ResultNeverSet, 201, "FUNCTION {0} never sets its result: {1} is another variable; assign to {0}")               \
    X(TextAfterEnd, 202,                                                                                               \
      "END ends the main program, so the text after it is never compiled ({1}): write END: to stop the program "      \
      "there and go on compiling, and put procedures before a bare END")                                               \
    X(StrayCloser, 203,                                                                                                \
      "{0} closes no block here, so it ends the main program and the text after it is never compiled ({1}): remove "  \
      "it, or open the block it closes")                                                                               \
    X(EndInOneLineIf, 204, "END after THEN ends this IF, not the program: write END: to stop the program")             \
    X(NumberIntoLetters, 205,                                                                                          \
      "{0} is read as {1}: a number ends where its letters begin, and there is no exponent notation; write the "       \
      "number in digits (1000, 0.0000001)")                                                                            \
    X(ParameterHidden, 206,                                                                                            \
      "parameter {0} is hidden by the global {0} used on {1}: inside the procedure {0} means the global; give the "   \
      "parameter another name")                                                                                        \
    X(InputLineFeed, 207,                                                                                              \
      "{0} comes from INPUT with its line feed, so it never equals {1}: compare CHOMP$({0}) (STRING.LIB), or read it " \
      "with INPUT \"prompt\"; {0}")                                                                                    \
    X(UnclosedString, 208,                                                                                             \
      "the text \"{0} has no closing quote, so it runs to the end of the line: end it with \"")

//   ResultNeverSet    FUNCTION AVG!: the body sets AVG (another variable), never AVG!
//   TextAfterEnd      a bare END ended the main program and text follows, never compiled (detail: how many lines)
//   StrayCloser       a WEND, ELSE or END IF that closes no block ended the main program; text follows
//   EndInOneLineIf    IF c THEN END: the END closes the IF, it does not stop the program
//   NumberIntoLetters 1E3, 12ABC: a number ends where its letters begin (detail: the part read)
//   ParameterHidden   a parameter named like a global used earlier: inside, the name is the global (detail: that line)
//   InputLineFeed     a text from plain INPUT (with its line feed) compared with a literal
//   UnclosedString    a string literal without its closing quote

enum class CompileWarning : std::int32_t {
#define KESTREL_COMPILE_WARNING_ENUMERATOR(name, number, message) name = number,
    KESTREL_COMPILE_WARNINGS(KESTREL_COMPILE_WARNING_ENUMERATOR)
#undef KESTREL_COMPILE_WARNING_ENUMERATOR
};

struct CompileNote {
    CompileWarning warning = CompileWarning::TextAfterEnd;
    std::int32_t line = 0;   // line in the compiler's input
    std::string subject;     // the procedure, the word that ended the program, the number or name as written
    std::string detail;      // the look-alike variable set instead of the result, the count of lines not
                             // compiled, what a number is read as, the literal compared with
    std::int32_t column = 0;       // 1-based column on that line, 0 when unknown
    std::int32_t relatedLine = 0;  // another line of the compiler's input the message names (0: none)
};
