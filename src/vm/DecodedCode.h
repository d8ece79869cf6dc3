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

#include "vm/FastIdioms.h"

// How a fused handler reads a 4-byte source operand.
enum class Source : uint8_t { Reg, Imm, Mem, Ind };

// One decoded instruction or fused run. Every field has one meaning in every op that uses it; an op
// leaves the fields it has no use for at their defaults. 64 bytes, so that finding one is a shift and an
// add.
struct alignas(64) DecodedOp {
    FastOp op = FastOp::Undecoded;
    uint8_t length = 0;  // bytes from this address to the instruction after the run
    uint8_t steps = 0;   // instructions the longest path through the run executes
    // The CMP or CAL a run makes of its operands, as the FastOp that instruction has alone (CmpJpc,
    // TestAsBranch: the compare; BinOp and the runs built on it: the operation).
    FastOp compute = FastOp::Undecoded;
    FastOp leadingCal = FastOp::Undecoded;  // CalPopBinOp: the CAL before the run
    FastOp enters = FastOp::Undecoded;      // PushThen, LocalThen: the run entered after the op's own first part
    Source source[2] = {};                  // how the run's pushes read their operands, in push order
    Source leadSource = Source::Reg;        // how the run's lead push (before its main part) reads its operand
    uint8_t condition = 0;        // the JPC's flags mask (TestAsBranch: the one that makes the value)
    uint8_t branchCondition = 0;  // TestAsBranch: the mask of its last JPC, the branch on the value
    uint8_t left = 0, right = 0;  // the registers of the first and second operand of the op's own LD, CMP
                                  // or CAL (a run's leading one; a local's address LD r,s / CAL r,n: r, s)
    uint8_t popped[2] = {};       // the registers the POPs after the run's pushes write, in order
    uint8_t tailPopped = 0;       // the register of a later POP: a store run's, TestAsBranch's
    uint8_t leadPopped = 0;       // ElementLoad, ElementStore: the register of the POP after the lead push
    uint8_t storeBase = 0;        // a store into a variable, LD s,address / LD [s],t: s
    uint8_t stored = 0;           // the register whose value the run stores (t; an element's, a local's)
    uint8_t serviceResult = 0;    // IN r,n: r
    uint8_t element = 0;          // IndexAddress: the register that gets the element's address
    bool closingJump = false;     // a store run: the JMP after the store is part of the run
    uint32_t pushed[2] = {};  // the run's pushed operands: a register index, immediate or address, as source says
    uint32_t lead = 0;        // the operand of the run's lead push (PushThen, ElementLoad, ElementStore)
    uint32_t immediate = 0;   // the immediate operand of the op's own LD, CMP or CAL (IndexAddress: the length;
                              // a local's address: n)
    uint32_t address = 0;     // a fixed address: LdRM's source, LdMR's and a store run's variable, an array's
    uint32_t target = 0;      // the jump target (a store run: its closing JMP's)
    uint32_t service = 0;     // IN r,n: n
};
static_assert(sizeof(DecodedOp) == 64);

class DecodedCode {
public:
    static constexpr unsigned kPageBits = 8;
    static constexpr uint32_t kPageSize = uint32_t(1) << kPageBits;
    // The most bytes one DecodedOp covers, from the idioms' shapes: a store drops the ops that start fewer
    // than this many bytes before it.
    static constexpr uint32_t kMaxSpan = idiom::LongestRun();
    static_assert(kMaxSpan >= isa::kMaxInstructionLength && kMaxSpan <= UINT8_MAX, "a run's length fits DecodedOp::length");

    // Empties the cache for a memory of `size` bytes.
    void Clear(uint32_t size);
    bool Empty() const { return m_size == 0; }

    // The op at `address` (< size). Its op is Undecoded until Store is called for it.
    DecodedOp& At(uint32_t address) {
        return m_pages[address >> kPageBits][address & (kPageSize - 1)];
    }
    // The page table itself, for the engine's loop: it stays in place until the next Clear.
    DecodedOp* const* Pages() const { return m_pages.data(); }
    // The most pages with storage at once: 64 MiB of ops, for 1 MiB of code that has run. A program that
    // runs code spread wider (a hostile one can run NOPs across all of a large memory) would otherwise
    // take 64 bytes of cache per byte of memory; past the limit the cache starts afresh.
    static constexpr size_t kMaxPages = 4096;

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
