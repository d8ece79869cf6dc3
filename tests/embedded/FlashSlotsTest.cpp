// Kept programs in two flash slots (FlashSlotStore) over a simulated NOR flash that can lose power
// at any operation: whatever the moment, the next start finds the old program or the new one.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "embedded/link/Crc32.h"
#include "embedded/link/FlashSlotStore.h"

namespace {

// Two slots of 8 pages of 64 bytes. Erasing sets a page to 0xFF, writing keeps the AND of old and
// new bits. From the operation `cutAt` on the power is gone: that one is done by half (half the
// page erased, half the word's bits cleared) and the later ones not at all.
struct Flash {
    static constexpr uint32_t kPage = 64, kSlot = 8 * kPage;
    std::vector<uint8_t> bytes;
    uint32_t operations = 0;
    std::optional<uint32_t> cutAt;

    explicit Flash(uint8_t fill = 0xFF) : bytes(2 * kSlot, fill) {}
    static Flash& Of(void* c) { return *static_cast<Flash*>(c); }
    // 0: powered, 1: the operation the power fails in, 2: no power.
    int Power() {
        const uint32_t n = operations++;
        return !cutAt || n < *cutAt ? 0 : n == *cutAt ? 1 : 2;
    }
    static void Erase(void* c, uint32_t offset) {
        Flash& f = Of(c);
        const int power = f.Power();
        if (power < 2) std::memset(f.bytes.data() + offset, 0xFF, power == 0 ? kPage : kPage / 2);
    }
    static void Write(void* c, uint32_t offset, uint32_t value) {
        Flash& f = Of(c);
        const int power = f.Power();
        if (power == 1) value |= 0xFFFF0000u;
        for (int i = 0; power < 2 && i < 4; ++i) f.bytes.at(offset + i) &= uint8_t(value >> (8 * i));
    }
    // The slots as the firmware sees them after a reset.
    FlashSlots PowerOn() {
        cutAt.reset();
        return FlashSlots{bytes.data(), kSlot, kPage, this, Erase, Write, 0};
    }
};

std::vector<uint8_t> Image(uint32_t size, uint8_t seed) {
    std::vector<uint8_t> image(size);
    for (uint32_t i = 0; i < size; ++i) image[i] = uint8_t(seed + i * 7);
    return image;
}

// The device's side of an upload: Begin, chunks of 50 bytes (so that words are written in pieces),
// the last one sent twice, and the commit after the whole CRC-32.
bool Upload(FlashSlots& slots, const std::vector<uint8_t>& image) {
    const uint32_t size = uint32_t(image.size());
    bool ok = FlashSlotsBegin(slots, size);
    for (uint32_t offset = 0; offset < size; offset += 50) {
        const uint32_t n = size - offset < 50 ? size - offset : 50;
        ok = FlashSlotsWrite(slots, offset, image.data() + offset, n) && ok;
        if (offset + n == size) ok = FlashSlotsWrite(slots, offset, image.data() + offset, n) && ok;
    }
    const uint32_t crc = Crc32(FlashSlotsPending(slots), size);
    return crc == Crc32(image.data(), size) && FlashSlotsCommit(slots, size, crc) && ok;
}

std::optional<std::vector<uint8_t>> Stored(const FlashSlots& slots) {
    uint32_t size = 0;
    const uint8_t* image = FlashSlotsStored(slots, &size);
    if (!image) return std::nullopt;
    return std::vector<uint8_t>(image, image + size);
}

TEST(FlashSlots, APowerCutAnywhereLeavesTheOldProgramOrTheNew) {
    const std::vector<uint8_t> old = Image(300, 1), next = Image(437, 2), later = Image(123, 3);
    for (const bool hadOne : {true, false}) {
        SCOPED_TRACE(hadOne ? "an old program kept" : "nothing kept yet");
        Flash base(hadOne ? 0xFF : 0x00);  // a board never written may read zeros (QEMU's) or 0xFF
        if (hadOne) {
            FlashSlots slots = base.PowerOn();
            ASSERT_TRUE(Upload(slots, old));
        }
        Flash whole = base;
        FlashSlots counted = whole.PowerOn();
        whole.operations = 0;
        ASSERT_TRUE(Upload(counted, next));
        const uint32_t operations = whole.operations;
        for (uint32_t cut = 0; cut <= operations; ++cut) {
            SCOPED_TRACE(cut);
            Flash flash = base;
            FlashSlots slots = flash.PowerOn();
            flash.operations = 0;
            flash.cutAt = cut;
            Upload(slots, next);
            FlashSlots afterwards = flash.PowerOn();
            const auto stored = Stored(afterwards);
            if (cut == operations) EXPECT_EQ(stored, next);
            else if (hadOne) EXPECT_EQ(stored, old);
            else EXPECT_EQ(stored, std::nullopt);
            ASSERT_TRUE(Upload(afterwards, later));  // the slots stay usable
            EXPECT_EQ(Stored(flash.PowerOn()), later);
        }
    }
}

TEST(FlashSlots, TheNewestOfTwoGoodSlotsIsStoredAndADamagedOneIsPassedOver) {
    Flash flash;
    std::vector<const uint8_t*> places;
    for (uint8_t n = 0; n < 5; ++n) {
        FlashSlots slots = flash.PowerOn();
        const std::vector<uint8_t> image = Image(200 + n, n);
        ASSERT_TRUE(Upload(slots, image));
        FlashSlots again = flash.PowerOn();
        EXPECT_EQ(Stored(again), image);
        uint32_t size;
        places.push_back(FlashSlotsStored(again, &size));
    }
    for (size_t i = 1; i < places.size(); ++i) EXPECT_NE(places[i], places[i - 1]);  // the slots take turns
    const std::ptrdiff_t newest = places.back() - flash.bytes.data();
    flash.bytes[size_t(newest) + 40] ^= 0x01;
    EXPECT_EQ(Stored(flash.PowerOn()), Image(203, 3));
}

// Whatever the flash holds (a board's first start, another firmware's leftovers, a hostile dump),
// only an image whose CRC-32 checks out inside its slot is taken.
TEST(FlashSlots, WhatTheFlashHoldsIsNeverTakenUnchecked) {
    std::mt19937 random(19);
    Flash flash;
    for (int trial = 0; trial < 2000; ++trial) {
        for (auto& b : flash.bytes) b = uint8_t(random());
        if (trial % 2) {  // a header that looks right but for its size or CRC
            const uint32_t header[4] = {7, trial % 4 ? 0xFFFFFFF0u : 100u, 0x12345678u, 0x4B455354u};
            std::memcpy(flash.bytes.data() + (trial % 4 < 2 ? 0 : Flash::kSlot), header, sizeof header);
        }
        FlashSlots slots = flash.PowerOn();
        uint32_t size = 0;
        const uint8_t* image = FlashSlotsStored(slots, &size);
        if (!image) continue;
        ASSERT_LE(size, FlashSlotsCapacity(slots));
        uint32_t crc;
        std::memcpy(&crc, image - 8, sizeof crc);  // the header's CRC word
        EXPECT_EQ(Crc32(image, size), crc);
    }
}

TEST(FlashSlots, WritesOutsideTheSlotAndOversizedUploadsAreRefused) {
    Flash flash;
    FlashSlots slots = flash.PowerOn();
    const uint32_t capacity = FlashSlotsCapacity(slots);
    EXPECT_FALSE(FlashSlotsBegin(slots, capacity + 1));
    ASSERT_TRUE(FlashSlotsBegin(slots, capacity));
    const uint8_t data[8] = {};
    EXPECT_FALSE(FlashSlotsWrite(slots, capacity - 4, data, sizeof data));
    EXPECT_FALSE(FlashSlotsWrite(slots, 0xFFFFFFFCu, data, sizeof data));
    EXPECT_TRUE(FlashSlotsWrite(slots, capacity - 8, data, sizeof data));
}

}  // namespace
