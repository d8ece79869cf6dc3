#pragma once
// CSymbolScanner: finds a program's symbols in the text the compiler reads (tmp.a, the document with its USE
// libraries in place), token by token as the compiler's reader splits it (BasicLineScanner), with the compiler's
// rules for what a name means:
//   - a name with the name and type of a procedure (SUB, FUNCTION or DECLARE anywhere) is that procedure;
//   - a name at the start of a statement followed by ":" defines a label; GOTO, GOSUB and CALL use one; labels
//     belong to the procedure they stand in;
//   - any other name is a variable or array: a global when the main program has used it above, else a local of
//     the procedure it stands in (parameters first), else a new global; DIM SHARED makes a global.
// It reads any text (half-typed, broken) without failing: what does not parse is left out. A first pass finds
// the procedures and labels so that uses above their definitions are found too.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/SymbolIndex.h"
#include "ide/BasicLineScanner.h"
#include "ide/SourceLineMap.h"

class CSymbolScanner {
public:
    // `lines` maps lines of the text to be scanned back to the files the user knows.
    explicit CSymbolScanner(const CSourceLineMap& lines) : m_lines(lines) {}

    // Finds the symbols of `text` (tmp.a as gathered, or the document alone).
    void Scan(std::string_view text);
    // Adds the USE files that the document `path` names.
    void AddUseFiles(const std::string& path, std::string_view document);

    SymbolIndex Take() { return std::move(m_index); }

private:
    struct Token {
        SourceToken token;
        std::string_view text;
    };
    struct Cursor;
    struct NameRef {
        std::string name;  // upper case, no suffix
        char suffix = 0;
        SymbolPlace place;
    };

    void Pass(std::string_view text, bool definitionsOnly);
    void ScanLine(std::string_view line, const SourcePlace& place);
    void ScanStatementToken(Cursor& at);
    SymbolPlace PlaceOf(const Token& t) const;
    NameRef ReadName(Cursor& at) const;
    void ProcedureHeader(Cursor& at, bool isFunction);
    void Parameters(Cursor& at, std::vector<SymbolParameter>* list);
    int AddProcedure(const NameRef& name, bool isFunction);
    void Declaration(Cursor& at);
    static void SkipStatement(Cursor& at);
    void LabelUse(Cursor& at);
    void DimList(Cursor& at);
    void Declare(const NameRef& name, const std::vector<std::string>& sizes, bool shared);
    void Name(Cursor& at);
    bool SkipStatementWord(Cursor& at, bool atStart);

    int FindVariable(const std::string& name) const;
    int AddVariable(const NameRef& name, SymbolKind kind);
    int AddSymbol(Symbol symbol);
    void Use(int symbol, const SymbolPlace& place);

    const CSourceLineMap& m_lines;
    SymbolIndex m_index;
    bool m_definitionsOnly = true;
    int m_procedure = -1;  // the procedure whose body the scan is in
    std::unordered_map<std::string, int> m_procedures;  // NAME + type letter
    std::unordered_map<std::string, int> m_labels;      // procedure index + ":" + NAME
    std::unordered_map<std::string, int> m_globals;
    std::unordered_map<std::string, int> m_locals;       // of m_procedure
    std::string m_file;
    int m_line = 0;
    std::string_view m_lineText;
};
