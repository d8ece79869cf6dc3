// The console's text model, the line editor over typed characters, and the ring they arrive in.
#include <gtest/gtest.h>

#include <string>

#include "FakeHost.h"
#include "runner/CharRing.h"
#include "runner/ConsoleStream.h"
#include "runner/ConsoleText.h"
#include "runner/KeyStateTable.h"

namespace {

// Drives the console from its parts up to the whole stream. Text written to the stream passes
// through the text model, which applies tabs, line ends and backspace and reports the first
// changed position to the host. Typed characters travel the other way: the host's pump puts them
// into the ring, and the line editor takes them out, echoes them and fills the caller's buffer. A
// FakeHost supplies the typing and records the calls, so a host has to be attached before a read
// that needs pumping.
struct TextCase {
    const char* name;
    std::string written;
    std::string shown;
};

TEST(ConsoleText, AppliesTheConsoleRules) {
    // Tab stops are ten columns apart, but a tab adds at least two spaces: from column 8 it
    // reaches 10, from column 9 it skips to 20. "Grüße" is 5 characters in 7 bytes, so its tab
    // adds 5 spaces, not 3. The literals are split before "e" because a hex escape would take that
    // letter as another digit.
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
    };
    for (const TextCase& c : cases) {
        // A new text for each case, since the column and the characters left by one case would
        // change the next.
        ConsoleText text;
        text.Write(c.written);
        EXPECT_EQ(text.Text(), c.shown) << c.name;
    }
}

TEST(ConsoleText, ReportsWhereTheTextChanged) {
    ConsoleText text;
    EXPECT_EQ(text.Write("abc"), 0u);
    EXPECT_EQ(text.Write("d"), 3u);
    EXPECT_EQ(text.Write("\b\bX"), 2u);   // two removed, then one appended
    EXPECT_EQ(text.Text(), "abX");
}

TEST(CharRing, HoldsAtMost1023UnreadCharacters) {
    CharRing ring;
    int stored = 0;
    // 1100 puts against room for 1023 means 77 are refused. The refused ones are the newest: the
    // first Take below still yields 0, so nothing unread is overwritten.
    for (int i = 0; i < 1100; ++i) stored += ring.Put(static_cast<uint8_t>(i)) ? 1 : 0;
    EXPECT_EQ(stored, 1023);
    uint8_t c = 0;
    ASSERT_TRUE(ring.Take(c));
    EXPECT_EQ(c, 0);
    EXPECT_TRUE(ring.Put('z'));   // one slot freed
    int left = 0;
    while (ring.Take(c)) ++left;
    // 1022 left after the first Take, plus the 'z'. The last, failing Take leaves c alone, so c
    // still holds 'z'.
    EXPECT_EQ(left, 1023);
    EXPECT_EQ(c, 'z');
}

TEST(KeyStateTable, UsesOnlyTheLowByteOfACode) {
    KeyStateTable keys;
    // 0x125 and 0x25 share the low byte 0x25 and so name the same entry.
    keys.Press(0x125);
    EXPECT_EQ(keys.State(0x25), 1);
    keys.Release(0x25);
    EXPECT_EQ(keys.State(0x125), 0);
}

// Types `typed` one character per pump and reads one line into a buffer of `size` bytes.
std::string ReadLineAfterTyping(const std::string& typed, int size, ConsoleStream& console) {
    FakeHost host(&console);
    console.SetHost(&host);
    host.Type(typed);
    // Filled with '#' so that a terminator the editor failed to write is noticed: the result would
    // then run on into the filler.
    std::string buffer(static_cast<std::size_t>(size), '#');
    console.Read(buffer.data(), size);
    // The host is local to this function while the console belongs to the caller, so it is
    // detached before it goes out of scope.
    console.SetHost(nullptr);
    return buffer.substr(0, buffer.find('\0'));
}

TEST(LineEditor, EditsTheLineAndEchoesIt) {
    ConsoleStream console;
    // Enter arrives as a carriage return, is stored as a single line feed and shows on the console
    // as CR LF.
    EXPECT_EQ(ReadLineAfterTyping("ab\bc\r", 250, console), "ac\n");
    EXPECT_EQ(console.Text().Text(), "ac\r\n");
}

TEST(LineEditor, KeepsWhatTheBufferCanHold) {
    struct Case {
        const char* name;
        std::string typed;
        int size;
        std::string line;
    } cases[] = {
        {"a long line keeps its first 249 characters", std::string(300, 'x') + "\r", 250, std::string(249, 'x')},
        {"a line that fits keeps its line feed", "12\r", 250, "12\n"},
        {"code 200 counts as nothing typed", "1\xC8" "2\r", 250, "12\n"},
        {"backspace at the line start removes nothing", "\b\bq\r", 250, "q\n"},
        {"control characters are part of the line", "a\tb\r", 250, "a\tb\n"},
        {"a one-byte buffer holds only the terminator", "abc\r", 1, ""},
        {"typing ends without Enter on a host with no more input", "par", 250, "par"},
        {"UTF-8 characters arrive whole", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\r", 250, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\n"},
        {"backspace removes a whole character", "a\xE2\x82\xAC\bb\r", 250, "ab\n"},
        {"a broken character counts as nothing typed", "a\xE2\x82" "b\xBC\xFF\r", 250, "ab\n"},
        {"the cut never splits a character", std::string(248, 'x') + "\xC3\xBC\r", 250, std::string(248, 'x')},
        {"a character that fits is kept", std::string(247, 'x') + "\xC3\xBC\r", 250, std::string(247, 'x') + "\xC3\xBC"},
    };
    // With 250 bytes, 249 are for text and one for the terminator. 248 x and a two-byte character
    // need 250, so the character is dropped whole and, once the line is cut, no line feed is added
    // either; with 247 x it fits exactly.
    for (const Case& c : cases) {
        ConsoleStream console;
        EXPECT_EQ(ReadLineAfterTyping(c.typed, c.size, console), c.line) << c.name;
    }
}

TEST(LineEditor, EchoesAndErasesWholeCharactersAndTellsTheHostItIsTyping) {
    ConsoleStream console;
    FakeHost host(&console);
    console.SetHost(&host);
    host.Type("\xC3\xBC\xE2\x82\xAC\bx\r");
    char buffer[16] = {};
    console.Read(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "\xC3\xBCx\n");
    EXPECT_EQ(console.Text().Text(), "\xC3\xBCx\r\n");
    // One call when the read begins and one when it ends, however many characters were typed.
    EXPECT_EQ(host.typing, (std::vector<bool>{true, false}));
}

TEST(LineEditor, BackspaceNeverEatsEarlierOutput) {
    ConsoleStream console;
    console.Write("? ", 2);
    // The text model would remove the prompt on a backspace, so the editor must not echo one when
    // its own line is empty.
    ReadLineAfterTyping("\b\b\bn\r", 250, console);
    EXPECT_EQ(console.Text().Text(), "? n\r\n");
}

TEST(LineEditor, ReadsCharactersTypedAheadBeforePumping) {
    ConsoleStream console;
    FakeHost host(&console);
    console.SetHost(&host);
    for (char c : std::string("7\r")) console.Ring().Put(static_cast<uint8_t>(c));
    char buffer[8] = {};
    console.Read(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "7\n");
    // Enter was already in the ring, so the read finishes without asking the host for events.
    EXPECT_EQ(host.pumps, 0);
}

TEST(ConsoleStream, WritesShowThroughTheHostAndTheFinalKeyEchoes) {
    ConsoleStream console;
    FakeHost host(&console);
    console.SetHost(&host);
    console.Write("ab", 2);
    console.PutC('\n');
    host.Type("k");
    // GetC waits for a key and echoes it, but returns 0 rather than the key's code.
    EXPECT_EQ(console.GetC(), 0);
    EXPECT_EQ(console.Text().Text(), "ab\r\nk");
    // "ab" changes the text from 0, the line feed adds two characters from 2, and the echoed key
    // lands at 4.
    EXPECT_EQ(host.changes, (std::vector<std::size_t>{0, 2, 4}));
}

}  // namespace
