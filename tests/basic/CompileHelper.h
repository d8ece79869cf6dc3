/*
 * Runs the BASIC compiler entirely in memory for the tests: the source goes in through one stream,
 * VAsm and diagnostics are caught in two others, and the results are copied into a Compiled. The
 * diagnostics arrive by way of the global g_diagOut, which is redirected just for the length of
 * the compilation. LinesOf and MainProgram then cut the VAsm text into pieces to compare.
 */
#pragma once
// Compiles BASIC text held in memory and collects the VAsm output and the diagnostics.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basic/BasicCompiler.h"
#include "util/GlobalStreams.h"
#include "util/MemoryStream.h"

struct Compiled {
    // 1 when the compilation succeeded, 0 when it failed.
    int result = 0;
    std::string vasm;
    std::string diagnostics;
    std::int32_t errorCode = 0;
    // What the compiler records beside its output.
    CompileFault fault;
    std::vector<CompileNote> notes;
    std::vector<std::int32_t> origins;
};

inline void FillStream(CMemoryStream& stream, std::string_view text) {
    stream.Write(text.data(), static_cast<int>(text.size()));
    // Rewinds, so that the compiler starts reading at the first byte of the text.
    stream.Seek(0, 0);
}

inline std::string ContentOf(const CMemoryStream& stream) {
    // A null Data() gives an empty string, since a std::string must not be built from a null
    // pointer with a length.
    return stream.Data() == nullptr ? std::string() : std::string(stream.Data(), stream.Size());
}

inline Compiled CompileBasic(std::string_view source) {
    CMemoryStream in, out, diag;
    FillStream(in, source);
    CStream* previous = g_diagOut.GetRedirect();
    g_diagOut.SetRedirect(&diag);
    BasicCompiler compiler;
    Compiled c;
    c.result = compiler.compile(&in, &out);
    // The old redirect has to be back before diag goes out of scope, or g_diagOut would keep
    // pointing at a destroyed stream.
    g_diagOut.SetRedirect(previous);
    c.vasm = ContentOf(out);
    c.diagnostics = ContentOf(diag);
    c.errorCode = compiler.ErrorCode();
    c.fault = compiler.Fault();
    c.notes = compiler.Notes();
    c.origins = compiler.LineOrigins();
    return c;
}

inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char ch : text) {
        if (ch == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += ch;
        }
    }
    // Text after the last newline is a line too, but a final newline adds no empty one: "a\nb" and
    // "a\nb\n" both give two lines.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The lines of the main program: after the MAIN PROG banner, up to (not including) its EXIT.
inline std::string MainProgram(const std::string& vasm) {
    const std::string banner = ";================ MAIN PROG ==================\n";
    const std::string end = "EXIT\n\n;================ FUNCTIONS";
    std::size_t from = vasm.find(banner);
    std::size_t to = vasm.find(end);
    // A visible marker instead of an empty string, so that a failed comparison shows that the
    // banner or the end was missing.
    if (from == std::string::npos || to == std::string::npos || to < from) return "<no main program>";
    from += banner.size();
    return vasm.substr(from, to - from);
}
