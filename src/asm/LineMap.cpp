/*
 * Collects address ranges while a program is built, saves them as text, and later turns an address
 * back into a file and line. The building side calls SetImage, FileNumber and AddRange, then
 * Write. The reading side calls Read, checks Matches against the image it holds, then asks
 * PlaceOf. Both sides share the file list and the range list, and a range refers to its file by
 * position plus one, so the order of files must not change once ranges exist.
 */
#include "asm/LineMap.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "asm/MapText.h"
#include "util/AtomicFile.h"

using map_text::NextLine;
using map_text::ParseNumber;
using map_text::TakeWord;

namespace {

constexpr std::string_view kHeader = "kestrel line map 1";

}  // namespace

// XORs each byte in before multiplying, modulo 2^64. A null image hashes like an empty one, giving
// the starting value.
std::uint64_t CLineMap::HashImage(const std::uint8_t* memory, std::uint32_t size) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::uint32_t i = 0; memory != nullptr && i < size; ++i) {
        hash ^= memory[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

void CLineMap::SetImage(const std::uint8_t* memory, std::uint32_t size) {
    m_imageSize = size;
    m_imageHash = HashImage(memory, size);
}

// The search is linear and compares paths exactly, so two spellings of one path get two numbers.
std::uint32_t CLineMap::FileNumber(const std::string& path) {
    auto found = std::find(m_files.begin(), m_files.end(), path);
    if (found != m_files.end()) return static_cast<std::uint32_t>(found - m_files.begin()) + 1;
    m_files.push_back(path);
    return static_cast<std::uint32_t>(m_files.size());
}

// Addresses must arrive in rising order, since just the last range is compared and PlaceOf
// searches by halving.
void CLineMap::AddRange(std::uint32_t address, std::uint32_t file, std::int32_t line) {
    // The replacement comes before the comparison so that neighbours still merge: after (0,0,0)
    // and (5,1,3), adding (5,0,0) drops the second and then adds nothing.
    if (!m_ranges.empty() && m_ranges.back().address == address) m_ranges.pop_back();
    if (!m_ranges.empty() && m_ranges.back().file == file && m_ranges.back().line == line) return;
    m_ranges.push_back(Range{address, file, line});
}

std::string CLineMap::Text(const std::string& folder) const {
    char number[64];
    std::string text(kHeader);
    std::snprintf(number, sizeof number, "\nimage %u %016llx\n", m_imageSize,
                  static_cast<unsigned long long>(m_imageHash));
    text += number;
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const std::string& path = m_files[i];
        // The path must be longer than the folder, or stripping would leave an empty name, which
        // Parse refuses.
        bool inside = !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
        text += "file " + std::to_string(i + 1) + " " + (inside ? path.substr(folder.size()) : path) + "\n";
    }
    for (const Range& range : m_ranges) {
        std::snprintf(number, sizeof number, "%x %u %d\n", range.address, range.file, range.line);
        text += number;
    }
    return text;
}

bool CLineMap::Write(const std::string& path) const {
    // Replaced whole, like the image it describes: never half a map, never written through a link.
    const std::string text = Text(map_text::FolderOf(path));
    return WriteFileAtomically(path, text.data(), text.size());
}

bool CLineMap::Read(const std::string& path) {
    *this = CLineMap();
    std::string text;
    if (!map_text::ReadWholeFile(path, kMaxFileSize, text)) return false;
    // Parse fills the members as it goes, so a failure midway is cleared below.
    if (Parse(text)) return true;
    *this = CLineMap();
    return false;
}

// Every line must be well formed, files numbered in order, ranges in rising order and naming known files.
bool CLineMap::Parse(std::string_view text) {
    std::size_t position = 0;
    std::string_view line;
    if (!NextLine(text, position, line) || line != kHeader) return false;
    if (!NextLine(text, position, line) || TakeWord(line) != "image") return false;
    if (!ParseNumber(TakeWord(line), m_imageSize, 10) || !ParseNumber(TakeWord(line), m_imageHash, 16) ||
        !line.empty())
        return false;
    while (NextLine(text, position, line)) {
        if (line.empty()) continue;
        std::string_view first = TakeWord(line);
        if (first == "file") {
            std::uint32_t number = 0;
            if (!ParseNumber(TakeWord(line), number, 10) || number != m_files.size() + 1 || line.empty()) return false;
            // TakeWord removed a single blank after the number, so blanks within the path survive.
            m_files.emplace_back(line);
            continue;
        }
        Range range;
        if (!ParseNumber(first, range.address, 16) || !ParseNumber(TakeWord(line), range.file, 10) ||
            !ParseNumber(TakeWord(line), range.line, 10) || !line.empty())
            return false;
        if (range.file > m_files.size() || range.line < 0) return false;
        // Equal addresses are refused too, which gives PlaceOf strictly sorted ranges.
        if (!m_ranges.empty() && range.address <= m_ranges.back().address) return false;
        m_ranges.push_back(range);
    }
    return true;
}

bool CLineMap::Matches(const std::uint8_t* memory, std::uint32_t size) const {
    // Sizes are compared first, so a differing size costs no hashing.
    return size == m_imageSize && HashImage(memory, size) == m_imageHash;
}

CLineMap::Place CLineMap::PlaceOf(std::uint32_t address) const {
    // Finds the first range starting beyond the address; the one before it covers the address.
    // With ranges at 5 and 2a, address 10 (hexadecimal) belongs to 5.
    auto after = std::upper_bound(m_ranges.begin(), m_ranges.end(), address,
                                  [](std::uint32_t a, const Range& r) { return a < r.address; });
    if (after == m_ranges.begin()) return {};
    const Range& range = *std::prev(after);
    // File 0 has no list entry, so it must return before the index is reduced by one.
    if (range.file == 0 || range.line <= 0) return {};
    return Place{m_files[range.file - 1], range.line};
}

std::string CLineMap::PathBeside(std::string_view program) {
    std::size_t slash = program.find_last_of("/\\");
    std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t dot = program.rfind('.');
    // A dot before the name belongs to a folder: "out.d/prog" becomes "out.d/prog.map".
    std::string_view stem = dot == std::string_view::npos || dot < nameStart ? program : program.substr(0, dot);
    return std::string(stem) + ".map";
}
