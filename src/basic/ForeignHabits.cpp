/*
 * Looks up the advice for a statement word in a fixed table by exact, case-sensitive comparison.
 * Most keys are single upper-case words, but "line number" and "PRINT USING" contain a space, so
 * they match only when the caller passes exactly that text. The table holds no state, and the
 * views it returns refer to string literals, so they stay valid for the whole run.
 */
#include "basic/ForeignHabits.h"

namespace {

struct Habit {
    std::string_view word;
    std::string_view advice;
};

constexpr Habit kHabits[] = {
    {"LET", "write the assignment without LET (X = 1)"},
    {"ENDIF", "write END IF as two words"},
    {"CLS", "the console cannot be cleared; print empty lines, or draw on a picture of GRAPHICS.LIB"},
    {"LOCATE", "the console has no cursor to move; print the lines in order, or draw on a picture of GRAPHICS.LIB"},
    {"RANDOMIZE", "RND% of MATH.LIB needs no seed"},
    {"SWAP", "swap through a third variable (T = A : A = B : B = T)"},
    {"GOTO", "jump to a label: write NAME: on the line and GOTO NAME (there are no line numbers)"},
    {"GOSUB", "call a label: write NAME: on the line and GOSUB NAME (there are no line numbers)"},
    {"line number", "leave the numbers out; put a label (NAME:) on a line that GOTO or GOSUB reaches"},
    {"PRINT USING", "make the text first: FIX$(X!, 2) of FORMAT.LIB gives two decimals, LPAD$(S$, 8) a width "
                    "(USE \"FORMAT.LIB\")"},
    {"COLOR", "the console has one colour; draw in colour on a picture of GRAPHICS.LIB"},
    {"BEEP", "the machine has no sound"},
    {"DEF", "write a function as FUNCTION NAME(X) ... END FUNCTION (DEF FN is not needed)"},
    {"ON", "choose with SELECT CASE X, a GOTO or GOSUB in each CASE"},
    {"LINE", "INPUT \"prompt\"; A$ reads the whole line, without its line feed"},
    {"STOP", "write END: to stop the program"},
    {"WRITE", "write PRINT A; \",\"; B"},
    {"SLEEP", "PAUSE(MS%) of GRAPHICS.LIB waits (USE \"GRAPHICS.LIB\")"},
    {"OPTION", "arrays always start at 0: DIM A(10) has the elements A(0) to A(9)"},
    {"WIDTH", "the console's width is fixed"},
};

}  // namespace

std::string_view ForeignHabitAdvice(std::string_view word) {
    // A linear scan returns the first match, so a second entry with the same word would never be
    // reached.
    for (const Habit& habit : kHabits)
        if (habit.word == word) return habit.advice;
    // The empty view means that no habit is known; every entry has a non-empty advice, so the two
    // cases cannot be confused.
    return {};
}
