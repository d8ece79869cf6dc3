#pragma once
// StatementCompiler: walks the program line by line and writes the VAsm text of each statement.
// Blocks (IF, WHILE, procedure bodies) are compiled by recursion into the line loop and end at a
// block-closing statement: ELSE, WEND, or END followed by anything but ":".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basic/CompileError.h"
#include "basic/KeywordTable.h"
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

// The blocks open around a statement, innermost last: what EXIT leaves and what NEXT, LOOP, CASE and ELSEIF
// close. A procedure's body only sees the blocks opened in it.
enum class BlockKind { If, OneLineIf, While, For, Do, Select };

struct OpenBlock {
    BlockKind kind;
    int procedure;          // the procedure context it was opened in
    std::int32_t endLabel;  // the compiler label after the block, where EXIT goes
    std::int32_t line;      // where it was opened
};

// The statement word that closed a block, for the construct that checks it (None: ELSE, WEND or END).
enum class Closer { None, Next, Loop, Case, ElseIf };

// Whether the current token is the statement word.
inline bool CurrentIsWord(const BasicReader& in, StatementWord word) {
    return in.Kind() == TkIdentifier && IsStatementWord(in.Text(), in.TextLength(), word);
}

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
    // Statement words (StatementWords.cpp, LoopStatements.cpp, SelectStatement.cpp).
    bool StatementWordStatement(const std::string& name, int& result);
    bool FollowsAsName() const;
    bool ClosesInnermost(const std::string& name, BlockKind kind, StatementWord word) const;
    bool IsArrayName(const std::string& name) const;
    int CloseWith(Closer closer);
    int RemStatement();
    int ForStatement();
    struct ForLoop {
        VariableRef counter, limit, step;
        std::int32_t type = 0;
        std::int32_t n = 0;  // its labels: n the test, n + 1 after the loop
        std::string counterName;
    };
    int ForHeader(ForLoop& loop);
    int StoreExpression(const VariableRef& ref, std::int32_t type, std::vector<StatementWord> stopWords);
    void EmitForTest(const ForLoop& loop);
    int NextStatement(const ForLoop& loop);
    int DoStatement();
    int LoopCondition(std::int32_t n, bool atLoop);
    int ExitStatement();
    // CONST and INPUT "prompt" (ValueStatements.cpp).
    int ConstStatement();
    int RefuseConst(const std::string& written);
    bool RefusesConstant(const VariableRef& ref, std::int32_t column = 0);
    int InputWithPrompt();
    int InputVariables(bool afterPrompt);
    int RefuseInputPrompt();
    void EmitReadInto(std::int32_t type);
    void EmitDropLineFeed();
    // DATA, READ and RESTORE (DataStatements.cpp).
    int DataStatement();
    bool ReadDataItem(DataItem& item);
    int ReadStatement();
    void EmitReadItem(std::int32_t type);
    int RestoreStatement();
    int ElseIfBranches(std::int32_t endLabel, std::int32_t openingLine);
    int SelectStatement();
    int CaseClause(const VariableRef& selector, std::int32_t type, std::int32_t endLabel);
    int CaseItem(const VariableRef& selector, std::int32_t type, std::int32_t bodyLabel);
    int CaseCompare(const VariableRef& selector, std::int32_t type, std::vector<StatementWord> stopWords);
    int RequireCloser(int result, Closer closer, CompileError missing, const char* word, std::int32_t openingLine);
    int BlockBody(BlockKind kind, std::int32_t endLabel, std::int32_t line, bool oneLine = false);
    bool TooDeepForBlock() const;
    bool HiddenVariable(const char* role, std::int32_t type, std::int32_t n, VariableRef& ref);
    void EmitLoad(const VariableRef& ref, const char* reg);
    int StatementEnd();
    int Refuse(CompileError error, std::string_view systemText, const FaultDetails& details = {});
    int RefuseTooDeep();
    int RefuseHabit(std::string_view word, std::string_view advice, std::string_view systemText = {},
                    CompileError errorCode = CompileError::None);

    CompilerState& m_state;
    ExpressionCompiler& m_expressions;
    ProcedureCompiler& m_procedures;
    VariableAccess m_access;
    std::vector<OpenBlock> m_blocks;
    Closer m_closer = Closer::None;
};
