// The console's line editor: typed characters, backspace and Enter into a buffer of a given size.
#include <gtest/gtest.h>

#include <string>

#include "FakeHost.h"
#include "runner/ConsoleStream.h"

namespace {

// Types `typed` one character per pump and reads one line into a buffer of `size` bytes.
std::string ReadLineAfterTyping(const std::string& typed, int size, ConsoleStream& console) {
    FakeHost host(&console);
    console.SetHost(&host);
    host.Type(typed);
    std::string buffer(static_cast<std::size_t>(size), '#');
    console.Read(buffer.data(), size);
    console.SetHost(nullptr);
    return buffer.substr(0, buffer.find('\0'));
}

TEST(LineEditor, EditsTheLineAndEchoesIt) {
    ConsoleStream console;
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
    };
    for (const Case& c : cases) {
        ConsoleStream console;
        EXPECT_EQ(ReadLineAfterTyping(c.typed, c.size, console), c.line) << c.name;
    }
}

TEST(LineEditor, BackspaceNeverEatsEarlierOutput) {
    ConsoleStream console;
    console.Write("? ", 2);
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
    EXPECT_EQ(host.pumps, 0);
}

}  // namespace
