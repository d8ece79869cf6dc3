#include "util/NumberText.h"

#include <charconv>
#include <cstdlib>
#include <locale.h>

namespace {

// ASCII classes only: the C library's classes follow the locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int DigitValue(char c, int base) {
    int digit = 99;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    return digit < base ? digit : -1;
}

// White space and an optional sign, as every integer conversion starts; returns the position after them.
size_t SkipSpaceAndSign(std::string_view text, bool& negative) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    return i;
}

// The digits from position i on, in the given base, wrapping at 32 bits. False when there is none.
bool ReadDigits(std::string_view text, size_t i, int base, bool negative, int32_t& value) {
    if (i >= text.size() || DigitValue(text[i], base) < 0) return false;
    uint32_t magnitude = 0;
    for (int digit; i < text.size() && (digit = DigitValue(text[i], base)) >= 0; ++i)
        magnitude = magnitude * uint32_t(base) + uint32_t(digit);
    value = int32_t(negative ? 0u - magnitude : magnitude);
    return true;
}

// The "C" locale as an object, so that the conversions never depend on the process's current locale.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// strtof and strtod need a terminated text. No number worth reading is anywhere near this long; the digits beyond
// it could not change a float anyway.
constexpr size_t kMaxRealText = 4096;

template <typename Real, typename Convert>
bool ParseReal(std::string_view text, Real& value, Convert convert) {
    size_t start = 0;
    while (start < text.size() && IsSpace(text[start])) ++start;
    const std::string copy(text.substr(start, kMaxRealText));
    char* end = nullptr;
    const Real parsed = convert(copy.c_str(), &end);
    if (end == copy.c_str()) return false;
    value = parsed;
    return true;
}

}  // namespace

bool ParseDecimal(std::string_view text, int32_t& value) {
    bool negative;
    const size_t i = SkipSpaceAndSign(text, negative);
    return ReadDigits(text, i, 10, negative, value);
}

bool ParseHex(std::string_view text, int32_t& value) {
    bool negative;
    size_t i = SkipSpaceAndSign(text, negative);
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        DigitValue(text[i + 2], 16) >= 0)
        i += 2;
    return ReadDigits(text, i, 16, negative, value);
}

bool ParseFloat(std::string_view text, float& value) {
    return ParseReal(text, value, [](const char* s, char** end) {
        return CLocale() ? strtof_l(s, end, CLocale()) : std::strtof(s, end);
    });
}

bool ParseDouble(std::string_view text, double& value) {
    return ParseReal(text, value, [](const char* s, char** end) {
        return CLocale() ? strtod_l(s, end, CLocale()) : std::strtod(s, end);
    });
}

std::string FormatDecimal(int32_t value) {
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string FormatHex(uint32_t value) {
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value, 16);
    return std::string(text, result.ptr);
}

std::string FormatFixed(float value) {
    char text[64];  // the widest float, -FLT_MAX with six decimals, takes 47 characters
    const auto result = std::to_chars(text, text + sizeof text, double(value), std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}
