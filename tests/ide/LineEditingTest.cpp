// Whole-line edits of a selection: block indent and unindent, comment toggle, and the indent a new line takes.
#include <gtest/gtest.h>

#include "ide/LineEditing.h"

using Lines = std::vector<std::string>;

TEST(LineEditing, IndentAndUnindentABlock) {
    EXPECT_EQ(IndentLines({"IF A THEN", "", "  B = 1"}, "    "), (Lines{"    IF A THEN", "", "      B = 1"}));
    EXPECT_EQ(UnindentLines({"    A", "  B", "\tC", "D", "      E"}, 4), (Lines{"A", "B", "C", "D", "  E"}));
    EXPECT_EQ(LeadingIndent("  \tPRINT 1"), "  \t");
    EXPECT_EQ(LeadingIndent("   "), "   ");
    EXPECT_EQ(LeadingIndent("PRINT"), "");
}

TEST(LineEditing, ToggleCommentComesBackToTheSameText) {
    const struct {
        Lines before, after;
    } cases[] = {
        {{"PRINT 1", "  A = 2"}, {"' PRINT 1", "  ' A = 2"}},
        // Mixed lines are all commented; blank ones stay.
        {{"' note", "", "PRINT 1"}, {"' ' note", "", "' PRINT 1"}},
        // Every line a comment: the marks go, with one blank after them.
        {{"' PRINT 1", "  'A = 2", "   "}, {"PRINT 1", "  A = 2", "   "}},
    };
    for (const auto& c : cases) EXPECT_EQ(ToggleComment(c.before), c.after);
    const Lines code = {"FOR = 1", "  PRINT FOR"};
    EXPECT_EQ(ToggleComment(ToggleComment(code)), code);
}
