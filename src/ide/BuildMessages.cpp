#include "ide/BuildMessages.h"

#include "ide/NearestWord.h"

#include <string_view>

namespace {

template <typename Code>
struct MessageRow {
    Code code;
    const char* pattern;
};

constexpr MessageRow<CompileError> kCompileMessages[] = {
    {CompileError::DuplicateLabel, "label {0} is defined twice"},
    {CompileError::JumpWithoutLabel, "GOTO, GOSUB and CALL need a label name"},
    {CompileError::UnknownStatement, "unknown statement {0}"},
    {CompileError::ExpressionSyntax, "syntax error in expression"},
    {CompileError::TypeMismatch, "values of these types cannot be combined"},
    {CompileError::StringNotAllowed, "string used where a number is expected"},
    {CompileError::OneLineIfFailed, "error in the statements after THEN"},
    {CompileError::ThenMissing, "IF without THEN"},
    {CompileError::ArgumentSeparator, "arguments of {0} must be separated by ','"},
    {CompileError::ArgumentNotSeparated, "arguments of {0} must be separated by ','"},
    {CompileError::ArgumentsNotClosed, "missing ')' after the arguments of {0}, or too many arguments"},
    {CompileError::VariableNotCreated, "variable {0} cannot be used here"},
    {CompileError::IndexListNotOpened, "array {0} needs its indexes in parentheses"},
    {CompileError::IndexSeparator, "indexes of array {0} must be separated by ','"},
    {CompileError::IndexNotSeparated, "indexes of array {0} must be separated by ','"},
    {CompileError::IndexListNotClosed, "missing ')' after the indexes of array {0}, or too many indexes"},
    {CompileError::IndexFailed, "error in an index of array {0}"},
    {CompileError::MissingParenthesis, "missing ')' in expression"},
    {CompileError::OperandMissing, "a value is missing in the expression"},
    {CompileError::ExpressionTooDeep, "expression nested too deeply"},
    {CompileError::LiteralTooLong, "string literal is too long"},
    {CompileError::NameTooLong, "name {0} is too long"},
    {CompileError::StringOperator, "operator {0} cannot be used with strings"},
    {CompileError::IndexType, "index of array {0} must be an integer"},
    {CompileError::TextAfterStatement, "unexpected {0} after the statement (separate statements with ':')"},
    {CompileError::EndIfMissing, "IF without END IF"},
    {CompileError::WendMissing, "WHILE without WEND"},
    {CompileError::WhileFormat, "WHILE needs ':' or the end of the line after its condition"},
    {CompileError::EndProcedureMissing, "{0} without END {1}"},
    {CompileError::DimFormat, "DIM needs a variable name"},
    {CompileError::DimSizes, "array sizes in DIM must be whole numbers separated by ','"},
    {CompileError::ArrayTooLarge, "array {0} is too large"},
    {CompileError::NotDeclared, "procedure or array {0} is not declared"},
    {CompileError::ArrayWithoutIndex, "array {0} needs its indexes in parentheses"},
    {CompileError::IndexSeparatorInStatement, "indexes of array {0} must be separated by ',' and closed by ')'"},
    {CompileError::ProcedureAsVariable, "{0} is a procedure, not a variable"},
    {CompileError::VasmFormat, "VASM needs a string in parentheses: VASM(\"...\")"},
    {CompileError::LoadptrFormat, "LOADPTR needs an integer variable followed by a variable"},
    {CompileError::CflineFormat, "CFLINE needs a line number"},
    {CompileError::ParameterList, "parameter list expected: (name, name, ...)"},
    {CompileError::DeclareFormat, "DECLARE must be followed by SUB or FUNCTION"},
    {CompileError::SignatureMismatch, "procedure {0} does not match its earlier declaration"},
    {CompileError::NestedProcedure, "a procedure cannot be defined inside another one"},
    {CompileError::ProcedureDefinedTwice, "procedure {0} is defined twice"},
    {CompileError::ProcedureNotDefined, "procedure {0} is declared but never defined"},
    {CompileError::ArgumentsMissing, "procedure {0} needs its arguments in parentheses"},
    {CompileError::ArgumentType, "argument of the wrong type for procedure {0}"},
    {CompileError::ExpressionMalformed, "malformed expression"},
    {CompileError::TooDeep, "blocks nested too deeply"},
    {CompileError::OperatorMissing, "an operator is missing between two values"},
    {CompileError::NotAName, "{0} is not a name: a procedure's name is made of letters, digits and '_'"},
    {CompileError::ForFormat, "FOR is written FOR counter = start TO limit [STEP step], with a number variable {0}"},
    {CompileError::NextMismatch, "NEXT {0} does not close FOR {1}: write NEXT {1} (or NEXT alone)"},
    {CompileError::NextMissing, "FOR without NEXT: close the loop with NEXT"},
    {CompileError::LoopMissing, "DO without LOOP: close the loop with LOOP [WHILE c | UNTIL c]"},
    {CompileError::ExitOutside, "EXIT {0} stands outside any {0} block"},
    {CompileError::SelectFormat, "SELECT CASE is written SELECT CASE value, then CASE lines: CASE 1, 2 / CASE 3 TO 5 / CASE IS > 9 / CASE ELSE, then END SELECT"},
    {CompileError::CaseType, "a CASE value must be of the same kind as the SELECT's value (a text with a text, a number with a number)"},
    {CompileError::EndSelectMissing, "SELECT CASE without END SELECT"},
    {CompileError::BlockMismatch, "{0} closes another block than the one open here: {1} first"},
    {CompileError::ConstFormat, "CONST is written CONST NAME = value, once per name, for a plain variable {0}"},
    {CompileError::ConstAssigned, "{0} is a CONST and cannot be changed: use a variable of another name"},
    {CompileError::InputPromptFormat, "INPUT with a prompt is written INPUT \"prompt\"; variable (\";\" adds \"? \", \",\" does not)"},
    {CompileError::ForeignHabit, "{0} is not part of this BASIC: {1}"},
    {CompileError::DataFormat, "a DATA item is a number or a text in double quotes, items separated by ',' (DATA 1, -2.5, \"ANN\")"},
    {CompileError::ReadFormat, "READ is written READ variable, variable, ... (READ N, NAME$, A(I))"},
    {CompileError::RestoreFormat, "RESTORE is written RESTORE alone or RESTORE label"},
    {CompileError::RestoreLabelUndefined, "RESTORE {0}: label {0} is not defined"},
    {CompileError::DeclarationConflict, "{0} is already a plain variable, so it cannot be declared as an array: put the DIM before the first use of {0}, or give the array another name"},
    {CompileError::Unspecified, "syntax error"},
};

constexpr MessageRow<CompileWarning> kWarningMessages[] = {
    {CompileWarning::ResultNeverSet, "FUNCTION {0} never sets its result: {1} is another variable; assign to {0}"},
    {CompileWarning::TextAfterEnd, "text after {0} is never compiled"},
};

constexpr MessageRow<BuildError> kBuildMessages[] = {
    {BuildError::SourceUnreadable, "cannot read the source file: {0}"},
    {BuildError::UseSyntax, "USE needs a file name ending in .LIB or .BAS in double quotes"},
    {BuildError::LibraryMissing, "library file {0} not found"},
    {BuildError::UseNameTooLong, "library file name {0} is too long"},
    {BuildError::OutputUnwritable, "cannot write {0}: {1}"},
    {BuildError::LabelUndefined, "label {0} is not defined"},
    {BuildError::VasmLineTooLong, "the VAsm text made from this line is too long to assemble"},
    {BuildError::ProgramTooLarge, "program too large for the machine's memory"},
    {BuildError::VasmRefused, "the VAsm text made from this line cannot be assembled: {0}"},
};

// The pattern with {0} and {1} replaced.
std::string Fill(std::string_view pattern, const std::string& subject, const std::string& detail) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            (pattern[i + 1] == '0' || pattern[i + 1] == '1')) {
            text += pattern[i + 1] == '0' ? subject : detail;
            i += 2;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

template <typename Code, std::size_t N>
std::string Lookup(const MessageRow<Code> (&table)[N], Code code, const std::string& subject, const std::string& detail) {
    for (const MessageRow<Code>& row : table)
        if (row.code == code) return Fill(row.pattern, subject, detail);
    return "error " + std::to_string(static_cast<std::int32_t>(code));
}

}  // namespace

// A misspelt keyword is named: "unknown statement PRIMT; did you mean PRINT?".
std::string CompileErrorMessage(CompileError error, const std::string& subject, const std::string& detail) {
    std::string message = Lookup(kCompileMessages, error, subject, detail);
    if (error == CompileError::UnknownStatement) {
        const std::string nearest = NearestKeyword(subject);
        if (!nearest.empty()) message += "; did you mean " + nearest + "?";
    }
    return message;
}

std::string CompileWarningMessage(CompileWarning warning, const std::string& subject, const std::string& detail) {
    return Lookup(kWarningMessages, warning, subject, detail);
}

std::string BuildErrorMessage(BuildError error, const std::string& subject, const std::string& detail) {
    return Lookup(kBuildMessages, error, subject, detail);
}
