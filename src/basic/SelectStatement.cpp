// SELECT CASE: the value is kept in a variable of the compiler's own; each CASE tests its items in order and
// runs the lines of the first one that matches, CASE ELSE when none does.
#include "basic/CompilerState.h"
#include "basic/ExpressionCompiler.h"
#include "basic/StatementCompiler.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"

namespace {

std::int32_t TypeCodeOf(std::int32_t value) {
    return value == VtFloat ? TcFloat : value == VtString ? TcString : TcInteger;
}

// The jump condition for "value <relation> item" after the compare: =, <>, <, <=, >, >= as read after IS.
const char* ReadRelation(BasicReader& in) {
    const char* condition = nullptr;
    if (in.IsChar('=')) {
        condition = "Z";
    } else if (in.IsChar('<')) {
        in.Next();
        if (in.IsChar('>')) condition = "NZ";
        else if (in.IsChar('=')) condition = "BE";
        else return "B";  // the token after "<" is the item
    } else if (in.IsChar('>')) {
        in.Next();
        if (!in.IsChar('=')) return "A";
        condition = "AE";
    } else {
        return nullptr;
    }
    in.Next();
    return condition;
}

}  // namespace

// select -> SELECT CASE expression Newline { CASE items lines } [CASE ELSE lines] END SELECT
int StatementCompiler::SelectStatement() {
    if (TooDeepForBlock()) return RefuseTooDeep();
    BasicReader& in = m_state.reader;
    const std::int32_t openingLine = m_state.statementLine;
    const std::int32_t end = m_state.TakeLabels(1);
    in.Next();
    m_state.Emit("; Select code\n");
    std::int32_t value = m_expressions.Compile();
    if (value == VtNone) return SrFailed;
    const std::int32_t type = TypeCodeOf(value);
    VariableRef selector;
    if (!HiddenVariable("CASE", type, end, selector)) return SrFailed;
    m_access.WriteAddress(selector);
    m_access.WriteStore(type, value);
    if (StatementEnd() < 0) {
        return Refuse(CompileError::SelectFormat, "SELECT format error\n", {.subject = in.Text()});
    }
    while (in.Kind() == TkNewline) in.Next();
    if (!CurrentIsWord(in, SwCase)) {
        return Refuse(CompileError::SelectFormat, "CASE not find\n", {.subject = in.Text()});
    }
    in.Next();
    for (bool caseElse = false;;) {
        if (caseElse) {
            return Refuse(CompileError::SelectFormat, "CASE after CASE ELSE\n", {.subject = "CASE"});
        }
        int result;
        if (in.IsKeyword(KwElse)) {
            caseElse = true;
            in.Next();
            result = StatementEnd() < 0 ? Refuse(CompileError::SelectFormat, {}, {.subject = in.Text()})
                                        : BlockBody(BlockKind::Select, end, openingLine);
        } else {
            result = CaseClause(selector, type, end);
        }
        if (result < 0) return SrFailed;
        if (result == SrBlockClose && m_closer == Closer::Case) {
            m_closer = Closer::None;
            continue;
        }
        if (result != SrBlockClose || !CurrentIsWord(in, SwSelect)) {
            return Refuse(result == SrBlockClose ? CompileError::BlockMismatch : CompileError::EndSelectMissing,
                          "END SELECT not find\n", {.subject = in.Text(), .detail = "END SELECT", .line = openingLine});
        }
        in.Next();
        m_state.Emitf("LABEL%d:\t; End of Select\n", end);
        return SrDone;
    }
}

// clause -> items (":" | Newline) lines: the items jump to the lines when one matches, else past them.
int StatementCompiler::CaseClause(const VariableRef& selector, std::int32_t type, std::int32_t end) {
    BasicReader& in = m_state.reader;
    const std::int32_t body = m_state.TakeLabels(2);  // body: the lines, body + 1: the next CASE
    const std::int32_t openingLine = m_state.statementLine;
    m_state.Emit("; Case code\n");
    for (;;) {
        if (CaseItem(selector, type, body) < 0) return SrFailed;
        if (!in.IsChar(',')) break;
        in.Next();
    }
    if (StatementEnd() < 0) {
        return Refuse(CompileError::SelectFormat, "CASE format error\n", {.subject = in.Text()});
    }
    m_state.Emitf("JMP LABEL%d\nLABEL%d:\n", body + 1, body);
    int result = BlockBody(BlockKind::Select, end, openingLine);
    m_state.Emitf("JMP LABEL%d\nLABEL%d:\n", end, body + 1);
    return result;
}

// item -> IS relation expression | expression [TO expression]
int StatementCompiler::CaseItem(const VariableRef& selector, std::int32_t type, std::int32_t body) {
    BasicReader& in = m_state.reader;
    if (CurrentIsWord(in, SwIs)) {
        in.Next();
        const char* condition = ReadRelation(in);
        if (condition == nullptr) {
            return Refuse(CompileError::SelectFormat, "CASE IS format error\n", {.subject = in.Text()});
        }
        if (CaseCompare(selector, type, {}) < 0) return SrFailed;
        m_state.Emitf("JPC %s LABEL%d\n", condition, body);
        return SrDone;
    }
    if (CaseCompare(selector, type, {SwTo}) < 0) return SrFailed;
    if (!CurrentIsWord(in, SwTo)) {
        m_state.Emitf("JPC Z LABEL%d\n", body);
        return SrDone;
    }
    in.Next();
    const std::int32_t below = m_state.TakeLabels(1);
    m_state.Emitf("JPC B LABEL%d\n", below);
    if (CaseCompare(selector, type, {}) < 0) return SrFailed;
    m_state.Emitf("JPC BE LABEL%d\nLABEL%d:\n", body, below);
    return SrDone;
}

// Compares the SELECT's value with the item's (a number with a number, a text with a text); the flags say how
// the value stands to the item, as after "CMP value,item".
int StatementCompiler::CaseCompare(const VariableRef& selector, std::int32_t type, std::vector<StatementWord> stopWords) {
    const std::int32_t line = m_state.reader.TokenLine();  // the CASE's own line, not the SELECT's
    std::int32_t item = m_expressions.CompileUntil(std::move(stopWords));
    if (item == VtNone) return SrFailed;
    if ((item == VtString) != (type == TcString)) {
        return Refuse(CompileError::CaseType, "CASE type error\n", {.line = line});
    }
    if (type == TcString) {
        m_state.Emit("LD dword r2,r3\n");
        EmitLoad(selector, "r3");
        m_state.EmitIn("r0", services::InCompareStrings);
        m_state.Emit("LD int r1,r0\nLD dword r3,r2\n");
        m_state.EmitIn("r3", services::InFreeString);
        m_state.Emit("CMP int r1,0\n");
        return SrDone;
    }
    m_state.Emit("LD int r1,r3\n");
    EmitLoad(selector, "r0");
    if (type == TcInteger && item == VtFloat) {
        m_state.Emit("LD dword r3,r0\n");
        m_state.EmitIn("r0", services::InIntToFloat);
    } else if (type == TcFloat && item == VtInteger) {
        m_state.Emit("LD dword r3,r1\n");
        m_state.EmitIn("r1", services::InIntToFloat);
    }
    m_state.Emitf("CMP %s r0,r1\n", type == TcFloat || item == VtFloat ? "float" : "int");
    return SrDone;
}
