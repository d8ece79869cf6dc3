// Assembles generated VAsm programs of 50,000, 100,000 and 200,000 lines and prints lines per second.
// Every name is used many times, forward and backward, so a table scanned linearly per use would show
// as a rate that falls with the length of the text; the figures should stay about level.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "asm/Assembler.h"
#include "util/MemoryStream.h"
#include "vm/VirtualMachine.h"

namespace {

// A program shaped like the compiler's output: code with a label every eight lines, jumps and calls
// to labels before and after, loads of variables, and the variables' DATA lines at the end.
std::string Generate(int lines) {
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 24);
    int variables = lines / 20;
    int codeLines = lines - variables;
    int labels = (codeLines + 7) / 8;
    unsigned seed = 1;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    char line[96];
    for (int i = 0, label = 0; i < codeLines; ++i) {
        switch (i % 8) {
        case 0: std::snprintf(line, sizeof line, "LABEL%d:\n", label++); break;
        case 1: std::snprintf(line, sizeof line, "LD int r0,[VINT_%d]\n", next(variables)); break;
        case 2: std::snprintf(line, sizeof line, "CAL int ADD r0,%d\n", next(1000)); break;
        case 3: std::snprintf(line, sizeof line, "CMP int r0,[VINT_%d]\n", next(variables)); break;
        case 4: std::snprintf(line, sizeof line, "JPC NZ LABEL%d ; loop\n", next(labels)); break;
        case 5: std::snprintf(line, sizeof line, "PUSH r0\n"); break;
        case 6: std::snprintf(line, sizeof line, "CALL LABEL%d\n", next(labels)); break;
        default: std::snprintf(line, sizeof line, "LD int [VINT_%d],r0\n", next(variables)); break;
        }
        text += line;
    }
    for (int v = 0; v < variables; ++v) {
        std::snprintf(line, sizeof line, "DATA VINT_%d dword 0\n", v);
        text += line;
    }
    return text;
}

double AssembleSeconds(const std::string& text, int& result) {
    CMemoryStream input;
    input.Write(text.data(), static_cast<int>(text.size()));
    input.Seek(0, 0);
    VirtualMachine machine;
    CAssembler assembler;
    auto start = std::chrono::steady_clock::now();
    result = assembler.Assemble(machine, input);
    auto end = std::chrono::steady_clock::now();
    if (result != 0) std::fprintf(stderr, "asm_bench: %s\n", assembler.Message());
    return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main() {
    std::printf("asm_bench: assembling generated VAsm text\n");
    for (int lines : {50000, 100000, 200000}) {
        std::string text = Generate(lines);
        int result = 0;
        double best = 1e9;
        for (int run = 0; run < 3; ++run) best = std::min(best, AssembleSeconds(text, result));
        if (result != 0) return 1;
        std::printf("  %7d lines  %8.1f ms  %10.0f lines/s\n", lines, best * 1000.0, lines / best);
    }
    return 0;
}
