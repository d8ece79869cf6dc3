/*
 * Cuts a file's bytes into lines that remember their own ends, then uses those ends to choose one
 * for new lines and to name the file's style.
 */
#include "ide/SourceLines.h"

std::vector<SourceLine> SplitSourceLines(const std::string& bytes) {
    std::vector<SourceLine> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r') continue;
        LineBreak end = LineBreak::Lf;
        size_t next = i + 1;
        if (bytes[i] == '\r') {
            const bool pair = next < bytes.size() && bytes[next] == '\n';
            end = pair ? LineBreak::CrLf : LineBreak::Cr;
            if (pair) ++next;
        }
        lines.push_back({bytes.substr(start, i - start), end});
        start = next;
        // The loop's ++i then lands on `next`, so the LF of a pair is not taken for a second end:
        // in "a\r\nb" i becomes 2 and goes on at 3.
        i = next - 1;
    }
    // Added even when nothing is left, so empty input still gives one line.
    lines.push_back({bytes.substr(start), LineBreak::None});
    return lines;
}

const char* LineBreakBytes(LineBreak end) {
    switch (end) {
    case LineBreak::Lf: return "\n";
    case LineBreak::CrLf: return "\r\n";
    case LineBreak::Cr: return "\r";
    case LineBreak::None: break;
    }
    return "";
}

LineBreak FirstLineBreak(const std::vector<SourceLine>& lines) {
    return lines.empty() || lines.front().end == LineBreak::None ? LineBreak::Lf : lines.front().end;
}

std::string DescribeLineBreaks(const std::vector<SourceLine>& lines) {
    LineBreak seen = LineBreak::None;
    for (const SourceLine& line : lines) {
        if (line.end == LineBreak::None || line.end == seen) continue;
        if (seen != LineBreak::None) return "Mixed";
        seen = line.end;
    }
    switch (seen) {
    case LineBreak::CrLf: return "CRLF";
    case LineBreak::Cr: return "CR";
    // No line end at all counts as LF, in step with FirstLineBreak.
    default: return "LF";
    }
}
