// kestrel: the IDE. `kestrel --build SRC` runs its Compile command headless on the file SRC.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "ide/BuildPipeline.h"
#include "ide/ConsoleBuildHost.h"
#include "ide/KitFolders.h"
#include "util/GlobalStreams.h"

#ifdef KESTREL_IDE_WINDOW
#include "IdeWindowStart.h"
#endif

namespace {

const char kUsage[] =
    "usage: kestrel --build SRC   compile the BASIC source SRC into SRC's base name + .bin\n"
    "       kestrel [FILE]        open the IDE, with FILE in its editor\n"
    "       kestrel --help | --version\n"
    "\n"
    "--build prints the build's messages on stdout and the compiler's diagnostics on stderr;\n"
    "it exits with 0 when the program image file was written, else 1. Library files named by\n"
    "USE lines come from the stdlib/ and function/ folders beside this program.\n";

// The document's source path is absolute, so the build's files land beside the source whatever the current folder.
std::string AbsolutePath(const char* path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? std::string(path) : absolute.lexically_normal().string();
}

int Build(const char* source) {
    CStdioWriteStream diagnostics(stderr);
    g_diagOut.SetRedirect(&diagnostics);
    CConsoleBuildHost host(stdout);
    host.m_sourcePath = AbsolutePath(source);
    CBuildPipeline pipeline(KitFolders::ForExecutableIn(KitFolders::ExecutableFolder()), host);
    bool written = pipeline.Compile(host);
    g_diagOut.SetRedirect(nullptr);
    return written ? 0 : 1;
}

int StartWindow(int argc, char** argv) {
#ifdef KESTREL_IDE_WINDOW
    return RunIdeWindow(argc, argv);
#else
    (void)argc;
    (void)argv;
    std::fputs("kestrel: this build has no window (Qt 6 was not found); use kestrel --build SRC\n", stderr);
    return 1;
#endif
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && !std::strcmp(argv[1], "--version")) {
        std::puts("kestrel (Kestrel) 1.0");
        return 0;
    }
    if (argc >= 2 && !std::strcmp(argv[1], "--build")) {
        if (argc != 3 || !*argv[2]) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        return Build(argv[2]);
    }
    return StartWindow(argc, argv);
}
