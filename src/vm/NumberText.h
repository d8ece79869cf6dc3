// Conversions between numbers and text used by the machine's services (and by the runner's line
// input): they read as the C library's "%ld" and "%f" conversions do, on texts that need not end in NUL.
#pragma once

#include <cstdint>
#include <string_view>

// "%ld": leading white space, an optional sign, decimal digits. False when no digit follows. A value
// beyond 32 bits wraps (no overflow check is made).
bool ParseInteger(std::string_view text, int32_t& value);

// "%f": what strtof accepts (leading white space, decimal or hexadecimal, exponent, inf, nan).
// False when no number is found.
bool ParseFloat(std::string_view text, float& value);

// Float to int truncated toward zero. A NaN gives 0; values beyond the int range give the nearest
// end of the range (INT32_MAX or INT32_MIN).
int32_t FloatToInt(float value);
