// The machine's pictures, numbered by slot from 0, in blocks of 64 slots like the string table.
//
// Allocation takes the lowest empty slot of the first block that is not full and appends a block when all are full.
// Blocks are never removed until the table is destroyed. A lookup of a number that names no picture counts a failure
// and yields the spare picture, which is always empty.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runner/Picture.h"

class PictureTable {
public:
    static constexpr int32_t kBlockSize = 64;

    // A fresh empty picture in the first free slot; its number, or -1 when no slot could be made.
    int32_t Allocate();
    // Destroys the picture and empties its slot; false when the number names no picture.
    bool Free(int32_t number);
    // Destroys every picture; the blocks stay.
    void Clear();

    // The picture a number names, or null (counting a lookup failure).
    Picture* Find(int32_t number);
    // The picture a number names, or the spare picture (counting a lookup failure).
    Picture& At(int32_t number);

    int32_t LookupFailures() const { return m_lookupFailures; }
    void ClearLookupFailures() { m_lookupFailures = 0; }
    int32_t BlockCount() const { return static_cast<int32_t>(m_blocks.size()); }

private:
    struct Block {
        std::unique_ptr<Picture> slots[kBlockSize];
        int32_t used = 0;
    };
    std::vector<std::unique_ptr<Block>> m_blocks;
    Picture m_spare;
    int32_t m_lookupFailures = 0;
};
