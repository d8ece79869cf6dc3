#pragma once
// A document's lines, split once: the features that walk many lines would pay for LineText's scan from the
// start on each one.
#include <string_view>
#include <vector>

// The lines of `text` without their line ends (LF or CR LF); a text ending in a line feed has no empty last line
// counted for it, an empty text has one empty line.
inline std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (end == text.size() && line.empty() && !lines.empty()) break;
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
