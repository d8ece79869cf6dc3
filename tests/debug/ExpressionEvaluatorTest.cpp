// The debugger's own BASIC expressions (conditions, logpoints, print) over a table of variables, the hit
// conditions, and where a breakpoint on a line lands.
#include <gtest/gtest.h>

#include <map>

#include "debug/Breakpoints.h"
#include "debug/ExpressionEvaluator.h"

namespace {

// Stands in for a program's memory. Scalars and array elements share one table, in which the
// indexes are part of the key.
class TableVariables : public VariableSource {
public:
    bool Value(std::string_view name, const std::vector<std::int32_t>& indexes, DebugValue& value,
               std::string& error) const override {
        // A(2) becomes "A,2", and A(1 + 1) the same, since indexes arrive already evaluated. A
        // name without indexes stays as it is, including its type sign.
        std::string key(name);
        for (std::int32_t i : indexes) key += "," + std::to_string(i);
        auto found = m_values.find(key);
        // The comma operator sets the message and then returns false.
        if (found == m_values.end()) return error = "no variable " + std::string(name), false;
        value = found->second;
        return true;
    }
    // BIG holds the largest 32-bit integer, so that adding 1 shows the wrap to the smallest.
    std::map<std::string, DebugValue> m_values = {
        {"I", DebugValue::Int(12)}, {"AVG!", DebugValue::Float(2.5f)}, {"S$", DebugValue::Text("x")},
        {"A,2", DebugValue::Int(7)}, {"BIG", DebugValue::Int(INT32_MAX)}};
};

struct Row {
    const char* expression;
    const char* value;  // as FormatValue writes it, or "error: MESSAGE"
};

// Several rows fix precedence and types. NOT I = 12 OR A(2) = 7 is read as (NOT (I = 12)) OR (A(2)
// = 7), so 0 OR 1 gives 1; a NOT over the whole would give 0. I / 5 stays an integer and drops the
// rest, 12 / 5 being 2, while I + AVG! * 2 is 12 + 5.0 and is written 17 without decimals. Error
// rows compare the exact message.
const Row kRows[] = {
    {"I > 10 AND S$ = \"x\"", "1"},
    {"I > 10 AND S$ = \"y\"", "0"},
    {"NOT I = 12 OR A(2) = 7", "1"},
    {"I + AVG! * 2", "17"},
    {"I / 5", "2"},
    {"I MOD 5", "2"},
    {"-I + 2", "-10"},
    {"BIG + 1", "-2147483648"},
    {"(I - 2) * (I + 2)", "140"},
    {"S$ + \"yz\"", "\"xyz\""},
    {"A(1 + 1) * 2", "14"},
    {"1.5 + 1", "2.5"},
    {"I <> 12", "0"},
    {"S$ < \"y\"", "1"},
    {"I / 0", "error: division by zero"},
    {"I MOD AVG!", "error: MOD needs integers"},
    {"S$ - \"x\"", "error: a text in arithmetic"},
    {"S$ = 1", "error: a text compared with a number"},
    {"AVG! AND 1", "error: AND and OR need integers"},
    {"Q + 1", "error: no variable Q"},
    {"A(\"x\")", "error: an index must be a number"},
    {"(I + 1", "error: missing ')'"},
    {"I +", "error: expression ends too early"},
    {"", "error: expression ends too early"},
    {"I 12", "error: unexpected text: 12"},
    {"\"open", "error: text without its closing '\"'"},
    {"I # 2", "error: unexpected text: # 2"},
    {"1..2", "error: bad number 1..2"},
};

TEST(ExpressionEvaluator, GivesTheValueOrAClearError) {
    TableVariables variables;
    for (const Row& row : kRows) {
        DebugValue value;
        std::string error;
        const bool ok = EvaluateExpression(row.expression, variables, value, error);
        // Value and error are folded into one text, so a row also fails when an error comes where
        // a value was expected, or the reverse.
        EXPECT_EQ(ok ? FormatValue(value) : "error: " + error, row.value) << row.expression;
    }
}

TEST(ExpressionEvaluator, DeepNestingIsAnErrorNotACrash) {
    TableVariables variables;
    DebugValue value;
    std::string error;
    // One start for each way to nest: brackets, sign and NOT. A parser that calls itself without a
    // limit would run out of stack at 100000 levels. The brackets are never closed either, but the
    // depth has to be reported first.
    for (const char* start : {"(", "-", "NOT "}) {
        std::string text;
        for (int i = 0; i < 100000; ++i) text += start;
        EXPECT_FALSE(EvaluateExpression(text + "1", variables, value, error)) << start;
        EXPECT_EQ(error, "expression nested too deeply") << start;
    }
}

TEST(HitCondition, CountsAsWritten) {
    struct HitRow {
        const char* condition;
        std::uint32_t hits;
        bool passes;
    };
    // A bare number means exactly that hit, so 3 passes at hit 3 and not at 4. "% 2" passes at hit
    // 4 and not at 3. A divisor of 0 and malformed conditions do not pass, whereas an empty
    // condition does.
    const HitRow rows[] = {{"", 1, true},     {"3", 2, false},    {"3", 3, true},     {"3", 4, false},
                           {"= 3", 3, true},  {"== 3", 3, true},  {">= 2", 1, false}, {">= 2", 5, true},
                           {"% 2", 3, false}, {"% 2", 4, true},   {"% 0", 4, false},  {"x", 1, false},
                           {">=", 1, false},  {"-1", 1, false}};
    for (const HitRow& row : rows)
        EXPECT_EQ(BreakpointTable::HitPasses(row.condition, row.hits), row.passes) << row.condition << " at " << row.hits;
}

TEST(BreakpointPlacement, ALineWithoutCodeMovesToTheNextLineWithCode) {
    CDebugInfo info;
    std::uint8_t memory[256] = {};
    info.SetImage(memory, sizeof memory);
    const std::uint32_t main = info.FileNumber("/home/me/prog.bas");
    const std::uint32_t library = info.FileNumber("/kit/function/NUMBERS.BAS");
    for (const DebugStatement& s : {DebugStatement{5, main, 2, 1}, DebugStatement{10, main, 2, 9},
                                    DebugStatement{20, main, 5, 3}, DebugStatement{30, library, 3, 3},
                                    DebugStatement{40, main, 4, 1}})
        info.AddStatement(s);
    BreakpointTable table(info);
    struct PlaceRow {
        const char* file;
        std::int32_t line;
        bool placed;
        std::int32_t placedLine;
        std::uint32_t address;
    };
    const PlaceRow rows[] = {
        {"prog.bas", 2, true, 2, 5},             // the line's first statement
        {"prog.bas", 1, true, 2, 5},             // before the first line with code
        {"prog.bas", 3, true, 4, 40},            // the next line, not the next address
        {"/home/me/prog.bas", 5, true, 5, 20},
        {"me/prog.bas", 5, true, 5, 20},
        {"prog.bas", 6, false, 0, 0},            // nothing after it
        {"NUMBERS.BAS", 1, true, 3, 30},         // a library by its name
        {"other.bas", 2, false, 0, 0},
        {"e/prog.bas", 2, true, 2, 5},           // no folder boundary: by the last part only
    };
    for (const PlaceRow& row : rows) {
        const Breakpoint& b = table.Add(BreakpointRequest{row.file, row.line, "", "", ""});
        EXPECT_EQ(b.verified, row.placed) << row.file << ":" << row.line;
        if (!row.placed) {
            EXPECT_NE(b.message.find("no code at or after line"), std::string::npos) << b.message;
            continue;
        }
        EXPECT_EQ(b.line, row.placedLine) << row.file << ":" << row.line;
        EXPECT_EQ(b.address, row.address) << row.file << ":" << row.line;
        // A breakpoint that was moved must say so, and one placed on the requested line must stay
        // silent.
        EXPECT_EQ(b.message.empty(), row.line == row.placedLine) << b.message;
    }
}

}  // namespace
