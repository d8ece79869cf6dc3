// Hostile BASIC text: compiled from memory into VAsm text, which is then assembled and run for a bounded number of
// steps. A compilation reported as a success must give text the assembler takes, otherwise the build would go on
// to assemble something broken; only a program into which the compiler copied inline VAsm (passed through
// unread) may fail there, and one that leaves its own labels to the assembler.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "asm/Assembler.h"
#include "basic/BasicCompiler.h"
#include "util/MemoryStream.h"

namespace {

// Inline VAsm text reaches the output as written, marked by the compiler: the compiler cannot vouch for it. Only
// the mark in the output counts, not the word in the source (a comment or a string may say "vasm").
bool HasInlineVasm(std::string_view vasm) { return vasm.find("\t;Inline VAsm\n") != std::string_view::npos; }

// Line `number` (from 1) of a text.
std::string_view LineOf(std::string_view text, long number) {
    std::size_t from = 0;
    for (long n = 1; n < number && from != std::string_view::npos; ++n) {
        from = text.find('\n', from);
        if (from != std::string_view::npos) ++from;
    }
    if (from == std::string_view::npos || from >= text.size()) return {};
    return text.substr(from, text.find('\n', from) - from);
}

// The compiler leaves the user's own labels to the assembler: a GOTO, GOSUB or CALL of a label that is never
// defined, and a label defined twice, are refused there with a message that names them.
bool IsUserLabelRefusal(const CAssembler& assembler, std::string_view vasm) {
    std::string_view message = assembler.Message();
    if (message.find("symbol LABEL_") != std::string_view::npos) return true;
    if (message.find("label had already been defined") == std::string_view::npos) return false;
    const std::size_t at = message.rfind(" in line ");
    if (at == std::string_view::npos) return false;
    const long line = std::strtol(std::string(message.substr(at + 9)).c_str(), nullptr, 10);
    return LineOf(vasm, line).substr(0, 6) == "LABEL_";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > (1 << 18)) return 0;
    fuzz::QuietGlobalStreams();
    CMemoryStream source, vasm;
    source.Write(data, static_cast<int>(size));
    source.Seek(0, 0);

    BasicCompiler compiler;
    if (compiler.compile(&source, &vasm) != 1) return 0;

    // The build assembles the compiler's output from a file, where every byte value is text (a memory stream
    // would end its text at a byte 255 that a string literal carried through).
    static const std::string path = fuzz::WriteScratchFile("program.cod", nullptr, 0);
    fuzz::WriteScratchFile("program.cod", reinterpret_cast<const uint8_t*>(vasm.Data()), vasm.Size());
    fuzz::RunnerRig rig;
    CAssembler assembler;
    const int assembled = assembler.Load(rig.machine, path.c_str(), 0);
    const std::string_view text(vasm.Data() ? vasm.Data() : "", vasm.Size());
    if (assembled != 0 && !HasInlineVasm(text) && !IsUserLabelRefusal(assembler, text)) {
        std::fprintf(stderr, "compiled program does not assemble: %s\n", assembler.Message());
        std::abort();
    }
    if (assembled != 0) return 0;
    rig.RunBounded();
    return 0;
}
