#include "basic/ExpressionCodeGen.h"

#include <bit>
#include <string>

#include "basic/CompilerState.h"
#include "basic/GeneratedNames.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"
#include "util/NumberText.h"

namespace {

bool isComparison(std::int32_t code) {
    return code == opEqual || code == opNotEqual || code == opLess || code == opGreater || code == opLessEqual ||
           code == opGreaterEqual;
}

// The jump condition names the case in which the comparison is false.
const char* falseCondition(std::int32_t code) {
    switch (code) {
    case opEqual: return "NZ";
    case opNotEqual: return "Z";
    case opLess: return "AE";
    case opLessEqual: return "A";
    case opGreater: return "BE";
    default: return "B";  // ">="
    }
}

// AND and OR are the product and the sum of their operands: logical on comparison results 0 and 1.
const char* arithmeticOperation(std::int32_t code) {
    switch (code) {
    case opAdd:
    case opOr: return "ADD";
    case opSub: return "SUB";
    case opMul:
    case opAnd: return "MUL";
    case opDiv: return "DIV";
    case opMod: return "MOD";
    default: return nullptr;
    }
}

const char* numberTypeName(std::int32_t type) { return type == vtFloat ? "float" : "int"; }

}  // namespace

std::int32_t ExpressionCodeGen::generate(const std::vector<ExprItem>& items) {
    m_types.clear();
    writeItemList(items);
    for (const ExprItem& item : items) {
        bool ok = true;
        switch (item.kind) {
        case ikOperator:
            ok = item.value == opCopyString || item.value == opNot || item.value == opNeg ? unaryOperator(item.value)
                                                                                          : binaryOperator(item.value);
            break;
        case ikInteger:
            m_state.emitf("PUSH %d\n", item.value);
            m_types.push_back(vtInteger);
            break;
        case ikFloat:
            m_state.emitf("PUSH %d \t; float value: %s\n", item.value, FormatFixed(std::bit_cast<float>(item.value)).c_str());
            m_types.push_back(vtFloat);
            break;
        default:
            ok = reference(item);
            break;
        }
        if (!ok) return vtNone;
    }
    m_state.emit("POP r3\n");
    if (m_types.size() != 1) {
        diagnose("Generally stack error at LINE %d ap=%d\n", m_state.reader.lineNumber(),
                 static_cast<int>(m_types.size()) - 1);
        m_state.recordUnplacedFault(CompileError::ExpressionMalformed);
        return vtNone;
    }
    return m_types.back();
}

// "; Flush stack: " lists the items (operands by kind, operators by code) and their number.
void ExpressionCodeGen::writeItemList(const std::vector<ExprItem>& items) {
    std::string line = "; Flush stack: ";
    for (const ExprItem& item : items) {
        if (item.kind == ikOperator) {
            line += static_cast<char>(item.value);
        } else {
            line += std::to_string(item.kind);
        }
        line += ' ';
    }
    line += " [" + std::to_string(items.size()) + "]\n";
    m_state.emit(line);
}

VariableTable& ExpressionCodeGen::tableOf(const ExprItem& item) {
    FunctionEntry* procedure = m_state.context();
    if (item.local && procedure != nullptr) return procedure->locals;
    return m_state.globals;
}

bool ExpressionCodeGen::pop(std::int32_t& type) {
    if (m_types.empty()) {
        diagnose("Generally stack error at LINE %d ap=%d\n", m_state.reader.lineNumber(), -1);
        m_state.recordUnplacedFault(CompileError::ExpressionMalformed);
        return false;
    }
    type = m_types.back();
    m_types.pop_back();
    return true;
}

bool ExpressionCodeGen::reference(const ExprItem& item) {
    if (item.access == afArrayElement) return arrayLoad(item);
    if (item.access == afCall) return call(item);
    VariableEntry& variable = tableOf(item).entry(item.value);
    if (item.local) {
        m_state.emit("LD int r0,rb\n");
        m_state.emitf("CAL int ADD r0,%d\n", variable.frameOffset);
        m_state.emit("PUSH [r0]\n");
    } else {
        m_state.emitf("PUSH [%s]\n", variable.name.Text());
    }
    m_types.push_back(valueTypeOf(item.kind));
    return true;
}

// The indexes lie on the stack, the first deepest. The flat index is the row-major position; one at or
// above the element count (a negative one compares as a large unsigned number) selects the last element.
bool ExpressionCodeGen::arrayLoad(const ExprItem& item) {
    for (int i = 0; i < item.count; ++i) {
        std::int32_t type;
        if (!pop(type)) return false;
        if (type != vtInteger) {
            diagnose("Array index error type=%d ", type);
            m_state.recordUnplacedFault(CompileError::IndexType, writtenName(tableOf(item).entry(item.value).name.Text()));
            return false;
        }
    }
    VariableEntry& array = tableOf(item).entry(item.value);
    m_state.emitElementPosition(array, "r3");
    if (item.local) {
        m_state.emit("LD int r0,rb\n");
        m_state.emitf("CAL int ADD r0,%d\n", array.frameOffset);
    } else {
        m_state.emitf("LD int r0,%s\n", array.name.Text());
    }
    m_state.emit("CAL int MUL r3,4\n");
    m_state.emit("CAL int ADD r0,r3\n");
    m_state.emit("PUSH [r0]\n");
    m_types.push_back(valueTypeOf(item.kind));
    return true;
}

// Arguments must match their parameters exactly: there is no conversion of arguments.
bool ExpressionCodeGen::call(const ExprItem& item) {
    FunctionEntry& procedure = m_state.functions.entry(item.value);
    for (int i = item.count - 1; i >= 0; --i) {
        std::int32_t type;
        if (!pop(type)) return false;
        if (!valueMatches(type, procedure.parameterType(i))) {
            diagnose("Parameters type in %s do no match\n", procedure.name.Text());
            m_state.recordUnplacedFault(CompileError::ArgumentType, writtenName(procedure.name.Text()));
            return false;
        }
    }
    m_state.emitf("CALL %s\n", procedure.name.Text());
    m_state.emitf("CAL int ADD rs,%d\n", 4 * item.count);
    m_state.emit("PUSH r3\n");
    m_types.push_back(valueTypeOf(procedure.resultType));
    return true;
}

bool ExpressionCodeGen::unaryOperator(std::int32_t code) {
    std::int32_t type;
    if (!pop(type)) return false;
    if (code == opCopyString) {
        m_state.emit("POP r2\n");
        m_state.emitIn("r3", services::InNewString);
        m_state.emitIn("r2", services::InCopyString);
        m_state.emit("PUSH r3\n");
        m_types.push_back(vtString);
        return true;
    }
    if (type == vtString) {
        diagnose(code == opNot ? "Can not carry out the string operate NOT\n" : "Can not carry out the string operate -\n");
        m_state.errorCode = ::code(CompileError::StringNotAllowed);
        m_state.recordUnplacedFault(CompileError::StringNotAllowed, code == opNot ? "NOT" : "-");
        return false;
    }
    if (code == opNot) {
        std::int32_t n = m_state.takeLabels(2);
        m_state.emit("POP r1\nCMP int r1,0\n");
        m_state.emitf("JPC NZ LABEL%d\nPUSH 1\nJMP LABEL%d\nLABEL%d:\nPUSH 0\nLABEL%d:\n", n, n + 1, n, n + 1);
        m_types.push_back(vtInteger);
        return true;
    }
    m_state.emit("POP r1\nLD int r0,0\n");
    m_state.emitf("CAL %s SUB r0,r1\n", numberTypeName(type));
    m_state.emit("PUSH r0\n");
    m_types.push_back(type);
    return true;
}

bool ExpressionCodeGen::binaryOperator(std::int32_t code) {
    std::int32_t right, left, common;
    if (!pop(right) || !pop(left)) return false;
    m_state.emit("POP r1\nPOP r0\n");
    if (!convertOperands(left, right, common)) return false;
    return common == vtString ? stringOperator(code) : numberOperator(code, common);
}

// Mixed operands meet at the wider type: an integer becomes a float, a number becomes a string.
bool ExpressionCodeGen::convertOperands(std::int32_t left, std::int32_t right, std::int32_t& common) {
    common = left;
    if (left == right) return true;
    if (left == vtInteger && right == vtFloat) {
        convertToFloat("r0");
        common = vtFloat;
    } else if (left == vtFloat && right == vtInteger) {
        convertToFloat("r1");
        common = vtFloat;
    } else if ((left == vtInteger || left == vtFloat) && right == vtString) {
        convertToText("r0", left);
        common = vtString;
    } else if (left == vtString && (right == vtInteger || right == vtFloat)) {
        convertToText("r1", right);
        common = vtString;
    } else {
        diagnose("Can not match the variable's type\n");
        m_state.errorCode = code(CompileError::TypeMismatch);
        m_state.recordUnplacedFault(CompileError::TypeMismatch);
        return false;
    }
    return true;
}

void ExpressionCodeGen::convertToFloat(const char* reg) {
    m_state.emitf("LD dword r3,%s\n", reg);
    m_state.emitIn(reg, services::InIntToFloat);
}

void ExpressionCodeGen::convertToText(const char* reg, std::int32_t type) {
    m_state.emitf("LD dword r3,%s\n", reg);
    m_state.emitIn("r2", services::InNewString);
    m_state.emitIn("r3", type == vtInteger ? services::InIntToText : services::InFloatToText);
    m_state.emitf("LD dword %s,r2\n", reg);
}

bool ExpressionCodeGen::numberOperator(std::int32_t code, std::int32_t type) {
    if (isComparison(code)) {
        m_state.emitf("CMP %s r0,r1\n", numberTypeName(type));
        comparisonJumps(code);
        m_types.push_back(vtInteger);
        return true;
    }
    const char* operation = arithmeticOperation(code);
    if (operation == nullptr) {
        diagnose("expression error\n");
        m_state.recordUnplacedFault(CompileError::ExpressionMalformed);
        return false;
    }
    m_state.emitf("CAL %s %s r0,r1\n", numberTypeName(type), operation);
    m_state.emit("PUSH r0\n");
    m_types.push_back(type);
    return true;
}

void ExpressionCodeGen::comparisonJumps(std::int32_t code) {
    std::int32_t n = m_state.takeLabels(2);
    m_state.emitf("JPC %s LABEL%d\nPUSH 1\nJMP LABEL%d\nLABEL%d:\nPUSH 0\nLABEL%d:\n", falseCondition(code), n, n + 1, n,
                  n + 1);
}

// Strings concatenate with "+" and compare; both operands are temporaries and are freed.
bool ExpressionCodeGen::stringOperator(std::int32_t code) {
    if (code == opAdd) {
        m_state.emit("LD dword r3,r0\nLD dword r2,r1\n");
        m_state.emitIn("r1", services::InAppendString);
        m_state.emit("LD dword r3,r2\n");
        m_state.emitIn("r3", services::InFreeString);
        m_state.emit("PUSH r0\n");
        m_types.push_back(vtString);
        return true;
    }
    if (isComparison(code)) {
        m_state.emit("LD dword r3,r0\nLD dword r2,r1\n");
        m_state.emitIn("r0", services::InCompareStrings);
        m_state.emit("CMP int r0,0\n");
        comparisonJumps(code);
        m_state.emitIn("r3", services::InFreeString);
        m_state.emit("LD dword r3,r2\n");
        m_state.emitIn("r3", services::InFreeString);
        m_types.push_back(vtInteger);
        return true;
    }
    diagnose("Sorry can carry out the string operate: %c\n", static_cast<char>(code));
    m_state.recordUnplacedFault(CompileError::StringOperator, code == opMod   ? "MOD"
                                                              : code == opAnd ? "AND"
                                                              : code == opOr  ? "OR"
                                                                              : std::string(1, static_cast<char>(code)));
    return false;
}
