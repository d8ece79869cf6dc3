#pragma once
// CSymbolTable: an ordered list of (name, value) pairs. It keeps entries in the order of addition, does
// not check for duplicates and has no lookup by name: its users scan it from index 0 (first match wins).

#include <cstdint>

#include "util/GrowArray.h"

struct SymbolEntry {
    char* name;          // heap copy of the name, NUL-terminated, owned by the table
    std::int32_t value;
};

class CSymbolTable {
public:
    CSymbolTable();
    CSymbolTable(const CSymbolTable&) = delete;
    CSymbolTable& operator=(const CSymbolTable&) = delete;
    virtual ~CSymbolTable();

    // Appends a copy of name with value. A failed allocation drops the entry and counts a lookup error
    // (so does a null name).
    void Add(const char* name, std::int32_t value);
    // Entries added since the last Clear().
    int Count() const { return m_entryCount; }
    // The entry's name, or nullptr for i outside 0..Count()-1 (counted as a lookup error).
    const char* NameAt(int i);
    // The entry's value, or -1 for i outside 0..Count()-1 (counted as a lookup error).
    std::int32_t ValueAt(int i);
    // Frees every name and empties the table; the error counts return to 0 too.
    void Clear();

    std::int32_t LookupErrors() const { return m_lookupErrors; }
    // Failed allocations and refused accesses of the underlying array.
    std::int32_t ArrayErrors() const { return m_entries.Errors(); }

private:
    CGrowArray<SymbolEntry> m_entries{1, true};
    std::int32_t m_entryCount = 0;
    std::int32_t m_lookupErrors = 0;
};
