#pragma once
// UTF-8, the encoding of the kit's texts: programs print UTF-8 bytes and read typed characters as UTF-8 bytes.
//
// A text is read as a row of units. A unit is one well-formed character (1 to 4 bytes) or one ill-formed piece,
// which stands for U+FFFD: a byte that cannot start a character, or the longest start of a character that breaks off
// (so "\xE2\x82" followed by "A" is one U+FFFD and then "A"). Only bytes 0x80-0xBF continue a unit, so every other
// byte starts one, whatever came before it.

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Unit {
    char32_t character = kReplacementCharacter;  // U+FFFD for an ill-formed unit
    std::size_t length = 1;                      // bytes of the unit, 1 to 4
    bool wellFormed = false;
    bool truncated = false;  // ill-formed only because the bytes end: more bytes could complete the character
};

// The unit that starts at byte `at` (at < bytes.size()).
Utf8Unit DecodeUtf8(std::string_view bytes, std::size_t at);

// True for 0x80-0xBF, the bytes that continue a character and never start one.
constexpr bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Where to decode again when the text changes from byte `at` on (at <= bytes.size()): the last byte before `at` that
// is no continuation byte, within the three bytes before it, else `at`. The units before that point stay as they
// were whatever follows, and a character whose bytes arrive in two pieces is decoded whole.
std::size_t Utf8RestartPoint(std::string_view bytes, std::size_t at);

// The longest prefix of at most `limit` bytes that cuts no well-formed character in two.
std::size_t Utf8CutLength(std::string_view bytes, std::size_t limit);


// The byte-order mark some editors put at the start of a UTF-8 file; the kit's readers skip it there.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The length of a byte-order mark at the start of `bytes`: 3 or 0.
constexpr std::size_t Utf8ByteOrderMarkLength(std::string_view bytes) {
    return bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark ? kUtf8ByteOrderMark.size() : 0;
}
