// The outside diagnostics viewer: another program's window that can receive texts, one message per character.
//
// The runner only formats texts and sends the fixed message sequence; where the messages go is pluggable, and by
// default nothing receives them.
#pragma once

#include <cstdint>

class ViewerSink {
public:
    static constexpr uint32_t kUserMessage = 0x0400;                  // the window system's first private message
    static constexpr uint32_t kCharacterMessage = kUserMessage + 1;   // also carries the final length
    static constexpr uint32_t kEndMessage = kUserMessage + 2;

    virtual ~ViewerSink() = default;
    virtual void Send(uint32_t message, uint32_t wParam, int32_t lParam) = 0;
};

// Formats printf-style (at most 4095 characters are kept) and sends the text to `sink`: for each character at index
// i (while i < 65535) kCharacterMessage with wParam = (the character's code, sign-extended, shifted left 16) OR i, then
// kCharacterMessage with wParam = the length, then kEndMessage with 0, 0. A null sink receives nothing.
void SendToViewer(ViewerSink* sink, const char* format, ...) __attribute__((format(printf, 2, 3)));
