#pragma once
// CompileError: every way a BASIC program can fail to compile, named.
//
// The compiler keeps two records of a failure. ErrorCode is the number its own messages print
// ("ERROR FIND IN LINE %d CODE=%d"); only some failures set it, and the numbers below 100 are those numbers,
// unchanged. The fault (CompileFault) names the first failure of a compilation precisely, with the line where
// the failing statement starts; failures that never had a number of their own are numbered from 100 on. The
// build's diagnostics print the fault's number as "[code N]" and turn it into plain English (ide/BuildMessages).

#include <cstdint>
#include <string>

enum class CompileError : std::int32_t {
    None = 0,

    // Numbers the compiler records in ErrorCode.
    DuplicateLabel = 1,
    JumpWithoutLabel = 3,
    UnknownStatement = 7,        // also recorded for a name followed by neither "=" nor "("
    ExpressionSyntax = 15,       // the expression could not be put in order (an operand or ")" missing)
    TypeMismatch = 21,           // also recorded when a condition did not compile
    StringNotAllowed = 22,       // a string for NOT, unary minus or a condition
    OneLineIfFailed = 24,
    ThenMissing = 26,
    ArgumentSeparator = 30,      // after an argument: a character other than "," or ")"
    ArgumentNotSeparated = 31,   // after an argument: no character at all
    ArgumentsNotClosed = 32,     // no ")" after the last argument (too many arguments, or it is missing)
    VariableNotCreated = 33,
    IndexListNotOpened = 34,
    IndexSeparator = 35,
    IndexNotSeparated = 36,
    IndexListNotClosed = 37,
    IndexFailed = 50,

    // Failures the compiler reports by message only (ErrorCode keeps its previous value).
    MissingParenthesis = 100,    // "(" without ")" inside an expression
    OperandMissing = 101,
    ExpressionTooDeep = 102,
    LiteralTooLong = 103,
    NameTooLong = 104,
    StringOperator = 105,        // an operator other than + or a comparison between strings
    IndexType = 106,             // an array index that is not an integer
    TextAfterStatement = 107,    // no ":" between two statements
    EndIfMissing = 108,
    WendMissing = 109,
    WhileFormat = 110,
    EndProcedureMissing = 111,
    DimFormat = 112,
    DimSizes = 113,
    ArrayTooLarge = 114,
    NotDeclared = 115,           // a name used with "(" that is neither a procedure nor an array
    ArrayWithoutIndex = 116,
    IndexSeparatorInStatement = 117,
    ProcedureAsVariable = 118,
    VasmFormat = 119,
    LoadptrFormat = 120,
    CflineFormat = 121,
    ParameterList = 122,
    DeclareFormat = 123,
    SignatureMismatch = 124,
    NestedProcedure = 125,
    ProcedureDefinedTwice = 126,
    ProcedureNotDefined = 127,
    ArgumentsMissing = 128,
    ArgumentType = 129,
    ExpressionMalformed = 130,
    TooDeep = 131,               // blocks nested too deeply
    OperatorMissing = 132,       // two operands side by side
    NotAName = 133,              // FUNCTION 1.5E3(N): a procedure named by something no label can be made of
    ForFormat = 134,             // FOR name = start TO limit [STEP step] mistyped, or its variable not a number
    NextMismatch = 135,          // NEXT names another variable than its FOR's
    NextMissing = 136,
    LoopMissing = 137,
    ExitOutside = 138,           // EXIT FOR / DO / WHILE / SUB / FUNCTION outside such a block
    SelectFormat = 139,          // SELECT CASE e, CASE items mistyped
    CaseType = 140,              // a CASE value of another kind than the SELECT's (text against number)
    EndSelectMissing = 141,
    BlockMismatch = 142,         // a block closed by the word of another (WEND for a FOR, LOOP in a WHILE, ...)
    ConstFormat = 143,           // CONST NAME = value mistyped, or the name already a CONST, an array or a procedure
    ConstAssigned = 144,         // an assignment, INPUT, FOR or READ of a CONST
    InputPromptFormat = 145,     // INPUT "prompt" not followed by ";" or "," and a variable
    ForeignHabit = 146,          // a statement of other BASICs (LET, CLS, GOTO 100, ...): the advice is the detail
    DataFormat = 147,            // a DATA item that is neither a number nor a text in quotes
    ReadFormat = 148,            // READ not followed by variables separated by ","
    RestoreFormat = 149,         // RESTORE followed by something other than a label
    RestoreLabelUndefined = 150, // RESTORE names a label that is not defined
    DeclarationConflict = 151,   // DIM of an array whose name is already a plain variable (Q = 1 : DIM Q(3))
    Unspecified = 199,           // a failure no more precise fault was recorded for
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

// Traps that compile but most likely do not do what the writer meant. A warning never changes the output.
enum class CompileWarning : std::int32_t {
    ResultNeverSet = 201,   // FUNCTION AVG!: the body sets AVG (another variable), never AVG!
    TextAfterEnd = 202,     // the main program ended (END, or a stray WEND/ELSE/END IF) and text follows
};

struct CompileNote {
    CompileWarning warning = CompileWarning::TextAfterEnd;
    std::int32_t line = 0;   // line in the compiler's input
    std::string subject;     // the procedure, or the word that ended the program
    std::string detail;      // the look-alike variable that was set instead of the result
};
