#pragma once
// CompilerState: everything the parts of the BASIC compiler share during one compilation: the reader,
// the output target, the tables, the label counter, the error code and the procedure being compiled.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "basic/BasicReader.h"
#include "basic/CompileError.h"
#include "basic/FunctionTable.h"
#include "basic/KeywordTable.h"
#include "basic/VariableTable.h"
#include "util/SymbolTable.h"
#include "vm/ServiceNumbers.h"

class CStream;
class CMemoryStream;

// Where a statement starts in the output: its first line there (counted from 0 in the stream it was written
// to) and the input line and column of its first token. The debugger's statement table comes from these.
struct StatementMark {
    std::int32_t outputLine = 0;
    std::int32_t line = 0;
    std::int32_t column = 0;
};

// Where a use of a variable name led: the table holding it, its index and its dimension count.
struct VariableRef {
    VariableTable* table = nullptr;
    int index = -1;
    std::int32_t dimensions = 0;
    bool local = false;  // found in or added to the current procedure's table
};

// One item of a DATA statement: its kind (DataKind), its value (an integer, or a float's bits) and its text (a
// text item's characters, or a number as written).
enum DataKind : std::int32_t { DkEnd = 0, DkInteger = 1, DkFloat = 2, DkText = 3 };
struct DataItem {
    DataKind kind = DkEnd;
    std::int32_t value = 0;
    std::string text;
};

// A RESTORE to a label: the label's generated name, as written, and where the RESTORE stands.
struct RestoreTarget {
    std::string label;
    std::string written;
    std::int32_t line = 0;
    std::int32_t column = 0;
};

struct CompilerState {
    // Blocks (IF, WHILE, procedure bodies) and nested expressions are compiled by recursion; these limits
    // turn a hostile depth into a message instead of a stack overflow.
    static constexpr int kMaxBlockDepth = 200;
    static constexpr int kMaxExpressionDepth = 100;
    // A literal is written as one DATA line of quoted pieces; at this length the line stays well inside
    // the assembler's 65535-character lines.
    static constexpr int kMaxStringLiteralLength = 60000;

    CompilerState();
    CompilerState(const CompilerState&) = delete;
    CompilerState& operator=(const CompilerState&) = delete;

    // Empties every table and counter for a new compilation.
    void Reset(CStream* input, CStream* output);

    // Takes count numbers from the label counter; returns the first.
    std::int32_t TakeLabels(int count);

    // Output of VAsm text to the current target (the output file, or a procedure's body while it is compiled).
    // Every line written is noted with the input line it came from (see LineOrigins).
    void Emit(std::string_view text);
    void Emitf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // "IN destination,n" and "OUT n,value" for a numbered service of the machine.
    void EmitIn(const char* destination, services::In service);
    void EmitOut(services::Out service, const char* value);
    // Writes a procedure's finished body to the current target, with the origins of its lines.
    void EmitBody(const CMemoryStream& body);

    // Notes that a statement starts at the current token, in the stream being written; returns its index among
    // that stream's marks, or -1 for a word that starts no code of its own (DECLARE, SUB, FUNCTION, CFLINE).
    int MarkStatement();
    // The statement being compiled starts here rather than where its code began: a loop whose later turns jump
    // back into the middle of its statement (FOR's test after its start value) stops there on every turn.
    void MoveStatementMarkHere();
    // Forgets that mark again: the word closed a block (END IF, ELSE, WEND) and runs no statement of its own.
    void DropStatementMark(int mark);

    // The one way the compiler reports a failure. Its system text (the compiler's own line, the same as it has
    // always been) goes to the diagnostics stream g_diagOut; ErrorCode takes details.errorCode when one is given;
    // and the failure becomes the compilation's fault when it is the first (later ones are consequences of it).
    // CompileError::None records nothing beyond the text: a line that adds to a failure reported before.
    void Report(CompileError error, std::string_view systemText, const FaultDetails& details = {});
    // The first failure, found by the statement to be a better known one (PRINT USING for a value missing an
    // operator): the same place, another name. The compiler's own lines are written already and stay.
    void ReplaceFault(CompileError error, std::string_view subject, std::string_view detail, std::int32_t column);
    // A call of procedure `index` with too few or too many arguments, at the current token: the fault names how
    // many it takes and its parameter list, and writes no text (the lines that follow are the compiler's own).
    void ReportArgumentCount(int index);
    void Warn(CompileWarning warning, std::int32_t line, std::string_view subject, std::string_view detail = {},
              std::int32_t column = 0, std::int32_t relatedLine = 0);
    // A text variable read by plain INPUT keeps its line feed until something else assigns it. `local` and
    // `index` name the variable in the current procedure's table or the globals.
    void NoteStoredByInput(bool local, int index, bool byPlainInput);
    // A comparison of such a variable with a literal, at the variable's place, is worth a warning.
    void CheckInputComparison(bool local, int index, std::int32_t line, std::int32_t column, const std::string& literal);
    // Pops an array element's indexes (the last one first), forms its row-major position in `reg` and clamps it
    // to the last element; r0 is used as scratch.
    void EmitElementPosition(VariableEntry& array, const char* reg);

    // Adds a variable to a table (VariableTable::add); a refusal's line is written, and the caller decides whether
    // it fails the statement.
    int AddVariable(VariableTable& table, std::string_view name, std::int32_t type, const std::int32_t* sizes,
                    std::int32_t offset);

    // The token after an identifier: "%", "!" or "$" is consumed and gives the type; no suffix is integer.
    std::int32_t ReadSuffix();

    // The scope rule for a use of a variable: a global of that name wins; otherwise the variable is
    // created in the global table at the main level, or found or created in the procedure's local table.
    // 1, or 0 when the variable could not be added.
    int resolve(std::string_view name, std::int32_t type, VariableRef& ref);

    // The procedure whose body is being compiled, or null at the main level.
    FunctionEntry* Context() { return procedureContext >= 0 ? &functions.Entry(procedureContext) : nullptr; }
    // The generated name of that procedure, or empty at the main level.
    std::string_view ContextName();

    // String literals: (text, index of the pointer variable in the global table).
    void AddStringConstant(const std::string& text, int variableIndex);
    const char* StringConstantText(int variableIndex);
    // Labels as written, with the line of their definition.
    bool LabelDefined(const std::string& name) const;
    void DefineLabel(const std::string& name, std::int32_t line);

    KeywordTable keywords;
    BasicReader reader;
    CStream* output = nullptr;
    VariableTable globals{false};
    FunctionTable functions;
    CSymbolTable stringConstants;
    CSymbolTable definedLabels;
    std::int32_t labelCounter = 0;
    std::int32_t errorCode = 0;
    int procedureContext = -1;
    int blockDepth = 0;
    int expressionDepth = 0;

    // Where things came from, for the build's diagnostics and line maps; none of it changes the output.
    CompileFault fault;
    std::vector<CompileNote> notes;
    std::int32_t statementLine = 1;   // input line where the innermost statement being compiled starts
    std::int32_t statementColumn = 0; // and its column
    // For each line written to the output file: the input line it was compiled from (0: from no line, such
    // as the initialisation code and the declarations).
    std::vector<std::int32_t> lineOrigins;
    // When 0 or more, the origin of every line written from now on (a procedure's frame code comes from its
    // definition line, the initialisation code from no line); else the line of the current token.
    std::int32_t fixedOrigin = -1;
    // The origins of the lines of each procedure body written so far (a body is written to its own buffer).
    std::unordered_map<const CStream*, std::vector<std::int32_t>> bodyOrigins;
    CStream* mainOutput = nullptr;
    // In the body of the procedure being compiled: whether its result variable is ever set, and the first
    // assignment to a variable of the same name but another type (FUNCTION AVG! setting AVG).
    bool resultSet = false;
    std::int32_t lookalikeLine = 0;
    std::string lookalikeName;
    // Each label name that a GOTO, GOSUB or CALL wrote, with the label as the program wrote it.
    std::unordered_map<std::string, std::string> jumpTargets;
    // The label names that GOSUB or CALL wrote (subroutines, for the debugger's call stack).
    std::unordered_map<std::string, bool> gosubTargets;
    // Statement starts of the output file and of each procedure body not yet written out (see MarkStatement).
    std::vector<StatementMark> statementMarks;
    std::unordered_map<const CStream*, std::vector<StatementMark>> bodyMarks;
    // For each procedure written out (its generated name): the output lines of its label and of the line after
    // its RET, so that the debugger knows where its code starts and ends.
    struct ProcedureLines {
        std::string name;
        std::int32_t firstLine = 0;
        std::int32_t endLine = 0;
    };
    std::vector<ProcedureLines> procedureLines;
    // DATA items in the order of the text; for each label (its generated name), the index of the first item
    // after it; the labels RESTORE names; whether any READ or RESTORE was compiled (the table is written then).
    std::vector<DataItem> dataItems;
    std::unordered_map<std::string, std::size_t> dataLabels;
    std::vector<RestoreTarget> restoreTargets;
    bool dataRead = false;
    // The text variables that plain INPUT read last, by (procedure context or -1 for a global, index).
    std::unordered_map<std::int64_t, bool> readByPlainInput;

private:
    std::unordered_map<int, int> m_constantByVariable;  // first entry of stringConstants for a variable
    std::unordered_map<std::string, int> m_labelIndex;  // first entry of definedLabels for a name
};
