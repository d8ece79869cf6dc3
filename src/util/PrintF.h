#pragma once
// PrintF: printf-style output to a stream through one process-wide 1000-byte buffer.
//
// The text is formatted into the buffer, then written with stream->Write(buffer, strlen(buffer)), so
// redirects apply; the result is that Write's result. Output longer than 999 characters is cut after the
// 999th. The buffer is shared by the whole process: call from one thread at a time. A null stream
// writes nothing and gives 0.

#include <cstdarg>

#include "util/Stream.h"

inline constexpr int kPrintBufferSize = 1000;

int PrintF(CStream* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
int PrintF(CStream& stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
int VPrintF(CStream* stream, const char* format, va_list args) __attribute__((format(printf, 2, 0)));
