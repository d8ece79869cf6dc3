// What gantry and its window module agree on: the module's two entry points, looked up by name after loading.
//
// The window lives in a module of its own (gantry-window.so) so that gantry itself links no toolkit: a console run
// starts in a few milliseconds instead of waiting for the dynamic loader to relocate the toolkit's libraries. The
// module is loaded only when a window is wanted. Plain C entry points keep the contract free of C++ name mangling.
#pragma once

extern "C" {

// 1 when the window system accepts a connection here, else 0. The caller has already seen that a display is named.
using GantryWindowAvailable = int();

// Runs the entry with the window as console and host; the entry's exit code. The whole command line is the
// program's path; programName is gantry's own argv[0].
using GantryRunInWindow = int(const char* programName, const char* commandLine);

// A window for a debugged run: its machine (console, pictures and keys the window's), a function that handles the
// window's pending events and one that closes it, each given `window`.
struct GantryDebugWindow {
    class TerminalMachine* machine;
    void* window;
    void (*pump)(void* window);
    void (*close)(void* window);
};

// Opens the window for `gantry --dap`; 0 with `window` filled in, -1 when none can be made.
using GantryOpenDebugWindow = int(const char* programName, GantryDebugWindow* window);

}

inline constexpr char kWindowAvailableEntry[] = "gantry_window_available";
inline constexpr char kRunInWindowEntry[] = "gantry_run_in_window";
inline constexpr char kOpenDebugWindowEntry[] = "gantry_open_debug_window";
