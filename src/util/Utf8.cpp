#include "util/Utf8.h"

namespace {

// What a byte that starts a character promises: how many continuation bytes follow, the value bits it carries, and
// the range its first continuation byte must lie in (narrower after E0, ED, F0 and F4, which rules out overlong
// forms, surrogates and values beyond U+10FFFF).
struct LeadByte {
    std::size_t continuations = 0;
    char32_t bits = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

bool ReadLead(unsigned char byte, LeadByte& lead) {
    if (byte >= 0xC2 && byte <= 0xDF) lead = {1, char32_t(byte & 0x1F)};
    else if (byte >= 0xE0 && byte <= 0xEF) lead = {2, char32_t(byte & 0x0F)};
    else if (byte >= 0xF0 && byte <= 0xF4) lead = {3, char32_t(byte & 0x07)};
    else return false;
    if (byte == 0xE0) lead.low = 0xA0;
    if (byte == 0xED) lead.high = 0x9F;
    if (byte == 0xF0) lead.low = 0x90;
    if (byte == 0xF4) lead.high = 0x8F;
    return true;
}

}  // namespace

Utf8Unit DecodeUtf8(std::string_view bytes, std::size_t at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    if (first < 0x80) return {first, 1, true};
    LeadByte lead;
    if (!ReadLead(first, lead)) return {};
    char32_t character = lead.bits;
    unsigned char low = lead.low, high = lead.high;
    for (std::size_t i = 1; i <= lead.continuations; ++i) {
        if (at + i >= bytes.size()) return {kReplacementCharacter, i, false, true};
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if (next < low || next > high) return {kReplacementCharacter, i, false};
        character = (character << 6) | char32_t(next & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {character, lead.continuations + 1, true};
}

std::size_t Utf8RestartPoint(std::string_view bytes, std::size_t at) {
    for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
        if (!IsUtf8Continuation(static_cast<unsigned char>(bytes[at - back]))) return at - back;
    }
    return at;
}

std::size_t Utf8CutLength(std::string_view bytes, std::size_t limit) {
    if (bytes.size() <= limit) return bytes.size();
    for (std::size_t at = Utf8RestartPoint(bytes, limit); at < limit;) {
        const Utf8Unit unit = DecodeUtf8(bytes, at);
        if (at + unit.length > limit) return unit.wellFormed ? at : limit;
        at += unit.length;
    }
    return limit;
}
