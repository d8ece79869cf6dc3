// The console host's line input: one line of standard input, cut as the window's line editor cuts it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runner/StdioConsole.h"

namespace {

TEST(StdioConsole, ReadsOneLineCutAsTheLineEditorCutsIt) {
    const std::string longLine(300, 'x');
    const char* input = nullptr;
    // 247 x and a two-byte character fill 249 bytes; with one x more the character would be cut in two.
    const std::string umlaut = "\xC3\xBC";
    std::string text = "hi\n" + longLine + "\nnext\r\n" + std::string(247, 'x') + umlaut + "\n" +
                       std::string(248, 'x') + umlaut + "\nlast";
    input = text.c_str();
    FILE* in = fmemopen(const_cast<char*>(input), text.size(), "r");
    ASSERT_NE(nullptr, in);
    StdioConsole console(in, nullptr);
    char buffer[250];
    const std::string expected[] = {"hi\n", std::string(249, 'x'), "next\n", std::string(247, 'x') + umlaut,
                                    std::string(248, 'x'), "last", ""};
    for (const auto& e : expected) {
        console.Read(buffer, sizeof buffer);
        EXPECT_EQ(e, std::string(buffer));
    }
    std::fclose(in);
}

// The end of input, as the machine sees it after each read: the first read that finds the input used up gets an
// empty text (programs may rely on it), the second one reports the end (Eof), which ends the run.
struct EndCase {
    const char* name;
    std::string input;
    std::vector<std::string> linesBeforeTheEnd;
};

TEST(StdioConsole, ReportsTheEndOfInputAtTheSecondReadThatFindsNothing) {
    const EndCase cases[] = {
        {"no input at all", "", {}},
        {"a last line with its line feed", "a\n", {"a\n"}},
        {"a last line without one", "a\nlast", {"a\n", "last"}},
        {"an empty line is a line", "\n\r\n", {"\n", "\n"}},
    };
    for (const EndCase& c : cases) {
        std::string text = c.input;
        FILE* in = text.empty() ? std::fopen("/dev/null", "r") : fmemopen(text.data(), text.size(), "r");
        ASSERT_NE(nullptr, in) << c.name;
        StdioConsole console(in, nullptr);
        char buffer[250];
        for (const std::string& line : c.linesBeforeTheEnd) {
            console.Read(buffer, sizeof buffer);
            EXPECT_EQ(line, std::string(buffer)) << c.name;
            EXPECT_EQ(0, console.Eof()) << c.name;
        }
        console.Read(buffer, sizeof buffer);
        EXPECT_EQ("", std::string(buffer)) << c.name;
        EXPECT_EQ(0, console.Eof()) << c.name << ": the first read at the end only gets an empty text";
        console.Read(buffer, sizeof buffer);
        EXPECT_NE(0, console.Eof()) << c.name;
        std::fclose(in);
    }
}

}  // namespace
