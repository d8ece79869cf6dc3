// The step of the embedded machine: one dispatch on the class nibble, each class a short function.
#include "embedded/EmbeddedMachine.h"

#include <math.h>
#include <string.h>

#include "embedded/EmbeddedNumberText.h"
#include "embedded/EmbeddedState.h"
#include "vm/InstructionSet.h"

using namespace isa;

EmbeddedState g_embeddedState;

namespace {

constexpr EmbeddedState& s = g_embeddedState;

constexpr uint32_t WidthMask(unsigned width) { return width >= 4 ? 0xFFFFFFFFu : (uint32_t(1) << (8 * width)) - 1; }

uint32_t Field(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// ---- memory, bounded byte by byte: what lies outside reads 0 and is not written ---------------

uint32_t ReadMemory(uint32_t address, unsigned width) {
    uint32_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        uint32_t at = address + i;
        if (at >= address && at < s.memorySize) value |= uint32_t(s.memory[at]) << (8 * i);
    }
    return value;
}

void WriteMemory(uint32_t address, uint32_t value, unsigned width) {
    for (unsigned i = 0; i < width; ++i) {
        uint32_t at = address + i;
        if (at >= address && at < s.memorySize) s.memory[at] = uint8_t(value >> (8 * i));
    }
}

// A valid slot: its four bytes lie inside memory. A valid target: below N - 1.
bool IsSlot(uint32_t a) { return s.memorySize >= 4 && a <= s.memorySize - 4; }
bool IsTarget(uint32_t a) { return a < s.memorySize - 1; }
// The stack may not grow below the bottom of its area (when the image has one), unless the program
// has placed rs there itself.
bool BelowFloor(uint32_t rs) { return !s.ownStack && rs < s.stackFloor; }

// ---- operands: register fields use the low three bits of their first byte ---------------------

uint32_t ReadOperand(unsigned mode, const uint8_t* field, unsigned width) {
    switch (mode) {
    case ModeRegister: return s.registers[field[0] & 7] & WidthMask(width);
    case ModeIndirect: return ReadMemory(s.registers[field[0] & 7], width);
    case ModeImmediate: return Field(field) & WidthMask(width);
    default: return ReadMemory(Field(field), width);
    }
}

// A sub-word store into a register keeps its upper bytes. Callers refuse mode 2 first.
void StoreOperand(unsigned mode, const uint8_t* field, unsigned width, uint32_t value) {
    uint32_t mask = WidthMask(width);
    switch (mode) {
    case ModeRegister: {
        uint32_t& reg = s.registers[field[0] & 7];
        reg = (reg & ~mask) | (value & mask);
        break;
    }
    case ModeIndirect: WriteMemory(s.registers[field[0] & 7], value, width); break;
    default: WriteMemory(Field(field), value, width); break;
    }
}

bool IsRegisterRs(unsigned mode, const uint8_t* field) { return mode == ModeRegister && (field[0] & 7) == RS; }

// ---- the classes; each returns how far rp advances when it did not write rp itself -----------

unsigned ExecLd(const uint8_t* code) {
    unsigned dst = FirstMode(code[1]);
    if (dst == ModeImmediate) {
        EmbeddedMachine::ReportError(ErrImmediateDest);
        return 10;
    }
    unsigned width = TypeWidth(OpLow(code[0]));
    StoreOperand(dst, code + 2, width, ReadOperand(SecondMode(code[1]), code + 6, width));
    // Loading rs below the stack area makes a stack of the program's own, unchecked until rs is
    // loaded back into the area.
    if (IsRegisterRs(dst, code + 2)) s.ownStack = s.registers[RS] < s.stackFloor;
    return 10;
}

// One push of the stack machinery: 1002 (or the caller's code) when rs is no slot or below the floor.
bool Push(uint32_t value, int32_t error) {
    uint32_t& rs = s.registers[RS];
    if (!IsSlot(rs) || BelowFloor(rs)) {
        EmbeddedMachine::ReportError(error);
        return false;
    }
    WriteMemory(rs, value, 4);
    rs -= 4;
    return true;
}

unsigned ExecPush(const uint8_t* code) {
    Push(ReadOperand(OneOperandMode(OpLow(code[0])), code + 1, 4), ErrStackSlot);
    return 5;
}

unsigned ExecPop(const uint8_t* code) {
    uint32_t& rs = s.registers[RS];
    rs += 4;
    unsigned mode = OneOperandMode(OpLow(code[0]));
    if (!IsSlot(rs)) EmbeddedMachine::ReportError(ErrStackSlot);
    else if (mode == ModeImmediate) EmbeddedMachine::ReportError(ErrImmediateDest);
    else StoreOperand(mode, code + 1, 4, ReadMemory(rs, 4));
    return 5;
}

// Pushes rp, rf, rs, rb, r0..r3; the value pushed for rs is its value at that moment.
unsigned ExecPushAll() {
    for (int i = 0; i < kRegisterCount; ++i)
        if (!Push(s.registers[i], ErrStackSlot)) break;
    return kAllLength;
}

// Pops r3 first and rp last; rp's slot is discarded so that execution goes on after the POP ALL.
unsigned ExecPopAll() {
    for (int i = kRegisterCount - 1; i >= 0; --i) {
        uint32_t& rs = s.registers[RS];
        rs += 4;
        if (!IsSlot(rs)) {
            EmbeddedMachine::ReportError(ErrStackSlot);
            break;
        }
        if (i != RP) s.registers[i] = ReadMemory(rs, 4);
    }
    return kAllLength;
}

unsigned ExecIn(const uint8_t* code) {
    unsigned dst = FirstMode(code[1]);
    if (dst == ModeImmediate) {
        EmbeddedMachine::ReportError(ErrImmediateDest);
        return 10;
    }
    int32_t result = EmbeddedInputService(int32_t(ReadOperand(SecondMode(code[1]), code + 6, 4)));
    StoreOperand(dst, code + 2, 4, uint32_t(result));
    return 10;
}

unsigned ExecOut(const uint8_t* code) {
    uint32_t port = ReadOperand(FirstMode(code[1]), code + 2, 4);
    uint32_t value = ReadOperand(SecondMode(code[1]), code + 6, 4);
    EmbeddedOutputService(int32_t(port), int32_t(value));
    return 10;
}

unsigned ExecJmp(const uint8_t* code) {
    s.registers[RP] = ReadOperand(OneOperandMode(OpLow(code[0])), code + 1, 4);
    if (IsTarget(s.registers[RP])) return 0;
    EmbeddedMachine::ReportError(ErrJumpTarget);
    return 5;
}

unsigned ExecJpc(const uint8_t* code) {
    bool taken = (s.registers[RF] & OpLow(code[0]) & kFlagMask) != 0;
    if (taken) s.registers[RP] = ReadOperand(OneOperandMode(code[1]), code + 2, 4);
    if (!IsTarget(s.registers[RP])) EmbeddedMachine::ReportError(ErrJumpTarget);
    return taken ? 0 : 6;
}

// Pushes the return address p + 5, then jumps. The first failing check ends the instruction.
unsigned ExecCall(const uint8_t* code, uint32_t p) {
    if (!Push(p + 5, ErrCall)) return 5;
    if (!IsTarget(s.registers[RS])) {
        EmbeddedMachine::ReportError(ErrCall);
        return 5;
    }
    s.registers[RP] = ReadOperand(OneOperandMode(OpLow(code[0])), code + 1, 4);
    if (IsTarget(s.registers[RP])) return 0;
    EmbeddedMachine::ReportError(ErrCall);
    return 5;
}

unsigned ExecRet() {
    uint32_t& rs = s.registers[RS];
    rs += 4;
    if (!IsSlot(rs)) {
        EmbeddedMachine::ReportError(ErrRetSlot);
        return 5;
    }
    s.registers[RP] = ReadMemory(rs, 4);
    if (IsTarget(s.registers[RP])) return 0;
    EmbeddedMachine::ReportError(ErrRetAddress);
    return 5;
}

template <typename T>
uint32_t Compare(T a, T b) { return a == b ? kFlagEqual : (a < b ? kFlagBelow : kFlagAbove); }

// Bit 0 equal, bit 1 below, bit 2 above; a NaN on either side of a float compare gives 3.
uint32_t CompareByType(unsigned type, uint32_t a, uint32_t b) {
    switch (type) {
    case Dword: case Word: case Byte: return Compare(a, b);  // operands are already cut to the width
    case Int: return Compare(int32_t(a), int32_t(b));
    case Float: {
        float x = WordToFloat(a), y = WordToFloat(b);
        return isnan(x) || isnan(y) ? kFlagEqual | kFlagBelow : Compare(x, y);
    }
    default: return 0;
    }
}

unsigned ExecCmp(const uint8_t* code) {
    unsigned type = OpLow(code[0]);
    unsigned width = TypeWidth(type);
    uint32_t a = ReadOperand(FirstMode(code[1]), code + 2, width);
    uint32_t b = ReadOperand(SecondMode(code[1]), code + 6, width);
    s.registers[RF] = (s.registers[RF] & ~kFlagMask) | CompareByType(type, a, b);
    return 10;
}

// dst op src for floats; false (with the error reported) when the operation is refused.
bool FloatArithmetic(unsigned op, uint32_t a, uint32_t b, uint32_t& result) {
    float x = WordToFloat(a), y = WordToFloat(b);
    if ((op == OpDiv || op == OpMod) && (y == 0.0f || isnan(y))) {
        EmbeddedMachine::ReportError(ErrDivideByZero);
        return false;
    }
    if (op == OpMod) {
        EmbeddedMachine::ReportError(ErrFloatModulo);
        return false;
    }
    result = FloatToWord(op == OpAdd ? x + y : op == OpSub ? x - y : op == OpMul ? x * y : x / y);
    return true;
}

// dst op src for the integer types, wrapping. The most negative int divided by -1 wraps too: the
// quotient is the most negative int and the remainder 0.
bool IntegerArithmetic(unsigned type, unsigned op, uint32_t a, uint32_t b, uint32_t& result) {
    if (op == OpAdd) result = a + b;
    else if (op == OpSub) result = a - b;
    else if (op == OpMul) result = a * b;
    else if (b == 0) {
        EmbeddedMachine::ReportError(ErrDivideByZero);
        return false;
    } else if (type != Int) result = op == OpDiv ? a / b : a % b;
    else if (a == 0x80000000u && b == 0xFFFFFFFFu) result = op == OpDiv ? a : 0;
    else result = uint32_t(op == OpDiv ? int32_t(a) / int32_t(b) : int32_t(a) % int32_t(b));
    return true;
}

unsigned ExecCal(const uint8_t* code) {
    unsigned dstMode = FirstMode(code[1]);
    if (dstMode == ModeImmediate) {
        EmbeddedMachine::ReportError(ErrCalImmediateDest);
        return 10;
    }
    unsigned type = OpLow(code[0]);
    unsigned op = OperationOf(code[1]);
    if (type >= kTypeCount || op >= kOperationCount) return 10;
    unsigned width = kTypeWidths[type];
    uint32_t a = ReadOperand(dstMode, code + 2, width);
    uint32_t b = ReadOperand(SecondMode(code[1]), code + 6, width);
    uint32_t result;
    bool done = type == Float ? FloatArithmetic(op, a, b, result) : IntegerArithmetic(type, op, a, b, result);
    if (!done) return 10;
    if (IsRegisterRs(dstMode, code + 2)) {
        // Arithmetic that takes rs from the stack area to below it is a stack overflow.
        uint32_t before = s.registers[RS];
        uint32_t after = (before & ~WidthMask(width)) | (result & WidthMask(width));
        if (!BelowFloor(before) && BelowFloor(after)) {
            EmbeddedMachine::ReportError(ErrStackSlot);
            return 10;
        }
    }
    StoreOperand(dstMode, code + 2, width, result);
    return 10;
}

uint32_t CopyText(char* out, const char* text) {
    uint32_t n = uint32_t(strlen(text));
    memcpy(out, text, n + 1);
    return n;
}

}  // namespace

// ---- the run's interface ----------------------------------------------------------------------

void EmbeddedMachine::SetOutputList(const EmbeddedHost* host) { s.outputList = host; }

void EmbeddedMachine::ResetStrings() {
    s.strings.Reset();
    s.errorCode = 0;
}

int64_t EmbeddedMachine::ImageMemorySize(const uint8_t* file, uint32_t length) {
    if (length < kImageHeaderBytes) return -1;
    uint32_t size = Field(file + kImageRegisterBytes);
    return uint64_t(size) + kImageHeaderBytes == length ? int64_t(size) : -1;
}

int32_t EmbeddedMachine::Load(const uint8_t* file, uint32_t length, uint8_t* memory, uint32_t capacity) {
    int64_t size = ImageMemorySize(file, length);
    if (size < 2 || size > int64_t(capacity)) return -1;
    for (int i = 0; i < kRegisterCount; ++i) s.registers[i] = Field(file + 4 * i);
    memcpy(memory, file + kImageHeaderBytes, size_t(size));
    s.memory = memory;
    s.memorySize = uint32_t(size);
    // A floor only for an image whose stack starts above its bottom, as an assembled one does.
    s.stackFloor = s.registers[RB] <= s.registers[RS] ? s.registers[RB] : 0;
    s.ownStack = false;
    return 0;
}

void EmbeddedMachine::ReleaseMemory() {
    s.memory = nullptr;
    s.memorySize = 0;
}

void EmbeddedMachine::ClearStop() {
    s.stopFlag = 0;
    s.failed = false;
}

bool EmbeddedMachine::Stopped() { return s.stopFlag != 0; }
bool EmbeddedMachine::Failed() { return s.failed; }

void EmbeddedMachine::ReportError(int32_t code) {
    static constexpr const char kPrefix[] = "运行错误，错误代码code=";
    s.errorCode = code;
    uint32_t n = CopyText(s.line, kPrefix);
    n += FormatInt(s.line + n, code);
    n += CopyText(s.line + n, "!");
    if (s.outputList) s.outputList->addLine(s.outputList->context, s.line, n);
    s.stopFlag = 1;
    s.failed = true;
}

uint32_t EmbeddedMachine::FormatRunTime(char* out, int32_t milliseconds) {
    uint32_t n = CopyText(out, "本次运行耗时");
    n += FormatInt(out + n, milliseconds);
    return n + CopyText(out + n, " ms");
}

uint32_t EmbeddedMachine::RunSteps(bool (*stopRequested)(const void* context), const void* context) {
    const EmbeddedHost* host = s.outputList;
    const uint32_t start = host ? host->milliseconds(host->context) : 0;
    ClearStop();
    while (!Stopped() && !(stopRequested && stopRequested(context))) Step();
    return host ? host->milliseconds(host->context) - start : 0;
}

uint32_t EmbeddedMachine::Register(unsigned index) { return s.registers[index & 7]; }
int32_t EmbeddedMachine::ErrorCode() { return s.errorCode; }
uint32_t EmbeddedMachine::StackFloor() { return s.stackFloor; }
const StringSlotTable& EmbeddedMachine::Strings() { return s.strings; }

// ---- the step ---------------------------------------------------------------------------------

void EmbeddedMachine::Step() {
    const uint32_t p = s.registers[RP];
    s.stopFlag = 0;
    if (p >= s.memorySize) {  // nothing to fetch: the program ran off its memory
        ReportError(ErrFetch);
        return;
    }
    // The instruction's bytes, read in place; near the end of memory through a zero-padded copy.
    uint8_t padded[kMaxInstructionLength] = {};
    const uint8_t* code = s.memory + p;
    if (s.memorySize - p < kMaxInstructionLength) {
        memcpy(padded, code, s.memorySize - p);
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
    case ClassExit: s.stopFlag = 1; advance = 1; break;
    default: advance = 0; break;  // classes C-E do nothing and do not advance
    }
    if (s.registers[RP] == p) s.registers[RP] = p + advance;
}
