// The BBC micro:bit (nRF51822, Cortex-M0, 16 MHz): the nRF51's UART, on the pins of the board's USB
// serial bridge. Its events are registers that the firmware clears itself; QEMU holds back what
// arrives before reception is started, so no byte is lost while the board starts.
#include "BoardUart.h"

namespace {

constexpr uint32_t kUart0 = 0x40002000;
constexpr uint32_t kStartReceive = kUart0 + 0x000;
constexpr uint32_t kStartTransmit = kUart0 + 0x008;
constexpr uint32_t kReceiveReady = kUart0 + 0x108;   // event: a byte waits in RXD
constexpr uint32_t kTransmitReady = kUart0 + 0x11C;  // event: TXD has been sent
constexpr uint32_t kEnable = kUart0 + 0x500;
constexpr uint32_t kTransmitPin = kUart0 + 0x50C;
constexpr uint32_t kReceivePin = kUart0 + 0x514;
constexpr uint32_t kReceived = kUart0 + 0x518;
constexpr uint32_t kTransmit = kUart0 + 0x51C;
constexpr uint32_t kBaudRate = kUart0 + 0x524;

constexpr uint32_t kEnabled = 4;
constexpr uint32_t kBaud115200 = 0x01D7E000;
constexpr uint32_t kPinTx = 24, kPinRx = 25;  // P0.24 and P0.25 go to the interface chip

}  // namespace

const uint32_t kBoardCoreClockHz = 16000000;

void UartInit() {
    Register(kTransmitPin) = kPinTx;
    Register(kReceivePin) = kPinRx;
    Register(kBaudRate) = kBaud115200;
    Register(kEnable) = kEnabled;
    Register(kTransmitReady) = 0;
    Register(kReceiveReady) = 0;
    Register(kStartTransmit) = 1;
    Register(kStartReceive) = 1;
}

void UartWrite(uint8_t byte) {
    Register(kTransmit) = byte;
    while (!Register(kTransmitReady)) {}
    Register(kTransmitReady) = 0;
}

// The event is cleared before RXD is read: reading it raises the event again while bytes remain.
bool UartTryRead(uint8_t* byte) {
    if (!Register(kReceiveReady)) return false;
    Register(kReceiveReady) = 0;
    *byte = uint8_t(Register(kReceived) & 0xFF);
    return true;
}
