#include "basic/PostfixConverter.h"

#include "basic/ExprItem.h"
#include "basic/TextWriter.h"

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

void PostfixConverter::expression() {
    comparison();
    while (peek() == opOr || peek() == opAnd) {
        std::int32_t op = peek();
        advance();
        comparison();
        m_postfix->push_back(op);
    }
}

void PostfixConverter::comparison() {
    sum();
    for (;;) {
        std::int32_t op = peek();
        if (op != opNotEqual && op != opLess && op != opEqual && op != opGreater && op != opLessEqual &&
            op != opGreaterEqual)
            return;
        advance();
        sum();
        m_postfix->push_back(op);
    }
}

void PostfixConverter::sum() {
    product();
    while (peek() == opAdd || peek() == opSub) {
        std::int32_t op = peek();
        advance();
        product();
        m_postfix->push_back(op);
    }
}

void PostfixConverter::product() {
    factor();
    while (peek() == opMul || peek() == opDiv || peek() == opMod) {
        std::int32_t op = peek();
        advance();
        factor();
        m_postfix->push_back(op);
    }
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
