#pragma once
// The analysis of one document as the editor holds it: the findings a Compile would report (FindingsAnalysis)
// and the symbols of the program with its USE libraries (SymbolScanner). No file is written.
#include <string>
#include <string_view>
#include <vector>

#include "analysis/SymbolIndex.h"
#include "ide/Diagnostic.h"
#include "ide/KitFolders.h"

struct DocumentAnalysis {
    std::vector<Diagnostic> findings;
    SymbolIndex symbols;
};

// `sourcePath` is the document's absolute path (the file need not exist); `text` its content.
DocumentAnalysis AnalyseDocument(const std::string& sourcePath, std::string_view text, const KitFolders& folders);
