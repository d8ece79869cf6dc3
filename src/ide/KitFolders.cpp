#include "ide/KitFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "ide/BuildPaths.h"

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string LibraryFolder(const std::string& exeFolder, const char* name) {
    std::string beside = exeFolder + "/" + name;
    std::string installed = exeFolder + "/../share/kestrel/" + name;
    if (!IsFolder(beside) && IsFolder(installed)) return installed;
    return beside;
}

// The user's cache folder for the kit, created when missing; "" when there is no place to put it.
std::string CacheFolder() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.cache";
    else
        return std::string();
    std::string folder = base + "/kestrel";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

} // namespace

KitFolders KitFolders::ForExecutableIn(const std::string& exeFolder) {
    KitFolders k;
    k.stdlibFolder = LibraryFolder(exeFolder, "stdlib");
    k.functionFolder = LibraryFolder(exeFolder, "function");
    k.tempFolder = exeFolder;
    if (access(exeFolder.c_str(), W_OK) != 0) {
        std::string cache = CacheFolder();
        if (!cache.empty()) k.tempFolder = cache;
    }
    return k;
}

std::string KitFolders::ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return FolderOfPath(exe.string());
}
