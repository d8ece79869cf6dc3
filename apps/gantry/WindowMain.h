// The runner in its window, when the kit is built with Qt.
#pragma once

#include <string>

// True when a window can be shown here: a display is named and the window system accepts a connection. The test
// runs in a child process, because a toolkit that cannot reach its display ends the process that tried.
bool WindowAvailable();

// Runs the entry with the window as console and host; the entry's exit code.
int RunInWindow(const char* programName, const std::string& commandLine);
