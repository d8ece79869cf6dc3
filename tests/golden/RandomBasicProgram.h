#pragma once
// A seeded generator of BASIC programs in the language as it stood before FOR, DO, SELECT and the rest were
// added: assignments, PRINT, INPUT, IF (both forms), WHILE (both forms), labels, GOTO/GOSUB, DIM, procedures,
// LOADPTR, VASM, END forms and the odd broken line. Names include the words that later became statement words
// (NEXT, STEP, TO, CASE, DO, LOOP, REM, ...), so the golden digests of these programs hold those words to the
// meaning they had as names. The same seed gives the same program on every platform (no std distributions).
#include <cstdint>
#include <string>

std::string RandomBasicProgram(std::uint32_t seed);
