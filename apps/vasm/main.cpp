// vasm: assembles VAsm text into a program image file, or lists a program image as VAsm text.
//
//   vasm SRC [-o OUT]   assemble SRC; the image goes to OUT (default: SRC with the extension .bin);
//                       the assembler's final message is printed as one line on stdout
//   vasm -d IMG         print a listing of IMG that assembles back to the same image
//
// Exit status 0 on success, 1 on failure; no output file is written when assembly fails, and none over the
// source itself. The image replaces OUT whole, once it is complete.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "asm/Assembler.h"
#include "asm/Disassembler.h"
#include "util/FileIdentity.h"
#include "util/GlobalStreams.h"
#include "util/Stream.h"
#include "util/ToolProcess.h"
#include "vm/ProgramImage.h"
#include "vm/VirtualMachine.h"

namespace {

const char* const kUsage =
    "usage: vasm SRC [-o OUT]   assemble VAsm text SRC into a program image (default OUT: SRC with .bin)\n"
    "       vasm -d IMG         disassemble a program image into VAsm text on stdout\n"
    "       vasm --help | --version\n";

// The diagnostics stream of this tool: standard error.
class CErrorStream : public CStream {
protected:
    int DoEof() override { return 1; }
    int DoRead(void*, int) override { return 0; }
    int DoWrite(const void* buffer, int length) override {
        return length > 0 ? static_cast<int>(std::fwrite(buffer, 1, static_cast<size_t>(length), stderr)) : 0;
    }
    int DoSeek(long, int) override { return -1; }
    long DoTell() override { return -1; }
    int DoPutC(int c) override { return std::fputc(c, stderr) == EOF ? -1 : c; }
    int DoGetC() override { return -1; }
};

struct Options {
    std::string source;
    std::string output;
    bool disassemble = false;
};

int UsageError(const char* text) {
    std::fprintf(stderr, "vasm: %s\n%s", text, kUsage);
    return 1;
}

// The machine's own line counts the line being read when the text ended; editors want the line at fault (for a
// name never defined, the line that used it) as FILE:LINE.
void ReportFailedLine(const CAssembler& assembler, const std::string& source) {
    if (assembler.FailedLine() <= 0) return;
    std::string message = assembler.UndefinedName().empty() ? assembler.LineMessage()
                                                            : "name " + assembler.UndefinedName() + " is not defined";
    std::fprintf(stderr, "%s:%d: error: %s\n", source.c_str(), assembler.FailedLine(), message.c_str());
}

int Assemble(const Options& options) {
    std::string output = options.output;
    if (output.empty()) output = std::filesystem::path(options.source).replace_extension(".bin").string();
    if (OutputWouldReplaceSource(output, options.source)) {
        std::fprintf(stderr, "vasm: the output file %s is the source file itself; name another with -o\n",
                     output.c_str());
        return 1;
    }
    VirtualMachine machine;
    CAssembler assembler;
    int result = assembler.Load(machine, options.source.c_str(), 0);
    if (result == -1 && assembler.Message()[0] == '\0') {
        std::fprintf(stderr, "vasm: cannot open %s\n", options.source.c_str());
        return 1;
    }
    std::printf("%s\n", assembler.Message());
    if (result != 0) {
        ReportFailedLine(assembler, options.source);
        return 1;
    }
    if (WriteImageFile(output, machine.InitialRegisters(), machine.Memory(), machine.Size()) != ImageStatus::Ok) {
        std::fprintf(stderr, "vasm: cannot write %s: %s\n", output.c_str(), std::strerror(errno));
        return 1;
    }
    return StandardOutputWritten("vasm") ? 0 : 1;
}

int Disassemble(const Options& options) {
    ProgramImage image;
    ImageStatus status = ReadImageFile(options.source, image);
    if (status != ImageStatus::Ok) {
        std::fprintf(stderr, "vasm: %s: %s\n", options.source.c_str(), ImageStatusText(status));
        return 1;
    }
    CDisassembler disassembler(image.memory.data(), image.memory.size());
    std::string name = std::filesystem::path(options.source).filename().string();
    std::string listing = disassembler.Listing(image.registers, name.c_str());
    if (listing.empty()) {
        std::fprintf(stderr, "vasm: %s: too large to list (more than %zu bytes of code and data)\n",
                     options.source.c_str(), CDisassembler::kMaxListedBytes);
        return 1;
    }
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    return StandardOutputWritten("vasm") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    PrepareToolProcess();
    RemoveTemporariesOnSignals();
    static CErrorStream errorStream;
    g_diagOut.SetRedirect(&errorStream);

    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("vasm (Kestrel) %s\n", KESTREL_VERSION);
            return 0;
        }
        if (arg == "-d") {
            options.disassemble = true;
        } else if (arg == "-o") {
            if (++i >= argc) return UsageError("-o needs a file name");
            options.output = argv[i];
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return UsageError(("unknown option " + arg).c_str());
        } else if (options.source.empty()) {
            options.source = arg;
        } else {
            return UsageError("more than one input file");
        }
    }
    if (options.source.empty()) return UsageError("no input file");
    if (options.disassemble && !options.output.empty()) return UsageError("-o does not go with -d");
    return options.disassemble ? Disassemble(options) : Assemble(options);
}
