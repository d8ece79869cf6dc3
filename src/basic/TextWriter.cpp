/*
 * Turns printf-style formats and raw text into strings or stream output. VFormatText does all the
 * formatting; Formatted and WriteVFormatted wrap it, and the latter hands the result to WriteText,
 * which does the writing to the stream. QuotedPieces stands apart and builds its text without a
 * format.
 */
#include "basic/TextWriter.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "util/Stream.h"

// Formats into a small buffer, or into one sized to the text when it does not fit.
std::string VFormatText(const char* format, va_list args) {
    char small[512];
    // Formatting uses up a va_list, so the first pass runs on a copy and args stays fresh for the
    // second.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0) return {};
    // The returned length excludes the NUL: 511 characters still fit here, 512 take the second
    // pass.
    if (length < static_cast<int>(sizeof small)) return std::string(small, static_cast<std::size_t>(length));
    std::string large(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, args);
    large.pop_back();
    return large;
}

void WriteVFormatted(CStream* stream, const char* format, va_list args) {
    WriteText(stream, VFormatText(format, args));
}

void WriteText(CStream* stream, std::string_view text) {
    if (stream == nullptr) return;
    // Write takes an int length: hand very long texts over in pieces.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    while (!text.empty()) {
        std::size_t n = text.size() < kPiece ? text.size() : kPiece;
        stream->Write(text.data(), static_cast<int>(n));
        text.remove_prefix(n);
    }
}

std::string Formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = VFormatText(format, args);
    va_end(args);
    return text;
}

std::string QuotedPieces(std::string_view text) {
    constexpr std::size_t kMaxPieceLength = 253;
    std::string result;
    std::size_t start = 0;
    // Testing at the end lets an empty text still yield one pair of quotes; 300 characters give
    // pieces of 253 and 47.
    do {
        if (start > 0) result += ',';
        std::string_view piece = text.substr(start, kMaxPieceLength);
        result += '"';
        result += piece;
        result += '"';
        start += piece.size();
    } while (start < text.size());
    return result;
}
