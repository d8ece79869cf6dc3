/*
 * Keeps procedure entries in a deque and finds them by name through a hash index whose keys are
 * views into the entries' own name buffers. The first signature registered under a name creates
 * its entry; later ones are only compared with it. Both containers therefore have to change
 * together, and an entry's name must stay as it is while the index refers to it.
 */
#include "basic/FunctionTable.h"

#include <string>

#include "basic/GeneratedNames.h"
#include "basic/TextWriter.h"

int FunctionTable::find(std::string_view name) const {
    auto it = m_index.find(name);
    return it == m_index.end() ? -1 : it->second;
}

SignatureCheck FunctionTable::registerSignature(std::string_view name, std::int32_t resultType,
                                                const std::uint8_t* parameterTypes, int parameterCount) {
    int existing = find(name);
    if (existing < 0) {
        // The name is written with the exit label's suffix too.
        std::string exitLabel(name);
        exitLabel += kProcedureExitSuffix;
        // The check comes before the entry is made, so a refused name leaves the table unchanged.
        // "_EXIT" takes 5 of the 255 characters: a name of 250 passes, one of 251 does not.
        if (!GeneratedNameFits(exitLabel)) return SignatureCheck::NameTooLong;
        FunctionEntry& e = m_entries.emplace_back();
        e.name.Assign(name.data(), static_cast<int>(name.size()));
        e.resultType = resultType;
        e.parameterCount = parameterCount;
        for (int i = 0; i < parameterCount; ++i) e.parameterTypes.At(static_cast<std::uint32_t>(i)) = parameterTypes[i];
        e.parameterTypes.At(static_cast<std::uint32_t>(parameterCount)) = 0;
        // The key views the entry's buffer, not the caller's text, which may be gone later. Adding
        // at the end of a deque does not move existing elements, so earlier keys stay valid; a
        // vector would not promise that.
        m_index.emplace(std::string_view(e.name.Text(), static_cast<std::size_t>(e.name.Length())),
                        static_cast<int>(m_entries.size()) - 1);
        return SignatureCheck::Agrees;
    }

    FunctionEntry& e = m_entries[static_cast<std::size_t>(existing)];
    if (e.resultType != resultType) return SignatureCheck::ResultDiffers;
    if (e.parameterCount != parameterCount) return SignatureCheck::CountDiffers;
    // The counts are known to be equal here, so the loop stays within both lists.
    for (int i = 0; i < parameterCount; ++i)
        if (e.ParameterType(i) != parameterTypes[i]) return SignatureCheck::ParameterDiffers;
    return SignatureCheck::Agrees;
}

std::string SignatureCheckText(SignatureCheck check, std::string_view name) {
    // The copy supplies the terminating null that %s needs and a string_view does not promise.
    const std::string text(name);
    switch (check) {
    case SignatureCheck::Agrees:
        return {};
    case SignatureCheck::NameTooLong:
        return std::string(kNameTooLongText);
    case SignatureCheck::ResultDiffers:
        return "Compiler error\n";
    case SignatureCheck::CountDiffers:
        return Formatted("The parameter count in %s is different from before\n", text.c_str());
    case SignatureCheck::ParameterDiffers:
        return Formatted("The parameter in %s is different from before\n", text.c_str());
    }
    return {};
}

void FunctionTable::Clear() {
    // The index goes first because its keys point into the entries' names.
    m_index.clear();
    m_entries.clear();
}

FunctionEntry& FunctionTable::Entry(int index) {
    if (index < 0 || index >= Count()) return m_placeholder;
    return m_entries[static_cast<std::size_t>(index)];
}
