#pragma once
// What every command-line tool of the kit does first, and how it checks its standard output at the end.
//
// A tool started with one of descriptors 0-2 closed (`kestrel --build x.bas >&-`) would hand that number to the
// next file it opens, and its messages would land in that file; /dev/null takes the place first. A write beyond
// `ulimit -f` fails with EFBIG and is reported like any failed write, instead of killing the tool with SIGXFSZ.
#include <cstdio>

// Opens /dev/null on each of descriptors 0-2 that is closed, and ignores SIGXFSZ.
void PrepareToolProcess();

// SIGINT, SIGTERM and SIGHUP first remove the temporary files of writes in progress (util/AtomicFile.h), then end
// the process as the signal would have.
void RemoveTemporariesOnSignals();

// The errno of a write to `file` that failed: its error flag, or a failing flush now. 0 when all was written.
int WriteFailure(std::FILE* file);

// Flushes standard output; when any of it could not be written says so on stderr ("TOOL: cannot write to standard
// output: REASON") and answers false.
bool StandardOutputWritten(const char* tool);
void ReportOutputFailure(const char* tool, int error);
