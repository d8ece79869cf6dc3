/*
 * Evaluates a typed expression by recursive descent, computing the value while it reads the text,
 * with no tree built in between. Control falls through one method per binding strength, loosest
 * first: Or, And, Not, Compare, Sum, Product, Unary, Factor; parentheses and array indexes climb
 * back to Or. The methods share the read position, the nesting depth and the first error, and each
 * returns false to abandon the whole parse. Variables are looked up through the caller's
 * VariableSource.
 */
#include "debug/ExpressionEvaluator.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace {

// Bounds the recursion, so that a long run of parentheses or minus signs ends in an error and not
// in a stack overflow. The outermost Or takes one level, which leaves 99 for nested parentheses.
constexpr int kMaxDepth = 100;

// Only the text is folded to upper case, so the word passed in must already be in capitals.
bool EqualsWord(std::string_view a, const char* word) {
    if (a.size() != std::strlen(word)) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != word[i]) return false;
    return true;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Good for one Run: position, depth and error are not reset. It holds a view and a reference, so
// the text and the variable source must outlive it.
class Parser {
public:
    Parser(std::string_view text, const VariableSource& variables) : m_text(text), m_variables(variables) {}

    bool Run(DebugValue& result, std::string& error) {
        // Text left over after a complete expression is an error: "1 < 2 < 3" stops after the
        // first comparison and reports "< 3".
        bool ok = Or(result) && (Blank(), m_at == m_text.size() || Fail("unexpected text: " + std::string(m_text.substr(m_at))));
        error = m_error;
        return ok;
    }

private:
    bool Fail(std::string message) {
        // The first message stays, since it was raised closest to the cause.
        if (m_error.empty()) m_error = std::move(message);
        return false;
    }
    void Blank() {
        while (m_at < m_text.size() && m_text[m_at] == ' ') ++m_at;
    }
    bool Char(char c) {
        Blank();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool Operator(const char* op) {
        Blank();
        // m_at never passes the end of the text, which compare needs, as it throws for a start
        // beyond the end.
        if (m_text.compare(m_at, std::strlen(op), op) != 0) return false;
        m_at += std::strlen(op);
        return true;
    }
    // A keyword as a whole word.
    bool Keyword(const char* word) {
        Blank();
        std::size_t end = m_at;
        while (end < m_text.size() && IsNameChar(m_text[end])) ++end;
        // The whole run of name characters is compared, so a variable such as ORDER is not taken
        // for OR. Nothing is consumed on a mismatch.
        if (!EqualsWord(m_text.substr(m_at, end - m_at), word)) return false;
        m_at = end;
        return true;
    }
    // Callers lower the depth again only on success; a failure ends the parse, so the count no
    // longer matters then.
    bool Deeper() { return ++m_depth <= kMaxDepth || Fail("expression nested too deeply"); }

    bool Or(DebugValue& v);
    bool And(DebugValue& v);
    bool Not(DebugValue& v);
    bool Compare(DebugValue& v);
    bool Sum(DebugValue& v);
    bool Product(DebugValue& v);
    bool Unary(DebugValue& v);
    bool Factor(DebugValue& v);
    bool Number(DebugValue& v);
    bool Text(DebugValue& v);
    bool Variable(DebugValue& v);
    bool Arithmetic(char op, DebugValue& left, const DebugValue& right);
    bool Bits(bool isAnd, DebugValue& left, const DebugValue& right);

    std::string_view m_text;
    const VariableSource& m_variables;
    std::size_t m_at = 0;
    int m_depth = 0;
    std::string m_error;
};

// Bitwise, not logical: 6 AND 3 gives 2. Comparisons yield 0 or 1, so they combine as expected.
bool Parser::Bits(bool isAnd, DebugValue& left, const DebugValue& right) {
    if (left.type != DebugType::Int || right.type != DebugType::Int) return Fail("AND and OR need integers");
    left.integer = isAnd ? (left.integer & right.integer) : (left.integer | right.integer);
    return true;
}

bool Parser::Or(DebugValue& v) {
    if (!Deeper() || !And(v)) return false;
    while (Keyword("OR")) {
        DebugValue right;
        // The right side is evaluated whatever the left one holds, so an error there fails the
        // expression even when the left side already settles the result.
        if (!And(right) || !Bits(false, v, right)) return false;
    }
    --m_depth;
    return true;
}

bool Parser::And(DebugValue& v) {
    if (!Not(v)) return false;
    while (Keyword("AND")) {
        DebugValue right;
        if (!Not(right) || !Bits(true, v, right)) return false;
    }
    return true;
}

// Binds looser than a comparison: NOT A = B means NOT (A = B).
bool Parser::Not(DebugValue& v) {
    if (!Keyword("NOT")) return Compare(v);
    if (!Deeper() || !Not(v)) return false;
    --m_depth;
    v = DebugValue::Int(v.IsTrue() ? 0 : 1);
    return true;
}

int Order(const DebugValue& a, const DebugValue& b) {
    if (a.type == DebugType::String) return a.text < b.text ? -1 : a.text == b.text ? 0 : 1;
    // Two integers are compared as such because a float cannot tell 16777217 from 16777216.
    if (a.type == DebugType::Int && b.type == DebugType::Int) return a.integer < b.integer ? -1 : a.integer == b.integer ? 0 : 1;
    float x = a.AsFloat(), y = b.AsFloat();
    return x < y ? -1 : x == y ? 0 : 1;
}

bool Parser::Compare(DebugValue& v) {
    if (!Sum(v)) return false;
    // The two-character operators come first; otherwise "<=" would match "<" and leave "=" behind.
    // The order must match that of results below.
    static const char* const kOps[] = {"<>", "<=", ">=", "=", "<", ">"};
    for (int i = 0; i < 6; ++i) {
        if (!Operator(kOps[i])) continue;
        DebugValue right;
        if (!Sum(right)) return false;
        // Order looks only at the left type for text, so mixed operands have to be refused before
        // it is called.
        if (v.IsNumber() != right.IsNumber()) return Fail("a text compared with a number");
        int order = Order(v, right);
        const bool results[] = {order != 0, order <= 0, order >= 0, order == 0, order < 0, order > 0};
        v = DebugValue::Int(results[i] ? 1 : 0);
        return true;
    }
    return true;
}

bool Parser::Arithmetic(char op, DebugValue& left, const DebugValue& right) {
    if (left.type == DebugType::String || right.type == DebugType::String) {
        if (op != '+' || left.type != right.type) return Fail("a text in arithmetic");
        left.text += right.text;
        return true;
    }
    if (left.type == DebugType::Int && right.type == DebugType::Int) {
        // Unsigned arithmetic makes overflow wrap, where signed overflow would be undefined:
        // 2147483647 + 1 gives -2147483648.
        auto a = static_cast<std::uint32_t>(left.integer), b = static_cast<std::uint32_t>(right.integer);
        if ((op == '/' || op == '%') && b == 0) return Fail("division by zero");
        // This quotient does not fit in 32 bits and the plain division would be undefined, so the
        // wrapped result is given directly.
        if ((op == '/' || op == '%') && left.integer == INT32_MIN && right.integer == -1) {
            left.integer = op == '/' ? INT32_MIN : 0;
            return true;
        }
        switch (op) {
        case '+': left.integer = static_cast<std::int32_t>(a + b); break;
        case '-': left.integer = static_cast<std::int32_t>(a - b); break;
        case '*': left.integer = static_cast<std::int32_t>(a * b); break;
        // Truncates toward zero: -7 / 2 is -3, and -7 MOD 2 is -1. One float operand is enough to
        // leave this branch, so 1 / 2 is 0 but 1 / 2.0 is 0.5.
        case '/': left.integer = left.integer / right.integer; break;
        default: left.integer = left.integer % right.integer; break;
        }
        return true;
    }
    if (op == '%') return Fail("MOD needs integers");
    float a = left.AsFloat(), b = right.AsFloat();
    float r = op == '+' ? a + b : op == '-' ? a - b : op == '*' ? a * b : a / b;
    left = DebugValue::Float(r);
    return true;
}

bool Parser::Sum(DebugValue& v) {
    if (!Product(v)) return false;
    // Looping, not recursing, groups from the left: 10 - 4 - 3 is 3.
    for (;;) {
        char op = Char('+') ? '+' : Char('-') ? '-' : 0;
        if (op == 0) return true;
        DebugValue right;
        if (!Product(right) || !Arithmetic(op, v, right)) return false;
    }
}

bool Parser::Product(DebugValue& v) {
    if (!Unary(v)) return false;
    for (;;) {
        char op = Char('*') ? '*' : Char('/') ? '/' : Keyword("MOD") ? '%' : 0;
        if (op == 0) return true;
        DebugValue right;
        if (!Unary(right) || !Arithmetic(op, v, right)) return false;
    }
}

bool Parser::Unary(DebugValue& v) {
    if (!Char('-')) return Factor(v);
    if (!Deeper() || !Unary(v)) return false;
    --m_depth;
    // Subtracting from an integer zero keeps an integer an integer and refuses texts. -2147483648
    // works too: the literal wraps to the smallest integer, and negating that wraps back to it.
    DebugValue zero = DebugValue::Int(0);
    if (!Arithmetic('-', zero, v)) return false;
    v = zero;
    return true;
}

bool Parser::Factor(DebugValue& v) {
    Blank();
    if (m_at >= m_text.size()) return Fail("expression ends too early");
    char c = m_text[m_at];
    if (c == '(') {
        ++m_at;
        return Or(v) && (Char(')') || Fail("missing ')'"));
    }
    if (c == '"') return Text(v);
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return Number(v);
    if (std::isalpha(static_cast<unsigned char>(c))) return Variable(v);
    return Fail(std::string("unexpected '") + c + "'");
}

bool Parser::Number(DebugValue& v) {
    const char* begin = m_text.data() + m_at;
    const char* end = m_text.data() + m_text.size();
    std::size_t length = 0;
    while (m_at + length < m_text.size() && (std::isdigit(static_cast<unsigned char>(begin[length])) || begin[length] == '.'))
        ++length;
    std::string_view number(begin, length);
    m_at += length;
    if (number.find('.') == std::string_view::npos) {
        std::uint32_t value = 0;  // a literal beyond 32 bits keeps its low bits, as the compiler reads it
        for (char d : number) value = value * 10u + static_cast<std::uint32_t>(d - '0');
        v = DebugValue::Int(static_cast<std::int32_t>(value));
        return true;
    }
    float value = 0.0f;
    auto [stop, error] = std::from_chars(begin, end, value);
    // The conversion must stop where the scan did, which refuses "1.2.3", a lone "." and an
    // exponent as in "1.5E3".
    if (error != std::errc() || stop != begin + length) return Fail("bad number " + std::string(number));
    v = DebugValue::Float(value);
    return true;
}

bool Parser::Text(DebugValue& v) {
    // There is no escape for a quote: the next one always closes the text.
    std::size_t close = m_text.find('"', m_at + 1);
    if (close == std::string_view::npos) return Fail("text without its closing '\"'");
    v = DebugValue::Text(std::string(m_text.substr(m_at + 1, close - m_at - 1)));
    m_at = close + 1;
    return true;
}

bool Parser::Variable(DebugValue& v) {
    std::size_t start = m_at;
    while (m_at < m_text.size() && IsNameChar(m_text[m_at])) ++m_at;
    // A type suffix belongs to the name only when it follows directly, without a blank.
    if (m_at < m_text.size() && (m_text[m_at] == '%' || m_text[m_at] == '!' || m_text[m_at] == '$')) ++m_at;
    std::string_view name = m_text.substr(start, m_at - start);
    std::vector<std::int32_t> indexes;
    if (Char('(')) {
        do {
            DebugValue index;
            if (!Or(index)) return false;
            if (index.type == DebugType::String) return Fail("an index must be a number");
            // A float index is cut toward zero: 2.9 selects element 2.
            indexes.push_back(index.type == DebugType::Int ? index.integer : static_cast<std::int32_t>(index.real));
        } while (Char(','));
        if (!Char(')')) return Fail("missing ')'");
    }
    std::string error;
    // Without parentheses the index list is empty; the source decides whether name and indexes
    // fit, and its message becomes the error.
    if (!m_variables.Value(name, indexes, v, error)) return Fail(error);
    return true;
}

}  // namespace

// On failure the result may hold a partial value, so it counts only when true is returned; success
// leaves the error empty.
bool EvaluateExpression(std::string_view text, const VariableSource& variables, DebugValue& result, std::string& error) {
    Parser parser(text, variables);
    return parser.Run(result, error);
}
