// Compiles generated BASIC programs with many variables, labels, procedures and string literals, and
// prints lines per second. The compiler's tables are looked up by name on every use, so the time for
// 200,000 lines should stay close to twice the time for 100,000.
#include <chrono>
#include <cstdio>
#include <string>

#include "basic/BasicCompiler.h"
#include "util/MemoryStream.h"

namespace {

// Every block of 10 lines adds a procedure, a label, four new variables and a string literal.
std::string generateProgram(int lines) {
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

double compileSeconds(const std::string& source, std::size_t& outputBytes, int& result) {
    CMemoryStream in, out;
    in.Write(source.data(), static_cast<int>(source.size()));
    in.Seek(0, 0);
    BasicCompiler compiler;
    auto start = std::chrono::steady_clock::now();
    result = compiler.compile(&in, &out);
    auto stop = std::chrono::steady_clock::now();
    outputBytes = out.Size();
    return std::chrono::duration<double>(stop - start).count();
}

}  // namespace

int main() {
    double previous = 0;
    for (int lines : {100000, 200000}) {
        std::string source = generateProgram(lines);
        std::size_t bytes = 0;
        int result = 0;
        double seconds = compileSeconds(source, bytes, result);
        std::printf("%7d lines: %.3f s, %.0f lines/s, %zu bytes of VAsm, result %d", lines, seconds, lines / seconds,
                    bytes, result);
        if (previous > 0) std::printf(", %.2f x the time for half as many", seconds / previous);
        std::printf("\n");
        previous = seconds;
    }
    return 0;
}
