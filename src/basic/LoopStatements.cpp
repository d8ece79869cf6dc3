// FOR ... NEXT and DO ... LOOP, compiled to compares and jumps like WHILE. A FOR keeps its limit and step in
// variables of the compiler's own, so both are evaluated once.
#include "basic/CompilerState.h"
#include "basic/ExpressionCompiler.h"
#include "basic/GeneratedNames.h"
#include "basic/StatementCompiler.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"

namespace {

const char* NumberKind(std::int32_t type) { return type == TcFloat ? "float" : "int"; }

}  // namespace

// for -> FOR name [suffix] "=" start TO limit [STEP step] (":" | Newline) lines NEXT [name [suffix]]
int StatementCompiler::ForStatement() {
    if (TooDeepForBlock()) return RefuseTooDeep();
    BasicReader& in = m_state.reader;
    const std::int32_t openingLine = m_state.statementLine;
    const std::int32_t n = m_state.TakeLabels(2);  // n: the test, n + 1: after the loop
    ForLoop loop;
    loop.n = n;
    if (ForHeader(loop) < 0) return SrFailed;
    if (StatementEnd() < 0) {
        return Refuse(CompileError::ForFormat, "FOR format error\n", {.subject = in.Text()});
    }
    // NEXT comes back to the test: the FOR line is a stop there, once a turn (the start value goes with the
    // statement before, as a step over it runs on to the test).
    m_state.MoveStatementMarkHere();
    m_state.Emitf("LABEL%d:\t; For code\n", n);
    EmitForTest(loop);
    int result = BlockBody(BlockKind::For, n + 1, openingLine);
    if (RequireCloser(result, Closer::Next, CompileError::NextMissing, "NEXT", openingLine) < 0) return SrFailed;
    return NextStatement(loop);
}

// The counter gets its start value, then the limit and the step (1 without STEP) are kept.
int StatementCompiler::ForHeader(ForLoop& loop) {
    BasicReader& in = m_state.reader;
    std::string name(in.Text(), static_cast<std::size_t>(in.TextLength()));
    in.Next();
    const std::int32_t type = loop.type = m_state.ReadSuffix();
    const std::int32_t n = loop.n;
    VariableRef &counter = loop.counter, &limit = loop.limit, &step = loop.step;
    const std::string written = loop.counterName = WrittenName(VariableName(type, name));
    if (type == TcString || m_state.functions.find(ProcedureName(type, name)) >= 0) {
        return Refuse(CompileError::ForFormat, "FOR variable error\n", {.subject = written});
    }
    if (!m_access.ResolveForStatement(VariableName(type, name), type, counter) || RefusesConstant(counter))
        return SrFailed;
    if (counter.dimensions != 0 || !in.IsChar('=')) {
        return Refuse(CompileError::ForFormat, "FOR format error\n", {.subject = written});
    }
    in.Next();
    if (StoreExpression(counter, type, {SwTo}) < 0) return SrFailed;
    if (!CurrentIsWord(in, SwTo)) {
        return Refuse(CompileError::ForFormat, "TO not find\n", {.subject = written});
    }
    in.Next();
    if (!HiddenVariable("TO", type, n, limit) || StoreExpression(limit, type, {SwStep}) < 0) return SrFailed;
    if (!HiddenVariable("STEP", type, n, step)) return SrFailed;
    if (!CurrentIsWord(in, SwStep)) {
        m_state.Emit("LD int r3,1\n");
        m_access.WriteAddress(step);
        m_access.WriteStore(type, VtInteger);
        return SrDone;
    }
    in.Next();
    return StoreExpression(step, type, {});
}

// A number expression stored into a number variable (converted to its type).
int StatementCompiler::StoreExpression(const VariableRef& ref, std::int32_t type, std::vector<StatementWord> stopWords) {
    std::int32_t value = m_expressions.CompileUntil(std::move(stopWords));
    if (value == VtNone) return SrFailed;
    if (value == VtString) {
        return Refuse(CompileError::ForFormat, "FOR value error\n",
                      {.subject = WrittenName(ref.table->Entry(ref.index).name.Text())});
    }
    m_access.WriteAddress(ref);
    m_access.WriteStore(type, value);
    return SrDone;
}

// The loop goes on while the counter has not passed the limit: counter <= limit for a step of 0 or more,
// counter >= limit for a negative one.
void StatementCompiler::EmitForTest(const ForLoop& loop) {
    const std::int32_t down = m_state.TakeLabels(2);  // down: the test for a negative step, down + 1: the body
    const std::int32_t n = loop.n;
    const char* kind = NumberKind(loop.type);
    EmitLoad(loop.step, "r2");
    EmitLoad(loop.counter, "r0");
    EmitLoad(loop.limit, "r1");
    m_state.Emitf("CMP %s r2,0\nJPC B LABEL%d\n", kind, down);
    m_state.Emitf("CMP %s r0,r1\nJPC A LABEL%d\nJMP LABEL%d\n", kind, n + 1, down + 1);
    m_state.Emitf("LABEL%d:\nCMP %s r0,r1\nJPC B LABEL%d\n", down, kind, n + 1);
    m_state.Emitf("LABEL%d:\n", down + 1);
}

// next -> NEXT [name [suffix]]: the step is added and the test repeated. A name must be the FOR's counter.
int StatementCompiler::NextStatement(const ForLoop& loop) {
    BasicReader& in = m_state.reader;
    if (in.Kind() == TkIdentifier) {
        std::string name(in.Text(), static_cast<std::size_t>(in.TextLength()));
        in.Next();
        std::string written = WrittenName(VariableName(m_state.ReadSuffix(), name));
        if (written != loop.counterName) {
            return Refuse(CompileError::NextMismatch, "NEXT variable error\n",
                          {.subject = written, .detail = loop.counterName});
        }
    }
    m_access.WriteAddress(loop.counter);
    m_state.Emit("LD int r1,[r0]\n");
    EmitLoad(loop.step, "r2");
    m_state.Emitf("CAL %s ADD r1,r2\nLD int [r0],r1\n", NumberKind(loop.type));
    m_state.Emitf("JMP LABEL%d\n", loop.n);
    m_state.Emitf("LABEL%d:\t; End of For\n", loop.n + 1);
    return SrDone;
}

// do -> DO [(WHILE | UNTIL) condition] (":" | Newline) lines LOOP [(WHILE | UNTIL) condition]
int StatementCompiler::DoStatement() {
    if (TooDeepForBlock()) return RefuseTooDeep();
    BasicReader& in = m_state.reader;
    const std::int32_t openingLine = m_state.statementLine;
    const std::int32_t n = m_state.TakeLabels(2);  // n: the top, n + 1: after the loop
    m_state.Emitf("LABEL%d:\t; Do code\n", n);
    const bool testFirst = in.IsKeyword(KwWhile) || CurrentIsWord(in, SwUntil);
    if (testFirst && LoopCondition(n, false) < 0) return SrFailed;
    if (StatementEnd() < 0) {
        return Refuse(CompileError::TextAfterStatement, "DO format error\n", {.subject = in.Text()});
    }
    int result = BlockBody(BlockKind::Do, n + 1, openingLine);
    if (RequireCloser(result, Closer::Loop, CompileError::LoopMissing, "LOOP", openingLine) < 0) return SrFailed;
    if (in.IsKeyword(KwWhile) || CurrentIsWord(in, SwUntil)) {
        if (LoopCondition(n, true) < 0) return SrFailed;
    } else {
        m_state.Emitf("JMP LABEL%d\n", n);
    }
    m_state.Emitf("LABEL%d:\t; End of Do\n", n + 1);
    return SrDone;
}

// (WHILE | UNTIL) condition: at DO it leaves the loop, at LOOP it goes back to the top.
int StatementCompiler::LoopCondition(std::int32_t n, bool atLoop) {
    BasicReader& in = m_state.reader;
    const bool until = CurrentIsWord(in, SwUntil);
    in.Next();
    if (Condition() < 0) return SrFailed;
    m_state.Emit("CMP int r3,0\n");
    if (atLoop)
        m_state.Emitf("JPC %s LABEL%d\n", until ? "Z" : "NZ", n);
    else
        m_state.Emitf("JPC %s LABEL%d\n", until ? "NZ" : "Z", n + 1);
    return SrDone;
}
