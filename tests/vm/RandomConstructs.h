// Random BASIC programs over the statements the kit added (FOR/NEXT with STEP, DO/LOOP with WHILE or UNTIL at
// either end, EXIT, ELSEIF, SELECT CASE with values, ranges and IS, CONST, ^, DATA/READ/RESTORE) on numbers
// only: every service their code calls means the same on both machines (no strings, whose slots differ). Loops
// are bounded by counters no other statement assigns. The same seed gives the same program.
#pragma once

#include <cstdint>
#include <string>

#include "RandomPrograms.h"

namespace random_programs {

// Builds the text of a BASIC program from a stream of random draws, one line at a time, into a
// shared string. Program writes the declarations and the DATA line, then asks Statement for the
// top-level statements. Statement and Block call each other, passing the nesting depth down, and
// the depth both stops the nesting and names the loop counters. Loops end because their counters
// are written only by their own FOR or DO lines. Division and MOD take nonzero literals on the
// right.
class ConstructGenerator {
public:
    explicit ConstructGenerator(uint32_t seed) : m_random(seed) {}

    // K becomes 1 to 9, the DATA line holds one to six items, and three to eight top-level
    // statements follow. Each call starts the text afresh but continues the random stream.
    std::string Program() {
        m_text = "CONST K = " + std::to_string(m_random.Below(9) + 1) + "\n";
        m_text += "A = " + Number() + " : B = " + Number() + " : C = 0 : X! = 1.5 : Y! = 0.25\n";
        m_text += "DATA " + DataItem();
        for (uint32_t i = m_random.Below(6); i > 0; --i) m_text += ", " + DataItem();
        m_text += "\nTOP:\n";
        for (uint32_t i = 3 + m_random.Below(6); i > 0; --i) Statement(0);
        return m_text;
    }

private:
    std::string Number() { return std::to_string(m_random.Below(21)); }
    std::string DataItem() {
        switch (m_random.Below(3)) {
        case 0: return "-" + Number();
        case 1: return Number() + ".5";
        default: return Number();
        }
    }
    std::string IntVariable() {
        static const char* const names[] = {"A", "B", "C", "K"};
        return names[m_random.Below(4)];
    }
    std::string IntExpression(int depth = 0) {
        // Operators nest at most three deep: a call at depth 3 always returns a literal or a
        // variable.
        if (depth > 2 || m_random.OneIn(3)) return m_random.OneIn(2) ? Number() : IntVariable();
        static const char* const operators[] = {" + ", " - ", " * ", " MOD ", " / "};
        const uint32_t op = m_random.Below(5);
        // Division and MOD by a literal that is never 0.
        const std::string right = op >= 3 ? std::to_string(m_random.Below(5) + 1) : IntExpression(depth + 1);
        return "(" + IntExpression(depth + 1) + operators[op] + right + ")";
    }
    std::string FloatExpression() {
        switch (m_random.Below(4)) {
        case 0: return "X! * " + Number() + ".25";
        case 1: return "(" + IntExpression() + ") ^ " + std::to_string(m_random.Below(4));
        case 2: return "Y! - X! / 2.0";
        default: return "X! + " + IntExpression();
        }
    }
    std::string Condition() {
        static const char* const relations[] = {" < ", " > ", " = ", " <> ", " <= ", " >= "};
        return IntExpression() + relations[m_random.Below(6)] + IntExpression();
    }
    // Nested loops sit at different depths and so get different counters, I0 outside and I1
    // inside; loops side by side may share one.
    std::string Counter(int depth) { return "I" + std::to_string(depth); }

    void Line(const std::string& text) { m_text += text + "\n"; }

    void Block(int depth) {
        for (uint32_t i = 1 + m_random.Below(3); i > 0; --i) Statement(depth + 1);
    }

    void Statement(int depth) {
        // From depth 2 on, only the four simple statements can be drawn, which ends the recursion
        // between Statement and Block.
        const uint32_t kinds = depth >= 2 ? 4 : 10;
        switch (m_random.Below(kinds)) {
        // K is a constant and must not be assigned, so drawing it sends the expression to C, and
        // any other name to A.
        case 0: Line(IntVariable() == "K" ? "C = " + IntExpression() : "A = " + IntExpression()); break;
        case 1: Line("PRINT " + IntExpression()); break;
        case 2: Line("X! = " + FloatExpression() + " : PRINT X!"); break;
        // Nothing checks that items are left, so a READ inside a loop can run past the DATA line
        // and end the program with a run error.
        case 3: Line("READ B" + std::string(m_random.OneIn(3) ? ", Y!" : "") + " : PRINT B"); break;
        case 4: {
            const std::string i = Counter(depth);
            // The draw is cast to signed before it is negated. A step of -2 counts 5, 3, 1 and a
            // step of 2 counts 0, 2, 4.
            const int32_t step = m_random.OneIn(3) ? -int32_t(m_random.Below(3) + 1) : int32_t(m_random.Below(3) + 1);
            const std::string from = std::to_string(step < 0 ? 5 : 0), to = std::to_string(step < 0 ? 0 : 5);
            Line("FOR " + i + " = " + from + " TO " + to + (step == 1 ? "" : " STEP " + std::to_string(step)));
            Block(depth);
            if (m_random.OneIn(3)) Line("IF " + Condition() + " THEN EXIT FOR");
            Line("NEXT" + std::string(m_random.OneIn(2) ? " " + i : ""));
            break;
        }
        case 5: {
            const std::string i = Counter(depth);
            const bool atTop = m_random.OneIn(2), untilForm = m_random.OneIn(2);
            const std::string test = untilForm ? "UNTIL " + i + " >= 3" : "WHILE " + i + " < 3";
            Line(i + " = 0");
            Line(atTop ? "DO " + test : "DO");
            // Counting before the body gives three passes in all four forms, unless EXIT DO leaves
            // earlier.
            Line(i + " = " + i + " + 1");
            Block(depth);
            if (m_random.OneIn(3)) Line("IF " + Condition() + " THEN EXIT DO");
            Line(atTop ? "LOOP" : "LOOP " + test);
            break;
        }
        case 6:
            Line("IF " + Condition() + " THEN");
            Block(depth);
            for (uint32_t i = m_random.Below(3); i > 0; --i) {
                Line("ELSEIF " + Condition() + " THEN");
                Block(depth);
            }
            if (m_random.OneIn(2)) {
                Line("ELSE");
                Block(depth);
            }
            Line("END IF");
            break;
        case 7:
            Line("SELECT CASE " + IntExpression());
            Line("CASE " + Number() + ", " + Number());
            Block(depth);
            // The bounds are drawn independently, so a range may run backwards, such as 15 TO 3.
            Line("CASE " + Number() + " TO " + Number());
            Block(depth);
            Line("CASE IS > " + Number());
            Block(depth);
            if (m_random.OneIn(2)) {
                Line("CASE ELSE");
                Block(depth);
            }
            Line("END SELECT");
            break;
        case 8: Line(m_random.OneIn(2) ? "RESTORE" : "RESTORE TOP"); break;
        // The largest power is 9 ^ 4 = 6561.
        default: Line("PRINT K ^ " + std::to_string(m_random.Below(5)) + ", " + IntExpression()); break;
        }
    }

    Random m_random;
    std::string m_text;
};

}  // namespace random_programs
