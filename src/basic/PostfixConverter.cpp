/*
 * Turns infix codes into postfix by recursive descent: each method reads from one shared position
 * and appends an operator only after its operands are out. Convert resets that state, then
 * Expression descends through the binary levels to Factor, Power and Primary, which re-enters
 * Expression for a parenthesis. Failures set flags instead of throwing, so postfix can hold a
 * partial list when Convert returns false.
 */
#include "basic/PostfixConverter.h"

#include "basic/ExprItem.h"

bool PostfixConverter::Convert(const std::vector<std::int32_t>& infix, std::vector<std::int32_t>& postfix) {
    m_infix = &infix;
    m_postfix = &postfix;
    m_position = 0;
    m_nesting = 0;
    m_failed = false;
    m_tooDeep = false;
    m_failure = CompileError::None;
    m_systemText.clear();
    // infix and postfix must be different vectors, since this would empty the input too.
    postfix.clear();
    // Peek has no bounds check, so the closing end code must be confirmed before parsing starts.
    if (infix.empty() || infix.back() != kEndCode) {
        Fail(CompileError::ExpressionMalformed);
        return false;
    }
    Expression();
    // The loops stop at a code they cannot use, so a stray ")" is noticed here.
    if (Peek() != kEndCode) Fail(CompileError::OperatorMissing);
    return !m_failed;
}

void PostfixConverter::Fail(CompileError reason, std::string_view systemText) {
    m_failed = true;
    if (m_failure == CompileError::None) m_failure = reason;
    m_systemText += systemText;
}

// The end code is never passed, so a look past it cannot happen.
void PostfixConverter::Advance() {
    if (Peek() != kEndCode) ++m_position;
}

void PostfixConverter::Expression() { BinaryLevel(0); }

// level -> next { operator-of-this-level next }, where next is the following level, or a factor after the last.
void PostfixConverter::BinaryLevel(std::size_t level) {
    OperandOf(level);
    for (;;) {
        std::int32_t op = Peek();
        if (!IsOperatorOf(level, op)) return;
        Advance();
        OperandOf(level);
        // Pushing before the next round groups to the left: 8 - 3 - 2 gives 8 3 - 2 -.
        m_postfix->push_back(op);
    }
}

void PostfixConverter::OperandOf(std::size_t level) {
    if (level + 1 < kBinaryLevelCount) {
        BinaryLevel(level + 1);
    } else {
        Factor();
    }
}

// The precedence levels are those of the operator table (OperatorTable.h).
bool PostfixConverter::IsOperatorOf(std::size_t level, std::int32_t code) {
    const BasicOperator* op = OperatorOf(code);
    return op != nullptr && op->level == static_cast<OperatorLevel>(level);
}

void PostfixConverter::Factor() {
    if (m_tooDeep) return;
    std::int32_t code = Peek();
    if (code != OcSub && code != OcNot) return Power();
    if (!Nest()) return;
    Advance();
    Factor();
    // A sign gets its own code, so postfix readers can tell it from subtraction.
    m_postfix->push_back(code == OcSub ? OcNeg : OcNot);
    --m_nesting;
}

void PostfixConverter::Power() {
    Primary();
    while (!m_failed && Peek() == OcPower) {
        Advance();
        Exponent();
        m_postfix->push_back(OcPower);
    }
}

void PostfixConverter::Exponent() {
    if (m_tooDeep) return;
    // Calls Primary, not Power, leaving a further OcPower to Power's loop.
    if (Peek() != OcSub) return Primary();
    if (!Nest()) return;
    Advance();
    Exponent();
    m_postfix->push_back(OcNeg);
    --m_nesting;
}

void PostfixConverter::Primary() {
    if (m_tooDeep) return;
    std::int32_t code = Peek();
    if (code >= kFirstOperand) {
        Advance();
        m_postfix->push_back(code);
        return;
    }
    if (code != OcOpen) {
        // The code stays unread, so a calling level can still take it as its operator.
        Fail(CompileError::OperandMissing, "expression error\n");
        return;
    }
    if (!Nest()) return;
    Advance();
    Expression();
    if (Peek() == OcClose) {
        Advance();
    } else if (!m_tooDeep) {
        Fail(CompileError::MissingParenthesis, "')' not find\r\n");
        Advance();
    }
    --m_nesting;
}

// One more parenthesis or unary operator; false (and the conversion failed) beyond the limit.
bool PostfixConverter::Nest() {
    // Level 200 is accepted and the next refused, uncounted, so callers skip the decrement.
    if (m_nesting >= kMaxNesting) {
        Fail(CompileError::ExpressionTooDeep, "Expression nested too deeply\n");
        m_tooDeep = true;  // unwinds without a message per open parenthesis
        return false;
    }
    ++m_nesting;
    return true;
}
