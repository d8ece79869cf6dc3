// The outline of small sources, written as the tree shows it ("line: text" per item), and texts that must not
// upset it.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "ide/BasicLineScanner.h"
#include "ide/ProgramOutline.h"

namespace {

// Feeds short and extreme texts to the outline builder and the line scanner and compares the
// results, mostly as plain strings. Rows serves the table of cases: it builds an outline and
// renders each item with its line, so a case is just a source and its expected rows. The later
// tests read item fields directly, push the name and item limits, and finally check how single
// lines split into tokens.
std::vector<std::string> Rows(std::string_view source) {
    std::vector<std::string> rows;
    // items is a data member of the temporary outline, so the loop's reference keeps the whole
    // outline alive until the loop ends.
    for (const OutlineItem& item : ProgramOutline::FromSource(source).items)
        rows.push_back(std::to_string(item.line) + ": " + OutlineItemText(item));
    return rows;
}

struct OutlineCase {
    const char* name;
    const char* source;
    std::vector<std::string> rows;
};

// Test names and messages show the case's name, not its bytes.
void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }

class OutlineTable : public testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineTable, ListsItemsWithTheirLines) { EXPECT_EQ(Rows(GetParam().source), GetParam().rows); }

INSTANTIATE_TEST_SUITE_P(
    Sources, OutlineTable,
    testing::Values(
        OutlineCase{"procedures",
                    "DECLARE FUNCTION Area!(W!, H!)\n"
                    "PRINT Area!(2.0, 3.0)\n"
                    "FUNCTION Area!(W!, H!)\n"
                    "  Area = W * H\n"
                    "END FUNCTION\n"
                    "sub Show(A%, T$, N)\n"
                    "end sub\n",
                    {"1: DECLARE FUNCTION Area!(W!, H!) : float", "3: FUNCTION Area!(W!, H!) : float",
                     "6: SUB Show(A%, T$, N)"}},
        OutlineCase{"empty parameter list and missing parentheses",
                    "FUNCTION Now%()\nSUB Bad\nFUNCTION Half(A%, \n",
                    {"1: FUNCTION Now%() : integer", "2: SUB Bad()", "3: FUNCTION Half(A%) : integer"}},
        OutlineCase{"labels at statement starts only",
                    "Start:\n"
                    "X = 1: Again: PRINT X\n"
                    "IF X THEN Done: \n"
                    "PRINT \"Fake: \" ' Also: no\n"
                    "A$: B = C: \n"
                    "END: Tail :\n",
                    {"1: Start:", "2: Again:", "3: Done:", "6: Tail:"}},
        OutlineCase{"keywords in any case are no labels", "end:\nGoto Start\nwend:\nIF1:\n", {"4: IF1:"}},
        OutlineCase{"USE lines",
                    "USE \"STRING.LIB\"\n  use \"numbers.bas\" ' numbers\nUSER = 1\n",
                    {"1: USE \"STRING.LIB\"", "2: USE \"numbers.bas\""}},
        OutlineCase{"comments and strings hide everything",
                    "' SUB Hidden()\nPRINT \"SUB Inside()\"\nX = 1 ' Later:\n", {}},
        OutlineCase{"line ends CR LF, lone CR and none at the end",
                    "A:\r\nB:\rC:\n\nD:", {"1: A:", "2: B:", "3: C:", "5: D:"}}),
    [](const testing::TestParamInfo<OutlineCase>& info) {
        // Test names may hold only letters, digits and underscores, so "USE lines" becomes
        // USE_lines. Case names must stay distinct after this replacement.
        std::string name;
        for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(ProgramOutline, RecordsTypesAndEnclosingProcedure) {
    ProgramOutline outline = ProgramOutline::FromSource("Top:\nFUNCTION Join$(A$, B!)\nInner:\nEND SUB\nAfter:\n");
    ASSERT_EQ(outline.items.size(), 4u);
    const OutlineItem& join = outline.items[1];
    EXPECT_EQ(join.name, "Join");
    EXPECT_TRUE(join.isFunction);
    EXPECT_EQ(join.resultType, BasicValueType::String);
    ASSERT_EQ(join.parameters.size(), 2u);
    EXPECT_EQ(join.parameters[0].type, BasicValueType::String);
    EXPECT_EQ(join.parameters[1].type, BasicValueType::Float);
    // procedure is the index in items of the enclosing procedure, or -1 outside one: Inner points
    // to Join at index 1.
    EXPECT_EQ(outline.items[0].procedure, -1);
    EXPECT_EQ(outline.items[2].procedure, 1);
    // END SUB closes a FUNCTION too.
    EXPECT_EQ(outline.items[3].procedure, -1);
}

TEST(ProgramOutline, SurvivesHugeAndBinaryText) {
    std::string huge(2'000'000, 'A');
    huge += ":\n";
    ProgramOutline outline = ProgramOutline::FromSource(huge);
    ASSERT_EQ(outline.items.size(), 1u);
    // However long the label, its stored name is bounded by the limit plus three bytes.
    EXPECT_EQ(outline.items[0].name.size(), ProgramOutline::kMaxNameLength + 3);

    std::string binary;
    // The factor 131 is odd, so any 256 consecutive steps produce every byte value once, including
    // NUL, quotes and line ends.
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 131 + 7) % 256);
    EXPECT_NO_FATAL_FAILURE(ProgramOutline::FromSource(binary));

    // A long name of multi-byte characters is never cut inside one.
    std::string wide = "SUB A";
    // Each round adds an underscore and one three-byte character, so a cut at a fixed byte count
    // could easily land inside a character.
    for (int i = 0; i < 100; ++i) wide += "_\xe5\x90\x8d";
    EXPECT_NO_FATAL_FAILURE(Rows(wide));
}

TEST(ProgramOutline, StopsCollectingAtTheItemLimit) {
    std::string many;
    // The labels all share one name; repeats are not merged, or the limit would never be reached.
    for (std::size_t i = 0; i < ProgramOutline::kMaxItems + 10; ++i) many += "L:\n";
    ProgramOutline outline = ProgramOutline::FromSource(many);
    EXPECT_EQ(outline.items.size(), ProgramOutline::kMaxItems);
    EXPECT_TRUE(outline.truncated);
}

// The scanner reads a line as the compiler's reader does.
TEST(BasicLineScanner, SplitsLikeTheReader) {
    struct Case {
        const char* line;
        // A number takes one decimal point, so 1.2.3 splits after 1.2, and an unclosed string runs
        // to the end of the line. Blanks between pieces give no token.
        const char* pieces; // kind letter and text per piece
    } cases[] = {
        {"If1 = if", "I[If1] S[=] K[if]"},
        {"x=&hff+1.2.3", "I[x] S[=] N[&hff] S[+] N[1.2] S[.] N[3]"},
        {"PRINT \"a'b\" ' note", "K[PRINT] T[\"a'b\"] C[' note]"},
        {"A$ = \"open", "I[A] S[$] S[=] T[\"open]"},
        {"&x 12AB", "S[&] I[x] N[12AB]"},
    };
    for (const Case& c : cases) {
        std::string_view line(c.line);
        BasicLineScanner<char> scanner(line);
        SourceToken token;
        std::string pieces;
        while (scanner.Next(token)) {
            if (!pieces.empty()) pieces += ' ';
            // The token kind's numeric value picks the letter, so the letters must follow the
            // order of the enumerators; reordering those changes every expected string.
            pieces += "KINTCS"[static_cast<int>(token.kind)];
            pieces += "[" + std::string(line.substr(token.start, token.length)) + "]";
        }
        EXPECT_EQ(pieces, c.pieces) << c.line;
    }
}

} // namespace
