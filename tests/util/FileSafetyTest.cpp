// Files that several builds share or replace: whole-file replacement that survives a failed write, file identity
// that sees through names, and the lock that makes builds take turns.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "util/AtomicFile.h"
#include "util/FileIdentity.h"
#include "util/FileLock.h"

namespace {

namespace fs = std::filesystem;

class FileSafety : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("kestrel-files-" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::string At(const std::string& name) const { return (m_folder / name).string(); }
    static void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    size_t FilesInFolder() const { return static_cast<size_t>(std::distance(fs::directory_iterator(m_folder), {})); }

    fs::path m_folder;
};

TEST_F(FileSafety, AtomicWriteReplacesTheFileAndLeavesNothingElse) {
    Write(At("prog.bin"), "old image");
    fs::permissions(At("prog.bin"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteFileAtomically(At("prog.bin"), "new", 3));
    EXPECT_EQ(Read(At("prog.bin")), "new");
    EXPECT_EQ(fs::status(At("prog.bin")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FilesInFolder(), 1u);
}

// Past the file-size limit a write fails (SIGXFSZ ignored, as a build tool running under `ulimit -f` would see
// it): the previous image stays whole and no temporary file is left. Run in a child so the limit stays there.
TEST_F(FileSafety, FailedWriteKeepsThePreviousFile) {
    const std::string target = At("prog.bin");
    Write(target, "previous good image");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string big(100000, 'x');
        _exit(WriteFileAtomically(target, big.data(), big.size()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the write past the limit was reported as success";
    EXPECT_EQ(Read(target), "previous good image");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(FileSafety, AtomicWriteReplacesALinkNotTheFileItNames) {
    Write(At("user.txt"), "precious");
    fs::create_symlink(At("user.txt"), At("tmp.bin"));
    ASSERT_TRUE(WriteFileAtomically(At("tmp.bin"), "image", 5));
    EXPECT_FALSE(fs::is_symlink(At("tmp.bin")));
    EXPECT_EQ(Read(At("tmp.bin")), "image");
    EXPECT_EQ(Read(At("user.txt")), "precious");
}

TEST_F(FileSafety, OutputIsTheSourceByIdentityNotByName) {
    Write(At("x.bas"), "PRINT 1\n");
    Write(At("other.bas"), "PRINT 2\n");
    fs::create_hard_link(At("x.bas"), At("hard.bin"));
    fs::create_symlink(At("x.bas"), At("link.bas"));
    fs::create_symlink(At("x.bas"), At("link.cod"));
    const struct {
        std::string output, source;
        bool same;
    } cases[] = {
        {At("x.bas"), At("x.bas"), true},
        {At("x.bas"), (m_folder / "." / "x.bas").string(), true},
        {At("hard.bin"), At("x.bas"), true},          // a hard link is the same file
        {At("x.bas"), At("link.bas"), true},          // the source named through a link
        {At("link.bas"), At("link.bas"), true},       // replacing the link would lose the user's link
        {At("link.cod"), At("x.bas"), false},         // an output link is replaced, the source behind it kept
        {At("other.bas"), At("x.bas"), false},
        {At("missing.bin"), At("x.bas"), false},
        {At("x.bas"), At("missing.bas"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputWouldReplaceSource(c.output, c.source), c.same) << c.output << " <- " << c.source;
}

// The lock is exclusive across open files, so two holders (two builds) take turns; a link at the locked path is
// replaced by a file of its own. The second holder is a child forked before the first lock is taken (a child
// would otherwise share the parent's open file, and with it the lock).
TEST_F(FileSafety, LockIsExclusiveAndNeverFollowsALink) {
    Write(At("user.txt"), "precious");
    fs::create_symlink(At("user.txt"), At("tmp.cod"));
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte;
        close(go[1]);
        bool started = read(go[0], &byte, 1) == 1;
        CFileLock second;
        bool locked = started && second.Acquire(At("tmp.cod"));
        Write(At("second-holds-it"), "");
        _exit(locked ? 0 : 1);
    }
    close(go[0]);
    CFileLock first;
    ASSERT_TRUE(first.Acquire(At("tmp.cod")));
    EXPECT_FALSE(fs::is_symlink(At("tmp.cod")));
    EXPECT_EQ(Read(At("user.txt")), "precious");
    ASSERT_EQ(write(go[1], "g", 1), 1);
    close(go[1]);
    usleep(200 * 1000);
    EXPECT_FALSE(fs::exists(At("second-holds-it"))) << "the second holder did not wait for the first";
    first.Release();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::exists(At("second-holds-it")));
}

}  // namespace
