// The MPS2 board with the AN385 image (Cortex-M3): UART0 is an APB UART of the Cortex-M System
// Design Kit; the core runs at 25 MHz.
#include "BoardUart.h"

namespace {

constexpr uint32_t kUart0 = 0x40004000;
constexpr uint32_t kData = kUart0 + 0x00;
constexpr uint32_t kState = kUart0 + 0x04;
constexpr uint32_t kControl = kUart0 + 0x08;
constexpr uint32_t kBaudDivider = kUart0 + 0x10;
constexpr uint32_t kTransmitFull = 1u << 0;
constexpr uint32_t kReceiveFull = 1u << 1;

}  // namespace

const uint32_t kBoardCoreClockHz = 25000000;

void UartInit() {
    Register(kBaudDivider) = 16;  // the smallest divider the UART accepts
    Register(kControl) = 3;       // transmit and receive enabled
}

void UartWrite(uint8_t byte) {
    while (Register(kState) & kTransmitFull) {}
    Register(kData) = byte;
}

bool UartTryRead(uint8_t* byte) {
    if (!(Register(kState) & kReceiveFull)) return false;
    *byte = uint8_t(Register(kData) & 0xFF);
    return true;
}
