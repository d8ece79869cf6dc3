/*
 * A picture's number is its block index times 64 plus its slot, so block 2, slot 5 is number 133.
 * Lookups split the number again, and a freed number can be handed out anew. Each block's used
 * count must match its filled slots, because Allocate trusts it when choosing a block.
 */
#include "runner/PictureTable.h"

#include <new>

int32_t PictureTable::Allocate() {
    std::size_t block = 0;
    while (block < m_blocks.size() && m_blocks[block]->used == kBlockSize) ++block;
    if (block == m_blocks.size()) {
        std::unique_ptr<Block> fresh(new (std::nothrow) Block);
        if (!fresh) return -1;
        m_blocks.push_back(std::move(fresh));
    }
    Block& b = *m_blocks[block];
    // This block is not full, so the scan meets an empty slot before the end.
    int32_t position = 0;
    while (b.slots[position]) ++position;
    b.slots[position].reset(new (std::nothrow) Picture);
    if (!b.slots[position]) return -1;
    // Counted only once the picture exists; a failed allocation leaves slot and count unchanged.
    ++b.used;
    return static_cast<int32_t>(block) * kBlockSize + position;
}

Picture* PictureTable::Find(int32_t number) {
    if (number >= 0) {
        const std::size_t block = static_cast<std::size_t>(number / kBlockSize);
        if (block < m_blocks.size()) {
            Picture* picture = m_blocks[block]->slots[number % kBlockSize].get();
            if (picture) return picture;
        }
    }
    ++m_lookupFailures;
    return nullptr;
}

Picture& PictureTable::At(int32_t number) {
    Picture* picture = Find(number);
    return picture ? *picture : m_spare;
}

bool PictureTable::Free(int32_t number) {
    // Goes through Find, so freeing a number without a picture also counts as a lookup failure.
    if (!Find(number)) return false;
    Block& b = *m_blocks[static_cast<std::size_t>(number / kBlockSize)];
    b.slots[number % kBlockSize].reset();
    --b.used;
    return true;
}

void PictureTable::Clear() {
    for (auto& block : m_blocks) {
        for (auto& slot : block->slots) slot.reset();
        block->used = 0;
    }
}
