#pragma once
// The line a runner prints when a program built from BASIC stops with a run-time error, read back by the IDE so
// it can mark the line in the editor:
//
//   prog.bas:9: run-time error 1: division by zero
//
// The file is named as the line map names it, relative to the image's folder.
#include <optional>
#include <string>

#include "ide/Diagnostic.h"

struct RunTimeReport {
    std::string file;
    int line = 0;
    int code = 0;
    std::string message;
};

// The report in `text` (one line, its line feed optional); nothing when the text is no such line.
std::optional<RunTimeReport> ParseRunTimeReport(const std::string& text);

// A runner's warning, "FILE:LINE: warning: TEXT", as a finding of the program at `imageFolder` (its file made a
// full path); nothing when the text is no such line (a warning without a line names no place to mark).
std::optional<Diagnostic> ParseRunWarning(const std::string& text, const std::string& imageFolder);

// The report as a finding of the program at `imageFolder`: its file made a full path, the message
// "run-time error N: MESSAGE".
Diagnostic RunTimeFinding(const RunTimeReport& report, const std::string& imageFolder);
