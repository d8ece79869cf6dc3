// A file split into lines with their own ends, and the match of unchanged lines that lets a save write them back
// byte for byte.
#include <gtest/gtest.h>

#include <random>

#include "ide/LineMatch.h"
#include "ide/SourceLines.h"

namespace {

// Two things are checked here: that splitting a text loses no byte, and that the line match is
// right. Join puts the split lines back together with their own breaks for comparison with the
// input. For the match, ExpectSoundMatch checks that the pairs are equal and in order, while
// LcsLength works out independently how many pairs are possible.
std::string Join(const std::vector<SourceLine>& lines) {
    std::string bytes;
    for (const SourceLine& line : lines) bytes += line.bytes + LineBreakBytes(line.end);
    return bytes;
}

// The expected lines are given without their breaks; described is the expected name for the kind
// of break in the whole text.
struct SplitCase {
    const char* bytes;
    std::vector<std::string> lines;
    const char* described;
};

TEST(SourceLines, SplitsAtEveryKindOfEndAndJoinsBack) {
    // A text with n breaks gives n + 1 lines, so an empty text is one empty line. In the last case
    // CR, CR LF and LF are three breaks, hence four lines.
    const SplitCase cases[] = {
        {"", {""}, "LF"},
        {"PRINT 1", {"PRINT 1"}, "LF"},
        {"a\nb\n", {"a", "b", ""}, "LF"},
        {"a\r\nb\r\n", {"a", "b", ""}, "CRLF"},
        {"a\rb\r", {"a", "b", ""}, "CR"},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}, "Mixed"},
        {"a\r", {"a", ""}, "CR"},
        {"\r\r\n\n", {"", "", "", ""}, "Mixed"},
    };
    for (const SplitCase& c : cases) {
        const std::vector<SourceLine> lines = SplitSourceLines(c.bytes);
        // The size is asserted so that the loop below cannot index past the expected lines.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.bytes;
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].bytes, c.lines[i]) << c.bytes;
        EXPECT_EQ(lines.back().end, LineBreak::None);
        EXPECT_EQ(Join(lines), c.bytes);
        EXPECT_EQ(DescribeLineBreaks(lines), c.described) << c.bytes;
    }
    EXPECT_EQ(FirstLineBreak(SplitSourceLines("a\r\nb\nc")), LineBreak::CrLf);
    // Without any break the answer falls back to LF.
    EXPECT_EQ(FirstLineBreak(SplitSourceLines("one line")), LineBreak::Lf);
}

// The length of a longest common subsequence, the slow way.
size_t LcsLength(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // t[i][j] is the length for a from i and b from j. The extra row and column of zeros stand for
    // an exhausted list, and filling from the end has the needed neighbours ready.
    std::vector<std::vector<size_t>> t(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            t[i][j] = a[i] == b[j] ? t[i + 1][j + 1] + 1 : std::max(t[i + 1][j], t[i][j + 1]);
    return t[0][0];
}

// match[j] is the index in a of the line paired with b[j], or negative for none. The indexes must
// rise strictly, so no line of a is used twice; last starts at -1 to let index 0 through.
void ExpectSoundMatch(const std::vector<std::string>& a, const std::vector<std::string>& b,
                      const std::vector<int>& match) {
    ASSERT_EQ(match.size(), b.size());
    int last = -1;
    for (size_t j = 0; j < b.size(); ++j) {
        if (match[j] < 0) continue;
        ASSERT_GT(match[j], last);
        ASSERT_LT(size_t(match[j]), a.size());
        ASSERT_EQ(a[size_t(match[j])], b[j]);
        last = match[j];
    }
}

TEST(LineMatch, RandomEditsMatchALongestCommonSubsequence) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(17);
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> a;
        const int n = int(random() % 30);
        // Few distinct texts, so that lines repeat as blank lines and END IF do.
        for (int i = 0; i < n; ++i) a.push_back(std::to_string(random() % 5));
        std::vector<std::string> b = a;
        for (int edits = int(random() % 6); edits > 0; --edits) {
            // at may equal b.size(), which is a valid place to insert but not to erase or change;
            // those edits then do nothing.
            const size_t at = b.empty() ? 0 : random() % (b.size() + 1);
            switch (random() % 3) {
            case 0: b.insert(b.begin() + long(at), std::to_string(random() % 7)); break;
            case 1: if (at < b.size()) b.erase(b.begin() + long(at)); break;
            default: if (at < b.size()) b[at] = "changed"; break;
            }
        }
        const std::vector<int> match = MatchUnchangedLines(a, b);
        ExpectSoundMatch(a, b, match);
        // Several longest matches can exist when lines repeat, so the number of pairs is compared
        // and not the pairs themselves.
        const size_t matched = size_t(std::count_if(match.begin(), match.end(), [](int m) { return m >= 0; }));
        EXPECT_EQ(matched, LcsLength(a, b)) << "round " << round;
    }
}

TEST(LineMatch, ATextReplacedWholesaleStaysSoundAndQuick) {
    // More differences than the exact search takes: the greedy match still pairs only equal lines, in order.
    std::vector<std::string> a, b;
    for (int i = 0; i < 20000; ++i) a.push_back("line " + std::to_string(i));
    for (int i = 0; i < 20000; ++i) b.push_back(i % 3 ? "new " + std::to_string(i) : "line " + std::to_string(i));
    const std::vector<int> match = MatchUnchangedLines(a, b);
    ExpectSoundMatch(a, b, match);
    // The kept lines are those with i divisible by 3, from 0 to 19998: 19998 / 3 + 1 = 6667. Each
    // text occurs once in a, so no other pairs are possible.
    EXPECT_EQ(std::count_if(match.begin(), match.end(), [](int m) { return m >= 0; }), 6667);
}

} // namespace
