#pragma once
// One finding of a build, placed in the file the user wrote: the source, or the library file a USE line pulled in.
// The build pipeline collects them; `kestrel --build` prints them in the form editors understand and the IDE's tree
// pane lists them, so a click can take the user to the line.
#include <string>

enum class DiagnosticSeverity { Error, Warning };

struct Diagnostic {
    DiagnosticSeverity severity = DiagnosticSeverity::Error;
    std::string file;   // path of the file the line belongs to, as the user knows it
    int line = 0;       // 1-based line in that file; 0 when no line is known
    int column = 0;     // 1-based column; 0 when unknown
    int code = 0;       // the compiler's, assembler's or pipeline's error code
    std::string message; // plain English, e.g. "missing ')' in expression"
};
