#include "ide/BuildPipeline.h"

#include "asm/Assembler.h"
#include "basic/BasicCompiler.h"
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
    if (!gatherer.Gather(document.m_sourcePath, paths.tmpA)) return false;

    m_host.ClearMessages();
    m_host.AddMessage(IdeText::kStartCompile + document.m_sourcePath);
    CFileLock tmpCodLock;
    switch (tmpCodLock.Acquire(paths.tmpCod) ? CompileToVasm(paths) : CompileResult::CannotOpen) {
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
    if (assembler.Load(machine, paths.tmpCod.c_str(), 0) < 0) {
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
    return true;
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
    return tmpA.Open(path, CFile::modeCreate) && tmpA.Close();
}

// tmp.a (text) through a fresh compiler into tmp.cod. When tmp.cod cannot be written either, the build stops here:
// going on would assemble whatever an earlier build left in that file.
CBuildPipeline::CompileResult CBuildPipeline::CompileToVasm(const BuildPaths& paths) {
    CFileStream input;
    CFileStream output;
    if (input.Open(paths.tmpA.c_str(), OpenRead) != 0 || output.Open(paths.tmpCod.c_str(), OpenWrite) != 0)
        return CompileResult::CannotOpen;
    BasicCompiler compiler;
    int compiled = compiler.compile(&input, &output);
    input.Close();
    output.Close();
    return compiled ? CompileResult::Ok : CompileResult::Failed;
}
