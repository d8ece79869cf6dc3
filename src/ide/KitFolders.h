#pragma once
// Where the build finds the kit's library files and puts its shared temporary file.
//
// The library folders "stdlib" (*.LIB) and "function" (*.BAS) sit beside the executable in a build tree, or in
// ../share/kestrel/ of an installed kit: each folder is taken from the first of those places where it exists (beside
// the executable when neither has it, so a missing file is reported at the path the user expects).
// tmp.a goes beside the executable of a build tree when that folder is writable. An installed kit (library folders
// only in ../share/kestrel) or an unwritable folder puts it into $XDG_CACHE_HOME/kestrel (default ~/.cache/kestrel),
// which is created when missing. Without a home (HOME unset, empty or relative) it goes into a private folder of
// the user's under the system's temporary folder ($TMPDIR or /tmp, kestrel-UID, mode 0700, checked), never into
// the installation.
#include <string>

struct KitFolders {
    std::string stdlibFolder;   // holds the *.LIB files
    std::string functionFolder; // holds the *.BAS files
    std::string tempFolder;     // where tmp.a is written

    // The folders for an executable that lives in `exeFolder`.
    static KitFolders ForExecutableIn(const std::string& exeFolder);
    // The folder of the running executable (from /proc/self/exe); "." when it cannot be told.
    static std::string ExecutableFolder();
};
