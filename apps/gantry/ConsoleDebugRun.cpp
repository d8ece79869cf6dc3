#include "ConsoleDebugRun.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include "debug/ConsoleDebugger.h"
#include "debug/DesktopTarget.h"
#include "debug/ProgramDebugInfo.h"
#include "vm/InstructionSet.h"
#include "vm/VirtualMachine.h"

namespace {

std::atomic<CDebugEngine*> g_pausedEngine{nullptr};

// Ctrl+C pauses the running program instead of ending it; the request is one atomic store.
void PauseOnInterrupt(int) {
    if (CDebugEngine* engine = g_pausedEngine.load()) engine->RequestPause();
}

// SIGINT pauses for the life of the session; the run's own handler comes back after it.
class InterruptPauses {
public:
    explicit InterruptPauses(CDebugEngine& engine) {
        g_pausedEngine.store(&engine);
        struct sigaction action = {};
        action.sa_handler = PauseOnInterrupt;
        action.sa_flags = SA_RESTART;  // a command being typed is read on
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_previous);
    }
    ~InterruptPauses() {
        sigaction(SIGINT, &m_previous, nullptr);
        g_pausedEngine.store(nullptr);
    }

private:
    struct sigaction m_previous = {};
};

}  // namespace

// The debugger talks on stderr and reads its commands from stdin, between the program's own reads.
void RunUnderConsoleDebugger(VirtualMachine& machine, const CAssembler& assembler, const std::string& path, bool isImage) {
    machine.Reset();
    const CDebugInfo info = ProgramDebugInfo(path, isImage, assembler, machine.Memory(), machine.Size());
    if (info.Statements().empty())
        std::fputs("no debug information for this program (build it with kestrel --build): stepping goes by "
                   "instruction\n", stderr);
    DesktopTarget target(machine);
    CDebugEngine engine(target, info);
    CConsoleDebugger debugger(engine, stdin, stderr);
    InterruptPauses pauses(engine);
    debugger.Run();
    // EXIT ends the run as the machine's own Run ends it.
    if (machine.StopCode() == std::int32_t(isa::kStopExit)) machine.SetStopCode(0);
}
