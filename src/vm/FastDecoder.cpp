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

// An op of `kind` that covers its row's shape.
DecodedOp Make(FastOp kind) {
    DecodedOp op;
    op.op = kind;
    op.length = uint8_t(idiom::LengthOf(kind));
    op.steps = uint8_t(idiom::ShapeOf(kind).Steps());
    return op;
}

DecodedOp Plain() { return Make(FastOp::Plain); }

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
    DecodedOp op = Make(kinds[unsigned(source)]);
    op.source[0] = source;
    op.pushed[0] = value;
    return op;
}

DecodedOp DecodePop(const uint8_t* code) {
    if (code[0] == kOpPopAll || OpLow(code[0]) != ModeRegister || !Writable(code[1] & 7)) return Plain();
    DecodedOp op = Make(FastOp::PopR);
    op.popped[0] = code[1] & 7;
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
        op = Make(FastOp::LdRsR);  // a compiled frame's LD int rs,rb
    } else if (dst == ModeRegister && Writable(d)) {
        if (src == ModeRegister && Readable(s)) op = Make(FastOp::LdRR);
        else if (src == ModeImmediate) op = Make(FastOp::LdRI);
        else if (src == ModeDirect && Inside(srcField, size)) op = Make(FastOp::LdRM);
        else if (src == ModeIndirect && Readable(s)) op = Make(FastOp::LdRInd);
        else return Plain();
    } else if (dst == ModeIndirect && Readable(d) && src == ModeRegister && Readable(s)) {
        op = Make(FastOp::LdIndR);
    } else if (dst == ModeDirect && Inside(dstField, size) && src == ModeRegister && Readable(s)) {
        op = Make(FastOp::LdMR);
        op.address = dstField;
        op.right = uint8_t(s);
        return op;
    } else {
        return Plain();
    }
    op.left = uint8_t(d);
    op.right = uint8_t(s);
    if (op.op == FastOp::LdRM) op.address = srcField;
    else op.immediate = srcField;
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
    DecodedOp op = Make(kind);
    op.left = code[2] & 7;
    op.right = code[6] & 7;
    op.immediate = ReadU32(code + 6);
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
        DecodedOp op = Make(FastOp::AddRsI);  // a compiled frame's CAL int ADD rs,-n
        op.immediate = operation == OpAdd ? ReadU32(code + 6) : 0u - ReadU32(code + 6);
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
    DecodedOp op = Make(jpc ? FastOp::Jpc : cls == ClassJmp ? FastOp::Jmp : FastOp::Call);
    op.target = target;
    if (jpc) op.condition = uint8_t(OpLow(code[0]) & kFlagMask);
    return op;
}

// IN r,service with a constant service number: the service itself is the machine's InputHook.
DecodedOp DecodeIn(const uint8_t* code) {
    if (FirstMode(code[1]) != ModeRegister || !Writable(code[2] & 7) || SecondMode(code[1]) != ModeImmediate)
        return Plain();
    DecodedOp op = Make(FastOp::InR);
    op.serviceResult = code[2] & 7;
    op.service = ReadU32(code + 6);
    return op;
}

DecodedOp DecodeOne(const uint8_t* code, uint32_t size) {
    switch (ClassOf(code[0])) {
    case ClassNoop: return Make(FastOp::Noop);
    case ClassLd: return DecodeLd(code, size);
    case ClassPush: return DecodePush(code, size);
    case ClassPop: return DecodePop(code);
    case ClassJmp: case ClassJpc: case ClassCall: return DecodeJump(code, size);
    case ClassRet: return Make(FastOp::Ret);
    case ClassCmp: return DecodeCmp(code);
    case ClassCal: return DecodeCal(code);
    case ClassExit: return Make(FastOp::Exit);
    case ClassIn: return DecodeIn(code);
    default: return Plain();  // OUT, classes C-E
    }
}

bool IsPush(FastOp op) { return op >= FastOp::PushR && op <= FastOp::PushInd; }
bool IsCmp(FastOp op) { return op >= FastOp::CmpIntRR && op <= FastOp::CmpFloatRR; }
bool IsRegisterCompare(FastOp op) {
    return op == FastOp::CmpIntRR || op == FastOp::CmpDwordRR || op == FastOp::CmpFloatRR;
}
bool IsArithmeticRR(FastOp op) {
    switch (op) {
    case FastOp::AddRR: case FastOp::SubRR: case FastOp::MulRR: case FastOp::DivRR: case FastOp::ModRR:
    case FastOp::FAddRR: case FastOp::FSubRR: case FastOp::FMulRR: case FastOp::FDivRR: return true;
    default: return false;
    }
}

// The instructions from one address on, decoded one by one (never fused) for the idiom matchers.
class Following {
public:
    Following(const uint8_t* memory, uint32_t size, uint32_t address) : m_memory(memory), m_size(size), m_address(address) {}
    // The instruction `offset` bytes on; Plain when its bytes would reach past the end of memory.
    DecodedOp At(uint32_t offset) const {
        const uint64_t at = uint64_t(m_address) + offset;
        return at + kMaxInstructionLength <= m_size ? DecodeOne(m_memory + at, m_size) : Plain();
    }
    // Instruction `index` of a run of `shape` that starts here.
    DecodedOp At(const idiom::RunShape& shape, unsigned index) const { return At(shape.Offset(index)); }
    uint32_t Address(uint32_t offset) const { return m_address + offset; }
    uint32_t MemorySize() const { return m_size; }
    // The same view from `offset` bytes on.
    Following After(uint32_t offset) const { return Following(m_memory, m_size, m_address + offset); }

private:
    const uint8_t* m_memory;
    uint32_t m_size;
    uint32_t m_address;
};

// `op` (its operands kept) as the run `kind`, which covers its row's shape.
DecodedOp Fused(DecodedOp op, FastOp kind) {
    op.op = kind;
    op.length = uint8_t(idiom::LengthOf(kind));
    op.steps = uint8_t(idiom::ShapeOf(kind).Steps());
    return op;
}

// Lengthens `op`'s run by the instructions of `shape` after it.
void Lengthen(DecodedOp& op, const idiom::RunShape& shape) {
    op.length = uint8_t(op.length + shape.Length());
    op.steps = uint8_t(op.steps + shape.Steps());
}

// LD r,s / IN t,service `offset` bytes on: false when the bytes there are not that.
bool MatchLoadAndService(DecodedOp& op, const Following& next, uint32_t offset) {
    const Following run = next.After(offset);
    const DecodedOp load = run.At(idiom::kLdIn, 0), service = run.At(idiom::kLdIn, 1);
    if (load.op != FastOp::LdRR || service.op != FastOp::InR) return false;
    op.left = load.left;
    op.right = load.right;
    op.serviceResult = service.serviceResult;
    op.service = service.service;
    return true;
}

// A JMP to a fixed target right after a store into a variable (the last statement of a loop's body,
// then the jump back to its head) joins the store's run, which ends `op.length` bytes on.
void FuseJumpAfterStore(DecodedOp& op, const Following& next) {
    if (!idiom::MayCloseWithJump(op.op)) return;  // the table's rows say which runs kMaxSpan lets grow
    const DecodedOp jmp = next.At(op.length);
    if (jmp.op != FastOp::Jmp) return;
    op.closingJump = true;
    op.target = jmp.target;
    Lengthen(op, idiom::kJmp);
}

// PUSH r / POP s / LD t,address / LD [t],u `offset` bytes on, `r` given (any register when `pushed` is
// negative): the store of an expression's value into a variable. False when the bytes there are not that.
bool MatchStoreTail(DecodedOp& op, int pushed, const Following& next, uint32_t offset) {
    using idiom::kStoreTail;
    const Following run = next.After(offset);
    const DecodedOp push = run.At(kStoreTail, 0), pop = run.At(kStoreTail, 1);
    const DecodedOp address = run.At(kStoreTail, 2), store = run.At(kStoreTail, 3);
    const bool shape = IsPush(push.op) && (pushed < 0 || (push.op == FastOp::PushR && push.pushed[0] == unsigned(pushed))) &&
                       pop.op == FastOp::PopR && address.op == FastOp::LdRI && Inside(address.immediate, next.MemorySize()) &&
                       store.op == FastOp::LdIndR && store.left == address.left;
    if (!shape) return false;
    op.tailPopped = pop.popped[0];
    op.storeBase = address.left;
    op.address = address.immediate;
    op.stored = store.right;
    return true;
}

// After a binary operation whose result is in `result`, the compiler stores it into a variable:
// the store tail joins the run as `kind`, and a JMP after it too.
void FuseStoreTail(DecodedOp& op, FastOp kind, unsigned result, const Following& next) {
    if (!MatchStoreTail(op, int(result), next, op.length)) return;
    op = Fused(op, kind);
    FuseJumpAfterStore(op, next);
}

// PUSH x / POP r, and after it either POP s / CAL T op s,r (PopBinOp) or LD s,address / LD [s],t
// (PushStore); else the plain pair.
DecodedOp FusePushPop(DecodedOp push, const DecodedOp& pop, const Following& next) {
    DecodedOp op = Fused(push, FastOp::PushPop);
    op.popped[0] = pop.popped[0];
    if (MatchStoreTail(op, -1, next, 0)) {
        op = Fused(op, FastOp::PushStore);
        FuseJumpAfterStore(op, next);
        return op;
    }
    const DecodedOp third = next.At(idiom::kPushPopPop, 2);
    if (third.op != FastOp::PopR || third.popped[0] == pop.popped[0]) return op;
    op = Fused(op, FastOp::PushPopPop);
    op.popped[1] = third.popped[0];
    if (MatchLoadAndService(op, next, idiom::kPushPopPop.Length())) {
        return Fused(op, op.service == uint32_t(services::InIntToFloat) ? FastOp::PushPopPopLdIntToFloat
                                                                         : FastOp::PushPopPopLdIn);
    }
    const DecodedOp cal = next.At(idiom::kPopBinOp, 3);
    if (!IsArithmeticRR(cal.op) || cal.left != op.popped[1] || cal.right != op.popped[0]) return op;
    op = Fused(op, FastOp::PopBinOp);
    op.compute = cal.op;
    FuseStoreTail(op, FastOp::PopBinOpStore, op.popped[1], next);
    return op;
}

DecodedOp FuseTestAsBranch(DecodedOp compare, const DecodedOp& jpc, const Following& next);

// PUSH x / PUSH y / POP r / POP s (in `pair`), then CMP s,r turned into 0 or 1 and branched on: the
// head of most WHILE loops and IFs.
DecodedOp FusePairTest(DecodedOp pair, const DecodedOp& compare, const Following& next) {
    if (compare.left != pair.popped[1] || compare.right != pair.popped[0]) return pair;
    const Following rest = next.After(idiom::kPushPushPopPop.Length());
    const DecodedOp test = FuseTestAsBranch(compare, rest.At(idiom::kTestAsBranch, 1), rest);
    if (test.op != FastOp::TestAsBranch) return pair;
    DecodedOp op = Fused(pair, FastOp::PairTestAsBranch);
    op.compute = test.compute;
    op.condition = test.condition;
    op.branchCondition = test.branchCondition;
    op.tailPopped = test.tailPopped;
    op.target = test.target;
    return op;
}

// PUSH x / PUSH y; with POP r / POP s after them; and CAL T op s,r after those when there is one.
DecodedOp FusePushPush(DecodedOp first, const DecodedOp& second, const Following& next) {
    using idiom::kPushPushPopPop;
    DecodedOp op = Fused(first, FastOp::PushPush);
    op.source[1] = second.source[0];
    op.pushed[1] = second.pushed[0];
    const DecodedOp third = next.At(kPushPushPopPop, 2), fourth = next.At(kPushPushPopPop, 3);
    if (third.op != FastOp::PopR || fourth.op != FastOp::PopR) return op;
    op = Fused(op, FastOp::PushPushPopPop);
    op.popped[0] = third.popped[0];
    op.popped[1] = fourth.popped[0];
    if (op.popped[0] == op.popped[1]) return op;
    const DecodedOp cal = next.At(idiom::kBinOp, 4);
    if (IsRegisterCompare(cal.op)) return FusePairTest(op, cal, next);
    if (!IsArithmeticRR(cal.op) || cal.left != op.popped[1] || cal.right != op.popped[0]) return op;
    op = Fused(op, FastOp::BinOp);
    op.compute = cal.op;
    FuseStoreTail(op, FastOp::BinOpStore, op.popped[1], next);
    return op;
}

// How the compiler turns a comparison into a value and tests it (idiom::kTestAsBranch): one op covers
// all eight instructions.
DecodedOp FuseTestAsBranch(DecodedOp compare, const DecodedOp& jpc, const Following& next) {
    using idiom::kTestAsBranch;
    using idiom::kTestPushOne, idiom::kTestPushZero;
    const DecodedOp one = next.At(kTestAsBranch, kTestPushOne), jmp = next.At(kTestAsBranch, kTestPushOne + 1);
    const DecodedOp zero = next.At(kTestAsBranch, kTestPushZero), pop = next.At(kTestAsBranch, kTestPushZero + 1);
    const DecodedOp test = next.At(kTestAsBranch, 6), branch = next.At(kTestAsBranch, 7);
    const bool shape = jpc.target == next.Address(kTestAsBranch.Offset(kTestPushZero)) && one.op == FastOp::PushI &&
                       one.pushed[0] == 1 && jmp.op == FastOp::Jmp &&
                       jmp.target == next.Address(kTestAsBranch.Offset(kTestPushZero + 1)) &&
                       zero.op == FastOp::PushI && zero.pushed[0] == 0 && pop.op == FastOp::PopR &&
                       test.op == FastOp::CmpIntRI && test.left == pop.popped[0] && test.immediate == 0 &&
                       branch.op == FastOp::Jpc;
    if (!shape) return compare;
    DecodedOp op = Fused(compare, FastOp::TestAsBranch);
    op.compute = compare.op;
    op.tailPopped = pop.popped[0];
    op.condition = jpc.condition;
    op.branchCondition = branch.condition;
    op.target = branch.target;
    return op;
}

// How the compiler finds an array element (idiom::kIndexAddress): the index in r is clamped to the last
// element, scaled and added to the array's address in s.
DecodedOp FuseIndexAddress(const DecodedOp& compare, const DecodedOp& jpc, const Following& next) {
    using idiom::kIndexAddress;
    const DecodedOp clamp = next.At(kIndexAddress, 2), base = next.At(kIndexAddress, 3);
    const DecodedOp scale = next.At(kIndexAddress, 4), add = next.At(kIndexAddress, 5);
    const unsigned r = compare.left, s = base.left;
    const bool shape = compare.op == FastOp::CmpDwordRI && jpc.condition == kFlagBelow &&
                       jpc.target == next.Address(kIndexAddress.Offset(idiom::kIndexClampSkipped)) &&
                       clamp.op == FastOp::LdRI && clamp.left == r && clamp.immediate == compare.immediate - 1 &&
                       compare.immediate != 0 && base.op == FastOp::LdRI && s != r && scale.op == FastOp::MulRI &&
                       scale.left == r && scale.immediate == 4 && add.op == FastOp::AddRR && add.left == s &&
                       add.right == r && Writable(r);
    if (!shape) return compare;
    DecodedOp op = Fused(compare, FastOp::IndexAddress);
    op.element = uint8_t(s);
    op.address = base.immediate;
    return op;
}

// The element's address at `at` (an IndexAddress on `index`) joined to `op`'s run: false when it is not there.
bool MatchIndexAddress(DecodedOp& op, unsigned index, const Following& next, uint32_t at) {
    const Following run = next.After(at);
    const DecodedOp compare = run.At(idiom::kIndexAddress, 0);
    if (compare.op != FastOp::CmpDwordRI || compare.left != index) return false;
    const DecodedOp element = FuseIndexAddress(compare, run.At(idiom::kIndexAddress, 1), run);
    if (element.op != FastOp::IndexAddress) return false;
    op.left = element.left;
    op.immediate = element.immediate;
    op.element = element.element;
    op.address = element.address;
    return true;
}

// A run that starts with PUSH x / POP r before its main part: x and r as its lead push and pop.
DecodedOp LeadPushPop(const DecodedOp& push, const DecodedOp& pop) {
    DecodedOp op;
    op.leadSource = push.source[0];
    op.lead = push.pushed[0];
    op.leadPopped = pop.popped[0];
    return op;
}

// PUSH x / POP r, then the address of element r, then PUSH [s] / POP t: an array element read (the run
// from its second instruction on is what `push` and `pop` start).
DecodedOp FuseElementLoad(const DecodedOp& push, const DecodedOp& pop, const Following& next) {
    using idiom::kElementLoad;
    DecodedOp op = LeadPushPop(push, pop);
    if (!MatchIndexAddress(op, op.leadPopped, next, kElementLoad.Offset(2))) return {};
    const DecodedOp load = next.At(kElementLoad, 8), loaded = next.At(kElementLoad, 9);
    if (load.op != FastOp::PushInd || load.pushed[0] != op.element || loaded.op != FastOp::PopR) return {};
    op.source[0] = load.source[0];
    op.pushed[0] = load.pushed[0];
    op.popped[0] = loaded.popped[0];
    return Fused(op, FastOp::ElementLoad);
}

// PUSH x / POP r / PUSH r / PUSH y / POP s / POP t, then the address of element t, then LD [u],s: an
// array element written.
DecodedOp FuseElementStore(const DecodedOp& push, const DecodedOp& pop, const Following& next) {
    using idiom::kElementStore;
    DecodedOp op = LeadPushPop(push, pop);
    const DecodedOp first = next.At(kElementStore, 2), second = next.At(kElementStore, 3);
    const DecodedOp third = next.At(kElementStore, 4), fourth = next.At(kElementStore, 5);
    if (!IsPush(first.op) || !IsPush(second.op) || third.op != FastOp::PopR || fourth.op != FastOp::PopR) return {};
    op.source[0] = first.source[0];
    op.pushed[0] = first.pushed[0];
    op.source[1] = second.source[0];
    op.pushed[1] = second.pushed[0];
    op.popped[0] = third.popped[0];
    op.popped[1] = fourth.popped[0];
    if (!MatchIndexAddress(op, op.popped[1], next, kElementStore.Offset(6))) return {};
    const DecodedOp store = next.At(kElementStore, 12);
    if (store.op != FastOp::LdIndR || store.left != op.element) return {};
    op.stored = store.right;
    return Fused(op, FastOp::ElementStore);
}

// Joins `first` with the instructions after it when they form one of the compiler's idioms.
DecodedOp Fuse(DecodedOp first, const Following& next) {
    if (IsPush(first.op)) {
        const DecodedOp second = next.At(idiom::kPushPop, 1);
        if (second.op == FastOp::PopR) {
            for (DecodedOp element : {FuseElementLoad(first, second, next), FuseElementStore(first, second, next)})
                if (element.op != FastOp::Undecoded) return element;
            return FusePushPop(first, second, next);
        }
        if (IsPush(second.op)) return FusePushPush(first, second, next);
    } else if (IsCmp(first.op)) {
        const DecodedOp second = next.At(idiom::kCmp.Length());
        if (second.op != FastOp::Jpc) return first;
        const DecodedOp idiom = FuseTestAsBranch(first, second, next);
        if (idiom.op != first.op) return idiom;
        const DecodedOp index = FuseIndexAddress(first, second, next);
        if (index.op != first.op) return index;
        DecodedOp op = Fused(first, FastOp::CmpJpc);
        op.compute = first.op;
        op.condition = second.condition;
        op.target = second.target;
        return op;
    } else if (IsArithmeticRR(first.op)) {
        const Following rest = next.After(idiom::kCal.Length());
        const DecodedOp push = rest.At(idiom::kPushPop, 0), pop = rest.At(idiom::kPushPop, 1);
        if (!IsPush(push.op) || pop.op != FastOp::PopR) return first;
        DecodedOp op = FusePushPop(push, pop, rest);
        if (op.op != FastOp::PopBinOp && op.op != FastOp::PopBinOpStore) return first;
        const bool stores = op.op == FastOp::PopBinOpStore;
        const uint8_t length = op.length, steps = op.steps;
        op = Fused(op, stores ? FastOp::CalPopBinOpStore : FastOp::CalPopBinOp);
        op.length = uint8_t(length + idiom::kCal.Length());  // the closing JMP, when there is one, is kept
        op.steps = uint8_t(steps + idiom::kCal.Steps());
        op.leadingCal = first.op;
        op.left = first.left;
        op.right = first.right;
        return op;
    } else if (first.op == FastOp::LdRR) {
        DecodedOp op = first;
        if (!MatchLoadAndService(op, next, 0)) return first;
        return Fused(op, op.service == uint32_t(services::InIntToFloat) ? FastOp::LdIntToFloat : FastOp::LdIn);
    } else if (first.op == FastOp::LdRI) {
        const DecodedOp second = next.At(idiom::kLd.Length());
        if (second.op != FastOp::LdIndR || second.left != first.left || !Inside(first.immediate, next.MemorySize()))
            return first;
        DecodedOp op = Fused(first, FastOp::LdRIStoreInd);
        op.storeBase = first.left;
        op.address = first.immediate;
        op.stored = second.right;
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
        if (op.op == s.general && op.source[0] == s.first && op.source[1] == s.second) {
            op.op = s.special;
            break;
        }
    }
    return op;
}

// LD r,s / CAL int ADD r,n (a local variable's address) and what follows it: the store into the local
// (LocalStore) or a run that may take the address in (LocalThen); else an op of a kind other than both.
DecodedOp FuseLocalAddress(const DecodedOp& load, const Following& next) {
    using idiom::kLocalAddress;
    const DecodedOp add = next.At(kLocalAddress, 1);
    if (add.op != FastOp::AddRI || add.left != load.left) return {};
    const uint32_t after = kLocalAddress.Length();
    const DecodedOp store = next.At(after);
    DecodedOp op;
    if (store.op == FastOp::LdIndR && store.left == load.left) {
        op = Make(FastOp::LocalStore);
        op.stored = store.right;
    } else {
        op = Specialise(Fuse(store, next.After(after)));
        if (!idiom::MayFollowALocal(op.op)) return {};
        op.enters = op.op;
        op.op = FastOp::LocalThen;
        Lengthen(op, kLocalAddress);
    }
    op.left = load.left;
    op.right = load.right;
    op.immediate = add.immediate;
    return op;
}

}  // namespace

DecodedOp DecodeFast(const uint8_t* memory, uint32_t size, uint32_t address) {
    if (uint64_t(address) + kMaxInstructionLength > size) return Plain();
    const Following next(memory, size, address);
    const DecodedOp first = DecodeOne(memory + address, size);
    if (IsPush(first.op)) {
        DecodedOp op = Specialise(Fuse(next.At(idiom::kPush.Length()), next.After(idiom::kPush.Length())));
        if (idiom::MayFollowAPush(op.op)) {
            op.enters = op.op;
            op.op = FastOp::PushThen;
            op.leadSource = first.source[0];
            op.lead = first.pushed[0];
            Lengthen(op, idiom::kPush);
            return op;
        }
    } else if (first.op == FastOp::LdRR) {
        const DecodedOp local = FuseLocalAddress(first, next);
        if (local.op != FastOp::Undecoded) return local;
    }
    return Specialise(Fuse(first, next));
}
