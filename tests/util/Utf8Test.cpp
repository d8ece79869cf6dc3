// UTF-8 units: well-formed characters, the pieces that stand for U+FFFD, restart points and cuts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/Utf8.h"

namespace {

// Every unit of a text, as (character, length) pairs.
std::vector<std::pair<char32_t, size_t>> Units(std::string_view bytes) {
    std::vector<std::pair<char32_t, size_t>> units;
    for (size_t i = 0; i < bytes.size();) {
        const Utf8Unit unit = DecodeUtf8(bytes, i);
        units.push_back({unit.character, unit.length});
        i += unit.length;
    }
    return units;
}

constexpr char32_t R = kReplacementCharacter;

TEST(Utf8, DecodesCharactersAndReplacesIllFormedPieces) {
    const struct {
        const char* bytes;
        std::vector<std::pair<char32_t, size_t>> units;
    } cases[] = {
        {"Gr\xC3\xBC\xC3\x9F" "e", {{'G', 1}, {'r', 1}, {0xFC, 2}, {0xDF, 2}, {'e', 1}}},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", {{0x20AC, 3}, {0x1F600, 4}}},
        {"\xE2\x82" "A", {{R, 2}, {'A', 1}}},             // a character that breaks off
        {"\xBC" "A", {{R, 1}, {'A', 1}}},                 // a lone continuation byte
        {"\xC0\xAF", {{R, 1}, {R, 1}}},                   // an overlong form
        {"\xE0\x80\x80", {{R, 1}, {R, 1}, {R, 1}}},       // overlong three-byte form
        {"\xED\xA0\x80", {{R, 1}, {R, 1}, {R, 1}}},       // a surrogate
        {"\xF4\x90\x80\x80", {{R, 1}, {R, 1}, {R, 1}, {R, 1}}},  // beyond U+10FFFF
        {"\xFF\xC3", {{R, 1}, {R, 1}}},                   // a byte that starts nothing; a start at the end
    };
    for (const auto& c : cases) EXPECT_EQ(Units(c.bytes), c.units) << c.bytes;
}

TEST(Utf8, RestartsAtTheStartOfACharacterInProgress) {
    const std::string text = "ab\xC3\xBC" "c\xE2\x82";
    EXPECT_EQ(Utf8RestartPoint(text, 0), 0u);
    EXPECT_EQ(Utf8RestartPoint(text, 2), 1u);           // just after 'b': 'b' is shown again, which is harmless
    EXPECT_EQ(Utf8RestartPoint(text, 3), 2u);           // inside the two bytes of the u with umlaut
    EXPECT_EQ(Utf8RestartPoint(text, text.size()), 5u); // the euro sign's bytes are still arriving
    EXPECT_EQ(Utf8RestartPoint("\x80\x80\x80\x80", 4), 4u);
}

TEST(Utf8, CutsNeverSplitAWellFormedCharacter) {
    const std::string text = "ab\xC3\xBC\xE2\x82\xAC";
    const struct { size_t limit, kept; } cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {6, 4}, {7, 7}, {99, 7}};
    for (const auto& c : cases) EXPECT_EQ(Utf8CutLength(text, c.limit), c.kept) << c.limit;
    EXPECT_EQ(Utf8CutLength("a\xE2\x82" "b", 2), 2u) << "an ill-formed piece may be cut";
}

}  // namespace
