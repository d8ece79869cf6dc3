// The host's side of the debugger's requests (LinkProtocol.h, Debug*): blocking calls over a LinkHost
// that has said hello, heap-free like the rest of the link, so they are tested against the device's
// debug stub in process.
#pragma once

#include <stdint.h>

#include "embedded/link/LinkHost.h"
#include "embedded/link/LinkProtocol.h"

// Where the program stands after a request that loaded or ran it.
struct LinkDebugStatus {
    uint8_t state;   // devlink::DebugState
    uint8_t why;     // devlink::DebugWhy
    uint32_t registers[8];
    int32_t errorCode;
    uint32_t errorAddress;
    uint8_t codeCount;  // bytes of memory at rp in code
    uint8_t code[devlink::kStatusCodeBytes];
};

// Loads the stored image under the debug stub, stopped before its first instruction.
LinkResult LinkHostDebugStart(LinkHost& host, LinkDebugStatus* status);
LinkResult LinkHostDebugStatus(LinkHost& host, LinkDebugStatus* status);
// Any length, in pieces of one frame each.
LinkResult LinkHostDebugRead(LinkHost& host, uint32_t address, uint8_t* out, uint32_t count);
LinkResult LinkHostDebugWrite(LinkHost& host, uint32_t address, const uint8_t* bytes, uint32_t count);
LinkResult LinkHostDebugSetRegister(LinkHost& host, uint8_t index, uint32_t value);
// The text a reference names (up to `capacity` bytes, not NUL-ended) and its slot (-1: a text in memory);
// kRefused when it names none.
LinkResult LinkHostDebugString(LinkHost& host, int32_t reference, uint8_t* text, uint32_t capacity, uint32_t* length,
                               int32_t* slot);
LinkResult LinkHostDebugSetString(LinkHost& host, int32_t reference, const uint8_t* text, uint32_t length);
// Replaces the breakpoints the stub holds (at most link_config::kStubBreakpoints).
LinkResult LinkHostDebugBreakpoints(LinkHost& host, const uint32_t* addresses, uint32_t count);

struct LinkDebugRunIo {
    void* context;
    // The program's next line: 1 a line (its bytes and *length), 0 the end of input, -1 none because a
    // pause came first (the run is then paused, and the program asks again when it goes on).
    int (*readLine)(void* context, uint8_t* line, uint32_t capacity, uint32_t* length);
    // Asked now and then while the program runs: true pauses it.
    bool (*pauseWanted)(void* context);
};

// Runs up to `steps` instructions (0: until a breakpoint, a pause or the end), serving the program's
// output (host.output) and input on the way, until the stub reports where it stopped.
LinkResult LinkHostDebugGo(LinkHost& host, uint32_t steps, const LinkDebugRunIo& io, LinkDebugStatus* status);
