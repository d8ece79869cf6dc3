// Hostile VAsm text: assembled from memory into the runner's machine and, when it assembles, run for a bounded
// number of steps. An assembly that fails must say why in a line that names where.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "asm/Assembler.h"
#include "util/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > (1 << 20)) return 0;
    fuzz::QuietGlobalStreams();
    CMemoryStream input;
    input.Write(data, static_cast<int>(size));
    input.Seek(0, 0);

    fuzz::RunnerRig rig;
    CAssembler assembler;
    const int result = assembler.Assemble(rig.machine, input);
    if (result != 0) {
        // A refusal always carries a message; a result outside the documented codes is a fault.
        if (result < -6 || result > 0 || std::strlen(assembler.Message()) == 0) __builtin_trap();
        return 0;
    }
    rig.RunBounded();
    return 0;
}
