#include "basic/VariableAccess.h"

#include <string>

#include "basic/ExpressionCompiler.h"
#include "basic/GeneratedNames.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"

int VariableAccess::resolveForStatement(std::string_view name, std::int32_t type, VariableRef& ref) {
    if (m_state.resolve(name, type, ref)) return 1;
    diagnose(m_state.context() == nullptr ? "regvar error2\n" : "regvar error\n");
    m_state.recordFault(CompileError::VariableNotCreated, writtenName(name));
    return 0;
}

int VariableAccess::compileIndexes(const VariableRef& ref, std::string_view nameAsWritten, std::int32_t nameColumn) {
    BasicReader& in = m_state.reader;
    if (!in.isChar('(')) {
        if (ref.dimensions == 0) return 0;
        diagnose("Can not find the index of array %s\n", std::string(nameAsWritten).c_str());
        m_state.recordFault(CompileError::ArrayWithoutIndex, nameAsWritten);
        return -1;
    }
    if (ref.dimensions == 0) {
        diagnose("Variable is not a array or function\n");
        m_state.recordFaultAtColumn(CompileError::NotDeclared, nameAsWritten, nameColumn);
        return -1;
    }
    in.next();
    for (int i = 0; i < ref.dimensions; ++i) {
        if (m_expressions.compile() != vtInteger) {
            diagnose("Array of variable format error\n");
            m_state.recordFault(CompileError::IndexType, nameAsWritten);
            return -1;
        }
        m_state.emit("PUSH r3\n");
        if (!in.isChar(',') && !in.isChar(')')) {
            diagnose("Array format error\n");
            m_state.recordFault(CompileError::IndexSeparatorInStatement, nameAsWritten);
            return -1;
        }
        in.next();
    }
    return 0;
}

void VariableAccess::writeAddress(const VariableRef& ref) {
    VariableEntry& variable = ref.table->entry(ref.index);
    auto base = [&]() {
        if (ref.local) {
            m_state.emit("LD int r0,rb\n");
            m_state.emitf("CAL int ADD r0,%d\n", variable.frameOffset);
        } else {
            m_state.emitf("LD int r0,%s\n", variable.name.Text());
        }
    };
    if (variable.dimensionCount == 0) {
        base();
        return;
    }
    m_state.emitElementPosition(variable, "r1");
    base();
    m_state.emit("CAL int MUL r1,4\n");
    m_state.emit("CAL int ADD r0,r1\n");
}

// A string variable keeps its own string: a value is copied (or a number converted) into it and the
// temporary is freed.
void VariableAccess::writeStore(std::int32_t type, std::int32_t value) {
    using namespace services;
    if (type == tcInteger) {
        if (value == vtInteger) m_state.emit("LD int [r0],r3\n");
        if (value == vtFloat) m_state.emitIn("[r0]", InFloatToInt);
        if (value == vtString) storeParsedText(InTextToInt);
    } else if (type == tcFloat) {
        if (value == vtInteger) m_state.emitIn("[r0]", InIntToFloat);
        if (value == vtFloat) m_state.emit("LD int [r0],r3\n");
        if (value == vtString) storeParsedText(InTextToFloat);
    } else if (type == tcString) {
        if (value == vtInteger) storeNumberText(InIntToText);
        if (value == vtFloat) storeNumberText(InFloatToText);
        if (value == vtString) {
            m_state.emit("LD int r2,r3\nLD int r3,[r0]\n");
            m_state.emitIn("r3", InCopyString);
            m_state.emit("LD int r3,r2\n");
            m_state.emitIn("r3", InFreeString);
        }
    }
}

// A number variable given a string (r3): the number read from its text, then the string is freed.
void VariableAccess::storeParsedText(services::In parse) {
    m_state.emitIn("[r0]", parse);
    m_state.emitIn("r3", services::InFreeString);
}

// A string variable given a number (r3): the variable's own string gets the number's text.
void VariableAccess::storeNumberText(services::In format) {
    m_state.emit("LD int r2,[r0]\n");
    m_state.emitIn("r3", format);
}

std::int32_t VariableAccess::compileReference() {
    BasicReader& in = m_state.reader;
    std::string name(in.text(), static_cast<std::size_t>(in.textLength()));
    const std::int32_t nameColumn = in.tokenColumn();
    in.next();
    std::int32_t type = m_state.readSuffix();
    if (m_state.functions.find(procedureName(type, name)) >= 0) {
        diagnose("%s should be a variable but not a function", name.c_str());
        m_state.recordFault(CompileError::ProcedureAsVariable, writtenName(procedureName(type, name)));
        return 0;
    }
    VariableRef ref;
    if (!resolveForStatement(variableName(type, name), type, ref)) return 0;
    if (compileIndexes(ref, name, nameColumn) < 0) return 0;
    writeAddress(ref);
    return type;
}
