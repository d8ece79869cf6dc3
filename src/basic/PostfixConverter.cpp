#include "basic/PostfixConverter.h"

#include <algorithm>
#include <array>
#include <span>

#include "basic/ExprItem.h"
#include "basic/TextWriter.h"

namespace {

// The two-operand operators by precedence, loosest first. AND and OR share the loosest level.
constexpr std::int32_t kLogical[] = {opOr, opAnd};
constexpr std::int32_t kComparisons[] = {opNotEqual, opLess, opEqual, opGreater, opLessEqual, opGreaterEqual};
constexpr std::int32_t kSums[] = {opAdd, opSub};
constexpr std::int32_t kProducts[] = {opMul, opDiv, opMod};
constexpr std::array<std::span<const std::int32_t>, 4> kLevels = {kLogical, kComparisons, kSums, kProducts};

}  // namespace

bool PostfixConverter::convert(const std::vector<std::int32_t>& infix, std::vector<std::int32_t>& postfix) {
    m_infix = &infix;
    m_postfix = &postfix;
    m_position = 0;
    m_nesting = 0;
    m_failed = false;
    m_tooDeep = false;
    m_failure = CompileError::None;
    postfix.clear();
    if (infix.empty() || infix.back() != kEndCode) {
        fail(CompileError::ExpressionMalformed);
        return false;
    }
    expression();
    if (peek() != kEndCode) fail(CompileError::OperatorMissing);
    return !m_failed;
}

void PostfixConverter::fail(CompileError reason) {
    m_failed = true;
    if (m_failure == CompileError::None) m_failure = reason;
}

// The end code is never passed, so a look past it cannot happen.
void PostfixConverter::advance() {
    if (peek() != kEndCode) ++m_position;
}

void PostfixConverter::expression() { binaryLevel(0); }

// level -> next { operator-of-this-level next }, where next is the following level, or a factor after the last.
void PostfixConverter::binaryLevel(std::size_t level) {
    operandOf(level);
    for (;;) {
        std::int32_t op = peek();
        if (!isOperatorOf(level, op)) return;
        advance();
        operandOf(level);
        m_postfix->push_back(op);
    }
}

void PostfixConverter::operandOf(std::size_t level) {
    if (level + 1 < kLevels.size()) {
        binaryLevel(level + 1);
    } else {
        factor();
    }
}

bool PostfixConverter::isOperatorOf(std::size_t level, std::int32_t code) {
    return std::ranges::find(kLevels[level], code) != kLevels[level].end();
}

void PostfixConverter::factor() {
    if (m_tooDeep) return;
    std::int32_t code = peek();
    if (code >= kFirstOperand) {
        advance();
        m_postfix->push_back(code);
        return;
    }
    if (code != opOpen && code != opSub && code != opNot) {
        diagnose("expression error\n");
        fail(CompileError::OperandMissing);
        return;
    }
    if (m_nesting >= kMaxNesting) {
        diagnose("Expression nested too deeply\n");
        fail(CompileError::ExpressionTooDeep);
        m_tooDeep = true;  // unwinds without a message per open parenthesis
        return;
    }
    ++m_nesting;
    advance();
    if (code == opOpen) {
        expression();
        if (peek() == opClose) {
            advance();
        } else if (!m_tooDeep) {
            diagnose("')' not find\r\n");
            fail(CompileError::MissingParenthesis);
            advance();
        }
    } else {
        factor();
        m_postfix->push_back(code == opSub ? opNeg : opNot);
    }
    --m_nesting;
}
