#pragma once
// Where a board keeps a program in flash, and the flash contents that make it boot one: what
// `kestrel --board-image` writes as Intel HEX or UF2 for a board's drag-and-drop drive or a flash tool.
//
// Only a board whose flash the firmware can write keeps programs (the micro:bit's nRF51, in two slots at the
// top of its flash: firmware/boards/microbit/memory.ld); the other boards take uploads into RAM and have no
// program address.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/flashfile/FlashSegment.h"

struct BoardFlash {
    const char* name;
    std::uint32_t slotAddress;         // the first program slot; 0 when the board keeps no program in flash
    std::uint32_t slotBytes;           // each of the two slots, header included
    std::uint32_t programMemoryBytes;  // the largest memory N the board's firmware runs
    std::uint32_t uf2Family;           // the UF2 family ID of the board's chip
    bool KeepsPrograms() const { return slotAddress != 0; }
};

// The board of that name (as the firmware's hello names it), or null.
const BoardFlash* FindBoardFlash(std::string_view name);
// The boards' names, comma-separated, for messages.
std::string BoardFlashNames();

// The flash contents that make `board` boot `image` (an image file, 36 + N bytes) at power-on: the firmware's
// segments (may be none) first, the image in the first slot behind its header (generation 1), and the second
// slot's header erased, so that no program kept there earlier wins. False with a message when the board keeps
// no program, the image is no image file or does not fit the board, or the firmware reaches into the slots.
bool BoardFlashSegments(const BoardFlash& board, const std::vector<std::uint8_t>& image,
                        const std::vector<FlashSegment>& firmware, std::vector<FlashSegment>& segments,
                        std::string& error);

// A firmware file as flash contents: Intel HEX (a text that begins with ':', as the firmware's build writes
// loader.hex) at its own addresses, anything else a raw binary at address 0. False with the reader's message.
bool FirmwareSegments(const std::vector<std::uint8_t>& file, std::vector<FlashSegment>& segments, std::string& error);
