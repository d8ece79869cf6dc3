// debug_bench: what the debugger costs a run whose breakpoints are never hit. Each benchmark program is built
// through the IDE's pipeline (image and debug information, as `kestrel --build` writes them) with a procedure
// appended that nothing calls, and three breakpoints are set on its lines. Then, on both machines, it runs
//   plain     the machine alone (the desktop's fast engine, the embedded machine's step loop),
//   engine    under CDebugEngine over the machine's own debug target,
//   adapter   under CDebugEngine over the target the debug adapters use (gantry --dap's console machine,
//             kestrel --embedded-dap's machine), which is what an editor or the IDE gets,
// and prints the best wall-clock time of each and the ratio to the plain run; the bound is 2x.
//
//   debug_bench [--repeat N] [--desktop | --embedded] [NAME...]
//
// Build a Release tree for meaningful figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "dap/DesktopDapMachine.h"
#include "dap/EmbeddedDapMachine.h"
#include "debug/DebugEngine.h"
#include "debug/DesktopTarget.h"
#include "debug/EmbeddedTarget.h"
#include "debug/ProgramDebugInfo.h"
#include "embedded/EmbeddedMachine.h"
#include "ide/BuildPipeline.h"
#include "ide/ConsoleBuildHost.h"
#include "ide/KitFolders.h"
#include "util/GlobalStreams.h"
#include "util/MemoryStream.h"
#include "vm/ProgramImage.h"
#include "vm/VirtualMachine.h"

namespace fs = std::filesystem;

namespace {

constexpr double kBound = 2.0;

// Appended to every program: nothing calls it, so a breakpoint on its lines is never hit. The breakpoints go
// on the three PRINT lines (the first of them is kFirstBreakpointLine lines below the program's last line).
const char kNeverCalled[] =
    "\nSUB NEVERCALLED()\n"
    "  PRINT \"not reached 1\"\n"
    "  PRINT \"not reached 2\"\n"
    "  PRINT \"not reached 3\"\n"
    "END SUB\n";
constexpr int kFirstBreakpointLine = 3;
constexpr int kBreakpoints = 3;

enum class Machine { Desktop, Embedded };
enum class Mode { Plain, Engine, Adapter };

struct Program {
    std::string name;
    std::string image;  // built, with prog.dbg beside it
    int lines = 0;      // of the program as written, before the appended procedure
};

// One run's outcome: the time, the last output line (the program's result) and how the run ended.
struct Outcome {
    double seconds = 0;
    std::string result;
    std::string failure;  // empty when the program ran to its end without a stop
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountLines(const std::string& text) {
    return int(std::count(text.begin(), text.end(), '\n')) + (text.empty() || text.back() == '\n' ? 0 : 1);
}

// What a program printed, without its line ends: every benchmark program prints one line, which the embedded
// machine hands out in pieces (and its adapter ends each piece with a line feed).
std::string Printed(std::string output) {
    output.erase(std::remove_if(output.begin(), output.end(), [](char c) { return c == '\r' || c == '\n'; }),
                 output.end());
    return output;
}

// Builds `source` with the never-called procedure into `folder`; false with the build's lines printed.
bool Build(const fs::path& source, const fs::path& folder, Program& program) {
    const std::string text = ReadText(source);
    program.name = source.stem().string();
    program.lines = CountLines(text);
    const fs::path copy = folder / source.filename();
    std::ofstream(copy, std::ios::binary) << text << (text.empty() || text.back() == '\n' ? "" : "\n") << kNeverCalled;
    KitFolders folders;
    folders.stdlibFolder = std::string(KESTREL_LIB_FOLDER) + "/stdlib";
    folders.functionFolder = std::string(KESTREL_LIB_FOLDER) + "/function";
    folders.tempFolder = folder.string();
    std::FILE* messages = std::tmpfile();
    if (messages == nullptr) return false;
    CConsoleBuildHost host(messages);
    host.m_sourcePath = copy.string();
    CBuildPipeline pipeline(folders, host);
    const bool built = pipeline.Compile(host);
    if (!built) {
        std::rewind(messages);
        char line[512];
        std::printf("%s: does not build\n", program.name.c_str());
        while (std::fgets(line, sizeof line, messages)) std::printf("  %s", line);
    }
    std::fclose(messages);
    program.image = (folder / (program.name + ".bin")).string();
    return built;
}

// Sets the breakpoints; false (with a note) when one could not be placed on its own line.
bool SetBreakpoints(CDebugEngine& engine, const Program& program) {
    const std::string file = program.name + ".bas";
    for (int i = 0; i < kBreakpoints; ++i) {
        BreakpointRequest request;
        request.file = file;
        request.line = program.lines + kFirstBreakpointLine + i;
        const Breakpoint& placed = engine.Breakpoints().Add(request);
        if (!placed.verified || placed.line != request.line) {
            std::printf("%s: breakpoint on line %d not placed (%s)\n", program.name.c_str(), request.line,
                        placed.message.c_str());
            return false;
        }
    }
    return true;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sets the breakpoints and times the run under the engine to the end; any stop on the way is a failure of the
// measurement. The caller fills in what the program printed.
Outcome TimedRunUnderEngine(DebugTarget& target, const CDebugInfo& info, const Program& program) {
    CDebugEngine engine(target, info);
    if (!SetBreakpoints(engine, program)) return {0, "", "breakpoints not placed"};
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    StopEvent event = engine.Start(false);
    outcome.seconds = SecondsSince(start);
    if (event.reason != StopReason::Exited) outcome.failure = std::string("stopped: ") + StopReasonName(event.reason);
    return outcome;
}

// ---- the desktop machine ----------------------------------------------------------------------

Outcome RunDesktop(const Program& program, Mode mode) {
    Outcome outcome;
    if (mode == Mode::Adapter) {
        std::string output;
        CDesktopDapMachine machine([&output](const std::string&, const std::string& text) { output += text; }, nullptr);
        std::string error;
        if (!machine.Load(program.image, true, error)) return {0, "", "load failed: " + error};
        outcome = TimedRunUnderEngine(machine.Target(), machine.Info(), program);
        outcome.result = Printed(output);
        return outcome;
    }
    ProgramImage file;
    VirtualMachine vm;
    if (ReadImageFile(program.image, file) != ImageStatus::Ok || vm.Load(file.size, file.memory.data(), file.registers) != 0)
        return {0, "", "load failed"};
    CMemoryStream output;
    g_consoleOut.SetRedirect(&output);
    if (mode == Mode::Plain) {
        const auto start = std::chrono::steady_clock::now();
        while (vm.StopCode() == 0) vm.Execute(UINT64_MAX);
        outcome.seconds = SecondsSince(start);
        if (vm.StopCode() != int32_t(isa::kStopExit)) outcome.failure = "stopped by an error";
    } else {
        DesktopTarget target(vm);
        const CDebugInfo info = ProgramDebugInfo(program.image, true, CAssembler(), vm.Memory(), vm.Size());
        outcome = TimedRunUnderEngine(target, info, program);
    }
    g_consoleOut.SetRedirect(nullptr);
    outcome.result = Printed(std::string(output.Data(), output.Size()));
    return outcome;
}

// ---- the embedded machine ---------------------------------------------------------------------

void AddLine(void* context, const char* text, uint32_t length) { static_cast<std::string*>(context)->append(text, length); }
void WriteConsole(void*, const char*, uint32_t) {}
void ReadLine(void*, char* buffer, uint32_t) { buffer[0] = 0; }
uint32_t Milliseconds(void*) { return 0; }

Outcome RunEmbedded(const Program& program, Mode mode) {
    Outcome outcome;
    if (mode == Mode::Adapter) {
        std::string output;
        CEmbeddedDapMachine machine([&output](const std::string& category, const std::string& text) {
            if (category == "stdout") output += text;
        });
        std::string error;
        if (!machine.Load(program.image, true, error)) return {0, "", "load failed: " + error};
        outcome = TimedRunUnderEngine(machine.Target(), machine.Info(), program);
        outcome.result = Printed(output);
        EmbeddedMachine::ReleaseMemory();
        EmbeddedMachine::SetOutputList(nullptr);
        return outcome;
    }
    const std::string bytes = ReadText(program.image);
    const auto* file = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::int64_t size = EmbeddedMachine::ImageMemorySize(file, std::uint32_t(bytes.size()));
    if (size < 2) return {0, "", "load failed"};
    std::vector<std::uint8_t> memory(static_cast<std::size_t>(size));
    std::string output;
    const EmbeddedHost host{&output, AddLine, WriteConsole, ReadLine, Milliseconds, nullptr};
    EmbeddedMachine::SetOutputList(&host);
    EmbeddedMachine::ResetStrings();
    if (EmbeddedMachine::Load(file, std::uint32_t(bytes.size()), memory.data(), std::uint32_t(size)) != 0) {
        EmbeddedMachine::SetOutputList(nullptr);
        return {0, "", "load failed"};
    }
    if (mode == Mode::Plain) {
        const auto start = std::chrono::steady_clock::now();
        EmbeddedMachine::RunSteps(nullptr, nullptr);
        outcome.seconds = SecondsSince(start);
        if (EmbeddedMachine::Failed()) outcome.failure = "stopped by an error";
    } else {
        EmbeddedMachine::ClearStop();
        EmbeddedTarget target(reinterpret_cast<const std::uint32_t*>(file));
        const CDebugInfo info = ProgramDebugInfo(program.image, true, CAssembler(), memory.data(), std::uint32_t(size));
        outcome = TimedRunUnderEngine(target, info, program);
    }
    EmbeddedMachine::ReleaseMemory();
    EmbeddedMachine::SetOutputList(nullptr);
    outcome.result = Printed(output);
    return outcome;
}

// ---- the table --------------------------------------------------------------------------------

struct Options {
    int repeat = 3;
    bool desktop = true;
    bool embedded = true;
    std::vector<std::string> names;
};

// The best of `repeat` runs of each mode, the modes taking turns so that a machine's load falls on all alike.
// False when a run failed or the modes disagree on the program's result.
bool MeasureOn(Machine machine, const Program& program, int repeat, int& over) {
    const auto run = machine == Machine::Desktop ? RunDesktop : RunEmbedded;
    const Mode modes[] = {Mode::Plain, Mode::Engine, Mode::Adapter};
    Outcome best[3];
    for (int turn = 0; turn < repeat; ++turn) {
        for (int m = 0; m < 3; ++m) {
            Outcome outcome = run(program, modes[m]);
            if (!outcome.failure.empty()) {
                std::printf("| %-10s | %-8s | %s\n", program.name.c_str(), machine == Machine::Desktop ? "desktop" : "embedded",
                            outcome.failure.c_str());
                return false;
            }
            if (turn == 0 || outcome.seconds < best[m].seconds) best[m] = outcome;
        }
    }
    const bool agree = best[1].result == best[0].result && best[2].result == best[0].result;
    const double engine = best[1].seconds / best[0].seconds;
    const double adapter = best[2].seconds / best[0].seconds;
    if (engine > kBound || adapter > kBound) ++over;
    std::printf("| %-10s | %-8s | %8.3f | %8.3f | %6.2fx | %8.3f | %6.2fx | %-18s |%s\n", program.name.c_str(),
                machine == Machine::Desktop ? "desktop" : "embedded", best[0].seconds, best[1].seconds, engine,
                best[2].seconds, adapter, best[0].result.substr(0, 18).c_str(),
                agree ? "" : " results differ");
    std::fflush(stdout);
    return agree;
}

// bench/programs first, then the shared benchmark folder's programs that are not there.
std::vector<fs::path> Sources(const std::vector<std::string>& names) {
    std::vector<fs::path> found;
    std::vector<std::string> seen;
    for (const char* folder : {KESTREL_BENCH_PROGRAMS, KESTREL_SHARED_BENCH_PROGRAMS}) {
        std::error_code error;
        std::vector<fs::path> here;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.path().extension() == ".bas") here.push_back(entry.path());
        std::sort(here.begin(), here.end());
        for (const fs::path& path : here) {
            const std::string name = path.stem().string();
            if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
            if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end()) continue;
            seen.push_back(name);
            found.push_back(path);
        }
    }
    return found;
}

bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--repeat" && i + 1 < argc) options.repeat = std::max(1, std::atoi(argv[++i]));
        else if (word == "--desktop") options.embedded = false;
        else if (word == "--embedded") options.desktop = false;
        else if (!word.empty() && word[0] == '-') return false;
        else options.names.push_back(word);
    }
    return options.desktop || options.embedded;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: debug_bench [--repeat N] [--desktop | --embedded] [NAME...]\n");
        return 2;
    }
    const fs::path folder = fs::temp_directory_path() / ("kestrel-debug-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::printf("debug_bench: wall-clock seconds, best of %d; x = the run's time / the plain run's (bound %.0fx);\n"
                "%d breakpoints in a procedure never called\n",
                options.repeat, kBound, kBreakpoints);
    std::printf("| %-10s | %-8s | %8s | %8s | %7s | %8s | %7s | %-18s |\n", "program", "machine", "plain", "engine", "x",
                "adapter", "x", "prints");
    std::printf("|------------|----------|----------|----------|---------|----------|---------|--------------------|\n");
    int over = 0;
    bool ok = true;
    for (const fs::path& source : Sources(options.names)) {
        Program program;
        if (!Build(source, folder, program)) {
            ok = false;
            continue;
        }
        if (options.desktop) ok = MeasureOn(Machine::Desktop, program, options.repeat, over) && ok;
        if (options.embedded) ok = MeasureOn(Machine::Embedded, program, options.repeat, over) && ok;
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (over > 0) std::printf("debug_bench: %d run(s) above %.0fx\n", over, kBound);
    return ok ? 0 : 1;
}
