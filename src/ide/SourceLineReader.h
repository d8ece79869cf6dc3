#pragma once
// Reads a source file as text, the way the gathering sees it: a carriage return and line feed pair arrives as one
// line feed, and lines come in pieces of at most kPieceLength characters (the line feed included when it fits), so
// a longer line is handed out as several pieces, each counted as a line of its own.
#include <cstddef>
#include <string>
#include <string_view>

class CSourceLineReader {
public:
    static constexpr size_t kPieceLength = 255;

    // Reads the whole file; false when it cannot be opened or read, or (errno EFBIG) holds more than a program text may.
    bool Open(const std::string& path);
    // The same for text already in memory (a document the user has not saved).
    void OpenText(std::string_view bytes);
    // The next piece, or false at the end of the text.
    bool Next(std::string& piece);

private:
    std::string m_text;
    size_t m_pos = 0;
};
