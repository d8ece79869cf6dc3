#pragma once
// The findings a Compile of a document would report, computed without writing any file: the document's text is
// gathered with its USE libraries into tmp.a in memory (CUseGatherer::GatherText), compiled by the real compiler
// into VAsm text in memory and assembled into a machine that is thrown away. The findings are made by the same
// functions the build uses (BuildDiagnostics), so they are the build's own, code, message and place.
//
// What only a build on disk can meet (a tmp.a or image that cannot be written, a source that is its own output)
// is not reported.
#include <string>
#include <string_view>
#include <vector>

#include "ide/Diagnostic.h"
#include "ide/KitFolders.h"
#include "ide/SourceLineMap.h"

struct FindingsResult {
    std::vector<Diagnostic> findings;  // at most one error, any number of warnings, in the build's order
    std::string gathered;              // the text tmp.a would hold (empty when gathering failed)
    CSourceLineMap lines;              // lines of `gathered` back to the document and its libraries
    bool gatherFailed = false;
};

// `sourcePath` names the document as the build would (an absolute path); `text` is what the editor holds.
FindingsResult AnalyseFindings(const std::string& sourcePath, std::string_view text, const KitFolders& folders);
