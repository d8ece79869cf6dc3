// The machine's table of dynamic strings, addressed by negative handles.
//
// Slot i has the handle -i. Slots lie in blocks of 64 that are only ever appended; allocation takes
// the first block with room and in it the lowest empty position. Reset keeps slot 0 occupied so that
// handle 0 (no string) is never handed out. A handle that names no live slot yields the spare string
// and counts a lookup failure instead of faulting.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "util/TextBuffer.h"

class StringTable {
public:
    static constexpr int kBlockSize = 64;
    // A program that allocates strings without end gets 0 from IN 2 once this many slots are live.
    static constexpr uint32_t kMaxSlots = uint32_t(1) << 20;

    StringTable();
    ~StringTable();
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // Takes the lowest free slot; its text is not yet defined. Returns its handle (-slot), or 0
    // when no slot could be had.
    int32_t Allocate();
    // Destroys the string a handle names and empties its slot; false for a bad handle (nothing changes).
    bool Free(int32_t handle);
    // The string a handle names, or the spare string (counting a failure) when it names no live slot.
    CTextBuffer& Lookup(int32_t handle);
    // True when the handle names a live slot; counts nothing.
    bool IsLive(int32_t handle) const;
    // Destroys every string, clears the failure counter and allocates slot 0 again.
    void Reset();

    uint32_t LookupFailures() const { return m_failures; }
    void ClearLookupFailures() { m_failures = 0; }
    CTextBuffer& Spare() { return m_spare; }
    // Number of live strings, slot 0 included.
    uint32_t LiveCount() const { return m_live; }
    size_t BlockCount() const { return m_blocks.size(); }

private:
    struct Block {
        std::unique_ptr<CTextBuffer> slots[kBlockSize];
        int used = 0;
    };

    CTextBuffer* Find(int32_t handle) const;

    std::vector<std::unique_ptr<Block>> m_blocks;
    CTextBuffer m_spare;
    uint32_t m_failures = 0;
    uint32_t m_live = 0;
};
