#pragma once
// Ctrl+C under the console debuggers (`gantry --console --debug`, `kestrel --embedded-run --debug`): while the
// object lives, SIGINT asks the engine for a pause instead of ending the process, and the read it lands in is not
// restarted, so a program waiting for INPUT (or the debugger's own prompt) leaves the wait. The handler that was
// there before comes back after.
#include <cstdio>

#include "debug/DebugEngine.h"

class CConsoleInterrupt {
public:
    explicit CConsoleInterrupt(CDebugEngine& engine);
    ~CConsoleInterrupt();
    CConsoleInterrupt(const CConsoleInterrupt&) = delete;
    CConsoleInterrupt& operator=(const CConsoleInterrupt&) = delete;

    // Forgets a Ctrl+C that came before a read begins.
    static void BeforeRead();
    // True, once, after a read from `file` that a Ctrl+C left; the file's error is cleared to read on later.
    static bool TakeInterruptedRead(std::FILE* file);
};
