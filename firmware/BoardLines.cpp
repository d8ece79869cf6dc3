#include "Board.h"
#include "BoardUart.h"

namespace {

// SysTick: control, reload, current value (the same on every Cortex-M).
constexpr uint32_t kSysTickControl = 0xE000E010;
constexpr uint32_t kSysTickReload = 0xE000E014;
constexpr uint32_t kSysTickCurrent = 0xE000E018;

constexpr char kEndOfInput = 4;

volatile uint32_t g_milliseconds;
bool g_inputEnded;
uint32_t g_readsAtEnd;  // reads that found no byte before the end of input

char ReadByte() {
    uint8_t byte;
    while (!UartTryRead(&byte)) {}
    return char(byte);
}

}  // namespace

extern "C" void SysTickHandler() { g_milliseconds = g_milliseconds + 1; }

// Weak: a board layer's own clock (BoardUart.h) replaces these two.
__attribute__((weak)) void ClockInit() {
    Register(kSysTickReload) = kBoardCoreClockHz / 1000 - 1;
    Register(kSysTickCurrent) = 0;
    Register(kSysTickControl) = 7;  // processor clock, interrupt, enabled
}

__attribute__((weak)) uint32_t ClockMilliseconds() { return g_milliseconds; }

void BoardInit() {
    UartInit();
    ClockInit();
}

void BoardWrite(const char* text, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) UartWrite(uint8_t(text[i]));
}

void BoardReadLine(char* buffer, uint32_t capacity) {
    uint32_t n = 0;
    bool readAny = false;
    while (!g_inputEnded) {
        char c = ReadByte();
        if (c == kEndOfInput) {
            g_inputEnded = true;
            break;
        }
        readAny = true;
        if (c == '\n') break;
        if (n + 1 < capacity) buffer[n++] = c;
    }
    if (g_inputEnded && !readAny && g_readsAtEnd < 2) ++g_readsAtEnd;
    if (capacity) buffer[n] = 0;
}

bool BoardInputEnded() { return g_readsAtEnd >= 2; }

uint32_t BoardMilliseconds() { return ClockMilliseconds(); }

// Semihosting SYS_EXIT with "application exit" (status 0) or "run-time error" (status 1).
void BoardExit(bool success) {
    register uint32_t operation asm("r0") = 0x18;
    register uint32_t reason asm("r1") = success ? 0x20026 : 0x20023;
    for (;;) asm volatile("bkpt 0xAB" : : "r"(operation), "r"(reason) : "memory");
}
