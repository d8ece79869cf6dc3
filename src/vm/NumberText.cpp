/*
 * Reads integers and floats from the start of a text and turns floats into ints without leaving
 * the int range. Both parsers skip white space, ignore whatever follows the number and write their
 * result only on success.
 */
#include "vm/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <string>

static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool ParseInteger(std::string_view text, int32_t& value) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    uint32_t magnitude = 0;
    // Unsigned arithmetic keeps overflow defined: 4294967297 ends as 1.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) magnitude = magnitude * 10 + uint32_t(text[i] - '0');
    value = int32_t(negative ? 0u - magnitude : magnitude);
    return true;
}

bool ParseFloat(std::string_view text, float& value) {
    // strtof needs a terminated text; the longest number worth reading is far shorter than this.
    constexpr size_t kMaxNumberText = 4096;
    size_t start = 0;
    while (start < text.size() && IsSpace(text[start])) ++start;
    // Leading white space is already skipped, so it uses up none of the limit.
    std::string copy(text.substr(start, kMaxNumberText));
    char* end = nullptr;
    float parsed = std::strtof(copy.c_str(), &end);
    if (end == copy.c_str()) return false;
    value = parsed;
    return true;
}

int32_t FloatToInt(float value) {
    if (std::isnan(value)) return 0;
    // The bound is 2^31 because INT32_MAX has no exact float; -2^31 itself fits and reaches the
    // cast.
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value < -2147483648.0f) return INT32_MIN;
    return int32_t(value);
}
