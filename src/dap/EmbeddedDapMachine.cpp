/*
 * Runs a program image on the process-wide embedded machine for a debug client. The constructor
 * fills a table of static callbacks whose context is this object, and Load hands that table to the
 * machine, gives it memory and creates the target. During a run, output leaves through the
 * callbacks and ReadLine waits on m_input. ReadLine and PausableTarget share two flags:
 * m_interruptible says whether a pause may break the wait, m_interrupted that one did.
 */
#include "dap/EmbeddedDapMachine.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

#include "asm/Assembler.h"
#include "debug/ProgramDebugInfo.h"
#include "embedded/EmbeddedConfig.h"
#include "embedded/EmbeddedDifferenceText.h"
#include "embedded/EmbeddedMachine.h"
#include "embedded/EmbeddedRunError.h"
#include "vm/InstructionSet.h"

namespace {

CEmbeddedDapMachine& MachineOf(void* context) { return *static_cast<CEmbeddedDapMachine*>(context); }

// The zero point of Milliseconds, set once at program start, so the count does not restart with a
// new machine.
const auto g_start = std::chrono::steady_clock::now();

// The file's bytes, or false when it cannot be read or is larger than any image the machine takes.
bool ReadImageFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Opening at the end makes tellg the file's length, so the size is checked before memory is
    // reserved for it.
    const std::streamoff length = in ? std::streamoff(in.tellg()) : -1;
    if (length < 0 || length > std::streamoff(embedded_config::kDesktopMaxMemoryBytes) + 36) return false;
    bytes.resize(std::size_t(length));
    in.seekg(0);
    return bool(in.read(reinterpret_cast<char*>(bytes.data()), length));
}

}  // namespace

CEmbeddedDapMachine::CEmbeddedDapMachine(DapOutput output) : m_output(std::move(output)) {
    m_host = EmbeddedHost{this, AddLine, WriteConsole, ReadLine, Milliseconds, NoteDifference};
}

CEmbeddedDapMachine::~CEmbeddedDapMachine() {
    // Both calls come while m_memory and m_host still exist: the machine is static and outlives
    // this object, so it must let go of them first.
    EmbeddedMachine::ReleaseMemory();
    EmbeddedMachine::SetOutputList(nullptr);
}

// Each output line as the output list shows it, one line of the debug console.
void CEmbeddedDapMachine::AddLine(void* context, const char* text, std::uint32_t length) {
    MachineOf(context).m_output("stdout", std::string(text, length) + "\n");
}

void CEmbeddedDapMachine::WriteConsole(void* context, const char* text, std::uint32_t length) {
    MachineOf(context).m_output("stdout", std::string(text, length));
}

void CEmbeddedDapMachine::ReadLine(void* context, char* buffer, std::uint32_t capacity) {
    std::string line;
    CEmbeddedDapMachine& machine = MachineOf(context);
    // Each read sets the flag anew. Run passes this same flag to RunSlice, which is how an
    // interrupted read reaches the run.
    machine.m_interrupted = machine.m_input.Take(line, machine.m_interruptible) == CDapInputQueue::Taken::Interrupted;
    // One byte is kept for the ending zero, so capacity must be at least 1: with a capacity of 80,
    // a line of 100 characters is cut to 79.
    const std::size_t kept = std::min<std::size_t>(line.size(), capacity - 1);
    line.copy(buffer, kept);
    buffer[kept] = 0;
}

std::uint32_t CEmbeddedDapMachine::Milliseconds(void*) {
    // The 32-bit count wraps to 0 after about 49.7 days.
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_start).count());
}

void CEmbeddedDapMachine::NoteDifference(void* context, std::uint32_t kind, std::int32_t detail, std::uint32_t address) {
    CEmbeddedDapMachine& machine = MachineOf(context);
    machine.m_output("console", EmbeddedDifferenceLine(machine.m_path, kind, detail, address) + "\n");
}

// The embedded machine takes program images only (a BASIC source is built into one first).
bool CEmbeddedDapMachine::Load(const std::string& path, bool, std::string& error) {
    m_path = path;
    std::vector<std::uint8_t> file;
    const std::int64_t size = ReadImageFile(path, file) ? EmbeddedMachine::ImageMemorySize(file.data(), std::uint32_t(file.size())) : -1;
    // The nothrow form turns a failed allocation into a null pointer, which the test below reports
    // as a load error instead of an exception.
    if (size >= 2) m_memory.reset(new (std::nothrow) std::uint8_t[std::size_t(size)]);
    EmbeddedMachine::SetOutputList(&m_host);
    EmbeddedMachine::ResetStrings();
    if (size < 2 || !m_memory ||
        EmbeddedMachine::Load(file.data(), std::uint32_t(file.size()), m_memory.get(), std::uint32_t(size)) != 0) {
        error = std::string(EmbeddedMachine::kLoadFailedText) + " (" + path + ": the embedded machine runs program images)";
        return false;
    }
    EmbeddedMachine::ClearStop();
    std::uint32_t registers[8];
    // Read after the load has succeeded, so the target starts from the registers of the loaded
    // program.
    for (unsigned i = 0; i < 8; ++i) registers[i] = EmbeddedMachine::Register(i);
    m_target = std::make_unique<PausableTarget>(registers, *this);
    CAssembler none;
    m_info = ProgramDebugInfo(path, true, none, m_memory.get(), std::uint32_t(size));
    return true;
}

std::string CEmbeddedDapMachine::ErrorText() { return EmbeddedRunTimeErrorLine(m_path); }

void CEmbeddedDapMachine::PausableTarget::StepInstruction() {
    EmbeddedTarget::StepInstruction();
    // An interrupted read got no line, so rp goes back to the instruction for it to run again.
    if (m_owner.m_interrupted) SetRegister(isa::RP, ErrorAddress());
}

void CEmbeddedDapMachine::PausableTarget::Run(std::uint64_t maxSteps) {
    m_owner.m_interruptible = true;
    // Cleared first, so that an interruption from an earlier run cannot stop this one.
    m_owner.m_interrupted = false;
    RunSlice(maxSteps, &m_owner.m_interrupted);
    // The read that a pause interrupted is taken back: rp to its instruction, which reads again later.
    if (m_owner.m_interrupted) SetRegister(isa::RP, ErrorAddress());
    // Outside Run a read asks for a wait that a pause cannot interrupt. Were m_interrupted left
    // set, a later StepInstruction would move rp back even though its instruction read nothing.
    m_owner.m_interruptible = false;
    m_owner.m_interrupted = false;
}
