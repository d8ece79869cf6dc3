#pragma once
// Type codes of variables and procedures, and the value types that compiled expressions leave in r3.

#include <cstdint>

enum TypeCode : std::int32_t {
    tcStringConstant = 3,  // the pointer variable of a string literal
    tcInteger = 16,
    tcFloat = 17,
    tcString = 18,
};

enum ValueType : std::int32_t {
    vtNone = 0,     // the expression failed
    vtInteger = 1,
    vtFloat = 2,
    vtString = 18,
};

// The value type that a variable or procedure of type code `type` yields.
inline std::int32_t ValueTypeOf(std::int32_t type) {
    if (type == tcFloat) return vtFloat;
    if (type == tcString) return vtString;
    return vtInteger;
}

// Whether a value of type `value` may be passed for a parameter of type code `type` (no conversion).
inline bool ValueMatches(std::int32_t value, std::int32_t type) {
    return (value == vtInteger && type == tcInteger) || (value == vtFloat && type == tcFloat) ||
           (value == vtString && type == tcString);
}
