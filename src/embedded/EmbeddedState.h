// The embedded machine's state: all of it, in one statically allocated place. Shared by the step
// (EmbeddedMachine.cpp) and the services (EmbeddedServices.cpp); nobody else includes this file.
#pragma once

#include <stdint.h>
#include <string.h>

#include "embedded/EmbeddedConfig.h"
#include "embedded/EmbeddedHost.h"
#include "embedded/StringSlotTable.h"
#include "vm/InstructionSemantics.h"

struct EmbeddedState {
    uint32_t registers[8];         // rp, rf, rs, rb, r0, r1, r2, r3, straight from the image
    uint32_t memorySize;           // N
    uint8_t* memory;               // N bytes, owned by the host that loaded them
    int32_t errorCode;             // the last run error; also counts failed string allocations
    uint32_t stopFlag;             // 0 while running, 1 after EXIT or a run error
    bool failed;                   // the stop came from a run error
    isa::StackFloor stack;         // the initial rb, and whether rs left it for a stack of its own
    const EmbeddedHost* outputList;
    uint32_t differencesNoted;     // bit k: difference k was told to the host in this run
    StringSlotTable strings;
    char line[embedded_config::kLineBytes];  // a line formatted for output or read for input
};

extern EmbeddedState g_embeddedState;

// The services reached by IN and OUT (EmbeddedServices.cpp).
int32_t EmbeddedInputService(int32_t service);
void EmbeddedOutputService(int32_t port, int32_t value);
// Tells the host of a difference from the desktop machine, once per kind and run (EmbeddedMachine.cpp).
void NoteEmbeddedDifference(uint32_t kind, int32_t detail);
