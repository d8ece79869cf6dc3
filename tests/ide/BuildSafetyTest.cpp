// Builds that share working files or stand next to user files: concurrent builds take turns and each image holds
// its own program; no build writes over its source; a linked tmp.cod is replaced; a compiled program with a
// comment longer than the assembler's line limit still assembles.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "ide/BuildPipeline.h"

namespace {

using namespace idetest;

class BuildSafety : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(m_scratch / "kit"); }

    // One Compile command, as the IDE runs it for a document saved at `source`.
    bool Build(const std::string& source, RecordingHost& host) {
        host.m_sourcePath = source;
        CBuildPipeline pipeline(m_folders, host);
        return pipeline.Compile(host);
    }
    bool Build(const std::string& source) {
        RecordingHost host;
        return Build(source, host);
    }
    static std::string ImageOf(const std::string& source) {
        return source.substr(0, source.size() - 4) + ".bin";
    }

    ScratchFolder m_scratch{"safety"};
    KitFolders m_folders = FixtureFolders(m_scratch / "kit");
};

// Many builds at once, as separate processes sharing tmp.a (and, in one folder, tmp.cod): half print AAA, half
// BBB. Each image must be exactly the image of its own program, built alone.
TEST_F(BuildSafety, ConcurrentBuildsEachKeepTheirOwnProgram) {
    const std::string programs[2] = {"PRINT \"AAA\"\n", "PRINT \"BBB\"\n"};
    std::string alone[2];
    for (int p = 0; p < 2; ++p) {
        std::string source = m_scratch / ("alone" + std::to_string(p) + ".bas");
        WriteBytes(source, programs[p]);
        ASSERT_TRUE(Build(source));
        alone[p] = ReadBytes(ImageOf(source));
    }

    constexpr int kPairs = 12;
    std::vector<std::string> sources;
    for (int i = 0; i < kPairs; ++i) {
        fs::create_directories(m_scratch / ("own" + std::to_string(i)));
        sources.push_back(m_scratch / ("shared/a" + std::to_string(i) + ".bas"));  // same folder: tmp.cod shared
        sources.push_back(m_scratch / ("shared/b" + std::to_string(i) + ".bas"));
        sources.push_back(m_scratch / ("own" + std::to_string(i) + "/a.bas"));      // folders of their own
        sources.push_back(m_scratch / ("own" + std::to_string(i) + "/b.bas"));
    }
    fs::create_directories(m_scratch / "shared");
    for (size_t s = 0; s < sources.size(); ++s) WriteBytes(sources[s], programs[s % 2]);

    std::vector<pid_t> children;
    for (const std::string& source : sources) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(Build(source) ? 0 : 1);
        children.push_back(child);
    }
    for (size_t s = 0; s < sources.size(); ++s) {
        int status = 0;
        ASSERT_EQ(waitpid(children[s], &status, 0), children[s]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << sources[s] << " failed to build";
        EXPECT_EQ(ReadBytes(ImageOf(sources[s])), alone[s % 2]) << sources[s] << " holds another program";
    }
}

// The source itself as one of the build's outputs is refused before anything is written; the file is intact.
TEST_F(BuildSafety, BuildWhoseOutputIsItsSourceIsRefused) {
    fs::create_directories(m_scratch / "linked");
    WriteBytes(m_scratch / "linked/real.bas", "PRINT 1\n");
    fs::create_symlink(m_scratch / "linked/real.bas", m_scratch / "linked/prog.bin");
    const struct {
        std::string source, output;
    } cases[] = {
        {m_scratch / "tmp.cod", m_scratch / "tmp.cod"},          // the VAsm file of the folder
        {m_scratch / "x.bin", m_scratch / "x.bin"},              // named like its own image
        {m_scratch / "kit/tmp.a", m_scratch / "kit/tmp.a"},      // the gathering file
        {m_scratch / "linked/prog.bin", m_scratch / "linked/prog.bin"},  // a link named like its image
    };
    for (const auto& c : cases) {
        if (!fs::is_symlink(c.source)) WriteBytes(c.source, "PRINT 1\n");
        RecordingHost host;
        EXPECT_FALSE(Build(c.source, host)) << c.source;
        EXPECT_EQ(host.calls, (std::vector<std::string>{"save: " + c.source,
                                                        "box: 输出文件就是源文件本身,拒绝编译: " + c.output}));
        EXPECT_EQ(ReadBytes(c.source), "PRINT 1\n") << c.source;
    }
    EXPECT_TRUE(fs::is_symlink(m_scratch / "linked/prog.bin"));
}

// A tmp.cod that is a link to a user's file is replaced by the build's own file; the user's file stays as it was.
TEST_F(BuildSafety, LinkedTmpCodIsReplacedNotWrittenThrough) {
    WriteBytes(m_scratch / "notes.txt", "my notes\n");
    fs::create_symlink(m_scratch / "notes.txt", m_scratch / "tmp.cod");
    WriteBytes(m_scratch / "prog.bas", "PRINT 1\n");
    ASSERT_TRUE(Build(m_scratch / "prog.bas"));
    EXPECT_EQ(ReadBytes(m_scratch / "notes.txt"), "my notes\n");
    EXPECT_FALSE(fs::is_symlink(m_scratch / "tmp.cod"));
    EXPECT_NE(ReadBytes(m_scratch / "tmp.cod").find("EXIT"), std::string::npos);
}

// 16,400 terms: the compiler's "; Flush stack:" comment line is longer than the assembler's 65,535-character
// limit for a line. The comment stays in tmp.cod as it is, and the program assembles.
TEST_F(BuildSafety, ExpressionWithAVeryLongFlushCommentAssembles) {
    std::string expression = "1";
    for (int i = 1; i < 16400; ++i) expression += "+1";
    WriteBytes(m_scratch / "sum.bas", "A = " + expression + "\nPRINT A\n");
    EXPECT_TRUE(Build(m_scratch / "sum.bas"));
    std::string vasm = ReadBytes(m_scratch / "tmp.cod");
    size_t comment = vasm.find("; Flush stack:");
    ASSERT_NE(comment, std::string::npos);
    EXPECT_GT(vasm.find('\n', comment) - comment, 65535u);
}

}  // namespace
