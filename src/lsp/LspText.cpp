/*
 * Converts between the protocol's UTF-16 positions, the analysis's character columns and byte
 * offsets in UTF-8 text, and between file URIs and paths. The position functions walk from the
 * line's start, taking each character's length from its lead byte alone, so they agree with one
 * another even on ill-formed text. The functions keep no state, and the views they return point
 * into the caller's text.
 */
#include "lsp/LspText.h"

namespace {

// Bytes of the UTF-8 character led by `lead`; a stray byte counts alone.
std::size_t CharacterBytes(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    // Continuation bytes (0x80 to 0xBF) and 0xF8 upward count as one byte, so every walk moves
    // forward.
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// UTF-16 units of that character: two for one beyond the basic plane.
int Utf16Units(std::size_t bytes) { return bytes == 4 ? 2 : 1; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string_view LineText(std::string_view text, int line) {
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
    std::size_t end = text.find('\n', start);
    std::string_view result = text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
    // The search splits at LF only, so the CR of a CR LF pair is still attached here.
    if (!result.empty() && result.back() == '\r') result.remove_suffix(1);
    return result;
}

int Utf16Offset(std::string_view line, int column) {
    int units = 0;
    std::size_t pos = 0;
    for (int c = 1; c < column; ++c) {
        if (pos >= line.size()) {
            ++units;
            continue;
        }
        std::size_t bytes = CharacterBytes(static_cast<unsigned char>(line[pos]));
        // With a four-byte character between "a" and "b", column 3 gives 1 + 2 = 3 units.
        units += Utf16Units(bytes);
        pos += bytes;
    }
    return units;
}

int ColumnAtByte(std::string_view line, std::size_t byte) {
    int column = 1;
    for (std::size_t pos = 0; pos < byte && pos < line.size(); ++column)
        pos += CharacterBytes(static_cast<unsigned char>(line[pos]));
    return column;
}

int ColumnAtUtf16(std::string_view line, int offset) {
    int units = 0, column = 1;
    std::size_t pos = 0;
    // An offset between the two units of a pair yields the column after that character: offset 1
    // into a leading four-byte character gives column 2.
    while (units < offset && pos < line.size()) {
        std::size_t bytes = CharacterBytes(static_cast<unsigned char>(line[pos]));
        units += Utf16Units(bytes);
        pos += bytes;
        ++column;
    }
    return column;
}

std::size_t ByteOffset(std::string_view text, int line, int utf16Character) {
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) return text.size();
        start = end + 1;
    }
    int units = 0;
    std::size_t pos = start;
    // A character past the line's end stops before its CR or LF, so an edit there stays on its
    // line.
    while (units < utf16Character && pos < text.size() && text[pos] != '\n' && text[pos] != '\r') {
        std::size_t bytes = CharacterBytes(static_cast<unsigned char>(text[pos]));
        units += Utf16Units(bytes);
        pos += bytes;
    }
    // A character cut short at the end of the text can carry pos beyond it.
    return pos < text.size() ? pos : text.size();
}

std::string PathOfUri(const std::string& uri) {
    const std::string scheme = "file://";
    if (uri.compare(0, scheme.size(), scheme) != 0) return uri;
    std::string path;
    for (std::size_t i = scheme.size(); i < uri.size(); ++i) {
        // Without two hex digits after it, a percent sign is kept literally, as in a trailing
        // "%2".
        int high = i + 2 < uri.size() ? HexValue(uri[i + 1]) : -1;
        int low = i + 2 < uri.size() ? HexValue(uri[i + 2]) : -1;
        if (uri[i] == '%' && high >= 0 && low >= 0) {
            // "%20" gives 2 * 16 + 0 = 32, a space; a multibyte character is rebuilt byte by byte.
            path += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}

std::string UriOfPath(const std::string& path) {
    if (path.empty() || path[0] != '/') return path;
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (char c : path) {
        // Unsigned, so that bytes from 0x80 up index kHex correctly: 0xC3 becomes "%C3".
        unsigned char u = static_cast<unsigned char>(c);
        bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                     c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[u >> 4];
            uri += kHex[u & 15];
        }
    }
    return uri;
}
