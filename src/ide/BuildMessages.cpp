/*
 * Turns an error or warning code and the names it concerns into one line of English. The three
 * public functions each search their own table through Lookup, which passes the matching pattern
 * to Fill. Only compile errors get anything added afterwards, a suggestion for an unknown
 * statement.
 */
#include "ide/BuildMessages.h"

#include "ide/NearestWord.h"

#include <string_view>

namespace {

// The code's enum is a template parameter, so a row of one kind cannot be put into another kind's
// table.
template <typename Code>
struct MessageRow {
    Code code;
    const char* pattern;
};

// The compiler's rows come from its own tables (basic/CompileError.h).
constexpr MessageRow<CompileError> kCompileMessages[] = {
#define KESTREL_COMPILE_ERROR_ROW(name, number, message) {CompileError::name, message},
    KESTREL_COMPILE_ERRORS(KESTREL_COMPILE_ERROR_ROW)
#undef KESTREL_COMPILE_ERROR_ROW
};

constexpr MessageRow<CompileWarning> kWarningMessages[] = {
#define KESTREL_COMPILE_WARNING_ROW(name, number, message) {CompileWarning::name, message},
    KESTREL_COMPILE_WARNINGS(KESTREL_COMPILE_WARNING_ROW)
#undef KESTREL_COMPILE_WARNING_ROW
};

// Rows are found by code and not by position, so their order is free; a BuildError without a row
// here would print only its number.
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
    // The pattern is read once and inserted text is not scanned again, so a subject that itself
    // contains "{1}" appears as it is.
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The bound on i + 2 keeps the look-ahead inside the pattern. Any other brace is copied as
        // an ordinary character.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            (pattern[i + 1] == '0' || pattern[i + 1] == '1')) {
            text += pattern[i + 1] == '0' ? subject : detail;
            // Together with the loop's own step this passes all three characters of the
            // placeholder.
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
    // A code without a row still gives a readable text, such as "error 404".
    return "error " + std::to_string(static_cast<std::int32_t>(code));
}

}  // namespace

// A misspelt keyword is named: "unknown statement PRIMT; did you mean PRINT?".
std::string CompileErrorMessage(CompileError error, const std::string& subject, const std::string& detail) {
    std::string message = Lookup(kCompileMessages, error, subject, detail);
    if (error == CompileError::UnknownStatement) {
        // The subject is the word that was not recognised; when no keyword is near enough the
        // message stays without a suggestion.
        const std::string nearest = NearestKeyword(subject);
        if (!nearest.empty()) message += "; did you mean " + nearest + "?";
    }
    return message;
}

std::string CompileWarningMessage(CompileWarning warning, const std::string& subject, const std::string& detail) {
    return Lookup(kWarningMessages, warning, subject, detail);
}

// A caller may omit `detail`, as only the OutputUnwritable pattern uses {1}, for the reason the
// write failed.
std::string BuildErrorMessage(BuildError error, const std::string& subject, const std::string& detail) {
    return Lookup(kBuildMessages, error, subject, detail);
}
