#pragma once
// The procedures of the kit's library folders (stdlib/*.LIB, function/*.BAS) that a program can bring in with a
// USE line, read from the files themselves: the name, type mark and parameters of each SUB and FUNCTION, and its
// one-line documentation from the file's comments. Completion offers them with the USE line they need.
#include <string>
#include <vector>

#include "ide/KitFolders.h"

struct LibraryProcedure {
    std::string library;  // the file's name as a USE line names it: "STRING.LIB"
    std::string name;     // upper case, without the type mark
    char suffix = 0;      // '%', '!', '$' or 0
    bool isFunction = false;
    std::vector<std::string> parameters;  // as written: "S$", "N%"
    std::string documentation;            // from the file's comments; may be empty
};

// "FUNCTION MID$(S$, P%, N%)", "SUB PAUSE(MS%)": the header as a program calls it.
std::string LibraryProcedureSignature(const LibraryProcedure& procedure);

// Every procedure of both folders, by file name then in the order of each file. Unreadable files are left out.
std::vector<LibraryProcedure> ReadLibraryCatalog(const KitFolders& folders);

// The procedures of one library text (exposed for the tests of the reader's rules).
std::vector<LibraryProcedure> ProceduresOfLibrary(const std::string& library, const std::string& text);
