// The line a run-time error of an embedded run names, as the desktop runner names it:
//
//   prog.bas:5: run-time error 1: division by zero
//
// The embedded machine reports the code only ("运行错误，错误代码code=1!"); its desktop hosts (the IDE's Embedded
// Run, `kestrel --embedded-run`) add this line from the map beside the image once the run has ended.
#pragma once

#include <stdint.h>

#include <string>

// The line for the error that ended the last run of the image at `imagePath`, or empty when the run ended without
// one or the map knows no line for it. Call it after the run, before another one starts.
std::string EmbeddedRunTimeErrorLine(const std::string& imagePath);

// The same line for an error of a run elsewhere (a board's): its code and where rp stood.
std::string EmbeddedRunTimeErrorLineAt(const std::string& imagePath, int32_t code, uint32_t rp);
