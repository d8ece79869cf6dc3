#include "basic/BasicCompiler.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "basic/CompilerState.h"
#include "basic/DataTable.h"
#include "basic/ExpressionCompiler.h"
#include "basic/ProcedureCompiler.h"
#include "basic/StatementCompiler.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"

BasicCompiler::BasicCompiler()
    : m_state(std::make_unique<CompilerState>()),
      m_expressions(std::make_unique<ExpressionCompiler>(*m_state)),
      m_procedures(std::make_unique<ProcedureCompiler>(*m_state, *m_expressions)),
      m_statements(std::make_unique<StatementCompiler>(*m_state, *m_expressions, *m_procedures)) {
    m_procedures->SetStatements(m_statements.get());
}

BasicCompiler::~BasicCompiler() = default;

std::int32_t BasicCompiler::ErrorCode() const { return m_state->errorCode; }
std::int32_t BasicCompiler::LineNumber() const { return m_state->reader.LineNumber(); }
const CompileFault& BasicCompiler::Fault() const { return m_state->fault; }
const std::vector<CompileNote>& BasicCompiler::Notes() const { return m_state->notes; }
const std::vector<std::int32_t>& BasicCompiler::LineOrigins() const { return m_state->lineOrigins; }
CompiledSymbols BasicCompiler::Symbols() const { return CollectSymbols(*m_state); }

std::string BasicCompiler::JumpLabel(const std::string& target) const {
    auto found = m_state->jumpTargets.find(target);
    return found == m_state->jumpTargets.end() ? std::string() : found->second;
}

int BasicCompiler::compile(CStream* input, CStream* output) {
    if (input == nullptr || output == nullptr) return 0;
    m_state->Reset(input, output);
    m_state->reader.Next();
    const int result = WriteProgram();
    AddTokenNotes();
    return result;
}

// The reader's traps become warnings, but for a token the compilation failed at (its error is the finding
// there); every warning is listed in the order of the text.
void BasicCompiler::AddTokenNotes() {
    CompilerState& s = *m_state;
    for (const TokenNote& note : s.reader.Notes()) {
        if (note.line == s.fault.line && note.column == s.fault.column) continue;
        if (note.trap == TokenTrap::NumberIntoLetters)
            s.Warn(CompileWarning::NumberIntoLetters, note.line, note.text, note.readAs, note.column);
        else
            s.Warn(CompileWarning::UnclosedString, note.line, note.text, {}, note.column);
    }
    std::stable_sort(s.notes.begin(), s.notes.end(), [](const CompileNote& a, const CompileNote& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
}

// Execution starts at the first line, which calls the initialisation code; the main program follows
// and ends at its EXIT; procedures are reached only by CALL; the data lies behind all code.
int BasicCompiler::WriteProgram() {
    CompilerState& s = *m_state;
    std::int32_t n = s.TakeLabels(3);
    s.fixedOrigin = 0;
    s.Emitf("CALL LABEL%d ; For initialization\n", n);
    s.Emit("\n;================ MAIN PROG ==================\n");
    s.fixedOrigin = -1;
    // The main program ends at End or at a block-closing statement; the rest of the text is not compiled.
    int result = m_statements->CompileLines();
    if (result < 0) return 0;
    s.fixedOrigin = s.reader.TokenLine();
    if (result == SrBlockClose) NoteTextAfterEnd();
    s.Emit("EXIT\n");
    s.Emit("\n;================ FUNCTIONS ==================\n");
    for (int i = 0; i < s.functions.Count(); ++i) {
        if (m_procedures->WriteProcedure(i) < 0) return 0;
    }
    if (!CheckRestoreTargets(s)) return 0;
    s.fixedOrigin = 0;
    WriteDataRoutine(s);
    s.Emit("\n;================ Init Code ==================\n");
    s.Emitf("LABEL%d:\n", n);
    WriteInitCode();
    s.Emit("RET\n");
    s.Emitf("LABEL%d:\n", n + 1);
    s.Emit("EXIT\n");
    s.Emit("\n; Declaration:\n");
    s.Emitf("LABEL%d:\n", n + 2);
    WriteDeclarations();
    WriteDataTable(s);
    return 1;
}

// The main program ended at a block-closing word (END, or a stray WEND, ELSE or END IF): what follows is
// never compiled, which is worth a warning at that word when it holds more than line ends, with the count of
// lines that hold text. Reading on writes nothing, and the traps in that text are not reported.
void BasicCompiler::NoteTextAfterEnd() {
    BasicReader& in = m_state->reader;
    const std::int32_t line = m_state->statementLine;
    const std::int32_t column = m_state->statementColumn;
    std::string word = in.IsKeyword(KwWend) ? "WEND" : in.IsKeyword(KwElse) ? "ELSE" : "END";
    // END IF, END SUB, END FUNCTION and END SELECT that close nothing are stray closers; a bare END ends on purpose.
    if (word == "END" && in.IsKeyword(KwIf)) word = "END IF";
    if (word == "END" && in.IsKeyword(KwSub)) word = "END SUB";
    if (word == "END" && in.IsKeyword(KwFunction)) word = "END FUNCTION";
    if (word == "END" && in.Kind() == TkIdentifier && IsStatementWord(in.Text(), in.TextLength(), SwSelect))
        word = "END SELECT";
    std::int32_t closingLine = in.TokenLine();
    while (in.Kind() != TkEnd && in.TokenLine() == closingLine) in.Next();
    int lines = 0;
    for (std::int32_t counted = 0; in.Kind() != TkEnd; in.Next()) {
        if (in.Kind() == TkNewline || in.TokenLine() == counted) continue;
        counted = in.TokenLine();
        ++lines;
    }
    in.DropNotesAfter(line, column);
    if (lines == 0) return;
    const std::string count = std::to_string(lines) + (lines == 1 ? " line" : " lines");
    m_state->Warn(word == "END" ? CompileWarning::TextAfterEnd : CompileWarning::StrayCloser, line, word, count,
                  column);
}

// Each literal's pointer variable gets the address of its characters; every global string variable and
// string array element gets a new empty string.
void BasicCompiler::WriteInitCode() {
    CompilerState& s = *m_state;
    for (int i = 0; i < s.globals.Count(); ++i) {
        VariableEntry& v = s.globals.Entry(i);
        const char* name = v.name.Text();
        if (v.type == TcStringConstant) {
            s.Emitf("LD dword [%s],CS_%s\n", name, name);
        } else if (v.type == TcString && v.dimensionCount == 0) {
            s.EmitIn(("[" + std::string(name) + "]").c_str(), services::InNewString);
        } else if (v.type == TcString) {
            for (std::int32_t k = 0; k < v.elementCount; ++k) {
                s.Emitf("LD int r0,%s\n", name);
                s.Emitf("LD int r1,%d\n", k);
                s.Emit("CAL int MUL r1,4\nCAL int ADD r0,r1\n");
                s.EmitIn("[r0]", services::InNewString);
            }
        }
    }
}

// An array occupies 4 x (element count + 1) bytes, its element 0 at its name.
void BasicCompiler::WriteDeclarations() {
    CompilerState& s = *m_state;
    for (int i = 0; i < s.globals.Count(); ++i) {
        VariableEntry& v = s.globals.Entry(i);
        const char* name = v.name.Text();
        // An array's storage comes from its DIM line, which a program too large for memory is reported at.
        s.fixedOrigin = v.dimensionCount > 0 ? v.line : 0;
        s.Emitf("DATA %s dword 0\n", name);
        if (v.type == TcStringConstant)
            s.Emitf("DATA CS_%s char %s,0\n", name, QuotedPieces(s.StringConstantText(i)).c_str());
        else if (v.dimensionCount > 0)
            s.Emitf(".BLOCK %d 0\n", 4 * v.elementCount);
    }
    s.fixedOrigin = 0;
}
