// gantry: the runner. Loads a VAsm text or a program image and runs it.
//
//   gantry --console PATH   run with the process's terminal as console
//   gantry PATH             run in the runner's window when one can be shown, else as --console
//   gantry --dap            serve a debug client (Debug Adapter Protocol) on stdin and stdout
//   gantry --has-window     exit 0 when a window can be shown, else 1
//   gantry --help | -h | --version
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "dap/DapAdapters.h"
#include "runner/RunInterrupt.h"
#include "runner/RunnerEntry.h"
#include "runner/StdioConsole.h"
#include "runner/TerminalMachine.h"
#include "util/GlobalStreams.h"
#include "util/ToolProcess.h"
#include "ConsoleDebugRun.h"
#include "WindowLoader.h"

namespace {

const char kUsage[] =
    "usage: gantry [--console [--debug]] PATH\n"
    "       gantry --dap\n"
    "       gantry --has-window | --help | -h | --version\n"
    "\n"
    "Runs the program at PATH: a program image when the file's own name contains \"bin\", else VAsm text.\n"
    "  --console     use this terminal as the console: program output on stdout, diagnostics on\n"
    "                stderr, line input from stdin\n"
    "  --debug       (after --console) run under the debugger: commands on stdin, its answers on\n"
    "                stderr (break FILE:LINE, step, next, finish, print NAME, backtrace, continue,\n"
    "                quit; help lists them all; Ctrl+C pauses a run; see docs/debugging.md)\n"
    "  --dap         serve the Debug Adapter Protocol on stdin and stdout: the client launches\n"
    "                the program (.bas is built first, .bin, .cod) and debugs it\n"
    "  --has-window  exit 0 when the runner can open its window here, else 1\n"
    "After a run-time error, a line map beside the program (PATH with .map, written by\n"
    "kestrel --build) names the BASIC line it happened in.\n"
    "Exit status: 0 after a run that ends with EXIT, 1 after a run-time error (or when the\n"
    "program's output cannot be written), 254 when the program cannot be loaded; on the console,\n"
    "130 or 143 when SIGINT or SIGTERM ended the run (its output is flushed first), also while\n"
    "the program is being loaded.\n";

// The whole argument text after the options is the path: blanks inside it are part of it.
std::string JoinArguments(int first, int argc, char** argv) {
    std::string text;
    for (int i = first; i < argc; ++i) {
        if (i > first) text += ' ';
        text += argv[i];
    }
    return text;
}

// A window can be shown when a display is named, the window module loads and the window system answers. The module
// (and with it the toolkit) is loaded only here, so the console, --help and --version start without it.
bool WindowAvailable(WindowModule& window) {
    return DisplayNamed() && LoadWindowModule(window) && window.available() != 0;
}

// The runner's window for a debugged run, when one can be shown here and the module offers it.
bool OpenDebugWindow(const char* programName, DapWindow& opened) {
    static WindowModule window;
    GantryDebugWindow made{};
    if (!WindowAvailable(window) || window.openDebug == nullptr || window.openDebug(programName, &made) != 0) return false;
    GantryDebugWindow* kept = new GantryDebugWindow(made);
    opened.machine = made.machine;
    opened.pump = [kept] { kept->pump(kept->window); };
    opened.close = [kept] { kept->close(kept->window); delete kept; };
    return true;
}

// The console host: stdout for the program, stderr for diagnostics, stdin for line input.
int RunOnConsole(const std::string& commandLine, bool debug) {
    StdioConsole console(stdin, stdout);
    StdioConsole diagnostics(nullptr, stderr, stdout);
    g_consoleOut.SetRedirect(&console);
    g_consoleIn.SetRedirect(&console);
    g_diagOut.SetRedirect(&diagnostics);
    StdioHost host(stdin);
    TerminalMachine machine(host, console);
    InstallRunInterruptHandlers();
    int result = RunnerEntry(machine, host, commandLine, debug ? RunUnderConsoleDebugger : nullptr);
    g_consoleOut.SetRedirect(nullptr);
    g_consoleIn.SetRedirect(nullptr);
    g_diagOut.SetRedirect(nullptr);
    // Stopped by SIGINT or SIGTERM: what was printed is out (the host flushed it); the status tells the signal.
    if (int signal = RunInterruptSignal()) return 128 + signal;
    // Output that could not be written (a full disk, a closed pipe) ended the run, or was lost at the end.
    if (int error = RunOutputFailure() != 0 ? RunOutputFailure() : WriteFailure(stdout)) {
        ReportOutputFailure("gantry", error);
        return kExitRunError;
    }
    return result;
}

// A BASIC program makes and frees strings all the time, a long one now and then (S$ = S$ + "x" copies
// S$). With the C library's fast bins, every request of a kilobyte or more first sweeps the small blocks
// freed since into the free lists, which took a fifth of a string-heavy run; without them, small blocks
// still come back fast through the per-thread cache.
void TuneHeapForStrings() {
#ifdef __GLIBC__
    mallopt(M_MXFAST, 0);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    PrepareToolProcess();
    TuneHeapForStrings();
    int first = 1;
    if (argc > 1) {
        const char* option = argv[1];
        if (!std::strcmp(option, "--help") || !std::strcmp(option, "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!std::strcmp(option, "--version")) {
            std::puts("gantry (Kestrel) " KESTREL_VERSION);
            return 0;
        }
        if (!std::strcmp(option, "--has-window")) {
            WindowModule window;
            return WindowAvailable(window) ? 0 : 1;
        }
        if (!std::strcmp(option, "--dap")) return RunDesktopDebugAdapter([argv](DapWindow& opened) { return OpenDebugWindow(argv[0], opened); });
        if (!std::strcmp(option, "--console")) first = 2;
    }
    const bool debug = first == 2 && argc > 2 && !std::strcmp(argv[2], "--debug");
    if (debug) first = 3;
    // Someone at a terminal who gave no program wants to know how to give one; without a terminal (started by
    // another program) an empty path keeps its meaning: wait for a key and end.
    const std::string commandLine = JoinArguments(first, argc, argv);
    if (commandLine.find_first_not_of(' ') == std::string::npos && isatty(STDIN_FILENO)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Without a window the console serves. An exit status of -2 reads as 254.
    WindowModule window;
    if (first == 1 && WindowAvailable(window)) return window.run(argv[0], commandLine.c_str());
    return RunOnConsole(commandLine, debug);
}
