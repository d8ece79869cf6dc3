// Where the build looks for library folders and puts tmp.a.
#include <gtest/gtest.h>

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

TEST(KitFolders, ExecutableFolderIsWhereTheTestRuns) {
    EXPECT_TRUE(fs::exists(KitFolders::ExecutableFolder() + "/ide_tests"));
}

} // namespace
