/*
 * Keeps one line counter for tmp.a and one for each file read from. Copied and Inserted both end
 * in Write, which notes an origin at the first byte of a tmp.a line and then moves the counters
 * on; Skipped moves a file's counter alone. The counters carry state from call to call, so the
 * calls must come in the order in which the bytes were read and written.
 */
#include "ide/SourceLineMap.h"

bool CSourceLineMap::LineCounter::Ends(char c) {
    bool pair = afterCR && c == '\n';
    afterCR = c == '\r';
    if (pair || (c != '\r' && c != '\n')) return false;
    ++line;
    return true;
}

int CSourceLineMap::FileIndex(const std::string& file) {
    auto found = m_fileIndex.find(file);
    if (found != m_fileIndex.end()) return found->second;
    int index = static_cast<int>(m_files.size());
    m_files.push_back(file);
    // Grows in step with m_files, since one index serves both.
    m_fileCounters.emplace_back();
    m_fileIndex.emplace(file, index);
    return index;
}

void CSourceLineMap::Copied(const std::string& file, std::string_view bytes) { Write(FileIndex(file), bytes); }

void CSourceLineMap::Inserted(std::string_view bytes) { Write(-1, bytes); }

void CSourceLineMap::Skipped(const std::string& file, std::string_view bytes) {
    LineCounter& counter = m_fileCounters[static_cast<std::size_t>(FileIndex(file))];
    for (char c : bytes) counter.Ends(c);
}

// A tmp.a line belongs to the file line its first byte came from. A LF that completes a CR LF pair begins
// no line.
void CSourceLineMap::Write(int fileIndex, std::string_view bytes) {
    for (char c : bytes) {
        bool completesPair = m_tmpCounter.afterCR && c == '\n';
        if (!m_lineStarted && !completesPair) {
            // Read before the counters move below, so a byte that ends a line still belongs to the
            // line it ends.
            std::int32_t line = fileIndex >= 0 ? m_fileCounters[static_cast<std::size_t>(fileIndex)].line : 0;
            m_origins.emplace_back(fileIndex, line);
            m_lineStarted = true;
        }
        if (m_tmpCounter.Ends(c)) m_lineStarted = false;
        if (fileIndex >= 0) m_fileCounters[static_cast<std::size_t>(fileIndex)].Ends(c);
    }
}

void CSourceLineMap::Clear() { *this = CSourceLineMap(); }

SourcePlace CSourceLineMap::PlaceOf(std::int32_t line) const {
    if (line < 1 || static_cast<std::size_t>(line) > m_origins.size()) return {};
    const auto& [fileIndex, fileLine] = m_origins[static_cast<std::size_t>(line) - 1];
    if (fileIndex < 0) return {};
    return SourcePlace{m_files[static_cast<std::size_t>(fileIndex)], fileLine};
}

std::int32_t CSourceLineMap::CurrentLine(const std::string& file) const {
    auto found = m_fileIndex.find(file);
    return found == m_fileIndex.end() ? 1 : m_fileCounters[static_cast<std::size_t>(found->second)].line;
}
