#pragma once
// ExpressionCompiler: compiles the expression at the current token. The code leaves the value in r3;
// the result is its type: 1 integer, 2 float, 18 string (a new string the caller frees or keeps), or 0
// when the expression failed. Afterwards the current token is the first one not part of the expression.

#include <cstdint>

#include "basic/ExpressionCodeGen.h"
#include "basic/ExpressionReader.h"

struct CompilerState;

class ExpressionCompiler {
public:
    explicit ExpressionCompiler(CompilerState& state) : m_state(state), m_reader(state), m_codeGen(state) {}

    std::int32_t Compile();
    // The same, ending also at one of `words` where an operator would follow (FOR's TO and STEP, CASE's TO).
    std::int32_t CompileUntil(std::vector<StatementWord> words);

private:
    CompilerState& m_state;
    ExpressionReader m_reader;
    ExpressionCodeGen m_codeGen;
};
