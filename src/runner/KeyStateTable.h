// Which keys are down, indexed by Windows virtual-key code (0x25 is the left arrow, 0x41 the A key): the codes are part
// of the program interface, whatever the window system's own key codes are. Only the low byte of a code counts.
#pragma once

#include <cstdint>

class KeyStateTable {
public:
    static constexpr int32_t kSize = 256;

    void Clear();
    void Press(uint32_t virtualKey) { m_states[virtualKey & 0xFF] = 1; }
    void Release(uint32_t virtualKey) { m_states[virtualKey & 0xFF] = 0; }
    int32_t State(uint32_t virtualKey) const { return m_states[virtualKey & 0xFF]; }

private:
    int32_t m_states[kSize] = {};
};
