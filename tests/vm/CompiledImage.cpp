/*
 * Turns BASIC text into assembly text and assembles that in a scratch machine, passing each
 * stage's result on through memory streams.
 */
#include "CompiledImage.h"

#include "asm/Assembler.h"
#include "basic/BasicCompiler.h"
#include "util/GlobalStreams.h"
#include "util/MemoryStream.h"
#include "vm/VirtualMachine.h"

bool CompileBasicImage(const std::string& source, std::vector<std::uint8_t>& memory, std::uint32_t* registers) {
    CMemoryStream basic, vasm, diagnostics;
    basic.Write(source.data(), static_cast<int>(source.size()));
    basic.Seek(0, 0);
    // Compiler messages go to a local stream, and the earlier redirect is restored before the
    // result is tested, so a failed compile cannot leave the global stream pointing at a dead
    // object.
    CStream* previous = g_diagOut.GetRedirect();
    g_diagOut.SetRedirect(&diagnostics);
    BasicCompiler compiler;
    const int compiled = compiler.compile(&basic, &vasm);
    g_diagOut.SetRedirect(previous);
    if (compiled != 1) return false;
    vasm.Seek(0, 0);
    VirtualMachine image;
    CAssembler assembler;
    if (assembler.Assemble(image, vasm) < 0) return false;
    memory.assign(image.Memory(), image.Memory() + image.Size());
    for (int i = 0; i < 8; ++i) registers[i] = image.Registers()[i];
    return true;
}
