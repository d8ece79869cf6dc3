#pragma once
// BasicCompiler: translates one BASIC program into VAsm text.
//
//   CFileStream in("tmp.a", OpenRead), out("tmp.cod", OpenWrite);
//   BasicCompiler compiler;
//   if (compiler.compile(&in, &out) == 1) { ... assemble tmp.cod ... }
//
// The output has a fixed layout: a call of the initialisation code, the main program ending in EXIT, the
// procedures, the initialisation code and the data declarations. Diagnostics go to g_diagOut only; the
// caller learns success (1) or failure (0). A failed compilation leaves the text written so far in the
// output, which must not be assembled. One compilation runs at a time per object; the object may be reused.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "basic/CompileError.h"
#include "basic/CompiledSymbols.h"

class CStream;
struct CompilerState;
class ExpressionCompiler;
class StatementCompiler;
class ProcedureCompiler;

class BasicCompiler {
public:
    BasicCompiler();
    ~BasicCompiler();
    BasicCompiler(const BasicCompiler&) = delete;
    BasicCompiler& operator=(const BasicCompiler&) = delete;

    // Reads BASIC text from input and writes the VAsm program to output. 1 on success, 0 on failure
    // (also when either stream is missing).
    int compile(CStream* input, CStream* output);

    // The last error code recorded (0 = none); the build pipeline does not need it, tests do.
    std::int32_t ErrorCode() const;
    // The reader's line number when compilation stopped.
    std::int32_t LineNumber() const;

    // For the build's diagnostics; none of this changes the output. Lines are lines of the input text,
    // counted by line ends alone (CFLINE does not change them).
    // The first failure, when compile returned 0.
    const CompileFault& Fault() const;
    // Warnings of the last compilation, in the order found.
    const std::vector<CompileNote>& Notes() const;
    // For each line of the output: the input line it was compiled from, 0 for none.
    const std::vector<std::int32_t>& LineOrigins() const;
    // The label a generated jump target stands for (LABEL_FINT_F_L gives L), or empty.
    std::string JumpLabel(const std::string& target) const;
    // The names, statements and procedures of the last successful compilation, for debug information.
    CompiledSymbols Symbols() const;

private:
    int WriteProgram();
    void WriteInitCode();
    void WriteDeclarations();
    void NoteTextAfterEnd();
    void AddTokenNotes();

    std::unique_ptr<CompilerState> m_state;
    std::unique_ptr<ExpressionCompiler> m_expressions;
    std::unique_ptr<ProcedureCompiler> m_procedures;
    std::unique_ptr<StatementCompiler> m_statements;
};
