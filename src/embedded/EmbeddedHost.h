// What the embedded machine needs from whoever runs it: the output list, a console for OUT 0 and
// for line input, and a millisecond clock.
//
// Plain function pointers with one context pointer, so that the same machine source runs under
// the IDE (the message list), on a terminal (`kestrel --embedded-run`) and on a board (the UART),
// without virtual functions, RTTI or a C++ library.
#pragma once

#include <stdint.h>

struct EmbeddedHost {
    void* context;
    // Adds one line to the output list: `length` bytes at `text` (no NUL inside, not NUL-ended),
    // which live only for the call.
    void (*addLine)(void* context, const char* text, uint32_t length);
    // OUT 0 writes here directly, not to the list (the desktop: standard output).
    void (*writeConsole)(void* context, const char* text, uint32_t length);
    // Reads one line of input into buffer without its line feed, keeping at most capacity - 1
    // bytes and dropping the rest of the line; NUL-ends it. At the end of input the text is empty.
    void (*readLine)(void* context, char* buffer, uint32_t capacity);
    // Milliseconds since the process (or the board) started.
    uint32_t (*milliseconds)(void* context);
    // The first time in a run the machine does something the desktop machine does differently (a text cut, a
    // slot reused, no random source, a missing service; embedded/EmbeddedDifference.h), with the address of the
    // instruction. May be null (the board has nobody to tell).
    void (*noteDifference)(void* context, uint32_t kind, int32_t detail, uint32_t address);
};
