// Every size of the loader firmware, per board, with what it costs. The machine's own sizes are in
// embedded/EmbeddedConfig.h, the link's in embedded/link/LinkConfig.h.
#pragma once

#include <stdint.h>

namespace firmware_config {

// 64 KiB of RAM or more: a program's memory and, beside it, the uploaded image file (uploads go to
// RAM; a reset loses them).                                                 RAM: 2 x 24576 bytes
inline constexpr uint32_t kProgramMemoryBytes = 24 * 1024;
inline constexpr bool kKeptInFlash = false;
inline constexpr uint32_t kImageStoreBytes = kProgramMemoryBytes + 36;
inline constexpr uint32_t kBootWindowMs = 0;
#if defined(KESTREL_BOARD_MPS2_AN385)
inline constexpr const char kBoardName[] = "mps2-an385";
#elif defined(KESTREL_BOARD_NETDUINOPLUS2)
inline constexpr const char kBoardName[] = "netduinoplus2";
#else
inline constexpr const char kBoardName[] = "lm3s6965evb";
#endif

}  // namespace firmware_config
