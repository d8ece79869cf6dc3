/*
 * Turns formatted text into a run of messages: one per byte, then the byte count, then an end
 * mark.
 */
#include "runner/ViewerSink.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void SendToViewer(ViewerSink* sink, const char* format, ...) {
    if (!sink) return;
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    const std::size_t length = std::strlen(text);
    for (std::size_t i = 0; i < length && i < 65535; ++i) {
        // The sign fills the upper half: 'A' at index 2 gives 0x00410002, byte 0xE9 there gives
        // 0xFFE90002.
        const uint32_t code = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
        sink->Send(ViewerSink::kCharacterMessage, (code << 16) | static_cast<uint32_t>(i), 0);
    }
    sink->Send(ViewerSink::kCharacterMessage, static_cast<uint32_t>(length), 0);
    sink->Send(ViewerSink::kEndMessage, 0, 0);
}
