#pragma once
// Assembles a VAsm text held in memory into a machine, as the runner tests load their programs.
#include <string>

#include "asm/Assembler.h"
#include "util/MemoryStream.h"
#include "vm/VirtualMachine.h"

// The assembler's result (0 when the machine holds the program); `message` gets its message.
inline int AssembleProgram(VirtualMachine& machine, const std::string& text, std::string& message) {
    CMemoryStream input;
    input.Write(text.data(), static_cast<int>(text.size()));
    input.Seek(0, 0);
    CAssembler assembler;
    const int result = assembler.Assemble(machine, input);
    message = assembler.Message();
    return result;
}
