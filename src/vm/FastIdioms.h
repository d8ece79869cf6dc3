// The fast engine's handlers and the shape of the run each one covers, in one table.
//
// A shape names a run's instructions by class, in order; every offset inside a run and its length are
// summed from the instruction set's lengths (isa::kClasses), so the decoder that matches a run and the
// engine that steps through it read the same numbers and neither types them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "vm/InstructionSet.h"

namespace idiom {

// A run of instructions by class. Classes of two lengths (PUSH / PUSH ALL) count their usual form.
struct RunShape {
    static constexpr size_t kMaxInstructions = 16;
    std::array<isa::OpClass, kMaxInstructions> classes{};
    unsigned count = 0;

    constexpr RunShape() = default;
    constexpr RunShape(std::initializer_list<isa::OpClass> list) {
        for (isa::OpClass cls : list) classes[count++] = cls;
    }
    // The bytes from the run's start to its instruction `index` (Offset(count) is the whole run).
    constexpr unsigned Offset(unsigned index) const {
        unsigned bytes = 0;
        for (unsigned i = 0; i < index; ++i) bytes += isa::kClasses[classes[i]].length;
        return bytes;
    }
    constexpr unsigned Length() const { return Offset(count); }
    // The instructions the longest path through the run executes (each path of a run that branches
    // inside leaves some out).
    constexpr unsigned Steps() const { return count - skipped; }

    unsigned skipped = 0;  // instructions the longest path leaves out
};

// `shape` where its longest path leaves out `instructions` of it.
constexpr RunShape Skipping(RunShape shape, unsigned instructions) {
    shape.skipped += instructions;
    return shape;
}

// One run after another.
constexpr RunShape operator+(const RunShape& a, const RunShape& b) {
    RunShape joined = a;
    for (unsigned i = 0; i < b.count; ++i) joined.classes[joined.count++] = b.classes[i];
    joined.skipped += b.skipped;
    return joined;
}

// The pieces the compiler's idioms are made of.
inline constexpr RunShape kNone{};
inline constexpr RunShape kNoop{isa::ClassNoop};
inline constexpr RunShape kExit{isa::ClassExit};
inline constexpr RunShape kLd{isa::ClassLd};
inline constexpr RunShape kPush{isa::ClassPush};
inline constexpr RunShape kPop{isa::ClassPop};
inline constexpr RunShape kJmp{isa::ClassJmp};
inline constexpr RunShape kJpc{isa::ClassJpc};
inline constexpr RunShape kCall{isa::ClassCall};
inline constexpr RunShape kRet{isa::ClassRet};
inline constexpr RunShape kCmp{isa::ClassCmp};
inline constexpr RunShape kCal{isa::ClassCal};
inline constexpr RunShape kIn{isa::ClassIn};

inline constexpr RunShape kPushPop = kPush + kPop;
inline constexpr RunShape kPushPush = kPush + kPush;
inline constexpr RunShape kPushPopPop = kPushPop + kPop;
inline constexpr RunShape kPushPushPopPop = kPushPush + kPop + kPop;
// An expression's value into a variable: PUSH x / POP r / LD s,address / LD [s],r.
inline constexpr RunShape kStoreTail = kPushPop + kLd + kLd;
// A binary operation: its operands pushed and popped, then CAL T op r0,r1.
inline constexpr RunShape kBinOp = kPushPushPopPop + kCal;
inline constexpr RunShape kPopBinOp = kPushPopPop + kCal;
// A comparison turned into 0 or 1 on the stack, popped, tested against 0 and branched on:
//   CMP a,b / JPC c L1 / PUSH 1 / JMP L2 / L1: PUSH 0 / L2: POP r / CMP int r,0 / JPC d target
// The path through PUSH 1 runs seven of the eight, the one through PUSH 0 six.
inline constexpr RunShape kTestAsBranch = Skipping(kCmp + kJpc + kPush + kJmp + kPush + kPop + kCmp + kJpc, 1);
// The instructions of kTestAsBranch that push 1 and 0: the first JPC lands on PUSH 0, the JMP after
// PUSH 1 on the POP after PUSH 0.
inline constexpr unsigned kTestPushOne = 2, kTestPushZero = 4;
// An array element's address: CMP dword r,N / JPC B L / LD int r,N-1 / L: LD int s,array / CAL int MUL r,4 /
// CAL int ADD s,r
// The path that clamps runs all six, the other five.
inline constexpr RunShape kIndexAddress = kCmp + kJpc + kLd + kLd + kCal + kCal;
inline constexpr unsigned kIndexClampSkipped = 3;  // the instruction the jump over the clamp lands on
// A local variable's address, from the frame's base: LD int r,rb / CAL int ADD r,offset.
inline constexpr RunShape kLocalAddress = kLd + kCal;
// A service's operand put in place, then the service: LD r,s / IN t,n.
inline constexpr RunShape kLdIn = kLd + kIn;
// An array element loaded: PUSH x / POP r (the index), the element's address, then PUSH [s] / POP t.
inline constexpr RunShape kElementLoad = kPushPop + kIndexAddress + kPushPop;
// An array element stored: PUSH x / POP r / PUSH r / PUSH y / POP r / POP q (the value in r, the index in
// q), the element's address, then LD [s],r.
inline constexpr RunShape kElementStore = kPushPop + kPushPushPopPop + kIndexAddress + kLd;

// What a row's run may have around it, beyond its shape.
enum Extra : uint8_t {
    kAlone = 0,
    kClosingJump = 1,  // a JMP right after the run's store joins it (the end of a loop's body)
    kAfterPush = 2,    // a PUSH right before the run may join it (PushThen)
    kAfterLocal = 4,   // a local variable's address right before the run may join it (LocalThen)
};

}  // namespace idiom

// The handlers of the fast engine: name, the shape of the run it covers, what it may have around it. The
// FastOp enum, the engine's table of handler addresses and the lengths of the decoder's runs all come
// from this list. Register operands never name rp, and rs only in the two ops a compiled frame does on
// every call, which apply the stack floor's rule themselves; every other write to rp or rs goes through
// the plain interpreter, which keeps the jump rules.
//   Undecoded        not decoded yet (or dropped by a store into code)
//   Plain            anything else: one step of the plain interpreter, which reads its bytes afresh (so
//                    the op covers its first byte only)
//   LdRsR            LD int|dword rs,r (a frame's)    AddRsI  CAL int ADD|SUB rs,immediate (a frame's)
//   Ld..             LD of 4 bytes: R <- R, R <- immediate, R <- [address], R <- [R], [R] <- R, [address] <- R
//   Add.. Mod..      CAL int; FAdd.. FDiv..: CAL float
// The fused runs (their shapes above):
//   CmpJpc           CMP int|dword|float a,b / JPC c target
//   LdRIStoreInd     LD r,address / LD [r],s
//   PushStore        PUSH x / POP r / LD s,address / LD [s],t
//   BinOpStore       BinOp, then the store of its result into a variable; PopBinOpStore likewise
//   PairTestAsBranch PUSH x / PUSH y / POP r1 / POP r0, then TestAsBranch comparing r0 with r1
//   PushThen         PUSH x, then one of the rows marked kAfterPush, entered without a dispatch
//   LocalThen        LD r,s / CAL int ADD r,n (a local's address), then a row marked kAfterLocal, likewise
//   LocalStore       the same, then LD [r],t: a value into a local variable
//   CalPopBinOp      CAL T op x,y, then PopBinOp: one operation's result combined at once with the value
//                    on the stack; CalPopBinOpStore likewise
//   PushPopPopLdIn   PushPopPop, then LdIn: as the compiler turns an int right operand into a float
//   LdIntToFloat, PushPopPopLdIntToFloat   LdIn with IN 1 (int to float), which the engine makes itself
//                    when the machine's InputHook is its own
//   ElementLoad, ElementStore   an array element read into a register, or written from one
// The commonest runs of two pushes also come in copies for one pair of operand kinds each (MemImm: a
// variable, then a constant), which read their operands without the switch on the kind.
#define KESTREL_FAST_OPS(X)                                                                      \
    X(Undecoded, kNone, kAlone) X(Plain, kNoop, kAlone) X(Noop, kNoop, kAlone)                   \
    X(Exit, kExit, kAlone)                                                                       \
    X(LdRR, kLd, kAlone) X(LdRI, kLd, kAlone) X(LdRM, kLd, kAlone) X(LdRInd, kLd, kAlone)        \
    X(LdIndR, kLd, kAlone) X(LdMR, kLd, kAlone) X(LdRsR, kLd, kAlone) X(AddRsI, kCal, kAlone)    \
    X(PushR, kPush, kAlone) X(PushI, kPush, kAlone) X(PushM, kPush, kAlone)                      \
    X(PushInd, kPush, kAlone) X(PopR, kPop, kAlone)                                              \
    X(Jmp, kJmp, kAlone) X(Jpc, kJpc, kAlone) X(Call, kCall, kAlone) X(Ret, kRet, kAlone)        \
    X(CmpIntRR, kCmp, kAlone) X(CmpIntRI, kCmp, kAlone) X(CmpDwordRR, kCmp, kAlone)              \
    X(CmpDwordRI, kCmp, kAlone) X(CmpFloatRR, kCmp, kAlone)                                      \
    X(AddRR, kCal, kAlone) X(AddRI, kCal, kAlone) X(SubRR, kCal, kAlone) X(SubRI, kCal, kAlone)  \
    X(MulRR, kCal, kAlone) X(MulRI, kCal, kAlone) X(DivRR, kCal, kAlone) X(DivRI, kCal, kAlone)  \
    X(ModRR, kCal, kAlone) X(ModRI, kCal, kAlone)                                                \
    X(FAddRR, kCal, kAlone) X(FSubRR, kCal, kAlone) X(FMulRR, kCal, kAlone) X(FDivRR, kCal, kAlone) \
    X(InR, kIn, kAlone)                                                                          \
    X(PushPop, kPushPop, kAfterLocal) X(PushPushPopPop, kPushPushPopPop, kAlone)                 \
    X(CmpJpc, kCmp + kJpc, kAlone) X(LdRIStoreInd, kLd + kLd, kAlone)                            \
    X(PushPush, kPushPush, kAlone) X(PushPopPop, kPushPopPop, kAlone)                            \
    X(BinOp, kBinOp, kAlone) X(PopBinOp, kPopBinOp, kAlone)                                      \
    X(BinOpStore, kBinOp + kStoreTail, kClosingJump)                                             \
    X(PopBinOpStore, kPopBinOp + kStoreTail, kClosingJump)                                       \
    X(PushStore, kStoreTail, kClosingJump)                                                       \
    X(TestAsBranch, kTestAsBranch, kAlone)                                                       \
    X(PairTestAsBranch, kPushPushPopPop + kTestAsBranch, kAlone)                                 \
    X(IndexAddress, kIndexAddress, kAlone)                                                       \
    X(LdIn, kLdIn, kAlone) X(PushPopPopLdIn, kPushPopPop + kLdIn, kAlone)                        \
    X(LdIntToFloat, kLdIn, kAlone) X(PushPopPopLdIntToFloat, kPushPopPop + kLdIn, kAlone)        \
    X(CalPopBinOp, kCal + kPopBinOp, kAlone)                                                     \
    X(CalPopBinOpStore, kCal + kPopBinOp + kStoreTail, kClosingJump)                             \
    X(PushThen, kPush, kAlone) X(LocalThen, kLocalAddress, kAlone)                               \
    X(LocalStore, kLocalAddress + kLd, kAlone)                                                   \
    X(ElementLoad, kElementLoad, kAlone) X(ElementStore, kElementStore, kAlone)                  \
    X(BinOpMemImm, kBinOp, kAfterPush) X(BinOpMemMem, kBinOp, kAfterPush)                        \
    X(BinOpRegImm, kBinOp, kAfterPush) X(BinOpIndImm, kBinOp, Extra(kAfterPush | kAfterLocal))  \
    X(BinOpStoreMemImm, kBinOp + kStoreTail, kClosingJump)                                       \
    X(BinOpStoreMemMem, kBinOp + kStoreTail, kClosingJump)                                       \
    X(PairTestAsBranchMemImm, kPushPushPopPop + kTestAsBranch, kAfterPush)                       \
    X(PairTestAsBranchMemMem, kPushPushPopPop + kTestAsBranch, kAfterPush)                       \
    X(PairTestAsBranchIndImm, kPushPushPopPop + kTestAsBranch, Extra(kAfterPush | kAfterLocal))  \
    X(PushPushRegImm, kPushPush, kAlone) X(PushPushRegMem, kPushPush, kAlone)

#define KESTREL_FAST_OP_ENUM(name, shape, extra) name,
enum class FastOp : uint8_t { KESTREL_FAST_OPS(KESTREL_FAST_OP_ENUM) Count };
#undef KESTREL_FAST_OP_ENUM

namespace idiom {

struct Row {
    const char* name;
    RunShape shape;
    Extra extra;
};

#define KESTREL_FAST_OP_ROW(name, shape, extra) Row{#name, shape, extra},
inline constexpr Row kRows[] = {KESTREL_FAST_OPS(KESTREL_FAST_OP_ROW)};
#undef KESTREL_FAST_OP_ROW
static_assert(std::size(kRows) == size_t(FastOp::Count));

constexpr const RunShape& ShapeOf(FastOp op) { return kRows[size_t(op)].shape; }
// The bytes of `op`'s run without what it may have around it.
constexpr unsigned LengthOf(FastOp op) { return ShapeOf(op).Length(); }
constexpr const char* NameOf(FastOp op) { return kRows[size_t(op)].name; }
constexpr bool MayFollowAPush(FastOp op) { return (kRows[size_t(op)].extra & kAfterPush) != 0; }
constexpr bool MayFollowALocal(FastOp op) { return (kRows[size_t(op)].extra & kAfterLocal) != 0; }
constexpr bool MayCloseWithJump(FastOp op) { return (kRows[size_t(op)].extra & kClosingJump) != 0; }

// The most bytes one op covers: a store into memory drops the ops that start fewer bytes than this
// before it.
constexpr unsigned LongestRun() {
    unsigned longest = 0;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        unsigned length = kRows[i].shape.Length();
        if (kRows[i].extra & kClosingJump) length += kJmp.Length();
        if (kRows[i].extra & kAfterPush) length = std::max(length, kRows[i].shape.Length() + kPush.Length());
        if (kRows[i].extra & kAfterLocal) length = std::max(length, kRows[i].shape.Length() + kLocalAddress.Length());
        if (length > longest) longest = length;
    }
    return longest;
}

}  // namespace idiom
