// Which key press ends the wait for the final key, once the program has ended.
//
// A program often ends on a key that is still held down (the picture demo ends on Escape): its repeats must not close
// the window before the last lines can be read. So keys that were down when the program ended do not count until
// they have been released. A held key repeats as release and press pairs with one time stamp, and the window system
// does not always mark them as repeats; a release followed by a press of the same key within kRepeatPairMs is taken
// for such a pair, and the key stays held. Modifier keys on their own never count: Alt pressed to switch windows is
// no answer.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "runner/KeyStateTable.h"

class FinalKeyGate {
public:
    static constexpr uint64_t kRepeatPairMs = 5;

    // The program has ended with these keys down: from now on presses are weighed.
    void Open(const KeyStateTable& keys);
    bool IsOpen() const { return m_open; }

    // A key went down at `timeMs` (a held key's repeats included); `typesText` when the press types characters.
    // True when this press is the final key. A key without a virtual-key code (0) counts only when it types.
    bool Pressed(uint8_t virtualKey, bool typesText, uint64_t timeMs);
    // A key went up at `timeMs`.
    void Released(uint8_t virtualKey, uint64_t timeMs);

    // Shift, Ctrl, Alt, the Windows keys and the lock keys.
    static bool IsModifier(uint8_t virtualKey);

private:
    std::bitset<KeyStateTable::kSize> m_held;       // held since the end, no real release seen
    std::bitset<KeyStateTable::kSize> m_released;   // held at the end and released since, at m_releasedAt
    std::array<uint64_t, KeyStateTable::kSize> m_releasedAt{};
    bool m_open = false;
};
