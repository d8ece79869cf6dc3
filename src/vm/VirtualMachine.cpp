/*
 * Holds the machine's life cycle, its bounded memory access and the adapter through which the
 * shared step reaches its state. Load builds memory and string table and ends in Reset; Run resets
 * again and then drives Execute until a stop code appears. A stop code of 0 means running, so
 * errors and EXIT end a program just by setting it. Data writes go through WriteMemory, which
 * keeps the decoded instructions in step with memory.
 */
#include "vm/VirtualMachine.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "util/GlobalStreams.h"
#include "util/PrintF.h"
#include "vm/InterpreterStep.h"

using namespace isa;

// The machine's own state, memory access and hooks, handed to the shared step.
// One pointer, passed by value, so that the step keeps it in a register.
struct VirtualMachine::Core {
    VirtualMachine* vm;

    uint32_t* Registers() const { return vm->m_registers; }
    uint32_t Size() const { return vm->m_size; }
    const uint8_t* Memory() const { return vm->m_memory.get(); }
    isa::StackFloor& Stack() const { return vm->m_stack; }
    uint32_t Read(uint32_t address, unsigned width) const { return vm->ReadMemory(address, width); }
    void Write(uint32_t address, uint32_t value, unsigned width) const { vm->WriteMemory(address, value, width); }
    // Error, Input and Output go through the virtual hooks, so a subclass's override also serves
    // instructions run by the shared step.
    void Error(int32_t code) const { vm->ErrorHook(code); }
    int32_t Input(int32_t service) const { return vm->InputHook(service); }
    void Output(int32_t port, int32_t value) const { vm->OutputHook(port, value); }
    void ClearStop() const { vm->m_stopCode = 0; }
    void Exit() const { vm->m_stopCode = int32_t(kStopExit); }
};

VirtualMachine::VirtualMachine() = default;
VirtualMachine::~VirtualMachine() = default;

// ---- life cycle -------------------------------------------------------------------------------

void VirtualMachine::Reset() {
    m_stopCode = 0;
    m_lastError = 0;
    m_lastErrorAddress = 0;
    std::memcpy(m_registers, m_initial, sizeof m_registers);
    m_stack = isa::StackFloor::AtStart(m_initial[RB], m_initial[RS]);
    // Memory may have been changed directly through Memory(), so no decoded instruction is carried
    // into the next run.
    m_decoded.Clear(0);
    // After Release there is no table, and Reset then restores only registers and codes.
    if (m_memory && m_strings) m_strings->Reset();
}

int32_t VirtualMachine::Load(uint32_t size, const uint8_t* image, const uint32_t* registers) {
    if (size <= 1) {
        Release();  // a failed load leaves no memory
        return -1;
    }
    // Both allocations come before any member changes, because the old memory is still needed as
    // the source of the copy below.
    std::unique_ptr<uint8_t[]> memory(new (std::nothrow) uint8_t[size]);
    std::unique_ptr<StringTable> strings(new (std::nothrow) StringTable);
    if (!memory || !strings) {
        Release();
        return -1;
    }
    // Growing from 100 to 300 bytes copies 100 and zeroes 200; shrinking from 300 to 100 copies
    // 100 and zeroes none.
    uint32_t kept = m_memory ? std::min(m_size, size) : 0;
    if (kept) std::memcpy(memory.get(), m_memory.get(), kept);
    std::memset(memory.get() + kept, 0, size - kept);
    m_memory = std::move(memory);
    m_size = size;
    m_strings = std::move(strings);
    std::memset(m_initial, 0, sizeof m_initial);
    // The image must supply all `size` bytes; it then replaces everything kept above.
    if (image) std::memcpy(m_memory.get(), image, size);
    if (registers) std::memcpy(m_initial, registers, sizeof m_initial);
    // A new string table has no slot 0 until this call takes it. The call is virtual, so a
    // subclass's Reset runs here too.
    Reset();
    return 0;
}

void VirtualMachine::Release() {
    m_memory.reset();
    m_strings.reset();
    m_size = 0;
    m_decoded.Clear(0);
}

int32_t VirtualMachine::Run() {
    // Execute may return before the program stops, hence the loop.
    Reset();
    while (m_stopCode == 0) Execute(UINT64_MAX);
    return m_stopCode;
}

void VirtualMachine::ErrorHook(int32_t code) {
    m_stopCode = int32_t(kStopError);
    m_lastError = code;
    // Kept separately because the registers can change after the report.
    m_lastErrorAddress = m_registers[RP];
    PrintF(g_diagOut, "[Vm Error]: %d at RP=%lxh\r\n", code, (unsigned long)m_registers[RP]);
}

// ---- memory -----------------------------------------------------------------------------------

uint32_t VirtualMachine::ReadMemory(uint32_t address, unsigned width) const {
    return ReadBounded(m_memory.get(), m_size, address, width);
}

void VirtualMachine::WriteMemory(uint32_t address, uint32_t value, unsigned width) {
    WriteBounded(m_memory.get(), m_size, address, value, width);
    // Follows the store, so that a later decode reads the new bytes.
    NoteCodeWrite(address, width);
}

// ---- the step: vm/InterpreterStep.h ------------------------------------------------------------

void VirtualMachine::Step() {
    InterpreterStep<Core>::Step(Core{this});
}

unsigned VirtualMachine::JumpAfterCallPush(const uint8_t* code) {
    return InterpreterStep<Core>::JumpAfterCallPush(Core{this}, code);
}
