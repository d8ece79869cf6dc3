#pragma once
// The debug information for a program about to run: the file beside it (prog.dbg beside prog.bin, tmp.dbg
// beside tmp.cod) when it was made for this very image, else, for VAsm text, what the assembler knows (every
// line with code a statement, every label, the text's own lines).
#include <string>

#include "debug/DebugInfo.h"

class CAssembler;

// `memory` / `size`: the loaded image. `assembler`: the one that loaded it (its lines count only for VAsm text).
CDebugInfo ProgramDebugInfo(const std::string& path, bool isImage, const CAssembler& assembler,
                            const std::uint8_t* memory, std::uint32_t size);

// A VAsm text's own: statements at its instruction lines, its labels.
CDebugInfo VasmDebugInfo(const std::string& path, const CAssembler& assembler, const std::uint8_t* memory,
                         std::uint32_t size);
