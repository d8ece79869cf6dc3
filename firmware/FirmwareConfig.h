// Every size of the loader firmware, per board, with what it costs. The machine's own sizes are in
// embedded/EmbeddedConfig.h, the link's in embedded/link/LinkConfig.h.
#pragma once

#include <stdint.h>

namespace firmware_config {

#if defined(KESTREL_BOARD_MICROBIT)
// 16 KiB of RAM: the program's memory; the image is kept in one of two flash slots
// (boards/microbit/FlashImageStore.cpp) and read in place.                  RAM: 8192 bytes
inline constexpr uint32_t kProgramMemoryBytes = 8 * 1024;
inline constexpr bool kKeptInFlash = true;
// At power-on a hello within this window keeps the kept program from running: longer than the
// host's hello interval (link_config::kHelloIntervalMs), so a host already calling while the board
// is reset always gets one in.
inline constexpr uint32_t kBootWindowMs = 500;
#else
// 64 KiB of RAM or more: a program's memory and, beside it, the uploaded image file (uploads go to
// RAM; a reset loses them).                                                 RAM: 2 x 24576 bytes
inline constexpr uint32_t kProgramMemoryBytes = 24 * 1024;
inline constexpr bool kKeptInFlash = false;
inline constexpr uint32_t kBootWindowMs = 0;
#endif
inline constexpr uint32_t kImageStoreBytes = kProgramMemoryBytes + 36;
#if defined(KESTREL_BOARD_MPS2_AN385)
inline constexpr const char kBoardName[] = "mps2-an385";
#elif defined(KESTREL_BOARD_NETDUINOPLUS2)
inline constexpr const char kBoardName[] = "netduinoplus2";
#elif defined(KESTREL_BOARD_MICROBIT)
inline constexpr const char kBoardName[] = "microbit";
#else
inline constexpr const char kBoardName[] = "lm3s6965evb";
#endif

}  // namespace firmware_config
