#pragma once
// What the analysis adds to the kit's library catalog (ide/LibraryCatalog.h): the documentation of a program's
// procedures for hover and completion, from the comments of the file that defines each, and where a USE line goes.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ide/LibraryCatalog.h"

struct Symbol;

// Where a USE line goes so that its library is known at line `line` (from 0) of `text`: after the text's last USE
// line above it, else on the first line. A line index from 0.
int UseLineInsertion(std::string_view text, int line);

// The documentation of the analysed program's procedures, from the file that defines each: the document's own
// text for its procedures, else the library file (each file read once, when first asked about).
class CProcedureDocumentation {
public:
    CProcedureDocumentation(std::string documentPath, std::string documentText);
    // Empty for a symbol that is no procedure and for a procedure without documentation.
    std::string Of(const Symbol& procedure);
    // SymbolSignature with the parameters named as the file's comments name them ("UCASE$(S$)", not the
    // library's own "UCASE$(STR_S$)").
    std::string Signature(const Symbol& symbol);

private:
    const LibraryProcedure* Find(const Symbol& procedure);

    std::string m_documentPath;
    std::string m_documentText;
    std::map<std::string, std::vector<LibraryProcedure>> m_files;
};
