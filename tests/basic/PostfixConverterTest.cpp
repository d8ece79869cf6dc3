// The postfix converter on its own: infix codes in, postfix codes out. Cases are written as text, a letter
// standing for an operand (a is operand 0, b operand 1 ...) and every other character for its operator code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/ExprItem.h"
#include "basic/PostfixConverter.h"

namespace {

std::vector<std::int32_t> InfixOf(const std::string& text) {
    std::vector<std::int32_t> codes;
    for (char c : text) {
        codes.push_back(c >= 'a' && c <= 'z' ? kFirstOperand + (c - 'a') : c);
    }
    codes.push_back(kEndCode);
    return codes;
}

std::string TextOf(const std::vector<std::int32_t>& codes) {
    std::string text;
    for (std::int32_t code : codes) {
        text += static_cast<char>(code >= kFirstOperand ? 'a' + (code - kFirstOperand) : code);
    }
    return text;
}

TEST(PostfixConverter, EachOperatorAtItsLevelLeftAssociative) {
    const struct {
        const char* infix;
        const char* postfix;
    } cases[] = {
        {"a", "a"},
        {"a|b&c", "ab|c&"},                  // AND and OR share the loosest level
        {"a&b|c", "ab&c|"},
        {"a#b<c=d>e[f]g", "ab#c<d=e>f[g]"},  // all six comparisons share one level
        {"a-b+c-d", "ab-c+d-"},
        {"a/b%c*d", "ab/c%d*"},
        {"a|b<c+d*e", "abcde*+<|"},          // each level binds tighter than the one before
        {"a*b+c<d&e", "ab*c+d<e&"},
        {"(a|b)*c", "ab|c*"},
        {"-a*b", "a^b*"},                    // unary minus and NOT bind tightest
        {"!a=b", "a!b="},
        {"--!a", "a!^^"},
        {"a*-(b+c)", "abc+^*"},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> postfix;
        PostfixConverter converter;
        EXPECT_TRUE(converter.Convert(InfixOf(c.infix), postfix)) << c.infix;
        EXPECT_EQ(TextOf(postfix), c.postfix) << c.infix;
    }
}

TEST(PostfixConverter, FailuresNameTheirFirstReason) {
    const struct {
        std::string infix;
        CompileError failure;
    } cases[] = {
        {"", CompileError::OperandMissing},
        {"a+", CompileError::OperandMissing},
        {"a+*b", CompileError::OperandMissing},
        {"a b", CompileError::OperatorMissing},
        {"a)", CompileError::OperatorMissing},
        {"(a+b", CompileError::MissingParenthesis},
        {std::string(PostfixConverter::kMaxNesting, '(') + "a" + std::string(PostfixConverter::kMaxNesting, ')'),
         CompileError::None},
        {std::string(PostfixConverter::kMaxNesting + 1, '(') + "a", CompileError::ExpressionTooDeep},
        {std::string(PostfixConverter::kMaxNesting + 1, '-') + "a", CompileError::ExpressionTooDeep},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> postfix;
        PostfixConverter converter;
        EXPECT_EQ(converter.Convert(InfixOf(c.infix), postfix), c.failure == CompileError::None) << c.infix;
        EXPECT_EQ(Code(converter.Failure()), Code(c.failure)) << c.infix;
    }
    // An infix list must end with the end code.
    std::vector<std::int32_t> postfix;
    PostfixConverter converter;
    EXPECT_FALSE(converter.Convert({kFirstOperand}, postfix));
    EXPECT_EQ(Code(converter.Failure()), Code(CompileError::ExpressionMalformed));
}

}  // namespace
