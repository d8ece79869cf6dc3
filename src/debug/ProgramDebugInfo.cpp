/*
 * Picks the debug information for a program: the file beside it if that can be read and matches
 * the loaded image, otherwise one built from the assembler's line addresses and labels, or an
 * empty one for a binary image.
 */
#include "debug/ProgramDebugInfo.h"

#include <algorithm>

#include "asm/Assembler.h"

CDebugInfo VasmDebugInfo(const std::string& path, const CAssembler& assembler, const std::uint8_t* memory,
                         std::uint32_t size) {
    CDebugInfo info;
    info.SetImage(memory, size);
    info.SetLanguage(CDebugInfo::Source::Vasm);
    const std::uint32_t file = info.FileNumber(path);
    const std::vector<std::uint32_t>& lines = assembler.LineAddresses();
    // The assembled image may be longer than the loaded memory; the smaller size bounds the
    // statements.
    const auto codeEnd = static_cast<std::uint32_t>(std::min<std::size_t>(assembler.Image().size(), size));
    // A line that emitted nothing shares its address with the next; the later line (the instruction) stays.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool emits = i + 1 < lines.size() ? lines[i + 1] > lines[i] : lines[i] < codeEnd;
        if (lines[i] < codeEnd && emits)
            info.AddStatement(DebugStatement{lines[i], file, static_cast<std::int32_t>(i + 1), 0});
    }
    std::vector<DebugLabel> labels;
    for (const auto& [name, position] : assembler.LabelPositions())
        labels.push_back(DebugLabel{name, static_cast<std::uint32_t>(position), true});
    // The name decides between labels at one address, so the order does not depend on how the
    // assembler keeps them.
    std::sort(labels.begin(), labels.end(), [](const DebugLabel& a, const DebugLabel& b) {
        return a.address < b.address || (a.address == b.address && a.name < b.name);
    });
    for (DebugLabel& label : labels) info.AddLabel(std::move(label));
    return info;
}

CDebugInfo ProgramDebugInfo(const std::string& path, bool isImage, const CAssembler& assembler,
                            const std::uint8_t* memory, std::uint32_t size) {
    CDebugInfo info;
    if (info.Read(CDebugInfo::PathBeside(path)) && info.Matches(memory, size)) {
        // Relative paths in the file are relative to its folder.
        std::size_t slash = path.find_last_of("/\\");
        if (slash != std::string::npos) info.RootFiles(path.substr(0, slash + 1));
        return info;
    }
    // `info` may hold what was read from a file that did not match, so a fresh, empty one is
    // returned instead.
    if (isImage) return CDebugInfo();
    return VasmDebugInfo(path, assembler, memory, size);
}
