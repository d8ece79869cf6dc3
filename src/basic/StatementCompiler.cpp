#include "basic/StatementCompiler.h"

#include "basic/CompilerState.h"
#include "basic/ExpressionCompiler.h"
#include "basic/ForeignHabits.h"
#include "basic/GeneratedNames.h"
#include "basic/ProcedureCompiler.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"

namespace {

// Counts the blocks open around a statement; a block beyond the limit is refused.
class BlockGuard {
public:
    explicit BlockGuard(CompilerState& state) : m_state(state) { ++m_state.blockDepth; }
    ~BlockGuard() { --m_state.blockDepth; }
    BlockGuard(const BlockGuard&) = delete;
    BlockGuard& operator=(const BlockGuard&) = delete;
    bool TooDeep() const { return m_state.blockDepth > CompilerState::kMaxBlockDepth; }

private:
    CompilerState& m_state;
};

}  // namespace

StatementCompiler::StatementCompiler(CompilerState& state, ExpressionCompiler& expressions,
                                     ProcedureCompiler& procedures)
    : m_state(state), m_expressions(expressions), m_procedures(procedures), m_access(state, expressions) {}

// Reports the failure (CompilerState::Report) and fails the statement.
int StatementCompiler::Refuse(CompileError error, std::string_view systemText, const FaultDetails& details) {
    m_state.Report(error, systemText, details);
    return SrFailed;
}

// A statement of other BASICs, at the statement's start, with what to write instead.
int StatementCompiler::RefuseHabit(std::string_view word, std::string_view advice, std::string_view systemText,
                                   CompileError errorCode) {
    return Refuse(CompileError::ForeignHabit, systemText,
                  {.subject = word, .detail = advice, .column = m_state.statementColumn, .errorCode = errorCode});
}

// An IF or WHILE opened inside too many others: refused instead of recursing without bound.
int StatementCompiler::RefuseTooDeep() {
    return Refuse(CompileError::TooDeep, "Blocks nested too deeply\n");
}

// lines -> { statements Newline } until End or a block-closing statement
int StatementCompiler::CompileLines() {
    BasicReader& in = m_state.reader;
    while (in.Kind() != TkEnd) {
        int result = CompileStatements();
        if (result == SrBlockClose) return SrBlockClose;
        if (result == SrEndInLine) return SrEndInLine;
        if (result < 0)
            return Refuse(CompileError::Unnamed,
                          Formatted("ERROR FIND IN LINE %d CODE=%d\n", in.LineNumber(), m_state.errorCode));
        in.Next();
    }
    return SrEndOfText;
}

// statements -> statement { ":" statement }
int StatementCompiler::CompileStatements() {
    BasicReader& in = m_state.reader;
    for (;;) {
        if (in.Kind() == TkEnd) return SrEndInLine;
        if (in.Kind() == TkNewline) return SrNewline;
        const int mark = m_state.MarkStatement();
        int result = CompileStatement();
        if (result == SrBlockClose) {
            m_state.DropStatementMark(mark);
            return SrBlockClose;
        }
        if (result < 0) return SrFailed;
        if (in.Kind() == TkNewline) return SrNewline;
        if (in.Kind() == TkEnd) return SrEndInLine;
        if (!in.IsChar(':')) {
            m_state.Report(CompileError::TextAfterStatement,
                           Formatted("Operator : not find but find %d %s\n", static_cast<int>(in.Kind()), in.Text()),
                           {.subject = in.Text()});
            return SrBadSeparator;
        }
        in.Next();
    }
}

int StatementCompiler::CompileStatement() {
    BasicReader& in = m_state.reader;
    m_state.statementLine = in.TokenLine();
    m_state.statementColumn = in.TokenColumn();
    switch (in.Kind()) {
    case TkKeyword: return KeywordStatement();
    case TkIdentifier: return IdentifierStatement();
    case TkNewline: return SrDone;
    default:
        // A number at a statement's start is a line number of other BASICs: the same lines, a finding that says so.
        if (in.Kind() == TkInteger)
            return RefuseHabit("line number " + std::string(in.Text()), ForeignHabitAdvice("line number"),
                               Formatted("Unknow command %s\n", in.Text()), CompileError::UnknownStatement);
        return Refuse(CompileError::UnknownStatement, Formatted("Unknow command %s\n", in.Text()),
                      {.subject = in.Text(), .errorCode = CompileError::UnknownStatement});
    }
}

int StatementCompiler::KeywordStatement() {
    switch (m_state.reader.Value()) {
    case KwGoto:
    case KwGosub:
    case KwCall: return JumpStatement();
    case KwReturn: return ReturnStatement();
    case KwIf: return IfStatement();
    case KwElse:
    case KwWend: return SrBlockClose;
    case KwEnd: return EndStatement();
    case KwWhile: return WhileStatement();
    case KwPrint: return PrintStatement();
    case KwInput: return InputStatement();
    case KwDim: return DimStatement();
    case KwDeclare: return m_procedures.DeclareStatement();
    case KwSub:
    case KwFunction: return m_procedures.Definition();
    case KwVasm: return VasmStatement();
    case KwLoadptr: return LoadptrStatement();
    case KwCfline: return CflineStatement();
    default:
        // THEN, MOD, NOT, AND, OR, SHARED, INPORT, OUTPORT begin no statement: the word stays current and
        // the statement loop reports it.
        return SrDone;
    }
}

// jump -> (GOTO | GOSUB | CALL) label
int StatementCompiler::JumpStatement() {
    BasicReader& in = m_state.reader;
    bool isGoto = in.Value() == KwGoto;
    const bool isCall = in.Value() == KwCall;
    in.Next();
    if (in.Kind() != TkIdentifier) {
        constexpr std::string_view kText = "GOTO/CALL command error\n";
        if (in.Kind() != TkInteger || isCall)
            return Refuse(CompileError::JumpWithoutLabel, kText, {.errorCode = CompileError::JumpWithoutLabel});
        const std::string_view word = isGoto ? "GOTO" : "GOSUB";
        return RefuseHabit(word, ForeignHabitAdvice(word), kText, CompileError::JumpWithoutLabel);
    }
    std::string target = LabelName(m_state.ContextName(), in.Text());
    if (!GeneratedNameFits(target)) return Refuse(CompileError::NameTooLong, kNameTooLongText, {.subject = in.Text()});
    m_state.Emitf("%s%s\n", isGoto ? "JMP " : "CALL ", target.c_str());
    m_state.jumpTargets.emplace(target, in.Text());
    if (!isGoto) m_state.gosubTargets.emplace(target, true);
    in.Next();
    return SrDone;
}

int StatementCompiler::ReturnStatement() {
    m_state.reader.Next();
    m_state.Emit("RET\n");
    return SrDone;
}

// "END:" stops the program; END followed by anything else closes the innermost block, and the word
// after END is left for the construct that checks it.
int StatementCompiler::EndStatement() {
    BasicReader& in = m_state.reader;
    in.Next();
    if (!in.IsChar(':')) {
        const bool closesOneLineIf = !m_blocks.empty() && m_blocks.back().kind == BlockKind::OneLineIf &&
                                     m_blocks.back().procedure == m_state.procedureContext;
        if (closesOneLineIf && (in.Kind() == TkNewline || in.Kind() == TkEnd || in.IsKeyword(KwElse)))
            m_state.Warn(CompileWarning::EndInOneLineIf, m_state.statementLine, "END", {}, m_state.statementColumn);
        return SrBlockClose;
    }
    m_state.Emit("EXIT\n");
    return SrDone;
}

// The condition of IF and WHILE: an integer or a float (tested by its bit pattern), never a string.
int StatementCompiler::Condition() {
    std::int32_t type = m_expressions.Compile();
    if (type == VtNone) {
        return Refuse(CompileError::TypeMismatch, "Logic expression error\n",
                      {.errorCode = CompileError::TypeMismatch});
    }
    if (type == VtString) {
        return Refuse(CompileError::StringNotAllowed, "Logic expression result error\n",
                      {.errorCode = CompileError::StringNotAllowed});
    }
    return SrDone;
}

// if -> IF condition THEN statements [":" ELSE statements]
//     | IF condition THEN Newline lines [ELSE (statements | Newline lines)] END IF
int StatementCompiler::IfStatement() {
    BasicReader& in = m_state.reader;
    BlockGuard guard(m_state);
    if (guard.TooDeep()) return RefuseTooDeep();
    const std::int32_t openingLine = m_state.statementLine;
    std::int32_t n = m_state.TakeLabels(2);
    in.Next();
    m_state.Emit("; If code\n");
    if (Condition() < 0) return SrFailed;
    if (!in.IsKeyword(KwThen)) {
        return Refuse(CompileError::ThenMissing, "THEN not find\n", {.errorCode = CompileError::ThenMissing});
    }
    in.Next();
    m_state.Emit("CMP int r3,0\n");
    m_state.Emitf("JPC Z LABEL%d\n", n);

    bool blockForm = in.Kind() == TkNewline;
    if (blockForm) {
        int result = BlockBody(BlockKind::If, n + 1, openingLine);
        if (result < 0) return SrFailed;
        // The text ended inside a line of the block: the IF was never closed.
        if (result == SrEndInLine) return Refuse(CompileError::EndIfMissing, {}, {.line = openingLine});
    } else if (BlockBody(BlockKind::OneLineIf, n + 1, openingLine, true) < 0) {
        return Refuse(CompileError::OneLineIfFailed, {}, {.errorCode = CompileError::OneLineIfFailed});
    }
    m_state.Emitf("JMP LABEL%d\n", n + 1);
    m_state.Emitf("LABEL%d:\t; Else\n", n);
    if (blockForm && m_closer == Closer::ElseIf && ElseIfBranches(n + 1, openingLine) < 0) return SrFailed;

    if (in.IsKeyword(KwElse)) {
        in.Next();
        if (in.Kind() != TkNewline) {
            if (BlockBody(BlockKind::OneLineIf, n + 1, openingLine, true) < 0) return SrFailed;
            m_state.Emitf("LABEL%d:\t; End of If\n", n + 1);
            return SrDone;
        }
        if (BlockBody(BlockKind::If, n + 1, openingLine) < 0) return SrFailed;
    } else if (!blockForm) {
        m_state.Emitf("LABEL%d:\t; End of If\n", n + 1);
        return SrDone;
    }

    if (!in.IsKeyword(KwIf)) {
        return Refuse(CompileError::EndIfMissing, Formatted("END IF not find in line %d\n", in.LineNumber()),
                      {.line = openingLine});
    }
    in.Next();
    m_state.Emitf("LABEL%d:\t; End of If\n", n + 1);
    return SrDone;
}

// while -> WHILE condition ":" statements (WEND | ELSE | END word)
//        | WHILE condition Newline lines (WEND | ELSE | END word)
int StatementCompiler::WhileStatement() {
    BasicReader& in = m_state.reader;
    BlockGuard guard(m_state);
    if (guard.TooDeep()) return RefuseTooDeep();
    const std::int32_t openingLine = m_state.statementLine;
    std::int32_t n = m_state.TakeLabels(2);
    in.Next();
    m_state.Emitf("LABEL%d:\t; While code\n", n);
    if (Condition() < 0) return SrFailed;
    bool blockForm = in.Kind() == TkNewline;
    if (!blockForm && !in.IsChar(':')) {
        return Refuse(CompileError::WhileFormat, "WHILE format error\n", {.subject = in.Text()});
    }
    in.Next();
    m_state.Emit("CMP int r3,0\n");
    m_state.Emitf("JPC Z LABEL%d\n", n + 1);
    int result = BlockBody(BlockKind::While, n + 1, openingLine, !blockForm);
    if (result != SrBlockClose) {
        // A failure inside the body has been recorded already; otherwise the loop was never closed.
        return Refuse(CompileError::WendMissing, "WEND not find\n", {.line = openingLine});
    }
    in.Next();
    m_state.Emitf("JMP LABEL%d\n", n);
    m_state.Emitf("LABEL%d:\t; End of While\n", n + 1);
    return SrDone;
}

// print -> PRINT { [";" | ","] expression } [";" | ","]
// ";" prints nothing between items, "," a tab; a trailing separator suppresses the line feed.
int StatementCompiler::PrintStatement() {
    BasicReader& in = m_state.reader;
    in.Next();
    for (;;) {
        if (in.Kind() == TkNewline || in.Kind() == TkEnd || in.IsChar(':')) {
            m_state.EmitOut(services::OutPrintChar, "10");  // line feed
            return SrDone;
        }
        if (in.IsChar(';')) {
            in.Next();
            if (in.Kind() == TkNewline || in.Kind() == TkEnd) return SrDone;
        } else if (in.IsChar(',')) {
            in.Next();
            m_state.EmitOut(services::OutPrintChar, "9");  // tab
            if (in.Kind() == TkNewline || in.Kind() == TkEnd) return SrDone;
        }
        // PRINT USING "##.##"; X of other BASICs: USING is read as a variable, and the text after it fails.
        const bool using_ = in.Kind() == TkIdentifier && std::string_view(in.Text()) == "USING";
        std::int32_t type = m_expressions.Compile();
        if (type == VtNone) {
            if (using_ && m_state.fault.error == CompileError::OperatorMissing)
                m_state.ReplaceFault(CompileError::ForeignHabit, "PRINT USING", ForeignHabitAdvice("PRINT USING"),
                                     m_state.statementColumn);
            return SrFailed;
        }
        if (type == VtInteger) m_state.EmitOut(services::OutPrintInt, "r3");
        if (type == VtFloat) m_state.EmitOut(services::OutPrintFloat, "r3");
        if (type == VtString) {
            m_state.EmitOut(services::OutPrintText, "r3");
            m_state.EmitIn("r3", services::InFreeString);
        }
    }
}

// input -> INPUT { [";" | ","] variable } | INPUT string ... (the prompt form, ValueStatements.cpp)
// Each variable is prompted with "?". A token that is neither a variable, a separator nor a line end
// ends the statement; the statement loop then reports it.
int StatementCompiler::InputStatement() {
    BasicReader& in = m_state.reader;
    in.Next();
    if (in.Kind() == TkString) return InputWithPrompt();
    return InputVariables(false);
}

// dim -> DIM [SHARED] name [suffix] ["(" size { "," size } ")"] { "," ... }
// Declares only; the sizes are literal integers. Writes no code.
int StatementCompiler::DimStatement() {
    BasicReader& in = m_state.reader;
    in.Next();
    bool shared = in.IsKeyword(KwShared);
    if (shared) in.Next();
    FunctionEntry* procedure = m_state.Context();
    VariableTable& table = procedure == nullptr || shared ? m_state.globals : procedure->locals;
    for (;;) {
        if (in.Kind() != TkIdentifier) {
            return Refuse(CompileError::DimFormat, "DIM format error\n", {.subject = in.Text()});
        }
        std::string name(in.Text(), static_cast<std::size_t>(in.TextLength()));
        const std::int32_t nameColumn = in.TokenColumn();
        in.Next();
        std::int32_t type = m_state.ReadSuffix();
        std::string variable = VariableName(type, name);
        int index;
        if (in.IsChar('(')) {
            in.Next();
            std::basic_string<std::int32_t> sizes;
            if (DimSizes(sizes) < 0) return SrFailed;
            index = m_state.AddVariable(table, variable, type, sizes.c_str(), 0);
        } else {
            index = m_state.AddVariable(table, variable, type, nullptr, 0);
        }
        // A refused declaration has had its line written by AddVariable. A conflicting one (an array of a name
        // already used as a plain variable) fails the statement here rather than at a later use of the array. So
        // do an array too large to address and a name too long to assemble.
        if (index == VariableTable::kScalarRedeclared || index == VariableTable::kTypeConflict)
            return Refuse(CompileError::DeclarationConflict, {},
                          {.subject = WrittenName(variable), .column = nameColumn});
        if (index == VariableTable::kTooLarge || index == VariableTable::kNameTooLong)
            return Refuse(index == VariableTable::kNameTooLong ? CompileError::NameTooLong
                                                               : CompileError::ArrayTooLarge,
                          {}, {.subject = name});
        if (index >= 0 && table.Entry(index).line == 0) table.Entry(index).line = m_state.statementLine;
        if (index >= 0 && &table == &m_state.globals && table.Entry(index).firstUseLine == 0)
            table.Entry(index).firstUseLine = m_state.statementLine;
        if (!in.IsChar(',')) return SrDone;
        in.Next();
    }
}

// sizes -> size { "," size } ")"; a character where a size is expected ends the list and is read.
int StatementCompiler::DimSizes(std::basic_string<std::int32_t>& sizes) {
    BasicReader& in = m_state.reader;
    for (;;) {
        if (in.Kind() == TkChar) {
            in.Next();
            return SrDone;
        }
        if (in.Kind() != TkInteger || in.Value() < 0) {
            return Refuse(CompileError::DimSizes, "DIM array format error\n", {.subject = in.Text()});
        }
        sizes.push_back(in.Value());
        in.Next();
        if (in.IsChar(',')) {
            in.Next();
        } else if (in.IsChar(')')) {
            in.Next();
            return SrDone;
        } else {
            return Refuse(CompileError::DimSizes, "DIM array format error: no , or )\n", {.subject = in.Text()});
        }
    }
}

// vasm -> VASM "(" string ")": the string is written as one line of the output.
int StatementCompiler::VasmStatement() {
    BasicReader& in = m_state.reader;
    in.Next();
    if (!in.IsChar('(')) {
        return Refuse(CompileError::VasmFormat, "Inline VAsm error\n");
    }
    in.Next();
    if (in.Kind() != TkString) {
        return Refuse(CompileError::VasmFormat, "Inline VAsm error\n");
    }
    std::string text(in.Text(), static_cast<std::size_t>(in.TextLength()));
    in.Next();
    if (!in.IsChar(')')) {
        return Refuse(CompileError::VasmFormat, "Inline VAsm error\n");
    }
    m_state.Emitf("%s\t;Inline VAsm\n", text.c_str());
    in.Next();
    return SrDone;
}

// loadptr -> LOADPTR target source: the integer variable target receives the address of source.
int StatementCompiler::LoadptrStatement() {
    BasicReader& in = m_state.reader;
    in.Next();
    if (in.Kind() != TkIdentifier) {
        return Refuse(CompileError::LoadptrFormat, "Variable name expected\n");
    }
    if (m_access.CompileReference() != TcInteger) return Refuse(CompileError::LoadptrFormat, {});
    m_state.Emit("PUSH r0\n");
    if (in.Kind() != TkIdentifier) {
        return Refuse(CompileError::LoadptrFormat, "Variable name expected\n");
    }
    if (m_access.CompileReference() == 0) return SrFailed;
    m_state.Emit("POP r1\nLD int [r1],r0\n");
    return SrDone;
}

// cfline -> CFLINE integer: the number of the current line in later messages.
int StatementCompiler::CflineStatement() {
    BasicReader& in = m_state.reader;
    in.Next();
    if (in.Kind() != TkInteger) {
        return Refuse(CompileError::CflineFormat, "Syntax error in cfline ");
    }
    in.SetLineNumber(in.Value());
    in.Next();
    return SrDone;
}

// A statement that starts with a name: a label definition, a procedure call or an assignment.
int StatementCompiler::IdentifierStatement() {
    BasicReader& in = m_state.reader;
    std::string name(in.Text(), static_cast<std::size_t>(in.TextLength()));
    in.Next();
    int result;
    if (StatementWordStatement(name, result)) return result;
    if (in.IsChar(':')) return LabelDefinition(name);
    std::int32_t type = m_state.ReadSuffix();
    int procedure = m_state.functions.find(ProcedureName(type, name));
    // Inside its own body "F = value" sets the result; every other use of the name is a call.
    if (procedure >= 0 && !(procedure == m_state.procedureContext && in.IsChar('=')))
        return m_procedures.CallStatement(procedure);
    return Assignment(name, type);
}

// label -> name ":"; the ":" stays current and separates the next statement.
int StatementCompiler::LabelDefinition(const std::string& name) {
    if (m_state.LabelDefined(name)) {
        return Refuse(CompileError::DuplicateLabel, "Label had already been defined",
                      {.subject = name, .errorCode = CompileError::DuplicateLabel});
    }
    std::string label = LabelName(m_state.ContextName(), name);
    if (!GeneratedNameFits(label)) return Refuse(CompileError::NameTooLong, kNameTooLongText, {.subject = name});
    m_state.DefineLabel(name, m_state.reader.LineNumber());
    m_state.dataLabels.emplace(label, m_state.dataItems.size());
    m_state.Emitf("%s:\n", label.c_str());
    return SrDone;
}

// assignment -> name [suffix] [indexes] "=" expression
int StatementCompiler::Assignment(const std::string& name, std::int32_t type) {
    BasicReader& in = m_state.reader;
    VariableRef ref;
    if (!m_access.ResolveForStatement(VariableName(type, name), type, ref)) return SrFailed;
    if (RefusesConstant(ref, m_state.statementColumn)) return SrFailed;
    if (m_access.CompileIndexes(ref, name, m_state.statementColumn) < 0) return SrFailed;
    if (!in.IsChar('=')) {
        // The name is the unknown word (PRIMT "X"): point at it, not at what follows.
        const std::string text = Formatted("Unknow operate %s", in.Text());
        const std::string_view advice = ForeignHabitAdvice(name);
        if (!advice.empty() && type == TcInteger)
            return RefuseHabit(name, advice, text, CompileError::UnknownStatement);
        return Refuse(
            CompileError::UnknownStatement, text,
            {.subject = name, .column = m_state.statementColumn, .errorCode = CompileError::UnknownStatement});
    }
    in.Next();
    NoteResultAssignment(name, type);
    std::int32_t value = m_expressions.Compile();
    if (value == VtNone) return SrFailed;
    m_access.WriteAddress(ref);
    m_access.WriteStore(type, value);
    return SrDone;
}

// Inside a procedure: an assignment to its result, or to a variable named like it but of another type.
void StatementCompiler::NoteResultAssignment(const std::string& name, std::int32_t type) {
    FunctionEntry* procedure = m_state.Context();
    if (procedure == nullptr) return;
    std::string_view generated(procedure->name.Text(), static_cast<std::size_t>(procedure->name.Length()));
    if (generated.size() < 5 || generated.substr(5) != name) return;
    if (type == procedure->resultType) {
        m_state.resultSet = true;
    } else if (m_state.lookalikeLine == 0) {
        m_state.lookalikeLine = m_state.statementLine;
        m_state.lookalikeName = WrittenName(VariableName(type, name));
    }
}
