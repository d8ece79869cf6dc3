#pragma once
// The procedures of the kit's library folders (stdlib/*.LIB, function/*.BAS) that a program can bring in with a
// USE line, read from the files themselves: the name, type mark and parameters of each SUB and FUNCTION, and its
// documentation from the file's comments. Completion offers them with the USE line they need; hover and
// completion show the documentation.
//
// A procedure's documentation is the comment right above its SUB or FUNCTION line (no blank line between): its
// ''' lines when it has any (plain ' lines beside them are notes on how the procedure works), else all of it; without
// such a comment, its entry in the file's opening comment ("MID$(S$, P%, N%)  N% characters ..."). The opening
// comment also gives the parameters the names a program sees (S$ rather than STR_S$).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ide/KitFolders.h"

struct LibraryProcedure {
    std::string library;  // the file's name as a USE line names it: "STRING.LIB"
    std::string name;     // upper case, without the type mark
    char suffix = 0;      // '%', '!', '$' or 0
    bool isFunction = false;
    std::vector<std::string> parameters;  // as written: "S$", "N%"
    std::string documentation;            // from the file's comments, one line per comment line; may be empty
};

struct Symbol;

// "FUNCTION MID$(S$, P%, N%)", "SUB PAUSE(MS%)": the header as a program calls it.
std::string LibraryProcedureSignature(const LibraryProcedure& procedure);

// Where a USE line goes so that its library is known at line `line` (from 0) of `text`: after the text's last USE
// line above it, else on the first line. A line index from 0.
int UseLineInsertion(std::string_view text, int line);

// Every procedure of both folders, by file name then in the order of each file. Unreadable files are left out.
std::vector<LibraryProcedure> ReadLibraryCatalog(const KitFolders& folders);

// The procedures of one library text (also of a program's own text: its procedures' comments are read alike).
std::vector<LibraryProcedure> ProceduresOfLibrary(const std::string& library, const std::string& text);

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
