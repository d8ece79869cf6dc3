#include "ide/BuildPipeline.h"

#include <cstdio>

#include "asm/Assembler.h"
#include "asm/LineMap.h"
#include "basic/BasicCompiler.h"
#include "ide/BuildDiagnostics.h"
#include "ide/BuildPaths.h"
#include "ide/File.h"
#include "ide/IdeTexts.h"
#include "ide/UseGatherer.h"
#include "util/FileIdentity.h"
#include "util/FileLock.h"
#include "util/FileStream.h"
#include "vm/ProgramImage.h"
#include "vm/VirtualMachine.h"

bool CBuildPipeline::Compile(CBuildDocument& document) {
    m_diagnostics.clear();
    if (document.m_sourcePath.empty()) {
        m_host.ShowMessageBox(IdeText::kSaveFirst);
        return false;
    }
    // A failed save has shown its own message; the build goes on with what is on disk.
    document.SaveDocument(document.m_sourcePath);

    const BuildPaths paths = BuildPaths::For(document.m_sourcePath, m_folders.tempFolder);
    if (!PathsFit(paths) || !OutputsSpareSource(document.m_sourcePath, paths)) return false;
    // Builds share tmp.a (one installation) and tmp.cod (one folder): each holds both until its image is written.
    CFileLock tmpALock;
    if (!tmpALock.Acquire(paths.tmpA) || !CreateEmptyTmpA(paths.tmpA)) {
        m_host.ShowMessageBox(IdeText::kCreateTempFailed);
        return false;
    }
    CUseGatherer gatherer(m_folders, m_host);
    if (!gatherer.Gather(document.m_sourcePath, paths.tmpA)) {
        m_diagnostics = gatherer.Diagnostics();
        return false;
    }
    const CSourceLineMap& sources = gatherer.LineMap();

    m_host.ClearMessages();
    m_host.AddMessage(IdeText::kStartCompile + document.m_sourcePath);
    // tmp.map beside tmp.cod is shared like tmp.cod: it is removed and written under the same lock.
    CFileLock tmpCodLock;
    BasicCompiler compiler;
    CompileResult compiled = CompileResult::CannotOpen;
    if (tmpCodLock.Acquire(paths.tmpCod)) {
        RemoveLineMaps(paths, document.m_sourcePath);
        compiled = CompileToVasm(paths, compiler);
    }
    if (compiled != CompileResult::CannotOpen)
        AddCompileDiagnostics(compiler, compiled == CompileResult::Failed, sources, document.m_sourcePath, m_diagnostics);
    switch (compiled) {
    case CompileResult::CannotOpen:
        m_host.AddMessage(IdeText::kOpenFailed);
        return false;
    case CompileResult::Failed:
        m_host.AddMessage(IdeText::kCompileFailed);
        document.m_vasmPath.clear();
        return false;
    case CompileResult::Ok:
        break;
    }
    m_host.AddMessage(IdeText::kCompileOk);
    document.m_vasmPath = paths.tmpCod;

    VirtualMachine machine;
    CAssembler assembler;
    if (int assembled = assembler.Load(machine, paths.tmpCod.c_str(), 0); assembled < 0) {
        m_diagnostics.push_back(AssemblyDiagnostic(assembler, assembled, compiler, sources, document.m_sourcePath));
        m_host.AddMessage(IdeText::kLinkFailed);
        m_host.AddMessage(IdeText::kImageFailed);
        return false;
    }
    m_host.AddMessage(IdeText::kLinkOk);
    document.m_imagePath = paths.image;
    // A file that could not be created or written completely is a failure, and none is left behind.
    if (WriteImageFile(paths.image, machine.InitialRegisters(), machine.Memory(), machine.Size()) != ImageStatus::Ok) {
        m_host.AddMessage(IdeText::kImageFailed);
        return false;
    }
    m_host.AddMessage(IdeText::kImageWrittenHead + paths.image + IdeText::kImageWrittenTail);
    WriteLineMaps(paths, document.m_sourcePath, MakeLineMap(assembler, machine, compiler, sources));
    return true;
}

namespace {

// prog.map beside the image and tmp.map beside tmp.cod, leaving out a name that is the source's own.
std::vector<std::string> LineMapPaths(const BuildPaths& paths, const std::string& sourcePath) {
    std::vector<std::string> maps;
    for (const std::string& program : {paths.image, paths.tmpCod}) {
        std::string map = CLineMap::PathBeside(program);
        if (!OutputWouldReplaceSource(map, sourcePath)) maps.push_back(map);
    }
    return maps;
}

}  // namespace

// A map is a help, not part of the build: one that cannot be written is left out.
void CBuildPipeline::WriteLineMaps(const BuildPaths& paths, const std::string& sourcePath, const CLineMap& map) {
    for (const std::string& path : LineMapPaths(paths, sourcePath)) map.Write(path);
}

// The maps of an earlier build would describe a program that is no longer there.
void CBuildPipeline::RemoveLineMaps(const BuildPaths& paths, const std::string& sourcePath) {
    for (const std::string& path : LineMapPaths(paths, sourcePath)) std::remove(path.c_str());
}

// The paths of tmp.a and tmp.cod have room for 199 characters (they were always named in a 200-byte buffer); a
// longer one is refused with a message naming it rather than cut short.
bool CBuildPipeline::PathsFit(const BuildPaths& paths) {
    for (const std::string* path : {&paths.tmpA, &paths.tmpCod}) {
        if (path->size() >= kMaxTempPath) {
            m_host.ShowMessageBox(IdeText::kTempPathTooLong + *path);
            return false;
        }
    }
    return true;
}

// A build never writes over its own source: not `kestrel --build tmp.cod`, not a source named like its image.
bool CBuildPipeline::OutputsSpareSource(const std::string& source, const BuildPaths& paths) {
    for (const std::string* output : {&paths.tmpA, &paths.tmpCod, &paths.image}) {
        if (OutputWouldReplaceSource(*output, source)) {
            m_host.ShowMessageBox(IdeText::kOutputIsSource + *output);
            return false;
        }
    }
    return true;
}

bool CBuildPipeline::CreateEmptyTmpA(const std::string& path) {
    CFile tmpA;
    return tmpA.Open(path, CFile::ModeCreate) && tmpA.Close();
}

// tmp.a (text) through a fresh compiler into tmp.cod. When tmp.cod cannot be written either, the build stops here:
// going on would assemble whatever an earlier build left in that file.
CBuildPipeline::CompileResult CBuildPipeline::CompileToVasm(const BuildPaths& paths, BasicCompiler& compiler) {
    CFileStream input;
    CFileStream output;
    if (input.Open(paths.tmpA.c_str(), OpenRead) != 0 || output.Open(paths.tmpCod.c_str(), OpenWrite) != 0)
        return CompileResult::CannotOpen;
    int compiled = compiler.compile(&input, &output);
    input.Close();
    output.Close();
    return compiled ? CompileResult::Ok : CompileResult::Failed;
}
