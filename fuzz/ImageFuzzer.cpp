// A hostile program image: the bytes of a ".bin" file go through the assembler's load entry into the runner's
// machine, run for a bounded number of steps, and are listed by the disassembler as `vasm -d` lists them.
//
// The mutator knows the file's shape: after libFuzzer's own mutation it mostly sets the size word to the number of
// memory bytes the file holds, so that mutated code is loaded as it stands instead of being cut off or padded
// with 255, and inputs may grow past the largest seed (run with a -max_len of 64 KiB or more).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "asm/Assembler.h"
#include "asm/Disassembler.h"

namespace {

// Listing costs about 50 bytes of text per byte of memory: larger images are only run.
constexpr uint32_t kMaxListedSize = 1 << 16;
// A size word may ask for up to 256 MiB (a short file is padded with 255): loading it is one allocation and a fill,
// the same code at every size, and at full size it would slow the search to a crawl. Sizes above this are skipped.
constexpr uint32_t kMaxFuzzedSize = 1 << 20;

void ListImage(const TerminalMachine& machine) {
    if (machine.Size() > kMaxListedSize) return;
    CDisassembler disassembler(machine.Memory(), machine.Size());
    std::string listing = disassembler.Listing(machine.InitialRegisters(), "fuzz");
    (void)listing;
}

}  // namespace

// The mutator exists only under libFuzzer; a replay program runs the inputs as they are.
#ifndef KESTREL_FUZZ_REPLAY
extern "C" std::size_t LLVMFuzzerMutate(uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    // One input in four keeps whatever size word the mutation left: short, long and odd sizes stay in the search.
    if (size >= isa::kImageHeaderBytes && seed % 4 != 0)
        isa::WriteU32(data + isa::kImageRegisterBytes, static_cast<uint32_t>(size - isa::kImageHeaderBytes));
    return size;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size >= isa::kImageHeaderBytes && isa::ReadU32(data + isa::kImageRegisterBytes) > kMaxFuzzedSize) return 0;
    fuzz::QuietGlobalStreams();
    static const std::string path = fuzz::WriteScratchFile("image.bin", nullptr, 0);
    fuzz::WriteScratchFile("image.bin", data, size);

    fuzz::RunnerRig rig;
    CAssembler assembler;
    if (assembler.Load(rig.machine, path.c_str(), 1) != 1) return 0;
    ListImage(rig.machine);
    rig.RunBounded();
    return 0;
}
