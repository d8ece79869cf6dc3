// CONST and the prompt form of INPUT: statements that give a variable its value once, or from a typed line.
#include "basic/CompilerState.h"
#include "basic/ExpressionCompiler.h"
#include "basic/GeneratedNames.h"
#include "basic/StatementCompiler.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"

// const -> CONST name [suffix] "=" expression: a variable set here and never again.
int StatementCompiler::ConstStatement() {
    BasicReader& in = m_state.reader;
    std::string name(in.Text(), static_cast<std::size_t>(in.TextLength()));
    in.Next();
    const std::int32_t type = m_state.ReadSuffix();
    const std::string written = WrittenName(VariableName(type, name));
    VariableRef ref;
    if (m_state.functions.find(ProcedureName(type, name)) >= 0) return RefuseConst(written);
    if (!m_access.ResolveForStatement(VariableName(type, name), type, ref)) return SrFailed;
    VariableEntry& entry = ref.table->Entry(ref.index);
    if (ref.dimensions != 0 || entry.constant || !in.IsChar('=')) return RefuseConst(written);
    in.Next();
    std::int32_t value = m_expressions.Compile();
    if (value == VtNone) return SrFailed;
    m_access.WriteAddress(ref);
    m_access.WriteStore(type, value);
    ref.table->Entry(ref.index).constant = true;
    return SrDone;
}

int StatementCompiler::RefuseConst(const std::string& written) {
    return Refuse(CompileError::ConstFormat, "CONST format error\n", {.subject = written});
}

// A statement that would change a CONST fails at its line.
// column: where its name stands on the line, when known (0: at the current token).
bool StatementCompiler::RefusesConstant(const VariableRef& ref, std::int32_t column) {
    VariableEntry& entry = ref.table->Entry(ref.index);
    if (!entry.constant) return false;
    m_state.Report(
        CompileError::ConstAssigned, "CONST can not be changed\n",
        {.subject = WrittenName(entry.name.Text()), .column = column > 0 ? column : FaultDetails::kTokenColumn});
    return true;
}

// input -> INPUT string (";" | ",") variable { [";" | ","] variable }
// The prompt is shown once, followed by "? " after ";"; a text is stored without its line feed.
int StatementCompiler::InputWithPrompt() {
    BasicReader& in = m_state.reader;
    if (m_expressions.Compile() != VtString) return SrFailed;
    m_state.EmitOut(services::OutPrintText, "r3");
    m_state.EmitIn("r3", services::InFreeString);
    const bool question = in.IsChar(';');
    if (!question && !in.IsChar(',')) return RefuseInputPrompt();
    in.Next();
    if (in.Kind() != TkIdentifier) return RefuseInputPrompt();
    if (question) {
        m_state.EmitOut(services::OutPrintChar, "63");  // "?"
        m_state.EmitOut(services::OutPrintChar, "32");
    }
    return InputVariables(true);
}

// variables -> { [";" | ","] variable } up to the line's end; a token that is neither ends the statement. Without
// a prompt each variable is asked for with "?"; after one, a text is stored without its line feed.
int StatementCompiler::InputVariables(bool afterPrompt) {
    BasicReader& in = m_state.reader;
    for (;;) {
        if (in.Kind() == TkNewline || in.Kind() == TkEnd) return SrDone;
        if (in.IsChar(';') || in.IsChar(',')) {
            in.Next();
            continue;
        }
        if (in.Kind() != TkIdentifier) return SrDone;
        std::int32_t type = m_access.CompileReference(true);
        if (type == 0) return SrFailed;
        if (!afterPrompt && type == TcString)
            m_state.NoteStoredByInput(m_access.LastReference().local, m_access.LastReference().index, true);
        if (!afterPrompt) m_state.EmitOut(services::OutPrintChar, "63");  // "?"
        EmitReadInto(type);
        if (afterPrompt && type == TcString) EmitDropLineFeed();
    }
}

int StatementCompiler::RefuseInputPrompt() {
    const BasicReader& in = m_state.reader;
    const bool lineEnds = in.Kind() == TkNewline || in.Kind() == TkEnd;
    return Refuse(CompileError::InputPromptFormat, "INPUT format error\n",
                  {.subject = lineEnds ? std::string_view() : std::string_view(in.Text())});
}

// Reads a line into the variable whose address is in r0; for a text, leaves its string in r3.
void StatementCompiler::EmitReadInto(std::int32_t type) {
    if (type == TcInteger) {
        m_state.EmitOut(services::OutReadInt, "0");
        m_state.Emit("LD int [r0],r3\n");
    }
    if (type == TcFloat) {
        m_state.EmitOut(services::OutReadFloat, "0");
        m_state.Emit("LD float [r0],r3\n");
    }
    if (type == TcString) {
        m_state.Emit("LD int r3,[r0]\n");
        m_state.EmitOut(services::OutReadLine, "0");
    }
}

// The string in r3 loses a final line feed: a NUL written over it ends the text there on both machines.
void StatementCompiler::EmitDropLineFeed() {
    const std::int32_t n = m_state.TakeLabels(1);
    m_state.EmitIn("r2", services::InStringLength);
    m_state.Emit("CAL int SUB r2,1\n");
    m_state.EmitIn("r1", services::InCharAt);
    m_state.Emitf("CMP int r1,10\nJPC NZ LABEL%d\nLD int r1,0\n", n);
    m_state.EmitIn("r3", services::InSetCharAt);
    m_state.Emitf("LABEL%d:\n", n);
}
