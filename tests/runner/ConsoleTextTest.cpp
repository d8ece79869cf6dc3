// The console's text model: tab stops, line ends and backspace, and where the text changed; the console stream
// that writes through it and shows the changes through its host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeHost.h"
#include "runner/ConsoleStream.h"
#include "runner/ConsoleText.h"

namespace {

// Checks how written characters become console text, first on the text model alone and then
// through a stream with a host attached. The table pairs what is written with what must be shown.
// Write returns the first position that changed, and the stream passes that position on to its
// host, which is what the last test observes.
struct TextCase {
    const char* name;
    std::string written;
    std::string shown;
};

TEST(ConsoleText, AppliesTheConsoleRules) {
    const TextCase cases[] = {
        {"tab from column 1 reaches 10", "A\tB", "A         B"},
        {"tab from column 0 reaches 10", "\tB", "          B"},
        {"tab from column 8 reaches 10", "ABCDEFGH\tX", "ABCDEFGH  X"},
        {"tab from column 9 reaches 20", "ABCDEFGHI\tX", "ABCDEFGHI           X"},
        {"tab counts from the last line feed", "long text\nA\tB", "long text\r\nA         B"},
        {"line feed becomes CR LF", "1\n2", "1\r\n2"},
        {"carriage return becomes CR LF", "1\r2", "1\r\n2"},
        {"a program's CR LF breaks the line twice", "-5\r\n", "-5\r\n\r\n"},
        {"backspace removes the last character", "abc\bd", "abd"},
        {"backspace at the start of a line stays", "ab\n\bc", "ab\r\nc"},
        {"backspace on an empty console does nothing", "\b\bx", "x"},
        {"other control and high bytes are kept", "\x01\xC8", "\x01\xC8"},
        {"a tab counts characters, not bytes", "Gr\xC3\xBC\xC3\x9F" "e\tX", "Gr\xC3\xBC\xC3\x9F" "e     X"},
        // Each ill-formed piece is one U+FFFD on the screen and takes one column, a stray continuation byte too.
        {"a stray continuation byte takes a column", "A\x80\tX", "A\x80        X"},
        {"a broken-off character takes one column", "\xE2\x82" "A\tX", "\xE2\x82" "A        X"},
    };
    for (const TextCase& c : cases) {
        ConsoleText text;
        text.Write(c.written);
        EXPECT_EQ(text.Text(), c.shown) << c.name;
    }
}

TEST(ConsoleText, ReportsWhereTheTextChanged) {
    ConsoleText text;
    EXPECT_EQ(text.Write("abc"), 0u);
    // The position is an index into the whole text so far, not into the string just written: "d"
    // lands behind "abc" at 3.
    EXPECT_EQ(text.Write("d"), 3u);
    EXPECT_EQ(text.Write("\b\bX"), 2u);   // two removed, then one appended
    EXPECT_EQ(text.Text(), "abX");
}

TEST(ConsoleStream, WritesShowThroughTheHostAndTheFinalKeyEchoes) {
    ConsoleStream console;
    FakeHost host(&console);
    console.SetHost(&host);
    console.Write("ab", 2);
    console.PutC('\n');
    host.Type("k");
    EXPECT_EQ(console.GetC(), 0);
    EXPECT_EQ(console.Text().Text(), "ab\r\nk");
    // The third entry is 4, not 3, because the line feed was stored as CR LF.
    EXPECT_EQ(host.changes, (std::vector<std::size_t>{0, 2, 4}));
}

}  // namespace
