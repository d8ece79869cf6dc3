#pragma once
// FunctionTable: the procedures (FUNCTION and SUB alike) in order of first declaration or definition,
// which is also the order in which they are written out. Entries are never removed.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "basic/VariableTable.h"
#include "util/GrowArray.h"
#include "util/MemoryStream.h"
#include "util/TextBuffer.h"

struct FunctionEntry {
    std::int32_t defined = 0;             // 1 from the moment its definition is read
    CTextBuffer name;                     // the generated name (FINT_F, ...)
    std::int32_t resultType = 0;          // TypeCode, taken from the name's suffix
    VariableTable locals{true};           // parameters, the result variable and the locals
    std::int32_t parameterCount = 0;
    CGrowArray<std::uint8_t> parameterTypes;  // one TypeCode per parameter, then a 0
    CMemoryStream body;                   // the VAsm text of the body, written out after the main program
    std::int32_t declarationLine = 0;     // input line of its first DECLARE or of its definition
    std::int32_t definitionLine = 0;      // input line of its definition, 0 while only declared
    bool isFunction = false;              // defined as FUNCTION (a result variable), not as SUB

    std::int32_t ParameterType(int i) { return parameterTypes.At(static_cast<std::uint32_t>(i)); }
};

// How a signature compares with the procedure's entry; anything but Agrees refuses it.
enum class SignatureCheck {
    Agrees,        // the same as before, or a new entry
    NameTooLong,   // a new name too long for the assembler once the exit label's suffix is added
    ResultDiffers, // cannot happen: the result type is part of the generated name
    CountDiffers,
    ParameterDiffers,
};

// The compiler's line for a refused signature of the procedure whose generated name is given.
std::string SignatureCheckText(SignatureCheck check, std::string_view name);

class FunctionTable {
public:
    FunctionTable() = default;
    FunctionTable(const FunctionTable&) = delete;
    FunctionTable& operator=(const FunctionTable&) = delete;

    // Index of the procedure named exactly name, or -1.
    int find(std::string_view name) const;
    // Records a signature: a new entry, or a check against the one already there.
    SignatureCheck registerSignature(std::string_view name, std::int32_t resultType, const std::uint8_t* parameterTypes,
                                     int parameterCount);
    void Clear();

    int Count() const { return static_cast<int>(m_entries.size()); }
    // The entry at index; a placeholder entry for an index outside the table.
    FunctionEntry& Entry(int index);

private:
    std::deque<FunctionEntry> m_entries;
    std::unordered_map<std::string_view, int> m_index;
    FunctionEntry m_placeholder;
};
