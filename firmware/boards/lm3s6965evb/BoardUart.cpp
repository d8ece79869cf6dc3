// The LM3S6965 evaluation board: UART0 is a PL011; the core runs at 12 MHz after reset.
#include "BoardUart.h"

namespace {

constexpr uint32_t kUart0 = 0x4000C000;
constexpr uint32_t kData = kUart0 + 0x000;
constexpr uint32_t kFlags = kUart0 + 0x018;
constexpr uint32_t kLineControl = kUart0 + 0x02C;
constexpr uint32_t kControl = kUart0 + 0x030;
constexpr uint32_t kReceiveEmpty = 1u << 4;
constexpr uint32_t kTransmitFull = 1u << 5;

}  // namespace

const uint32_t kBoardCoreClockHz = 12000000;

void UartInit() {
    Register(kLineControl) = (3u << 5) | (1u << 4);          // 8 bits, FIFOs on
    Register(kControl) = (1u << 0) | (1u << 8) | (1u << 9);  // enabled, transmit, receive
}

void UartWrite(uint8_t byte) {
    while (Register(kFlags) & kTransmitFull) {}
    Register(kData) = byte;
}

bool UartTryRead(uint8_t* byte) {
    if (Register(kFlags) & kReceiveEmpty) return false;
    *byte = uint8_t(Register(kData) & 0xFF);
    return true;
}
