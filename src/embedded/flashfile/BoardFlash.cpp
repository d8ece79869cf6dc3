/*
 * Works out what a board's flash must hold to boot a program image, and refuses combinations that
 * cannot work. A caller looks the board up by name, turns an optional firmware file into segments
 * with FirmwareSegments, and hands both to BoardFlashSegments. That function checks the image
 * against the board's limits, keeps the firmware below the program slots and adds the slot
 * contents last. Failures come back as false with a message in `error`, and `segments` may then be
 * partly filled.
 */
#include "embedded/flashfile/BoardFlash.h"

#include <cstdio>

#include "embedded/flashfile/IntelHex.h"
#include "embedded/link/Crc32.h"
#include "embedded/link/KeptImage.h"

namespace {

// The nRF51 has no UF2 family ID of its own in the UF2 family list; this one was drawn at random, as the list
// asks of a family that is not in it.
constexpr std::uint32_t kNrf51Family = 0x16B553B0;

// A slot address of 0 makes KeepsPrograms() false, so BoardFlashSegments turns the first three
// boards away. The microbit's two slots start at 0x38000 and 0x3C000 and end at 0x40000.
constexpr BoardFlash kBoards[] = {
    {"lm3s6965evb", 0, 0, 24 * 1024, 0},
    {"mps2-an385", 0, 0, 24 * 1024, 0},
    {"netduinoplus2", 0, 0, 24 * 1024, 0},
    {"microbit", 0x38000, 16 * 1024, 8 * 1024, kNrf51Family},
};

constexpr std::uint32_t kImageHeaderBytes = 36;  // eight registers and the size word N

std::uint32_t ReadU32(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

void AppendU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(value >> (8 * i)));
}

// A file shorter than the header leaves n at 0, so the size word is not read past the file's end.
// The sizes are compared in 64 bits because n comes from the file: 0xFFFFFFFF + 36 would wrap to
// 35 in 32 bits. With n = 100 the file must have exactly 136 bytes.
bool CheckImage(const BoardFlash& board, const std::vector<std::uint8_t>& image, std::string& error) {
    const std::uint32_t n = image.size() >= kImageHeaderBytes ? ReadU32(image.data() + 32) : 0;
    if (image.size() < kImageHeaderBytes || std::uint64_t(n) + kImageHeaderBytes != image.size() || n < 2) {
        error = "not a program image (36 bytes of registers and size, then the size's memory bytes)";
        return false;
    }
    if (n > board.programMemoryBytes) {
        error = "the program needs " + std::to_string(n) + " bytes of memory; the " + board.name + " runs at most " +
                std::to_string(board.programMemoryBytes);
        return false;
    }
    if (image.size() + kKeptImageHeaderBytes > board.slotBytes) {
        error = "the image (" + std::to_string(image.size()) + " bytes) does not fit the " + board.name +
                "'s program slot (" + std::to_string(board.slotBytes - kKeptImageHeaderBytes) + " bytes)";
        return false;
    }
    return true;
}

}  // namespace

const BoardFlash* FindBoardFlash(std::string_view name) {
    for (const BoardFlash& board : kBoards)
        if (name == board.name) return &board;
    return nullptr;
}

std::string BoardFlashNames() {
    std::string names;
    for (const BoardFlash& board : kBoards) names += std::string(names.empty() ? "" : ", ") + board.name;
    return names;
}

bool BoardFlashSegments(const BoardFlash& board, const std::vector<std::uint8_t>& image,
                        const std::vector<FlashSegment>& firmware, std::vector<FlashSegment>& segments,
                        std::string& error) {
    segments.clear();
    if (!board.KeepsPrograms()) {
        error = std::string("the ") + board.name + " keeps no program in flash: its firmware takes uploads into RAM "
                "(kestrel --upload PORT IMAGE)";
        return false;
    }
    if (!CheckImage(board, image, error)) return false;
    for (const FlashSegment& part : firmware) {
        // The end is exclusive, so firmware may stop right at the slot address: on the microbit
        // its last byte may lie at 0x37FFF.
        if (std::uint64_t(part.address) + part.bytes.size() > board.slotAddress) {
            error = "the firmware (up to " + Hex(std::uint32_t(part.address + part.bytes.size())) +
                    ") reaches into the program slots at " + Hex(board.slotAddress);
            return false;
        }
        if (!part.bytes.empty()) segments.push_back(part);
    }
    // The header is four little-endian words (generation, image size, CRC, magic). The CRC covers
    // the whole image file, its 36 leading bytes included.
    FlashSegment slot{board.slotAddress, {}};
    AppendU32(slot.bytes, 1);
    AppendU32(slot.bytes, std::uint32_t(image.size()));
    AppendU32(slot.bytes, Crc32(image.data(), std::uint32_t(image.size())));
    AppendU32(slot.bytes, kKeptImageMagic);
    slot.bytes.insert(slot.bytes.end(), image.begin(), image.end());
    segments.push_back(std::move(slot));
    // On the microbit this lands at 0x3C000 and covers only the second slot's header; the bytes
    // behind it are not part of the output.
    segments.push_back(FlashSegment{board.slotAddress + board.slotBytes,
                                    std::vector<std::uint8_t>(kKeptImageHeaderBytes, 0xFF)});
    return true;
}

bool FirmwareSegments(const std::vector<std::uint8_t>& file, std::vector<FlashSegment>& segments, std::string& error) {
    segments.clear();
    // An empty file is no error: it succeeds with no segments.
    if (file.empty() || file[0] != ':') {
        if (!file.empty()) segments.push_back(FlashSegment{0, file});
        return true;
    }
    if (ReadIntelHex(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), segments, error)) return true;
    error = "not Intel HEX: " + error;
    return false;
}
