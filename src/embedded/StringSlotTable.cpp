/*
 * Keeps bounded texts in numbered slots, with one bit of m_used for each slot in use and lengths
 * found by scanning for the NUL.
 */
#include "embedded/StringSlotTable.h"

#include <string.h>

void StringSlotTable::Reset() {
    m_used = 0;
    m_count = 0;
    Allocate();  // slot 0, the reserved one
}

uint32_t StringSlotTable::Allocate() {
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        if (InUse(slot)) continue;
        m_used |= uint64_t(1) << slot;
        ++m_count;
        m_texts[slot][0] = 0;
        return slot;
    }
    // 0 means a full table here as long as slot 0 stays taken, which Reset sees to.
    return 0;
}

void StringSlotTable::Free(uint32_t slot) {
    if (!InUse(slot)) return;
    m_used &= ~(uint64_t(1) << slot);
    --m_count;
}

uint32_t StringSlotTable::Length(uint32_t slot) const {
    uint32_t n = 0;
    while (n < kMaxTextBytes && m_texts[slot][n]) ++n;
    return n;
}

bool StringSlotTable::CopyAt(uint32_t slot, uint32_t at, const char* text, uint32_t length) {
    const void* nul = memchr(text, 0, length);
    if (nul) length = uint32_t(static_cast<const char*>(nul) - text);
    // The offset must not exceed kMaxTextBytes, or this unsigned difference wraps and nothing is
    // cut.
    const bool cut = length > kMaxTextBytes - at;
    if (cut) length = kMaxTextBytes - at;
    // The source may be this very slot, as when a text is copied onto itself, and memcpy does not
    // allow overlap.
    memmove(m_texts[slot] + at, text, length);
    m_texts[slot][at + length] = 0;
    return cut;
}

bool StringSlotTable::Assign(uint32_t slot, const char* text, uint32_t length) {
    return InUse(slot) && CopyAt(slot, 0, text, length);
}

bool StringSlotTable::Append(uint32_t slot, const char* text, uint32_t length) {
    return InUse(slot) && CopyAt(slot, Length(slot), text, length);
}

void StringSlotTable::SetChar(uint32_t slot, uint32_t index, char c) {
    if (InUse(slot) && index < Length(slot)) m_texts[slot][index] = c;
}
