// The machine's table of dynamic strings, addressed by negative handles.
//
// Slot i has the handle -i. Slots lie in blocks of 64 that are only ever appended; allocation takes
// the first block with room and in it the lowest empty position, so the handle is always the lowest
// free one. The table keeps the blocks with room in an ordered set and each block's taken positions
// in a bit mask, so finding that slot costs O(log blocks) however many strings are live. Reset keeps slot 0 occupied so that
// handle 0 (no string) is never handed out. A handle that names no live slot yields the spare string
// and counts a lookup failure instead of faulting.
//
// Every change to a text goes through the table, which keeps the bytes of all texts (the live strings
// and the spare) within a budget: appending a string to itself doubles it, so without a bound a short
// loop could take all of the process's memory. A change that would pass the budget leaves the string
// as it was, as one whose storage cannot be had does.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "util/TextBuffer.h"

class StringTable {
public:
    static constexpr int kBlockSize = 64;
    // A program that allocates strings without end gets 0 from IN 2 once this many slots are live.
    static constexpr uint32_t kMaxSlots = uint32_t(1) << 20;
    // The bytes of text all strings of one machine may hold together: the largest memory a machine
    // may have, as for the pictures of a run.
    static constexpr size_t kMaxTextBytes = size_t(256) << 20;

    explicit StringTable(size_t maxTextBytes = kMaxTextBytes);
    ~StringTable();
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // Takes the lowest free slot and gives it the empty text. Returns its handle (-slot), or 0 when no
    // slot could be had.
    int32_t Allocate();
    // Destroys the string a handle names, empties its slot and gives its bytes back to the budget;
    // false for a bad handle (nothing changes).
    bool Free(int32_t handle);
    // The string a handle names, or the spare string (counting a failure) when it names no live slot.
    const CTextBuffer& Lookup(int32_t handle);
    // True when the handle names a live slot; counts nothing.
    bool IsLive(int32_t handle) const;
    // Destroys every string, clears the failure counter and allocates slot 0 again. The spare string
    // keeps its text (and its bytes stay counted).
    void Reset();

    // The changes. Each names its string as Lookup does (a handle that names no live slot changes the
    // spare string and counts a failure). Each answers false and leaves the string unchanged when the
    // result would pass the budget or the int length limit, or its storage cannot be had. The text
    // may lie in the string being changed (appending a string to itself).
    bool Assign(int32_t handle, std::string_view text);
    bool Append(int32_t handle, std::string_view text);
    // Byte `index` (0 <= index < length) becomes c; a NUL ends the text there, since texts hold no NUL.
    // False, nothing changed, for an index outside the text.
    bool SetChar(int32_t handle, int32_t index, char c);

    // Calls visit(handle, text) for every live string but slot 0, in rising slot order. The debugger's
    // execution history compares the strings with it; no run of a program calls it.
    template <typename Visit>
    void ForEachLive(Visit&& visit) const {
        for (size_t b = 0; b < m_blocks.size(); ++b) {
            for (uint64_t taken = m_blocks[b]->taken; taken != 0; taken &= taken - 1) {
                const int position = std::countr_zero(taken);
                const size_t slot = b * kBlockSize + size_t(position);
                const CTextBuffer& text = *m_blocks[b]->slots[position];
                if (slot != 0) visit(-int32_t(slot), std::string_view(text.Text(), size_t(text.Length())));
            }
        }
    }

    uint32_t LookupFailures() const { return m_failures; }
    void ClearLookupFailures() { m_failures = 0; }
    const CTextBuffer& Spare() const { return m_spare; }
    // Number of live strings, slot 0 included.
    uint32_t LiveCount() const { return m_live; }
    size_t BlockCount() const { return m_blocks.size(); }
    // Bytes of text held by the live strings and the spare, against the budget.
    size_t TextBytes() const { return m_textBytes; }
    size_t MaxTextBytes() const { return m_maxTextBytes; }
    // Test hook: a small budget shows the limit without allocating hundreds of megabytes. Texts already
    // held stay; only later growth is refused.
    void SetMaxTextBytes(size_t bytes) { m_maxTextBytes = bytes; }

private:
    struct Block {
        std::unique_ptr<CTextBuffer> slots[kBlockSize];
        uint64_t taken = 0;  // bit i set while position i holds a string
        int used = 0;
    };

    CTextBuffer* Find(int32_t handle) const;
    CTextBuffer& Target(int32_t handle);
    // Replaces the text of `target` with the result of `change`, which must give that text `length`
    // bytes, when the budget allows it; keeps the count.
    template <typename Change>
    bool Change(CTextBuffer& target, size_t length, Change change);

    std::unique_ptr<CTextBuffer> TakeEmptyBuffer();
    void Recycle(std::unique_ptr<CTextBuffer> text);
    // Empties one position and gives its block back to the set of blocks with room.
    void EmptySlot(size_t block, int position);

    // A freed string whose text fits its first block keeps its object and storage here for the next
    // Allocate: programs free and take temporary strings all the time.
    static constexpr size_t kRecycled = 64;
    std::vector<std::unique_ptr<CTextBuffer>> m_recycled;

    std::vector<std::unique_ptr<Block>> m_blocks;
    std::set<size_t> m_openBlocks;  // indexes of the blocks with at least one empty position
    CTextBuffer m_spare;
    uint32_t m_failures = 0;
    uint32_t m_live = 0;
    size_t m_textBytes = 0;
    size_t m_maxTextBytes;
};
