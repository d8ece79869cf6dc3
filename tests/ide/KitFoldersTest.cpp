// Where the build looks for library folders and puts tmp.a.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "ide/KitFolders.h"

namespace {

using namespace idetest;

// Each library folder is taken beside the executable when it is there, else from ../share/kestrel of an installed
// kit, and beside the executable again when neither exists (so a "not found" message names the expected place).
TEST(KitFolders, LibraryFoldersFallBackToTheInstalledShareFolder) {
    ScratchFolder scratch("folders");
    const std::string bin = scratch / "bin";
    const std::string share = scratch / "share/kestrel";
    fs::create_directories(bin + "/stdlib");
    fs::create_directories(share + "/stdlib");
    fs::create_directories(share + "/function");

    KitFolders k = KitFolders::ForExecutableIn(bin);
    EXPECT_EQ(k.stdlibFolder, bin + "/stdlib");
    EXPECT_EQ(k.functionFolder, bin + "/../share/kestrel/function");
    EXPECT_EQ(k.tempFolder, bin);

    fs::remove_all(share);
    EXPECT_EQ(KitFolders::ForExecutableIn(bin).functionFolder, bin + "/function");
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { m_had ? (void)setenv(m_name, m_old.c_str(), 1) : (void)unsetenv(m_name); }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

// An installed kit's bin/ is not writable: tmp.a then goes into the user's cache folder, made when missing.
// XDG_CACHE_HOME counts only when it is an absolute path; else the cache is ~/.cache.
TEST(KitFolders, TmpAGoesToTheUsersCacheWhenTheExecutablesFolderIsNotWritable) {
    ScratchFolder scratch("cache");
    const std::string readOnlyBin = scratch / "no-such-folder/bin";  // writable by nobody, root included
    const struct { const char* xdg; std::string expected; } cases[] = {
        {"xdg", scratch / "home/.cache/kestrel"},
        {"", scratch / "home/.cache/kestrel"},
        {nullptr, scratch / "xdg-abs/kestrel"},
    };
    ScopedEnv home("HOME", scratch / "home");
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_CACHE_HOME", c.xdg ? std::string(c.xdg) : scratch / "xdg-abs");
        EXPECT_EQ(KitFolders::ForExecutableIn(readOnlyBin).tempFolder, c.expected) << (c.xdg ? c.xdg : "absolute");
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
    const std::string writableBin = scratch / "bin";
    fs::create_directories(writableBin);
    EXPECT_EQ(KitFolders::ForExecutableIn(writableBin).tempFolder, writableBin);
}

// Where tmp.a goes, told by the layout around a writable bin/: a build tree has its library folders beside the
// executables and keeps tmp.a there; an installed kit (libraries only in ../share/kestrel) uses the user's cache
// even when bin/ is writable, as /usr/bin is for the superuser.
TEST(KitFolders, TmpAOfAnInstalledKitGoesToTheUsersCacheEvenWhenBinIsWritable) {
    const struct { const char* name; const char* libraryFolder; bool inCache; } layouts[] = {
        {"build tree", "bin/stdlib", false},
        {"installed prefix", "share/kestrel/stdlib", true},
        {"bare folder", nullptr, false},
    };
    for (const auto& layout : layouts) {
        ScratchFolder scratch("layout");
        const std::string bin = scratch / "bin";
        fs::create_directories(bin);
        if (layout.libraryFolder) fs::create_directories(scratch / layout.libraryFolder);
        ScopedEnv home("HOME", scratch / "home");
        ScopedEnv xdg("XDG_CACHE_HOME", "");
        const std::string expected = layout.inCache ? scratch / "home/.cache/kestrel" : bin;
        EXPECT_EQ(KitFolders::ForExecutableIn(bin).tempFolder, expected) << layout.name;
    }
}

// Without a home (cron, systemd, env -i: HOME unset, empty or relative) an installed kit puts tmp.a into a private
// folder under $TMPDIR, never into its own bin/. A folder of that name that is open to others, or a link, is passed
// over for the next name.
TEST(KitFolders, WithoutAHomeTmpAGoesToAPrivateTemporaryFolder) {
    ScratchFolder scratch("nohome");
    const std::string bin = scratch / "bin";
    fs::create_directories(bin);
    fs::create_directories(scratch / "share/kestrel/stdlib");
    fs::create_directories(scratch / "tmp");
    ScopedEnv tmpdir("TMPDIR", scratch / "tmp");
    ScopedEnv xdg("XDG_CACHE_HOME", "");
    const std::string own = scratch / ("tmp/kestrel-" + std::to_string(geteuid()));
    const struct { const char* home; } cases[] = {{nullptr}, {""}, {"relative/home"}};
    for (const auto& c : cases) {
        ScopedEnv home("HOME", c.home ? c.home : "");
        if (!c.home) unsetenv("HOME");
        EXPECT_EQ(KitFolders::ForExecutableIn(bin).tempFolder, own) << (c.home ? c.home : "unset");
    }
    struct stat info;
    ASSERT_EQ(lstat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, geteuid());

    // Someone else's doing: the first name open to everyone, the second a link to it.
    chmod(own.c_str(), 0777);
    fs::create_symlink(own, own + "-2");
    ScopedEnv home("HOME", "");
    EXPECT_EQ(KitFolders::ForExecutableIn(bin).tempFolder, own + "-3");
    EXPECT_FALSE(fs::is_directory(bin + "/tmp.a"));
}

TEST(KitFolders, ExecutableFolderIsWhereTheTestRuns) {
    EXPECT_TRUE(fs::exists(KitFolders::ExecutableFolder() + "/ide_tests"));
}

} // namespace
