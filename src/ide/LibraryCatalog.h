#pragma once
// The procedures of the kit's library folders (stdlib/*.LIB, function/*.BAS) that a program can bring in with a
// USE line, read from the files themselves: the name, type mark and parameters of each SUB and FUNCTION, and its
// documentation from the file's comments. Completion offers them with the USE line they need; hover and
// completion show the documentation.
//
// A procedure's documentation is the comment right above its SUB or FUNCTION line (no blank line between): its
// ''' lines when it has any (plain ' lines beside them are notes on how the procedure works), else all of it; without
// such a comment, its entry in the file's opening comment ("MID$(S$, P%, N%)  N% characters ..."). The opening
// comment also gives the parameters the names a program sees (S$ rather than STR_S$). The build reads the catalog
// too, to name the library that a call without its USE line needs.
#include <string>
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

// "FUNCTION MID$(S$, P%, N%)", "SUB PAUSE(MS%)": the header as a program calls it.
std::string LibraryProcedureSignature(const LibraryProcedure& procedure);

// Every procedure of both folders, by file name then in the order of each file. Unreadable files are left out.
std::vector<LibraryProcedure> ReadLibraryCatalog(const KitFolders& folders);

// The procedures of one library text (also of a program's own text: its procedures' comments are read alike).
std::vector<LibraryProcedure> ProceduresOfLibrary(const std::string& library, const std::string& text);

// What to write for a call of `written` (LEN, MID$, as the program wrote it) that nothing declares, or empty: the
// USE line of the library that defines it when `gathered` (the files the build read into tmp.a) holds no such
// library yet, or, for a procedure that a library has with another type mark, that name.
std::string LibraryAdvice(const std::vector<LibraryProcedure>& catalog, const std::string& written,
                          const std::vector<std::string>& gathered);
