// Every size of the embedded machine, in one place, with what it costs in RAM.
//
// The machine keeps all of its state in fixed, statically allocated storage (one instance per
// process). Change a size here and nowhere else; the firmware's footprint figures follow.
#pragma once

#include <stdint.h>

namespace embedded_config {

// String slots: 64 slots of 64 bytes, slot 0 reserved.                     RAM: 64 x 64 = 4096 bytes
inline constexpr uint32_t kSlotCount = 64;
inline constexpr uint32_t kSlotBytes = 64;  // a text of at most 63 bytes and its terminator

// One line formatted for output or read for input.                         RAM: 256 bytes
inline constexpr uint32_t kLineBytes = 256;

// Registers, memory pointer and size, error code, flags, stack floor.      RAM: about 60 bytes

// Program memory on a board: the image's N bytes are copied into this arena at load. The
// desktop hosts allocate exactly N bytes instead and do not use it.       RAM: 32768 bytes (board)
inline constexpr uint32_t kBoardMemoryBytes = 32 * 1024;

// The largest memory a desktop run accepts (as the desktop machine does).
inline constexpr uint32_t kDesktopMaxMemoryBytes = 256u * 1024 * 1024;

}  // namespace embedded_config
