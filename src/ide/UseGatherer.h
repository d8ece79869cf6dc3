#pragma once
// Gathering: copies the BASIC source into tmp.a with every USE line replaced by the library file it names.
//
// A line whose first three characters after leading white space are U, S, E (any case) is a USE line: the file
// name is the text between the first two double quotes. A name holding ".BAS" comes from the function folder,
// otherwise one holding ".LIB" from the stdlib folder; the name is looked up in upper case. The library's bytes go
// in unchanged, followed by CR LF; comment lines (first significant character an apostrophe) are dropped; every other
// line is copied as read. A source with no USE line at all is copied byte for byte instead.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ide/BuildHost.h"
#include "ide/BuildMessages.h"
#include "ide/Diagnostic.h"
#include "ide/KitFolders.h"
#include "ide/SourceLineMap.h"

class CFile;
class CSourceLineReader;

class CUseGatherer {
public:
    // The longest file name a USE line may give.
    static constexpr size_t kMaxUseName = 19;

    CUseGatherer(const KitFolders& folders, CBuildHost& host) : m_folders(folders), m_host(host) {}

    // Gathers `sourcePath` into `tmpAPath`, which the caller has just created empty. On failure the user has
    // already been told why (message box or message-list line). With `tmpAFd` (the descriptor a lock holds on
    // tmp.a) every write goes through it and the name is used only in messages.
    bool Gather(const std::string& sourcePath, const std::string& tmpAPath, int tmpAFd = -1);
    // The same gathering of the document's text `sourceBytes` (its file named `sourcePath`, perhaps unsaved) into
    // `tmpA` in memory: the same text, line map and findings, and no file written.
    bool GatherText(const std::string& sourcePath, std::string_view sourceBytes, std::string& tmpA);

    // Where each line of tmp.a came from, after Gather.
    const CSourceLineMap& LineMap() const { return m_lines; }
    // Why Gather failed, placed at the USE line at fault, when the reason is the user's to mend.
    const std::vector<Diagnostic>& Diagnostics() const { return m_diagnostics; }

private:
    enum class LineKind { Comment, Use, Plain };
    static LineKind Classify(const std::string& piece, size_t& firstSignificant);

    void Start(const std::string& sourcePath);
    bool GatherLines(CSourceLineReader& source, const std::string_view* sourceBytes);
    bool Append(CFile& tmpA, std::string_view bytes);
    bool InsertLibrary(const std::string& piece, size_t firstSignificant, CFile& tmpA);
    bool LibraryPathFor(std::string name, std::string& path);
    bool OpenTmpA(CFile& tmpA);
    bool OpenTmpAForAppend(CFile& tmpA);
    bool TmpAWriteFailed();
    bool CopySourceExactly(const std::string& sourcePath);
    void Refuse(BuildError error, const std::string& subject, std::int32_t line, const std::string& detail = {});

    const KitFolders& m_folders;
    CBuildHost& m_host;
    std::string m_tmpAPath;
    int m_tmpAFd = -1;
    std::string* m_memory = nullptr;  // tmp.a in memory (GatherText), else the file
    std::string m_sourcePath;
    int m_lineNumber = 0;
    std::int32_t m_useLine = 0;  // the true line of the USE line being handled (long lines count once)
    CSourceLineMap m_lines;
    std::vector<Diagnostic> m_diagnostics;
};
