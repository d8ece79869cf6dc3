/*
 * Generates the machine text that reaches a variable and fills it. CompileReference reads a name,
 * resolves it, lets CompileIndexes push one integer per dimension, and ends with WriteAddress,
 * which leaves the address in r0. WriteStore then expects that address still in r0 and the value
 * in r3. A failure is reported where it is found and passed up as 0 or -1, so callers only need to
 * stop.
 */
#include "basic/VariableAccess.h"

#include <string>

#include "basic/ExpressionCompiler.h"
#include "basic/GeneratedNames.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"

int VariableAccess::ResolveForStatement(std::string_view name, std::int32_t type, VariableRef& ref) {
    if (m_state.resolve(name, type, ref)) return 1;
    m_state.Report(CompileError::VariableNotCreated,
                   m_state.Context() == nullptr ? "regvar error2\n" : "regvar error\n", {.subject = WrittenName(name)});
    return 0;
}

int VariableAccess::CompileIndexes(const VariableRef& ref, std::string_view nameAsWritten, std::int32_t nameColumn) {
    BasicReader& in = m_state.reader;
    if (!in.IsChar('(')) {
        // A scalar without a parenthesis is complete as it stands: nothing is read and nothing is
        // pushed.
        if (ref.dimensions == 0) return 0;
        m_state.Report(CompileError::ArrayWithoutIndex,
                       Formatted("Can not find the index of array %s\n", std::string(nameAsWritten).c_str()),
                       {.subject = nameAsWritten});
        return -1;
    }
    if (ref.dimensions == 0) {
        m_state.Report(CompileError::NotDeclared, "Variable is not a array or function\n",
                       {.subject = nameAsWritten, .column = nameColumn});
        return -1;
    }
    in.Next();
    for (int i = 0; i < ref.dimensions; ++i) {
        if (m_expressions.Compile() != VtInteger) {
            m_state.Report(CompileError::IndexType, "Array of variable format error\n", {.subject = nameAsWritten});
            return -1;
        }
        // Each index leaves r3 at once, because the next expression puts its own value there. For
        // indexes (2,3) the 3 ends on top of the stack.
        m_state.Emit("PUSH r3\n");
        if (!in.IsChar(',') && !in.IsChar(')')) {
            m_state.Report(CompileError::IndexSeparatorInStatement, "Array format error\n", {.subject = nameAsWritten});
            return -1;
        }
        in.Next();
    }
    return 0;
}

// For an array, CompileIndexes must have pushed its indexes before this runs. A caller that stores
// plain INPUT sets the note again afterwards, since the call here clears it.
void VariableAccess::WriteAddress(const VariableRef& ref) {
    // Whatever stores into the variable now, its text no longer comes from plain INPUT.
    m_state.NoteStoredByInput(ref.local, ref.index, false);
    VariableEntry& variable = ref.table->Entry(ref.index);
    // A local is reached as rb plus its offset, so an offset of -8 emits an ADD of -8; a global's
    // address comes from its generated name.
    auto base = [&]() {
        if (ref.local) {
            m_state.Emit("LD int r0,rb\n");
            m_state.Emitf("CAL int ADD r0,%d\n", variable.frameOffset);
        } else {
            m_state.Emitf("LD int r0,%s\n", variable.name.Text());
        }
    };
    if (variable.dimensionCount == 0) {
        base();
        return;
    }
    m_state.EmitElementPosition(variable, "r1");
    base();
    // Positions count elements and every slot takes 4 bytes, so position 5 lies 20 bytes above the
    // base.
    m_state.Emit("CAL int MUL r1,4\n");
    m_state.Emit("CAL int ADD r0,r1\n");
}

// A string variable keeps its own string: a value is copied (or a number converted) into it and the
// temporary is freed.
void VariableAccess::WriteStore(std::int32_t type, std::int32_t value) {
    using namespace services;
    if (type == TcInteger) {
        if (value == VtInteger) m_state.Emit("LD int [r0],r3\n");
        if (value == VtFloat) m_state.EmitIn("[r0]", InFloatToInt);
        if (value == VtString) StoreParsedText(InTextToInt);
    } else if (type == TcFloat) {
        if (value == VtInteger) m_state.EmitIn("[r0]", InIntToFloat);
        // The float's 32 bits are already in their final form, so an int load moves them
        // unchanged.
        if (value == VtFloat) m_state.Emit("LD int [r0],r3\n");
        if (value == VtString) StoreParsedText(InTextToFloat);
    } else if (type == TcString) {
        if (value == VtInteger) StoreNumberText(InIntToText);
        if (value == VtFloat) StoreNumberText(InFloatToText);
        if (value == VtString) {
            // r2 keeps the temporary while r3 takes the variable's own string, the target of the
            // copy. Afterwards r3 gets the temporary back, so that is what is freed and the
            // variable's string stays alive.
            m_state.Emit("LD int r2,r3\nLD int r3,[r0]\n");
            m_state.EmitIn("r3", InCopyString);
            m_state.Emit("LD int r3,r2\n");
            m_state.EmitIn("r3", InFreeString);
        }
    }
}

// A number variable given a string (r3): the number read from its text, then the string is freed.
void VariableAccess::StoreParsedText(services::In parse) {
    m_state.EmitIn("[r0]", parse);
    m_state.EmitIn("r3", services::InFreeString);
}

// A string variable given a number (r3): the variable's own string gets the number's text.
void VariableAccess::StoreNumberText(services::In format) {
    m_state.Emit("LD int r2,[r0]\n");
    m_state.EmitIn("r3", format);
}

std::int32_t VariableAccess::CompileReference(bool forStore) {
    BasicReader& in = m_state.reader;
    std::string name(in.Text(), static_cast<std::size_t>(in.TextLength()));
    const std::int32_t nameColumn = in.TokenColumn();
    in.Next();
    std::int32_t type = m_state.ReadSuffix();
    // The suffix is part of the lookup, so a name clashes only with a procedure of the same type.
    if (m_state.functions.find(ProcedureName(type, name)) >= 0) {
        m_state.Report(CompileError::ProcedureAsVariable,
                       Formatted("%s should be a variable but not a function", name.c_str()),
                       {.subject = WrittenName(ProcedureName(type, name))});
        return 0;
    }
    VariableRef ref;
    if (!ResolveForStatement(VariableName(type, name), type, ref)) return 0;
    // Checked before the indexes are compiled, so a refused CONST leaves no pushes or address code
    // behind.
    if (forStore && ref.table->Entry(ref.index).constant) {
        m_state.Report(CompileError::ConstAssigned, "CONST can not be changed\n",
                       {.subject = WrittenName(VariableName(type, name)), .column = nameColumn});
        return 0;
    }
    if (CompileIndexes(ref, name, nameColumn) < 0) return 0;
    WriteAddress(ref);
    // Reached only on success; after a result of 0, LastReference still gives the previous
    // variable.
    m_lastReference = ref;
    return type;
}
