#pragma once
// The symbols of a program: its procedures (with parameters and result type), labels, global variables and
// arrays, each procedure's locals and parameters, and the USE files; each with the place of its definition and
// of every use, in the files the user knows (the document and the libraries its USE lines pull in).
//
// Places count lines from 1 and columns from 1 in characters (a tab is one, a UTF-8 character is one), as the
// build's findings do; `length` is in characters too.
#include <cstddef>
#include <string>
#include <vector>

#include "ide/ProgramOutline.h"

enum class SymbolKind { Procedure, Label, Global, Local, Parameter, Array, UseFile };

struct SymbolPlace {
    std::string file;
    int line = 0;
    int column = 0;
    int length = 0;
};

struct SymbolParameter {
    std::string name;  // with its suffix as written
    BasicValueType type = BasicValueType::Integer;
};

struct Symbol {
    SymbolKind kind = SymbolKind::Global;
    std::string name;  // upper case, without suffix: the compiler's key (a USE file: its name as written)
    char suffix = 0;   // '%', '!', '$' or 0, as written where the name is declared
    BasicValueType type = BasicValueType::Integer;  // a variable's or array's type, a procedure's result type
    bool isFunction = false;
    bool defined = false;            // a procedure whose SUB or FUNCTION was found (not only DECLAREd)
    std::vector<SymbolParameter> parameters;
    std::vector<std::string> sizes;  // an array's sizes as written in its DIM
    int procedure = -1;              // the enclosing procedure's index for locals, parameters and labels
    SymbolPlace definition;          // where it is declared or first appears
    std::vector<SymbolPlace> uses;   // every other place that names it, in the order of the text
};

class SymbolIndex {
public:
    std::vector<Symbol> symbols;

    // The symbol whose definition or use covers `column` of `line` in `file`, or -1.
    int SymbolAt(const std::string& file, int line, int column) const;
    // The symbols a file defines (its outline), in the order of the text.
    std::vector<int> DefinedIn(const std::string& file) const;
};

// "SUB NAME(A%, B$)", "FUNCTION AREA!(W!, H!) : float", "X : integer", "A(10, 5) : string", "AGAIN:".
std::string SymbolSignature(const Symbol& symbol);

// What the symbol is and where it is defined: "global variable, defined at line 3", "function, defined at
// /kit/stdlib/MATH.LIB, line 9" (the file named when it is not `documentPath`).
std::string SymbolDescription(const Symbol& symbol, const std::string& documentPath);
