#pragma once
// StatementCompiler: walks the program line by line and writes the VAsm text of each statement.
// Blocks (IF, WHILE, procedure bodies) are compiled by recursion into the line loop and end at a
// block-closing statement: ELSE, WEND, or END followed by anything but ":".

#include <cstdint>
#include <string>
#include <string_view>

#include "basic/CompileError.h"
#include "basic/VariableAccess.h"

struct CompilerState;
class ExpressionCompiler;
class ProcedureCompiler;

// Results of the loops and of one statement.
enum StatementResult : int {
    SrFailed = -1,        // a statement failed (its message is written)
    SrBadSeparator = -2,  // statement loop: an unexpected token after a statement
    SrEndInLine = 0,      // line loop and statement loop: End met inside a line; one statement: done
    SrDone = 0,
    SrEndOfText = 1,      // line loop: End met at the start of a line; statement loop: stopped at Newline
    SrNewline = 1,
    SrBlockClose = 2,     // a block-closing statement; the closing word is current
};

class StatementCompiler {
public:
    StatementCompiler(CompilerState& state, ExpressionCompiler& expressions, ProcedureCompiler& procedures);

    // Lines until End or a block-closing statement.
    int CompileLines();
    // The ":"-separated statements of one line.
    int CompileStatements();
    // One statement at the current token.
    int CompileStatement();

private:
    int KeywordStatement();
    int JumpStatement();
    int ReturnStatement();
    int EndStatement();
    int IfStatement();
    int WhileStatement();
    int PrintStatement();
    int InputStatement();
    int DimStatement();
    int DimSizes(std::basic_string<std::int32_t>& sizes);
    int VasmStatement();
    int LoadptrStatement();
    int CflineStatement();
    int IdentifierStatement();
    int LabelDefinition(const std::string& name);
    int Assignment(const std::string& name, std::int32_t type);
    int Condition();
    void NoteResultAssignment(const std::string& name, std::int32_t type);
    int Fail(CompileError error, std::string_view subject = {});
    int Refuse(CompileError error, std::string_view subject = {}, std::int32_t line = 0);
    int RefuseTooDeep();

    CompilerState& m_state;
    ExpressionCompiler& m_expressions;
    ProcedureCompiler& m_procedures;
    VariableAccess m_access;
};
