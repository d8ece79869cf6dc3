#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HeapExhaustion.h"
#include "util/TextBuffer.h"

namespace {

TEST(TextBuffer, FreshBufferHoldsOneBlockAndOneCharacter) {
    CTextBuffer text;
    EXPECT_EQ(text.Length(), 1);
    EXPECT_EQ(text.Unit(), 64);
    EXPECT_EQ(text.Capacity(), 64);
    EXPECT_EQ(text[0], '\0');
}

// Storage always keeps three spare bytes past the length, in whole 64-byte blocks.
TEST(TextBuffer, AssignTakesWholeBlocksWithThreeSpareBytes) {
    struct Case {
        int length;
        int capacity;
    } cases[] = {{0, 64}, {61, 64}, {62, 128}, {63, 128}, {64, 128}, {65, 128}, {125, 128}, {126, 192}, {999, 1024}};
    for (const Case& c : cases) {
        CTextBuffer text;
        std::string source(static_cast<size_t>(c.length), 'q');
        ASSERT_EQ(text.Assign(source.data(), c.length), 0);
        EXPECT_EQ(text.Capacity(), c.capacity) << "length " << c.length;
        EXPECT_EQ(text.Length(), c.length);
        EXPECT_EQ(std::string(text.Text()), source);
    }
}

// The rule compares blocks needed for the new length with blocks assumed for the old one, so the same
// length can replace the storage again, and a shorter text gives blocks back.
TEST(TextBuffer, BlockRuleReplacesStorageWhenTheCountsDiffer) {
    struct Case {
        int from, to;
        bool replaced;
    } cases[] = {
        {62, 62, true},    // 2 needed, 1 assumed
        {64, 64, true},    // 2 needed, 1 assumed
        {65, 65, false},   // 2 and 2
        {10, 20, false},   // 1 and 1
        {10, 70, true},    // grows
        {200, 3, true},    // shrinks to one block
        {100, 120, false}, // 2 and 2
        {128, 129, true},  // 3 needed, 2 assumed
    };
    for (const Case& c : cases) {
        CTextBuffer text;
        std::string first(static_cast<size_t>(c.from), 'a');
        ASSERT_EQ(text.Assign(first.data(), c.from), 0);
        long before = AllocationCount();
        std::string second(static_cast<size_t>(c.to), 'b');
        ASSERT_EQ(text.Assign(second.data(), c.to), 0);
        EXPECT_EQ(AllocationCount() - before == 1, c.replaced) << c.from << " -> " << c.to;
        EXPECT_EQ(std::string(text.Text()), second);
        EXPECT_GE(text.Capacity(), c.to + 3);
    }
}

TEST(TextBuffer, AppendAddsAfterTheTextAndTerminates) {
    CTextBuffer text;
    text.Assign("xy");
    ASSERT_EQ(text.Append("abc", 3), 0);
    EXPECT_STREQ(text.Text(), "xyabc");
    EXPECT_EQ(text.Length(), 5);
    EXPECT_EQ(text[5], '\0');
    ASSERT_EQ(text.Append('!'), 0);
    EXPECT_STREQ(text.Text(), "xyabc!");
}

// Appending one character at a time crosses many block boundaries; each crossing copies the old text.
TEST(TextBuffer, AppendOneByOneKeepsEveryCharacter) {
    CTextBuffer text;
    text.Assign("");
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        char c = static_cast<char>('a' + i % 26);
        ASSERT_EQ(text.Append(c), 0);
        expected += c;
    }
    EXPECT_EQ(std::string(text.Text()), expected);
    EXPECT_EQ(text.Capacity(), (300 + 66) / 64 * 64);
}

// The source may be the buffer's own text, also when the append replaces the storage it lives in.
TEST(TextBuffer, AppendAndAssignFromOwnText) {
    CTextBuffer text;
    std::string half(40, 'z');
    half[0] = 'A';
    text.Assign(half.c_str());
    ASSERT_EQ(text.Append(text.Text(), text.Length()), 0);  // 80 characters: new storage
    EXPECT_EQ(std::string(text.Text()), half + half);
    ASSERT_EQ(text.Assign(text.Text() + 40, 5), 0);  // shrinks: storage replaced again
    EXPECT_STREQ(text.Text(), "Azzzz");
}

TEST(TextBuffer, SafeIndexOutsideTheTextGivesTheFallback) {
    CTextBuffer text;
    text.Assign("abc");
    EXPECT_EQ(text[0], 'a');
    EXPECT_EQ(text[3], '\0');  // the terminator
    for (int outside : {-1, 4, 1000, -1000}) {
        EXPECT_EQ(text[outside], '\0') << outside;
        text[outside] = 'X';  // lost
        EXPECT_EQ(text[outside], '\0') << outside;
    }
    text[1] = 'B';
    EXPECT_STREQ(text.Text(), "aBc");
    const CTextBuffer& view = text;
    EXPECT_EQ(view[2], 'c');
    EXPECT_EQ(view[-1], '\0');
}

// SetLength never writes into storage it keeps, but a replacement copies at most the new length.
TEST(TextBuffer, SetLengthWritesOnlyWhenItReplacesStorage) {
    CTextBuffer text;
    text.Assign("abcdef");
    ASSERT_EQ(text.SetLength(3), 0);
    EXPECT_EQ(text.Length(), 3);
    EXPECT_STREQ(text.Text(), "abcdef");  // same block: no new terminator
    ASSERT_EQ(text.SetLength(100), 0);    // new storage: old text copied, NUL at 100
    EXPECT_STREQ(text.Text(), "abc");
    EXPECT_EQ(text[100], '\0');
    ASSERT_EQ(text.SetLength(2), 0);  // back to one block: two characters copied
    EXPECT_STREQ(text.Text(), "ab");
}

// Storage is not zero-filled when it is allocated (copies write what they need), so the characters a
// longer length reaches past the old text must be filled by SetLength itself. A freed block of 'x's is
// likely to come back as the new storage.
TEST(TextBuffer, CharactersPastTheOldTextReadAsNul) {
    {
        CTextBuffer scratch;
        scratch.Assign(std::string(300, 'x').c_str());
    }
    CTextBuffer text;
    text.Assign("ab");
    ASSERT_EQ(text.SetLength(250), 0);
    for (int i = 2; i <= 250; ++i) ASSERT_EQ(text[i], '\0') << "at " << i;
    CTextBuffer fresh;
    EXPECT_EQ(fresh[0], '\0');
    EXPECT_EQ(fresh[1], '\0');
}

TEST(TextBuffer, FormatAssignsTheFormattedText) {
    CTextBuffer text;
    ASSERT_EQ(text.Format("%s=%d at %lxh", "x", -5, 255UL), 0);
    EXPECT_STREQ(text.Text(), "x=-5 at ffh");
    EXPECT_EQ(text.Length(), 11);
}

// The scratch area holds 1000 bytes: longer output is cut after 999 characters, never written past.
TEST(TextBuffer, FormatCutsOutputAtTheScratchSize) {
    std::string longText(1500, 'k');
    CTextBuffer text;
    ASSERT_EQ(text.Format("<%s>", longText.c_str()), 0);
    EXPECT_EQ(text.Length(), 999);
    EXPECT_EQ(text[0], '<');
    EXPECT_EQ(text[998], 'k');
}

TEST(TextBuffer, FailedAllocationLeavesTheBufferUnchanged) {
    CTextBuffer text;
    text.Assign("keep");
    std::string big(500, 'b');
    HeapExhaustion exhausted;
    EXPECT_EQ(text.Assign(big.c_str()), -1);
    EXPECT_EQ(text.Append(big.c_str()), -1);
    EXPECT_EQ(text.Format("%s", big.c_str()), -1);
    EXPECT_EQ(text.SetLength(400), -1);
    EXPECT_STREQ(text.Text(), "keep");
    EXPECT_EQ(text.Length(), 4);
    EXPECT_EQ(text.Append("!"), 0);  // fits in the block it holds: no allocation needed
    EXPECT_STREQ(text.Text(), "keep!");
}

TEST(TextBuffer, BufferWhoseFirstBlockFailedIsStillUsable) {
    std::unique_ptr<CTextBuffer> text;
    {
        HeapExhaustion exhausted;
        text = std::make_unique<CTextBuffer>();
    }
    EXPECT_EQ(text->Length(), 0);
    EXPECT_STREQ(text->Text(), "");
    EXPECT_EQ((*text)[0], '\0');
    ASSERT_EQ(text->Assign("later"), 0);
    EXPECT_STREQ(text->Text(), "later");
}

TEST(TextBuffer, RefusesNegativeLengthsAndNullSources) {
    CTextBuffer text;
    text.Assign("same");
    EXPECT_EQ(text.Assign("abc", -1), -1);
    EXPECT_EQ(text.Append("abc", -2), -1);
    EXPECT_EQ(text.Assign(nullptr, 3), -1);
    EXPECT_EQ(text.Append(nullptr), -1);
    EXPECT_EQ(text.SetLength(-1), -1);
    EXPECT_EQ(text.Format(nullptr), -1);
    EXPECT_STREQ(text.Text(), "same");
    EXPECT_EQ(text.Assign(nullptr, 0), 0);
    EXPECT_STREQ(text.Text(), "");
}

TEST(TextBuffer, CopiesAreIndependentAndMovesLeaveAnEmptyBuffer) {
    CTextBuffer original;
    original.Assign("first");
    CTextBuffer copy(original);
    copy.Append("+");
    EXPECT_STREQ(original.Text(), "first");
    EXPECT_STREQ(copy.Text(), "first+");

    CTextBuffer moved(std::move(copy));
    EXPECT_STREQ(moved.Text(), "first+");
    EXPECT_STREQ(copy.Text(), "");  // NOLINT: a moved-from buffer is empty and usable
    copy.Assign("again");
    EXPECT_STREQ(copy.Text(), "again");

    original = moved;
    moved = std::move(copy);
    EXPECT_STREQ(original.Text(), "first+");
    EXPECT_STREQ(moved.Text(), "again");
}

}  // namespace
