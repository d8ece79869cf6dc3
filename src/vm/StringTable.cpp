#include "vm/StringTable.h"

#include <bit>
#include <climits>
#include <new>

// The spare starts as the empty text too (a fresh buffer's one character is not text).
StringTable::StringTable(size_t maxTextBytes) : m_maxTextBytes(maxTextBytes) {
    m_spare.Assign("", 0);
    m_textBytes = size_t(m_spare.Length());
}
StringTable::~StringTable() = default;

int32_t StringTable::Allocate() {
    if (m_live >= kMaxSlots) return 0;
    if (m_openBlocks.empty()) {
        std::unique_ptr<Block> block(new (std::nothrow) Block);
        if (!block) return 0;
        m_blocks.push_back(std::move(block));
        m_openBlocks.insert(m_blocks.size() - 1);
    }
    const size_t b = *m_openBlocks.begin();
    Block& block = *m_blocks[b];
    const int position = std::countr_zero(~block.taken);
    std::unique_ptr<CTextBuffer> text = TakeEmptyBuffer();
    if (!text) return 0;
    block.slots[position] = std::move(text);
    block.taken |= uint64_t(1) << position;
    if (++block.used == kBlockSize) m_openBlocks.erase(m_openBlocks.begin());
    ++m_live;
    return -int32_t(b * kBlockSize + size_t(position));
}

// A recycled buffer when there is one (already empty), else a fresh one. A fresh buffer holds one
// undefined character; the empty text is set at once, so nothing ever reads it and the slot starts at
// zero bytes.
std::unique_ptr<CTextBuffer> StringTable::TakeEmptyBuffer() {
    if (!m_recycled.empty()) {
        std::unique_ptr<CTextBuffer> text = std::move(m_recycled.back());
        m_recycled.pop_back();
        return text;
    }
    std::unique_ptr<CTextBuffer> text(new (std::nothrow) CTextBuffer);
    if (!text || text->Assign("", 0) != 0) return nullptr;
    return text;
}

// Keeps a freed buffer for reuse when emptying it keeps its storage (a text of 1 to 61 bytes, by the
// buffer's block rule); others are destroyed.
void StringTable::Recycle(std::unique_ptr<CTextBuffer> text) {
    const int length = text->Length();
    if (m_recycled.size() >= kRecycled || length < 1 || length > 61) return;
    if (text->Assign("", 0) != 0) return;
    m_recycled.push_back(std::move(text));
}

void StringTable::EmptySlot(size_t b, int position) {
    Block& block = *m_blocks[b];
    Recycle(std::move(block.slots[position]));
    block.taken &= ~(uint64_t(1) << position);
    if (block.used-- == kBlockSize) m_openBlocks.insert(b);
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

CTextBuffer& StringTable::Target(int32_t handle) {
    CTextBuffer* text = Find(handle);
    if (text) return *text;
    ++m_failures;
    return m_spare;
}

const CTextBuffer& StringTable::Lookup(int32_t handle) { return Target(handle); }

bool StringTable::Free(int32_t handle) {
    CTextBuffer* text = Find(handle);
    if (!text) return false;
    m_textBytes -= size_t(text->Length());
    uint32_t slot = uint32_t(0) - uint32_t(handle);
    EmptySlot(slot / kBlockSize, int(slot % kBlockSize));
    --m_live;
    return true;
}

void StringTable::Reset() {
    m_openBlocks.clear();
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        for (auto& slot : m_blocks[b]->slots) slot.reset();
        m_blocks[b]->taken = 0;
        m_blocks[b]->used = 0;
        m_openBlocks.insert(m_openBlocks.end(), b);
    }
    m_live = 0;
    m_failures = 0;
    m_textBytes = size_t(m_spare.Length());
    Allocate();
}

template <typename ChangeText>
bool StringTable::Change(CTextBuffer& target, size_t length, ChangeText change) {
    const size_t old = size_t(target.Length());
    const size_t others = m_textBytes - old;
    if (length > size_t(INT_MAX) || length > m_maxTextBytes || others > m_maxTextBytes - length) return false;
    if (change(target) != 0) return false;
    m_textBytes = others + size_t(target.Length());
    return true;
}

bool StringTable::Assign(int32_t handle, std::string_view text) {
    CTextBuffer& target = Target(handle);
    return Change(target, text.size(), [&](CTextBuffer& t) { return t.Assign(text.data(), int(text.size())); });
}

bool StringTable::Append(int32_t handle, std::string_view text) {
    CTextBuffer& target = Target(handle);
    const size_t length = size_t(target.Length()) + text.size();
    return Change(target, length, [&](CTextBuffer& t) { return t.Append(text.data(), int(text.size())); });
}

bool StringTable::SetChar(int32_t handle, int32_t index, char c) {
    CTextBuffer& target = Target(handle);
    if (index < 0 || index >= target.Length()) return false;
    if (c == 0) return Change(target, size_t(index), [&](CTextBuffer& t) { return t.Assign(t.Text(), index); });
    target[index] = c;
    return true;
}
