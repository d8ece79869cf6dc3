// Kept programs in two slots of NOR flash, for boards whose flash the firmware can write: an upload
// goes into the slot not in use, and its header, with the magic word last, is written only after
// the link checked the whole image's CRC-32 (LinkDevice's End). So whatever moment the power goes,
// the flash holds the old program or the new one, and at the next start the slot whose header and
// image check out (the newer generation when both do) is the stored image; a slot half written,
// erased or damaged is never taken. The board gives the flash's two operations; the slots are
// memory-mapped, so a stored image is read in place. Heap-free, built unchanged into the firmware.
#pragma once

#include <stdint.h>

struct FlashSlots {
    const uint8_t* base;  // the two slots, one after the other
    uint32_t slotBytes;   // a whole number of pages
    uint32_t pageBytes;
    void* context;
    // Sets the page at `offset` (from base) to 0xFF bytes.
    void (*erasePage)(void* context, uint32_t offset);
    // Writes a word at `offset` (a multiple of 4): the flash keeps the AND of old and new bits.
    void (*writeWord)(void* context, uint32_t offset, uint32_t value);
    uint32_t uploadSlot;  // the slot not in use when the upload began
};

// The largest image a slot keeps.
uint32_t FlashSlotsCapacity(const FlashSlots& slots);

// LinkImageStore's hooks (LinkImageStore.h), over the slots.
bool FlashSlotsBegin(FlashSlots& slots, uint32_t size);
bool FlashSlotsWrite(FlashSlots& slots, uint32_t offset, const uint8_t* data, uint32_t length);
const uint8_t* FlashSlotsPending(const FlashSlots& slots);
bool FlashSlotsCommit(FlashSlots& slots, uint32_t size, uint32_t crc);
const uint8_t* FlashSlotsStored(const FlashSlots& slots, uint32_t* size);
