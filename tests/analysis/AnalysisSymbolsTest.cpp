// The symbols of chosen programs: each expected symbol by kind and name, with the line and column of its
// definition and the lines of its uses, and (for procedures and arrays) its signature.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/DocumentAnalysis.h"

namespace {

const char kPath[] = "/nowhere/prog.bas";

struct ExpectedSymbol {
    SymbolKind kind;
    std::string name;
    std::string file;  // empty: the document
    int line, column;
    std::vector<int> useLines;
    std::string signature;  // empty: not checked
};

struct SymbolCase {
    const char* title;
    std::string text;
    std::vector<ExpectedSymbol> expected;
};

KitFolders LibraryFolders() {
    KitFolders folders;
    folders.stdlibFolder = std::string(KESTREL_LIB_DIR) + "/stdlib";
    folders.functionFolder = std::string(KESTREL_LIB_DIR) + "/function";
    folders.tempFolder = "/nonexistent";
    return folders;
}

const std::vector<SymbolCase> kCases = {
    {"globals, arrays and their uses",
     "DIM SIEVE(101), NAMES$(3, 4)\nN = 100\nSIEVE(N) = 1\nNAMES$(1, 2) = \"x\"\nPRINT N; SIEVE(N)\n",
     {{SymbolKind::Array, "SIEVE", "", 1, 5, {3, 5}, "SIEVE(101) : integer"},
      {SymbolKind::Array, "NAMES", "", 1, 17, {4}, "NAMES$(3, 4) : string"},
      {SymbolKind::Global, "N", "", 2, 1, {3, 5, 5}, "N : integer"}}},
    {"procedures, parameters, locals and a global seen above",
     "T = 0\nFUNCTION AREA!(W!, H!)\n  T = T + 1\n  K = 2\n  AREA! = W! * H! * K\nEND FUNCTION\n"
     "SUB SHOW(N)\n  K = N\n  PRINT K\nEND SUB\nPRINT AREA!(2.0, 3.0)\nSHOW(1)\n",
     {{SymbolKind::Procedure, "AREA", "", 2, 10, {5, 11}, "FUNCTION AREA!(W!, H!) : float"},
      {SymbolKind::Procedure, "SHOW", "", 7, 5, {12}, "SUB SHOW(N)"},
      {SymbolKind::Parameter, "W", "", 2, 16, {5}, "W! : float"},
      {SymbolKind::Global, "T", "", 1, 1, {3, 3}, ""},
      {SymbolKind::Local, "K", "", 4, 3, {5}, "K : integer"},
      {SymbolKind::Local, "K", "", 8, 3, {9}, ""}}},
    {"labels, forward jumps, DECLARE and a procedure's own label",
     "DECLARE SUB P()\nGOSUB SHOW\nGOTO FIN\nSHOW:\nPRINT 1 : RETURN\nSUB P()\nAGAIN: GOTO AGAIN\nEND SUB\n"
     "FIN:\nP()\n",
     {{SymbolKind::Label, "SHOW", "", 4, 1, {2}, "SHOW:"},
      {SymbolKind::Label, "FIN", "", 9, 1, {3}, ""},
      {SymbolKind::Label, "AGAIN", "", 7, 1, {7}, ""},
      {SymbolKind::Procedure, "P", "", 6, 5, {1, 10}, "SUB P()"}}},
    {"USE files, library procedures defined in the library, a name with UTF-8 before it",
     "USE \"STRING.LIB\"\nS$ = \"é\" + UCASE$(\"a\")\nPRINT LEN%(S$)\n",
     {{SymbolKind::UseFile, "STRING.LIB", "", 1, 6, {}, "USE \"STRING.LIB\""},
      {SymbolKind::Global, "S", "", 2, 1, {3}, "S$ : string"},
      {SymbolKind::Procedure, "UCASE", std::string(KESTREL_LIB_DIR) + "/stdlib/STRING.LIB", -1, -1, {2}, ""}}},
    {"half-typed text: a broken USE line still leaves the document's symbols",
     "USE \"NOSUCH.LIB\"\nX = 1\nIF X THEN PRINT (\nSUB\nFUNCTION\nDIM\nGOTO\n",
     {{SymbolKind::Global, "X", "", 2, 1, {3}, ""}}},
};

TEST(AnalysisSymbols, Table) {
    for (const SymbolCase& c : kCases) {
        SCOPED_TRACE(c.title);
        DocumentAnalysis analysis = AnalyseDocument(kPath, c.text, LibraryFolders());
        for (const ExpectedSymbol& e : c.expected) {
            SCOPED_TRACE(e.name);
            const Symbol* found = nullptr;
            // Two locals of one name: the one defined at the expected line.
            for (const Symbol& s : analysis.symbols.symbols)
                if (s.kind == e.kind && s.name == e.name && (e.line < 0 || s.definition.line == e.line)) found = &s;
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->definition.file, e.file.empty() ? std::string(kPath) : e.file);
            if (e.line >= 0) {
                EXPECT_EQ(found->definition.line, e.line);
            }
            if (e.column >= 0) {
                EXPECT_EQ(found->definition.column, e.column);
            }
            std::vector<int> useLines;
            for (const SymbolPlace& use : found->uses)
                if (use.file == kPath) useLines.push_back(use.line);
            EXPECT_EQ(useLines, e.useLines);
            if (!e.signature.empty()) {
                EXPECT_EQ(SymbolSignature(*found), e.signature);
            }
        }
    }
}

// The words of FOR, DO, SELECT CASE, EXIT, CONST, REM, DATA, READ and RESTORE are no reserved words, but where they begin their
// statement (or stand in it, as TO and STEP) they name nothing; used as a name they are one.
TEST(AnalysisSymbols, StatementWordsInTheirPlaceAreNoNames) {
    const char* text =
        "FOR I = 1 TO 10 STEP 2\nNEXT I\nDO WHILE N < 3\n  N = N + 1\nLOOP UNTIL N > 5\nSELECT CASE N\n"
        "CASE IS > 2, 1 TO 2\nCASE ELSE\nEND SELECT\nIF N THEN\nELSEIF N > 1 THEN\nEND IF\nDO\n  EXIT DO\nLOOP\n"
        "REM FOR X = 1\nCONST LIMIT = 3\nSUB P()\n  EXIT SUB\nEND SUB\nSTEP = 1\nPRINT STEP : FOR J = 1 TO 2 : NEXT\n"
        "TABLE: DATA 1, 2\nREAD K\nRESTORE TABLE\n";
    DocumentAnalysis analysis = AnalyseDocument(kPath, text, LibraryFolders());
    std::vector<std::string> names;
    for (const Symbol& symbol : analysis.symbols.symbols) names.push_back(symbol.name);
    EXPECT_EQ(names, (std::vector<std::string>{"P", "TABLE", "I", "N", "LIMIT", "STEP", "J", "K"}));
    for (const Symbol& symbol : analysis.symbols.symbols)
        if (symbol.name == "TABLE") {
            EXPECT_EQ(symbol.uses.size(), 1u);
        }
}

// A place is found from any column of the name it covers, and from nowhere else.
TEST(AnalysisSymbols, SymbolAtAColumn) {
    DocumentAnalysis analysis = AnalyseDocument(kPath, "COUNT = 1\nPRINT COUNT\n", LibraryFolders());
    const SymbolIndex& index = analysis.symbols;
    int count = index.SymbolAt(kPath, 2, 7);
    ASSERT_GE(count, 0);
    EXPECT_EQ(index.symbols[static_cast<std::size_t>(count)].name, "COUNT");
    EXPECT_EQ(index.SymbolAt(kPath, 2, 12), count);  // just after the name
    EXPECT_EQ(index.SymbolAt(kPath, 2, 3), -1);      // inside PRINT
    EXPECT_EQ(index.SymbolAt(kPath, 3, 1), -1);
}

}  // namespace
