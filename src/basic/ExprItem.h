#pragma once
// The records of the expression compiler.
//
// Reading turns tokens into an infix list of operator codes (one character each) and operand numbers
// (256 + k for the k-th operand, described by an OperandDesc); the list ends with the code 0. After the
// conversion to postfix order every code and operand is expanded into ExprItems, from which the code is
// generated with a type stack.

#include <cstdint>
#include <string>

#include "basic/OperatorTable.h"

// The operator codes are defined in OperatorTable.h.

inline constexpr std::int32_t kFirstOperand = 256;
inline constexpr std::int32_t kEndCode = 0;

enum OperandKind : std::int32_t {
    OkInteger = 1, OkFloat = 2, OkString = 3, OkScalar = 4, OkArrayElement = 5, OkCall = 6,
};

struct OperandDesc {
    std::int32_t kind = 0;
    std::int32_t value = 0;      // literal value or float bits, variable index or procedure index
    std::int32_t type = 0;       // TypeCode of the variable or procedure
    std::size_t start = 0;       // its nested items (indexes or arguments) in the side list
    std::size_t length = 0;
    std::int32_t count = 0;      // number of indexes or arguments
    bool local = false;          // a variable of the current procedure's local table
    std::string text;            // a string literal's characters; the name as written for a call or an element
    std::int32_t line = 0;       // where a variable's name stands
    std::int32_t column = 0;
};

enum ItemKind : std::int32_t {
    IkOperator = 0, IkInteger = 1, IkFloat = 2, IkIntegerRef = 16, IkFloatRef = 17, IkStringRef = 18,
};

enum AccessForm : std::uint8_t { AfScalar = 0, AfArrayElement = 1, AfCall = 2 };

struct ExprItem {
    std::int32_t kind = IkOperator;
    std::int32_t value = 0;       // operator code, literal value or bits, variable or procedure index
    std::uint8_t access = AfScalar;
    std::uint8_t local = 0;
    std::int32_t count = 0;       // indexes of an array element, arguments of a call
};
