#pragma once
// The debug information of a finished BASIC build: the compiler's statements, variables and procedures placed
// at the addresses the assembler gave them and in the files the gathering read them from.
#include "debug/DebugInfo.h"
#include "ide/SourceLineMap.h"

class BasicCompiler;
class CAssembler;
class VirtualMachine;

CDebugInfo MakeDebugInfo(const CAssembler& assembler, const VirtualMachine& machine, const BasicCompiler& compiler,
                         const CSourceLineMap& sources);
