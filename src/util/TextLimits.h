#pragma once
// The largest program text the tools read: a BASIC source (and tmp.a gathered from it) and a VAsm text. No image
// of the machine's memory (at most 256 MiB) comes from a sensible text this large, and an endless input
// (/dev/zero, a pipe that never ends) is refused after reading this much instead of filling the memory.
#include <cstddef>

inline constexpr std::size_t kMaxProgramTextSize = std::size_t{64} << 20;
// Lines of a VAsm text: each costs the assembler memory even when empty (/dev/zero is an endless run of them).
inline constexpr std::size_t kMaxProgramTextLines = std::size_t{16} << 20;
