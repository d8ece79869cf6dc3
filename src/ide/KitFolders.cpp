#include "ide/KitFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "ide/BuildPaths.h"

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string SharedFolder(const std::string& exeFolder) { return exeFolder + "/../share/kestrel"; }

std::string LibraryFolder(const std::string& exeFolder, const char* name) {
    std::string beside = exeFolder + "/" + name;
    std::string installed = SharedFolder(exeFolder) + "/" + name;
    if (!IsFolder(beside) && IsFolder(installed)) return installed;
    return beside;
}

// A build tree copies the library folders beside its executables; an installed kit keeps them in ../share/kestrel.
bool RunsFromInstalledPrefix(const std::string& exeFolder) {
    return !IsFolder(exeFolder + "/stdlib") && IsFolder(SharedFolder(exeFolder));
}

bool IsWritableFolder(const std::string& path) { return access(path.c_str(), W_OK) == 0; }

// The user's cache folder for the kit, created when missing; "" when there is no home to put it in (HOME unset,
// empty or relative, as under cron or env -i).
std::string CacheFolder() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        base = std::string(home) + "/.cache";
    else
        return std::string();
    std::string folder = base + "/kestrel";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

bool IsPrivateFolder(const std::string& folder) {
    struct stat info;
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

// A folder of the user's own under the system's temporary folder ($TMPDIR, else /tmp): kestrel-UID, mode 0700.
// One that is a link, another user's or open to others is passed over (someone may have put it there first) for
// kestrel-UID-2 and on; when none is usable the answer is a path where nothing can be created, so the build fails
// and names it instead of writing where others can.
std::string PrivateTemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/kestrel-" + std::to_string(geteuid());
    for (int n = 1; n <= 10; ++n) {
        std::string folder = n == 1 ? base : base + "-" + std::to_string(n);
        mkdir(folder.c_str(), 0700);
        if (IsPrivateFolder(folder)) return folder;
    }
    return "/dev/null/kestrel";
}

} // namespace

KitFolders KitFolders::ForExecutableIn(const std::string& exeFolder) {
    KitFolders k;
    k.stdlibFolder = LibraryFolder(exeFolder, "stdlib");
    k.functionFolder = LibraryFolder(exeFolder, "function");
    k.tempFolder = exeFolder;
    // An installed bin/ (/usr/bin) is no place for a scratch file even when the superuser may write there.
    if (RunsFromInstalledPrefix(exeFolder) || !IsWritableFolder(exeFolder)) {
        std::string cache = CacheFolder();
        k.tempFolder = cache.empty() ? PrivateTemporaryFolder() : cache;
    }
    return k;
}

std::string KitFolders::ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return FolderOfPath(exe.string());
}
