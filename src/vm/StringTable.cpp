#include "vm/StringTable.h"

#include <new>

StringTable::StringTable() = default;
StringTable::~StringTable() = default;

int32_t StringTable::Allocate() {
    if (m_live >= kMaxSlots) return 0;
    size_t b = 0;
    while (b < m_blocks.size() && m_blocks[b]->used >= kBlockSize) ++b;
    if (b == m_blocks.size()) {
        std::unique_ptr<Block> block(new (std::nothrow) Block);
        if (!block) return 0;
        m_blocks.push_back(std::move(block));
    }
    Block& block = *m_blocks[b];
    int position = 0;
    while (block.slots[position]) ++position;
    block.slots[position].reset(new (std::nothrow) CTextBuffer);
    if (!block.slots[position]) return 0;
    ++block.used;
    ++m_live;
    return -int32_t(b * kBlockSize + size_t(position));
}

// A handle names slot -handle; positive handles and empty or missing slots name nothing.
CTextBuffer* StringTable::Find(int32_t handle) const {
    if (handle > 0) return nullptr;
    uint32_t slot = uint32_t(0) - uint32_t(handle);
    size_t b = slot / kBlockSize;
    if (b >= m_blocks.size()) return nullptr;
    return m_blocks[b]->slots[slot % kBlockSize].get();
}

bool StringTable::IsLive(int32_t handle) const { return Find(handle) != nullptr; }

CTextBuffer& StringTable::Lookup(int32_t handle) {
    CTextBuffer* text = Find(handle);
    if (text) return *text;
    ++m_failures;
    return m_spare;
}

bool StringTable::Free(int32_t handle) {
    if (!Find(handle)) return false;
    uint32_t slot = uint32_t(0) - uint32_t(handle);
    Block& block = *m_blocks[slot / kBlockSize];
    block.slots[slot % kBlockSize].reset();
    --block.used;
    --m_live;
    return true;
}

void StringTable::Reset() {
    for (auto& block : m_blocks) {
        for (auto& slot : block->slots) slot.reset();
        block->used = 0;
    }
    m_live = 0;
    m_failures = 0;
    Allocate();
}
