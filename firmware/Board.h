// What the firmware with a linked-in program needs of its board, built on the board layer's UART
// (BoardUart.h): line output and line input, a millisecond clock from SysTick, and the end of a run
// through semihosting, so that QEMU ends by itself.
#pragma once

#include <stdint.h>

void BoardInit();

// Writes `length` bytes to the UART.
void BoardWrite(const char* text, uint32_t length);
// Reads one line from the UART without its line feed, keeping at most capacity - 1 bytes and
// dropping the rest; NUL-ends it. The end of input (EOT, Ctrl-D) gives an empty text, then and
// for every later read.
void BoardReadLine(char* buffer, uint32_t capacity);
// True once a second read found nothing but the end of input: a program reading in a loop would spin
// forever, so the run ends there (as `kestrel --embedded-run` ends it, with a failure).
bool BoardInputEnded();

// Milliseconds since BoardInit.
uint32_t BoardMilliseconds();

// Ends the run: QEMU exits with status 0 (success) or 1.
[[noreturn]] void BoardExit(bool success);
