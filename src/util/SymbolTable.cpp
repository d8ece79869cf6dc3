/*
 * Entries live in a growing array whose count can run ahead of m_entryCount, the number of
 * complete entries. Add raises m_entryCount last, the accessors check against it, and Clear walks
 * the array's own count.
 */
#include "util/SymbolTable.h"

#include <cstring>

CSymbolTable::CSymbolTable() = default;

CSymbolTable::~CSymbolTable() { Clear(); }

void CSymbolTable::Add(const char* name, std::int32_t value) {
    if (name == nullptr) {
        ++m_lookupErrors;
        return;
    }
    std::uint32_t index = static_cast<std::uint32_t>(m_entryCount);
    if (m_entries.SetCount(index + 1) < 0) {
        ++m_lookupErrors;
        return;
    }
    std::size_t size = std::strlen(name) + 1;
    char* copy = static_cast<char*>(AllocBytes(size));
    SymbolEntry& entry = m_entries.At(index);
    entry.name = copy;
    if (copy == nullptr) {
        ++m_lookupErrors;
        return;
    }
    std::memcpy(copy, name, size);
    entry.value = value;
    // A failed copy returns before this, so the next Add reuses the index: with 3 entries, index 3
    // again.
    ++m_entryCount;
}

const char* CSymbolTable::NameAt(int i) {
    if (i < 0 || i >= m_entryCount) {
        ++m_lookupErrors;
        return nullptr;
    }
    // The caller gets the table's own copy, valid until Clear or destruction.
    return m_entries.At(static_cast<std::uint32_t>(i)).name;
}

std::int32_t CSymbolTable::ValueAt(int i) {
    if (i < 0 || i >= m_entryCount) {
        ++m_lookupErrors;
        // A stored value may also be -1; a rise in LookupErrors tells them apart.
        return -1;
    }
    return m_entries.At(static_cast<std::uint32_t>(i)).value;
}

// Every element up to the array's count may hold a name, including one whose addition was dropped
// after the array had grown; each is freed once.
void CSymbolTable::Clear() {
    for (std::uint32_t i = 0; i < m_entries.Count(); ++i) {
        SymbolEntry& entry = m_entries.At(i);
        FreeBytes(entry.name);
        entry.name = nullptr;
    }
    m_entries.Reset();
    m_entryCount = 0;
    m_lookupErrors = 0;
}
