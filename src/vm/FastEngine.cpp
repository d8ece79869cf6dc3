// The fast engine: runs a program on pre-decoded instructions, with pc and the values it looks at most in locals.
//
// It gives exactly the plain interpreter's results (Step() stays the reference, and the
// differential tests hold the two side by side). The speed comes from three things: each
// instruction is decoded once into the cache (DecodedCode) instead of on every step; dispatch jumps
// straight to a handler specialised for the instruction's types and modes (computed goto where the
// compiler has it, a switch elsewhere); and the compiler's idioms run as one fused handler.
//
// A handler covers the common, error-free case only. Whenever something unusual may happen (a stack
// slot outside memory, below the floor or on code, a divisor of 0, a jump target outside memory, a service,
// a write to rp or rs but a frame's) the engine hands that one instruction to Step(), which reports errors with the
// right code and RP, calls the hooks and applies every rule; then it carries on.
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "vm/FastDecoder.h"
#include "vm/FastEngineStats.h"
#include "vm/InstructionSemantics.h"
#include "vm/VirtualMachine.h"

using namespace isa;
using idiom::LengthOf;

// The engine's helpers are small and used in many handlers; the one big function that holds the
// handlers is past what compilers inline on their own, so they are asked to.
#if defined(__GNUC__) || defined(__clang__)
#define KESTREL_INLINE __attribute__((always_inline))
#else
#define KESTREL_INLINE
#endif

namespace {

// The flags of CMP for the fast compare forms.
KESTREL_INLINE inline uint32_t CompareAs(FastOp kind, uint32_t a, uint32_t b) {
    switch (kind) {
    case FastOp::CmpIntRR: case FastOp::CmpIntRI: return Compare(int32_t(a), int32_t(b));
    case FastOp::CmpDwordRR: case FastOp::CmpDwordRI: return Compare(a, b);
    default: return CompareFloats(a, b);
    }
}

KESTREL_INLINE inline bool IsImmediateCompare(FastOp kind) { return kind == FastOp::CmpIntRI || kind == FastOp::CmpDwordRI; }

// CAL T op x,y between registers as the fused handlers make it: false, with x untouched, when the
// plain interpreter must make it (a divisor of 0, an overflowing quotient, a float divisor of 0 or NaN).
KESTREL_INLINE inline bool Arithmetic(FastOp kind, uint32_t& x, uint32_t y) {
    // Most operations are int ADD (counters, sums): a compare and a branch the processor predicts well
    // come before the table jump.
    if (kind == FastOp::AddRR) {
        x += y;
        return true;
    }
    switch (kind) {
    case FastOp::AddRR: x += y; return true;
    case FastOp::SubRR: x -= y; return true;
    case FastOp::MulRR: x *= y; return true;
    case FastOp::DivRR:
    case FastOp::ModRR:
        if (!IsPlainIntDivision(x, y)) return false;
        x = uint32_t(kind == FastOp::DivRR ? int32_t(x) / int32_t(y) : int32_t(x) % int32_t(y));
        return true;
    case FastOp::FAddRR: x = FloatArithmetic(OpAdd, x, y); return true;
    case FastOp::FSubRR: x = FloatArithmetic(OpSub, x, y); return true;
    case FastOp::FMulRR: x = FloatArithmetic(OpMul, x, y); return true;
    case FastOp::FDivRR:
        if (IsZeroFloatDivisor(y)) return false;
        x = FloatArithmetic(OpDiv, x, y);
        return true;
    default: return false;
    }
}

}  // namespace

bool VirtualMachine::UsesOwnInputHook() const {
    const std::type_info& type = typeid(*this);
    return type == typeid(VirtualMachine) || (m_inputHookKeeper != nullptr && type == *m_inputHookKeeper);
}

void VirtualMachine::NoteCodeWrite(uint32_t address, unsigned width) {
    if (m_decoded.Empty()) return;
    if (m_size >= width && address <= m_size - width && !m_decoded.Touches(address, width)) return;
    m_decoded.Invalidate(address, width);
}

uint64_t VirtualMachine::ExecutePlain(uint64_t maxSteps) {
    uint64_t done = 0;
    while (m_stopCode == 0 && done < maxSteps) {
        VirtualMachine::Step();
        ++done;
    }
    return done;
}

#if defined(__GNUC__) || defined(__clang__)
#define KESTREL_THREADED 1
#endif

uint64_t VirtualMachine::Execute(uint64_t maxSteps) {
    if (m_stopCode != 0 || maxSteps == 0) return 0;
    if (m_size < kMaxInstructionLength) return ExecutePlain(maxSteps);
    if (m_decoded.Empty()) m_decoded.Clear(m_size);

    // The lengths the handlers step by, from the instruction set (the runs' own from their shapes).
    constexpr unsigned kPushBytes = idiom::kPush.Length(), kPopBytes = idiom::kPop.Length();
    constexpr unsigned kLdBytes = idiom::kLd.Length(), kCalBytes = idiom::kCal.Length();
    constexpr unsigned kCmpBytes = idiom::kCmp.Length(), kJpcBytes = idiom::kJpc.Length();
    constexpr unsigned kInBytes = idiom::kIn.Length(), kCallBytes = idiom::kCall.Length();
    constexpr unsigned kNoopBytes = idiom::kNoop.Length();

    uint8_t* const memory = m_memory.get();
    const uint32_t size = m_size;
    const uint32_t lastWord = size - 4;  // the highest address of a 4-byte access inside memory
    // The engine works on the machine's own registers, so that a service or a plain step needs no copy
    // of them; only rp is kept apart, in pc.
    uint32_t* const r = m_registers;
    uint32_t pc = 0;
    int64_t left = int64_t(maxSteps > uint64_t(INT64_MAX) ? INT64_MAX : maxSteps);
    const DecodedOp* op = nullptr;
    DecodedOp* const* pages = nullptr;  // set once the cache exists
    uint32_t coveredEnd = 0;            // the cache's CoveredEnd(), kept at hand
    uint32_t quietFloor = 0;            // the lowest quiet stack slot (see quiet below)
    // After a change of the stack floor (0 on a stack of the program's own) or of the covered end.
    auto noteQuietFloor = [&]() KESTREL_INLINE {
        const uint32_t floor = m_stack.Active();
        quietFloor = floor > coveredEnd ? floor : coveredEnd;
    };
    const bool ownInputHook = UsesOwnInputHook();

    // After Step() or a hook, which may have changed anything the machine holds, the cache included.
    auto loadState = [&] {
        pc = r[RP];
        pages = m_decoded.Pages();
        coveredEnd = m_decoded.CoveredEnd();
        noteQuietFloor();
    };
    auto saveState = [&] {
        r[RP] = pc;
    };
    auto read = [&](uint32_t address) KESTREL_INLINE { return address <= lastWord ? ReadU32(memory + address) : ReadMemory(address, 4); };
    // Stores 4 bytes inside memory (address <= lastWord: a variable's fixed address, which the decoder
    // has checked); true when they fell on decoded code (the ops there are dropped).
    auto storeInside = [&](uint32_t address, uint32_t value) KESTREL_INLINE {
        WriteU32(memory + address, value);
        if (address >= coveredEnd || !m_decoded.Touches(address, 4)) return false;
        m_decoded.Invalidate(address, 4);
        return true;
    };
    // The same at any address: one outside memory goes to WriteMemory, which reports it.
    auto store = [&](uint32_t address, uint32_t value) KESTREL_INLINE {
        if (address > lastWord) {
            WriteMemory(address, value, 4);
            return true;
        }
        return storeInside(address, value);
    };
    auto fetch = [&](Source source, uint32_t value) KESTREL_INLINE {
        switch (source) {
        case Source::Reg: return r[value];
        case Source::Imm: return value;
        case Source::Mem: return ReadU32(memory + value);  // the decoder made sure it is inside memory
        default: return read(r[value]);
        }
    };
    // The handlers push only onto a quiet stack: slots inside memory, not below the floor (IsSlot and
    // StackFloor::AllowsPush) and above every decoded byte, so that no push needs a look at the code bits
    // (a compiled program's stack lies above its code). A push anywhere else goes to Step(), which also
    // reports the overflow and drops the ops under a slot that lands on code.
    // The slots from rs - below up to rs (rs - below wraps above lastWord - below when rs < below).
    auto quiet = [&](uint32_t rs, uint32_t below = 0) KESTREL_INLINE {
        return rs - below >= quietFloor && rs - below <= lastWord - below;
    };
    auto quietPair = [&](uint32_t rs) KESTREL_INLINE { return quiet(rs, 4); };
    // The fused runs' shared parts, each from pc on, with the stack quiet for its pushes.
    //   PUSH x / POP leadPopped (the lead push of a run, x as op->leadSource says), the slot at rs
    auto leadPushPop = [&](uint32_t rs) KESTREL_INLINE {
        const uint32_t value = fetch(op->leadSource, op->lead);
        WriteU32(memory + rs, value);
        r[op->leadPopped] = value;
        pc += LengthOf(FastOp::PushPop);
    };
    //   PUSH x / PUSH y / POP popped[0] / POP popped[1], the slots at rs and rs - 4 (y is read with rs
    //   already lowered, as the second PUSH reads it)
    auto pushTwoPopTwo = [&](uint32_t rs, Source firstSource, Source secondSource) KESTREL_INLINE {
        const uint32_t first = fetch(firstSource, op->pushed[0]);
        WriteU32(memory + rs, first);
        r[RS] = rs - 4;
        const uint32_t second = fetch(secondSource, op->pushed[1]);
        WriteU32(memory + rs - 4, second);
        r[RS] = rs;
        r[op->popped[0]] = second;
        r[op->popped[1]] = first;
        pc += LengthOf(FastOp::PushPushPopPop);
    };
    //   PUSH y / POP popped[0] / POP popped[1], the slot at rs (rs + 4 inside memory)
    auto pushPopPop = [&](uint32_t rs) KESTREL_INLINE {
        const uint32_t value = fetch(op->source[0], op->pushed[0]);
        WriteU32(memory + rs, value);
        r[op->popped[0]] = value;
        r[op->popped[1]] = ReadU32(memory + rs + 4);
        r[RS] = rs + 4;
        pc += LengthOf(FastOp::PushPopPop);
    };
    // PUSH value / POP tailPopped / LD storeBase,address / LD [storeBase],stored, the slot at rs: the
    // compiler's store of an expression's value into a variable.
    auto pushPopStore = [&](uint32_t rs, uint32_t value) KESTREL_INLINE {
        WriteU32(memory + rs, value);
        r[op->tailPopped] = value;
        r[op->storeBase] = op->address;
        pc += idiom::kStoreTail.Length();
        const bool jumps = op->closingJump;  // read now: a store into code may drop this op
        const uint32_t target = op->target;
        if (storeInside(op->address, r[op->stored])) {  // the variable was code: the JMP after it is decoded afresh
            if (jumps) left += 1;
            return;
        }
        if (jumps) pc = target;
    };
    // From a compare's flags on, through the rest of idiom::kTestAsBranch, the slot at rs. The value 0 or
    // 1 lands in the slot and in tailPopped; the flags end as the test against 0 leaves them. The path
    // through PUSH 0 is one instruction shorter. pc stands at the compare.
    auto testAsBranch = [&](uint32_t rs, uint32_t compared) KESTREL_INLINE {
        const bool jumped = (compared & op->condition) != 0;
        if (jumped) left += 1;
        WriteU32(memory + rs, jumped ? 0 : 1);
        r[op->tailPopped] = jumped ? 0 : 1;
        r[RF] = (r[RF] & ~kFlagMask) | (jumped ? kFlagEqual : kFlagAbove);
        pc = (r[RF] & op->branchCondition) ? op->target : pc + idiom::kTestAsBranch.Length();
    };
    // idiom::kIndexAddress: the index clamped to the last element (the compare's flags stay), scaled, added
    // to the array's address.
    auto indexAddress = [&]() KESTREL_INLINE {
        const uint32_t bound = op->immediate;
        uint32_t index = r[op->left];
        r[RF] = (r[RF] & ~kFlagMask) | Compare(index, bound);
        if (index >= bound) index = bound - 1;
        else left += 1;
        r[op->left] = index * 4;
        r[op->element] = op->address + index * 4;
        pc += idiom::kIndexAddress.Length();
    };

    loadState();

#ifdef KESTREL_ENGINE_STATS
#define NOTE_ENTRY(kind) engine_stats::NoteEntry(kind, pc, r)
#else
#define NOTE_ENTRY(kind) ((void)0)
#endif
#ifdef KESTREL_THREADED
#define LABEL_OF(name, shape, extra) &&handle_##name,
    static void* const kLabels[] = {KESTREL_FAST_OPS(LABEL_OF)};
#undef LABEL_OF
    static_assert(sizeof kLabels / sizeof kLabels[0] == size_t(FastOp::Count));
#define CASE(name) handle_##name:
#define DISPATCH() NOTE_ENTRY(op->op); goto* kLabels[size_t(op->op)];
// Each handler ends with its own fetch and jump, so the processor predicts each one's successor apart.
// One statement, so that `if (...) NEXT();` stays whole.
#define NEXT()                                                                         \
    do {                                                                               \
        if (left <= 0 || pc >= size) goto next;                                        \
        op = &pages[pc >> DecodedCode::kPageBits][pc & (DecodedCode::kPageSize - 1)]; \
        left -= op->steps;                                                             \
        NOTE_ENTRY(op->op);                                                            \
        goto* kLabels[size_t(op->op)];                                                 \
    } while (0)
// On into the handler of `kind` with the same op (whose steps are already counted).
#define DISPATCH_AS(kind) \
    NOTE_ENTRY(kind);     \
    goto* kLabels[size_t(kind)]
#else
    FastOp kind = FastOp::Undecoded;
#define CASE(name) case FastOp::name:
#define DISPATCH() NOTE_ENTRY(kind); switch (kind)
#define NEXT() goto next
#define DISPATCH_AS(other)    \
    {                         \
        kind = FastOp(other); \
        continue;             \
    }
#endif

next:
    if (left <= 0) goto done;
    if (pc >= size) goto plain;  // the fetch error, reported by Step()
    op = &pages[pc >> DecodedCode::kPageBits][pc & (DecodedCode::kPageSize - 1)];
    left -= op->steps;
#ifndef KESTREL_THREADED
    kind = op->op;
    for (;;)
#endif
    {
        DISPATCH() {
        CASE(Undecoded) {
            DecodedOp* slot = m_decoded.Prepare(pc);
            if (!slot) {  // no storage for the page: this one instruction runs undecoded
                left -= 1;
                goto plain;
            }
            *slot = DecodeFast(memory, size, pc);
            m_decoded.Cover(pc, slot->length);
            coveredEnd = m_decoded.CoveredEnd();
            noteQuietFloor();
            NEXT();
        }
        CASE(Plain) {
            goto plain;
        plainFirst:  // a run that cannot start: its first instruction by Step(), the rest decoded afresh
            left += op->steps - 1;
        plain:
            saveState();
            VirtualMachine::Step();
            loadState();
            if (m_stopCode != 0) goto done;
            NEXT();
        }
        CASE(Noop) { pc += kNoopBytes; NEXT(); }
        CASE(Exit) {
            m_stopCode = int32_t(kStopExit);
            pc += LengthOf(FastOp::Exit);
            goto done;
        }
        CASE(LdRR) { r[op->left] = r[op->right]; pc += kLdBytes; NEXT(); }
        CASE(LdRI) { r[op->left] = op->immediate; pc += kLdBytes; NEXT(); }
        CASE(LdRM) { r[op->left] = ReadU32(memory + op->address); pc += kLdBytes; NEXT(); }
        CASE(LdRInd) { r[op->left] = read(r[op->right]); pc += kLdBytes; NEXT(); }
        CASE(LdIndR) { pc += kLdBytes; store(r[op->left], r[op->right]); NEXT(); }
        CASE(LdMR) { pc += kLdBytes; storeInside(op->address, r[op->right]); NEXT(); }
        // A frame's stack adjustments, under the floor's rule; an overflow is reported by Step().
        CASE(LdRsR) {
            r[RS] = r[op->right];
            m_stack.NoteLoad(r[RS]);
            noteQuietFloor();
            pc += kLdBytes;
            NEXT();
        }
        CASE(AddRsI) {
            const uint32_t rs = r[RS] + op->immediate;
            if (m_stack.ArithmeticOverflows(r[RS], rs)) goto plain;
            r[RS] = rs;
            noteQuietFloor();
            pc += kCalBytes;
            NEXT();
        }
        CASE(PushR) CASE(PushI) CASE(PushM) CASE(PushInd) {
            const uint32_t rs = r[RS];
            if (!quiet(rs)) goto plainFirst;
            WriteU32(memory + rs, fetch(op->source[0], op->pushed[0]));
            r[RS] = rs - 4;
            pc += kPushBytes;
            NEXT();
        }
        CASE(PopR) {
            const uint32_t rs = r[RS] + 4;
            if (rs > lastWord) goto plain;
            r[RS] = rs;
            r[op->popped[0]] = ReadU32(memory + rs);
            pc += kPopBytes;
            NEXT();
        }
        CASE(Jmp) { pc = op->target; NEXT(); }
        CASE(Jpc) {
            pc = (r[RF] & op->condition) ? op->target : pc + kJpcBytes;
            NEXT();
        }
        CASE(Call) {
            const uint32_t rs = r[RS];
            if (!quiet(rs)) goto plainFirst;
            WriteU32(memory + rs, pc + kCallBytes);
            r[RS] = rs - 4;
            pc = op->target;
            NEXT();
        }
        CASE(Ret) {
            const uint32_t rs = r[RS] + 4;
            if (rs > lastWord) goto plain;
            const uint32_t target = ReadU32(memory + rs);
            if (!IsTarget(target, size)) goto plain;
            r[RS] = rs;
            pc = target;
            NEXT();
        }
        CASE(CmpIntRR) CASE(CmpDwordRR) CASE(CmpFloatRR) {
            r[RF] = (r[RF] & ~kFlagMask) | CompareAs(op->op, r[op->left], r[op->right]);
            pc += kCmpBytes;
            NEXT();
        }
        CASE(CmpIntRI) CASE(CmpDwordRI) {
            r[RF] = (r[RF] & ~kFlagMask) | CompareAs(op->op, r[op->left], op->immediate);
            pc += kCmpBytes;
            NEXT();
        }
        CASE(AddRR) { r[op->left] += r[op->right]; pc += kCalBytes; NEXT(); }
        CASE(AddRI) { r[op->left] += op->immediate; pc += kCalBytes; NEXT(); }
        CASE(SubRR) { r[op->left] -= r[op->right]; pc += kCalBytes; NEXT(); }
        CASE(SubRI) { r[op->left] -= op->immediate; pc += kCalBytes; NEXT(); }
        CASE(MulRR) { r[op->left] *= r[op->right]; pc += kCalBytes; NEXT(); }
        CASE(MulRI) { r[op->left] *= op->immediate; pc += kCalBytes; NEXT(); }
        CASE(DivRR) CASE(DivRI) CASE(ModRR) CASE(ModRI) {
            const bool immediate = op->op == FastOp::DivRI || op->op == FastOp::ModRI;
            const uint32_t x = r[op->left], y = immediate ? op->immediate : r[op->right];
            if (!IsPlainIntDivision(x, y)) goto plain;
            const bool divide = op->op == FastOp::DivRR || op->op == FastOp::DivRI;
            r[op->left] = uint32_t(divide ? int32_t(x) / int32_t(y) : int32_t(x) % int32_t(y));
            pc += kCalBytes;
            NEXT();
        }
        CASE(FAddRR) CASE(FSubRR) CASE(FMulRR) CASE(FDivRR) {
            if (!Arithmetic(op->op, r[op->left], r[op->right])) goto plain;
            pc += kCalBytes;
            NEXT();
        }
        // PUSH x / POP r: the slot is written as the pair writes it, and r gets the value.
        CASE(PushPop) {
            const uint32_t rs = r[RS];
            if (!quiet(rs)) goto plainFirst;
            const uint32_t value = fetch(op->source[0], op->pushed[0]);
            WriteU32(memory + rs, value);
            r[op->popped[0]] = value;
            pc += LengthOf(FastOp::PushPop);
            NEXT();
        }
        // PUSH x / PUSH y / POP r / POP s: r gets y and s gets x; rs ends where it started.
        CASE(PushPushPopPop) {
            const uint32_t rs = r[RS];
            if (!quietPair(rs)) goto plainFirst;
            pushTwoPopTwo(rs, op->source[0], op->source[1]);
            NEXT();
        }
        CASE(CmpJpc) {
            const FastOp compare = op->compute;
            const uint32_t b = IsImmediateCompare(compare) ? op->immediate : r[op->right];
            r[RF] = (r[RF] & ~kFlagMask) | CompareAs(compare, r[op->left], b);
            pc = (r[RF] & op->condition) ? op->target : pc + LengthOf(FastOp::CmpJpc);
            NEXT();
        }
        // LD r,address / LD [r],s: the compiler's store into a variable.
        CASE(LdRIStoreInd) {
            r[op->storeBase] = op->address;
            pc += LengthOf(FastOp::LdRIStoreInd);
            storeInside(op->address, r[op->stored]);
            NEXT();
        }
        // Two pushes, rs left lowered by both.
#define PUSH_PUSH(FIRST, SECOND)                                  \
    do {                                                          \
        const uint32_t rs = r[RS];                                \
        if (!quietPair(rs)) goto plainFirst;                           \
        WriteU32(memory + rs, fetch(FIRST, op->pushed[0]));       \
        r[RS] = rs - 4;                                           \
        WriteU32(memory + rs - 4, fetch(SECOND, op->pushed[1]));  \
        r[RS] = rs - 8;                                           \
        pc += LengthOf(FastOp::PushPush);                         \
        NEXT();                                                   \
    } while (0)
        CASE(PushPush) { PUSH_PUSH(op->source[0], op->source[1]); }
        CASE(PushPushRegImm) { PUSH_PUSH(Source::Reg, Source::Imm); }
        CASE(PushPushRegMem) { PUSH_PUSH(Source::Reg, Source::Mem); }
#undef PUSH_PUSH
        // PUSH y / POP r / POP s: r gets y, s the value that was on top of the stack.
        CASE(PushPopPop) {
            const uint32_t rs = r[RS];
            if (!quiet(rs) || rs + 4 > lastWord) goto plainFirst;
            pushPopPop(rs);
            NEXT();
        }
        // PUSH x / PUSH y / POP r / POP s / CAL T op s,r: as PushPushPopPop, then the CAL (by Step() when
        // the fast path cannot make it).
#define BIN_OP(FIRST, SECOND)                                                       \
    const uint32_t rs = r[RS];                                                      \
    if (!quietPair(rs)) goto plainFirst;                                                 \
    pushTwoPopTwo(rs, FIRST, SECOND);                                               \
    if (!Arithmetic(op->compute, r[op->popped[1]], r[op->popped[0]])) goto plain;  \
    pc += kCalBytes
        CASE(BinOp) CASE(BinOpStore) {
            BIN_OP(op->source[0], op->source[1]);
            if (op->op == FastOp::BinOpStore) goto storeResult;
            NEXT();
        }
        CASE(BinOpMemImm) { BIN_OP(Source::Mem, Source::Imm); NEXT(); }
        CASE(BinOpMemMem) { BIN_OP(Source::Mem, Source::Mem); NEXT(); }
        CASE(BinOpRegImm) { BIN_OP(Source::Reg, Source::Imm); NEXT(); }
        CASE(BinOpIndImm) { BIN_OP(Source::Ind, Source::Imm); NEXT(); }
        CASE(BinOpStoreMemImm) { BIN_OP(Source::Mem, Source::Imm); goto storeResult; }
        CASE(BinOpStoreMemMem) { BIN_OP(Source::Mem, Source::Mem); goto storeResult; }
#undef BIN_OP
        // PUSH y / POP r / POP s / CAL T op s,r: the left operand is the value on top of the stack.
        CASE(PopBinOp) CASE(PopBinOpStore) {
            const uint32_t rs = r[RS];
            if (!quiet(rs) || rs + 4 > lastWord) goto plainFirst;
            goto popBinOp;
        }
        // CAL T op x,y, then as PopBinOp: the CAL's result pushed and combined with the value below it.
        CASE(CalPopBinOp) CASE(CalPopBinOpStore) {
            const uint32_t rs = r[RS];
            if (!quiet(rs) || rs + 4 > lastWord || !Arithmetic(op->leadingCal, r[op->left], r[op->right]))
                goto plainFirst;
            pc += kCalBytes;
            goto popBinOp;
        }
        popBinOp: {  // the stack checked
            pushPopPop(r[RS]);
            if (!Arithmetic(op->compute, r[op->popped[1]], r[op->popped[0]])) goto plain;
            pc += kCalBytes;
            if (op->op == FastOp::PopBinOpStore || op->op == FastOp::CalPopBinOpStore) goto storeResult;
            NEXT();
        }
        // After the runs that store their result (their pushes found the slot at rs quiet): PUSH result /
        // POP r / LD s,address / LD [s],t.
        storeResult: {
            pushPopStore(r[RS], r[op->popped[1]]);
            NEXT();
        }
        // PUSH x / POP r / LD s,address / LD [s],t: the slot keeps x, r gets x, the variable gets t.
        CASE(PushStore) {
            const uint32_t rs = r[RS];
            if (!quiet(rs)) goto plainFirst;
            pushPopStore(rs, fetch(op->source[0], op->pushed[0]));
            NEXT();
        }
        CASE(TestAsBranch) {
            const uint32_t rs = r[RS];
            if (!quiet(rs)) goto plainFirst;
            const FastOp compare = op->compute;
            const uint32_t right = IsImmediateCompare(compare) ? op->immediate : r[op->right];
            testAsBranch(rs, CompareAs(compare, r[op->left], right));
            NEXT();
        }
        // The pair's pops give the compare its operands: popped[1] (pushed first) against popped[0].
#define PAIR_TEST_AS_BRANCH(FIRST, SECOND)                                              \
    do {                                                                                \
        const uint32_t rs = r[RS];                                                      \
        if (!quietPair(rs)) goto plainFirst;                                                 \
        pushTwoPopTwo(rs, FIRST, SECOND);                                               \
        testAsBranch(rs, CompareAs(op->compute, r[op->popped[1]], r[op->popped[0]]));  \
        NEXT();                                                                         \
    } while (0)
        CASE(PairTestAsBranch) { PAIR_TEST_AS_BRANCH(op->source[0], op->source[1]); }
        CASE(PairTestAsBranchMemImm) { PAIR_TEST_AS_BRANCH(Source::Mem, Source::Imm); }
        CASE(PairTestAsBranchMemMem) { PAIR_TEST_AS_BRANCH(Source::Mem, Source::Mem); }
        CASE(PairTestAsBranchIndImm) { PAIR_TEST_AS_BRANCH(Source::Ind, Source::Imm); }
#undef PAIR_TEST_AS_BRANCH
        CASE(IndexAddress) {
            indexAddress();
            NEXT();
        }
        // PUSH x / POP r (the index), its element's address, PUSH [s] / POP t: the slot at rs ends with
        // the element, as the second push leaves it.
        CASE(ElementLoad) {
            const uint32_t rs = r[RS];
            if (!quiet(rs)) goto plainFirst;
            leadPushPop(rs);
            indexAddress();
            const uint32_t value = read(r[op->pushed[0]]);
            WriteU32(memory + rs, value);
            r[op->popped[0]] = value;
            pc += idiom::kPushPop.Length();
            NEXT();
        }
        // PUSH x / POP r / PUSH r / PUSH y / POP s / POP t (the value and the index), the element's
        // address, LD [u],s.
        CASE(ElementStore) {
            const uint32_t rs = r[RS];
            if (!quietPair(rs)) goto plainFirst;
            leadPushPop(rs);
            pushTwoPopTwo(rs, op->source[0], op->source[1]);
            indexAddress();
            pc += kLdBytes;
            store(r[op->element], r[op->stored]);
            NEXT();
        }
        // LD r,s, then the IN after it.
        CASE(LdIn) {
        loadThenService:
            r[op->left] = r[op->right];
            pc += kLdBytes;
            goto service;
        }
        // The same with IN 1: r3 as a signed int, turned into a float, as the machine's own hook does it.
        CASE(LdIntToFloat) {
        loadThenIntToFloat:
            r[op->left] = r[op->right];
            pc += kLdBytes;
            if (!ownInputHook) goto service;
            r[op->serviceResult] = FloatBits(float(int32_t(r[R3])));
            pc += kInBytes;
            NEXT();
        }
        CASE(PushPopPopLdIn) CASE(PushPopPopLdIntToFloat) {
            const uint32_t rs = r[RS];
            if (!quiet(rs) || rs + 4 > lastWord) goto plainFirst;
            pushPopPop(rs);
            if (op->op == FastOp::PushPopPopLdIn) goto loadThenService;
            goto loadThenIntToFloat;
        }
        // PUSH x, then the two-push run after it, entered without a dispatch of its own (the stack checked
        // for both, so that the run starts for certain and the steps stay exact).
        CASE(PushThen) {
            const uint32_t rs = r[RS];
            if (!quiet(rs, 8)) goto plainFirst;
            WriteU32(memory + rs, fetch(op->leadSource, op->lead));
            r[RS] = rs - 4;
            pc += kPushBytes;
            DISPATCH_AS(op->enters);
        }
        // A local variable's address, then the run after it, likewise (every such run pushes two at most).
        CASE(LocalThen) {
            if (!quietPair(r[RS])) goto plainFirst;
            r[op->left] = r[op->right] + op->immediate;
            pc += LengthOf(FastOp::LocalThen);
            DISPATCH_AS(op->enters);
        }
        // A local variable's address, then a value stored there.
        CASE(LocalStore) {
            r[op->left] = r[op->right] + op->immediate;
            pc += LengthOf(FastOp::LocalStore);
            store(r[op->left], r[op->stored]);
            NEXT();
        }
        // IN r,service: the service is the machine's own hook, called as Step() calls it. The op is read
        // before the call, which may change anything.
        CASE(InR) {
        service:
            const unsigned destination = op->serviceResult;
            const int32_t number = int32_t(op->service);
            saveState();
            const uint32_t result = uint32_t(InputHook(number));
            r[destination] = result;
            if (ownInputHook) {
                // The machine's own services move neither rp nor the floor, and decode nothing: no state to
                // read again (strings5k calls some thirty services a turn: 964 -> 922 M x86 instructions).
                pc += kInBytes;
                if (m_stopCode != 0) goto done;
                NEXT();
            }
            if (r[RP] == pc) r[RP] = pc + kInBytes;
            loadState();
            if (m_stopCode != 0) goto done;
            NEXT();
        }
#ifndef KESTREL_THREADED
        default: goto plain;
#endif
        }
    }

done:
    saveState();
    return uint64_t(int64_t(maxSteps > uint64_t(INT64_MAX) ? INT64_MAX : maxSteps) - left);

#undef CASE
#undef DISPATCH
#undef NEXT
#undef DISPATCH_AS
#undef NOTE_ENTRY
}
