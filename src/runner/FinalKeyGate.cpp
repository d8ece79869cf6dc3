#include "runner/FinalKeyGate.h"

#include <algorithm>
#include <iterator>

namespace {

// Windows virtual-key codes of the modifier and lock keys.
constexpr uint8_t kModifiers[] = {0x10, 0x11, 0x12, 0x14, 0x5B, 0x5C, 0x90, 0x91, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};

}  // namespace

void FinalKeyGate::Open(const KeyStateTable& keys) {
    for (int32_t code = 0; code < KeyStateTable::kSize; ++code)
        m_held[std::size_t(code)] = keys.State(uint32_t(code)) != 0;
    m_held[0] = false;   // keys without a code cannot be told apart
    m_released.reset();
    m_open = true;
}

bool FinalKeyGate::Pressed(uint8_t virtualKey, bool typesText, uint64_t timeMs) {
    if (!m_open || m_held[virtualKey])
        return false;
    if (m_released[virtualKey]) {
        m_released[virtualKey] = false;
        // The release was half of a repeat's pair: the key is still held.
        if (timeMs >= m_releasedAt[virtualKey] && timeMs - m_releasedAt[virtualKey] <= kRepeatPairMs) {
            m_held[virtualKey] = true;
            return false;
        }
    }
    return typesText || (virtualKey != 0 && !IsModifier(virtualKey));
}

void FinalKeyGate::Released(uint8_t virtualKey, uint64_t timeMs) {
    if (!m_held[virtualKey])
        return;
    m_held[virtualKey] = false;
    m_released[virtualKey] = true;
    m_releasedAt[virtualKey] = timeMs;
}

bool FinalKeyGate::IsModifier(uint8_t virtualKey) {
    return std::find(std::begin(kModifiers), std::end(kModifiers), virtualKey) != std::end(kModifiers);
}
