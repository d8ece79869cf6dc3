// The console host's line input: one line of standard input, cut as the window's line editor cuts it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

}  // namespace
