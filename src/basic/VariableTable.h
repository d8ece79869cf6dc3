#pragma once
// VariableTable: the variables of the main program (the global table) or of one procedure (a local,
// frame-relative table). Entries are handed out from index 0 in order of addition and never removed.
//
// In a local table every variable has a byte offset from the frame base rb: parameters above the saved
// registers (12 and up), the result variable at 0, locals below it (-4, -8, ...). An array's offset names
// its lowest element; its elements ascend from there.

#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>

#include "util/GrowArray.h"
#include "util/TextBuffer.h"

struct VariableEntry {
    CTextBuffer name;                  // the generated name (VINT_X, CSTRING_3, ...)
    std::int32_t dimensionCount = 0;   // 0 for a scalar
    std::int32_t type = 0;             // TypeCode
    std::int32_t elementCount = 1;     // product of the dimension sizes
    std::int32_t frameOffset = 0;      // local tables only
    CGrowArray<std::int32_t> sizes;    // the sizes in the order written, then a 0
    std::int32_t line = 0;             // input line of its first DIM, 0 when never declared
    std::int32_t firstUseLine = 0;     // input line where the name was first used or declared (globals)
    bool constant = false;             // set by CONST: no statement may assign it again

    std::int32_t size(int dimension) { return sizes.At(static_cast<std::uint32_t>(dimension)); }
};

class VariableTable {
public:
    // The machine's whole memory (the largest image the assembler makes). An array whose elements alone would
    // take more can never run, so it is refused at its DIM, before any set-up text is written for it.
    static constexpr std::int64_t kMachineMemoryBytes = std::int64_t{1} << 28;
    // What one element costs in that memory: its 4-byte slot, and for a string array the code written for every
    // element: globals get 5 ten-byte instructions of set-up, a procedure's locals 6 of set-up and 7 of clean-up.
    static constexpr std::int64_t kElementBytes = 4;
    static constexpr std::int64_t kGlobalStringElementCodeBytes = 5 * 10;
    static constexpr std::int64_t kLocalStringElementCodeBytes = (6 + 7) * 10;

    explicit VariableTable(bool frameRelative = false) : m_frameRelative(frameRelative) {}
    VariableTable(const VariableTable&) = delete;
    VariableTable& operator=(const VariableTable&) = delete;

    // Index of the variable named exactly name, or -1.
    int find(std::string_view name) const;
    // Adds a variable, or finds the one already there. sizes: a 0-terminated list of dimension sizes, or
    // null for a scalar; offset: an explicit frame offset, or 0 for the next free one.
    // Result: the index, or one of the refusals below (RefusalText gives the compiler's line for each).
    static constexpr int kTypeConflict = -1;      // an existing variable of another type
    static constexpr int kScalarRedeclared = -2;  // sizes given for an existing scalar
    static constexpr int kTooLarge = -3;          // an array too large for the machine's memory or the frame's offsets
    static constexpr int kNameTooLong = -4;       // a global whose name is too long for the assembler
    int add(std::string_view name, std::int32_t type, const std::int32_t* sizes, std::int32_t offset);
    static std::string_view RefusalText(int refusal);
    void Clear();

    int Count() const { return static_cast<int>(m_entries.size()); }
    // The entry at index; a placeholder entry for an index outside the table.
    VariableEntry& Entry(int index);
    bool FrameRelative() const { return m_frameRelative; }
    std::int32_t NextOffset() const { return m_nextOffset; }
    void SetNextOffset(std::int32_t offset) { m_nextOffset = offset; }

private:
    std::int64_t BytesPerElement(std::int32_t type) const;

    std::deque<VariableEntry> m_entries;  // a deque keeps entries (and the names the index points at) in place
    std::unordered_map<std::string_view, int> m_index;
    bool m_frameRelative;
    std::int32_t m_nextOffset = 0;
    VariableEntry m_placeholder;
};
