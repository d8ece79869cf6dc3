#include "vm/VirtualMachine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "util/GlobalStreams.h"
#include "util/PrintF.h"
#include "vm/FloatArithmetic.h"

using namespace isa;

namespace {

constexpr uint32_t WidthMask(unsigned width) { return width >= 4 ? 0xFFFFFFFFu : (uint32_t(1) << (8 * width)) - 1; }

// The compare result of CMP: bit 0 equal, bit 1 below, bit 2 above.
template <typename T>
uint32_t Compare(T a, T b) {
    return a == b ? kFlagEqual : (a < b ? kFlagBelow : kFlagAbove);
}

uint32_t CompareFloats(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return kFlagEqual | kFlagBelow;
    return Compare(a, b);
}

uint32_t CompareByType(unsigned type, uint32_t a, uint32_t b) {
    switch (type) {
    case Dword: case Word: case Byte: return Compare(a, b);  // operands are already cut to the width
    case Float: return CompareFloats(BitsFloat(a), BitsFloat(b));
    case Int: return Compare(int32_t(a), int32_t(b));
    default: return 0;
    }
}

// Unsigned ADD, SUB, MUL wrap at 32 bits; the caller cuts the result to the type's width.
uint32_t WrapArith(unsigned op, uint32_t a, uint32_t b) {
    switch (op) {
    case OpAdd: return a + b;
    case OpSub: return a - b;
    default: return a * b;
    }
}

}  // namespace

VirtualMachine::VirtualMachine() = default;
VirtualMachine::~VirtualMachine() = default;

// ---- life cycle -------------------------------------------------------------------------------

void VirtualMachine::Reset() {
    m_stopCode = 0;
    m_lastError = 0;
    m_lastErrorAddress = 0;
    std::memcpy(m_registers, m_initial, sizeof m_registers);
    m_stackFloor = m_initial[RB];
    NoteStackLoad();
    m_decoded.Clear(0);
    if (m_memory && m_strings) m_strings->Reset();
}

int32_t VirtualMachine::Load(uint32_t size, const uint8_t* image, const uint32_t* registers) {
    if (size <= 1) {
        Release();  // a failed load leaves no memory
        return -1;
    }
    std::unique_ptr<uint8_t[]> memory(new (std::nothrow) uint8_t[size]);
    std::unique_ptr<StringTable> strings(new (std::nothrow) StringTable);
    if (!memory || !strings) {
        Release();
        return -1;
    }
    uint32_t kept = m_memory ? std::min(m_size, size) : 0;
    if (kept) std::memcpy(memory.get(), m_memory.get(), kept);
    std::memset(memory.get() + kept, 0, size - kept);
    m_memory = std::move(memory);
    m_size = size;
    m_strings = std::move(strings);
    std::memset(m_initial, 0, sizeof m_initial);
    if (image) std::memcpy(m_memory.get(), image, size);
    if (registers) std::memcpy(m_initial, registers, sizeof m_initial);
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
    Reset();
    while (m_stopCode == 0) Execute(UINT64_MAX);
    return m_stopCode;
}

void VirtualMachine::ErrorHook(int32_t code) {
    m_stopCode = int32_t(kStopError);
    m_lastError = code;
    m_lastErrorAddress = m_registers[RP];
    PrintF(g_diagOut, "[Vm Error]: %d at RP=%lxh\r\n", code, (unsigned long)m_registers[RP]);
}

// ---- memory -----------------------------------------------------------------------------------

uint32_t VirtualMachine::ReadMemory(uint32_t address, unsigned width) const {
    if (m_size >= width && address <= m_size - width) {
        const uint8_t* p = m_memory.get() + address;
        return width == 4 ? ReadU32(p) : width == 2 ? ReadU16(p) : p[0];
    }
    uint32_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        uint64_t at = uint64_t(address) + i;
        if (at < m_size) value |= uint32_t(m_memory[at]) << (8 * i);
    }
    return value;
}

void VirtualMachine::WriteMemory(uint32_t address, uint32_t value, unsigned width) {
    if (m_size >= width && address <= m_size - width) {
        uint8_t* p = m_memory.get() + address;
        if (width == 4) WriteU32(p, value);
        else if (width == 2) WriteU16(p, uint16_t(value));
        else p[0] = uint8_t(value);
    } else {
        for (unsigned i = 0; i < width; ++i) {
            uint64_t at = uint64_t(address) + i;
            if (at < m_size) m_memory[at] = uint8_t(value >> (8 * i));
        }
    }
    NoteCodeWrite(address, width);
}

// ---- operands ---------------------------------------------------------------------------------

// The value of an operand, cut to `width` bytes. Register fields use the low three bits of their
// first byte, so a hostile index can never leave the register file.
inline uint32_t VirtualMachine::ReadOperand(unsigned mode, const uint8_t* field, unsigned width) const {
    switch (mode) {
    case ModeRegister: return m_registers[field[0] & 7] & WidthMask(width);
    case ModeIndirect: return ReadMemory(m_registers[field[0] & 7], width);
    case ModeImmediate: return ReadU32(field) & WidthMask(width);
    default: return ReadMemory(ReadU32(field), width);
    }
}

// Stores into a register or memory; a sub-word store into a register keeps its upper bytes.
// Mode 2 is refused by every caller before it gets here.
inline void VirtualMachine::StoreOperand(unsigned mode, const uint8_t* field, unsigned width, uint32_t value) {
    switch (mode) {
    case ModeRegister: {
        uint32_t& reg = m_registers[field[0] & 7];
        uint32_t mask = WidthMask(width);
        reg = (reg & ~mask) | (value & mask);
        if ((field[0] & 7) == RS) NoteStackLoad();
        break;
    }
    case ModeIndirect: WriteMemory(m_registers[field[0] & 7], value, width); break;
    default: WriteMemory(ReadU32(field), value, width); break;
    }
}

// ---- the step ---------------------------------------------------------------------------------

// One dispatch on the class nibble. Each case returns how far rp advances when the instruction did not
// write rp itself.
void VirtualMachine::Step() {
    const uint32_t p = m_registers[RP];
    m_stopCode = 0;
    if (p >= m_size) {
        ErrorHook(ErrFetch);
        return;
    }
    // The instruction's bytes, read in place; near the end of memory through a zero-padded copy.
    uint8_t padded[kMaxInstructionLength];
    const uint8_t* code = m_memory.get() + p;
    if (m_size - p < kMaxInstructionLength) {
        std::memset(padded, 0, sizeof padded);
        std::memcpy(padded, code, m_size - p);
        code = padded;
    }
    unsigned advance;
    switch (ClassOf(code[0])) {
    case ClassNoop: advance = 1; break;
    case ClassLd: advance = ExecLd(code); break;
    case ClassPush: advance = code[0] == kOpPushAll ? ExecPushAll() : ExecPush(code); break;
    case ClassPop: advance = code[0] == kOpPopAll ? ExecPopAll() : ExecPop(code); break;
    case ClassIn: advance = ExecIn(code); break;
    case ClassOut: advance = ExecOut(code); break;
    case ClassJmp: advance = ExecJmp(code); break;
    case ClassJpc: advance = ExecJpc(code); break;
    case ClassCall: advance = ExecCall(code, p); break;
    case ClassRet: advance = ExecRet(); break;
    case ClassCmp: advance = ExecCmp(code); break;
    case ClassCal: advance = ExecCal(code); break;
    case ClassExit: m_stopCode = int32_t(kStopExit); advance = 1; break;
    default: advance = 0; break;  // classes C-E do nothing
    }
    if (m_registers[RP] == p) m_registers[RP] = p + advance;
}

unsigned VirtualMachine::ExecLd(const uint8_t* code) {
    unsigned dst = FirstMode(code[1]);
    if (dst == ModeImmediate) {
        ErrorHook(ErrImmediateDest);
        return 10;
    }
    unsigned width = TypeWidth(OpLow(code[0]));
    StoreOperand(dst, code + 2, width, ReadOperand(SecondMode(code[1]), code + 6, width));
    return 10;
}

unsigned VirtualMachine::ExecPush(const uint8_t* code) {
    uint32_t& rs = m_registers[RS];
    if (!IsPushSlot(rs)) {
        ErrorHook(ErrStackSlot);
        return 5;
    }
    WriteMemory(rs, ReadOperand(OneOperandMode(OpLow(code[0])), code + 1, 4), 4);
    rs -= 4;
    return 5;
}

unsigned VirtualMachine::ExecPop(const uint8_t* code) {
    uint32_t& rs = m_registers[RS];
    rs += 4;
    if (!IsSlot(rs)) {
        ErrorHook(ErrStackSlot);
        return 5;
    }
    unsigned mode = OneOperandMode(OpLow(code[0]));
    if (mode == ModeImmediate) {  // nowhere to store
        ErrorHook(ErrImmediateDest);
        return 5;
    }
    StoreOperand(mode, code + 1, 4, ReadMemory(rs, 4));
    return 5;
}

// Pushes rp, rf, rs, rb, r0..r3; the value pushed for rs is its value at that moment.
unsigned VirtualMachine::ExecPushAll() {
    for (int i = 0; i < kRegisterCount; ++i) {
        uint32_t& rs = m_registers[RS];
        if (!IsPushSlot(rs)) {
            ErrorHook(ErrStackSlot);
            break;
        }
        WriteMemory(rs, m_registers[i], 4);
        rs -= 4;
    }
    return kAllLength;
}

// Pops r3 first and rp last; rp's slot is discarded so that execution goes on after the POP ALL.
unsigned VirtualMachine::ExecPopAll() {
    for (int i = kRegisterCount - 1; i >= 0; --i) {
        uint32_t& rs = m_registers[RS];
        rs += 4;
        if (!IsSlot(rs)) {
            ErrorHook(ErrStackSlot);
            break;
        }
        if (i != RP) m_registers[i] = ReadMemory(rs, 4);
        if (i == RS) NoteStackLoad();
    }
    return kAllLength;
}

unsigned VirtualMachine::ExecIn(const uint8_t* code) {
    unsigned dst = FirstMode(code[1]);
    if (dst == ModeImmediate) {
        ErrorHook(ErrImmediateDest);
        return 10;
    }
    int32_t result = InputHook(int32_t(ReadOperand(SecondMode(code[1]), code + 6, 4)));
    StoreOperand(dst, code + 2, 4, uint32_t(result));
    return 10;
}

unsigned VirtualMachine::ExecOut(const uint8_t* code) {
    uint32_t port = ReadOperand(FirstMode(code[1]), code + 2, 4);
    uint32_t value = ReadOperand(SecondMode(code[1]), code + 6, 4);
    OutputHook(int32_t(port), int32_t(value));
    return 10;
}

unsigned VirtualMachine::ExecJmp(const uint8_t* code) {
    m_registers[RP] = ReadOperand(OneOperandMode(OpLow(code[0])), code + 1, 4);
    if (!IsTarget(m_registers[RP])) {
        ErrorHook(ErrJumpTarget);
        return 5;
    }
    return 0;
}

unsigned VirtualMachine::ExecJpc(const uint8_t* code) {
    bool taken = (m_registers[RF] & OpLow(code[0]) & kFlagMask) != 0;
    if (taken) m_registers[RP] = ReadOperand(OneOperandMode(code[1]), code + 2, 4);
    if (!IsTarget(m_registers[RP])) ErrorHook(ErrJumpTarget);
    return taken ? 0 : 6;
}

// Pushes the return address p + 5, then jumps. The first failing check ends the instruction.
unsigned VirtualMachine::ExecCall(const uint8_t* code, uint32_t p) {
    uint32_t& rs = m_registers[RS];
    if (!IsPushSlot(rs)) {
        ErrorHook(ErrCall);
        return 5;
    }
    WriteMemory(rs, p + 5, 4);
    rs -= 4;
    return JumpAfterCallPush(code);
}

// The rest of CALL once its return address is stored. The target is read only now: a push that lands
// on the CALL's own bytes changes where it goes.
unsigned VirtualMachine::JumpAfterCallPush(const uint8_t* code) {
    if (!IsTarget(m_registers[RS])) {
        ErrorHook(ErrCall);
        return 5;
    }
    m_registers[RP] = ReadOperand(OneOperandMode(OpLow(code[0])), code + 1, 4);
    if (!IsTarget(m_registers[RP])) {
        ErrorHook(ErrCall);
        return 5;
    }
    return 0;
}

unsigned VirtualMachine::ExecRet() {
    uint32_t& rs = m_registers[RS];
    rs += 4;
    if (!IsSlot(rs)) {
        ErrorHook(ErrRetSlot);
        return 5;
    }
    m_registers[RP] = ReadMemory(rs, 4);
    if (!IsTarget(m_registers[RP])) {
        ErrorHook(ErrRetAddress);
        return 5;
    }
    return 0;
}

unsigned VirtualMachine::ExecCmp(const uint8_t* code) {
    unsigned type = OpLow(code[0]);
    unsigned width = TypeWidth(type);
    uint32_t a = ReadOperand(FirstMode(code[1]), code + 2, width);
    uint32_t b = ReadOperand(SecondMode(code[1]), code + 6, width);
    m_registers[RF] = (m_registers[RF] & ~kFlagMask) | CompareByType(type, a, b);
    return 10;
}

// dst := dst op src by type. Integer division of the most negative int by -1 wraps like the other
// int operations: the quotient is the most negative int and the remainder 0.
unsigned VirtualMachine::ExecCal(const uint8_t* code) {
    unsigned dstMode = FirstMode(code[1]);
    if (dstMode == ModeImmediate) {
        ErrorHook(ErrCalImmediateDest);
        return 10;
    }
    unsigned type = OpLow(code[0]);
    unsigned op = OperationOf(code[1]);
    if (type >= kTypeCount || op >= kOperationCount) return 10;
    unsigned width = kTypeWidths[type];
    uint32_t a = ReadOperand(dstMode, code + 2, width);
    uint32_t b = ReadOperand(SecondMode(code[1]), code + 6, width);
    uint32_t result;
    if (type == Float) {
        const float y = BitsFloat(b);
        if ((op == OpDiv || op == OpMod) && (y == 0.0f || std::isnan(y))) {
            ErrorHook(ErrDivideByZero);
            return 10;
        }
        if (op == OpMod) {
            ErrorHook(ErrFloatModulo);
            return 10;
        }
        result = FloatArithmetic(op, a, b);
    } else if (op <= OpMul) {
        result = WrapArith(op, a, b);
    } else if (b == 0) {
        ErrorHook(ErrDivideByZero);
        return 10;
    } else if (type == Int) {
        int32_t x = int32_t(a), y = int32_t(b);
        if (x == std::numeric_limits<int32_t>::min() && y == -1) result = op == OpDiv ? a : 0;
        else result = uint32_t(op == OpDiv ? x / y : x % y);
    } else {
        result = op == OpDiv ? a / b : a % b;
    }
    if (dstMode == ModeRegister && (code[2] & 7) == RS) {
        const uint32_t mask = WidthMask(width);
        const uint32_t oldRs = m_registers[RS];
        if (StackArithmeticOverflows(oldRs, (oldRs & ~mask) | (result & mask))) {
            ErrorHook(ErrStackSlot);
            return 10;
        }
        m_registers[RS] = (oldRs & ~mask) | (result & mask);
        return 10;
    }
    StoreOperand(dstMode, code + 2, width, result);
    return 10;
}

// Compiled frames make room for their locals with CAL int ADD rs,-n; that is where a deep recursion
// first runs into the program's data, before any push does.
bool VirtualMachine::StackArithmeticOverflows(uint32_t oldRs, uint32_t newRs) {
    if (newRs >= m_stackFloor) {
        m_ownStack = false;
        return false;
    }
    return !m_ownStack && newRs < oldRs;
}
