// The firmware's debug stub: the stored program loaded under the host's debugger and served over the
// device link (LinkProtocol.h, the Debug* requests): registers, memory and strings read and written,
// up to 16 breakpoints held here in RAM, runs of a number of steps or to a breakpoint, a pause, and why
// the program stopped. A plain Run never comes here: its step loop (EmbeddedMachine::RunSteps) is the
// same with or without the stub, so a program run without the debugger runs exactly as fast.
// Static storage only, like the machine itself.
#pragma once

#include <stdint.h>

#include "embedded/link/LinkDevice.h"

struct DebugStubIo {
    void* context;
    // Feeds the link what has arrived (a byte at most) and tells what it meant; a Stop makes
    // stopRequested answer true.
    LinkEvent (*poll)(void* context);
    // The host ended the debugging (Stop).
    bool (*stopRequested)(void* context);
    // The program read again after its input had ended: it can run no further.
    bool (*inputEnded)(void* context);
};

// Serves one debugging session, from the DebugStart the device passed on (device.request) until the
// host's Stop: the stored image is loaded into `memory` (room for `capacity` bytes) and stopped before
// its first instruction. Ends with Done. The caller set the machine's output list and reset its strings.
void DebugStubSession(LinkDevice& device, const DebugStubIo& io, const uint8_t* image, uint32_t size, uint8_t* memory,
                      uint32_t capacity);

// From the program's line input while a Go runs and the host pauses: the step that reads is taken back
// (rp returns to its instruction, which reads again when the program goes on).
void DebugStubTakeBackStep();
