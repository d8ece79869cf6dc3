#pragma once
// A source file as lines, each with the end it had on disk. Saving writes every line the user left alone back as
// these bytes, so a file with mixed line ends, a final lone carriage return or bytes of another encoding keeps them.
#include <string>
#include <vector>

// What ends one line of a file: nothing (the last line), LF, CR LF or a lone CR.
enum class LineBreak : unsigned char { None, Lf, CrLf, Cr };

struct SourceLine {
    std::string bytes; // the line's own bytes, without its end
    LineBreak end = LineBreak::None;
};

// Splits a file's bytes at LF, CR LF and lone CR. A file that ends in a line end has an empty last line, so a
// text of N line ends is N + 1 lines and joining them gives the bytes back.
std::vector<SourceLine> SplitSourceLines(const std::string& bytes);

// The bytes of a line end.
const char* LineBreakBytes(LineBreak end);

// The end a new line gets: the end of the file's first line, LF for a file of one line.
LineBreak FirstLineBreak(const std::vector<SourceLine>& lines);

// "LF", "CRLF", "CR", or "Mixed" when the lines end in more than one way (the last line's missing end aside).
std::string DescribeLineBreaks(const std::vector<SourceLine>& lines);
