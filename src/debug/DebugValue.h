#pragma once
// A value as the debugger shows and computes it: an integer, a float or a text, as the BASIC program has them.
#include <cstdint>
#include <string>
#include <string_view>

#include "debug/DebugInfo.h"

struct DebugValue {
    DebugType type = DebugType::Int;
    std::int32_t integer = 0;
    float real = 0.0f;
    std::string text;
    std::int32_t slot = -1;   // the machine's number for a string (handle or slot), -1 for none

    static DebugValue Int(std::int32_t v) { DebugValue d; d.integer = v; return d; }
    static DebugValue Float(float v) { DebugValue d; d.type = DebugType::Float; d.real = v; return d; }
    static DebugValue Text(std::string v) { DebugValue d; d.type = DebugType::String; d.text = std::move(v); return d; }
    bool IsNumber() const { return type != DebugType::String; }
    float AsFloat() const { return type == DebugType::Float ? real : static_cast<float>(integer); }
    bool IsTrue() const;
};

// 42, 1.5, "text" (with quotes and \" \\ \n escapes).
std::string FormatValue(const DebugValue& value);
// Reads a value of `type` typed by the user: a number, or a text (quoted or not). False when it is none.
bool ParseValue(DebugType type, std::string_view text, DebugValue& value);
