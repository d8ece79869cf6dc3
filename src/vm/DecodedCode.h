// DecodedCode: the fast engine's cache of pre-decoded instructions, keyed by address.
//
// The plain interpreter decodes the bytes at rp afresh on every step. The fast engine decodes an
// instruction once, into a DecodedOp that names a specialised handler and holds its operands ready,
// and finds it again by its address. Where the compiler's idioms follow one another (PUSH x / POP r,
// two pushes and two pops, CMP + JPC, LD r0,address / LD [r0],r3) one DecodedOp covers the whole run.
//
// A program may write into its own code, so the cache keeps one bit per memory byte that some
// decoded instruction covers. Every store checks those bits; a store that touches them drops every
// DecodedOp that could cover the stored bytes, and the next fetch there decodes the new bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The handlers of the fast engine, in one list from which the enum below and the engine's table of
// handler addresses are made, so the two cannot disagree. Register operands (R) never name rp or rs:
// instructions that write those two go through the plain interpreter, which keeps the jump rules,
// except the two a compiled frame does on every call, which apply the stack floor's rule themselves:
//   LdRsR          LD int|dword rs,r (a load of rs)
//   AddRsI         CAL int ADD|SUB rs,immediate (the immediate negated for SUB in a)
//   Undecoded      not decoded yet (or dropped by a store into code)
//   Plain          anything else: one step of the plain interpreter
//   Ld..           LD of 4 bytes: R <- R, R <- immediate, R <- [address], R <- [R], [R] <- R, [address] <- R
//   Add.. Mod..    CAL int; FAdd.. FDiv..: CAL float
// Fused runs of the compiler's idioms:
//   PushPop          PUSH x / POP r
//   PushPushPopPop   PUSH x / PUSH y / POP r / POP s
//   CmpJpc           CMP int|dword|float a,b / JPC c target
//   LdRIStoreInd     LD r,immediate / LD [r],s
//   PushPush         PUSH x / PUSH y
//   PushPopPop       PUSH y / POP r1 / POP r0
//   BinOp            PUSH x / PUSH y / POP r1 / POP r0 / CAL T op r0,r1
//   PopBinOp         PUSH y / POP r1 / POP r0 / CAL T op r0,r1: the left operand was on the stack
//   BinOpStore       BinOp, then PUSH r0 / POP r3 / LD r0,address / LD [r0],r3: the result into a variable
//   PopBinOpStore    PopBinOp, then the same store
//   PushThen         PUSH x (its Source in rh, x in d), then one of the two-push copies below that
//                    follows it (its FastOp in rb): an operand put aside before the next operation
//   CalPopBinOp      CAL T op x,y, then PopBinOp (its CAL's FastOp in b, x in rb, y in re): the result of
//                    one operation combined at once with the value on the stack; CalPopBinOpStore likewise
//   PushStore        PUSH x / POP r3 / LD r0,address / LD [r0],s: an expression's value into a variable
//                    (the three store runs take in a JMP right after the store: the end of a loop's body)
//   TestAsBranch     a compare turned into 0 or 1 on the stack, popped, tested against 0 and branched on
//   PairTestAsBranch PUSH x / PUSH y / POP r1 / POP r0, then TestAsBranch comparing r0 with r1
//   IndexAddress     an index clamped to an array's bounds, times 4, plus the array's address
//   InR              IN r,service
//   LdIn             LD r,s / IN t,service: a service's operand put in place, then the service
//   PushPopPopLdIn   PushPopPop, then LdIn: as the compiler turns an int right operand into a float
//   LdIntToFloat, PushPopPopLdIntToFloat   the same with IN 1 (int to float), which the engine makes
//                    itself when the machine's InputHook is its own
// The commonest runs of two pushes also come in copies for one pair of operand kinds each (MemImm: a
// variable, then a constant), which read their operands without the switch on the kind.
#define KESTREL_FAST_OPS(X)                                                                             \
    X(Undecoded) X(Plain) X(Noop) X(Exit)                                                                \
    X(LdRR) X(LdRI) X(LdRM) X(LdRInd) X(LdIndR) X(LdMR) X(LdRsR) X(AddRsI)                               \
    X(PushR) X(PushI) X(PushM) X(PushInd) X(PopR)                                                        \
    X(Jmp) X(Jpc) X(Call) X(Ret)                                                                         \
    X(CmpIntRR) X(CmpIntRI) X(CmpDwordRR) X(CmpDwordRI) X(CmpFloatRR)                                    \
    X(AddRR) X(AddRI) X(SubRR) X(SubRI) X(MulRR) X(MulRI) X(DivRR) X(DivRI) X(ModRR) X(ModRI)            \
    X(FAddRR) X(FSubRR) X(FMulRR) X(FDivRR)                                                              \
    X(PushPop) X(PushPushPopPop) X(CmpJpc) X(LdRIStoreInd) X(PushPush) X(PushPopPop)                     \
    X(BinOp) X(PopBinOp) X(BinOpStore) X(PopBinOpStore) X(PushStore) X(TestAsBranch) X(PairTestAsBranch) \
    X(IndexAddress) X(InR) X(LdIn) X(PushPopPopLdIn) X(LdIntToFloat) X(PushPopPopLdIntToFloat) X(CalPopBinOp) X(CalPopBinOpStore) X(PushThen)                                  \
    X(BinOpMemImm) X(BinOpMemMem) X(BinOpRegImm) X(BinOpIndImm) X(BinOpStoreMemImm) X(BinOpStoreMemMem)  \
    X(PairTestAsBranchMemImm) X(PairTestAsBranchMemMem) X(PairTestAsBranchIndImm)                       \
    X(PushPushRegImm) X(PushPushRegMem)

#define KESTREL_FAST_OP_ENUM(name) name,
enum class FastOp : uint8_t { KESTREL_FAST_OPS(KESTREL_FAST_OP_ENUM) Count };
#undef KESTREL_FAST_OP_ENUM

// How a fused handler reads a 4-byte source operand.
enum class Source : uint8_t { Reg, Imm, Mem, Ind };

// 32 bytes, so that finding one is a shift and an add.
struct DecodedOp {
    FastOp op = FastOp::Undecoded;
    uint8_t length = 0;  // bytes from this address to the instruction after the run
    uint8_t steps = 0;   // instructions the run holds
    uint8_t cond = 0;    // JPC condition; for the fused pushes the two Sources (low and high nibble)
    uint8_t ra = 0, rb = 0, rc = 0, rd = 0;  // register indexes; CmpJpc keeps its compare's FastOp in rc,
                                             // BinOp and PopBinOp their CAL's FastOp in ra
    uint32_t a = 0, b = 0;  // immediates, addresses or jump targets (CmpJpc: the target in b)
    // The longer runs: the store after a BinOp (the pushed register in re, the popped one in rf, the
    // address register in rg, the address in c, the stored register in rh); PairTestAsBranch's two
    // conditions (cond2), popped register (re) and target (c). IN keeps its register in rg and its
    // number in b.
    uint8_t re = 0, rf = 0, rg = 0, rh = 0;
    uint8_t cond2 = 0;   // the store runs: 1 when a JMP follows the store and is part of the run
    uint32_t c = 0;
    uint32_t d = 0;      // the store runs: that JMP's target

    Source FirstSource() const { return Source(cond & 0xF); }
    Source SecondSource() const { return Source(cond >> 4); }
};
static_assert(sizeof(DecodedOp) == 32);

class DecodedCode {
public:
    static constexpr unsigned kPageBits = 8;
    static constexpr uint32_t kPageSize = uint32_t(1) << kPageBits;
    // The most bytes one DecodedOp covers (a PUSH and PairTestAsBranch's twelve instructions take 77): a store
    // drops the ops that start fewer than this many bytes before it.
    static constexpr uint32_t kMaxSpan = 77;

    // Empties the cache for a memory of `size` bytes.
    void Clear(uint32_t size);
    bool Empty() const { return m_size == 0; }

    // The op at `address` (< size). Its op is Undecoded until Store is called for it.
    DecodedOp& At(uint32_t address) {
        return m_pages[address >> kPageBits][address & (kPageSize - 1)];
    }
    // The page table itself, for the engine's loop: it stays in place until the next Clear.
    DecodedOp* const* Pages() const { return m_pages.data(); }
    // The most pages with storage at once: 64 MiB of ops, for 2 MiB of code that has run. A program that
    // runs code spread wider (a hostile one can run NOPs across all of a large memory) would otherwise
    // take 32 bytes of cache per byte of memory; past the limit the cache starts afresh.
    static constexpr size_t kMaxPages = 8192;

    // The op at `address`, its page given storage of its own first (pages start as a shared empty page);
    // nullptr when that storage cannot be had, and the instruction is then run undecoded.
    DecodedOp* Prepare(uint32_t address);
    size_t PageCount() const { return m_pageCount; }
    // Records that bytes [address, address + length) lie under a decoded op.
    void Cover(uint32_t address, uint32_t length);
    // No byte at or above this address has ever been covered. A compiled program keeps its variables and
    // its stack above its code, so one compare against this clears nearly every store of the engine.
    uint32_t CoveredEnd() const { return m_coveredEnd; }

    // True when a store of `width` bytes at `address` (inside memory) touches decoded bytes.
    bool Touches(uint32_t address, unsigned width) const {
        const uint8_t* bits = m_codeBits.data() + (address >> 3);
        const unsigned window = unsigned(bits[0]) | (unsigned(bits[1]) << 8);
        return ((window >> (address & 7)) & ((1u << width) - 1)) != 0;
    }
    // Drops the ops that could cover bytes [address, address + width).
    void Invalidate(uint32_t address, unsigned width);

private:
    void DropPages();

    uint32_t m_size = 0;
    size_t m_pageCount = 0;  // pages with storage of their own
    uint32_t m_coveredEnd = 0;
    std::vector<DecodedOp*> m_pages;  // each points at its own storage or at m_emptyPage
    std::vector<std::unique_ptr<DecodedOp[]>> m_storage;
    std::unique_ptr<DecodedOp[]> m_emptyPage;
    std::vector<uint8_t> m_codeBits;  // one bit per memory byte, two bytes of slack for Touches
};
