// Kept programs: two slots at the top of the nRF51's flash (memory.ld), written through its flash
// controller (NVMC). An upload goes into the slot not in use; the slot's header is written last,
// after the link has checked the whole image's CRC-32, so a cut-off upload (the board reset or
// unpowered midway) leaves the slot in use as it was, and that program still boots. At power-on
// the slot whose header and image check out, the newer one if both do, is the stored image.
#include "BoardUart.h"
#include "FirmwareConfig.h"
#include "ImageStore.h"
#include "embedded/link/Crc32.h"
#include "embedded/link/LinkProtocol.h"

extern "C" const uint8_t kestrel_slots_start[], kestrel_slot_bytes[];

namespace {

constexpr uint32_t kNvmc = 0x4001E000;
constexpr uint32_t kReady = kNvmc + 0x400;
constexpr uint32_t kConfig = kNvmc + 0x504;
constexpr uint32_t kErasePage = kNvmc + 0x508;
constexpr uint32_t kReadOnly = 0, kWriteEnabled = 1, kEraseEnabled = 2;
constexpr uint32_t kPageBytes = 1024;

// Written in this order, the magic word last: until it is there the slot holds no image.
struct SlotHeader {
    uint32_t generation;  // one more than the slot in use had when this one was written
    uint32_t size;
    uint32_t crc;
    uint32_t magic;
};
constexpr uint32_t kMagic = 0x4B455354;  // "KEST"
constexpr uint32_t kHeaderWords = sizeof(SlotHeader) / 4;

uint32_t SlotBytes() { return uint32_t(reinterpret_cast<uintptr_t>(kestrel_slot_bytes)); }
uint32_t SlotAddress(uint32_t slot) {
    return uint32_t(reinterpret_cast<uintptr_t>(kestrel_slots_start)) + slot * SlotBytes();
}
const SlotHeader& Header(uint32_t slot) { return *reinterpret_cast<const SlotHeader*>(SlotAddress(slot)); }
const uint8_t* Image(uint32_t slot) { return reinterpret_cast<const uint8_t*>(SlotAddress(slot) + sizeof(SlotHeader)); }
uint32_t Capacity() { return SlotBytes() - uint32_t(sizeof(SlotHeader)); }

bool Holds(uint32_t slot) {
    const SlotHeader& h = Header(slot);
    return h.magic == kMagic && h.size != 0 && h.size <= Capacity() && Crc32(Image(slot), h.size) == h.crc;
}

// The slot in use, or -1 when neither holds an image; generations compare across their wrap.
int SlotInUse() {
    const bool first = Holds(0), second = Holds(1);
    if (first && second) return int32_t(Header(1).generation - Header(0).generation) > 0 ? 1 : 0;
    return first ? 0 : second ? 1 : -1;
}

uint32_t g_uploadSlot;  // the slot not in use when the upload began

void WaitReady() {
    while (!Register(kReady)) {}
}

// Flash keeps the AND of what was there and what is written: a word with 0xFF in the bytes left
// alone writes single bytes, and writing the same bytes again changes nothing.
void WriteWord(uint32_t address, uint32_t value) {
    Register(kConfig) = kWriteEnabled;
    Register(address) = value;
    WaitReady();
    Register(kConfig) = kReadOnly;
}

bool Begin(void*, uint32_t size) {
    if (size > Capacity()) return false;
    const uint32_t slot = g_uploadSlot = SlotInUse() == 0 ? 1 : 0;
    for (uint32_t page = 0; page < SlotBytes(); page += kPageBytes) {
        Register(kConfig) = kEraseEnabled;
        Register(kErasePage) = SlotAddress(slot) + page;
        WaitReady();
    }
    Register(kConfig) = kReadOnly;
    return true;
}

bool Write(void*, uint32_t offset, const uint8_t* data, uint32_t length) {
    const uint32_t slot = g_uploadSlot;
    const uint32_t base = SlotAddress(slot) + uint32_t(sizeof(SlotHeader));
    for (uint32_t i = 0; i < length;) {
        const uint32_t at = offset + i, word = at & ~3u;
        uint32_t value = 0xFFFFFFFFu;
        for (uint32_t lane = at - word; lane < 4 && i < length; ++lane, ++i)
            value &= ~(0xFFu << (8 * lane)) | uint32_t(data[i]) << (8 * lane);
        WriteWord(base + word, value);
    }
    for (uint32_t i = 0; i < length; ++i)
        if (Image(slot)[offset + i] != data[i]) return false;
    return true;
}

const uint8_t* Pending(void*) { return Image(g_uploadSlot); }

bool Commit(void*, uint32_t size, uint32_t crc) {
    const int inUse = SlotInUse();
    const uint32_t slot = g_uploadSlot;
    const SlotHeader header{inUse < 0 ? 1 : Header(uint32_t(inUse)).generation + 1, size, crc, kMagic};
    const uint32_t* words = &header.generation;
    for (uint32_t i = 0; i < kHeaderWords; ++i) WriteWord(SlotAddress(slot) + 4 * i, words[i]);
    return SlotInUse() == int(slot);
}

const uint8_t* Stored(void*, uint32_t* size) {
    const int slot = SlotInUse();
    if (slot < 0) return *size = 0, nullptr;
    *size = Header(uint32_t(slot)).size;
    return Image(uint32_t(slot));
}

}  // namespace

const LinkImageStore g_imageStore{nullptr, firmware_config::kImageStoreBytes, firmware_config::kProgramMemoryBytes,
                                  devlink::kFlagKeptInFlash, firmware_config::kBoardName, Begin, Write, Pending, Commit,
                                  Stored};
