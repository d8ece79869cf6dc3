// The Netduino Plus 2 (STM32F405, Cortex-M4): USART1; the core runs at 168 MHz. The USART drops
// what arrives before it is enabled, which the link's repeated hello rides out.
#include "BoardUart.h"

namespace {

constexpr uint32_t kUsart1 = 0x40011000;
constexpr uint32_t kStatus = kUsart1 + 0x00;
constexpr uint32_t kData = kUsart1 + 0x04;
constexpr uint32_t kControl1 = kUsart1 + 0x0C;
constexpr uint32_t kReceiveNotEmpty = 1u << 5;
constexpr uint32_t kTransmitEmpty = 1u << 7;
constexpr uint32_t kEnable = 1u << 13, kTransmit = 1u << 3, kReceive = 1u << 2;

}  // namespace

const uint32_t kBoardCoreClockHz = 168000000;

void UartInit() { Register(kControl1) = kEnable | kTransmit | kReceive; }

void UartWrite(uint8_t byte) {
    while (!(Register(kStatus) & kTransmitEmpty)) {}
    Register(kData) = byte;
}

bool UartTryRead(uint8_t* byte) {
    if (!(Register(kStatus) & kReceiveNotEmpty)) return false;
    *byte = uint8_t(Register(kData) & 0xFF);
    return true;
}
