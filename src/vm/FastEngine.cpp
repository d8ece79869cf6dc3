// The fast engine: runs a program on pre-decoded instructions, with pc and the values it looks at most in locals.
//
// It gives exactly the plain interpreter's results (Step() stays the reference, and the
// differential tests hold the two side by side). The speed comes from three things: each
// instruction is decoded once into the cache (DecodedCode) instead of on every step; dispatch jumps
// straight to a handler specialised for the instruction's types and modes (computed goto where the
// compiler has it, a switch elsewhere); and the compiler's idioms run as one fused handler.
//
// A handler covers the common, error-free case only. Whenever something unusual may happen (a stack
// slot outside memory or below the floor, a divisor of 0, a jump target outside memory, a service,
// a write to rp or rs but a frame's) the engine hands that one instruction to Step(), which reports errors with the
// right code and RP, calls the hooks and applies every rule; then it carries on.
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "vm/FastDecoder.h"
#include "vm/InstructionSemantics.h"
#include "vm/VirtualMachine.h"

using namespace isa;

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

    uint8_t* const memory = m_memory.get();
    const uint32_t size = m_size;
    const uint32_t lastWord = size - 4;  // the highest address of a 4-byte access inside memory
    // The engine works on the machine's own registers, so that a service or a plain step needs no copy
    // of them; only rp is kept apart, in pc.
    uint32_t* const r = m_registers;
    uint32_t pc = 0;
    uint32_t floor = 0;  // pushes store at floor or above (0 on a stack of the program's own)
    int64_t left = int64_t(maxSteps > uint64_t(INT64_MAX) ? INT64_MAX : maxSteps);
    const DecodedOp* op = nullptr;
    DecodedOp* const* pages = nullptr;  // set once the cache exists
    uint32_t coveredEnd = 0;            // the cache's CoveredEnd(), kept at hand
    const bool ownInputHook = UsesOwnInputHook();

    // After Step() or a hook, which may have changed anything the machine holds, the cache included.
    auto loadState = [&] {
        pc = r[RP];
        floor = m_stack.Active();
        pages = m_decoded.Pages();
        coveredEnd = m_decoded.CoveredEnd();
    };
    auto saveState = [&] {
        r[RP] = pc;
    };
    auto read = [&](uint32_t address) KESTREL_INLINE { return address <= lastWord ? ReadU32(memory + address) : ReadMemory(address, 4); };
    // Stores 4 bytes inside memory (address <= lastWord: a stack slot the handler has checked, or a fixed
    // address the decoder has); true when they fell on decoded code (the ops there are dropped).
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
    // A push may store at rs when it is inside memory and not below the floor: IsSlot and
    // StackFloor::AllowsPush with the floor and the last slot at hand.
    auto pushable = [&](uint32_t rs) KESTREL_INLINE { return rs >= floor && rs <= lastWord; };
    auto pairPushable = [&]() KESTREL_INLINE {
        const uint32_t rs = r[RS];
        return rs >= 4 && pushable(rs) && pushable(rs - 4);
    };
    // The fused runs' shared beginnings. Each returns false when a push wrote into code: pc and rs
    // then stand after that push, and the rest of the run is decoded afresh.
    //   PUSH x / PUSH y / POP rc / POP rd (x and y from op->a and op->b, read as the two Sources say)
    auto pushTwoPopTwo = [&](Source firstSource, Source secondSource) KESTREL_INLINE {
        const uint32_t rs = r[RS];
        const uint32_t first = fetch(firstSource, op->a);
        r[RS] = rs - 4;
        if (storeInside(rs, first)) {
            pc += 5;
            return false;
        }
        const uint32_t second = fetch(secondSource, op->b);
        if (storeInside(rs - 4, second)) {
            r[RS] = rs - 8;
            pc += 10;
            return false;
        }
        r[RS] = rs;
        r[op->rc] = second;
        r[op->rd] = first;
        pc += 20;
        return true;
    };
    //   PUSH y / POP rc / POP rd
    auto pushPopPop = [&]() KESTREL_INLINE {
        const uint32_t rs = r[RS];
        const uint32_t value = fetch(op->FirstSource(), op->a);
        if (storeInside(rs, value)) {
            r[RS] = rs - 4;
            pc += 5;
            return false;
        }
        r[op->rc] = value;
        r[op->rd] = ReadU32(memory + rs + 4);
        r[RS] = rs + 4;
        pc += 15;
        return true;
    };
    // PUSH value / POP popped / LD addressRegister,address / LD [addressRegister],stored, with the slot at rs:
    // the compiler's store of an expression's value into a variable.
    auto pushPopStore = [&](uint32_t rs, uint32_t value, unsigned popped, unsigned addressRegister, uint32_t address,
                            unsigned stored) KESTREL_INLINE {
        if (storeInside(rs, value)) {  // the slot is code: carry on after the PUSH
            r[RS] = rs - 4;
            pc += 5;
            return;
        }
        r[popped] = value;
        r[addressRegister] = address;
        pc += 30;
        const bool jumps = op->cond2 != 0;  // read now: a store into code may drop this op
        const uint32_t target = op->d;
        if (storeInside(address, r[stored])) {  // the variable was code: the JMP after it is decoded afresh
            if (jumps) left += 1;
            return;
        }
        if (jumps) pc = target;
    };
    // From a compare's flags on: JPC c L1 / PUSH 1 / JMP L2 / L1: PUSH 0 / L2: POP reg / CMP int reg,0 /
    // JPC d target, with c and d in the low and high nibble of `conditions` and the slot at rs. The
    // value 0 or 1 lands in the slot and in reg; the flags end as the test against 0 leaves them. The
    // path through PUSH 0 is one instruction shorter. pc stands at the compare.
    auto testAsBranch = [&](uint32_t rs, uint32_t compared, unsigned conditions, unsigned reg, uint32_t target)
        KESTREL_INLINE {
        const uint32_t flags = (r[RF] & ~kFlagMask) | compared;
        const bool jumped = (flags & conditions & kFlagMask) != 0;
        const uint32_t value = jumped ? 0 : 1;
        r[RF] = flags;
        if (jumped) left += 1;
        if (storeInside(rs, value)) {  // the slot is code: carry on after the PUSH
            r[RS] = rs - 4;
            pc += jumped ? 31 : 21;
            return;
        }
        r[reg] = value;
        r[RF] = (flags & ~kFlagMask) | (jumped ? kFlagEqual : kFlagAbove);
        pc = (r[RF] & (conditions >> 4)) ? target : pc + 52;
    };

    loadState();

#ifdef KESTREL_THREADED
#define LABEL_OF(name) &&handle_##name,
    static void* const kLabels[] = {KESTREL_FAST_OPS(LABEL_OF)};
#undef LABEL_OF
    static_assert(sizeof kLabels / sizeof kLabels[0] == size_t(FastOp::Count));
#define CASE(name) handle_##name:
#define DISPATCH() goto* kLabels[size_t(op->op)];
// Each handler ends with its own fetch and jump, so the processor predicts each one's successor apart.
// One statement, so that `if (...) NEXT();` stays whole.
#define NEXT()                                                                         \
    do {                                                                               \
        if (left <= 0 || pc >= size) goto next;                                        \
        op = &pages[pc >> DecodedCode::kPageBits][pc & (DecodedCode::kPageSize - 1)]; \
        left -= op->steps;                                                             \
        goto* kLabels[size_t(op->op)];                                                 \
    } while (0)
// On into the handler of `kind` with the same op (whose steps are already counted).
#define DISPATCH_AS(kind) goto* kLabels[size_t(kind)]
#else
    FastOp kind = FastOp::Undecoded;
#define CASE(name) case FastOp::name:
#define DISPATCH() switch (kind)
#define NEXT() goto next
#define DISPATCH_AS(other) \
    {                      \
        kind = FastOp(other); \
        continue;          \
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
            NEXT();
        }
        CASE(Plain) {
        plain:
            saveState();
            VirtualMachine::Step();
            loadState();
            if (m_stopCode != 0) goto done;
            NEXT();
        }
        CASE(Noop) { pc += 1; NEXT(); }
        CASE(Exit) {
            m_stopCode = int32_t(kStopExit);
            pc += 1;
            goto done;
        }
        CASE(LdRR) { r[op->ra] = r[op->rb]; pc += 10; NEXT(); }
        CASE(LdRI) { r[op->ra] = op->a; pc += 10; NEXT(); }
        CASE(LdRM) { r[op->ra] = ReadU32(memory + op->a); pc += 10; NEXT(); }
        CASE(LdRInd) { r[op->ra] = read(r[op->rb]); pc += 10; NEXT(); }
        CASE(LdIndR) { pc += 10; store(r[op->ra], r[op->rb]); NEXT(); }
        CASE(LdMR) { pc += 10; storeInside(op->a, r[op->rb]); NEXT(); }
        // A frame's stack adjustments, under the floor's rule; an overflow is reported by Step().
        CASE(LdRsR) {
            r[RS] = r[op->rb];
            m_stack.NoteLoad(r[RS]);
            floor = m_stack.Active();
            pc += 10;
            NEXT();
        }
        CASE(AddRsI) {
            const uint32_t rs = r[RS] + op->a;
            if (m_stack.ArithmeticOverflows(r[RS], rs)) goto plain;
            r[RS] = rs;
            floor = m_stack.Active();
            pc += 10;
            NEXT();
        }
        CASE(PushR) CASE(PushI) CASE(PushM) CASE(PushInd) {
            const uint32_t rs = r[RS];
            if (!pushable(rs)) goto plain;
            const uint32_t value = fetch(op->FirstSource(), op->a);
            pc += 5;
            storeInside(rs, value);
            r[RS] = rs - 4;
            NEXT();
        }
        CASE(PopR) {
            const uint32_t rs = r[RS] + 4;
            if (rs > lastWord) goto plain;
            r[RS] = rs;
            r[op->ra] = ReadU32(memory + rs);
            pc += 5;
            NEXT();
        }
        CASE(Jmp) { pc = op->a; NEXT(); }
        CASE(Jpc) {
            pc = (r[RF] & op->cond) ? op->a : pc + 6;
            NEXT();
        }
        CASE(Call) {
            const uint32_t rs = r[RS];
            if (!pushable(rs) || rs < 4) goto plain;
            const uint32_t target = op->a;
            r[RS] = rs - 4;
            if (storeInside(rs, pc + 5)) {  // the return address fell on code, perhaps on this CALL's own bytes
                saveState();
                const unsigned advance = JumpAfterCallPush(memory + pc);
                if (r[RP] == pc) r[RP] = pc + advance;
                loadState();
                if (m_stopCode != 0) goto done;
                NEXT();
            }
            pc = target;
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
            r[RF] = (r[RF] & ~kFlagMask) | CompareAs(op->op, r[op->ra], r[op->rb]);
            pc += 10;
            NEXT();
        }
        CASE(CmpIntRI) CASE(CmpDwordRI) {
            r[RF] = (r[RF] & ~kFlagMask) | CompareAs(op->op, r[op->ra], op->a);
            pc += 10;
            NEXT();
        }
        CASE(AddRR) { r[op->ra] += r[op->rb]; pc += 10; NEXT(); }
        CASE(AddRI) { r[op->ra] += op->a; pc += 10; NEXT(); }
        CASE(SubRR) { r[op->ra] -= r[op->rb]; pc += 10; NEXT(); }
        CASE(SubRI) { r[op->ra] -= op->a; pc += 10; NEXT(); }
        CASE(MulRR) { r[op->ra] *= r[op->rb]; pc += 10; NEXT(); }
        CASE(MulRI) { r[op->ra] *= op->a; pc += 10; NEXT(); }
        CASE(DivRR) CASE(DivRI) CASE(ModRR) CASE(ModRI) {
            const bool immediate = op->op == FastOp::DivRI || op->op == FastOp::ModRI;
            const uint32_t x = r[op->ra], y = immediate ? op->a : r[op->rb];
            if (!IsPlainIntDivision(x, y)) goto plain;
            const bool divide = op->op == FastOp::DivRR || op->op == FastOp::DivRI;
            r[op->ra] = uint32_t(divide ? int32_t(x) / int32_t(y) : int32_t(x) % int32_t(y));
            pc += 10;
            NEXT();
        }
        CASE(FAddRR) CASE(FSubRR) CASE(FMulRR) CASE(FDivRR) {
            if (!Arithmetic(op->op, r[op->ra], r[op->rb])) goto plain;
            pc += 10;
            NEXT();
        }
        // PUSH x / POP r: the slot is written as the pair writes it, and r gets the value.
        CASE(PushPop) {
            const uint32_t rs = r[RS];
            if (!pushable(rs)) goto plain;
            const uint32_t value = fetch(op->FirstSource(), op->a);
            if (storeInside(rs, value)) {  // the push wrote into code: the POP is decoded afresh
                r[RS] = rs - 4;
                pc += 5;
                NEXT();
            }
            r[op->rc] = value;
            pc += 10;
            NEXT();
        }
        // PUSH x / PUSH y / POP r / POP s: r gets y and s gets x; rs ends where it started.
        CASE(PushPushPopPop) {
            if (!pairPushable()) goto plain;
            pushTwoPopTwo(op->FirstSource(), op->SecondSource());
            NEXT();
        }
        CASE(CmpJpc) {
            const FastOp compare = FastOp(op->rc);
            const uint32_t b = IsImmediateCompare(compare) ? op->a : r[op->rb];
            r[RF] = (r[RF] & ~kFlagMask) | CompareAs(compare, r[op->ra], b);
            pc = (r[RF] & op->cond) ? op->b : pc + 16;
            NEXT();
        }
        // LD r,address / LD [r],s: the compiler's store into a variable.
        CASE(LdRIStoreInd) {
            r[op->ra] = op->a;
            pc += 20;
            storeInside(op->a, r[op->rb]);
            NEXT();
        }
        // Two pushes; the first may write into code, the second is then decoded afresh.
#define PUSH_PUSH(FIRST, SECOND)                            \
    do {                                                    \
        const uint32_t rs = r[RS];                          \
        if (rs < 4 || !pushable(rs) || !pushable(rs - 4)) goto plain; \
        const uint32_t first = fetch(FIRST, op->a);         \
        r[RS] = rs - 4;                                     \
        pc += 5;                                            \
        if (storeInside(rs, first)) NEXT();                 \
        const uint32_t second = fetch(SECOND, op->b);       \
        r[RS] = rs - 8;                                     \
        pc += 5;                                            \
        storeInside(rs - 4, second);                        \
        NEXT();                                             \
    } while (0)
        CASE(PushPush) { PUSH_PUSH(op->FirstSource(), op->SecondSource()); }
        CASE(PushPushRegImm) { PUSH_PUSH(Source::Reg, Source::Imm); }
        CASE(PushPushRegMem) { PUSH_PUSH(Source::Reg, Source::Mem); }
#undef PUSH_PUSH
        // PUSH y / POP r / POP s: r gets y, s the value that was on top of the stack.
        CASE(PushPopPop) {
            const uint32_t rs = r[RS];
            if (!pushable(rs) || rs + 4 > lastWord) goto plain;
            pushPopPop();
            NEXT();
        }
        // PUSH x / PUSH y / POP r / POP s / CAL T op s,r: as PushPushPopPop, then the CAL (by Step() when
        // the fast path cannot make it).
#define BIN_OP(FIRST, SECOND)                                                 \
    if (!pairPushable()) goto plain;                                          \
    if (!pushTwoPopTwo(FIRST, SECOND)) NEXT();                                \
    if (!Arithmetic(FastOp(op->ra), r[op->rd], r[op->rc])) goto plain;       \
    pc += 10
        CASE(BinOp) CASE(BinOpStore) {
            BIN_OP(op->FirstSource(), op->SecondSource());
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
        CASE(PopBinOp) CASE(PopBinOpStore) popBinOp: {
            const uint32_t rs = r[RS];
            if (!pushable(rs) || rs + 4 > lastWord) goto plain;
            if (!pushPopPop()) NEXT();
            if (!Arithmetic(FastOp(op->ra), r[op->rd], r[op->rc])) goto plain;
            pc += 10;
            if (op->op == FastOp::PopBinOpStore || op->op == FastOp::CalPopBinOpStore) goto storeResult;
            NEXT();
        }
        // CAL T op x,y, then as PopBinOp: the CAL's result pushed and combined with the value below it.
        CASE(CalPopBinOp) CASE(CalPopBinOpStore) {
            if (!Arithmetic(FastOp(op->b), r[op->rb], r[op->re])) goto plain;
            pc += 10;
            goto popBinOp;
        }
        // After the runs that store their result: PUSH result / POP r / LD s,address / LD [s],t.
        storeResult: {
            const uint32_t rs = r[RS];
            if (!pushable(rs)) goto plain;
            pushPopStore(rs, r[op->rd], op->rf, op->rg, op->c, op->rh);
            NEXT();
        }
        // PUSH x / POP r / LD s,address / LD [s],t: the slot keeps x, r gets x, the variable gets t.
        CASE(PushStore) {
            const uint32_t rs = r[RS];
            if (!pushable(rs)) goto plain;
            pushPopStore(rs, fetch(op->FirstSource(), op->a), op->rc, op->rd, op->b, op->rb);
            NEXT();
        }
        // The value 0 or 1 lands in the stack slot and in the popped register; the flags end as the test
        // against 0 leaves them. The path through PUSH 0 is one instruction shorter.
        CASE(TestAsBranch) {
            const uint32_t rs = r[RS];
            if (!pushable(rs)) goto plain;
            const FastOp compare = FastOp(op->rc);
            const uint32_t right = IsImmediateCompare(compare) ? op->a : r[op->rb];
            testAsBranch(rs, CompareAs(compare, r[op->ra], right), op->cond, op->rd, op->b);
            NEXT();
        }
        // The pair's pops give the compare its operands: s (first pushed) against r.
#define PAIR_TEST_AS_BRANCH(FIRST, SECOND)                                                                \
    do {                                                                                                  \
        if (!pairPushable()) goto plain;                                                                  \
        const uint32_t rs = r[RS];                                                                        \
        if (!pushTwoPopTwo(FIRST, SECOND)) NEXT();                                                        \
        testAsBranch(rs, CompareAs(FastOp(op->ra), r[op->rd], r[op->rc]), op->cond2, op->re, op->c);     \
        NEXT();                                                                                           \
    } while (0)
        CASE(PairTestAsBranch) { PAIR_TEST_AS_BRANCH(op->FirstSource(), op->SecondSource()); }
        CASE(PairTestAsBranchMemImm) { PAIR_TEST_AS_BRANCH(Source::Mem, Source::Imm); }
        CASE(PairTestAsBranchMemMem) { PAIR_TEST_AS_BRANCH(Source::Mem, Source::Mem); }
        CASE(PairTestAsBranchIndImm) { PAIR_TEST_AS_BRANCH(Source::Ind, Source::Imm); }
#undef PAIR_TEST_AS_BRANCH
        // The index clamped to the last element (the compare's flags stay), scaled, added to the address.
        CASE(IndexAddress) {
            const uint32_t bound = op->a;
            uint32_t index = r[op->ra];
            r[RF] = (r[RF] & ~kFlagMask) | Compare(index, bound);
            if (index >= bound) index = bound - 1;
            else left += 1;
            r[op->ra] = index * 4;
            r[op->rb] = op->b + index * 4;
            pc += 56;
            NEXT();
        }
        // LD r,s, then the IN after it.
        CASE(LdIn) {
        loadThenService:
            r[op->ra] = r[op->rb];
            pc += 10;
            goto service;
        }
        // The same with IN 1: r3 as a signed int, turned into a float, as the machine's own hook does it.
        CASE(LdIntToFloat) {
        loadThenIntToFloat:
            r[op->ra] = r[op->rb];
            pc += 10;
            if (!ownInputHook) goto service;
            r[op->rg] = FloatBits(float(int32_t(r[R3])));
            pc += 10;
            NEXT();
        }
        CASE(PushPopPopLdIn) CASE(PushPopPopLdIntToFloat) {
            const uint32_t rs = r[RS];
            if (!pushable(rs) || rs + 4 > lastWord) goto plain;
            if (!pushPopPop()) NEXT();
            if (op->op == FastOp::PushPopPopLdIn) goto loadThenService;
            goto loadThenIntToFloat;
        }
        // PUSH x, then the op after it (its kind in rb), entered without a dispatch of its own.
        CASE(PushThen) {
            const uint32_t rs = r[RS];
            if (!pushable(rs)) goto plain;
            const uint32_t value = fetch(Source(op->rh), op->d);
            r[RS] = rs - 4;
            pc += 5;
            if (storeInside(rs, value)) NEXT();  // into code: what follows is decoded afresh
            DISPATCH_AS(op->rb);
        }
        // IN r,service: the service is the machine's own hook, called as Step() calls it. The op is read
        // before the call, which may change anything.
        CASE(InR) {
        service:
            const unsigned destination = op->rg;
            const int32_t number = int32_t(op->b);
            saveState();
            const uint32_t result = uint32_t(InputHook(number));
            r[destination] = result;
            if (r[RP] == pc) r[RP] = pc + 10;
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
}
