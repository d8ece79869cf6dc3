// Turns the bytes at one address into the fast engine's DecodedOp: a specialised handler for the
// common forms, a fused run for the compiler's idioms, Plain for everything else.
#pragma once

#include <cstdint>

#include "vm/DecodedCode.h"

// Decodes the instruction (or run) at `address` of a memory of `size` bytes. An instruction whose
// ten bytes would reach past the end of memory, or that writes rp or rs, decodes as Plain.
DecodedOp DecodeFast(const uint8_t* memory, uint32_t size, uint32_t address);
