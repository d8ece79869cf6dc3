/*
 * Takes the text through gathering, compiling and assembling, where a stage runs only if the one
 * before it succeeded. The gathered text and its line map stay in the result, because the later
 * stages' findings and the symbol scan are placed through them.
 */
#include "analysis/FindingsAnalysis.h"

#include "analysis/TextInputStream.h"
#include "asm/Assembler.h"
#include "basic/BasicCompiler.h"
#include "ide/BuildDiagnostics.h"
#include "ide/BuildHost.h"
#include "ide/UseGatherer.h"
#include "util/MemoryStream.h"
#include "vm/VirtualMachine.h"

namespace {

// The gatherer's message list and message boxes belong to a build the user started; an analysis says nothing.
class SilentBuildHost : public CBuildHost {
public:
    void ClearMessages() override {}
    void AddMessage(const std::string&) override {}
    void ShowMessageBox(const std::string&) override {}
};

// The assembler's failure, as the build places it; compiled text that assembles adds nothing.
void AddAssemblyFinding(const CMemoryStream& vasm, const BasicCompiler& compiler, const std::string& sourcePath,
                        FindingsResult& result) {
    CTextInputStream input(std::string_view(vasm.Data(), vasm.Size()));
    VirtualMachine machine;
    CAssembler assembler;
    int assembled = assembler.Assemble(machine, input);
    if (assembled < 0)
        result.findings.push_back(AssemblyDiagnostic(assembler, assembled, compiler, result.lines, sourcePath));
}

}  // namespace

FindingsResult AnalyseFindings(const std::string& sourcePath, std::string_view text, const KitFolders& folders) {
    FindingsResult result;
    SilentBuildHost host;
    CUseGatherer gatherer(folders, host);
    if (!gatherer.GatherText(sourcePath, text, result.gathered)) {
        result.findings = gatherer.Diagnostics();
        // `lines` is still empty here, so any text gathered before the failure would have no
        // places to map to.
        result.gathered.clear();
        result.gatherFailed = true;
        return result;
    }
    result.lines = gatherer.LineMap();
    CTextInputStream input(result.gathered);
    CMemoryStream vasm;
    BasicCompiler compiler;
    bool compiled = compiler.compile(&input, &vasm) == 1;
    // Called whether or not the compile succeeded, since a program that compiles can still have
    // warnings. Assembling only after success keeps the result to one error at most.
    AddCompileDiagnostics(compiler, !compiled, result.lines, sourcePath, result.findings, &folders);
    if (compiled) AddAssemblyFinding(vasm, compiler, sourcePath, result);
    return result;
}
