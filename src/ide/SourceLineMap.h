#pragma once
// CSourceLineMap: which line of which file each line of tmp.a came from.
//
// Gathering copies the source into tmp.a with every USE line replaced by a library file, and drops comment
// lines, so line n of tmp.a is seldom line n of anything the user wrote. The gatherer tells the map about
// every byte it reads: copied into tmp.a, or left out. Lines are counted as the compiler's reader counts
// them through a text stream: CR LF is one line end, a lone CR or LF is one too.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A line of a file the user knows; an empty file when no file's line stands there.
struct SourcePlace {
    std::string file;
    std::int32_t line = 0;
};

class CSourceLineMap {
public:
    // Bytes read from `file` and written to tmp.a.
    void Copied(const std::string& file, std::string_view bytes);
    // Bytes read from `file` that tmp.a does not get (comment lines, USE lines): only counted.
    void Skipped(const std::string& file, std::string_view bytes);
    // Bytes written to tmp.a that come from no file (the line end after a library).
    void Inserted(std::string_view bytes);
    // Forgets everything (tmp.a is written anew).
    void Clear();

    // Where line `line` of tmp.a (counted from 1) came from.
    SourcePlace PlaceOf(std::int32_t line) const;
    // The line that `file` has reached: the one its next byte belongs to.
    std::int32_t CurrentLine(const std::string& file) const;
    // Every file read into tmp.a, the source first.
    const std::vector<std::string>& Files() const { return m_files; }

private:
    // Counts line ends byte by byte; a LF right after a CR belongs to the same line end.
    struct LineCounter {
        std::int32_t line = 1;
        bool afterCR = false;
        bool Ends(char c);
    };
    int FileIndex(const std::string& file);
    void Write(int fileIndex, std::string_view bytes);

    std::vector<std::string> m_files;
    std::unordered_map<std::string, int> m_fileIndex;
    std::vector<LineCounter> m_fileCounters;
    // For each line of tmp.a begun so far: the file (index, -1 for none) and line its first byte came from.
    std::vector<std::pair<int, std::int32_t>> m_origins;
    LineCounter m_tmpCounter;
    bool m_lineStarted = false;
};
