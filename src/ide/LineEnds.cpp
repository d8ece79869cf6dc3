/*
 * Converts line ends between file bytes and editor text; DetectLineEnd supplies the form
 * ToFileText needs to undo ToEditorText.
 */
#include "ide/LineEnds.h"

LineEnd DetectLineEnd(const std::string& bytes) {
    const size_t lf = bytes.find('\n');
    return lf != std::string::npos && lf > 0 && bytes[lf - 1] == '\r' ? LineEnd::CrLf : LineEnd::Lf;
}

std::string ToEditorText(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Drops only the carriage return right before a line feed: CR CR LF becomes CR LF, which
        // ToFileText turns back into CR CR LF for CrLf.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    return text;
}

std::string ToFileText(const std::string& text, LineEnd end) {
    if (end == LineEnd::Lf) return text;
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}
