#pragma once
// The build's findings in plain English, one table per kind of finding.
//
// The compiler names its failures (CompileError) and warnings (CompileWarning); gathering and assembling
// have theirs here (BuildError). Each has a number, printed as "[code N]", and a message whose {0} and {1}
// stand for the names it is about.
#include <cstdint>
#include <string>

#include "basic/CompileError.h"

// Failures of the build outside the compiler. Gathering and the build's files: 301 to 305; assembling the compiled
// text: 401 to 404.
enum class BuildError : std::int32_t {
    SourceUnreadable = 301,
    UseSyntax = 302,
    LibraryMissing = 303,
    UseNameTooLong = 304,
    OutputUnwritable = 305,  // tmp.a, tmp.cod or the image cannot be created or written
    LabelUndefined = 401,
    VasmLineTooLong = 402,
    ProgramTooLarge = 403,
    VasmRefused = 404,
};

std::string CompileErrorMessage(CompileError error, const std::string& subject, const std::string& detail = {});
std::string CompileWarningMessage(CompileWarning warning, const std::string& subject, const std::string& detail = {});
std::string BuildErrorMessage(BuildError error, const std::string& subject, const std::string& detail = {});
