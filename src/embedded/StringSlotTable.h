// The embedded machine's strings: a fixed table of 64 slots of 64 bytes.
//
// Slot i is named by the handle -i. A slot is empty or holds a NUL-ended text of at most 63 bytes;
// longer texts are cut at 63 bytes. Slot 0 is reserved: a reset frees every slot and then takes
// slot 0 with an empty text, so the new-string service never hands it out. The table never grows
// and never allocates: the buffers are part of the table.
#pragma once

#include <stdint.h>

#include "embedded/EmbeddedConfig.h"

class StringSlotTable {
public:
    static constexpr uint32_t kSlotCount = embedded_config::kSlotCount;
    static constexpr uint32_t kMaxTextBytes = embedded_config::kSlotBytes - 1;

    // Frees every slot, then takes slot 0 with an empty text.
    void Reset();
    // Takes the lowest empty slot with an empty text; returns its number, or 0 when every slot is in use.
    uint32_t Allocate();
    void Free(uint32_t slot);

    bool InUse(uint32_t slot) const { return slot < kSlotCount && (m_used >> slot) & 1u; }
    uint32_t Count() const { return m_count; }
    // The NUL-ended text of a slot; only meaningful while the slot is in use.
    const char* Text(uint32_t slot) const { return m_texts[slot]; }
    uint32_t Length(uint32_t slot) const;

    // Replace or extend the text of a slot in use; what goes beyond 63 bytes is cut (the result is
    // then true). The source may be the slot's own text. A NUL inside the source ends it.
    bool Assign(uint32_t slot, const char* text, uint32_t length);
    bool Append(uint32_t slot, const char* text, uint32_t length);
    // Byte `index` of the text := c (index below the text's length); a NUL ends the text there.
    void SetChar(uint32_t slot, uint32_t index, char c);

private:
    bool CopyAt(uint32_t slot, uint32_t at, const char* text, uint32_t length);

    // No initialisers: the machine's table is static and zero-filled before anything runs, so it
    // needs no start-up code. Any other table must be Reset before use.
    char m_texts[kSlotCount][embedded_config::kSlotBytes];
    uint64_t m_used;  // bit i: slot i is in use
    uint32_t m_count;
};
static_assert(StringSlotTable::kSlotCount <= 64, "the in-use mask has 64 bits");
