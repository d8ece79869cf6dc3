#include "basic/ExpressionCompiler.h"

#include <vector>

#include "basic/CompilerState.h"
#include "basic/TextWriter.h"

std::int32_t ExpressionCompiler::compile() {
    m_state.emit(";<Epression>\n");
    std::vector<ExprItem> items;
    if (!m_reader.readItems(items)) {
        diagnose("Error Find in Expression: %d\n", m_state.errorCode);
        return 0;
    }
    std::int32_t type = m_codeGen.generate(items);
    m_state.emit(";</Epression>\n");
    return type;
}
