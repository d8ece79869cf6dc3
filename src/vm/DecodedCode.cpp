#include "vm/DecodedCode.h"

#include <algorithm>
#include <new>

void DecodedCode::Clear(uint32_t size) {
    m_size = size;
    const size_t pages = (size_t(size) + kPageSize - 1) >> kPageBits;
    if (!m_emptyPage) m_emptyPage = std::make_unique<DecodedOp[]>(kPageSize);
    m_pages.assign(pages, m_emptyPage.get());
    m_storage.clear();
    m_storage.resize(pages);
    m_pageCount = 0;
    m_codeBits.assign(size_t(size) / 8 + 3, 0);
    m_coveredEnd = 0;
}

DecodedOp* DecodedCode::Prepare(uint32_t address) {
    const uint32_t page = address >> kPageBits;
    if (!m_storage[page]) {
        if (m_pageCount >= kMaxPages) DropPages();
        m_storage[page].reset(new (std::nothrow) DecodedOp[kPageSize]);
        if (!m_storage[page]) return nullptr;
        m_pages[page] = m_storage[page].get();
        ++m_pageCount;
    }
    return &At(address);
}

// Every page back to the shared empty one. The code bits stay: a stale bit only costs a look.
void DecodedCode::DropPages() {
    for (size_t page = 0; page < m_storage.size(); ++page) {
        if (!m_storage[page]) continue;
        m_storage[page].reset();
        m_pages[page] = m_emptyPage.get();
    }
    m_pageCount = 0;
}

void DecodedCode::Cover(uint32_t address, uint32_t length) {
    const uint64_t end = std::min<uint64_t>(uint64_t(address) + length, m_size);
    for (uint64_t at = address; at < end; ++at) m_codeBits[at >> 3] |= uint8_t(1u << (at & 7));
    m_coveredEnd = std::max(m_coveredEnd, uint32_t(end));
}

// The bits stay set: another op may still cover those bytes, and a stale bit only costs a look here.
void DecodedCode::Invalidate(uint32_t address, unsigned width) {
    const uint32_t first = address >= kMaxSpan - 1 ? address - (kMaxSpan - 1) : 0;
    const uint64_t end = std::min<uint64_t>(uint64_t(address) + width, m_size);
    for (uint64_t at = first; at < end; ++at) {
        DecodedOp* page = m_pages[at >> kPageBits];
        if (page != m_emptyPage.get()) page[at & (kPageSize - 1)].op = FastOp::Undecoded;
    }
}
