// Kept programs on the micro:bit: the two slots of embedded/link/FlashSlotStore at the top of the
// nRF51's flash (memory.ld), erased and written through its flash controller (NVMC).
#include "BoardUart.h"
#include "FirmwareConfig.h"
#include "ImageStore.h"
#include "embedded/link/FlashSlotStore.h"
#include "embedded/link/LinkProtocol.h"

// Connects the link's image store to the shared slot code. Calls through g_imageStore are
// forwarded with g_slots, which hands that code ErasePage and WriteWord for changing flash. Both
// take offsets from the start of the slots and leave the controller read-only again.
extern "C" const uint8_t kestrel_slots_start[], kestrel_slot_bytes[];

namespace {

constexpr uint32_t kNvmc = 0x4001E000;
constexpr uint32_t kReady = kNvmc + 0x400;
constexpr uint32_t kConfig = kNvmc + 0x504;
constexpr uint32_t kErasePage = kNvmc + 0x508;
constexpr uint32_t kReadOnly = 0, kWriteEnabled = 1, kEraseEnabled = 2;
constexpr uint32_t kPageBytes = 1024;

uint32_t SlotsAddress() { return uint32_t(reinterpret_cast<uintptr_t>(kestrel_slots_start)); }

void WaitReady() {
    while (!Register(kReady)) {}
}

void ErasePage(void*, uint32_t offset) {
    Register(kConfig) = kEraseEnabled;
    // The controller wants an absolute address: offset 1024 is the second page of the slots.
    Register(kErasePage) = SlotsAddress() + offset;
    WaitReady();
    Register(kConfig) = kReadOnly;
}

void WriteWord(void*, uint32_t offset, uint32_t value) {
    Register(kConfig) = kWriteEnabled;
    // A plain store programs the word, but can only turn ones into zeros, so the page must be
    // erased beforehand.
    Register(SlotsAddress() + offset) = value;
    WaitReady();
    Register(kConfig) = kReadOnly;
}

// The address of kestrel_slot_bytes is itself the size, so it is cast and never read through.
FlashSlots g_slots{kestrel_slots_start, uint32_t(reinterpret_cast<uintptr_t>(kestrel_slot_bytes)), kPageBytes, nullptr,
                   ErasePage, WriteWord, 0};

bool Begin(void*, uint32_t size) { return FlashSlotsBegin(g_slots, size); }
bool Write(void*, uint32_t offset, const uint8_t* data, uint32_t length) {
    return FlashSlotsWrite(g_slots, offset, data, length);
}
const uint8_t* Pending(void*) { return FlashSlotsPending(g_slots); }
bool Commit(void*, uint32_t size, uint32_t crc) { return FlashSlotsCommit(g_slots, size, crc); }
const uint8_t* Stored(void*, uint32_t* size) { return FlashSlotsStored(g_slots, size); }

}  // namespace

// The first size is 8192 + 36 = 8228 bytes here.
const LinkImageStore g_imageStore{nullptr, firmware_config::kImageStoreBytes, firmware_config::kProgramMemoryBytes,
                                  devlink::kFlagKeptInFlash, firmware_config::kBoardName, Begin, Write, Pending, Commit,
                                  Stored};
