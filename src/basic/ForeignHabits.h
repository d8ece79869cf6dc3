#pragma once
// ForeignHabits: statements of other BASICs that this one does not have, with what to write instead. A failed
// statement that starts with one of these words is reported as the habit it is.
#include <string_view>

// What to write instead of the statement word (already upper case), or empty when it is no known habit.
std::string_view ForeignHabitAdvice(std::string_view word);
