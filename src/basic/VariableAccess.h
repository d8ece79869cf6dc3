#pragma once
// VariableAccess: the code that finds a variable's address (for assignment, INPUT and LOADPTR) and stores
// a value into it.
//
// An element's indexes are computed first and pushed, the first deepest; the address code pops them,
// forms the row-major position, clamps it to the last element and leaves the address in r0.

#include <cstdint>
#include <string_view>

#include "basic/CompilerState.h"

class ExpressionCompiler;

class VariableAccess {
public:
    VariableAccess(CompilerState& state, ExpressionCompiler& expressions) : m_state(state), m_expressions(expressions) {}

    // Resolves a variable for a statement, with the statement's message on failure. 1 or 0.
    int ResolveForStatement(std::string_view name, std::int32_t type, VariableRef& ref);
    // indexes -> "(" expression ("," | ")") ... one integer expression per dimension, each pushed.
    // nameAsWritten goes into the message for an array used without indexes. 0, or -1 after a message.
    // nameColumn: where the name stands on the statement's line, for a failure that is about the name.
    int CompileIndexes(const VariableRef& ref, std::string_view nameAsWritten, std::int32_t nameColumn);
    // Leaves the variable's address in r0.
    void WriteAddress(const VariableRef& ref);
    // Stores the value in r3 (of value type `value`) into the variable of type code `type` at [r0].
    void WriteStore(std::int32_t type, std::int32_t value);
    // reference -> name [suffix] [indexes]: writes the address code. The variable's type code, or 0.
    // For a store (INPUT), a CONST is refused.
    std::int32_t CompileReference(bool forStore = false);
    // The variable that CompileReference wrote the address of last.
    const VariableRef& LastReference() const { return m_lastReference; }

private:
    void StoreParsedText(services::In parse);
    void StoreNumberText(services::In format);

    CompilerState& m_state;
    ExpressionCompiler& m_expressions;
    VariableRef m_lastReference;
};
