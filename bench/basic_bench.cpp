// Compiles generated BASIC programs with many variables, labels, procedures and string literals, assembles
// the VAsm text the compiler wrote, and prints lines per second. The compiler's tables are looked up by name on every use, so the time for
// 200,000 lines should stay close to twice the time for 100,000.
#include <chrono>
#include <cstdio>
#include <string>

#include "asm/Assembler.h"
#include "basic/BasicCompiler.h"
#include "util/MemoryStream.h"
#include "vm/VirtualMachine.h"

namespace {

// Every block of 10 lines adds a procedure, a label, four new variables and a string literal.
std::string GenerateProgram(int lines) {
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 32);
    int written = 0;
    for (int block = 0; written + 10 <= lines; ++block, written += 10) {
        std::string n = std::to_string(block);
        text += "FUNCTION F" + n + "(A, B$)\n";
        text += "  F" + n + " = A + LEN" + n + "\n";
        text += "END FUNCTION\n";
        text += "L" + n + ": X" + n + " = " + n + " * 3 + X" + std::to_string(block / 2) + "\n";
        text += "Y" + n + "! = X" + n + " / 2.5\n";
        text += "S" + n + "$ = \"text " + n + "\" + X" + n + "\n";
        text += "IF X" + n + " > 10 THEN GOTO L" + n + "\n";
        text += "WHILE I < 3 : I = I + 1 : WEND\n";
        text += "PRINT F" + n + "(X" + n + ", S" + n + "$); Y" + n + "!\n";
        text += "DIM D" + n + "(4)\n";
    }
    for (; written < lines; ++written) text += "PRINT 1\n";
    return text;
}

struct Timing {
    double compile = 0, assemble = 0;
    std::size_t vasmBytes = 0;
    int compileResult = 0, assembleResult = 0;
    double Total() const { return compile + assemble; }
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The build's two steps as the IDE runs them: BASIC to VAsm text, then VAsm text into a machine.
Timing CompileAndAssemble(const std::string& source) {
    Timing t;
    CMemoryStream in, vasm;
    in.Write(source.data(), static_cast<int>(source.size()));
    in.Seek(0, 0);
    BasicCompiler compiler;
    auto start = std::chrono::steady_clock::now();
    t.compileResult = compiler.compile(&in, &vasm);
    t.compile = SecondsSince(start);
    t.vasmBytes = vasm.Size();

    vasm.Seek(0, 0);
    VirtualMachine machine;
    CAssembler assembler;
    start = std::chrono::steady_clock::now();
    t.assembleResult = assembler.Assemble(machine, vasm);
    t.assemble = SecondsSince(start);
    return t;
}

}  // namespace

int main() {
    double previous = 0;
    for (int lines : {100000, 200000}) {
        Timing t = CompileAndAssemble(GenerateProgram(lines));
        std::printf("%7d lines: compile %.3f s (result %d, %zu bytes of VAsm), assemble %.3f s (result %d), "
                    "%.0f lines/s",
                    lines, t.compile, t.compileResult, t.vasmBytes, t.assemble, t.assembleResult, lines / t.Total());
        if (previous > 0) std::printf(", %.2f x the time for half as many", t.Total() / previous);
        std::printf("\n");
        previous = t.Total();
    }
    return 0;
}
