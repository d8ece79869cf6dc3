#include "ConsoleDebugRun.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "debug/ConsoleDebugger.h"
#include "debug/ConsoleInterrupt.h"
#include "debug/DesktopTarget.h"
#include "debug/ProgramDebugInfo.h"
#include "runner/StdioConsole.h"
#include "runner/TerminalMachine.h"
#include "util/GlobalStreams.h"
#include "vm/InstructionSet.h"
#include "vm/VirtualMachine.h"

namespace {

// The program's console while it is debugged: a Ctrl+C during a read for INPUT leaves the wait (the handler
// does not restart the read) as the end of input would, so the machine stops there; the target then takes the
// read back, and it is done again when the program goes on. Everything else goes to the plain console.
class InterruptibleConsole : public CStream {
public:
    InterruptibleConsole() : m_plain(std::make_unique<StdioConsole>(stdin, stdout)) {}
    bool TakeInterrupted() { return std::exchange(m_interrupted, false); }

protected:
    int DoEof() override { return m_interrupted ? 1 : m_plain->Eof(); }
    int DoRead(void* buffer, int length) override {
        CConsoleInterrupt::BeforeRead();
        m_plain->Read(buffer, length);
        if (!CConsoleInterrupt::TakeInterruptedRead(stdin)) return 0;
        // What was typed before the Ctrl+C is dropped, and the plain console's count of reads at the end of
        // input starts again: this read found no end.
        if (length > 0) static_cast<char*>(buffer)[0] = 0;
        m_plain = std::make_unique<StdioConsole>(stdin, stdout);
        m_interrupted = true;
        return 0;
    }
    int DoWrite(const void* buffer, int length) override { return m_plain->Write(buffer, length); }
    int DoSeek(long offset, int whence) override { return m_plain->Seek(offset, whence); }
    long DoTell() override { return m_plain->Tell(); }
    int DoPutC(int c) override { return m_plain->PutC(c); }
    int DoGetC() override { return m_plain->GetC(); }

private:
    std::unique_ptr<StdioConsole> m_plain;
    bool m_interrupted = false;
};

// The runner's machine under the console debugger: a read that a Ctrl+C left is taken back (stop code 0, rp on
// its instruction), so the engine sees a pause there.
class ConsoleDebugTarget : public DesktopTarget {
public:
    ConsoleDebugTarget(TerminalMachine& machine, InterruptibleConsole& console)
        : DesktopTarget(machine), m_machine(machine), m_console(console) {}
    void StepInstruction() override {
        DesktopTarget::StepInstruction();
        TakeBackInterruptedRead();
    }
    void Run(std::uint64_t maxSteps) override {
        DesktopTarget::Run(maxSteps);
        TakeBackInterruptedRead();
    }

private:
    void TakeBackInterruptedRead() {
        if (!m_console.TakeInterrupted()) return;
        m_machine.SetStopCode(0);
        SetRegister(isa::RP, m_machine.InputEndAddress());
    }
    TerminalMachine& m_machine;
    InterruptibleConsole& m_console;
};

// The console the machine reads for the length of the session; the runner's own comes back after it.
class ConsoleRedirect {
public:
    ConsoleRedirect(CStream* console, CStream& to) : m_console(console) {
        if (m_console) m_console->SetRedirect(&to);
    }
    ~ConsoleRedirect() {
        if (m_console) m_console->SetRedirect(nullptr);
    }

private:
    CStream* m_console;
};

}  // namespace

// The debugger talks on stderr and reads its commands from stdin, between the program's own reads.
void RunUnderConsoleDebugger(VirtualMachine& machine, const CAssembler& assembler, const std::string& path, bool isImage) {
    machine.Reset();
    const CDebugInfo info = ProgramDebugInfo(path, isImage, assembler, machine.Memory(), machine.Size());
    if (info.Statements().empty())
        std::fputs("no debug information for this program (build it with kestrel --build): stepping goes by "
                   "instruction\n", stderr);
    // The runner's console host reads its lines through the console stream the global input is redirected to.
    auto* terminal = dynamic_cast<TerminalMachine*>(&machine);
    InterruptibleConsole console;
    ConsoleRedirect redirect(terminal ? g_consoleIn.GetRedirect() : nullptr, console);
    std::unique_ptr<DesktopTarget> target =
        terminal ? std::make_unique<ConsoleDebugTarget>(*terminal, console) : std::make_unique<DesktopTarget>(machine);
    CDebugEngine engine(*target, info);
    CConsoleDebugger debugger(engine, stdin, stderr);
    CConsoleInterrupt pauses(engine);
    debugger.Run();
    // EXIT ends the run as the machine's own Run ends it.
    if (machine.StopCode() == std::int32_t(isa::kStopExit)) machine.SetStopCode(0);
}
