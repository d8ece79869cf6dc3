// The BBC micro:bit (nRF51822, Cortex-M0, 16 MHz): the nRF51's UART, on the pins of the board's USB
// serial bridge, and the clock from TIMER0, since the nRF51's core has no SysTick. The UART's events
// are registers that the firmware clears itself; QEMU holds back what arrives before reception is
// started, so no byte is lost while the board starts.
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

constexpr uint32_t kClock = 0x40000000;
constexpr uint32_t kStartCrystal = kClock + 0x000;
constexpr uint32_t kCrystalStarted = kClock + 0x100;

constexpr uint32_t kTimer0 = 0x40008000;
constexpr uint32_t kTimerStart = kTimer0 + 0x000;
constexpr uint32_t kTimerCapture = kTimer0 + 0x040;  // copies the count into kTimerCaptured
constexpr uint32_t kTimerWidth = kTimer0 + 0x508;
constexpr uint32_t kTimerPrescaler = kTimer0 + 0x510;
constexpr uint32_t kTimerCaptured = kTimer0 + 0x540;
constexpr uint32_t kWidth32 = 3;
constexpr uint32_t kPrescaler125kHz = 7;  // 16 MHz / 2^7: 125 counts a millisecond
constexpr uint32_t kCountsPerMs = 125;

constexpr uint32_t kEnabled = 4;
constexpr uint32_t kBaud115200 = 0x01D7E000;
constexpr uint32_t kPinTx = 24, kPinRx = 25;  // P0.24 and P0.25 go to the interface chip

// The clock counts while it is read: every read carries the counts since the last one into whole
// milliseconds and keeps the rest. It is read far more often than its 9.5 hours of counts wrap.
struct TimerClock {
    uint32_t lastCount;
    uint32_t counts;  // not yet a whole millisecond
    uint32_t milliseconds;
};
TimerClock g_clock;

}  // namespace

const uint32_t kBoardCoreClockHz = 16000000;  // the nRF51's core has no SysTick to divide it

void ClockInit() {
    Register(kTimerWidth) = kWidth32;
    Register(kTimerPrescaler) = kPrescaler125kHz;
    Register(kTimerStart) = 1;
}

uint32_t ClockMilliseconds() {
    Register(kTimerCapture) = 1;
    const uint32_t now = Register(kTimerCaptured);
    g_clock.counts += now - g_clock.lastCount;
    g_clock.lastCount = now;
    g_clock.milliseconds += g_clock.counts / kCountsPerMs;
    g_clock.counts %= kCountsPerMs;
    return g_clock.milliseconds;
}

// The crystal first: the UART's baud rate from the internal oscillator may be too far off for the
// host's serial bridge.
void UartInit() {
    Register(kStartCrystal) = 1;
    while (!Register(kCrystalStarted)) {}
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
