#include "ide/BuildPipeline.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "asm/Assembler.h"
#include "asm/LineMap.h"
#include "basic/BasicCompiler.h"
#include "ide/BuildDebugInfo.h"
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
    // Builds share tmp.a (one installation) and tmp.cod (one folder): each holds both until its image is written,
    // and writes and reads them only through the descriptors its locks opened.
    CFileLock tmpALock;
    if (!tmpALock.Acquire(paths.tmpA, WaitNotice(paths.tmpA)) || ftruncate(tmpALock.Descriptor(), 0) != 0) {
        m_host.ShowMessageBox(IdeText::kCreateTempFailed);
        CannotWrite(paths.tmpA, errno, document.m_sourcePath);
        return false;
    }
    CUseGatherer gatherer(m_folders, m_host);
    if (!gatherer.Gather(document.m_sourcePath, paths.tmpA, tmpALock.Descriptor())) {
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
    int openErrno = 0;
    if (tmpCodLock.Acquire(paths.tmpCod, WaitNotice(paths.tmpCod))) {
        RemoveTmpMap(paths, document.m_sourcePath);
        compiled = CompileToVasm(tmpALock.Descriptor(), tmpCodLock.Descriptor(), compiler);
    }
    if (compiled == CompileResult::CannotOpen) openErrno = errno;
    if (compiled != CompileResult::CannotOpen)
        AddCompileDiagnostics(compiler, compiled == CompileResult::Failed, sources, document.m_sourcePath, m_diagnostics,
                              &m_folders);
    switch (compiled) {
    case CompileResult::CannotOpen:
        m_host.AddMessage(IdeText::kOpenFailed);
        CannotWrite(paths.tmpCod, openErrno, document.m_sourcePath);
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
    if (int assembled = AssembleTmpCod(tmpCodLock.Descriptor(), assembler, machine); assembled < 0) {
        m_diagnostics.push_back(AssemblyDiagnostic(assembler, assembled, compiler, sources, document.m_sourcePath));
        m_host.AddMessage(IdeText::kLinkFailed);
        m_host.AddMessage(IdeText::kImageFailed);
        return false;
    }
    m_host.AddMessage(IdeText::kLinkOk);
    document.m_imagePath = paths.image;
    // A file that could not be created or written completely is a failure, and none is left behind.
    if (WriteImageFile(paths.image, machine.InitialRegisters(), machine.Memory(), machine.Size()) != ImageStatus::Ok) {
        int imageErrno = errno;
        m_host.AddMessage(IdeText::kImageFailed);
        CannotWrite(paths.image, imageErrno, document.m_sourcePath);
        return false;
    }
    m_host.AddMessage(IdeText::kImageWrittenHead + paths.image + IdeText::kImageWrittenTail);
    WriteLineMaps(paths, document.m_sourcePath, MakeLineMap(assembler, machine, compiler, sources));
    WriteDebugInfo(paths, document.m_sourcePath, MakeDebugInfo(assembler, machine, compiler, sources));
    return true;
}

namespace {

// prog.map beside the image and tmp.map beside tmp.cod (or the .dbg files), leaving out a name that is the
// source's own.
std::vector<std::string> PathsBeside(const BuildPaths& paths, const std::string& sourcePath,
                                     std::string (*beside)(std::string_view)) {
    std::vector<std::string> maps;
    for (const std::string& program : {paths.image, paths.tmpCod}) {
        std::string map = beside(program);
        if (!OutputWouldReplaceSource(map, sourcePath)) maps.push_back(map);
    }
    return maps;
}

}  // namespace

// A map is a help, not part of the build: one that cannot be written is left out, and the one of the old image,
// which no longer fits, goes (unlink takes files only: a folder of that name stays).
void CBuildPipeline::WriteLineMaps(const BuildPaths& paths, const std::string& sourcePath, const CLineMap& map) {
    for (const std::string& path : PathsBeside(paths, sourcePath, CLineMap::PathBeside))
        if (!map.Write(path)) unlink(path.c_str());
}

// The debug information follows the maps' rules: beside the image and tmp.cod, replaced whole, left out when it
// cannot be written.
void CBuildPipeline::WriteDebugInfo(const BuildPaths& paths, const std::string& sourcePath, const CDebugInfo& info) {
    for (const std::string& path : PathsBeside(paths, sourcePath, CDebugInfo::PathBeside))
        if (!info.Write(path)) unlink(path.c_str());
}

// tmp.map describes tmp.cod, which this build writes anew; prog.map stays with its image until a new image replaces
// that one, so a failed build leaves the old program with its lines.
void CBuildPipeline::RemoveTmpMap(const BuildPaths& paths, const std::string& sourcePath) {
    for (const std::string& path : {CLineMap::PathBeside(paths.tmpCod), CDebugInfo::PathBeside(paths.tmpCod)})
        if (!OutputWouldReplaceSource(path, sourcePath)) unlink(path.c_str());
}

// The message-list line stays as it was; the finding says which file and why.
void CBuildPipeline::CannotWrite(const std::string& path, int error, const std::string& sourcePath) {
    m_diagnostics.push_back(MakeDiagnostic(DiagnosticSeverity::Error, SourcePlace{}, sourcePath,
                                           static_cast<std::int32_t>(BuildError::OutputUnwritable),
                                           BuildErrorMessage(BuildError::OutputUnwritable, path,
                                                             std::strerror(error != 0 ? error : EIO))));
}

CFileLock::WaitNotice CBuildPipeline::WaitNotice(const std::string& path) {
    return [this, path](pid_t holder) { m_host.ReportWaiting(path, holder); };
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

// tmp.a (text) through a fresh compiler into tmp.cod. When tmp.cod cannot be written either, the build stops here:
// going on would assemble whatever an earlier build left in that file. A write that did not all reach tmp.cod (a
// full disk) counts as not opened.
CBuildPipeline::CompileResult CBuildPipeline::CompileToVasm(int tmpA, int tmpCod, BasicCompiler& compiler) {
    CFileStream input;
    CFileStream output;
    if (input.OpenDescriptor(tmpA, OpenRead) != 0 || output.OpenDescriptor(tmpCod, OpenWrite) != 0)
        return CompileResult::CannotOpen;
    int compiled = compiler.compile(&input, &output);
    input.Close();
    if (output.Close() != 0) return CompileResult::CannotOpen;
    return compiled ? CompileResult::Ok : CompileResult::Failed;
}

int CBuildPipeline::AssembleTmpCod(int tmpCod, CAssembler& assembler, VirtualMachine& machine) {
    CFileStream input;
    if (input.OpenDescriptor(tmpCod, OpenRead) != 0) return -1;
    return assembler.Assemble(machine, input);
}
