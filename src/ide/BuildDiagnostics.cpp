#include "ide/BuildDiagnostics.h"

#include <cstring>

#include "asm/Assembler.h"
#include "ide/LibraryCatalog.h"
#include "basic/BasicCompiler.h"
#include "vm/VirtualMachine.h"

namespace {

// The tmp.a line that tmp.cod line `vasmLine` (from 1) was compiled from; 0 for none.
std::int32_t OriginOf(const BasicCompiler& compiler, int vasmLine) {
    const std::vector<std::int32_t>& origins = compiler.LineOrigins();
    if (vasmLine < 1 || static_cast<std::size_t>(vasmLine) > origins.size()) return 0;
    return origins[static_cast<std::size_t>(vasmLine) - 1];
}

// An origin of 0 yields an empty place, which callers recognise by its empty file name.
SourcePlace PlaceOfVasmLine(const BasicCompiler& compiler, int vasmLine, const CSourceLineMap& sources) {
    std::int32_t line = OriginOf(compiler, vasmLine);
    return line > 0 ? sources.PlaceOf(line) : SourcePlace{};
}

// The assembler's own kinds of failure, as far as compiled text can meet them.
BuildError AssemblyError(const CAssembler& assembler, int result) {
    // The result codes decide first. The too-long case is recognised only by the words "longer
    // than" in the assembler's message, so rewording that message would turn it into VasmRefused.
    if (result == -5) return BuildError::LabelUndefined;
    if (result == -6) return BuildError::ProgramTooLarge;
    if (std::strstr(assembler.Message(), "longer than") != nullptr) return BuildError::VasmLineTooLong;
    return BuildError::VasmRefused;
}

}  // namespace

Diagnostic MakeDiagnostic(DiagnosticSeverity severity, const SourcePlace& place, const std::string& sourcePath,
                          std::int32_t code, std::string message, std::int32_t column) {
    Diagnostic d;
    d.severity = severity;
    d.file = place.file.empty() ? sourcePath : place.file;
    d.line = place.file.empty() ? 0 : place.line;
    d.column = d.line > 0 ? column : 0;
    d.code = code;
    d.message = std::move(message);
    return d;
}

void AddCompileDiagnostics(const BasicCompiler& compiler, bool failed, const CSourceLineMap& sources,
                           const std::string& sourcePath, std::vector<Diagnostic>& out, const KitFolders* folders) {
    // Warnings are added whether or not the compile failed, and before the error, so they come
    // first in `out`.
    for (const CompileNote& note : compiler.Notes()) {
        const SourcePlace place = sources.PlaceOf(note.line);
        std::string detail = note.detail;
        if (note.relatedLine > 0) {
            // The other line is named in the user's file, as the finding's own place is.
            const SourcePlace related = sources.PlaceOf(note.relatedLine);
            detail = "line " + std::to_string(related.line);
            if (related.file != place.file) detail += " of " + related.file;
        }
        out.push_back(MakeDiagnostic(DiagnosticSeverity::Warning, place, sourcePath,
                                     static_cast<std::int32_t>(note.warning),
                                     CompileWarningMessage(note.warning, note.subject, detail), note.column));
    }
    if (!failed) return;
    const CompileFault& fault = compiler.Fault();
    // A failure for which the compiler recorded no error still gets a diagnostic, as Unnamed.
    CompileError error = fault.error == CompileError::None ? CompileError::Unnamed : fault.error;
    std::string message = CompileErrorMessage(error, fault.subject, fault.detail);
    // The library catalogue is read only for an undeclared name, so other failures do not pay for
    // it; empty advice leaves the message unchanged.
    if (error == CompileError::NotDeclared && folders != nullptr) {
        const std::string advice = LibraryAdvice(ReadLibraryCatalog(*folders), fault.subject, sources.Files());
        if (!advice.empty()) message += "; " + advice;
    }
    out.push_back(MakeDiagnostic(DiagnosticSeverity::Error, sources.PlaceOf(fault.line), sourcePath, Code(error),
                                 std::move(message), fault.column));
}

Diagnostic AssemblyDiagnostic(const CAssembler& assembler, int result, const BasicCompiler& compiler,
                              const CSourceLineMap& sources, const std::string& sourcePath) {
    BuildError error = AssemblyError(assembler, result);
    std::string subject = assembler.Message();
    if (error == BuildError::LabelUndefined) {
        // JumpLabel is asked for the label first; when it gives nothing, the assembler's own name
        // is shown. For the other errors the subject stays the assembler's message, which only the
        // VasmRefused text prints.
        subject = compiler.JumpLabel(assembler.UndefinedName());
        if (subject.empty()) subject = assembler.UndefinedName();
    }
    SourcePlace place = PlaceOfVasmLine(compiler, assembler.FailedLine(), sources);
    return MakeDiagnostic(DiagnosticSeverity::Error, place, sourcePath, static_cast<std::int32_t>(error),
                          BuildErrorMessage(error, subject));
}

CLineMap MakeLineMap(const CAssembler& assembler, const VirtualMachine& machine, const BasicCompiler& compiler,
                     const CSourceLineMap& sources) {
    CLineMap map;
    map.SetImage(machine.Memory(), machine.Size());
    const std::vector<std::uint32_t>& addresses = assembler.LineAddresses();
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        // Index i stands for VAsm line i + 1, as the origins are looked up from 1.
        SourcePlace place = PlaceOfVasmLine(compiler, static_cast<int>(i) + 1, sources);
        std::uint32_t file = place.file.empty() ? 0 : map.FileNumber(place.file);
        map.AddRange(addresses[i], file, place.file.empty() ? 0 : place.line);
    }
    return map;
}

std::string FormatDiagnostic(const Diagnostic& d, const std::string& shownFile) {
    std::string text = shownFile;
    if (d.line > 0) text += ":" + std::to_string(d.line);
    if (d.line > 0 && d.column > 0) text += ":" + std::to_string(d.column);
    text += d.severity == DiagnosticSeverity::Warning ? ": warning: " : ": error: ";
    text += d.message;
    // Code 0 means there is no number to show, so the bracket is left off.
    if (d.code != 0) text += " [code " + std::to_string(d.code) + "]";
    return text;
}
