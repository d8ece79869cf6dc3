// The console's line editor: typed characters, backspace and Enter into a buffer of a given size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeHost.h"
#include "runner/ConsoleStream.h"

namespace {

// Types `typed` one character per pump and reads one line into a buffer of `size` bytes.
std::string ReadLineAfterTyping(const std::string& typed, int size, ConsoleStream& console) {
    // Declared after the caller's console and destroyed before it, so the console must let go of
    // this host before returning.
    FakeHost host(&console);
    console.SetHost(&host);
    host.Type(typed);
    // The filler makes a missing terminator visible, as find would then return npos and the whole
    // buffer would be compared.
    std::string buffer(static_cast<std::size_t>(size), '#');
    console.Read(buffer.data(), size);
    console.SetHost(nullptr);
    return buffer.substr(0, buffer.find('\0'));
}

TEST(LineEditor, EditsTheLineAndEchoesIt) {
    ConsoleStream console;
    // Backspace removes the b from both the buffer and the shown text, so the two checks differ
    // only in how the line end is written.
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
    // Bytes are judged as UTF-8 sequences: E2 82 is cut short by "b" and dropped while "b" is
    // kept, and a lone BC or FF is dropped too. C8 (200) opens a two-byte character that "2" does
    // not complete. When "par" runs out, the pump returns false and the read ends with what it
    // has, without a line feed.
    for (const Case& c : cases) {
        ConsoleStream console;
        EXPECT_EQ(ReadLineAfterTyping(c.typed, c.size, console), c.line) << c.name;
    }
}

TEST(LineEditor, EchoesAndErasesWholeCharactersAndTellsTheHostItIsTyping) {
    ConsoleStream console;
    FakeHost host(&console);
    console.SetHost(&host);
    // The backspace must take all three bytes of the euro sign and leave the two bytes of the
    // character before it.
    host.Type("\xC3\xBC\xE2\x82\xAC\bx\r");
    char buffer[16] = {};
    console.Read(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "\xC3\xBCx\n");
    EXPECT_EQ(console.Text().Text(), "\xC3\xBCx\r\n");
    // The host is told once at the start and once at the end.
    EXPECT_EQ(host.typing, (std::vector<bool>{true, false}));
}

TEST(LineEditor, BackspaceNeverEatsEarlierOutput) {
    ConsoleStream console;
    console.Write("? ", 2);
    // Three backspaces on an empty line reach neither the prompt nor its trailing space.
    ReadLineAfterTyping("\b\b\bn\r", 250, console);
    EXPECT_EQ(console.Text().Text(), "? n\r\n");
}

TEST(LineEditor, ReadsCharactersTypedAheadBeforePumping) {
    ConsoleStream console;
    FakeHost host(&console);
    console.SetHost(&host);
    // Filling the ring directly stands for keys pressed before the program asked for input.
    for (char c : std::string("7\r")) console.Ring().Put(static_cast<uint8_t>(c));
    char buffer[8] = {};
    console.Read(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "7\n");
    EXPECT_EQ(host.pumps, 0);
}

}  // namespace
