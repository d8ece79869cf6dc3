// The boards QEMU emulates with the kit's loader firmware: where the firmware is, and the command line that
// starts one with its UART on a loopback TCP port (as the board tests start them), for a host that wants an
// emulated board without a terminal (the IDE's Device menu).
#pragma once

#include <string>
#include <vector>

struct EmulatedBoard {
    const char* machine;  // QEMU's -M name, also the board layer's folder in firmware/boards
    const char* label;
};

inline constexpr EmulatedBoard kEmulatedBoards[] = {
    {"microbit", "micro:bit (nRF51, Cortex-M0)"},
    {"lm3s6965evb", "LM3S6965 evaluation board (Cortex-M3)"},
    {"mps2-an385", "MPS2 AN385 (Cortex-M3)"},
    {"netduinoplus2", "Netduino Plus 2 (Cortex-M4)"},
};

// The loader firmware for `board` that the kit in `kitFolder` (the folder of its executables) holds: in
// firmware/<board>/loader.elf beside them, installed (../share/kestrel/firmware/<board>/loader.elf), or where
// the kit's own build leaves it (../loaders/<board>/loader.elf); empty when there is none.
std::string FindLoaderFirmware(const std::string& kitFolder, const std::string& board);

// qemu-system-arm's arguments: the board, no display, the firmware, the UART a TCP server on 127.0.0.1:port
// that waits for its first host before the board starts.
std::vector<std::string> EmulatedBoardArguments(const std::string& board, const std::string& firmware, int port);

// A loopback TCP port that nobody listens on now (0 when none could be had).
int FreeLoopbackPort();
