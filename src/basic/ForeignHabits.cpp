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
};

}  // namespace

std::string_view ForeignHabitAdvice(std::string_view word) {
    for (const Habit& habit : kHabits)
        if (habit.word == word) return habit.advice;
    return {};
}
