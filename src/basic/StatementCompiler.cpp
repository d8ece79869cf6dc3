#include "basic/StatementCompiler.h"

#include "basic/CompilerState.h"
#include "basic/ExpressionCompiler.h"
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
    bool tooDeep() const { return m_state.blockDepth > CompilerState::kMaxBlockDepth; }

private:
    CompilerState& m_state;
};

}  // namespace

StatementCompiler::StatementCompiler(CompilerState& state, ExpressionCompiler& expressions,
                                     ProcedureCompiler& procedures)
    : m_state(state), m_expressions(expressions), m_procedures(procedures), m_access(state, expressions) {}

int StatementCompiler::fail(CompileError error, std::string_view subject) {
    m_state.setError(error, subject);
    return srFailed;
}

// A failure whose message has been written but that records no ErrorCode.
int StatementCompiler::refuse(CompileError error, std::string_view subject, std::int32_t line) {
    m_state.recordFault(error, subject, line);
    return srFailed;
}

// lines -> { statements Newline } until End or a block-closing statement
int StatementCompiler::compileLines() {
    BasicReader& in = m_state.reader;
    while (in.kind() != tkEnd) {
        int result = compileStatements();
        if (result == srBlockClose) return srBlockClose;
        if (result == srEndInLine) return srEndInLine;
        if (result < 0) {
            m_state.recordFault(CompileError::Unspecified);
            diagnose("ERROR FIND IN LINE %d CODE=%d\n", in.lineNumber(), m_state.errorCode);
            return srFailed;
        }
        in.next();
    }
    return srEndOfText;
}

// statements -> statement { ":" statement }
int StatementCompiler::compileStatements() {
    BasicReader& in = m_state.reader;
    for (;;) {
        if (in.kind() == tkEnd) return srEndInLine;
        if (in.kind() == tkNewline) return srNewline;
        int result = compileStatement();
        if (result == srBlockClose) return srBlockClose;
        if (result < 0) return srFailed;
        if (in.kind() == tkNewline) return srNewline;
        if (in.kind() == tkEnd) return srEndInLine;
        if (!in.isChar(':')) {
            diagnose("Operator : not find but find %d %s\n", static_cast<int>(in.kind()), in.text());
            m_state.recordFault(CompileError::TextAfterStatement, in.text());
            return srBadSeparator;
        }
        in.next();
    }
}

int StatementCompiler::compileStatement() {
    BasicReader& in = m_state.reader;
    m_state.statementLine = in.tokenLine();
    m_state.statementColumn = in.tokenColumn();
    switch (in.kind()) {
    case tkKeyword: return keywordStatement();
    case tkIdentifier: return identifierStatement();
    case tkNewline: return srDone;
    default:
        diagnose("Unknow command %s\n", in.text());
        return fail(CompileError::UnknownStatement, in.text());
    }
}

int StatementCompiler::keywordStatement() {
    switch (m_state.reader.value()) {
    case kwGoto:
    case kwGosub:
    case kwCall: return jumpStatement();
    case kwReturn: return returnStatement();
    case kwIf: return ifStatement();
    case kwElse:
    case kwWend: return srBlockClose;
    case kwEnd: return endStatement();
    case kwWhile: return whileStatement();
    case kwPrint: return printStatement();
    case kwInput: return inputStatement();
    case kwDim: return dimStatement();
    case kwDeclare: return m_procedures.declareStatement();
    case kwSub:
    case kwFunction: return m_procedures.definition();
    case kwVasm: return vasmStatement();
    case kwLoadptr: return loadptrStatement();
    case kwCfline: return cflineStatement();
    default:
        // THEN, MOD, NOT, AND, OR, SHARED, INPORT, OUTPORT begin no statement: the word stays current and
        // the statement loop reports it.
        return srDone;
    }
}

// jump -> (GOTO | GOSUB | CALL) label
int StatementCompiler::jumpStatement() {
    BasicReader& in = m_state.reader;
    bool isGoto = in.value() == kwGoto;
    in.next();
    if (in.kind() != tkIdentifier) {
        diagnose("GOTO/CALL command error\n");
        return fail(CompileError::JumpWithoutLabel);
    }
    std::string target = labelName(m_state.contextName(), in.text());
    if (!generatedNameFits(target)) return refuse(CompileError::NameTooLong, in.text());
    m_state.emitf("%s%s\n", isGoto ? "JMP " : "CALL ", target.c_str());
    m_state.jumpTargets.emplace(target, in.text());
    in.next();
    return srDone;
}

int StatementCompiler::returnStatement() {
    m_state.reader.next();
    m_state.emit("RET\n");
    return srDone;
}

// "END:" stops the program; END followed by anything else closes the innermost block, and the word
// after END is left for the construct that checks it.
int StatementCompiler::endStatement() {
    BasicReader& in = m_state.reader;
    in.next();
    if (!in.isChar(':')) return srBlockClose;
    m_state.emit("EXIT\n");
    return srDone;
}

// The condition of IF and WHILE: an integer or a float (tested by its bit pattern), never a string.
int StatementCompiler::condition() {
    std::int32_t type = m_expressions.compile();
    if (type == vtNone) {
        diagnose("Logic expression error\n");
        return fail(CompileError::TypeMismatch);
    }
    if (type == vtString) {
        diagnose("Logic expression result error\n");
        return fail(CompileError::StringNotAllowed);
    }
    return srDone;
}

// if -> IF condition THEN statements [":" ELSE statements]
//     | IF condition THEN Newline lines [ELSE (statements | Newline lines)] END IF
int StatementCompiler::ifStatement() {
    BasicReader& in = m_state.reader;
    BlockGuard guard(m_state);
    if (guard.tooDeep()) {
        diagnose("Blocks nested too deeply\n");
        return refuse(CompileError::TooDeep);
    }
    const std::int32_t openingLine = m_state.statementLine;
    std::int32_t n = m_state.takeLabels(2);
    in.next();
    m_state.emit("; If code\n");
    if (condition() < 0) return srFailed;
    if (!in.isKeyword(kwThen)) {
        diagnose("THEN not find\n");
        return fail(CompileError::ThenMissing);
    }
    in.next();
    m_state.emit("CMP int r3,0\n");
    m_state.emitf("JPC Z LABEL%d\n", n);

    bool blockForm = in.kind() == tkNewline;
    if (blockForm) {
        int result = compileLines();
        if (result < 0) return srFailed;
        // The text ended inside a line of the block: the IF was never closed.
        if (result == srEndInLine) return refuse(CompileError::EndIfMissing, {}, openingLine);
    } else if (compileStatements() < 0) {
        return fail(CompileError::OneLineIfFailed);
    }
    m_state.emitf("JMP LABEL%d\n", n + 1);
    m_state.emitf("LABEL%d:\t; Else\n", n);

    if (in.isKeyword(kwElse)) {
        in.next();
        if (in.kind() != tkNewline) {
            if (compileStatements() < 0) return srFailed;
            m_state.emitf("LABEL%d:\t; End of If\n", n + 1);
            return srDone;
        }
        if (compileLines() < 0) return srFailed;
    } else if (!blockForm) {
        m_state.emitf("LABEL%d:\t; End of If\n", n + 1);
        return srDone;
    }

    if (!in.isKeyword(kwIf)) {
        diagnose("END IF not find in line %d\n", in.lineNumber());
        return refuse(CompileError::EndIfMissing, {}, openingLine);
    }
    in.next();
    m_state.emitf("LABEL%d:\t; End of If\n", n + 1);
    return srDone;
}

// while -> WHILE condition ":" statements (WEND | ELSE | END word)
//        | WHILE condition Newline lines (WEND | ELSE | END word)
int StatementCompiler::whileStatement() {
    BasicReader& in = m_state.reader;
    BlockGuard guard(m_state);
    if (guard.tooDeep()) {
        diagnose("Blocks nested too deeply\n");
        return refuse(CompileError::TooDeep);
    }
    const std::int32_t openingLine = m_state.statementLine;
    std::int32_t n = m_state.takeLabels(2);
    in.next();
    m_state.emitf("LABEL%d:\t; While code\n", n);
    if (condition() < 0) return srFailed;
    bool blockForm = in.kind() == tkNewline;
    if (!blockForm && !in.isChar(':')) {
        diagnose("WHILE format error\n");
        return refuse(CompileError::WhileFormat, in.text());
    }
    in.next();
    m_state.emit("CMP int r3,0\n");
    m_state.emitf("JPC Z LABEL%d\n", n + 1);
    int result = blockForm ? compileLines() : compileStatements();
    if (result != srBlockClose) {
        diagnose("WEND not find\n");
        // A failure inside the body has been recorded already; otherwise the loop was never closed.
        return refuse(CompileError::WendMissing, {}, openingLine);
    }
    in.next();
    m_state.emitf("JMP LABEL%d\n", n);
    m_state.emitf("LABEL%d:\t; End of While\n", n + 1);
    return srDone;
}

// print -> PRINT { [";" | ","] expression } [";" | ","]
// ";" prints nothing between items, "," a tab; a trailing separator suppresses the line feed.
int StatementCompiler::printStatement() {
    BasicReader& in = m_state.reader;
    in.next();
    for (;;) {
        if (in.kind() == tkNewline || in.kind() == tkEnd || in.isChar(':')) {
            m_state.emitOut(services::OutPrintChar, "10");  // line feed
            return srDone;
        }
        if (in.isChar(';')) {
            in.next();
            if (in.kind() == tkNewline || in.kind() == tkEnd) return srDone;
        } else if (in.isChar(',')) {
            in.next();
            m_state.emitOut(services::OutPrintChar, "9");  // tab
            if (in.kind() == tkNewline || in.kind() == tkEnd) return srDone;
        }
        std::int32_t type = m_expressions.compile();
        if (type == vtNone) return srFailed;
        if (type == vtInteger) m_state.emitOut(services::OutPrintInt, "r3");
        if (type == vtFloat) m_state.emitOut(services::OutPrintFloat, "r3");
        if (type == vtString) {
            m_state.emitOut(services::OutPrintText, "r3");
            m_state.emitIn("r3", services::InFreeString);
        }
    }
}

// input -> INPUT { [";" | ","] variable }
// Each variable is prompted with "?". A token that is neither a variable, a separator nor a line end
// ends the statement; the statement loop then reports it.
int StatementCompiler::inputStatement() {
    BasicReader& in = m_state.reader;
    in.next();
    for (;;) {
        if (in.kind() == tkNewline || in.kind() == tkEnd) return srDone;
        if (in.isChar(';') || in.isChar(',')) {
            in.next();
            continue;
        }
        if (in.kind() != tkIdentifier) return srDone;
        std::int32_t type = m_access.compileReference();
        if (type == 0) return srFailed;
        m_state.emitOut(services::OutPrintChar, "63");  // "?"
        if (type == tcInteger) {
            m_state.emitOut(services::OutReadInt, "0");
            m_state.emit("LD int [r0],r3\n");
        }
        if (type == tcFloat) {
            m_state.emitOut(services::OutReadFloat, "0");
            m_state.emit("LD float [r0],r3\n");
        }
        if (type == tcString) {
            m_state.emit("LD int r3,[r0]\n");
            m_state.emitOut(services::OutReadLine, "0");
        }
    }
}

// dim -> DIM [SHARED] name [suffix] ["(" size { "," size } ")"] { "," ... }
// Declares only; the sizes are literal integers. Writes no code.
int StatementCompiler::dimStatement() {
    BasicReader& in = m_state.reader;
    in.next();
    bool shared = in.isKeyword(kwShared);
    if (shared) in.next();
    FunctionEntry* procedure = m_state.context();
    VariableTable& table = procedure == nullptr || shared ? m_state.globals : procedure->locals;
    for (;;) {
        if (in.kind() != tkIdentifier) {
            diagnose("DIM format error\n");
            return refuse(CompileError::DimFormat, in.text());
        }
        std::string name(in.text(), static_cast<std::size_t>(in.textLength()));
        in.next();
        std::int32_t type = m_state.readSuffix();
        std::string variable = variableName(type, name);
        int index;
        if (in.isChar('(')) {
            in.next();
            std::basic_string<std::int32_t> sizes;
            if (dimSizes(sizes) < 0) return srFailed;
            index = table.add(variable, type, sizes.c_str(), 0);
        } else {
            index = table.add(variable, type, nullptr, 0);
        }
        // A conflicting declaration has written its message and is passed over; an array too large to
        // address or a name too long to assemble fails the statement.
        if (index == VariableTable::kTooLarge || index == VariableTable::kNameTooLong)
            return refuse(index == VariableTable::kNameTooLong ? CompileError::NameTooLong : CompileError::ArrayTooLarge,
                          name);
        if (index >= 0 && table.entry(index).line == 0) table.entry(index).line = m_state.statementLine;
        if (!in.isChar(',')) return srDone;
        in.next();
    }
}

// sizes -> size { "," size } ")"; a character where a size is expected ends the list and is read.
int StatementCompiler::dimSizes(std::basic_string<std::int32_t>& sizes) {
    BasicReader& in = m_state.reader;
    for (;;) {
        if (in.kind() == tkChar) {
            in.next();
            return srDone;
        }
        if (in.kind() != tkInteger || in.value() < 0) {
            diagnose("DIM array format error\n");
            return refuse(CompileError::DimSizes, in.text());
        }
        sizes.push_back(in.value());
        in.next();
        if (in.isChar(',')) {
            in.next();
        } else if (in.isChar(')')) {
            in.next();
            return srDone;
        } else {
            diagnose("DIM array format error: no , or )\n");
            return refuse(CompileError::DimSizes, in.text());
        }
    }
}

// vasm -> VASM "(" string ")": the string is written as one line of the output.
int StatementCompiler::vasmStatement() {
    BasicReader& in = m_state.reader;
    in.next();
    if (!in.isChar('(')) {
        diagnose("Inline VAsm error\n");
        return refuse(CompileError::VasmFormat);
    }
    in.next();
    if (in.kind() != tkString) {
        diagnose("Inline VAsm error\n");
        return refuse(CompileError::VasmFormat);
    }
    std::string text(in.text(), static_cast<std::size_t>(in.textLength()));
    in.next();
    if (!in.isChar(')')) {
        diagnose("Inline VAsm error\n");
        return refuse(CompileError::VasmFormat);
    }
    m_state.emitf("%s\t;Inline VAsm\n", text.c_str());
    in.next();
    return srDone;
}

// loadptr -> LOADPTR target source: the integer variable target receives the address of source.
int StatementCompiler::loadptrStatement() {
    BasicReader& in = m_state.reader;
    in.next();
    if (in.kind() != tkIdentifier) {
        diagnose("Variable name expected\n");
        return refuse(CompileError::LoadptrFormat);
    }
    if (m_access.compileReference() != tcInteger) return refuse(CompileError::LoadptrFormat);
    m_state.emit("PUSH r0\n");
    if (in.kind() != tkIdentifier) {
        diagnose("Variable name expected\n");
        return refuse(CompileError::LoadptrFormat);
    }
    if (m_access.compileReference() == 0) return srFailed;
    m_state.emit("POP r1\nLD int [r1],r0\n");
    return srDone;
}

// cfline -> CFLINE integer: the number of the current line in later messages.
int StatementCompiler::cflineStatement() {
    BasicReader& in = m_state.reader;
    in.next();
    if (in.kind() != tkInteger) {
        diagnose("Syntax error in cfline ");
        return refuse(CompileError::CflineFormat);
    }
    in.setLineNumber(in.value());
    in.next();
    return srDone;
}

// A statement that starts with a name: a label definition, a procedure call or an assignment.
int StatementCompiler::identifierStatement() {
    BasicReader& in = m_state.reader;
    std::string name(in.text(), static_cast<std::size_t>(in.textLength()));
    in.next();
    if (in.isChar(':')) return labelDefinition(name);
    std::int32_t type = m_state.readSuffix();
    int procedure = m_state.functions.find(procedureName(type, name));
    // Inside its own body "F = value" sets the result; every other use of the name is a call.
    if (procedure >= 0 && !(procedure == m_state.procedureContext && in.isChar('=')))
        return m_procedures.callStatement(procedure);
    return assignment(name, type);
}

// label -> name ":"; the ":" stays current and separates the next statement.
int StatementCompiler::labelDefinition(const std::string& name) {
    if (m_state.labelDefined(name)) {
        diagnose("Label had already been defined");
        return fail(CompileError::DuplicateLabel, name);
    }
    std::string label = labelName(m_state.contextName(), name);
    if (!generatedNameFits(label)) return refuse(CompileError::NameTooLong, name);
    m_state.defineLabel(name, m_state.reader.lineNumber());
    m_state.emitf("%s:\n", label.c_str());
    return srDone;
}

// assignment -> name [suffix] [indexes] "=" expression
int StatementCompiler::assignment(const std::string& name, std::int32_t type) {
    BasicReader& in = m_state.reader;
    VariableRef ref;
    if (!m_access.resolveForStatement(variableName(type, name), type, ref)) return srFailed;
    if (m_access.compileIndexes(ref, name, m_state.statementColumn) < 0) return srFailed;
    if (!in.isChar('=')) {
        diagnose("Unknow operate %s", in.text());
        // The name is the unknown word (PRIMT "X"): point at it, not at what follows.
        m_state.errorCode = code(CompileError::UnknownStatement);
        m_state.recordFaultAtColumn(CompileError::UnknownStatement, name, m_state.statementColumn);
        return srFailed;
    }
    in.next();
    noteResultAssignment(name, type);
    std::int32_t value = m_expressions.compile();
    if (value == vtNone) return srFailed;
    m_access.writeAddress(ref);
    m_access.writeStore(type, value);
    return srDone;
}

// Inside a procedure: an assignment to its result, or to a variable named like it but of another type.
void StatementCompiler::noteResultAssignment(const std::string& name, std::int32_t type) {
    FunctionEntry* procedure = m_state.context();
    if (procedure == nullptr) return;
    std::string_view generated(procedure->name.Text(), static_cast<std::size_t>(procedure->name.Length()));
    if (generated.size() < 5 || generated.substr(5) != name) return;
    if (type == procedure->resultType) {
        m_state.resultSet = true;
    } else if (m_state.lookalikeLine == 0) {
        m_state.lookalikeLine = m_state.statementLine;
        m_state.lookalikeName = writtenName(variableName(type, name));
    }
}
