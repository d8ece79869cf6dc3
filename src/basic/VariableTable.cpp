/*
 * Keeps variables in order of addition, finds them by name, and hands out their frame offsets. add
 * does the main work: it returns an existing entry when the declaration agrees with it, and
 * otherwise checks name, size and offsets before anything is changed, so a refusal leaves the
 * table as it was.
 */
#include "basic/VariableTable.h"

#include "basic/GeneratedNames.h"
#include "basic/TypeCodes.h"

int VariableTable::find(std::string_view name) const {
    auto it = m_index.find(name);
    return it == m_index.end() ? -1 : it->second;
}

int VariableTable::add(std::string_view name, std::int32_t type, const std::int32_t* sizes, std::int32_t offset) {
    int existing = find(name);
    if (existing >= 0) {
        VariableEntry& e = m_entries[static_cast<std::size_t>(existing)];
        if (e.type != type) return kTypeConflict;
        if (sizes != nullptr && e.dimensionCount == 0) return kScalarRedeclared;
        return existing;  // a second declaration keeps the first sizes
    }

    // Only a global's name is written into the VAsm text; locals are reached through the frame.
    if (!m_frameRelative && !GeneratedNameFits(name)) return kNameTooLong;

    // A size of 0 ends the list, so a list that starts with 0 declares a scalar.
    const std::int64_t maxElements = kMachineMemoryBytes / BytesPerElement(type);
    std::int64_t elements = 1;
    int dimensions = 0;
    for (const std::int32_t* s = sizes; s != nullptr && *s != 0; ++s) {
        elements *= *s;
        ++dimensions;
        // Checking after every factor keeps the product within 64 bits, because the next
        // multiplication starts from a value no larger than maxElements.
        if (*s < 0 || elements > maxElements) return kTooLarge;
    }
    std::int64_t frameOffset = offset != 0 ? offset : m_nextOffset;
    // The offset moves down to the lowest element. With the next offset at -8, sizes 3 and 4 give
    // 12 elements from -52 up to -8, and the next free offset is -56.
    if (dimensions > 0) frameOffset = frameOffset - 4 * elements + 4;
    std::int64_t nextOffset = std::int64_t{m_nextOffset} - 4 * elements;
    if (frameOffset < INT32_MIN || nextOffset < INT32_MIN) return kTooLarge;

    VariableEntry& e = m_entries.emplace_back();
    e.name.Assign(name.data(), static_cast<int>(name.size()));
    e.type = type;
    e.dimensionCount = dimensions;
    e.elementCount = static_cast<std::int32_t>(elements);
    e.frameOffset = static_cast<std::int32_t>(frameOffset);
    for (int i = 0; i < dimensions; ++i) e.sizes.At(static_cast<std::uint32_t>(i)) = sizes[i];
    e.sizes.At(static_cast<std::uint32_t>(dimensions)) = 0;
    m_nextOffset = static_cast<std::int32_t>(nextOffset);

    int index = static_cast<int>(m_entries.size()) - 1;
    // The key views the entry's own name, not the caller's text, so that name must not change
    // while it is indexed.
    m_index.emplace(std::string_view(e.name.Text(), static_cast<std::size_t>(e.name.Length())), index);
    return index;
}

std::string_view VariableTable::RefusalText(int refusal) {
    switch (refusal) {
    case kTypeConflict:
        return "Variable type error\n";
    case kScalarRedeclared:
        return "Variable types are not the same\n";
    case kTooLarge:
        return "Array is too large\n";
    case kNameTooLong:
        return kNameTooLongText;
    default:
        return {};
    }
}

std::int64_t VariableTable::BytesPerElement(std::int32_t type) const {
    if (type != TcString) return kElementBytes;
    return kElementBytes + (m_frameRelative ? kLocalStringElementCodeBytes : kGlobalStringElementCodeBytes);
}

void VariableTable::Clear() {
    // The index goes first because its keys point into the entries' names.
    m_index.clear();
    m_entries.clear();
    m_nextOffset = 0;
}

VariableEntry& VariableTable::Entry(int index) {
    if (index < 0 || index >= Count()) {
        // One placeholder serves every bad index. Its name and counts are reset each time, and
        // writes to it never reach the table.
        m_placeholder.name.Assign("", 0);
        m_placeholder.dimensionCount = 0;
        m_placeholder.elementCount = 1;
        return m_placeholder;
    }
    return m_entries[static_cast<std::size_t>(index)];
}
