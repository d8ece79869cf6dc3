// The documentation of procedures read from their files' comments: the rules of the reader as a table of small
// library texts, and every procedure the kit ships documented.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/DocumentAnalysis.h"
#include "analysis/LibraryCatalog.h"

namespace {

// One library text and what the reader should make of the procedure called `name` in it.
struct DocumentedCase {
    const char* title;
    std::string text;
    // Without the type suffix: FUNCTION TWICE%(N%) is looked up as TWICE, while the signature
    // keeps the percent sign.
    std::string name;
    std::string documentation;
    std::string signature;
};

const std::vector<DocumentedCase> kCases = {
    {"the comment right above, every line of it",
     "' LIB: things\n\n' Twice N%.\n' Never more.\nFUNCTION TWICE%(N%)\n  TWICE = N * 2\nEND FUNCTION\n", "TWICE",
     "Twice N%.\nNever more.", "FUNCTION TWICE%(N%)"},
    {"a blank line parts a comment from the procedure: the opening list is used, with its parameter names",
     "' LIB:\n'   HALF%(X%)   half of X%\n\n' About the file.\n\nFUNCTION HALF%(L_X%)\nEND FUNCTION\n", "HALF",
     "half of X%", "FUNCTION HALF%(X%)"},
    {"the ''' lines of the comment above are the documentation, the plain ones beside them notes",
     "END SUB\n''' Draws.\n' how: OUT 50\n'''   Quickly.\nSUB DRAW(P%)\nEND SUB\n", "DRAW", "Draws.\nQuickly.",
     "SUB DRAW(P%)"},
    {"notes inside the body are no documentation",
     "\nSUB NOTHING()\n  ' how it works\nEND SUB\n", "NOTHING", "", "SUB NOTHING()"},
    {"a file that opens with the procedure: its first comment is the procedure's",
     "REM Says hello.\nSUB HELLO(WHO$)\n  PRINT WHO$\nEND SUB\n", "HELLO", "Says hello.", "SUB HELLO(WHO$)"},
    {"the comment above the second procedure is not the first one's",
     "SUB A()\nEND SUB\n' For B.\n  SUB B()\nEND SUB\n", "B", "For B.", "SUB B()"},
};

TEST(LibraryCatalog, DocumentationComesFromTheCommentAboveElseTheOpeningList) {
    for (const DocumentedCase& c : kCases) {
        // Names the case in the output of a failed check, as all cases share the same assertions.
        SCOPED_TRACE(c.title);
        const std::vector<LibraryProcedure> procedures = ProceduresOfLibrary("X.LIB", c.text);
        // Points into `procedures`, so it is valid only within this round of the loop.
        const LibraryProcedure* found = nullptr;
        // The loop does not stop at a match: if a name occurred twice, the last one would be
        // checked.
        for (const LibraryProcedure& procedure : procedures)
            if (procedure.name == c.name) found = &procedure;
        // Must be fatal, since the next lines dereference `found`. A miss therefore ends the whole
        // test, and later cases do not run.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->documentation, c.documentation);
        EXPECT_EQ(LibraryProcedureSignature(*found), c.signature);
    }
}

KitFolders KitLibraries() {
    KitFolders folders;
    folders.stdlibFolder = std::string(KESTREL_LIB_DIR) + "/stdlib";
    folders.functionFolder = std::string(KESTREL_LIB_DIR) + "/function";
    // A path that should not exist, so that leftovers on the machine running the tests add no
    // libraries.
    folders.tempFolder = "/nonexistent";
    return folders;
}

// Hover and completion show this text: a procedure the kit ships without it would show nothing.
TEST(LibraryCatalog, EveryProcedureOfTheKitIsDocumented) {
    const std::vector<LibraryProcedure> catalog = ReadLibraryCatalog(KitLibraries());
    // Without this floor an empty catalog, for instance from a wrong folder, would pass: the loop
    // below would check nothing.
    ASSERT_GT(catalog.size(), 40u);
    for (const LibraryProcedure& procedure : catalog) {
        EXPECT_FALSE(procedure.documentation.empty()) << procedure.library << " " << procedure.name;
        // A library file with CR LF line ends must not leave its carriage returns in the text
        // shown.
        EXPECT_EQ(procedure.documentation.find('\r'), std::string::npos) << procedure.name;
    }
}

// The program's procedures, those of its USE libraries included, are documented from the file defining each.
TEST(LibraryCatalog, ProcedureDocumentationReadsTheDefiningFile) {
    // No file is expected at this path: the comment of MINE has to come from the text passed in,
    // that of UCASE from the kit's STRING.LIB.
    const std::string path = "/nowhere/prog.bas";
    const std::string text = "USE \"STRING.LIB\"\n' Mine.\nSUB MINE()\nEND SUB\nPRINT UCASE$(\"a\")\nX = 1\n";
    const DocumentAnalysis analysis = AnalyseDocument(path, text, KitLibraries());
    CProcedureDocumentation documentation(path, text);
    auto of = [&](const std::string& name) {
        for (const Symbol& symbol : analysis.symbols.symbols)
            if (symbol.name == name) return documentation.Of(symbol);
        // Differs from the empty string, so a missing symbol cannot pass for one without
        // documentation, as the check of X needs.
        return std::string("(no symbol)");
    };
    EXPECT_EQ(of("UCASE"), "S$ with its letters a to z made capitals.");
    EXPECT_EQ(of("MINE"), "Mine.");
    // X is a variable made by assignment: its symbol is found, but it has no procedure comment.
    EXPECT_EQ(of("X"), "");
}

} // namespace
