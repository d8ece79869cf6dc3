// The analysis's time for a 20,000-line program (blocks of ten lines, each with a procedure, a label, new
// variables, an array and a string literal), as the language server runs it after each pause in typing.
#include <chrono>
#include <cstdio>
#include <string>

#include "analysis/DocumentAnalysis.h"

namespace {

std::string Program(int blocks) {
    std::string text;
    for (int i = 0; i < blocks; ++i) {
        std::string n = std::to_string(i);
        text += "DIM A" + n + "(10)\nX" + n + " = " + n + "\nS" + n + "$ = \"text " + n + "\"\n";
        text += "FUNCTION F" + n + "(P)\n  L = P * 2\n  F" + n + " = L + X" + n + "\nEND FUNCTION\n";
        text += "L" + n + ": A" + n + "(1) = F" + n + "(X" + n + ")\nIF X" + n + " > 5 THEN GOTO L" + n + "\n";
        text += "PRINT S" + n + "$\n";
    }
    return text;
}

}  // namespace

int main() {
    const int blocks = 2000;
    std::string text = Program(blocks);
    KitFolders folders{"/nonexistent/stdlib", "/nonexistent/function", "/nonexistent"};
    AnalyseDocument("/bench/prog.bas", text, folders);  // warm up
    auto start = std::chrono::steady_clock::now();
    DocumentAnalysis analysis = AnalyseDocument("/bench/prog.bas", text, folders);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("analysis: %d lines in %.1f ms (%zu findings, %zu symbols; target under 200 ms)\n", blocks * 10, ms,
                analysis.findings.size(), analysis.symbols.symbols.size());
    return 0;
}
