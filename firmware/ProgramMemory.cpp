// The arena that holds a program's memory while it runs (its size is in EmbeddedConfig.h). Kept in
// a file of its own so that the footprint figures of the machine leave it out.
#include <stdint.h>

#include "embedded/EmbeddedConfig.h"

uint8_t g_programMemory[embedded_config::kBoardMemoryBytes];
