// kestrel: the IDE. `kestrel --build SRC` runs its Compile command headless on the file SRC.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "dap/DapAdapters.h"
#include "debug/EmbeddedDebugRun.h"
#include "embedded/ConsoleEmbeddedOutput.h"
#include "embedded/flashfile/BoardImageCommand.h"
#include "embedded/link/DeviceCommands.h"
#include "ide/BuildDiagnostics.h"
#include "ide/BuildPipeline.h"
#include "ide/ConsoleBuildHost.h"
#include "ide/KitFolders.h"
#include "util/GlobalStreams.h"
#include "util/ToolProcess.h"
#include "ide/UserLanguage.h"
#include "lsp/LspStdio.h"

#ifdef KESTREL_IDE_WINDOW
#include "IdeWindowStart.h"
#include "ide/qt/IdeTranslation.h"
#endif

namespace {

const char kUsage[] =
    "usage: kestrel --build [--quiet] [--lang zh|en] SRC\n"
    "                                       compile the BASIC source SRC into SRC's base name + .bin\n"
    "       kestrel --embedded-run IMG      run the program image IMG on the embedded machine\n"
    "       kestrel --embedded-run --debug IMG\n"
    "                                       the same under the console debugger (docs/debugging.md)\n"
    "       kestrel --upload PORT IMG [--run]  upload IMG to the board on PORT (and run it)\n"
    "       kestrel --device-console PORT   run the board's stored program, its output here, input from stdin\n"
    "       kestrel --board-image BOARD IMG --hex OUT | --uf2 OUT [--firmware FW]\n"
    "                                       IMG as the flash file of a board that keeps programs (microbit)\n"
    "       kestrel --lsp                   serve the Language Server Protocol on stdin and stdout\n"
    "       kestrel --embedded-dap          debug on the embedded machine: the Debug Adapter Protocol\n"
    "       kestrel --device-dap PORT       debug on the board on PORT: the Debug Adapter Protocol\n"
    "                                       on stdin and stdout\n"
    "       kestrel [FILE]                  open the IDE, with FILE in its editor\n"
    "       kestrel --help | --version\n"
    "\n"
    "--build prints the build's messages on stdout and the compiler's own diagnostics on stderr,\n"
    "then one line per finding, FILE:LINE[:COL]: error: MESSAGE [code N] (or warning:);\n"
    "--quiet leaves out the compiler's own lines. The build's messages are in Chinese for a Chinese\n"
    "locale and in English for any other; --lang (or the environment variable KESTREL_LANG) chooses.\n"
    "It writes SRC's base name + .map beside the\n"
    "image (the line map the runner uses to name the line of a run-time error) and exits with 0\n"
    "when the program image file was written, else 1. Library files named by USE lines come\n"
    "from the stdlib/ and function/ folders beside this program.\n"
    "--embedded-run prints the output list's lines, then the run time, on stdout; OUT 10-12 read\n"
    "stdin; it exits with 0 after EXIT, 1 after a run error or when the image cannot be read.\n"
    "PORT is a serial device (/dev/ttyACM0) or tcp:HOST:PORT (an emulator's UART); --upload shows\n"
    "its progress on stderr and exits with 0 when the board keeps the image (and the run ended with EXIT).\n"
    "--board-image writes IMG into the board's first program slot, as Intel HEX or UF2 for its\n"
    "drag-and-drop drive or a flash tool, with the firmware FW (Intel HEX, or a raw binary for\n"
    "address 0) when given; exit 0 when OUT was written.\n";

// The document's source path is absolute, so the build's files land beside the source whatever the current folder.
std::string AbsolutePath(const char* path) {
    // The error_code overload reports failure through ec instead of throwing, and the path then
    // comes back as typed. Normalizing is purely textual: in /work/a, "../b/./x.bas" becomes
    // /work/b/x.bas, with symbolic links left unresolved.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? std::string(path) : absolute.lexically_normal().string();
}

// The build's messages in the user's language, where the kit has its translation (builds with Qt).
void UseLanguage(UserLanguage language) {
#ifdef KESTREL_IDE_WINDOW
    UseUserLanguage(language);
#else
    (void)language;
#endif
}

// The compiler's own lines go to stderr as they come (unless quiet); the findings follow, the source named as
// the user named it.

// A build whose stdout is gone (a reader that quit, a full disk) still writes its image, then says so and fails;
// SIGPIPE would end it before the image.
int Build(const char* source, bool quiet) {
    std::signal(SIGPIPE, SIG_IGN);
    RemoveTemporariesOnSignals();
    CStdioWriteStream diagnostics(stderr);
    if (!quiet) g_diagOut.SetRedirect(&diagnostics);
    CConsoleBuildHost host(stdout);
    host.m_sourcePath = AbsolutePath(source);
    CBuildPipeline pipeline(KitFolders::ForExecutableIn(KitFolders::ExecutableFolder()), host);
    bool written = pipeline.Compile(host);
    g_diagOut.SetRedirect(nullptr);
    for (const Diagnostic& d : pipeline.Diagnostics()) {
        std::string line = FormatDiagnostic(d, d.file == host.m_sourcePath ? std::string(source) : d.file);
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (int error = host.OutputError() != 0 ? host.OutputError() : WriteFailure(stdout)) {
        ReportOutputFailure("kestrel", error);
        return 1;
    }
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
    PrepareToolProcess();
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && !std::strcmp(argv[1], "--version")) {
        std::puts("kestrel (Kestrel) 1.0");
        return 0;
    }
    // An editor's language server: messages on stdin and stdout, nothing else printed there.
    if (argc == 2 && !std::strcmp(argv[1], "--lsp")) {
        std::signal(SIGPIPE, SIG_IGN);
        return RunLanguageServer(0, 1, KitFolders::ForExecutableIn(KitFolders::ExecutableFolder()));
    }
    // A debug client's adapter for the embedded machine: the protocol on stdin and stdout.
    if (argc == 2 && !std::strcmp(argv[1], "--embedded-dap")) return RunEmbeddedDebugAdapter();
    // The same for a program on a board (uploaded at the launch), its debug stub reached over PORT.
    if (argc >= 2 && !std::strcmp(argv[1], "--device-dap")) {
        if (argc != 3 || !*argv[2]) {
            std::fprintf(stderr, "usage: kestrel --device-dap PORT\n");
            return 2;
        }
        return RunDeviceDebugAdapter(argv[2]);
    }
    if (argc >= 2 && !std::strcmp(argv[1], "--build")) {
        // --quiet may stand before or after SRC.
        bool quiet = false;
        const char* source = nullptr;
        std::optional<UserLanguage> language;
        bool usable = true;
        for (int i = 2; i < argc; ++i) {
            if (!std::strcmp(argv[i], "--quiet") && !quiet)
                quiet = true;
            else if (!std::strcmp(argv[i], "--lang") && i + 1 < argc && !language)
                usable = (language = ParseUserLanguage(argv[++i])).has_value();
            else if (source == nullptr && *argv[i])
                source = argv[i];
            else
                usable = false;
        }
        if (!usable || source == nullptr) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        UseLanguage(language.value_or(LanguageFromEnvironment()));
        return Build(source, quiet);
    }
    if (argc >= 2 && !std::strcmp(argv[1], "--embedded-run")) {
        const bool debug = argc == 4 && !std::strcmp(argv[2], "--debug");
        if ((argc != 3 && !debug) || !*argv[argc - 1]) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        return debug ? EmbeddedDebugRunOnConsole(argv[3]) : EmbeddedRunOnConsole(argv[2]);
    }
    if (argc >= 2 && !std::strcmp(argv[1], "--upload")) {
        const bool run = argc == 5 && !std::strcmp(argv[4], "--run");
        if ((argc != 4 && !run) || !*argv[2] || !*argv[3]) {
            std::fprintf(stderr, "usage: kestrel --upload PORT IMAGE [--run]\n");
            return 2;
        }
        return DeviceUpload(argv[2], argv[3], run);
    }
    if (argc >= 2 && !std::strcmp(argv[1], "--board-image")) return BoardImageCommand(argc - 2, argv + 2);
    if (argc >= 2 && !std::strcmp(argv[1], "--device-console")) {
        if (argc != 3 || !*argv[2]) {
            std::fprintf(stderr, "usage: kestrel --device-console PORT\n");
            return 2;
        }
        return DeviceConsole(argv[2]);
    }
    return StartWindow(argc, argv);
}
