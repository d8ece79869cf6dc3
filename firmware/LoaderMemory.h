// The loader's program memory (LoaderMemory.cpp), kept apart so that the footprint figures of
// machine, services and loader leave it out.
#pragma once

#include <stdint.h>

#include "FirmwareConfig.h"

extern uint8_t g_programMemory[firmware_config::kProgramMemoryBytes];
// An uploaded image, on boards that keep it in RAM.
extern uint8_t g_imageBuffer[];
