#pragma once
// The build's findings as Diagnostics placed in the user's files, the form they are printed in, and the line
// map of a finished build. Everything the compiler and the assembler know is counted in lines of tmp.a and
// tmp.cod; these functions carry it back through the compiler's line origins (tmp.cod -> tmp.a) and the
// gathering's map (tmp.a -> source or library file).
#include <cstdint>
#include <string>
#include <vector>

#include "asm/LineMap.h"
#include "ide/BuildMessages.h"
#include "ide/Diagnostic.h"
#include "ide/KitFolders.h"
#include "ide/SourceLineMap.h"

class BasicCompiler;
class CAssembler;
class VirtualMachine;

// A finding at a place; an unknown place (empty file) stands for the source as a whole.
Diagnostic MakeDiagnostic(DiagnosticSeverity severity, const SourcePlace& place, const std::string& sourcePath,
                          std::int32_t code, std::string message, std::int32_t column = 0);

// The compiler's warnings, and its failure when `failed`. With `folders`, a call of a procedure that a kit
// library defines but no USE line pulled in names the library to add.
void AddCompileDiagnostics(const BasicCompiler& compiler, bool failed, const CSourceLineMap& sources,
                           const std::string& sourcePath, std::vector<Diagnostic>& out,
                           const KitFolders* folders = nullptr);

// The failure of assembling tmp.cod (result < 0), placed at the BASIC line that produced the failing VAsm line.
Diagnostic AssemblyDiagnostic(const CAssembler& assembler, int result, const BasicCompiler& compiler,
                              const CSourceLineMap& sources, const std::string& sourcePath);

// Address -> file and line for the image the assembler loaded into `machine`.
CLineMap MakeLineMap(const CAssembler& assembler, const VirtualMachine& machine, const BasicCompiler& compiler,
                     const CSourceLineMap& sources);

// "FILE:LINE:COL: error: MESSAGE [code N]", without COL when it is unknown and without LINE when that is;
// "warning" for warnings. `shownFile` is the file as the reader should see it.
std::string FormatDiagnostic(const Diagnostic& diagnostic, const std::string& shownFile);
