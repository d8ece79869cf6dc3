#include "runner/PictureTable.h"

#include <new>

int32_t PictureTable::Allocate() {
    std::size_t block = 0;
    while (block < blocks_.size() && blocks_[block]->used == kBlockSize) ++block;
    if (block == blocks_.size()) {
        std::unique_ptr<Block> fresh(new (std::nothrow) Block);
        if (!fresh) return -1;
        blocks_.push_back(std::move(fresh));
    }
    Block& b = *blocks_[block];
    int32_t position = 0;
    while (b.slots[position]) ++position;
    b.slots[position].reset(new (std::nothrow) Picture);
    if (!b.slots[position]) return -1;
    ++b.used;
    return static_cast<int32_t>(block) * kBlockSize + position;
}

Picture* PictureTable::Find(int32_t number) {
    if (number >= 0) {
        const std::size_t block = static_cast<std::size_t>(number / kBlockSize);
        if (block < blocks_.size()) {
            Picture* picture = blocks_[block]->slots[number % kBlockSize].get();
            if (picture) return picture;
        }
    }
    ++lookupFailures_;
    return nullptr;
}

Picture& PictureTable::At(int32_t number) {
    Picture* picture = Find(number);
    return picture ? *picture : spare_;
}

bool PictureTable::Free(int32_t number) {
    if (!Find(number)) return false;
    Block& b = *blocks_[static_cast<std::size_t>(number / kBlockSize)];
    b.slots[number % kBlockSize].reset();
    --b.used;
    return true;
}

void PictureTable::Clear() {
    for (auto& block : blocks_) {
        for (auto& slot : block->slots) slot.reset();
        block->used = 0;
    }
}
