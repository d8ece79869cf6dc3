/*
 * Both PrintF overloads only pack their arguments into a va_list; VPrintF does the formatting and
 * the single Write for them.
 */
#include "util/PrintF.h"

#include <cstdio>
#include <cstring>

namespace {
// The one formatting buffer of the process.
char g_printBuffer[kPrintBufferSize];
}  // namespace

int VPrintF(CStream* stream, const char* format, va_list args) {
    if (stream == nullptr || format == nullptr) return 0;
    if (std::vsnprintf(g_printBuffer, sizeof g_printBuffer, format, args) < 0) return 0;
    // vsnprintf returns the length of the uncut text, so the buffer is measured instead: 1500
    // characters of output give 999 here.
    return stream->Write(g_printBuffer, static_cast<int>(std::strlen(g_printBuffer)));
}

int PrintF(CStream* stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = VPrintF(stream, format, args);
    va_end(args);
    return result;
}

int PrintF(CStream& stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = VPrintF(&stream, format, args);
    va_end(args);
    return result;
}
