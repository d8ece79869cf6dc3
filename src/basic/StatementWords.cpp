// The statements that begin with a statement word (FOR, DO, EXIT, SELECT, REM, CONST, DATA, READ, RESTORE) and the words that close their
// blocks (NEXT, LOOP, CASE, ELSEIF). None of these words is reserved: each has its meaning only where the
// text would otherwise fail to compile, so a program that uses them as names keeps its meaning.
#include "basic/CompilerState.h"
#include "basic/GeneratedNames.h"
#include "basic/StatementCompiler.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"

namespace {

bool IsWord(const std::string& name, StatementWord word) {
    return IsStatementWord(name.data(), static_cast<int>(name.size()), word);
}

// Keeps an open block on the compiler's list for as long as its body is compiled. IF and WHILE count their depth
// themselves; the blocks of statement words are counted here.
class BlockScope {
public:
    BlockScope(CompilerState& state, std::vector<OpenBlock>& blocks, OpenBlock block, bool counted)
        : m_state(state), m_blocks(blocks), m_counted(counted) {
        if (m_counted) ++m_state.blockDepth;
        m_blocks.push_back(block);
    }
    ~BlockScope() {
        m_blocks.pop_back();
        if (m_counted) --m_state.blockDepth;
    }
    BlockScope(const BlockScope&) = delete;
    BlockScope& operator=(const BlockScope&) = delete;

private:
    CompilerState& m_state;
    std::vector<OpenBlock>& m_blocks;
    bool m_counted;
};

}  // namespace

// A word followed by "=", "(" or a suffix is a variable, an array or a procedure, as it always was.
bool StatementCompiler::FollowsAsName() const {
    const BasicReader& in = m_state.reader;
    return in.IsChar('=') || in.IsChar('(') || in.IsChar('%') || in.IsChar('!') || in.IsChar('$');
}

// NEXT, LOOP, CASE and ELSEIF close a block only when it is the innermost one of the body being compiled.
// "ELSEIF (A > 1) THEN" and "CASE (N)": a "(" after the word makes it a name only when an array of that name
// exists (without one, the text was an error before).
bool StatementCompiler::ClosesInnermost(const std::string& name, BlockKind kind, StatementWord word) const {
    if (!IsWord(name, word) || m_blocks.empty()) return false;
    if (FollowsAsName() && !(m_state.reader.IsChar('(') && !IsArrayName(name))) return false;
    const OpenBlock& innermost = m_blocks.back();
    return innermost.kind == kind && innermost.procedure == m_state.procedureContext;
}

bool StatementCompiler::IsArrayName(const std::string& name) const {
    const std::string variable = VariableName(TcInteger, name);
    VariableTable& globals = m_state.globals;
    const int global = globals.find(variable);
    if (global >= 0) return globals.Entry(global).dimensionCount > 0;
    FunctionEntry* procedure = m_state.Context();
    if (procedure == nullptr) return false;
    const int local = procedure->locals.find(variable);
    return local >= 0 && procedure->locals.Entry(local).dimensionCount > 0;
}

int StatementCompiler::CloseWith(Closer closer) {
    m_closer = closer;
    return SrBlockClose;
}

// The word `name` has been read; true when it begins one of the statements of this file (result set).
bool StatementCompiler::StatementWordStatement(const std::string& name, int& result) {
    BasicReader& in = m_state.reader;
    // A procedure of that name is called, as it always was.
    if (m_state.functions.find(ProcedureName(TcInteger, name)) >= 0) return false;
    if (ClosesInnermost(name, BlockKind::For, SwNext)) return result = CloseWith(Closer::Next), true;
    if (ClosesInnermost(name, BlockKind::Do, SwLoop)) return result = CloseWith(Closer::Loop), true;
    if (ClosesInnermost(name, BlockKind::Select, SwCase)) return result = CloseWith(Closer::Case), true;
    if (ClosesInnermost(name, BlockKind::If, SwElseIf)) return result = CloseWith(Closer::ElseIf), true;
    // "NAME:" is a label.
    if (FollowsAsName() || in.IsChar(':')) return false;
    const bool lineEnds = in.Kind() == TkNewline || in.Kind() == TkEnd;
    if (IsWord(name, SwRem)) {
        result = RemStatement();
    } else if (IsWord(name, SwFor) && in.Kind() == TkIdentifier) {
        result = ForStatement();
    } else if (IsWord(name, SwDo) && (lineEnds || in.IsKeyword(KwWhile) || CurrentIsWord(in, SwUntil))) {
        result = DoStatement();
    } else if (IsWord(name, SwExit) && (CurrentIsWord(in, SwFor) || CurrentIsWord(in, SwDo) || in.IsKeyword(KwWhile) ||
                                        in.IsKeyword(KwSub) || in.IsKeyword(KwFunction))) {
        result = ExitStatement();
    } else if (IsWord(name, SwSelect) && CurrentIsWord(in, SwCase)) {
        result = SelectStatement();
    } else if (IsWord(name, SwConst) && in.Kind() == TkIdentifier) {
        result = ConstStatement();
    } else if (IsWord(name, SwData)) {
        result = DataStatement();
    } else if (IsWord(name, SwRead)) {
        result = ReadStatement();
    } else if (IsWord(name, SwRestore)) {
        result = RestoreStatement();
    } else {
        return false;
    }
    return true;
}

// rem -> REM { any token } up to the line end
int StatementCompiler::RemStatement() {
    BasicReader& in = m_state.reader;
    while (in.Kind() != TkNewline && in.Kind() != TkEnd) in.Next();
    in.DropNotesAfter(m_state.statementLine, m_state.statementColumn);
    return SrDone;
}

// exit -> EXIT (FOR | DO | WHILE | SUB | FUNCTION): a jump past the innermost such block of this body.
int StatementCompiler::ExitStatement() {
    BasicReader& in = m_state.reader;
    std::string word(in.Text(), static_cast<std::size_t>(in.TextLength()));
    const bool procedure = in.IsKeyword(KwSub) || in.IsKeyword(KwFunction);
    const BlockKind kind = in.IsKeyword(KwWhile) ? BlockKind::While : CurrentIsWord(in, SwFor) ? BlockKind::For : BlockKind::Do;
    in.Next();
    if (procedure && m_state.Context() != nullptr) {
        m_state.Emitf("JMP %s%s\n", std::string(m_state.ContextName()).c_str(), std::string(kProcedureExitSuffix).c_str());
        return SrDone;
    }
    for (auto block = m_blocks.rbegin(); !procedure && block != m_blocks.rend(); ++block) {
        if (block->procedure != m_state.procedureContext) break;
        if (block->kind != kind) continue;
        m_state.Emitf("JMP LABEL%d\n", block->endLabel);
        return SrDone;
    }
    return Refuse(CompileError::ExitOutside, Formatted("EXIT %s outside of its block\n", word.c_str()),
                  {.subject = word});
}

// The lines (or, for a one-line form, the statements) of a block's body, with the block open around them.
int StatementCompiler::BlockBody(BlockKind kind, std::int32_t endLabel, std::int32_t line, bool oneLine) {
    const bool counted = kind != BlockKind::If && kind != BlockKind::OneLineIf && kind != BlockKind::While;
    BlockScope scope(m_state, m_blocks, OpenBlock{kind, m_state.procedureContext, endLabel, line}, counted);
    return oneLine ? CompileStatements() : CompileLines();
}

// After a block's opening words: ":" (read; the body goes on on the same line) or the line end.
int StatementCompiler::StatementEnd() {
    BasicReader& in = m_state.reader;
    if (in.IsChar(':')) {
        in.Next();
        return SrDone;
    }
    return in.Kind() == TkNewline || in.Kind() == TkEnd ? SrDone : SrFailed;
}

// A variable of the compiler's own for a block (a FOR's limit and step, a SELECT's value): a global at the main
// level, a local of the procedure inside one (so that recursion keeps its own). Its name cannot be written in
// BASIC: it starts with a digit.
bool StatementCompiler::HiddenVariable(const char* role, std::int32_t type, std::int32_t n, VariableRef& ref) {
    return m_access.ResolveForStatement(VariableName(type, "0" + std::string(role) + std::to_string(n)), type, ref) == 1;
}

// Loads a scalar's value into reg.
void StatementCompiler::EmitLoad(const VariableRef& ref, const char* reg) {
    VariableEntry& variable = ref.table->Entry(ref.index);
    if (ref.local)
        m_state.Emitf("LD int %s,rb\nCAL int ADD %s,%d\nLD int %s,[%s]\n", reg, reg, variable.frameOffset, reg, reg);
    else
        m_state.Emitf("LD int %s,[%s]\n", reg, variable.name.Text());
}

// A FOR, DO or SELECT inside too many blocks: refused as IF and WHILE are.
bool StatementCompiler::TooDeepForBlock() const { return m_state.blockDepth >= CompilerState::kMaxBlockDepth; }

// elseif -> ELSEIF condition THEN Newline lines, any number of them after a block IF's first lines; each
// branch ends with a jump past the whole IF.
int StatementCompiler::ElseIfBranches(std::int32_t endLabel, std::int32_t openingLine) {
    BasicReader& in = m_state.reader;
    while (m_closer == Closer::ElseIf) {
        m_closer = Closer::None;
        const std::int32_t next = m_state.TakeLabels(1);
        m_state.Emit("; ElseIf code\n");
        if (Condition() < 0) return SrFailed;
        if (!in.IsKeyword(KwThen)) {
            return Refuse(CompileError::ThenMissing, "THEN not find\n", {.errorCode = CompileError::ThenMissing});
        }
        in.Next();
        if (in.Kind() != TkNewline) {
            return Refuse(CompileError::TextAfterStatement, "ELSEIF format error\n", {.subject = in.Text()});
        }
        m_state.Emitf("CMP int r3,0\nJPC Z LABEL%d\n", next);
        int result = BlockBody(BlockKind::If, endLabel, openingLine);
        if (result < 0) return SrFailed;
        if (result == SrEndInLine) return Refuse(CompileError::EndIfMissing, {}, {.line = openingLine});
        m_state.Emitf("JMP LABEL%d\nLABEL%d:\t; Else\n", endLabel, next);
    }
    return SrDone;
}

// A loop's body must end at its own closing word; another block's word, or the end of the text, is its fault.
int StatementCompiler::RequireCloser(int result, Closer closer, CompileError missing, const char* word,
                                     std::int32_t openingLine) {
    if (result < 0) return SrFailed;
    if (result != SrBlockClose || m_closer != closer) {
        return Refuse(result == SrBlockClose ? CompileError::BlockMismatch : missing, Formatted("%s not find\n", word),
                      {.subject = m_state.reader.Text(), .detail = word, .line = openingLine});
    }
    m_closer = Closer::None;
    return SrDone;
}
