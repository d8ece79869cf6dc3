#pragma once
// ProcedureCompiler: DECLARE, FUNCTION/SUB definitions, procedure call statements, and the text written
// out for each procedure after the main program.
//
// Frame of a procedure with n parameters, addressed from rb (the stack grows down):
//   12 + 4 * (n - 1 - i)  parameter i (the caller pushes them in order, so the first lies highest)
//   8                     return address, stored by CALL
//   4                     the caller's rb, stored by the prologue
//   0                     the result variable (named like a variable with the procedure's name)
//   -4, -8, ...           locals in order of first use or DIM
// String arguments are new strings made by the caller; the procedure frees its string parameters and
// string locals on exit. A string result is a new string the caller takes over.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basic/CompileError.h"

struct CompilerState;
struct FunctionEntry;
class ExpressionCompiler;
class StatementCompiler;

class ProcedureCompiler {
public:
    ProcedureCompiler(CompilerState& state, ExpressionCompiler& expressions) : m_state(state), m_expressions(expressions) {}
    void SetStatements(StatementCompiler* statements) { m_statements = statements; }

    // declare -> DECLARE (SUB | FUNCTION) name [suffix] parameters
    int DeclareStatement();
    // definition -> (SUB | FUNCTION) name [suffix] parameters Newline lines END (SUB | FUNCTION)
    int Definition();
    // call -> name [suffix] ["(" arguments ")"]
    int CallStatement(int procedure);
    // Writes out one procedure: prologue, string set-up, body, exit label, string clean-up, epilogue.
    // 0, or -1 for a procedure that was declared but never defined.
    int WriteProcedure(int procedure);

private:
    struct Parameter {
        std::string variable;  // generated variable name
        std::int32_t type;
        std::int32_t line = 0;  // where its name stands
        std::int32_t column = 0;
    };
    void NoteHiddenParameters(const std::vector<Parameter>& parameters);
    int ReadParameters(std::vector<Parameter>& parameters);
    int RegisterSignature(const std::string& name, std::int32_t resultType, const std::vector<Parameter>& parameters);
    int CompileBody(int procedure, std::string_view opening);
    void CheckResultSet(const FunctionEntry& procedure);
    static bool IsLabelName(const std::string& name);
    int RefuseName(const std::string& name);
    int Refuse(CompileError error, std::string_view systemText, const FaultDetails& details = {});
    void WriteStringSetUp(int procedure);
    void WriteStringCleanUp(int procedure);
    // Frees the string whose reference is at [r0].
    void FreeStringAtR0();
    void WriteLocalElementAddress(std::int32_t frameOffset, std::int32_t element);

    CompilerState& m_state;
    ExpressionCompiler& m_expressions;
    StatementCompiler* m_statements = nullptr;
};
