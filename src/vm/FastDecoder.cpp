#include "vm/FastDecoder.h"

#include "vm/InstructionSet.h"

using namespace isa;

namespace {

// Registers a fast handler may read: rp is not kept up to date inside the engine's loop.
bool Readable(unsigned reg) { return reg != RP; }
// Registers a fast handler may write: writes to rp and rs carry the plain interpreter's rules.
bool Writable(unsigned reg) { return reg != RP && reg != RS; }

DecodedOp Plain() {
    DecodedOp op;
    op.op = FastOp::Plain;
    op.length = 1;
    op.steps = 1;
    return op;
}

DecodedOp Make(FastOp kind, unsigned length) {
    DecodedOp op;
    op.op = kind;
    op.length = uint8_t(length);
    op.steps = 1;
    return op;
}

// The 4-byte source of PUSH (mode from its low nibble), as fused handlers read it.
bool PushSource(const uint8_t* code, Source& source, uint32_t& value) {
    const unsigned mode = oneOperandMode(opLow(code[0]));
    const uint32_t field = readU32(code + 1);
    switch (mode) {
    case ModeRegister: source = Source::Reg; value = code[1] & 7; return Readable(value);
    case ModeIndirect: source = Source::Ind; value = code[1] & 7; return Readable(value);
    case ModeImmediate: source = Source::Imm; value = field; return true;
    default: source = Source::Mem; value = field; return true;
    }
}

DecodedOp DecodePush(const uint8_t* code) {
    if (code[0] == kOpPushAll) return Plain();
    Source source;
    uint32_t value;
    if (!PushSource(code, source, value)) return Plain();
    static constexpr FastOp kinds[] = {FastOp::PushR, FastOp::PushI, FastOp::PushM, FastOp::PushInd};
    DecodedOp op = Make(kinds[unsigned(source)], 5);
    op.cond = uint8_t(source);
    op.a = value;
    op.ra = uint8_t(value & 7);
    return op;
}

DecodedOp DecodePop(const uint8_t* code) {
    if (code[0] == kOpPopAll || opLow(code[0]) != ModeRegister || !Writable(code[1] & 7)) return Plain();
    DecodedOp op = Make(FastOp::PopR, 5);
    op.ra = code[1] & 7;
    return op;
}

// LD of 4 bytes between registers and memory in the forms compiled code uses.
DecodedOp DecodeLd(const uint8_t* code) {
    if (typeWidth(opLow(code[0])) != 4) return Plain();
    const unsigned dst = firstMode(code[1]), src = secondMode(code[1]);
    const unsigned d = code[2] & 7, s = code[6] & 7;
    const uint32_t dstField = readU32(code + 2), srcField = readU32(code + 6);
    DecodedOp op;
    if (dst == ModeRegister && Writable(d)) {
        if (src == ModeRegister && Readable(s)) op = Make(FastOp::LdRR, 10);
        else if (src == ModeImmediate) op = Make(FastOp::LdRI, 10);
        else if (src == ModeDirect) op = Make(FastOp::LdRM, 10);
        else if (src == ModeIndirect && Readable(s)) op = Make(FastOp::LdRInd, 10);
        else return Plain();
    } else if (dst == ModeIndirect && Readable(d) && src == ModeRegister && Readable(s)) {
        op = Make(FastOp::LdIndR, 10);
    } else if (dst == ModeDirect && src == ModeRegister && Readable(s)) {
        op = Make(FastOp::LdMR, 10);
        op.a = dstField;
        op.rb = uint8_t(s);
        return op;
    } else {
        return Plain();
    }
    op.ra = uint8_t(d);
    op.rb = uint8_t(s);
    op.a = srcField;
    return op;
}

// The operands of a CMP or CAL whose first operand is a register and whose second is a register or an
// immediate: false when they are anything else. `writes` asks for a first register a fast handler may write.
bool RegisterForms(const uint8_t* code, bool writes, bool& immediate) {
    const unsigned first = firstMode(code[1]), second = secondMode(code[1]);
    const unsigned a = code[2] & 7, b = code[6] & 7;
    if (first != ModeRegister || !(writes ? Writable(a) : Readable(a))) return false;
    immediate = second == ModeImmediate;
    return immediate || (second == ModeRegister && Readable(b));
}

DecodedOp MakeRegisterForm(FastOp kind, const uint8_t* code) {
    DecodedOp op = Make(kind, 10);
    op.ra = code[2] & 7;
    op.rb = code[6] & 7;
    op.a = readU32(code + 6);
    return op;
}

DecodedOp DecodeCmp(const uint8_t* code) {
    const unsigned type = opLow(code[0]);
    bool immediate = false;
    if (!RegisterForms(code, false, immediate)) return Plain();
    if (type == Int) return MakeRegisterForm(immediate ? FastOp::CmpIntRI : FastOp::CmpIntRR, code);
    if (type == Dword) return MakeRegisterForm(immediate ? FastOp::CmpDwordRI : FastOp::CmpDwordRR, code);
    if (type == Float && !immediate) return MakeRegisterForm(FastOp::CmpFloatRR, code);
    return Plain();
}

// CAL int with a register destination, and CAL float between registers.
DecodedOp DecodeCal(const uint8_t* code) {
    static constexpr FastOp kIntRR[] = {FastOp::AddRR, FastOp::SubRR, FastOp::MulRR, FastOp::DivRR, FastOp::ModRR};
    static constexpr FastOp kIntRI[] = {FastOp::AddRI, FastOp::SubRI, FastOp::MulRI, FastOp::DivRI, FastOp::ModRI};
    static constexpr FastOp kFloatRR[] = {FastOp::FAddRR, FastOp::FSubRR, FastOp::FMulRR, FastOp::FDivRR};
    const unsigned type = opLow(code[0]), operation = operationOf(code[1]);
    bool immediate = false;
    if (operation >= kOperationCount || !RegisterForms(code, true, immediate)) return Plain();
    if (type == Int) return MakeRegisterForm(immediate ? kIntRI[operation] : kIntRR[operation], code);
    if (type == Float && !immediate && operation < 4) return MakeRegisterForm(kFloatRR[operation], code);
    return Plain();
}

// JMP, JPC and CALL to a fixed target inside memory; the plain interpreter reports the others.
DecodedOp DecodeJump(const uint8_t* code, uint32_t size) {
    const OpClass cls = opClass(code[0]);
    const bool jpc = cls == ClassJpc;
    const unsigned mode = oneOperandMode(jpc ? code[1] : opLow(code[0]));
    const uint32_t target = readU32(code + (jpc ? 2 : 1));
    if (mode != ModeImmediate || uint64_t(target) + 1 >= size) return Plain();
    DecodedOp op = Make(jpc ? FastOp::Jpc : cls == ClassJmp ? FastOp::Jmp : FastOp::Call, jpc ? 6 : 5);
    op.a = target;
    op.cond = uint8_t(opLow(code[0]) & kFlagMask);
    return op;
}

DecodedOp DecodeOne(const uint8_t* code, uint32_t size) {
    switch (opClass(code[0])) {
    case ClassNoop: return Make(FastOp::Noop, 1);
    case ClassLd: return DecodeLd(code);
    case ClassPush: return DecodePush(code);
    case ClassPop: return DecodePop(code);
    case ClassJmp: case ClassJpc: case ClassCall: return DecodeJump(code, size);
    case ClassRet: return Make(FastOp::Ret, 1);
    case ClassCmp: return DecodeCmp(code);
    case ClassCal: return DecodeCal(code);
    case ClassExit: return Make(FastOp::Exit, 1);
    default: return Plain();  // IN, OUT, classes C-E
    }
}

bool IsPush(FastOp op) { return op >= FastOp::PushR && op <= FastOp::PushInd; }
bool IsCmp(FastOp op) { return op >= FastOp::CmpIntRR && op <= FastOp::CmpFloatRR; }

// Joins `first` with the instructions after it when they form one of the compiler's idioms.
DecodedOp Fuse(DecodedOp first, const uint8_t* memory, uint32_t size, uint32_t address) {
    auto next = [&](uint32_t offset) {
        const uint64_t at = uint64_t(address) + offset;
        return at + kMaxInstructionLength <= size ? DecodeOne(memory + at, size) : Plain();
    };
    if (IsPush(first.op)) {
        const DecodedOp second = next(5);
        if (second.op == FastOp::PopR) {
            first.op = FastOp::PushPop;
            first.rc = second.ra;
            first.length = 10;
            first.steps = 2;
        } else if (IsPush(second.op)) {
            const DecodedOp third = next(10), fourth = next(15);
            if (third.op != FastOp::PopR || fourth.op != FastOp::PopR) return first;
            first.op = FastOp::PushPushPopPop;
            first.cond = uint8_t(first.cond | (second.cond << 4));
            first.b = second.a;
            first.rc = third.ra;
            first.rd = fourth.ra;
            first.length = 20;
            first.steps = 4;
        }
    } else if (IsCmp(first.op)) {
        const DecodedOp second = next(10);
        if (second.op != FastOp::Jpc) return first;
        first.rc = uint8_t(first.op);  // the compare to make
        first.op = FastOp::CmpJpc;
        first.cond = second.cond;
        first.b = second.a;
        first.length = 16;
        first.steps = 2;
    } else if (first.op == FastOp::LdRI) {
        const DecodedOp second = next(10);
        if (second.op != FastOp::LdIndR || second.ra != first.ra) return first;
        first.op = FastOp::LdRIStoreInd;
        first.rb = second.rb;
        first.length = 20;
        first.steps = 2;
    }
    return first;
}

}  // namespace

DecodedOp DecodeFast(const uint8_t* memory, uint32_t size, uint32_t address) {
    if (uint64_t(address) + kMaxInstructionLength > size) return Plain();
    return Fuse(DecodeOne(memory + address, size), memory, size, address);
}
