#pragma once
// Reading the line-oriented text files that describe a program image (the line map, the debug information):
// lines, blank-separated words and whole-word numbers, none of which ever reads past its text.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace map_text {

// The next line of `text` from `position` on, without its line end; false at the end of the text.
inline bool NextLine(std::string_view text, std::size_t& position, std::string_view& line) {
    if (position >= text.size()) return false;
    std::size_t end = text.find('\n', position);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(position, end - position);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    position = end + 1;
    return true;
}

// The next blank-separated word of `line`, taken off it.
inline std::string_view TakeWord(std::string_view& line) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    std::size_t end = line.find(' ', start);
    std::string_view word = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
    return word;
}

// The whole word as a number in `base`; false for an empty word, a sign where none fits, or trailing text.
template <typename T>
bool ParseNumber(std::string_view word, T& value, int base) {
    if (word.empty()) return false;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    return error == std::errc() && end == word.data() + word.size();
}

// The whole file, false when it cannot be read or holds more than `maxSize` bytes.
inline bool ReadWholeFile(const std::string& path, std::size_t maxSize, std::string& text) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamoff length = in.tellg();
    if (length < 0 || static_cast<std::uint64_t>(length) > maxSize) return false;
    text.assign(static_cast<std::size_t>(length), '\0');
    in.seekg(0);
    return static_cast<bool>(in.read(text.data(), length));
}

// The folder part of a path with its last '/' ("" for a bare name): paths inside it are written relative to it.
inline std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace map_text
