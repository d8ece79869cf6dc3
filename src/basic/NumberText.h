#pragma once
// Conversions between number texts and values, independent of the process's locale (the IDE's window
// toolkit may switch the C library to the user's locale, where "%f" would read and write a comma).
//
// Integer texts keep the low 32 bits of their value: 4294967295 and &HFFFFFFFF are both -1,
// 2147483648 is -2147483648 (so -2147483648 can be written), and only the last 8 digits of a long
// hexadecimal number count. A text with no digit at the start reads 0.

#include <cstdint>
#include <string>
#include <string_view>

// Decimal digits from the start of text, up to the first other character.
std::int32_t decimalTextValue(std::string_view text);
// Hexadecimal digits from the start of text (an optional "0x" before them), up to the first other character.
std::int32_t hexTextValue(std::string_view text);
// The longest prefix of text that reads as a C floating-point number; 0 when there is none.
float realTextValue(const std::string& text);

std::int32_t floatBits(float value);
float bitsFloat(std::int32_t bits);

// The value as "%f" writes it (six decimals, "inf", "nan").
std::string fixedText(float value);
