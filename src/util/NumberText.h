#pragma once
// The kit's number texts: the one place where numbers become text and text becomes numbers, for the machine's
// services, the BASIC compiler and the VAsm tokenizer alike.
//
// Every conversion behaves as the C library's "%ld", "%lx" and "%f" conversions (and strtol / strtof / atof) do in
// the "C" locale, whatever locale the process runs in: the window toolkit switches the C library to the user's
// locale at start-up, where "%f" would write and read a decimal comma ("1,500000"). Programs see the same texts on
// every machine.
//
// Integer texts keep the low 32 bits of their value (no overflow check): 4294967295 and FFFFFFFF read -1,
// 2147483648 reads -2147483648, and only the last 8 digits of a long hexadecimal number count. Texts need not end in
// NUL; a number ends at the first character that cannot continue it ("12ab" reads 12).

#include <cstdint>
#include <string>
#include <string_view>

// "%ld": leading white space, an optional sign, decimal digits. False (value untouched) when no digit follows.
bool ParseDecimal(std::string_view text, int32_t& value);

// "%lx": leading white space, an optional sign, an optional "0x" or "0X", hexadecimal digits. False (value
// untouched) when no digit follows.
bool ParseHex(std::string_view text, int32_t& value);

// "%f" / strtof: leading white space, then a decimal or hexadecimal real with an optional exponent, "inf" or "nan".
// False (value untouched) when no number is found. Out of range reads infinity or zero, as strtof does.
bool ParseFloat(std::string_view text, float& value);

// atof / strtod: as ParseFloat, rounded to double first (the VAsm tokenizer reads its reals so and then rounds
// them to float).
bool ParseDouble(std::string_view text, double& value);

// "%ld": "-42".
std::string FormatDecimal(int32_t value);

// "%lx": lowercase hexadecimal digits without leading zeros ("ffffffff", "9b").
std::string FormatHex(uint32_t value);

// "%f" of a float: six decimals ("1.500000", "-0.125000", "inf", "-nan").
std::string FormatFixed(float value);
