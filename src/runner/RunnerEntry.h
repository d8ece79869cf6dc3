// The runner's entry: from the command line to a finished run, the same for every host.
//
// The path's own file name decides how the program is read: one that contains the letters "bin"
// (case-sensitive) is a program image, any other is VAsm text. Folders do not count, so
// "robin/tmp.cod" is text and "tmp.bin.cod" an image. The run happens with the program's folder as
// current directory, which is restored afterwards.
#pragma once

#include <string>
#include <string_view>

class VirtualMachine;

// What the entry needs from the window or terminal it runs in.
class RunnerHost {
public:
    virtual ~RunnerHost() = default;
    // Empties the typed-ahead characters and waits for one key. Nothing is printed to invite it.
    virtual void WaitFinalKey() = 0;
    // Closes the window (or finishes the terminal's output).
    virtual void Close() = 0;
    // The line a run-time error names ("prog.bas:9: run-time error 1: division by zero\n"), after it has gone to
    // g_diagOut. A window also puts it on stderr, where whoever started the runner (the IDE) can read it; a
    // terminal has it there already.
    virtual void ReportRunTimeError(const std::string& line) { (void)line; }
};

// A program path split as the entry splits it: folder up to and including the last '/' or '\',
// name up to the last '.' after the folder, and the extension after that '.'.
struct ProgramPath {
    std::string folder;
    std::string name;
    std::string extension;
};
ProgramPath SplitProgramPath(std::string_view path);

// True when the file's own name (after the last '/' or '\') contains "bin".
bool IsImagePath(std::string_view path);

inline constexpr int kExitAfterRun = 0;
inline constexpr int kExitRunError = 1;
inline constexpr int kExitLoadFailed = -2;

// Loads the program the command line names into machine, runs it and waits for the final key.
// Returns 0 after a run that ends with EXIT and after an empty command line, 1 after a run-time error (a
// failed run is never reported as a success), -2 when loading fails (after printing the assembler's message
// and "load <path> failed <code>" on g_diagOut). After a run-time error, when a line map made for this image
// lies beside the program, the line it happened in follows the machine's own report on g_diagOut.
int RunnerEntry(VirtualMachine& machine, RunnerHost& host, std::string_view commandLine);

// The same with `run` in place of the machine's own Run (the console's --debug mode runs the loaded program
// under the debugger); it gets the machine, the assembler that loaded it, the path and whether it is an image.
class CAssembler;
using ProgramRun = void (*)(VirtualMachine& machine, const CAssembler& assembler, const std::string& path, bool isImage);
int RunnerEntry(VirtualMachine& machine, RunnerHost& host, std::string_view commandLine, ProgramRun run);
