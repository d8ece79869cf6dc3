#include "Board.h"

namespace {

// UART0, a PL011: data register, flag register, line control and control.
volatile uint32_t& Register(uint32_t address) { return *reinterpret_cast<volatile uint32_t*>(address); }
constexpr uint32_t kUart0 = 0x4000C000;
constexpr uint32_t kUartData = kUart0 + 0x000;
constexpr uint32_t kUartFlags = kUart0 + 0x018;
constexpr uint32_t kUartLineControl = kUart0 + 0x02C;
constexpr uint32_t kUartControl = kUart0 + 0x030;
constexpr uint32_t kFlagReceiveEmpty = 1u << 4;
constexpr uint32_t kFlagTransmitFull = 1u << 5;

// SysTick: control, reload, current value.
constexpr uint32_t kSysTickControl = 0xE000E010;
constexpr uint32_t kSysTickReload = 0xE000E014;
constexpr uint32_t kSysTickCurrent = 0xE000E018;
constexpr uint32_t kCoreClockHz = 12000000;  // the board's clock after reset

constexpr char kEndOfInput = 4;

volatile uint32_t g_milliseconds;
bool g_inputEnded;
uint32_t g_readsAtEnd;  // reads that found no byte before the end of input

char ReadByte() {
    while (Register(kUartFlags) & kFlagReceiveEmpty) {}
    return char(Register(kUartData) & 0xFF);
}

}  // namespace

extern "C" void SysTickHandler() { g_milliseconds = g_milliseconds + 1; }

void BoardInit() {
    Register(kUartLineControl) = (3u << 5) | (1u << 4);    // 8 bits, FIFOs on
    Register(kUartControl) = (1u << 0) | (1u << 8) | (1u << 9);  // enabled, transmit, receive
    Register(kSysTickReload) = kCoreClockHz / 1000 - 1;
    Register(kSysTickCurrent) = 0;
    Register(kSysTickControl) = 7;  // processor clock, interrupt, enabled
}

void BoardWrite(const char* text, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) {
        while (Register(kUartFlags) & kFlagTransmitFull) {}
        Register(kUartData) = uint8_t(text[i]);
    }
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

uint32_t BoardMilliseconds() { return g_milliseconds; }

// Semihosting SYS_EXIT with "application exit" (status 0) or "run-time error" (status 1).
void BoardExit(bool success) {
    register uint32_t operation asm("r0") = 0x18;
    register uint32_t reason asm("r1") = success ? 0x20026 : 0x20023;
    for (;;) asm volatile("bkpt 0xAB" : : "r"(operation), "r"(reason) : "memory");
}
