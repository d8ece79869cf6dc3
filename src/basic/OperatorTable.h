#pragma once
// The operators of BASIC expressions, each defined once (as clox's rules[]): its code in the compiler's infix and
// postfix lists, the text a program writes for it, its precedence among the two-operand operators, the machine's
// operation for it, and for a comparison the jump condition under which it is false. The reader, the postfix
// converter and the code generator all look their operators up here.
//
// A code is one character, so that the "; Flush stack:" comment of the VAsm text shows it. "-" is the two-operand
// minus in the infix list; the converter records a unary minus as "^", so the power operator "^" of the text is
// "P". "C" copies the string handle on top of the stack into a new string. AND and OR are the product and the sum
// of their operands: logical on comparison results 0 and 1.

#include <cstdint>
#include <string_view>

// Precedence of the two-operand operators, loosest first; every level is left-associative. The sign, NOT and the
// power bind tighter than all of them (PostfixConverter.h gives the grammar).
enum OperatorLevel : std::int32_t { OlLogical = 0, OlComparison, OlSum, OlProduct, OlNone };
inline constexpr std::int32_t kBinaryLevelCount = OlNone;

// X-macro of every operator: enumerator, code, text (as a program writes it and messages show it), whether the
// reader takes that text for this code (the sign and the copy are made by the compiler), precedence, the CAL
// operation, the JPC condition of a false comparison.
//
//  enumerator      code text   read level         CAL      false
#define KESTREL_BASIC_OPERATORS(X)                                                                                 \
    X(OcOr,           '|', "OR",  1, OlLogical,    "ADD",   nullptr)                                                \
    X(OcAnd,          '&', "AND", 1, OlLogical,    "MUL",   nullptr)                                                \
    X(OcNotEqual,     '#', "<>",  1, OlComparison, nullptr, "Z")                                                    \
    X(OcLess,         '<', "<",   1, OlComparison, nullptr, "AE")                                                   \
    X(OcEqual,        '=', "=",   1, OlComparison, nullptr, "NZ")                                                   \
    X(OcGreater,      '>', ">",   1, OlComparison, nullptr, "BE")                                                   \
    X(OcLessEqual,    '[', "<=",  1, OlComparison, nullptr, "A")                                                    \
    X(OcGreaterEqual, ']', ">=",  1, OlComparison, nullptr, "B")                                                    \
    X(OcAdd,          '+', "+",   1, OlSum,        "ADD",   nullptr)                                                \
    X(OcSub,          '-', "-",   1, OlSum,        "SUB",   nullptr)                                                \
    X(OcMul,          '*', "*",   1, OlProduct,    "MUL",   nullptr)                                                \
    X(OcDiv,          '/', "/",   1, OlProduct,    "DIV",   nullptr)                                                \
    X(OcMod,          '%', "MOD", 1, OlProduct,    "MOD",   nullptr)                                                \
    X(OcNeg,          '^', "-",   0, OlNone,       nullptr, nullptr)                                                \
    X(OcNot,          '!', "NOT", 1, OlNone,       nullptr, nullptr)                                                \
    X(OcPower,        'P', "^",   1, OlNone,       nullptr, nullptr)                                                \
    X(OcOpen,         '(', "(",   0, OlNone,       nullptr, nullptr)                                                \
    X(OcClose,        ')', ")",   0, OlNone,       nullptr, nullptr)                                                \
    X(OcCopyString,   'C', "",    0, OlNone,       nullptr, nullptr)

enum OperatorCode : std::int32_t {
#define KESTREL_OPERATOR_ENUMERATOR(name, code, text, read, level, operation, falseJump) name = code,
    KESTREL_BASIC_OPERATORS(KESTREL_OPERATOR_ENUMERATOR)
#undef KESTREL_OPERATOR_ENUMERATOR
};

struct BasicOperator {
    std::int32_t code;
    std::string_view text;
    bool read;
    OperatorLevel level;
    const char* operation;  // null: no CAL of its own
    const char* falseJump;  // null: not a comparison
};

inline constexpr BasicOperator kBasicOperators[] = {
#define KESTREL_OPERATOR_ROW(name, code, text, read, level, operation, falseJump) \
    {name, text, read != 0, level, operation, falseJump},
    KESTREL_BASIC_OPERATORS(KESTREL_OPERATOR_ROW)
#undef KESTREL_OPERATOR_ROW
};

// The operator of a code in the lists, or null for an operand or the end code.
constexpr const BasicOperator* OperatorOf(std::int32_t code) {
    for (const BasicOperator& op : kBasicOperators)
        if (op.code == code) return &op;
    return nullptr;
}

// The operator a program's text names (MOD, "<>", "^", ...), or null.
constexpr const BasicOperator* OperatorWritten(std::string_view text) {
    for (const BasicOperator& op : kBasicOperators)
        if (op.read && op.text == text) return &op;
    return nullptr;
}

constexpr bool IsComparison(std::int32_t code) {
    const BasicOperator* op = OperatorOf(code);
    return op != nullptr && op->falseJump != nullptr;
}
