#pragma once
// Expressions in BASIC syntax over the program's variables, evaluated by the debugger itself (conditions of
// breakpoints, logpoints' {parts}, print and watch), without the compiler and without running the program:
//
//   expression -> and { OR and }          and -> not { AND not }      not -> NOT not | compare
//   compare -> sum [ ("=" | "<>" | "<" | ">" | "<=" | ">=") sum ]
//   sum -> product { ("+" | "-") product } product -> unary { ("*" | "/" | MOD) unary }
//   unary -> "-" unary | factor            factor -> number | "text" | name [suffix] [ "(" expression {"," expression} ")" ] | "(" expression ")"
//
// As in compiled code: integers wrap at 32 bits, an integer and a float give a float, "/" of two integers
// divides integers, a comparison gives 1 or 0, AND and OR work on the bits of integers, "+" joins texts,
// texts compare byte by byte. NOT gives 1 for 0 and 0 for anything else.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "debug/DebugValue.h"

class VariableSource {
public:
    virtual ~VariableSource() = default;
    // The value of a variable (`indexes` empty) or of an array's element; false with a message when the name
    // is unknown or an index lies outside the array.
    virtual bool Value(std::string_view name, const std::vector<std::int32_t>& indexes, DebugValue& value,
                       std::string& error) const = 0;
};

// False, with a message, for a text that is not an expression or cannot be evaluated.
bool EvaluateExpression(std::string_view text, const VariableSource& variables, DebugValue& result,
                        std::string& error);
