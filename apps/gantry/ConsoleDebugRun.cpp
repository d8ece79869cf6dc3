#include "ConsoleDebugRun.h"

#include <cstdio>

#include "debug/ConsoleDebugger.h"
#include "debug/DesktopTarget.h"
#include "debug/ProgramDebugInfo.h"
#include "vm/InstructionSet.h"
#include "vm/VirtualMachine.h"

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
    debugger.Run();
    // EXIT ends the run as the machine's own Run ends it.
    if (machine.StopCode() == std::int32_t(isa::kStopExit)) machine.SetStopCode(0);
}
