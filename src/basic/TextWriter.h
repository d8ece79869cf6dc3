#pragma once
// printf-style writing to a stream with no length limit: the compiler's output and messages carry
// names and literal texts of any length, which a fixed formatting buffer would cut or overrun.

#include <string_view>

class CStream;

void writeText(CStream* stream, std::string_view text);
void writeFormatted(CStream* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same to the diagnostics stream g_diagOut.
void diagnose(const char* format, ...) __attribute__((format(printf, 1, 2)));
