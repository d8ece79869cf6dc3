#pragma once
// printf-style writing to a stream with no length limit: the compiler's output and messages carry
// names and literal texts of any length, which a fixed formatting buffer would cut or overrun.

#include <cstdarg>
#include <string>
#include <string_view>

class CStream;

void WriteText(CStream* stream, std::string_view text);
// The body of a printf-style writer (the compiler's emitf); args is left for the caller to end.
void WriteVFormatted(CStream* stream, const char* format, va_list args) __attribute__((format(printf, 2, 0)));
// The text of a printf-style format, of any length; args is left for the caller to end.
std::string VFormatText(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// The text of a printf-style format, of any length (a system text that names a token or a number).
std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A literal's text as quoted pieces of at most 253 characters separated by commas (a quoted string is one
// assembler token of at most 255 characters): one DATA line emits their bytes in order.
std::string QuotedPieces(std::string_view text);
