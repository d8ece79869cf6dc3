/*
 * Joins the two halves of expression compiling: the reader produces postfix items, and the
 * generator runs only if reading succeeded.
 */
#include "basic/ExpressionCompiler.h"

#include <vector>

#include "basic/CompilerState.h"
#include "basic/TextWriter.h"

std::int32_t ExpressionCompiler::Compile() {
    m_state.Emit(";<Epression>\n");
    std::vector<ExprItem> items;
    if (!m_reader.ReadItems(items)) {
        m_state.Report(CompileError::None, Formatted("Error Find in Expression: %d\n", m_state.errorCode));
        return 0;
    }
    std::int32_t type = m_codeGen.Generate(items);
    m_state.Emit(";</Epression>\n");
    return type;
}

std::int32_t ExpressionCompiler::CompileUntil(std::vector<StatementWord> words) {
    // The reader clears these words once its outermost reading ends, so they are set per call.
    m_reader.StopAt(std::move(words));
    return Compile();
}
