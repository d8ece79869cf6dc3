#pragma once
// Type codes of variables and procedures, and the value types that compiled expressions leave in r3.

#include <cstdint>

enum TypeCode : std::int32_t {
    TcStringConstant = 3,  // the pointer variable of a string literal
    TcInteger = 16,
    TcFloat = 17,
    TcString = 18,
};

enum ValueType : std::int32_t {
    VtNone = 0,     // the expression failed
    VtInteger = 1,
    VtFloat = 2,
    VtString = 18,
};

// The value type that a variable or procedure of type code `type` yields.
inline std::int32_t ValueTypeOf(std::int32_t type) {
    if (type == TcFloat) return VtFloat;
    if (type == TcString) return VtString;
    return VtInteger;
}

// Whether a value of type `value` may be passed for a parameter of type code `type` (no conversion).
inline bool ValueMatches(std::int32_t value, std::int32_t type) {
    return (value == VtInteger && type == TcInteger) || (value == VtFloat && type == TcFloat) ||
           (value == VtString && type == TcString);
}
