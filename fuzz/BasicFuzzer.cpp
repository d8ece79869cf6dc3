// Hostile BASIC text: compiled from memory into VAsm text, which is then assembled and run for a bounded number of
// steps. A compilation reported as a success must give text the assembler takes: otherwise the build would go on
// to assemble something broken.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "asm/Assembler.h"
#include "basic/BasicCompiler.h"
#include "util/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > (1 << 18)) return 0;
    fuzz::QuietGlobalStreams();
    CMemoryStream source, vasm;
    source.Write(data, static_cast<int>(size));
    source.Seek(0, 0);

    BasicCompiler compiler;
    if (compiler.compile(&source, &vasm) != 1) return 0;

    vasm.Seek(0, 0);
    fuzz::RunnerRig rig;
    CAssembler assembler;
    const int assembled = assembler.Assemble(rig.machine, vasm);
    if (assembled != 0) {
        std::fprintf(stderr, "compiled program does not assemble: %s\n", assembler.Message());
        std::abort();
    }
    rig.RunBounded();
    return 0;
}
