// What the embedded machine does differently from the desktop one, on purpose: its output is the contract, so
// it keeps doing it, but it tells its host the first time each kind happens in a run, with the address of the
// instruction, so the host can say so with the BASIC line (embedded/EmbeddedDifferenceText.h has the words).
// Constants only: the firmware includes it.
#pragma once

#include <stdint.h>

namespace embedded_difference {

enum Kind : uint32_t {
    TextCut = 0,      // a text longer than a slot holds was cut to its 63 bytes
    SlotsReused = 1,  // a 64th text was asked for: every slot was freed and slot 1 is handed out again
    NoRandom = 2,     // the random-number service: the machine has no random source and returns its argument
    NoService = 3,    // a service the machine does not have (pictures, key states, the chart); detail: its number
    KindCount = 4,
};

}  // namespace embedded_difference
