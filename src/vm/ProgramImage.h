// The program image file: the register block, the memory size and the memory, in one place.
//
//   offset  0   4   8   12  16  20  24  28 | 32      | 36 ...
//           rp  rf  rs  rb  r0  r1  r2  r3 | size N  | N memory bytes
//
// Every word is little-endian; the bytes are read and written raw (no line-end translation).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vm/InstructionSet.h"

struct ProgramImage {
    uint32_t registers[isa::kRegisterCount] = {};  // initial rp, rf, rs, rb, r0..r3
    std::vector<uint8_t> memory;                   // N bytes, address 0 first
    uint32_t size = 0;                             // N as the size word says, even when the file ends early
};

enum class ImageStatus {
    Ok,
    CannotOpen,    // the file could not be opened or read
    ShortHeader,   // fewer than 36 bytes: no register block and size word
    NoMemory,      // the size word is 0 or 1: there is nothing to run
    Truncated,     // the file ends before the N memory bytes do
    CannotWrite,   // the output file could not be written completely
};

// A short English description of a status, for command-line tools.
const char* ImageStatusText(ImageStatus status);

// Parses an image from bytes already in memory. On Truncated, `image` holds the registers and the
// memory bytes that are present (memory.size() < N); on any other failure it is left empty.
// Bytes after the N memory bytes are ignored.
ImageStatus ParseImage(const uint8_t* bytes, size_t length, ProgramImage& image);

// Reads an image file. Never allocates more than the file holds, whatever its size word says, and never
// reads past the image's end. A caller that refuses images larger than maxMemory passes it: no more than
// maxMemory memory bytes are read then (the status is Truncated when the size word is larger).
ImageStatus ReadImageFile(const std::string& path, ProgramImage& image, uint32_t maxMemory = UINT32_MAX);

// The 36 + N bytes of an image file for the given register block and memory.
std::vector<uint8_t> SerializeImage(const uint32_t registers[isa::kRegisterCount], const uint8_t* memory, uint32_t size);

// Writes an image file; Ok or CannotWrite. The file is replaced whole or not at all: a failed write leaves
// the previous image as it was (see util/AtomicFile.h).
ImageStatus WriteImageFile(const std::string& path, const uint32_t registers[isa::kRegisterCount],
                           const uint8_t* memory, uint32_t size);
