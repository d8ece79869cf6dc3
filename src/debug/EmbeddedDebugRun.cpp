/*
 * Runs an image on the embedded machine under the console debugger. The machine calls back through
 * a table of plain functions that share one DebugConsole as context; it leads to the output list
 * and carries the mark of an interrupted read to ConsoleTarget, which undoes that read. The host
 * table is installed and the image loaded before the target, engine and debugger are built, and at
 * the end the machine lets go of what it was given.
 */
#include "debug/EmbeddedDebugRun.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "asm/Assembler.h"
#include "debug/ConsoleDebugger.h"
#include "debug/ConsoleInterrupt.h"
#include "debug/EmbeddedTarget.h"
#include "debug/ProgramDebugInfo.h"
#include "embedded/ConsoleEmbeddedOutput.h"
#include "embedded/EmbeddedMachine.h"
#include "vm/InstructionSet.h"

namespace {

// The console's output list, and whether a Ctrl+C left the last read.
struct DebugConsole {
    EmbeddedOutputList& list;
    // Set by ReadLine during a step and cleared by ConsoleTarget before the next one.
    bool interrupted = false;
};

EmbeddedOutputList& ListOf(void* context) { return static_cast<DebugConsole*>(context)->list; }

void AddLine(void* context, const char* text, uint32_t length) { ListOf(context).AddLine({text, length}); }
void WriteConsole(void* context, const char* text, uint32_t length) { ListOf(context).WriteConsole({text, length}); }
void ReadLine(void* context, char* buffer, uint32_t capacity) {
    CConsoleInterrupt::BeforeRead();
    std::string line = ListOf(context).ReadLine();
    if (CConsoleInterrupt::TakeInterruptedRead(stdin)) {
        static_cast<DebugConsole*>(context)->interrupted = true;
        line.clear();
    }
    // One byte is kept for the closing zero, so capacity must be at least 1; with 8, seven
    // characters fit.
    const std::size_t n = std::min<std::size_t>(line.size(), capacity - 1);
    line.copy(buffer, n);
    buffer[n] = 0;
}
uint32_t Milliseconds(void*) {
    // Set by the first call, so time counts from there; the 32-bit result wraps after about 49
    // days.
    static const auto start = std::chrono::steady_clock::now();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}
void NoteDifference(void* context, uint32_t kind, int32_t detail, uint32_t address) {
    ListOf(context).NoteDifference(kind, detail, address);
}

// A read that a Ctrl+C left is taken back: rp goes back to its instruction, which reads again when the program
// goes on, and a full-speed slice ends there so that the engine sees the pause.
class ConsoleTarget : public EmbeddedTarget {
public:
    ConsoleTarget(const std::uint32_t* initialRegisters, DebugConsole& console)
        : EmbeddedTarget(initialRegisters), m_console(console) {}
    void StepInstruction() override {
        m_console.interrupted = false;
        EmbeddedTarget::StepInstruction();
        // ErrorAddress is where the latest step began, whether or not it failed, so the same
        // instruction runs again next time.
        if (m_console.interrupted) SetRegister(isa::RP, ErrorAddress());
    }
    void Run(std::uint64_t maxSteps) override {
        for (std::uint64_t i = 0; i < maxSteps && State() == TargetState::Running; ++i) {
            StepInstruction();
            // The state may still be Running here, and without this return the loop would start
            // the read again at once.
            if (m_console.interrupted) return;
        }
    }

private:
    DebugConsole& m_console;
};

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int EmbeddedDebugRunOnConsole(const std::string& imagePath) {
    ConsoleEmbeddedOutput output(stdout, stdin, imagePath);
    DebugConsole console{output};
    const EmbeddedHost host{&console, AddLine, WriteConsole, ReadLine, Milliseconds, NoteDifference};
    std::vector<std::uint8_t> file;
    // An unreadable file gives -1, which allocates nothing and makes the size test below fail
    // before Load is called.
    const std::int64_t size = ReadFile(imagePath, file) ? EmbeddedMachine::ImageMemorySize(file.data(), std::uint32_t(file.size())) : -1;
    std::vector<std::uint8_t> memory(size >= 2 ? std::size_t(size) : 0);
    EmbeddedMachine::SetOutputList(&host);
    EmbeddedMachine::ResetStrings();
    if (size < 2 || EmbeddedMachine::Load(file.data(), std::uint32_t(file.size()), memory.data(), std::uint32_t(size)) != 0) {
        EmbeddedMachine::SetOutputList(nullptr);
        output.ShowMessage(EmbeddedMachine::kLoadFailedText);
        return 1;
    }
    EmbeddedMachine::ClearStop();
    ConsoleTarget target(reinterpret_cast<const std::uint32_t*>(file.data()), console);
    const CDebugInfo info = ProgramDebugInfo(imagePath, true, CAssembler(), memory.data(), std::uint32_t(size));
    if (info.Statements().empty())
        std::fputs("no debug information for this program (build it with kestrel --build): stepping goes by "
                   "instruction\n", stderr);
    CDebugEngine engine(target, info);
    CConsoleDebugger debugger(engine, stdin, stderr);
    // Declared after the engine, so it is destroyed before the engine it was given.
    CConsoleInterrupt pauses(engine);
    debugger.Run();
    // Quitting while the program could still go on leaves Stopped false, so the exit status is 1.
    const bool exited = EmbeddedMachine::Stopped() && !EmbeddedMachine::Failed();
    // The machine's state is static and outlives this function, whose locals hold the memory and
    // the host table.
    EmbeddedMachine::ReleaseMemory();
    EmbeddedMachine::SetOutputList(nullptr);
    return exited ? 0 : 1;
}
