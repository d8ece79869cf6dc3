// A whole build: a BASIC source with USE lines and a small library folder go through the Compile command's
// pipeline (the source read in line pieces, tmp.a and tmp.cod written and locked, the image written beside the
// source); an image the build wrote is read back as the runner reads it and run for a bounded number of steps.
//
// The input is up to three parts separated by NUL bytes: the source, then the library stdlib/F.LIB, then the
// function file function/F.BAS (USE "F.LIB", USE "f.bas"). A build reported as a success must leave an image
// file that loads.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <csignal>

#include <sys/resource.h>

#include "FuzzSupport.h"
#include "asm/Assembler.h"
#include "ide/BuildPipeline.h"
#include "vm/ProgramImage.h"

namespace {

// The IDE around the build: messages and boxes vanish, saving leaves the file as the harness wrote it.
class QuietBuildHost : public CBuildHost, public CBuildDocument {
public:
    void ClearMessages() override {}
    void AddMessage(const std::string&) override {}
    void ShowMessageBox(const std::string&) override {}
    bool SaveDocument(const std::string&) override { return true; }
};

// Files of at most this size: a DIM of millions of elements (accepted, since they fit the machine) would write
// hundreds of megabytes per input. Beyond it a write fails (SIGXFSZ is ignored), which the build must report.
constexpr rlim_t kMaxFileBytes = rlim_t(8) << 20;

// This process's kit and source folders, made once, and the file-size limit.
struct Folders {
    std::string root, source, image;
    KitFolders kit;

    Folders() {
        namespace fs = std::filesystem;
        const char* tmp = std::getenv("TMPDIR");
        root = std::string(tmp && *tmp ? tmp : "/tmp") + "/kestrel-fuzz-" + std::to_string(long(getpid())) + "-build";
        fs::create_directories(root + "/kit/stdlib");
        fs::create_directories(root + "/kit/function");
        fs::create_directories(root + "/src");
        kit.stdlibFolder = root + "/kit/stdlib";
        kit.functionFolder = root + "/kit/function";
        kit.tempFolder = root + "/kit";
        source = root + "/src/prog.bas";
        image = root + "/src/prog.bin";
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{kMaxFileBytes, kMaxFileBytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
};

void WriteFile(const std::string& path, std::string_view bytes) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);  // an empty view may hold no pointer
        std::fclose(file);
    }
}

// Part `index` of the NUL-separated input (empty when there are fewer parts).
std::string_view Part(std::string_view input, int index) {
    for (int i = 0; i < index; ++i) {
        std::size_t nul = input.find('\0');
        if (nul == std::string_view::npos) return {};
        input.remove_prefix(nul + 1);
    }
    return input.substr(0, input.find('\0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > (1 << 16)) return 0;
    fuzz::QuietGlobalStreams();
    static const Folders folders;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    WriteFile(folders.source, Part(input, 0));
    WriteFile(folders.kit.stdlibFolder + "/F.LIB", Part(input, 1));
    WriteFile(folders.kit.functionFolder + "/F.BAS", Part(input, 2));
    std::remove(folders.image.c_str());

    QuietBuildHost host;
    host.m_sourcePath = folders.source;
    CBuildPipeline pipeline(folders.kit, host);
    if (!pipeline.Compile(host)) return 0;

    ProgramImage image;
    if (ReadImageFile(folders.image, image) != ImageStatus::Ok) {
        std::fprintf(stderr, "a build reported success but its image does not read back\n");
        std::abort();
    }
    fuzz::RunnerRig rig;
    CAssembler assembler;
    if (assembler.Load(rig.machine, folders.image.c_str(), 1) != 1) {
        std::fprintf(stderr, "a build reported success but the runner cannot load its image\n");
        std::abort();
    }
    rig.RunBounded();
    return 0;
}
