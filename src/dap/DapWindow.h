#pragma once
// The runner's window, opened by gantry's window module for a debugged run on the desktop machine.
#include <functional>

class TerminalMachine;

struct DapWindow {
    TerminalMachine* machine = nullptr;  // the window's machine: its console, pictures and keys
    std::function<void()> pump;          // handles the window's pending events
    std::function<void()> close;
};
// Opens the window; false when none can be had here.
using DapWindowOpener = std::function<bool(DapWindow& window)>;
