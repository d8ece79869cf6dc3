// The command line's view of a build: every list line and message-box text as one line, oldest first.
#include <gtest/gtest.h>

#include <cstdio>

#include "TestSupport.h"
#include "ide/BuildPipeline.h"
#include "ide/ConsoleBuildHost.h"

namespace {

using namespace idetest;

std::string BuildOnConsole(const std::string& sourcePath, const KitFolders& folders) {
    std::FILE* out = std::tmpfile();
    CConsoleBuildHost host(out);
    host.m_sourcePath = sourcePath;
    CBuildPipeline(folders, host).Compile(host);
    std::string text(static_cast<size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    text.resize(std::fread(text.data(), 1, text.size(), out));
    std::fclose(out);
    return text;
}

TEST(ConsoleBuildHost, PrintsTheBuildInTheOrderItHappened) {
    ScratchFolder scratch("console");
    const KitFolders folders = FixtureFolders(scratch.path);
    const std::string source = scratch / "hello.bas";
    const std::string before = "PRINT \"hi\"\n";
    WriteBytes(source, before);

    EXPECT_EQ(BuildOnConsole(source, folders), "开始编译文件 " + source + "\n编译成功...OK!\n链接成功...OK!\n生成目标文件:" +
                                                    scratch.path + "/hello.bin成功!...OK\n");
    EXPECT_EQ(ReadBytes(source), before);   // the source on disk is the document: it is not rewritten
    EXPECT_EQ(BuildOnConsole(scratch / "absent.bas", folders), "打开文件错误!\n");
}

} // namespace
