/*
 * Turns program images into bytes and back, in memory or on disk. Reading gathers the header and
 * as much memory as its size word and the caller's limit allow, then hands the bytes to the
 * parser, which alone judges whether the image is complete. Writing builds the whole image in
 * memory first and then replaces the file in one step.
 */
#include "vm/ProgramImage.h"

#include <algorithm>
#include <cstdio>

#include "util/AtomicFile.h"

const char* ImageStatusText(ImageStatus status) {
    switch (status) {
    case ImageStatus::Ok: return "ok";
    case ImageStatus::CannotOpen: return "cannot open the image file";
    case ImageStatus::ShortHeader: return "the image file is shorter than its 36-byte header";
    case ImageStatus::NoMemory: return "the image holds no memory (size 0 or 1)";
    case ImageStatus::Truncated: return "the image file ends before its memory does";
    case ImageStatus::CannotWrite: return "cannot write the image file";
    }
    return "unknown image status";
}

static void ReadRegisterBlock(const uint8_t* bytes, uint32_t registers[isa::kRegisterCount]) {
    for (int i = 0; i < isa::kRegisterCount; ++i) registers[i] = isa::ReadU32(bytes + 4 * i);
}

ImageStatus ParseImage(const uint8_t* bytes, size_t length, ProgramImage& image) {
    image = ProgramImage{};
    if (length < isa::kImageHeaderBytes) return ImageStatus::ShortHeader;
    uint32_t size = isa::ReadU32(bytes + isa::kImageRegisterBytes);
    // Checked before any field is filled, so this failure leaves the image empty.
    if (size <= 1) return ImageStatus::NoMemory;
    image.size = size;
    ReadRegisterBlock(bytes, image.registers);
    size_t present = length - isa::kImageHeaderBytes;
    const uint8_t* memory = bytes + isa::kImageHeaderBytes;
    if (present < size) {
        image.memory.assign(memory, memory + present);
        return ImageStatus::Truncated;
    }
    image.memory.assign(memory, memory + size);
    return ImageStatus::Ok;
}

// Reads the header, then no more than the memory bytes its size word announces: bytes after the image are
// never read, so a file that goes on far beyond its image (or a pipe that never ends) costs nothing. The
// buffer grows only with bytes that really arrive, never by what the size word claims.
static bool ReadImageBytes(const std::string& path, uint32_t maxMemory, std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bool ok = true;
    uint8_t chunk[1 << 16];
    // 64 bits wide, as the 36 header bytes plus a size word near 2^32 would wrap in 32.
    uint64_t wanted = isa::kImageHeaderBytes;
    bool sized = false;
    while (bytes.size() < wanted) {
        size_t want = size_t(std::min<uint64_t>(sizeof chunk, wanted - bytes.size()));
        size_t got = std::fread(chunk, 1, want, file);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < want) {
            // Reaching the end of the file early is no failure here: ParseImage later reports it
            // as ShortHeader or Truncated. Only a read error makes the result false.
            ok = !std::ferror(file);
            break;
        }
        // The first pass asks for just the header, so the size word is complete here and extends
        // the goal once.
        if (!sized && bytes.size() == isa::kImageHeaderBytes) {
            sized = true;
            wanted += std::min(isa::ReadU32(bytes.data() + isa::kImageRegisterBytes), maxMemory);
        }
    }
    std::fclose(file);
    return ok;
}

ImageStatus ReadImageFile(const std::string& path, ProgramImage& image, uint32_t maxMemory) {
    image = ProgramImage{};
    std::vector<uint8_t> bytes;
    if (!ReadImageBytes(path, maxMemory, bytes)) return ImageStatus::CannotOpen;
    // With maxMemory 100 and a size word of 1000, at most 136 bytes are gathered and ParseImage
    // returns Truncated, with size still 1000.
    return ParseImage(bytes.data(), bytes.size(), image);
}

std::vector<uint8_t> SerializeImage(const uint32_t registers[isa::kRegisterCount], const uint8_t* memory, uint32_t size) {
    std::vector<uint8_t> bytes(isa::kImageHeaderBytes + size_t(size));
    for (int i = 0; i < isa::kRegisterCount; ++i) isa::WriteU32(bytes.data() + 4 * i, registers[i]);
    isa::WriteU32(bytes.data() + isa::kImageRegisterBytes, size);
    // The vector starts zeroed, so a null memory pointer gives an image whose memory is all zero
    // bytes.
    if (size > 0 && memory) std::copy(memory, memory + size, bytes.begin() + isa::kImageHeaderBytes);
    return bytes;
}

ImageStatus WriteImageFile(const std::string& path, const uint32_t registers[isa::kRegisterCount],
                           const uint8_t* memory, uint32_t size) {
    std::vector<uint8_t> bytes = SerializeImage(registers, memory, size);
    return WriteFileAtomically(path, bytes.data(), bytes.size()) ? ImageStatus::Ok : ImageStatus::CannotWrite;
}
