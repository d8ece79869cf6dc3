#include "embedded/link/FlashSlotStore.h"

#include <stddef.h>

#include "embedded/link/Crc32.h"
#include "embedded/link/KeptImage.h"
#include "embedded/link/LinkBytes.h"

namespace {

// A slot: its header (KeptImage.h, the layout kestrel --board-image writes too), then the image.
// Written in this order, the magic word last: until it is there the slot holds no image.
enum HeaderWord : uint32_t { kGeneration, kSize, kCrc, kMagicWord, kHeaderWords };
constexpr uint32_t kHeaderBytes = kKeptImageHeaderBytes;
constexpr uint32_t kMagic = kKeptImageMagic;
static_assert(kHeaderBytes == kHeaderWords * 4 && offsetof(KeptImageHeader, generation) == 4 * kGeneration &&
                  offsetof(KeptImageHeader, size) == 4 * kSize && offsetof(KeptImageHeader, crc) == 4 * kCrc &&
                  offsetof(KeptImageHeader, magic) == 4 * kMagicWord,
              "the header's words are KeptImageHeader's");

const uint8_t* Slot(const FlashSlots& s, uint32_t slot) { return s.base + slot * s.slotBytes; }
uint32_t Word(const FlashSlots& s, uint32_t slot, HeaderWord word) { return GetU32(Slot(s, slot) + 4 * word); }
const uint8_t* Image(const FlashSlots& s, uint32_t slot) { return Slot(s, slot) + kHeaderBytes; }

bool Holds(const FlashSlots& s, uint32_t slot) {
    const uint32_t size = Word(s, slot, kSize);
    return Word(s, slot, kMagicWord) == kMagic && size != 0 && size <= FlashSlotsCapacity(s) &&
           Crc32(Image(s, slot), size) == Word(s, slot, kCrc);
}

// The slot in use, or -1 when neither holds an image; generations compare across their wrap.
int SlotInUse(const FlashSlots& s) {
    const bool first = Holds(s, 0), second = Holds(s, 1);
    if (first && second) return int32_t(Word(s, 1, kGeneration) - Word(s, 0, kGeneration)) > 0 ? 1 : 0;
    return first ? 0 : second ? 1 : -1;
}

}  // namespace

uint32_t FlashSlotsCapacity(const FlashSlots& s) { return s.slotBytes - kHeaderBytes; }

bool FlashSlotsBegin(FlashSlots& s, uint32_t size) {
    if (size > FlashSlotsCapacity(s)) return false;
    s.uploadSlot = SlotInUse(s) == 0 ? 1 : 0;
    for (uint32_t page = 0; page < s.slotBytes; page += s.pageBytes)
        s.erasePage(s.context, s.uploadSlot * s.slotBytes + page);
    return true;
}

// A word with 0xFF in the bytes left alone writes single bytes, at any offset, and writing the same
// bytes again (a chunk sent twice) changes nothing.
bool FlashSlotsWrite(FlashSlots& s, uint32_t offset, const uint8_t* data, uint32_t length) {
    if (offset > FlashSlotsCapacity(s) || length > FlashSlotsCapacity(s) - offset) return false;
    const uint32_t image = s.uploadSlot * s.slotBytes + kHeaderBytes;
    for (uint32_t i = 0; i < length;) {
        const uint32_t at = offset + i, word = at & ~3u;
        uint32_t value = 0xFFFFFFFFu;
        for (uint32_t lane = at - word; lane < 4 && i < length; ++lane, ++i)
            value &= ~(0xFFu << (8 * lane)) | uint32_t(data[i]) << (8 * lane);
        s.writeWord(s.context, image + word, value);
    }
    for (uint32_t i = 0; i < length; ++i)
        if (Image(s, s.uploadSlot)[offset + i] != data[i]) return false;
    return true;
}

const uint8_t* FlashSlotsPending(const FlashSlots& s) { return Image(s, s.uploadSlot); }

bool FlashSlotsCommit(FlashSlots& s, uint32_t size, uint32_t crc) {
    const int inUse = SlotInUse(s);
    if (inUse == int(s.uploadSlot)) return false;  // no upload began into the free slot
    const uint32_t generation = inUse < 0 ? 1 : Word(s, uint32_t(inUse), kGeneration) + 1;
    const uint32_t words[kHeaderWords] = {generation, size, crc, kMagic};
    for (uint32_t i = 0; i < kHeaderWords; ++i) s.writeWord(s.context, s.uploadSlot * s.slotBytes + 4 * i, words[i]);
    return SlotInUse(s) == int(s.uploadSlot);
}

const uint8_t* FlashSlotsStored(const FlashSlots& s, uint32_t* size) {
    const int slot = SlotInUse(s);
    *size = slot < 0 ? 0 : Word(s, uint32_t(slot), kSize);
    return slot < 0 ? nullptr : Image(s, uint32_t(slot));
}
