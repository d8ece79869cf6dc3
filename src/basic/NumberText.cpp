/*
 * Converts number texts to 32-bit values and back without depending on the process's locale. The
 * integer readers accumulate in unsigned arithmetic, where overflow wraps, and convert to signed
 * at the end. Real texts go through a private "C" locale, and output uses to_chars, which ignores
 * locales.
 */
#include "basic/NumberText.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

locale_t cLocale() {
    // Created on the first call and kept for the life of the process; newlocale returns 0 when it
    // fails.
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

std::int32_t decimalTextValue(std::string_view text) {
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t hexTextValue(std::string_view text) {
    // The prefix is dropped only when a digit follows it. The size test comes first because
    // text[2] is read.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && hexDigit(text[2]) >= 0)
        text.remove_prefix(2);
    std::uint32_t value = 0;
    for (char c : text) {
        int digit = hexDigit(c);
        if (digit < 0) break;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(value);
}

float realTextValue(const std::string& text) {
    // strtof_l needs a valid locale object, so without one the process's current locale decides
    // the decimal point.
    if (cLocale() == static_cast<locale_t>(0)) return std::strtof(text.c_str(), nullptr);
    return strtof_l(text.c_str(), nullptr, cLocale());
}

std::int32_t floatBits(float value) {
    std::int32_t bits;
    // Copying the bytes keeps the exact pattern, where a cast would convert the value: 1.0 gives
    // 0x3F800000.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float bitsFloat(std::int32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string fixedText(float value) {
    char buffer[400];  // the largest float has 39 digits before the point
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 6);
    if (result.ec != std::errc()) return "0.000000";
    // to_chars writes no terminating null, so result.ptr marks the end of the text.
    return std::string(buffer, result.ptr);
}
