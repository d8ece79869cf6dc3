/*
 * Turns a postfix list of items into VAsm text in one pass, with no tree: operands emit pushes,
 * operators emit pops, work in registers and a push. m_types mirrors at compile time what the
 * emitted code will hold on the machine stack at run time, so a method that emits a push or pop
 * has to change m_types to match. Generate hands each item to a handler; a handler that returns
 * false has already reported the fault, and generation stops there. r2 and r3 serve as scratch
 * registers while r0 and r1 hold the operands.
 */
#include "basic/ExpressionCodeGen.h"

#include <bit>
#include <string>

#include "basic/CompilerState.h"
#include "basic/GeneratedNames.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"
#include "util/NumberText.h"

namespace {

// The operation and the jump condition come from the operator table (OperatorTable.h).
const char* ArithmeticOperation(std::int32_t code) {
    const BasicOperator* op = OperatorOf(code);
    // Null for a code that the table lacks; NumberOperator turns that into a malformed expression
    // fault.
    return op != nullptr ? op->operation : nullptr;
}

// The jump condition names the case in which the comparison is false.
const char* FalseCondition(std::int32_t code) {
    const BasicOperator* op = OperatorOf(code);
    return op != nullptr && op->falseJump != nullptr ? op->falseJump : "B";
}

// An operator as a program writes it, for messages.
std::string WrittenOperator(std::int32_t code) {
    const BasicOperator* op = OperatorOf(code);
    // A code outside the table is shown as its own character, so a message still has a subject.
    return op != nullptr ? std::string(op->text) : std::string(1, static_cast<char>(code));
}

const char* NumberTypeName(std::int32_t type) { return type == VtFloat ? "float" : "int"; }

}  // namespace

std::int32_t ExpressionCodeGen::Generate(const std::vector<ExprItem>& items) {
    // A failed expression returns early and leaves its types behind; they must not count towards
    // this one.
    m_types.clear();
    WriteItemList(items);
    for (const ExprItem& item : items) {
        bool ok = true;
        switch (item.kind) {
        case IkOperator:
            // Three codes take one operand. Power is kept apart from the other binary operators
            // because its result is a float even for two integers.
            ok = item.value == OcCopyString || item.value == OcNot || item.value == OcNeg ? UnaryOperator(item.value)
                 : item.value == OcPower                                                  ? PowerOperator()
                                                                                          : BinaryOperator(item.value);
            break;
        case IkInteger:
            m_state.Emitf("PUSH %d\n", item.value);
            m_types.push_back(VtInteger);
            break;
        case IkFloat:
            // The value is the float's bit pattern, pushed as a plain integer; the readable number
            // appears only in the VAsm comment.
            m_state.Emitf("PUSH %d \t; float value: %s\n", item.value, FormatFixed(std::bit_cast<float>(item.value)).c_str());
            m_types.push_back(VtFloat);
            break;
        // The remaining kinds are variables, array elements and calls, which Reference tells apart
        // by item.access.
        default:
            ok = Reference(item);
            break;
        }
        if (!ok) return VtNone;
    }
    m_state.Emit("POP r3\n");
    // A well-formed list leaves exactly one type. The reported ap is the index of the top entry:
    // two values left over give 1, an empty list gives -1.
    if (m_types.size() != 1) {
        ReportUnplaced(CompileError::ExpressionMalformed,
                       Formatted("Generally stack error at LINE %d ap=%d\n", m_state.reader.LineNumber(),
                                 static_cast<int>(m_types.size()) - 1));
        return VtNone;
    }
    return m_types.back();
}

// "; Flush stack: " lists the items (operands by kind, operators by code) and their number.
void ExpressionCodeGen::WriteItemList(const std::vector<ExprItem>& items) {
    std::string line = "; Flush stack: ";
    for (const ExprItem& item : items) {
        if (item.kind == IkOperator) {
            // Operator codes are single characters, so they are written as such, while operands
            // show their kind number.
            line += static_cast<char>(item.value);
        } else {
            line += std::to_string(item.kind);
        }
        line += ' ';
    }
    line += " [" + std::to_string(items.size()) + "]\n";
    m_state.Emit(line);
}

VariableTable& ExpressionCodeGen::TableOf(const ExprItem& item) {
    FunctionEntry* procedure = m_state.Context();
    // A local item's index counts in the current procedure's own table, so the same index in the
    // globals would be another variable.
    if (item.local && procedure != nullptr) return procedure->locals;
    return m_state.globals;
}

bool ExpressionCodeGen::Pop(std::int32_t& type) {
    if (m_types.empty()) {
        // An operator found fewer operands than it needs; -1 is the top index of an empty stack.
        ReportUnplaced(CompileError::ExpressionMalformed,
                       Formatted("Generally stack error at LINE %d ap=%d\n", m_state.reader.LineNumber(), -1));
        return false;
    }
    type = m_types.back();
    m_types.pop_back();
    return true;
}

bool ExpressionCodeGen::Reference(const ExprItem& item) {
    if (item.access == AfArrayElement) return ArrayLoad(item);
    if (item.access == AfCall) return Call(item);
    VariableEntry& variable = TableOf(item).Entry(item.value);
    if (item.local) {
        // A local lives at a fixed offset from rb, so its address is computed in r0 first; a
        // global is reached by its name.
        m_state.Emit("LD int r0,rb\n");
        m_state.Emitf("CAL int ADD r0,%d\n", variable.frameOffset);
        m_state.Emit("PUSH [r0]\n");
    } else {
        m_state.Emitf("PUSH [%s]\n", variable.name.Text());
    }
    // A string variable arrives here as an integer reference, so its handle counts as an integer
    // until the OcCopyString item that follows makes it a string.
    m_types.push_back(ValueTypeOf(item.kind));
    return true;
}

// The indexes lie on the stack, the first deepest. The flat index is the row-major position; one at or
// above the element count (a negative one compares as a large unsigned number) selects the last element.
bool ExpressionCodeGen::ArrayLoad(const ExprItem& item) {
    // Only the types are popped here, the last index first. The index values stay on the machine
    // stack for the element position code below.
    for (int i = 0; i < item.count; ++i) {
        std::int32_t type;
        if (!Pop(type)) return false;
        if (type != VtInteger) {
            ReportUnplaced(CompileError::IndexType, Formatted("Array index error type=%d ", type),
                           {.subject = WrittenName(TableOf(item).Entry(item.value).name.Text())});
            return false;
        }
    }
    VariableEntry& array = TableOf(item).Entry(item.value);
    m_state.EmitElementPosition(array, "r3");
    if (item.local) {
        m_state.Emit("LD int r0,rb\n");
        m_state.Emitf("CAL int ADD r0,%d\n", array.frameOffset);
    } else {
        m_state.Emitf("LD int r0,%s\n", array.name.Text());
    }
    // An element takes 4 bytes, so flat index 3 lies 12 bytes after the array's start. The
    // position in r3 has to survive the loading of the base into r0.
    m_state.Emit("CAL int MUL r3,4\n");
    m_state.Emit("CAL int ADD r0,r3\n");
    m_state.Emit("PUSH [r0]\n");
    m_types.push_back(ValueTypeOf(item.kind));
    return true;
}

// Arguments must match their parameters exactly: there is no conversion of arguments.
bool ExpressionCodeGen::Call(const ExprItem& item) {
    FunctionEntry& procedure = m_state.functions.Entry(item.value);
    // The arguments were pushed from first to last, so the top type belongs to the last parameter
    // and the loop counts down.
    for (int i = item.count - 1; i >= 0; --i) {
        std::int32_t type;
        if (!Pop(type)) return false;
        if (!ValueMatches(type, procedure.ParameterType(i))) {
            ReportUnplaced(CompileError::ArgumentType,
                           Formatted("Parameters type in %s do no match\n", procedure.name.Text()),
                           {.subject = WrittenName(procedure.name.Text())});
            return false;
        }
    }
    m_state.Emitf("CALL %s\n", procedure.name.Text());
    // The caller removes the arguments: three of them move rs up by 12. This must come before the
    // push of the result, which would otherwise lie on top of them.
    m_state.Emitf("CAL int ADD rs,%d\n", 4 * item.count);
    m_state.Emit("PUSH r3\n");
    m_types.push_back(ValueTypeOf(procedure.resultType));
    return true;
}

bool ExpressionCodeGen::UnaryOperator(std::int32_t code) {
    std::int32_t type;
    if (!Pop(type)) return false;
    // This case comes before the string check because its operand is a handle typed as an integer.
    // The copy goes into a new string, so the expression can later free it without touching the
    // variable.
    if (code == OcCopyString) {
        m_state.Emit("POP r2\n");
        m_state.EmitIn("r3", services::InNewString);
        m_state.EmitIn("r2", services::InCopyString);
        m_state.Emit("PUSH r3\n");
        m_types.push_back(VtString);
        return true;
    }
    if (type == VtString) {
        ReportUnplaced(CompileError::StringNotAllowed,
                       code == OcNot ? "Can not carry out the string operate NOT\n"
                                     : "Can not carry out the string operate -\n",
                       {.subject = WrittenOperator(code), .errorCode = CompileError::StringNotAllowed});
        return false;
    }
    if (code == OcNot) {
        // NOT is logical, not bitwise: 0 gives 1, and 5 jumps to the first label and gives 0. One
        // push runs on either path, which matches the single type recorded.
        std::int32_t n = m_state.TakeLabels(2);
        m_state.Emit("POP r1\nCMP int r1,0\n");
        m_state.Emitf("JPC NZ LABEL%d\nPUSH 1\nJMP LABEL%d\nLABEL%d:\nPUSH 0\nLABEL%d:\n", n, n + 1, n, n + 1);
        m_types.push_back(VtInteger);
        return true;
    }
    // Negation is 0 - x. Zero has the same bits as an integer and as a float, so one load serves
    // both types.
    m_state.Emit("POP r1\nLD int r0,0\n");
    m_state.Emitf("CAL %s SUB r0,r1\n", NumberTypeName(type));
    m_state.Emit("PUSH r0\n");
    m_types.push_back(type);
    return true;
}

bool ExpressionCodeGen::BinaryOperator(std::int32_t code) {
    std::int32_t right, left, common;
    // The right operand was pushed last, so its type comes off first, in the same order as the
    // emitted pops of r1 and r0.
    if (!Pop(right) || !Pop(left)) return false;
    m_state.Emit("POP r1\nPOP r0\n");
    if (!ConvertOperands(left, right, common)) return false;
    return common == VtString ? StringOperator(code) : NumberOperator(code, common);
}

// base ^ exponent: a float. The exponent counts whole times (a float one is cut toward zero); a negative one
// takes the reciprocal of the base. Products of whole numbers stay exact while they fit a float's 24 bits.
bool ExpressionCodeGen::PowerOperator() {
    std::int32_t exponent, base;
    if (!Pop(exponent) || !Pop(base)) return false;
    if (exponent == VtString || base == VtString) {
        ReportUnplaced(CompileError::StringOperator, "Sorry can carry out the string operate: ^\n",
                       {.subject = WrittenOperator(OcPower)});
        return false;
    }
    m_state.Emit("POP r1\nPOP r0\n");
    // The conversion overwrites r3 but leaves the exponent in r1 alone.
    if (base == VtInteger) ConvertToFloat("r0");
    if (exponent == VtFloat) {
        m_state.Emit("LD dword r3,r1\n");
        m_state.EmitIn("r1", services::InFloatToInt);
    }
    EmitPowerLoop();
    m_state.Emit("PUSH r2\n");
    m_types.push_back(VtFloat);
    return true;
}

// r2 := r0 (a float) to the power r1 (an integer), by squaring; at most 32 rounds for any exponent.
void ExpressionCodeGen::EmitPowerLoop() {
    const std::int32_t n = m_state.TakeLabels(3);  // n: the loop, n + 1: no factor this round, n + 2: done
    constexpr std::int32_t kFloatOne = 0x3F800000;
    // The result starts at 1.0, loaded as raw bits, so an exponent of 0 gives 1 for any base. An
    // exponent of 0 or more skips the reciprocal step.
    m_state.Emitf("LD int r2,%d\nCMP int r1,0\nJPC AE LABEL%d\n", kFloatOne, n);
    // For 2 ^ -3 the base becomes 0.5 and the exponent 3, and the loop then yields 0.125. r3 holds
    // the intermediate values because DIV and SUB leave their result in the first operand.
    m_state.Emitf("LD int r3,%d\nCAL float DIV r3,r0\nLD dword r0,r3\n", kFloatOne);
    m_state.Emit("LD int r3,0\nCAL int SUB r3,r1\nLD dword r1,r3\n");
    m_state.Emitf("LABEL%d:\nCMP int r1,0\nJPC Z LABEL%d\n", n, n + 2);
    // An odd exponent multiplies the current square into r2. For 3 ^ 5: r2 = 3, r0 = 9, r1 = 2;
    // then r0 = 81, r1 = 1; then r2 = 243 and r1 = 0 ends the loop.
    m_state.Emitf("LD dword r3,r1\nCAL int MOD r3,2\nCMP int r3,0\nJPC Z LABEL%d\nCAL float MUL r2,r0\n", n + 1);
    m_state.Emitf("LABEL%d:\nCAL float MUL r0,r0\nCAL int DIV r1,2\nJMP LABEL%d\n", n + 1, n);
    m_state.Emitf("LABEL%d:\n", n + 2);
}

// Mixed operands meet at the wider type: an integer becomes a float, a number becomes a string.
bool ExpressionCodeGen::ConvertOperands(std::int32_t left, std::int32_t right, std::int32_t& common) {
    common = left;
    // Equal types need no code, and this also covers two strings.
    if (left == right) return true;
    if (left == VtInteger && right == VtFloat) {
        ConvertToFloat("r0");
        common = VtFloat;
    } else if (left == VtFloat && right == VtInteger) {
        ConvertToFloat("r1");
        common = VtFloat;
    } else if ((left == VtInteger || left == VtFloat) && right == VtString) {
        ConvertToText("r0", left);
        common = VtString;
    } else if (left == VtString && (right == VtInteger || right == VtFloat)) {
        ConvertToText("r1", right);
        common = VtString;
    } else {
        ReportUnplaced(CompileError::TypeMismatch, "Can not match the variable's type\n",
                       {.errorCode = CompileError::TypeMismatch});
        return false;
    }
    return true;
}

void ExpressionCodeGen::ConvertToFloat(const char* reg) {
    // The conversion reads its input from r3 and writes to reg, so r3 must hold nothing still
    // needed; the other operand's register is left as it was.
    m_state.Emitf("LD dword r3,%s\n", reg);
    m_state.EmitIn(reg, services::InIntToFloat);
}

void ExpressionCodeGen::ConvertToText(const char* reg, std::int32_t type) {
    m_state.Emitf("LD dword r3,%s\n", reg);
    m_state.EmitIn("r2", services::InNewString);
    m_state.EmitIn("r3", type == VtInteger ? services::InIntToText : services::InFloatToText);
    // The new string takes the number's place as an operand, so 1 + "a" becomes "1a", and
    // StringOperator handles it like any other temporary.
    m_state.Emitf("LD dword %s,r2\n", reg);
}

bool ExpressionCodeGen::NumberOperator(std::int32_t code, std::int32_t type) {
    if (IsComparison(code)) {
        m_state.Emitf("CMP %s r0,r1\n", NumberTypeName(type));
        ComparisonJumps(code);
        // The result is an integer 1 or 0 even when floats were compared.
        m_types.push_back(VtInteger);
        return true;
    }
    const char* operation = ArithmeticOperation(code);
    if (operation == nullptr) {
        ReportUnplaced(CompileError::ExpressionMalformed, "expression error\n");
        return false;
    }
    m_state.Emitf("CAL %s %s r0,r1\n", NumberTypeName(type), operation);
    m_state.Emit("PUSH r0\n");
    m_types.push_back(type);
    return true;
}

void ExpressionCodeGen::ComparisonJumps(std::int32_t code) {
    std::int32_t n = m_state.TakeLabels(2);
    // The jump is taken when the comparison fails: 2 < 3 falls through and pushes 1, while 3 < 2
    // jumps to the first label and pushes 0. The flags must still be those of the CMP emitted just
    // before.
    m_state.Emitf("JPC %s LABEL%d\nPUSH 1\nJMP LABEL%d\nLABEL%d:\nPUSH 0\nLABEL%d:\n", FalseCondition(code), n, n + 1, n,
                  n + 1);
}

// Strings concatenate with "+" and compare; both operands are temporaries and are freed.
bool ExpressionCodeGen::StringOperator(std::int32_t code) {
    if (code == OcAdd) {
        // The right string is appended to the left one, whose handle in r0 is the result and so is
        // not freed. The right handle is kept in r2 because r1 is the target of the append call.
        m_state.Emit("LD dword r3,r0\nLD dword r2,r1\n");
        m_state.EmitIn("r1", services::InAppendString);
        m_state.Emit("LD dword r3,r2\n");
        m_state.EmitIn("r3", services::InFreeString);
        m_state.Emit("PUSH r0\n");
        m_types.push_back(VtString);
        return true;
    }
    if (IsComparison(code)) {
        m_state.Emit("LD dword r3,r0\nLD dword r2,r1\n");
        m_state.EmitIn("r0", services::InCompareStrings);
        m_state.Emit("CMP int r0,0\n");
        ComparisonJumps(code);
        // The frees follow the label where both outcomes meet, so they run either way, and they do
        // not come between the CMP and its jump. r2 moves to r3 only after the left string is
        // freed.
        m_state.EmitIn("r3", services::InFreeString);
        m_state.Emit("LD dword r3,r2\n");
        m_state.EmitIn("r3", services::InFreeString);
        m_types.push_back(VtInteger);
        return true;
    }
    ReportUnplaced(CompileError::StringOperator,
                   Formatted("Sorry can carry out the string operate: %c\n", static_cast<char>(code)),
                   {.subject = WrittenOperator(code)});
    return false;
}

// Found once the whole expression has been read: the current token no longer shows where the mistake is.
void ExpressionCodeGen::ReportUnplaced(CompileError error, std::string_view systemText, FaultDetails details) {
    details.column = 0;
    m_state.Report(error, systemText, details);
}
