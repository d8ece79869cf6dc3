/*
 * Builds a random BASIC source text by recursive choice. Program writes the opening lines and four
 * procedures, then a run of top-level statements and sometimes a stray ending with more text
 * behind it. Statement and Block nest in each other, while SimpleStatement and the expression
 * builders fill in the leaves. A depth counter passed down the calls limits the nesting. The
 * random engine, the array flag and the stored labels are shared by the builders, so adding or
 * removing one draw changes what follows for the same seed.
 */
#include "RandomBasicProgram.h"

#include <random>
#include <vector>

namespace {

// Integer names: ordinary ones and the words that begin or continue the constructs added later.
const char* const kIntNames[] = {"I", "J", "N", "COUNT", "NEXT", "STEP", "TO", "CASE", "DO", "LOOP", "REM",
                                 "FOR", "SELECT", "EXIT", "ELSEIF", "UNTIL", "IS", "CONST", "DATA", "READ",
                                 "RESTORE", "ENDIF", "LET", "CLS"};
const char* const kFloatNames[] = {"X!", "Y!", "STEP!", "TO!", "NEXT!"};
const char* const kStringNames[] = {"S$", "T$", "REM$", "CASE$", "DATA$"};
const char* const kArrays[] = {"ARR", "NEXT", "GRID!", "NAMES$"};  // NEXT is declared as an array only in some programs

// Meant for one Program call: neither the labels nor their counter is reset, so a second call
// could jump to labels of the first text.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : m_random(seed) {}

    std::string Program();

private:
    // Gives 0 to n - 1; n must not be 0. The modulo avoids the library's distributions, whose
    // results differ between implementations.
    std::uint32_t Pick(std::uint32_t n) { return static_cast<std::uint32_t>(m_random() % n); }
    // N is deduced from the table, so a new word is picked up without another edit, but it also
    // shifts the choices made for existing seeds.
    template <std::size_t N>
    const char* PickOf(const char* const (&names)[N]) { return names[Pick(N)]; }

    std::string IntExpr(int depth);
    std::string FloatExpr(int depth);
    std::string StringExpr(int depth);
    std::string Condition();
    std::string Statement(int depth);
    std::string SimpleStatement();
    std::string Block(int depth, int lines);
    std::string Procedure(int index);

    std::mt19937 m_random;
    // Labels of the top-level statements written so far. Jumps take their targets from here, so
    // they never name an undefined label.
    std::vector<std::string> m_labels;
    // Set before the first statement is built. While it is false, the array cases fall back to
    // plain text, so no array is used without its DIM.
    bool m_arrays = false;
    int m_labelCount = 0;
};

std::string Generator::IntExpr(int depth) {
    // Past depth 2 only cases 0 to 3 remain, and these do not recurse, so a call at depth 0 ends
    // at depth 3 at the latest.
    std::uint32_t choice = depth > 2 ? Pick(4) : Pick(12);
    switch (choice) {
    case 0: return std::to_string(Pick(1000));
    case 1: return PickOf(kIntNames);
    // Two decimal digits, 10 to 99, which are valid hexadecimal digits as well: 42 gives &H42.
    case 2: return "&H" + std::to_string(Pick(90) + 10);
    case 3: return m_arrays ? "ARR(" + std::to_string(Pick(12)) + ")" : "7";
    case 4: return IntExpr(depth + 1) + " + " + IntExpr(depth + 1);
    case 5: return IntExpr(depth + 1) + " - " + IntExpr(depth + 1);
    case 6: return IntExpr(depth + 1) + " * " + IntExpr(depth + 1);
    // The right side is 1 to 9, so it is never a zero divisor; case 9 does the same for the
    // division.
    case 7: return "(" + IntExpr(depth + 1) + ") MOD " + std::to_string(Pick(9) + 1);
    case 8: return "(-" + IntExpr(depth + 1) + ")";
    case 9: return "(" + IntExpr(depth + 1) + " / " + std::to_string(Pick(9) + 1) + ")";
    case 10: return "(NOT " + IntExpr(depth + 1) + ")";
    default: return "TWICE(" + IntExpr(depth + 1) + ")";
    }
}

std::string Generator::FloatExpr(int depth) {
    switch (depth > 2 ? Pick(3) : Pick(7)) {
    case 0: return std::to_string(Pick(100)) + "." + std::to_string(Pick(100));
    case 1: return PickOf(kFloatNames);
    case 2: return m_arrays ? "GRID!(" + std::to_string(Pick(3)) + ", " + std::to_string(Pick(4)) + ")" : "0.5";
    case 3: return FloatExpr(depth + 1) + " * " + FloatExpr(depth + 1);
    case 4: return FloatExpr(depth + 1) + " + " + IntExpr(depth + 1);
    case 5: return "HALF!(" + FloatExpr(depth + 1) + ")";
    default: return "(" + FloatExpr(depth + 1) + " / 2.0)";
    }
}

std::string Generator::StringExpr(int depth) {
    static const char* const kTexts[] = {"\"hi\"", "\"NEXT I\"", "\"FOR I = 1 TO 3\"", "\"\"", "\"a b c\""};
    // Strings stop nesting one level earlier than numbers: from depth 2 on only a literal or a
    // variable is left.
    switch (depth > 1 ? Pick(2) : Pick(6)) {
    case 0: return PickOf(kTexts);
    case 1: return PickOf(kStringNames);
    case 2: return StringExpr(depth + 1) + " + " + StringExpr(depth + 1);
    case 3: return "\"n=\" + (" + IntExpr(depth + 1) + ")";
    case 4: return m_arrays ? "NAMES$(" + std::to_string(Pick(5)) + ")" : "\"x\"";
    default: return "SHOUT$(" + StringExpr(depth + 1) + ")";
    }
}

std::string Generator::Condition() {
    // The last entry writes <= with a space inside, so the operator also turns up in two pieces.
    static const char* const kCompare[] = {" = ", " <> ", " < ", " > ", " <= ", " >= ", " < = "};
    switch (Pick(5)) {
    case 0: return IntExpr(1) + PickOf(kCompare) + IntExpr(1);
    case 1: return FloatExpr(1) + PickOf(kCompare) + FloatExpr(1);
    case 2: return StringExpr(1) + PickOf(kCompare) + StringExpr(1);
    case 3: return "(" + IntExpr(2) + " > 1) AND (" + IntExpr(2) + " < 9) OR " + IntExpr(2);
    default: return IntExpr(1);
    }
}

std::string Generator::SimpleStatement() {
    switch (Pick(16)) {
    case 0: case 1: case 2: return std::string(PickOf(kIntNames)) + " = " + IntExpr(0);
    case 3: return std::string(PickOf(kFloatNames)) + " = " + FloatExpr(0);
    case 4: return std::string(PickOf(kStringNames)) + " = " + StringExpr(0);
    case 5: return "PRINT " + IntExpr(0) + "; " + StringExpr(0) + ", " + FloatExpr(0);
    case 6: return "PRINT " + StringExpr(0);
    case 7: return "PRINT";
    case 8: return "INPUT " + std::string(PickOf(kIntNames)) + ", " + PickOf(kStringNames);
    case 9: return m_arrays ? "ARR(" + IntExpr(1) + ") = " + IntExpr(1) : "PRINT 1";
    case 10: return m_arrays ? "NAMES$(" + std::to_string(Pick(5)) + ") = " + StringExpr(1) : "PRINT 2";
    case 11: return "SHOW(" + IntExpr(1) + ", " + StringExpr(1) + ")";
    case 12: return "VASM(\"LD int r3,7\")";
    case 13: return std::string("LOADPTR P ") + PickOf(kIntNames);
    // The empty check also keeps Pick from being called with 0. Procedures are built before any
    // label is stored, so SHOW never holds a jump.
    case 14: return m_labels.empty() ? "PRINT 3" : (Pick(2) ? "GOSUB " : "GOTO ") + m_labels[Pick(m_labels.size())];
    default: return std::string(PickOf(kIntNames)) + " = " + std::string(PickOf(kFloatNames));
    }
}

std::string Generator::Block(int depth, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += Statement(depth + 1) + "\n";
    return text;
}

std::string Generator::Statement(int depth) {
    // Blocks add one to the depth, so from depth 4 on nothing opens a new block and the recursion
    // ends.
    if (depth > 3) return SimpleStatement();
    switch (Pick(14)) {
    // The one-line forms take simple statements only, since a block would bring line breaks into
    // them.
    case 0: return "IF " + Condition() + " THEN " + SimpleStatement();
    case 1: return "IF " + Condition() + " THEN " + SimpleStatement() + " : ELSE " + SimpleStatement();
    case 2: return "IF " + Condition() + " THEN\n" + Block(depth, 1 + Pick(3)) + "END IF";
    case 3:
        return "IF " + Condition() + " THEN\n" + Block(depth, 1 + Pick(2)) + "ELSE\n" + Block(depth, 1 + Pick(2)) +
               "END IF";
    case 4: return "WHILE " + Condition() + "\n" + Block(depth, 1 + Pick(3)) + "WEND";
    case 5: return "WHILE " + Condition() + " : " + SimpleStatement() + " : WEND";
    case 6: {
        std::string label = "L" + std::to_string(m_labelCount++);
        // Labels inside blocks or SHOW use up a number but are not stored, so no jump enters a
        // block. Storing comes before the statement is built, which makes L0: GOTO L0 possible.
        if (depth == 0) m_labels.push_back(label);
        return label + ": " + SimpleStatement();
    }
    case 7: return SimpleStatement() + " : " + SimpleStatement() + " ' NEXT I";
    case 8: return "' FOR I = 1 TO 10";
    case 9: return depth == 0 ? "IF P < 0 THEN END:" : "PRINT 4";
    default: return SimpleStatement();
    }
}

// Procedures used by the statements above; every program defines them before the main statements.
std::string Generator::Procedure(int index) {
    switch (index) {
    case 0: return "FUNCTION TWICE(V)\n  TWICE = V * 2\nEND FUNCTION\n";
    case 1: return "FUNCTION HALF!(V!)\n  HALF! = V! / 2.0\nEND FUNCTION\n";
    case 2: return "FUNCTION SHOUT$(V$)\n  SHOUT$ = V$ + \"!\"\nEND FUNCTION\n";
    default:
        // Depth 3 still allows one block here, filled with simple statements.
        return "SUB SHOW(N, T$)\n  " + Statement(3) + "\n  PRINT T$; N\n  IF N > 3 THEN\n    " + SimpleStatement() +
               "\n  END IF\nEND SUB\n";
    }
}


std::string Generator::Program() {
    // About two programs in three have arrays. This is drawn first because Procedure already
    // builds statements that depend on it.
    m_arrays = Pick(3) != 0;
    std::string text;
    if (Pick(2)) text += "' program\n";
    text += "P = 0\n";
    if (m_arrays) text += "DIM ARR(12), GRID!(3, 4), NAMES$(5)\n";
    for (int i = 0; i < 4; ++i) text += Procedure(i);
    int lines = 3 + static_cast<int>(Pick(25));
    for (int i = 0; i < lines; ++i) text += Statement(0) + "\n";
    // Values 1 to 4 add a bare END or an ending without its opener, with more text behind it; the
    // other six values leave the program as it is.
    switch (Pick(10)) {
    case 1: text += "END SELECT\nFOR I = 1 TO 3 : PRINT I : NEXT\n"; break;
    case 2: text += "END\nDO : LOOP\n"; break;
    case 3: text += "WEND\nSELECT CASE X\n"; break;
    case 4: text += "END IF\nREM after the end\n"; break;
    default: break;
    }
    return text;
}

}  // namespace

std::string RandomBasicProgram(std::uint32_t seed) { return Generator(seed).Program(); }
