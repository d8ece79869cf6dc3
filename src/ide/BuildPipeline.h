#pragma once
// CBuildPipeline: the IDE's Compile command. It turns the document's BASIC source into a program image file:
//   save the document; gather source and USE libraries into tmp.a (kit folder); compile tmp.a into tmp.cod (source
//   folder); assemble tmp.cod into a machine; write the machine's registers, size and memory as <base>.bin.
// A build holds an exclusive lock on tmp.a from its first write, and on tmp.cod, until its image is written, so
// concurrent builds take turns; it refuses to run when one of its outputs is the source file itself.
// Every stage reports to the message list (newest line first) or, for a few failures, in a message box. The
// compiler's own diagnostics go to g_diagOut, which the caller attaches where it likes (the IDE leaves it alone).
// Besides, every build collects its findings as Diagnostics placed in the user's own files (errors, and warnings
// that never fail a build), and a build that writes its image writes line maps beside it and beside tmp.cod.
// An output that cannot be written keeps its message-list line and adds a finding naming the file and the reason.
#include <string>
#include <vector>

#include "ide/BuildHost.h"
#include "ide/Diagnostic.h"
#include "ide/KitFolders.h"
#include "util/FileLock.h"

struct BuildPaths;
class BasicCompiler;
class CAssembler;
class CLineMap;
class CDebugInfo;
class CSourceLineMap;
class VirtualMachine;

class CBuildPipeline {
public:
    // Paths of tmp.a and tmp.cod must stay below this many characters.
    static constexpr size_t kMaxTempPath = 200;

    CBuildPipeline(const KitFolders& folders, CBuildHost& host) : m_folders(folders), m_host(host) {}

    // Runs the whole build for `document`; true only when the image file was written.
    bool Compile(CBuildDocument& document);

    // The findings of the last Compile, in the order found: at most one error, any number of warnings.
    const std::vector<Diagnostic>& Diagnostics() const { return m_diagnostics; }

private:
    bool PathsFit(const BuildPaths& paths);
    bool OutputsSpareSource(const std::string& source, const BuildPaths& paths);
    enum class CompileResult { Ok, Failed, CannotOpen };
    CompileResult CompileToVasm(int tmpA, int tmpCod, BasicCompiler& compiler);
    int AssembleTmpCod(int tmpCod, CAssembler& assembler, VirtualMachine& machine);
    void WriteLineMaps(const BuildPaths& paths, const std::string& sourcePath, const CLineMap& map);
    void RemoveTmpMap(const BuildPaths& paths, const std::string& sourcePath);
    void WriteDebugInfo(const BuildPaths& paths, const std::string& sourcePath, const CDebugInfo& info);
    void CannotWrite(const std::string& path, int error, const std::string& sourcePath);
    CFileLock::WaitNotice WaitNotice(const std::string& path);

    KitFolders m_folders;
    CBuildHost& m_host;
    std::vector<Diagnostic> m_diagnostics;
};
