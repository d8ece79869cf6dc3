// Writing a user's file: it holds the old bytes or the new ones, keeps its mode, owner and other names, and a
// failure says why.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ide/SafeFileWrite.h"

namespace {

// These tests call WriteFileSafely on files in a fresh folder under /tmp and then ask the disk
// what happened: Read gives the bytes, stat and lstat give mode, owner and kind, and FilesIn
// counts what lies in the folder. SetUp makes the folder, and TearDown removes it after lifting
// any file system that MountSmallFileSystem laid over it. Where root or a mount is needed and not
// granted, a test skips, ends early or expects a refusal instead.
class SafeFileWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the six X's, so this must be a writable array and not
        // a pointer to a literal.
        char folder[] = "/tmp/kestrel-safe-write-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_folder = folder;
    }
    void TearDown() override {
        // The unmount comes first: rm cannot remove a folder that is still a mount point, nor
        // empty one that was remounted read-only.
        if (m_mounted) ::umount(m_folder.c_str());
        std::string command = "rm -rf '" + m_folder + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }
    // A tiny file system of its own over the folder; false where this process may not mount one.
    bool MountSmallFileSystem(const char* options) {
        // The mount hides files already in the folder until it is lifted, so tests write their
        // files after it.
        m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, options) == 0;
        return m_mounted;
    }
    std::string m_folder;
    bool m_mounted = false;
};

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    bytes << in.rdbuf();
    return bytes.str();
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Tries 0 to 9 until the shell's count agrees, so 10 stands for ten or more. ls -A counts names
// that begin with a dot too, so a hidden temporary file would show.
size_t FilesIn(const std::string& folder) {
    std::string command = "test $(ls -A '" + folder + "' | wc -l) -eq ";
    for (size_t n = 0; n < 10; ++n)
        if (std::system((command + std::to_string(n)).c_str()) == 0) return n;
    return 10;
}

TEST_F(SafeFileWriteTest, ReplacesTheFileKeepingItsMode) {
    Write(Path("prog.bas"), "old");
    ::chmod(Path("prog.bas").c_str(), 0640);
    const SafeWriteResult result = WriteFileSafely(Path("prog.bas"), "PRINT 1\n");
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(Read(Path("prog.bas")), "PRINT 1\n");
    struct stat info {};
    ::stat(Path("prog.bas").c_str(), &info);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(FilesIn(m_folder), 1u); // no temporary file is left
}

TEST_F(SafeFileWriteTest, AReadOnlyFileStaysReadOnlyOrIsRefused) {
    Write(Path("locked.bas"), "old");
    ::chmod(Path("locked.bas").c_str(), 0444);
    const SafeWriteResult result = WriteFileSafely(Path("locked.bas"), "new");
    struct stat info {};
    ::stat(Path("locked.bas").c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    // Only a process that may write any file (root) writes it; anyone else is told why.
    if (::geteuid() == 0) {
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(Read(Path("locked.bas")), "new");
    } else {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, "Permission denied");
        EXPECT_EQ(Read(Path("locked.bas")), "old");
    }
}

TEST_F(SafeFileWriteTest, AnotherUsersFileStaysTheirs) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may write another user's file";
    Write(Path("theirs.bas"), "old");
    // With an owner other than root, a replacement file that root created and did not hand over
    // would show up as uid 0.
    ASSERT_EQ(::chown(Path("theirs.bas").c_str(), 65534, 65534), 0);
    ASSERT_TRUE(WriteFileSafely(Path("theirs.bas"), "new").ok);
    struct stat info {};
    ::stat(Path("theirs.bas").c_str(), &info);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
}

TEST_F(SafeFileWriteTest, EveryNameOfAHardLinkedFileSeesTheNewText) {
    Write(Path("a.bas"), "old text");
    ASSERT_EQ(::link(Path("a.bas").c_str(), Path("b.bas").c_str()), 0);
    // Renaming a new file over a.bas would leave b.bas with the old text. The new text is also
    // shorter: written in place without cutting the file, it would read "new text".
    ASSERT_TRUE(WriteFileSafely(Path("a.bas"), "new").ok);
    EXPECT_EQ(Read(Path("a.bas")), "new");
    EXPECT_EQ(Read(Path("b.bas")), "new");
    EXPECT_EQ(FilesIn(m_folder), 2u);
}

TEST_F(SafeFileWriteTest, ALinkIsFollowedAndStays) {
    Write(Path("real.bas"), "old");
    // The target is relative to the link's own folder, not to the working directory of the test.
    ASSERT_EQ(::symlink("real.bas", Path("link.bas").c_str()), 0);
    ASSERT_TRUE(WriteFileSafely(Path("link.bas"), "new").ok);
    EXPECT_EQ(Read(Path("real.bas")), "new");
    struct stat info {};
    ::lstat(Path("link.bas").c_str(), &info);
    // lstat looks at the link itself, so a regular file put in its place would fail here.
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST_F(SafeFileWriteTest, ForcedModeMakesAPrivateFile) {
    SafeWriteOptions options;
    // The file does not exist yet, so there is no earlier mode to keep and 0600 has to come from
    // the options.
    options.forceMode = true;
    options.forcedMode = 0600;
    ASSERT_TRUE(WriteFileSafely(Path("j.journal"), "{}", options).ok);
    struct stat info {};
    ::stat(Path("j.journal").c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(SafeFileWriteTest, AFullDiskKeepsTheOldFileWhole) {
    if (!MountSmallFileSystem("size=64k")) GTEST_SKIP() << "cannot mount a small file system here";
    // Of 65536 bytes, 20000 and 40000 are taken, so at most 5536 are free and a second copy of
    // 30000 cannot fit. Overwriting in place would not fit either: 40000 + 30000 is 70000.
    const std::string old(20000, 'o');
    Write(Path("prog.bas"), old);
    Write(Path("filler"), std::string(40000, 'f'));
    const SafeWriteResult result = WriteFileSafely(Path("prog.bas"), std::string(30000, 'n'));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "No space left on device");
    EXPECT_EQ(Read(Path("prog.bas")), old);
    EXPECT_EQ(FilesIn(m_folder), 2u);
}

TEST_F(SafeFileWriteTest, FailuresNameTheirReason) {
    ::mkdir(Path("folder.bas").c_str(), 0755);
    // Both checks run before the mount, which would hide folder.bas.
    EXPECT_EQ(WriteFileSafely(Path("folder.bas"), "x").reason, "Is a directory");
    EXPECT_EQ(WriteFileSafely(Path("no such folder/prog.bas"), "x").reason, "No such file or directory");
    if (!MountSmallFileSystem("size=64k,mode=0755")) return;
    Write(Path("prog.bas"), "old");
    // A remount changes the mount that is there and keeps its files, so prog.bas must be written
    // before it, and one unmount in TearDown is still enough.
    ASSERT_EQ(::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    const SafeWriteResult result = WriteFileSafely(Path("prog.bas"), "new");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "Read-only file system");
    EXPECT_EQ(Read(Path("prog.bas")), "old");
}

} // namespace
