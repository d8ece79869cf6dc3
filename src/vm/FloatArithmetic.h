// CAL float ADD, SUB, MUL and DIV on the bits of two 32-bit floats: one definition for both engines.
#pragma once

#include <cmath>
#include <cstdint>

#include "vm/InstructionSet.h"

// The sum, difference, product or quotient of a and b (a divisor of 0 is the caller's to refuse). When an
// operand is a NaN, the first NaN operand comes out, made quiet: the processor would pass one of the two
// on, but which one depends on the order the C++ compiler happened to give the operands, and the two
// engines must agree to the bit.
inline uint32_t FloatArithmetic(unsigned operation, uint32_t a, uint32_t b) {
    constexpr uint32_t kQuietBit = 0x00400000u;
    const float x = isa::BitsFloat(a), y = isa::BitsFloat(b);
    if (std::isnan(x)) return a | kQuietBit;
    if (std::isnan(y)) return b | kQuietBit;
    switch (operation) {
    case isa::OpAdd: return isa::FloatBits(x + y);
    case isa::OpSub: return isa::FloatBits(x - y);
    case isa::OpMul: return isa::FloatBits(x * y);
    default: return isa::FloatBits(x / y);
    }
}
