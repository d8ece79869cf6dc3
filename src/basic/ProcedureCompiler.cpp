#include "basic/ProcedureCompiler.h"

#include <cctype>

#include "basic/CompilerState.h"
#include "basic/ExpressionCompiler.h"
#include "basic/GeneratedNames.h"
#include "basic/StatementCompiler.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"

// Reports the failure (CompilerState::Report) and fails the statement.
int ProcedureCompiler::Refuse(CompileError error, std::string_view systemText, const FaultDetails& details) {
    m_state.Report(error, systemText, details);
    return SrFailed;
}

// A procedure's name becomes a label of the VAsm text, so it has to be one: letters, digits and '_' (a keyword or
// a number such as 12 is, as it always was; 1.5E3 or "+" is not, and the assembler would refuse its label).
bool ProcedureCompiler::IsLabelName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

int ProcedureCompiler::RefuseName(const std::string& name) {
    return Refuse(CompileError::NotAName, Formatted("Function name %s is not a name\n", name.c_str()),
                  {.subject = name});
}

// parameters -> "(" [ name [suffix] { "," name [suffix] } ] ")"; a character where a parameter is
// expected ends the list. The token that ended the list is read.
int ProcedureCompiler::ReadParameters(std::vector<Parameter>& parameters) {
    BasicReader& in = m_state.reader;
    if (!in.IsChar('(')) {
        return Refuse(CompileError::ParameterList, "DECLARE function or sub must define parameters\n");
    }
    in.Next();
    while (in.Kind() != TkChar) {
        if (in.Kind() != TkIdentifier) {
            return Refuse(CompileError::ParameterList, "DECLARE command not find )\n");
        }
        std::string name(in.Text(), static_cast<std::size_t>(in.TextLength()));
        const std::int32_t line = in.TokenLine(), column = in.TokenColumn();
        in.Next();
        std::int32_t type = m_state.ReadSuffix();
        parameters.push_back(Parameter{VariableName(type, name), type, line, column});
        if (in.Kind() != TkChar) {
            return Refuse(CompileError::ParameterList, "DECLARE parameters format error\n");
        }
        if (in.IsChar(')')) break;
        if (!in.IsChar(',')) {
            return Refuse(CompileError::ParameterList, "DECLARE parameters error\n");
        }
        in.Next();
    }
    in.Next();
    return SrDone;
}

// A signature that does not agree with the procedure's earlier one is refused.
int ProcedureCompiler::RegisterSignature(const std::string& name, std::int32_t resultType,
                                         const std::vector<Parameter>& parameters) {
    std::vector<std::uint8_t> types;
    for (const Parameter& p : parameters) types.push_back(static_cast<std::uint8_t>(p.type));
    const SignatureCheck check =
        m_state.functions.registerSignature(name, resultType, types.data(), static_cast<int>(types.size()));
    if (check == SignatureCheck::Agrees) return SrDone;
    return Refuse(CompileError::SignatureMismatch, SignatureCheckText(check, name), {.subject = WrittenName(name)});
}

int ProcedureCompiler::DeclareStatement() {
    BasicReader& in = m_state.reader;
    in.Next();
    if (in.Kind() != TkKeyword) {
        return Refuse(CompileError::DeclareFormat, "DECLARE command format error\n");
    }
    if (!in.IsKeyword(KwSub) && !in.IsKeyword(KwFunction)) {
        return Refuse(CompileError::DeclareFormat, "DECLARE command format can not be recognized\n");
    }
    in.Next();
    std::string name(in.Text(), static_cast<std::size_t>(in.TextLength()));
    if (!IsLabelName(name)) return RefuseName(name);
    in.Next();
    std::int32_t type = m_state.ReadSuffix();
    std::vector<Parameter> parameters;
    if (ReadParameters(parameters) < 0) return SrFailed;
    std::string procedureText = ProcedureName(type, name);
    if (RegisterSignature(procedureText, type, parameters) < 0) return SrFailed;
    FunctionEntry& procedure = m_state.functions.Entry(m_state.functions.find(procedureText));
    if (procedure.declarationLine == 0) procedure.declarationLine = m_state.statementLine;
    return SrDone;
}

int ProcedureCompiler::Definition() {
    BasicReader& in = m_state.reader;
    const std::string_view opening = in.IsKeyword(KwFunction) ? "FUNCTION" : "SUB";
    in.Next();
    if (m_state.Context() != nullptr) {
        return Refuse(CompileError::NestedProcedure, "Can not define a function or sub inside a function or sub\n");
    }
    std::string name(in.Text(), static_cast<std::size_t>(in.TextLength()));
    if (!IsLabelName(name)) return RefuseName(name);
    in.Next();
    std::int32_t type = m_state.ReadSuffix();
    std::string procedureText = ProcedureName(type, name);
    std::vector<Parameter> parameters;
    if (ReadParameters(parameters) < 0) return SrFailed;
    if (RegisterSignature(procedureText, type, parameters) < 0) return SrFailed;

    int index = m_state.functions.find(procedureText);
    FunctionEntry& procedure = m_state.functions.Entry(index);
    // A second body would be appended to the first and its locals would overlay the result variable.
    if (procedure.defined) {
        return Refuse(CompileError::ProcedureDefinedTwice,
                      Formatted("Function %s already defined\n", procedureText.c_str()),
                      {.subject = WrittenName(procedureText)});
    }
    procedure.defined = 1;
    procedure.definitionLine = m_state.statementLine;
    NoteHiddenParameters(parameters);
    if (procedure.declarationLine == 0) procedure.declarationLine = procedure.definitionLine;

    int count = static_cast<int>(parameters.size());
    for (int i = count - 1; i >= 0; --i) {
        std::int32_t offset = 12 + 4 * (count - 1 - i);
        const Parameter& parameter = parameters[static_cast<std::size_t>(i)];
        m_state.AddVariable(procedure.locals, parameter.variable, parameter.type, nullptr, offset);
    }
    procedure.locals.SetNextOffset(0);
    m_state.AddVariable(procedure.locals, VariableName(type, name), type, nullptr, 0);
    return CompileBody(index, opening);
}

// A global of a parameter's name wins inside the body (the scope rule), so the parameter is never read there.
void ProcedureCompiler::NoteHiddenParameters(const std::vector<Parameter>& parameters) {
    for (const Parameter& p : parameters) {
        const int global = m_state.globals.find(p.variable);
        if (global < 0) continue;
        m_state.Warn(CompileWarning::ParameterHidden, p.line, WrittenName(p.variable), {}, p.column,
                     m_state.globals.Entry(global).firstUseLine);
    }
}

// The body is compiled into the procedure's own buffer while the main program's output waits.
int ProcedureCompiler::CompileBody(int index, std::string_view opening) {
    BasicReader& in = m_state.reader;
    FunctionEntry& procedure = m_state.functions.Entry(index);
    procedure.isFunction = opening == "FUNCTION";
    CStream* mainOutput = m_state.output;
    m_state.procedureContext = index;
    m_state.output = &procedure.body;
    m_state.Emit("; This is a comment line\n");
    m_state.resultSet = false;
    m_state.lookalikeLine = 0;

    ++m_state.blockDepth;
    int result = m_statements->CompileLines();
    --m_state.blockDepth;
    m_state.output = mainOutput;
    m_state.procedureContext = -1;
    // A failed line inside the body fails the definition, whatever word it stopped at.
    if (result < 0) return SrFailed;
    const std::string shown = std::string(opening) + " " + WrittenName(procedure.name.Text());
    if (result == SrEndInLine)
        return Refuse(CompileError::EndProcedureMissing, {},
                      {.subject = shown, .detail = opening, .line = procedure.definitionLine});
    if (!in.IsKeyword(KwSub) && !in.IsKeyword(KwFunction)) {
        return Refuse(CompileError::EndProcedureMissing, "Not find END SUB or END FUNCTION\n",
                      {.subject = shown, .detail = opening, .line = procedure.definitionLine});
    }
    in.Next();
    if (opening == "FUNCTION") CheckResultSet(procedure);
    return SrDone;
}

// FUNCTION AVG!(...) that sets AVG (an integer variable of its own) and never AVG! returns 0.0: a trap
// worth a warning. The compiled text stays as it is.
void ProcedureCompiler::CheckResultSet(const FunctionEntry& procedure) {
    // Warns only when both hold: the result was never set, and a line that set a similarly named
    // variable was noted.
    if (m_state.resultSet || m_state.lookalikeLine == 0) return;
    m_state.Warn(CompileWarning::ResultNeverSet, m_state.lookalikeLine, WrittenName(procedure.name.Text()),
                 m_state.lookalikeName);
}

int ProcedureCompiler::CallStatement(int index) {
    BasicReader& in = m_state.reader;
    FunctionEntry& procedure = m_state.functions.Entry(index);
    int count = procedure.parameterCount;
    if (in.IsChar('(')) {
        in.Next();
    } else if (count > 0) {
        return Refuse(CompileError::ArgumentsMissing, "Parameters required ",
                      {.subject = WrittenName(procedure.name.Text())});
    }
    bool afterComma = false;
    for (int i = 0; i < count; ++i) {
        // Too few arguments: the fault says how many; the compiler's own lines follow as they always did.
        if (in.IsChar(')')) m_state.ReportArgumentCount(index);
        std::int32_t type = m_expressions.Compile();
        if (type == VtNone) return SrFailed;
        m_state.Emit("PUSH r3\n");
        if (!ValueMatches(type, procedure.ParameterType(i))) {
            return Refuse(CompileError::ArgumentType,
                          Formatted("Parameters type in %s do no match\n", procedure.name.Text()),
                          {.subject = WrittenName(procedure.name.Text())});
        }
        afterComma = in.IsChar(',');
        if (afterComma) in.Next();
    }
    if (in.IsChar(')')) {
        in.Next();
    } else if (count > 0) {
        if (afterComma) m_state.ReportArgumentCount(index);  // more after the last argument: too many
        return Refuse(CompileError::ArgumentsNotClosed, "not find ) ", {.subject = WrittenName(procedure.name.Text())});
    }
    m_state.Emitf("CALL %s\n", procedure.name.Text());
    m_state.Emitf("CAL int ADD rs,%d\n", 4 * count);
    // A string result nobody uses is freed at once.
    if (procedure.resultType == TcString) m_state.EmitIn("r3", services::InFreeString);
    return SrDone;
}

int ProcedureCompiler::WriteProcedure(int index) {
    FunctionEntry& procedure = m_state.functions.Entry(index);
    const char* name = procedure.name.Text();
    if (!procedure.defined) {
        return Refuse(CompileError::ProcedureNotDefined, Formatted("Function %s not declared\n", name),
                      {.subject = WrittenName(name), .line = procedure.declarationLine});
    }
    m_state.fixedOrigin = procedure.definitionLine;
    m_state.Emitf(";(%s) Function\n", name);
    m_state.Emitf(";parcount=%d\n", procedure.parameterCount);
    const auto firstLine = static_cast<std::int32_t>(m_state.lineOrigins.size());
    m_state.Emitf("%s:\n", name);
    m_state.Emit("PUSH rb\nLD int rb,rs\n");
    m_state.Emitf("CAL int ADD rs,%d\n", procedure.locals.NextOffset());
    WriteStringSetUp(index);
    m_state.EmitBody(procedure.body);
    m_state.Emitf("%s%s:\n", name, kProcedureExitSuffix.data());
    WriteStringCleanUp(index);
    m_state.Emit("LD int r3,[rb]\nLD int rs,rb\nPOP rb\nRET\n");
    m_state.procedureLines.push_back({name, firstLine, static_cast<std::int32_t>(m_state.lineOrigins.size())});
    m_state.Emitf("; END FUN %s\n\n", name);
    return SrDone;
}

// r0 := the address of element j of the local array at frameOffset (elements are 4 bytes apart).
void ProcedureCompiler::WriteLocalElementAddress(std::int32_t frameOffset, std::int32_t j) {
    // Uses r1 as a scratch register. For an array at -40 and element 2, r0 becomes rb - 40 + 8,
    // that is rb - 32.
    m_state.Emit("LD int r0,rb\n");
    m_state.Emitf("LD int r1,%d\n", j);
    m_state.Emit("CAL int MUL r1,4\n");
    m_state.Emitf("CAL int ADD r0,%d\n", frameOffset);
    m_state.Emit("CAL int ADD r0,r1\n");
}

// Every string local and a string result get a new empty string on entry (the parameters already hold one).
void ProcedureCompiler::WriteStringSetUp(int index) {
    VariableTable& locals = m_state.functions.Entry(index).locals;
    for (int i = 0; i < locals.Count(); ++i) {
        VariableEntry& v = locals.Entry(i);
        // Positive offsets are parameters. The result at 0 is set up here because it must hold a
        // valid string even if the body never assigns it.
        if (v.type != TcString || v.frameOffset > 0) continue;
        if (v.dimensionCount == 0) {
            m_state.Emit("LD int r0,rb\n");
            m_state.Emitf("CAL int ADD r0,%d\n", v.frameOffset);
            m_state.EmitIn("[r0]", services::InNewString);
            continue;
        }
        // The loop runs in the compiler, not in the compiled program: an array of ten strings
        // writes ten copies of this code.
        for (std::int32_t j = 0; j < v.elementCount; ++j) {
            WriteLocalElementAddress(v.frameOffset, j);
            m_state.EmitIn("[r0]", services::InNewString);
        }
    }
}

void ProcedureCompiler::FreeStringAtR0() {
    m_state.Emit("LD int r3,[r0]\n");
    m_state.EmitIn("r3", services::InFreeString);
}

// On exit the string parameters and string locals are freed; the result string goes to the caller.
void ProcedureCompiler::WriteStringCleanUp(int index) {
    VariableTable& locals = m_state.functions.Entry(index).locals;
    for (int i = 0; i < locals.Count(); ++i) {
        VariableEntry& v = locals.Entry(i);
        // Offset 0 is the result, whose reference the epilogue hands to the caller; freeing it
        // here would return a dead string. Parameters are included because the caller made those
        // strings for this call and does not free them.
        if (v.type != TcString || v.frameOffset == 0) continue;
        if (v.dimensionCount == 0) {
            m_state.Emit("LD int r0,rb\n");
            m_state.Emitf("CAL int ADD r0,%d\n", v.frameOffset);
            FreeStringAtR0();
            continue;
        }
        // Visits the same elements as the set-up, so each string created on entry is matched by
        // one release.
        for (std::int32_t j = 0; j < v.elementCount; ++j) {
            WriteLocalElementAddress(v.frameOffset, j);
            FreeStringAtR0();
        }
    }
}
