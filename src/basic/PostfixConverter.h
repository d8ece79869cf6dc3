#pragma once
// PostfixConverter: puts an infix list of operator codes and operand numbers into postfix order.
//
//   expression -> comparison { ("|" | "&") comparison }
//   comparison -> sum { ("#" | "<" | "=" | ">" | "[" | "]") sum }
//   sum        -> product { ("+" | "-") product }
//   product    -> factor { ("*" | "/" | "%") factor }
//   factor     -> "-" factor (written "^") | "!" factor | power
//   power      -> primary { "P" exponent }
//   exponent   -> "-" exponent | primary
//   primary    -> "(" expression ")" | operand
//
// So the power binds tighter than a sign (-2 ^ 2 is -4), goes left to right (2 ^ 3 ^ 2 is 64) and takes a
// signed exponent (2 ^ -1).
// The four two-operand levels are one precedence table read by one loop; every level is left-associative.
// An operator where an operand is expected, a missing ")" (the code in its place is skipped) or anything after
// the whole expression makes the conversion fail.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basic/CompileError.h"

class PostfixConverter {
public:
    // Parentheses and unary operators may nest this deep.
    static constexpr int kMaxNesting = 200;

    // infix ends with the code 0. true with postfix filled, or false with the failure and its lines kept.
    bool Convert(const std::vector<std::int32_t>& infix, std::vector<std::int32_t>& postfix);
    // Why the last conversion failed (the first reason found).
    CompileError Failure() const { return m_failure; }
    // The compiler's lines for the last conversion's failures, for the caller to report.
    const std::string& SystemText() const { return m_systemText; }

private:
    void Expression();
    void BinaryLevel(std::size_t level);
    void OperandOf(std::size_t level);
    static bool IsOperatorOf(std::size_t level, std::int32_t code);
    void Factor();
    void Power();
    void Exponent();
    void Primary();
    bool Nest();
    std::int32_t Peek() const { return (*m_infix)[m_position]; }
    void Advance();
    void Fail(CompileError reason, std::string_view systemText = {});

    const std::vector<std::int32_t>* m_infix = nullptr;
    std::vector<std::int32_t>* m_postfix = nullptr;
    std::size_t m_position = 0;
    int m_nesting = 0;
    bool m_failed = false;
    bool m_tooDeep = false;
    CompileError m_failure = CompileError::None;
    std::string m_systemText;
};
