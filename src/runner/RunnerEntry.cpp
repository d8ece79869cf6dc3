#include "runner/RunnerEntry.h"

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "asm/Assembler.h"
#include "runner/RunInterrupt.h"
#include "runner/RunTimeErrors.h"
#include "runner/TerminalMachine.h"
#include "util/GlobalStreams.h"
#include "util/PrintF.h"
#include "vm/VirtualMachine.h"

namespace {

size_t FolderEnd(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Runs the loaded program (`run`) with `folder` as current directory; a folder that cannot be entered is
// ignored and the run goes ahead where we are.
void RunInFolder(const std::string& folder, const std::function<void()>& run) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path remembered = fs::current_path(error);
    bool moved = false;
    if (!folder.empty() && !remembered.empty()) {
        fs::current_path(folder, error);
        moved = !error;
    }
    run();
    if (moved) fs::current_path(remembered, error);
}

// A run that a read after the end of input stopped: "FILE:LINE: input ended" where the line map knows the read,
// else the program's path in place of the line. False for any other end of a run.
bool ReportInputEnd(const VirtualMachine& machine, const CRunTimeLines& lines, const std::string& path) {
    const auto* terminal = dynamic_cast<const TerminalMachine*>(&machine);
    if (!terminal || machine.StopCode() != TerminalMachine::kStopInputEnded) return false;
    const std::string place = lines.PlaceText(terminal->InputEndAddress());
    PrintF(g_diagOut, "%s: input ended\n", (place.empty() ? path : place).c_str());
    return true;
}

}  // namespace

ProgramPath SplitProgramPath(std::string_view path) {
    size_t nameStart = FolderEnd(path);
    std::string_view file = path.substr(nameStart);
    size_t dot = file.rfind('.');
    ProgramPath parts;
    parts.folder = std::string(path.substr(0, nameStart));
    // Without a dot, substr(0, npos) takes the whole file name; "a/tmp.bin.cod" gives "a/",
    // "tmp.bin" and "cod".
    parts.name = std::string(file.substr(0, dot));
    if (dot != std::string_view::npos) parts.extension = std::string(file.substr(dot + 1));
    return parts;
}

bool IsImagePath(std::string_view path) { return path.substr(FolderEnd(path)).find("bin") != std::string_view::npos; }

int RunnerEntry(VirtualMachine& machine, RunnerHost& host, std::string_view commandLine) {
    return RunnerEntry(machine, host, commandLine, nullptr);
}

int RunnerEntry(VirtualMachine& machine, RunnerHost& host, std::string_view commandLine, ProgramRun run) {
    size_t start = commandLine.find_first_not_of(' ');
    std::string path(start == std::string_view::npos ? std::string_view() : commandLine.substr(start));
    if (path.empty()) {
        host.WaitFinalKey();
        host.Close();
        return kExitAfterRun;
    }
    const bool isImage = IsImagePath(path);
    CAssembler assembler;
    assembler.SetStopCheck(RunInterrupted);
    int result = assembler.Load(machine, path.c_str(), isImage ? 1 : 0);
    // A signal while the program was loaded ends here: nothing of it runs.
    if (RunInterrupted()) {
        host.Close();
        return kExitLoadFailed;
    }
    if (result < 0) {
        PrintF(g_diagOut, "%s\n", isImage ? "" : assembler.Message());
        PrintF(g_diagOut, "load %s failed %d\n", path.c_str(), result);
        host.WaitFinalKey();
        host.Close();
        return kExitLoadFailed;
    }
    CRunTimeLines lines;
    lines.Load(path, machine);
    RunInFolder(SplitProgramPath(path).folder, [&] {
        if (run == nullptr) machine.Run();
        else run(machine, assembler, path, isImage);
    });
    const bool inputEnded = ReportInputEnd(machine, lines, path);
    const std::string errorLine = lines.Describe(machine);
    if (!errorLine.empty()) {
        g_diagOut.Write(errorLine.data(), static_cast<int>(errorLine.size()));
        host.ReportRunTimeError(errorLine);
    }
    host.WaitFinalKey();
    host.Close();
    return machine.LastError() != 0 || inputEnded ? kExitRunError : kExitAfterRun;
}
