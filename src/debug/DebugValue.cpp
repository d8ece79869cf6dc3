/*
 * Turns debugger values into text and typed text back into values, and decides whether a value
 * counts as true. The type tells which field holds the content, so the functions branch on it.
 * Formatting puts texts in quotes; parsing trims blanks at both ends before it looks at the rest.
 */
#include "debug/DebugValue.h"

#include <charconv>
#include <cstring>
#include <system_error>

bool DebugValue::IsTrue() const {
    if (type == DebugType::String) return !text.empty();
    return type == DebugType::Float ? real != 0.0f : integer != 0;
}

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::string FormatValue(const DebugValue& value) {
    if (value.type == DebugType::String) return Quoted(value.text);
    char text[48];
    if (value.type == DebugType::Int) return std::to_string(value.integer);
    // Gives the shortest digits that read back as the same float, without a terminating zero,
    // hence the end pointer below.
    auto [end, error] = std::to_chars(text, text + sizeof text, value.real);
    return error == std::errc() ? std::string(text, end) : "?";
}

bool ParseValue(DebugType type, std::string_view text, DebugValue& value) {
    text = Trimmed(text);
    if (type == DebugType::String) {
        // Blanks inside the quotes survive, as trimming came first; the length test keeps a lone
        // quote from serving as both ends.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        value = DebugValue::Text(std::string(text));
        return true;
    }
    if (text.empty()) return false;
    if (type == DebugType::Int) {
        std::int32_t v = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole text must be used up: 12x stops at x and is refused, as is a number beyond 32
        // bits.
        if (error != std::errc() || end != text.data() + text.size()) return false;
        value = DebugValue::Int(v);
        return true;
    }
    float v = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = DebugValue::Float(v);
    return true;
}
