// Builds that share working files or stand next to user files: concurrent builds take turns and each image holds
// its own program; no build writes over its source; a linked tmp.cod is replaced; a compiled program with a
// comment longer than the assembler's line limit still assembles.
#include <gtest/gtest.h>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "ide/BuildDiagnostics.h"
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

// A loop that keeps renaming a link to the user's file onto a working file while builds run: every build writes
// its own file through the descriptor its lock opened, so the user's file is never written, and every image holds
// the program. The same for a hard link of the user's file put there before the build: it is replaced, not filled.
TEST_F(BuildSafety, LinksSwappedInWhileBuildsRunAreNeverWrittenThrough) {
    WriteBytes(m_scratch / "prog.bas", "PRINT \"AAA\"\n");
    ASSERT_TRUE(Build(m_scratch / "prog.bas"));
    const std::string image = ReadBytes(m_scratch / "prog.bin");
    for (const std::string& target : {m_scratch / "tmp.cod", m_scratch / "kit/tmp.a"}) {
        SCOPED_TRACE(target);
        WriteBytes(m_scratch / "victim.txt", "precious\n");
        pid_t swapper = fork();
        ASSERT_GE(swapper, 0);
        if (swapper == 0) {
            const std::string link = target + ".link";
            for (;;) {
                unlink(link.c_str());
                if (symlink((m_scratch / "victim.txt").c_str(), link.c_str()) == 0) rename(link.c_str(), target.c_str());
            }
        }
        // A build that finds its file swapped under it may refuse (a slow machine widens the window); one that
        // reports success has written its own files, and nothing is ever written through the link.
        int built = 0;
        for (int i = 0; i < 30; ++i) {
            if (!Build(m_scratch / "prog.bas")) continue;
            ++built;
            EXPECT_EQ(ReadBytes(m_scratch / "prog.bin"), image);
        }
        EXPECT_GT(built, 0);
        kill(swapper, SIGKILL);
        waitpid(swapper, nullptr, 0);
        EXPECT_EQ(ReadBytes(m_scratch / "victim.txt"), "precious\n");

        unlink(target.c_str());
        ASSERT_EQ(link((m_scratch / "victim.txt").c_str(), target.c_str()), 0);
        EXPECT_TRUE(Build(m_scratch / "prog.bas"));
        EXPECT_EQ(ReadBytes(m_scratch / "victim.txt"), "precious\n");
        EXPECT_EQ(fs::hard_link_count(target), 1u);
    }
}

// A symbolic link already at any output name is replaced by the build's own file, never followed.
TEST_F(BuildSafety, LinksAtEveryOutputNameAreReplaced) {
    WriteBytes(m_scratch / "prog.bas", "PRINT 1\n");
    for (const char* output : {"tmp.cod", "kit/tmp.a", "prog.bin", "prog.map", "tmp.map"}) {
        SCOPED_TRACE(output);
        WriteBytes(m_scratch / "victim.txt", "precious\n");
        fs::remove(m_scratch / output);
        fs::create_symlink(m_scratch / "victim.txt", m_scratch / output);
        EXPECT_TRUE(Build(m_scratch / "prog.bas"));
        EXPECT_FALSE(fs::is_symlink(m_scratch / output));
        EXPECT_EQ(ReadBytes(m_scratch / "victim.txt"), "precious\n");
    }
}

// Leftovers of an image write that was killed (NAME.bin.tmpPID-N of a process that is gone) are removed by the
// next build; those of a live process, or of another name, are not.
TEST_F(BuildSafety, LeftoversOfKilledWritesAreRemoved) {
    WriteBytes(m_scratch / "prog.bas", "PRINT 1\n");
    pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string dead = m_scratch / ("prog.bin.tmp" + std::to_string(gone) + "-0");
    const std::string live = m_scratch / ("prog.bin.tmp" + std::to_string(getppid()) + "-3");
    const std::string other = m_scratch / ("other.bin.tmp" + std::to_string(gone) + "-0");
    const std::string odd = m_scratch / ("prog.bin.tmp" + std::to_string(gone) + "-0-x");
    for (const std::string& file : {dead, live, other, odd}) WriteBytes(file, "half an image");
    EXPECT_TRUE(Build(m_scratch / "prog.bas"));
    EXPECT_FALSE(fs::exists(dead));
    for (const std::string& file : {live, other, odd}) EXPECT_TRUE(fs::exists(file)) << file;
}

// Run as an ordinary user (root may write anywhere): an output that cannot be written keeps the message it always
// had and adds a finding with the path and the system's reason.
TEST_F(BuildSafety, UnwritableOutputsAreNamedWithTheReason) {
    const passwd* nobody = getpwnam("nobody");
    if (getuid() != 0 || nobody == nullptr) GTEST_SKIP() << "needs root to run the build as the user nobody";
    const struct {
        const char* what;
        std::string folder;  // made read-only, or holds the read-only file
        std::string readOnlyFile;
        std::string finding;
        std::string message;
    } cases[] = {
        {"read-only tmp.cod", m_scratch / "a", "tmp.cod", "cannot write " + m_scratch / "a/tmp.cod: Permission denied",
         "line: 打开文件失败!"},
        {"read-only source folder", m_scratch / "b", "", "cannot write " + m_scratch / "b/tmp.cod: Permission denied",
         "line: 打开文件失败!"},
        {"unusable tmp.a folder", m_scratch / "c", "", "cannot write " + m_scratch / "c/kit/tmp.a: Permission denied",
         "box: 创建临时文件失败!"},
    };
    chmod(m_scratch.path.c_str(), 0755);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(c.folder + "/kit");
        WriteBytes(c.folder + "/prog.bas", "PRINT 1\n");
        if (!c.readOnlyFile.empty()) WriteBytes(c.folder + "/" + c.readOnlyFile, "");
        chown((c.folder + "/kit").c_str(), nobody->pw_uid, nobody->pw_gid);
        chmod((c.folder + "/kit").c_str(), std::string(c.what) == "unusable tmp.a folder" ? 0555 : 0755);
        chmod((c.folder + "/prog.bas").c_str(), 0644);
        chmod(c.folder.c_str(), c.readOnlyFile.empty() && std::string(c.what) != "unusable tmp.a folder" ? 0555 : 0755);
        if (!c.readOnlyFile.empty()) {
            chown(c.folder.c_str(), nobody->pw_uid, nobody->pw_gid);
            chmod((c.folder + "/" + c.readOnlyFile).c_str(), 0444);
        }
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(3);
            RecordingHost host;
            host.m_sourcePath = c.folder + "/prog.bas";
            KitFolders folders = FixtureFolders(c.folder + "/kit");
            CBuildPipeline pipeline(folders, host);
            bool built = pipeline.Compile(host);
            std::string report;
            for (const std::string& call : host.calls) report += call + "\n";
            for (const Diagnostic& d : pipeline.Diagnostics()) report += "finding: " + d.message + "\n";
            (void)!write(pipeFds[1], report.data(), report.size());
            _exit(built ? 1 : 0);
        }
        close(pipeFds[1]);
        std::string report;
        char block[4096];
        for (ssize_t got; (got = read(pipeFds[0], block, sizeof block)) > 0;) report.append(block, size_t(got));
        close(pipeFds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
        EXPECT_NE(report.find(c.message + "\n"), std::string::npos) << report;
        EXPECT_NE(report.find("finding: " + c.finding + "\n"), std::string::npos) << report;
        chmod(c.folder.c_str(), 0755);
    }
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
