// What the instructions compute, written once for every engine: the desktop machine's plain step and its
// fast engine, and the embedded machine (freestanding: no heap, no exceptions, C headers only).
//
// Small constexpr and inline functions over plain words, so each engine keeps its own state and calls
// them on it: the valid slot and jump target, memory bounded byte by byte, the compare flags, CAL's
// arithmetic, and the stack floor. InterpreterStep.h builds the step of both machines from them.
#pragma once

#include <math.h>
#include <stdint.h>

#include "vm/InstructionSet.h"

// The fast engine's handlers all lie in one function too large for the compiler to inline into on its own:
// the helpers it uses are marked so that each stays a few instructions in place rather than a call.
#if defined(__GNUC__) || defined(__clang__)
#define KESTREL_ALWAYS_INLINE __attribute__((always_inline)) inline
#else
#define KESTREL_ALWAYS_INLINE inline
#endif

namespace isa {

// ---- memory ------------------------------------------------------------------------------------

constexpr uint32_t WidthMask(unsigned width) { return width >= 4 ? 0xFFFFFFFFu : (uint32_t(1) << (8 * width)) - 1; }

// A valid slot: its four bytes lie inside memory (computed without overflow).
constexpr bool IsSlot(uint32_t address, uint32_t size) { return size >= 4 && address <= size - 4; }
// A valid jump target: below N - 1.
KESTREL_ALWAYS_INLINE constexpr bool IsTarget(uint32_t address, uint32_t size) { return uint64_t(address) + 1 < size; }

// A data read through [register] or [address]: the bytes that lie past the end of memory read 0.
inline uint32_t ReadBounded(const uint8_t* memory, uint32_t size, uint32_t address, unsigned width) {
    if (size >= width && address <= size - width) {
        const uint8_t* p = memory + address;
        return width == 4 ? ReadU32(p) : width == 2 ? ReadU16(p) : p[0];
    }
    uint32_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        const uint64_t at = uint64_t(address) + i;
        if (at < size) value |= uint32_t(memory[at]) << (8 * i);
    }
    return value;
}

// A data write: the bytes that would lie past the end of memory are dropped, the others written.
inline void WriteBounded(uint8_t* memory, uint32_t size, uint32_t address, uint32_t value, unsigned width) {
    if (size >= width && address <= size - width) {
        uint8_t* p = memory + address;
        if (width == 4) WriteU32(p, value);
        else if (width == 2) WriteU16(p, uint16_t(value));
        else p[0] = uint8_t(value);
        return;
    }
    for (unsigned i = 0; i < width; ++i) {
        const uint64_t at = uint64_t(address) + i;
        if (at < size) memory[at] = uint8_t(value >> (8 * i));
    }
}

// A store of `width` bytes into a register keeps the register's upper bytes.
constexpr uint32_t MergeInto(uint32_t old, uint32_t value, unsigned width) {
    const uint32_t mask = WidthMask(width);
    return (old & ~mask) | (value & mask);
}

// ---- compares and conditions -------------------------------------------------------------------

template <typename T>
KESTREL_ALWAYS_INLINE constexpr uint32_t Compare(T a, T b) {
    return a == b ? kFlagEqual : (a < b ? kFlagBelow : kFlagAbove);
}

// A NaN on either side gives "equal and below", as an unordered compare sets the flags it has.
KESTREL_ALWAYS_INLINE uint32_t CompareFloats(uint32_t a, uint32_t b) {
    const float x = BitsFloat(a), y = BitsFloat(b);
    if (isnan(x) || isnan(y)) return kFlagEqual | kFlagBelow;
    return Compare(x, y);
}

// The flags CMP of `type` sets for operands already cut to the type's width; 0 for type codes 5-15.
inline uint32_t CompareByType(unsigned type, uint32_t a, uint32_t b) {
    switch (type) {
    case Dword: case Word: case Byte: return Compare(a, b);
    case Float: return CompareFloats(a, b);
    case Int: return Compare(int32_t(a), int32_t(b));
    default: return 0;
    }
}

// rf after a CMP: bits 0-2 replaced, the others kept.
constexpr uint32_t WithCompare(uint32_t rf, uint32_t flags) { return (rf & ~kFlagMask) | flags; }

// JPC c is taken when its mask and rf share one of bits 0-2.
constexpr bool ConditionHolds(uint32_t rf, unsigned condition) { return (rf & condition & kFlagMask) != 0; }

// ---- arithmetic (CAL) --------------------------------------------------------------------------

// float ADD, SUB, MUL, DIV on the bits of two floats (a divisor of 0 is the caller's to refuse). When an
// operand is a NaN, the first NaN operand comes out, made quiet: the processor would pass one of the two
// on, but which one depends on the order the C++ compiler gave the operands, and every engine must agree
// to the bit.
KESTREL_ALWAYS_INLINE uint32_t FloatArithmetic(unsigned operation, uint32_t a, uint32_t b) {
    constexpr uint32_t kQuietBit = 0x00400000u;
    const float x = BitsFloat(a), y = BitsFloat(b);
    if (isnan(x)) return a | kQuietBit;
    if (isnan(y)) return b | kQuietBit;
    switch (operation) {
    case OpAdd: return FloatBits(x + y);
    case OpSub: return FloatBits(x - y);
    case OpMul: return FloatBits(x * y);
    default: return FloatBits(x / y);
    }
}

// A float divisor that DIV and MOD refuse with error 1.
KESTREL_ALWAYS_INLINE bool IsZeroFloatDivisor(uint32_t b) {
    const float y = BitsFloat(b);
    return y == 0.0f || isnan(y);
}

// True when int DIV or MOD of x by y is C++'s own division: the divisor is not 0, and the quotient is not the
// one that overflows (the most negative int by -1, which IntDivide wraps). The fast engine divides these
// itself and hands the others to the plain step.
KESTREL_ALWAYS_INLINE constexpr bool IsPlainIntDivision(uint32_t x, uint32_t y) {
    return y != 0 && !(x == 0x80000000u && y == 0xFFFFFFFFu);
}

// int DIV or MOD by a divisor other than 0. The most negative int divided by -1 wraps as ADD, SUB and MUL
// wrap: the quotient is the most negative int, the remainder 0.
KESTREL_ALWAYS_INLINE constexpr uint32_t IntDivide(unsigned operation, uint32_t x, uint32_t y) {
    if (x == 0x80000000u && y == 0xFFFFFFFFu) return operation == OpDiv ? x : 0;
    return uint32_t(operation == OpDiv ? int32_t(x) / int32_t(y) : int32_t(x) % int32_t(y));
}

// What CAL of `type` and `operation` makes of dst and src (cut to the type's width): the value to store, or
// the error it reports (dst then stays as it was). Type codes 5-15 and operations 5-15 change nothing.
struct CalResult {
    enum Kind : uint8_t { Store, Refused, Nothing } kind;
    uint32_t value;  // Store: the result; Refused: the error code
};

inline CalResult Calculate(unsigned type, unsigned operation, uint32_t a, uint32_t b) {
    if (type >= kTypeCount || operation >= kOperationCount) return {CalResult::Nothing, 0};
    if (type == Float) {
        if ((operation == OpDiv || operation == OpMod) && IsZeroFloatDivisor(b)) return {CalResult::Refused, ErrDivideByZero};
        if (operation == OpMod) return {CalResult::Refused, ErrFloatModulo};
        return {CalResult::Store, FloatArithmetic(operation, a, b)};
    }
    switch (operation) {
    case OpAdd: return {CalResult::Store, a + b};
    case OpSub: return {CalResult::Store, a - b};
    case OpMul: return {CalResult::Store, a * b};
    default: break;
    }
    if (b == 0) return {CalResult::Refused, ErrDivideByZero};
    if (type == Int) return {CalResult::Store, IntDivide(operation, a, b)};
    return {CalResult::Store, operation == OpDiv ? a / b : a % b};
}

// ---- the stack floor -----------------------------------------------------------------------------

// The stack grows down from the top of memory towards the program's data and code. The initial rb, the
// lowest address of the stack area in an assembled image (D + 2; 0: no floor), is the floor F, and while the
// program uses the stack it was given, nothing is pushed below F:
//   - a PUSH, CALL or PUSH ALL that would store below F overflows the stack (1002, 1005 for CALL);
//   - CAL on rs that lowers it below F overflows too and leaves rs as it was: compiled frames make room for
//     their locals with CAL int ADD rs,-n before they push anything, so a deep recursion arrives here first.
//     A lowering that starts just below F counts as well (a push that filled the slot at F leaves rs at
//     F - 4): the locals such a frame writes at [rb] would lie below F too;
//   - rs loaded below F (LD, POP, POP ALL or IN into rs, or an image that starts there) is a stack of the
//     program's own, which the floor does not guard; rs loaded at F or above, or arithmetic that brings it
//     there, puts it back under the floor.
//
// A plain aggregate without member initialisers, so that the embedded machine's static state needs no
// constructor at start-up; a zero StackFloor is no floor.
struct StackFloor {
    uint32_t floor;
    bool ownStack;  // rs was loaded below the floor

    static constexpr StackFloor AtStart(uint32_t rb, uint32_t rs) { return {rb, rs < rb}; }
    // The lowest address a push may store at now (0 on a stack of the program's own).
    KESTREL_ALWAYS_INLINE constexpr uint32_t Active() const { return ownStack ? 0 : floor; }
    constexpr bool AllowsPush(uint32_t rs) const { return rs >= Active(); }
    // rs was loaded (not pushed, popped or computed).
    constexpr void NoteLoad(uint32_t rs) { ownStack = rs < floor; }
    // CAL turns rs from oldRs into newRs: true when that overflows the stack (rs must then stay oldRs).
    constexpr bool ArithmeticOverflows(uint32_t oldRs, uint32_t newRs) {
        if (newRs >= floor) {
            ownStack = false;
            return false;
        }
        return !ownStack && newRs < oldRs;
    }
};

}  // namespace isa
