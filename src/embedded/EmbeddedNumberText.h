// Number texts of the embedded machine, without the C library's printf and scanf families: a board
// cannot afford them, and the desktop runs the same code so both print the same texts.
//
// FormatInt writes what "%ld" writes for a 32-bit int, FormatFloat what "%f" writes for a float
// (six decimals, exactly rounded, as the C library does). ParseInt reads as "%ld" does (leading
// white space, sign, decimal digits; wraps at 32 bits); ParseFloat as "%f" does: decimal with an
// optional exponent, hexadecimal with an optional binary exponent, inf, infinity and nan.
#pragma once

#include <stdint.h>

// The longest text FormatFloat writes: a sign, 39 digits, the point and six decimals.
inline constexpr uint32_t kMaxFloatText = 48;

// Both write a NUL-ended text into out (at least 12 bytes for ints, kMaxFloatText for floats)
// and return its length.
uint32_t FormatInt(char* out, int32_t value);
uint32_t FormatFloat(char* out, float value);

// Both read from the first `length` bytes of text (which need not be NUL-ended) and return false,
// leaving value alone, when no number starts there.
bool ParseInt(const char* text, uint32_t length, int32_t& value);
bool ParseFloat(const char* text, uint32_t length, float& value);
