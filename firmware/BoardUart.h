// What each board layer (boards/<board>/BoardUart.cpp) gives the shared firmware: its UART, byte by
// byte, and the clock the SysTick counts. Everything else is shared.
#pragma once

#include <stdint.h>

void UartInit();
void UartWrite(uint8_t byte);
// True with a byte when one has arrived; never waits.
bool UartTryRead(uint8_t* byte);

// A memory-mapped register of a peripheral.
inline volatile uint32_t& Register(uint32_t address) { return *reinterpret_cast<volatile uint32_t*>(address); }

// The processor clock after reset, which the SysTick divides into milliseconds.
extern const uint32_t kBoardCoreClockHz;

// The millisecond clock: started once, read as milliseconds since it started. BoardLines.cpp counts
// them with the SysTick; a board layer whose core has none (the nRF51's Cortex-M0) defines both
// functions itself with a timer of its own, and its definitions take the place of the SysTick's.
void ClockInit();
uint32_t ClockMilliseconds();
