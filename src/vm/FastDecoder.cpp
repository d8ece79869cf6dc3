#include "vm/FastDecoder.h"

#include "vm/InstructionSet.h"
#include "vm/ServiceNumbers.h"

using namespace isa;

namespace {

// Registers a fast handler may read: rp is not kept up to date inside the engine's loop.
bool Readable(unsigned reg) { return reg != RP; }
// Registers a fast handler may write: writes to rp and rs carry the plain interpreter's rules.
bool Writable(unsigned reg) { return reg != RP && reg != RS; }
// A fixed address whose 4 bytes lie inside memory: the handlers read and write it without a check.
bool Inside(uint32_t address, uint32_t size) { return uint64_t(address) + 4 <= size; }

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
bool PushSource(const uint8_t* code, uint32_t size, Source& source, uint32_t& value) {
    const unsigned mode = OneOperandMode(OpLow(code[0]));
    const uint32_t field = ReadU32(code + 1);
    switch (mode) {
    case ModeRegister: source = Source::Reg; value = code[1] & 7; return Readable(value);
    case ModeIndirect: source = Source::Ind; value = code[1] & 7; return Readable(value);
    case ModeImmediate: source = Source::Imm; value = field; return true;
    default: source = Source::Mem; value = field; return Inside(field, size);
    }
}

DecodedOp DecodePush(const uint8_t* code, uint32_t size) {
    if (code[0] == kOpPushAll) return Plain();
    Source source;
    uint32_t value;
    if (!PushSource(code, size, source, value)) return Plain();
    static constexpr FastOp kinds[] = {FastOp::PushR, FastOp::PushI, FastOp::PushM, FastOp::PushInd};
    DecodedOp op = Make(kinds[unsigned(source)], 5);
    op.cond = uint8_t(source);
    op.a = value;
    op.ra = uint8_t(value & 7);
    return op;
}

DecodedOp DecodePop(const uint8_t* code) {
    if (code[0] == kOpPopAll || OpLow(code[0]) != ModeRegister || !Writable(code[1] & 7)) return Plain();
    DecodedOp op = Make(FastOp::PopR, 5);
    op.ra = code[1] & 7;
    return op;
}

// LD of 4 bytes between registers and memory in the forms compiled code uses.
DecodedOp DecodeLd(const uint8_t* code, uint32_t size) {
    if (TypeWidth(OpLow(code[0])) != 4) return Plain();
    const unsigned dst = FirstMode(code[1]), src = SecondMode(code[1]);
    const unsigned d = code[2] & 7, s = code[6] & 7;
    const uint32_t dstField = ReadU32(code + 2), srcField = ReadU32(code + 6);
    DecodedOp op;
    if (dst == ModeRegister && d == RS && src == ModeRegister && Readable(s)) {
        op = Make(FastOp::LdRsR, 10);  // a compiled frame's LD int rs,rb
    } else if (dst == ModeRegister && Writable(d)) {
        if (src == ModeRegister && Readable(s)) op = Make(FastOp::LdRR, 10);
        else if (src == ModeImmediate) op = Make(FastOp::LdRI, 10);
        else if (src == ModeDirect && Inside(srcField, size)) op = Make(FastOp::LdRM, 10);
        else if (src == ModeIndirect && Readable(s)) op = Make(FastOp::LdRInd, 10);
        else return Plain();
    } else if (dst == ModeIndirect && Readable(d) && src == ModeRegister && Readable(s)) {
        op = Make(FastOp::LdIndR, 10);
    } else if (dst == ModeDirect && Inside(dstField, size) && src == ModeRegister && Readable(s)) {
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
    const unsigned first = FirstMode(code[1]), second = SecondMode(code[1]);
    const unsigned a = code[2] & 7, b = code[6] & 7;
    if (first != ModeRegister || !(writes ? Writable(a) : Readable(a))) return false;
    immediate = second == ModeImmediate;
    return immediate || (second == ModeRegister && Readable(b));
}

DecodedOp MakeRegisterForm(FastOp kind, const uint8_t* code) {
    DecodedOp op = Make(kind, 10);
    op.ra = code[2] & 7;
    op.rb = code[6] & 7;
    op.a = ReadU32(code + 6);
    return op;
}

DecodedOp DecodeCmp(const uint8_t* code) {
    const unsigned type = OpLow(code[0]);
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
    const unsigned type = OpLow(code[0]), operation = OperationOf(code[1]);
    if (type == Int && (operation == OpAdd || operation == OpSub) && FirstMode(code[1]) == ModeRegister &&
        (code[2] & 7) == RS && SecondMode(code[1]) == ModeImmediate) {
        DecodedOp op = Make(FastOp::AddRsI, 10);  // a compiled frame's CAL int ADD rs,-n
        op.a = operation == OpAdd ? ReadU32(code + 6) : 0u - ReadU32(code + 6);
        return op;
    }
    bool immediate = false;
    if (operation >= kOperationCount || !RegisterForms(code, true, immediate)) return Plain();
    if (type == Int) return MakeRegisterForm(immediate ? kIntRI[operation] : kIntRR[operation], code);
    if (type == Float && !immediate && operation < 4) return MakeRegisterForm(kFloatRR[operation], code);
    return Plain();
}

// JMP, JPC and CALL to a fixed target inside memory; the plain interpreter reports the others.
DecodedOp DecodeJump(const uint8_t* code, uint32_t size) {
    const OpClass cls = ClassOf(code[0]);
    const bool jpc = cls == ClassJpc;
    const unsigned mode = OneOperandMode(jpc ? code[1] : OpLow(code[0]));
    const uint32_t target = ReadU32(code + (jpc ? 2 : 1));
    if (mode != ModeImmediate || uint64_t(target) + 1 >= size) return Plain();
    DecodedOp op = Make(jpc ? FastOp::Jpc : cls == ClassJmp ? FastOp::Jmp : FastOp::Call, jpc ? 6 : 5);
    op.a = target;
    op.cond = uint8_t(OpLow(code[0]) & kFlagMask);
    return op;
}

// IN r,service with a constant service number: the service itself is the machine's InputHook. The
// register goes in rg and the number in b, where the runs that end in an IN keep them too.
DecodedOp DecodeIn(const uint8_t* code) {
    if (FirstMode(code[1]) != ModeRegister || !Writable(code[2] & 7) || SecondMode(code[1]) != ModeImmediate)
        return Plain();
    DecodedOp op = Make(FastOp::InR, 10);
    op.rg = code[2] & 7;
    op.b = ReadU32(code + 6);
    return op;
}


DecodedOp DecodeOne(const uint8_t* code, uint32_t size) {
    switch (ClassOf(code[0])) {
    case ClassNoop: return Make(FastOp::Noop, 1);
    case ClassLd: return DecodeLd(code, size);
    case ClassPush: return DecodePush(code, size);
    case ClassPop: return DecodePop(code);
    case ClassJmp: case ClassJpc: case ClassCall: return DecodeJump(code, size);
    case ClassRet: return Make(FastOp::Ret, 1);
    case ClassCmp: return DecodeCmp(code);
    case ClassCal: return DecodeCal(code);
    case ClassExit: return Make(FastOp::Exit, 1);
    case ClassIn: return DecodeIn(code);
    default: return Plain();  // OUT, classes C-E
    }
}

bool IsPush(FastOp op) { return op >= FastOp::PushR && op <= FastOp::PushInd; }
bool IsCmp(FastOp op) { return op >= FastOp::CmpIntRR && op <= FastOp::CmpFloatRR; }
bool IsArithmeticRR(FastOp op) {
    switch (op) {
    case FastOp::AddRR: case FastOp::SubRR: case FastOp::MulRR: case FastOp::DivRR: case FastOp::ModRR:
    case FastOp::FAddRR: case FastOp::FSubRR: case FastOp::FMulRR: case FastOp::FDivRR: return true;
    default: return false;
    }
}

// The instructions after the one at `address`, decoded one by one (never fused) for the idiom matchers.
class Following {
public:
    Following(const uint8_t* memory, uint32_t size, uint32_t address) : m_memory(memory), m_size(size), m_address(address) {}
    // The instruction `offset` bytes on; Plain when its bytes would reach past the end of memory.
    DecodedOp At(uint32_t offset) const {
        const uint64_t at = uint64_t(m_address) + offset;
        return at + kMaxInstructionLength <= m_size ? DecodeOne(m_memory + at, m_size) : Plain();
    }
    uint32_t Address(uint32_t offset) const { return m_address + offset; }
    uint32_t MemorySize() const { return m_size; }
    // The same view from `offset` bytes on.
    Following After(uint32_t offset) const { return Following(m_memory, m_size, m_address + offset); }

private:
    const uint8_t* m_memory;
    uint32_t m_size;
    uint32_t m_address;
};

DecodedOp Fused(DecodedOp op, FastOp kind, unsigned length, unsigned steps) {
    op.op = kind;
    op.length = uint8_t(length);
    op.steps = uint8_t(steps);
    return op;
}

// Lengthens `op`'s run by the `instructions` in the `bytes` after it.
void Lengthen(DecodedOp& op, unsigned bytes, unsigned instructions) {
    op.length = uint8_t(op.length + bytes);
    op.steps = uint8_t(op.steps + instructions);
}

// LD r,s / IN t,service, `offset` bytes on, joined to `op`'s run: false when the bytes there are not that.
bool FuseLoadAndService(DecodedOp& op, const Following& next, uint32_t offset) {
    const DecodedOp load = next.At(offset), service = next.At(offset + 10);
    if (load.op != FastOp::LdRR || service.op != FastOp::InR) return false;
    op.ra = load.ra;
    op.rb = load.rb;
    op.rg = service.rg;
    op.b = service.b;
    Lengthen(op, 20, 2);
    return true;
}

// A JMP to a fixed target right after a store into a variable (the last statement of a loop's body,
// then the jump back to its head) joins the store's run: `length` bytes on from `op`'s address.
void FuseJumpAfterStore(DecodedOp& op, const Following& next) {
    const DecodedOp jmp = next.At(op.length);
    if (jmp.op != FastOp::Jmp) return;
    op.cond2 = 1;
    op.d = jmp.a;
    Lengthen(op, 5, 1);
}

// After a binary operation whose result is in `result`, the compiler stores it into a variable:
//       PUSH result / POP r / LD s,address / LD [s],t
// True, with the store's registers and address in `op`, when the bytes `offset` on hold that store.
bool FuseStoreTail(DecodedOp& op, unsigned result, const Following& next, uint32_t offset) {
    const DecodedOp push = next.At(offset), pop = next.At(offset + 5);
    const DecodedOp address = next.At(offset + 10), store = next.At(offset + 20);
    const bool shape = push.op == FastOp::PushR && push.a == result && pop.op == FastOp::PopR &&
                       address.op == FastOp::LdRI && Inside(address.a, next.MemorySize()) && store.op == FastOp::LdIndR &&
                       store.ra == address.ra;
    if (!shape) return false;
    op.rf = pop.ra;
    op.rg = address.ra;
    op.c = address.a;
    op.rh = store.rb;
    Lengthen(op, 30, 4);
    FuseJumpAfterStore(op, next);
    return true;
}

// PUSH x / POP r, and after it either POP s / CAL T op s,r (PopBinOp) or LD s,address / LD [s],t
// (PushStore); else the plain pair.
DecodedOp FusePushPop(DecodedOp push, const DecodedOp& pop, const Following& next) {
    DecodedOp op = Fused(push, FastOp::PushPop, 10, 2);
    op.rc = pop.ra;
    const DecodedOp third = next.At(10);
    if (third.op == FastOp::PopR && third.ra != pop.ra) {
        op = Fused(op, FastOp::PushPopPop, 15, 3);
        op.rd = third.ra;
        if (FuseLoadAndService(op, next, 15)) {
            op.op = op.b == uint32_t(services::InIntToFloat) ? FastOp::PushPopPopLdIntToFloat : FastOp::PushPopPopLdIn;
            return op;
        }
        const DecodedOp cal = next.At(15);
        if (!IsArithmeticRR(cal.op) || cal.ra != third.ra || cal.rb != pop.ra) return op;
        op = Fused(op, FastOp::PopBinOp, 25, 4);
        op.ra = uint8_t(cal.op);
        if (FuseStoreTail(op, op.rd, next, 25)) op.op = FastOp::PopBinOpStore;
        return op;
    }
    if (third.op == FastOp::LdRI) {
        const DecodedOp store = next.At(20);
        if (store.op != FastOp::LdIndR || store.ra != third.ra || !Inside(third.a, next.MemorySize())) return op;
        op = Fused(op, FastOp::PushStore, 30, 4);
        op.rd = third.ra;
        op.b = third.a;
        op.rb = store.rb;
        FuseJumpAfterStore(op, next);
        return op;
    }
    return op;
}

DecodedOp FuseTestAsBranch(DecodedOp compare, const DecodedOp& jpc, const Following& next);

bool IsRegisterCompare(FastOp op) {
    return op == FastOp::CmpIntRR || op == FastOp::CmpDwordRR || op == FastOp::CmpFloatRR;
}

// PUSH x / PUSH y / POP r / POP s (in `pair`), then CMP s,r turned into 0 or 1 and branched on: the
// head of most WHILE loops and IFs.
DecodedOp FusePairTest(DecodedOp pair, const DecodedOp& compare, const Following& next) {
    if (compare.ra != pair.rd || compare.rb != pair.rc) return pair;
    const Following rest = next.After(20);
    const DecodedOp test = FuseTestAsBranch(compare, rest.At(10), rest);
    if (test.op != FastOp::TestAsBranch) return pair;
    DecodedOp op = Fused(pair, FastOp::PairTestAsBranch, 20 + test.length, 4 + test.steps);
    op.ra = test.rc;  // the compare to make
    op.cond2 = test.cond;
    op.re = test.rd;
    op.c = test.b;
    return op;
}

// PUSH x / PUSH y; with POP r / POP s after them; and CAL T op s,r after those when there is one.
DecodedOp FusePushPush(DecodedOp first, const DecodedOp& second, const Following& next) {
    DecodedOp op = Fused(first, FastOp::PushPush, 10, 2);
    op.cond = uint8_t(first.cond | (second.cond << 4));
    op.b = second.a;
    const DecodedOp third = next.At(10), fourth = next.At(15);
    if (third.op != FastOp::PopR || fourth.op != FastOp::PopR) return op;
    op = Fused(op, FastOp::PushPushPopPop, 20, 4);
    op.rc = third.ra;
    op.rd = fourth.ra;
    if (third.ra == fourth.ra) return op;
    const DecodedOp cal = next.At(20);
    if (IsRegisterCompare(cal.op)) return FusePairTest(op, cal, next);
    if (!IsArithmeticRR(cal.op) || cal.ra != fourth.ra || cal.rb != third.ra) return op;
    op = Fused(op, FastOp::BinOp, 30, 5);
    op.ra = uint8_t(cal.op);
    if (FuseStoreTail(op, op.rd, next, 30)) op.op = FastOp::BinOpStore;
    return op;
}

// How the compiler turns a comparison into a value and tests it:
//       CMP a,b / JPC c L1 / PUSH 1 / JMP L2 / L1: PUSH 0 / L2: POP r / CMP int r,0 / JPC d target
// One op covers all eight; the two compares' conditions sit in cond's low and high nibble.
DecodedOp FuseTestAsBranch(DecodedOp compare, const DecodedOp& jpc, const Following& next) {
    const DecodedOp one = next.At(16), jmp = next.At(21), zero = next.At(26), pop = next.At(31);
    const DecodedOp test = next.At(36), branch = next.At(46);
    const bool shape = jpc.a == next.Address(26) && one.op == FastOp::PushI && one.a == 1 && jmp.op == FastOp::Jmp &&
                       jmp.a == next.Address(31) && zero.op == FastOp::PushI && zero.a == 0 && pop.op == FastOp::PopR &&
                       test.op == FastOp::CmpIntRI && test.ra == pop.ra && test.a == 0 && branch.op == FastOp::Jpc;
    if (!shape) return compare;
    DecodedOp op = Fused(compare, FastOp::TestAsBranch, 52, 7);
    op.rc = uint8_t(compare.op);
    op.rd = pop.ra;
    op.cond = uint8_t(jpc.cond | (branch.cond << 4));
    op.b = branch.a;
    return op;
}

// How the compiler finds an array element: the index in r is clamped to the last element, scaled and
// added to the array's address in s:
//       CMP dword r,N / JPC B L / LD int r,N-1 / L: LD int s,array / CAL int MUL r,4 / CAL int ADD s,r
DecodedOp FuseIndexAddress(const DecodedOp& compare, const DecodedOp& jpc, const Following& next) {
    const DecodedOp clamp = next.At(16), base = next.At(26), scale = next.At(36), add = next.At(46);
    const unsigned r = compare.ra, s = base.ra;
    const bool shape = compare.op == FastOp::CmpDwordRI && jpc.cond == kFlagBelow && jpc.a == next.Address(26) &&
                       clamp.op == FastOp::LdRI && clamp.ra == r && clamp.a == compare.a - 1 && compare.a != 0 &&
                       base.op == FastOp::LdRI && s != r && scale.op == FastOp::MulRI && scale.ra == r && scale.a == 4 &&
                       add.op == FastOp::AddRR && add.ra == s && add.rb == r && Writable(r);
    if (!shape) return compare;
    DecodedOp op = Fused(compare, FastOp::IndexAddress, 56, 6);
    op.rb = uint8_t(s);
    op.b = base.a;
    return op;
}

// Joins `first` with the instructions after it when they form one of the compiler's idioms.
DecodedOp Fuse(DecodedOp first, const Following& next) {
    if (IsPush(first.op)) {
        const DecodedOp second = next.At(5);
        if (second.op == FastOp::PopR) return FusePushPop(first, second, next);
        if (IsPush(second.op)) return FusePushPush(first, second, next);
    } else if (IsCmp(first.op)) {
        const DecodedOp second = next.At(10);
        if (second.op != FastOp::Jpc) return first;
        const DecodedOp idiom = FuseTestAsBranch(first, second, next);
        if (idiom.op != first.op) return idiom;
        const DecodedOp index = FuseIndexAddress(first, second, next);
        if (index.op != first.op) return index;
        DecodedOp op = Fused(first, FastOp::CmpJpc, 16, 2);
        op.rc = uint8_t(first.op);  // the compare to make
        op.cond = second.cond;
        op.b = second.a;
        return op;
    } else if (IsArithmeticRR(first.op)) {
        const Following rest = next.After(10);
        const DecodedOp push = rest.At(0), pop = rest.At(5);
        if (!IsPush(push.op) || pop.op != FastOp::PopR) return first;
        DecodedOp op = FusePushPop(push, pop, rest);
        if (op.op != FastOp::PopBinOp && op.op != FastOp::PopBinOpStore) return first;
        op = Fused(op, op.op == FastOp::PopBinOp ? FastOp::CalPopBinOp : FastOp::CalPopBinOpStore, op.length + 10,
                   op.steps + 1);
        op.b = uint32_t(first.op);
        op.rb = first.ra;
        op.re = first.rb;
        return op;
    } else if (first.op == FastOp::LdRR) {
        DecodedOp op = Fused(first, FastOp::LdIn, 0, 0);
        if (!FuseLoadAndService(op, next, 0)) return first;
        if (op.b == uint32_t(services::InIntToFloat)) op.op = FastOp::LdIntToFloat;
        return op;
    } else if (first.op == FastOp::LdRI) {
        const DecodedOp second = next.At(10);
        if (second.op != FastOp::LdIndR || second.ra != first.ra || !Inside(first.a, next.MemorySize())) return first;
        DecodedOp op = Fused(first, FastOp::LdRIStoreInd, 20, 2);
        op.rb = second.rb;
        return op;
    }
    return first;
}

// The copies of the two-push runs for one pair of operand kinds.
struct Specialisation {
    FastOp general;
    Source first, second;
    FastOp special;
};

constexpr Specialisation kSpecialisations[] = {
    {FastOp::BinOp, Source::Mem, Source::Imm, FastOp::BinOpMemImm},
    {FastOp::BinOp, Source::Mem, Source::Mem, FastOp::BinOpMemMem},
    {FastOp::BinOp, Source::Reg, Source::Imm, FastOp::BinOpRegImm},
    {FastOp::BinOp, Source::Ind, Source::Imm, FastOp::BinOpIndImm},
    {FastOp::BinOpStore, Source::Mem, Source::Imm, FastOp::BinOpStoreMemImm},
    {FastOp::BinOpStore, Source::Mem, Source::Mem, FastOp::BinOpStoreMemMem},
    {FastOp::PairTestAsBranch, Source::Mem, Source::Imm, FastOp::PairTestAsBranchMemImm},
    {FastOp::PairTestAsBranch, Source::Mem, Source::Mem, FastOp::PairTestAsBranchMemMem},
    {FastOp::PairTestAsBranch, Source::Ind, Source::Imm, FastOp::PairTestAsBranchIndImm},
    {FastOp::PushPush, Source::Reg, Source::Imm, FastOp::PushPushRegImm},
    {FastOp::PushPush, Source::Reg, Source::Mem, FastOp::PushPushRegMem},
};

DecodedOp Specialise(DecodedOp op) {
    for (const Specialisation& s : kSpecialisations) {
        if (op.op == s.general && op.FirstSource() == s.first && op.SecondSource() == s.second) {
            op.op = s.special;
            break;
        }
    }
    return op;
}

// The ops that a PUSH before them may join (PushThen): they read nothing of the op but their own fields.
bool CanFollowAPush(FastOp op) {
    switch (op) {
    case FastOp::BinOpMemImm: case FastOp::BinOpMemMem: case FastOp::BinOpRegImm: case FastOp::BinOpIndImm:
    case FastOp::PairTestAsBranchMemImm: case FastOp::PairTestAsBranchMemMem: case FastOp::PairTestAsBranchIndImm:
        return true;
    default: return false;
    }
}

}  // namespace

DecodedOp DecodeFast(const uint8_t* memory, uint32_t size, uint32_t address) {
    if (uint64_t(address) + kMaxInstructionLength > size) return Plain();
    const Following next(memory, size, address);
    const DecodedOp first = DecodeOne(memory + address, size);
    if (IsPush(first.op)) {
        DecodedOp op = Specialise(Fuse(next.At(5), next.After(5)));
        if (CanFollowAPush(op.op)) {
            op.rb = uint8_t(op.op);
            op.op = FastOp::PushThen;
            op.rh = first.cond;  // the push's Source
            op.d = first.a;
            Lengthen(op, 5, 1);
            return op;
        }
    }
    return Specialise(Fuse(first, next));
}
