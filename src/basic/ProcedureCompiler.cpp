#include "basic/ProcedureCompiler.h"

#include "basic/CompilerState.h"
#include "basic/ExpressionCompiler.h"
#include "basic/GeneratedNames.h"
#include "basic/StatementCompiler.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"

// A failure whose message has been written.
int ProcedureCompiler::refuse(CompileError error, std::string_view subject, std::int32_t line,
                              std::string_view detail) {
    m_state.recordFault(error, subject, line, detail);
    return srFailed;
}

// parameters -> "(" [ name [suffix] { "," name [suffix] } ] ")"; a character where a parameter is
// expected ends the list. The token that ended the list is read.
int ProcedureCompiler::readParameters(std::vector<Parameter>& parameters) {
    BasicReader& in = m_state.reader;
    if (!in.isChar('(')) {
        diagnose("DECLARE function or sub must define parameters\n");
        return refuse(CompileError::ParameterList);
    }
    in.next();
    while (in.kind() != tkChar) {
        if (in.kind() != tkIdentifier) {
            diagnose("DECLARE command not find )\n");
            return refuse(CompileError::ParameterList);
        }
        std::string name(in.text(), static_cast<std::size_t>(in.textLength()));
        in.next();
        std::int32_t type = m_state.readSuffix();
        parameters.push_back(Parameter{variableName(type, name), type});
        if (in.kind() != tkChar) {
            diagnose("DECLARE parameters format error\n");
            return refuse(CompileError::ParameterList);
        }
        if (in.isChar(')')) break;
        if (!in.isChar(',')) {
            diagnose("DECLARE parameters error\n");
            return refuse(CompileError::ParameterList);
        }
        in.next();
    }
    in.next();
    return srDone;
}

int ProcedureCompiler::registerSignature(const std::string& name, std::int32_t resultType,
                                         const std::vector<Parameter>& parameters) {
    std::vector<std::uint8_t> types;
    for (const Parameter& p : parameters) types.push_back(static_cast<std::uint8_t>(p.type));
    return m_state.functions.registerSignature(name, resultType, types.data(), static_cast<int>(types.size()));
}

int ProcedureCompiler::declareStatement() {
    BasicReader& in = m_state.reader;
    in.next();
    if (in.kind() != tkKeyword) {
        diagnose("DECLARE command format error\n");
        return refuse(CompileError::DeclareFormat);
    }
    if (!in.isKeyword(kwSub) && !in.isKeyword(kwFunction)) {
        diagnose("DECLARE command format can not be recognized\n");
        return refuse(CompileError::DeclareFormat);
    }
    in.next();
    std::string name(in.text(), static_cast<std::size_t>(in.textLength()));
    in.next();
    std::int32_t type = m_state.readSuffix();
    std::vector<Parameter> parameters;
    if (readParameters(parameters) < 0) return srFailed;
    std::string procedureText = procedureName(type, name);
    if (!registerSignature(procedureText, type, parameters))
        return refuse(CompileError::SignatureMismatch, writtenName(procedureText));
    FunctionEntry& procedure = m_state.functions.entry(m_state.functions.find(procedureText));
    if (procedure.declarationLine == 0) procedure.declarationLine = m_state.statementLine;
    return srDone;
}

int ProcedureCompiler::definition() {
    BasicReader& in = m_state.reader;
    const std::string_view opening = in.isKeyword(kwFunction) ? "FUNCTION" : "SUB";
    in.next();
    if (m_state.context() != nullptr) {
        diagnose("Can not define a function or sub inside a function or sub\n");
        return refuse(CompileError::NestedProcedure);
    }
    std::string name(in.text(), static_cast<std::size_t>(in.textLength()));
    in.next();
    std::int32_t type = m_state.readSuffix();
    std::string procedureText = procedureName(type, name);
    std::vector<Parameter> parameters;
    if (readParameters(parameters) < 0) return srFailed;
    if (!registerSignature(procedureText, type, parameters))
        return refuse(CompileError::SignatureMismatch, writtenName(procedureText));

    int index = m_state.functions.find(procedureText);
    FunctionEntry& procedure = m_state.functions.entry(index);
    // A second body would be appended to the first and its locals would overlay the result variable.
    if (procedure.defined) {
        diagnose("Function %s already defined\n", procedureText.c_str());
        return refuse(CompileError::ProcedureDefinedTwice, writtenName(procedureText));
    }
    procedure.defined = 1;
    procedure.definitionLine = m_state.statementLine;
    if (procedure.declarationLine == 0) procedure.declarationLine = procedure.definitionLine;

    int count = static_cast<int>(parameters.size());
    for (int i = count - 1; i >= 0; --i) {
        std::int32_t offset = 12 + 4 * (count - 1 - i);
        procedure.locals.add(parameters[static_cast<std::size_t>(i)].variable, parameters[static_cast<std::size_t>(i)].type,
                             nullptr, offset);
    }
    procedure.locals.setNextOffset(0);
    procedure.locals.add(variableName(type, name), type, nullptr, 0);
    return compileBody(index, opening);
}

// The body is compiled into the procedure's own buffer while the main program's output waits.
int ProcedureCompiler::compileBody(int index, std::string_view opening) {
    BasicReader& in = m_state.reader;
    FunctionEntry& procedure = m_state.functions.entry(index);
    CStream* mainOutput = m_state.output;
    m_state.procedureContext = index;
    m_state.output = &procedure.body;
    m_state.emit("; This is a comment line\n");
    m_state.resultSet = false;
    m_state.lookalikeLine = 0;

    ++m_state.blockDepth;
    int result = m_statements->compileLines();
    --m_state.blockDepth;
    m_state.output = mainOutput;
    m_state.procedureContext = -1;
    // A failed line inside the body fails the definition, whatever word it stopped at.
    if (result < 0) return srFailed;
    const std::string shown = std::string(opening) + " " + writtenName(procedure.name.Text());
    if (result == srEndInLine) return refuse(CompileError::EndProcedureMissing, shown, procedure.definitionLine, opening);
    if (!in.isKeyword(kwSub) && !in.isKeyword(kwFunction)) {
        diagnose("Not find END SUB or END FUNCTION\n");
        return refuse(CompileError::EndProcedureMissing, shown, procedure.definitionLine, opening);
    }
    in.next();
    if (opening == "FUNCTION") checkResultSet(procedure);
    return srDone;
}

// FUNCTION AVG!(...) that sets AVG (an integer variable of its own) and never AVG! returns 0.0: a trap
// worth a warning. The compiled text stays as it is.
void ProcedureCompiler::checkResultSet(const FunctionEntry& procedure) {
    if (m_state.resultSet || m_state.lookalikeLine == 0) return;
    m_state.warn(CompileWarning::ResultNeverSet, m_state.lookalikeLine, writtenName(procedure.name.Text()),
                 m_state.lookalikeName);
}

int ProcedureCompiler::callStatement(int index) {
    BasicReader& in = m_state.reader;
    FunctionEntry& procedure = m_state.functions.entry(index);
    int count = procedure.parameterCount;
    if (in.isChar('(')) {
        in.next();
    } else if (count > 0) {
        diagnose("Parameters required ");
        return refuse(CompileError::ArgumentsMissing, writtenName(procedure.name.Text()));
    }
    for (int i = 0; i < count; ++i) {
        std::int32_t type = m_expressions.compile();
        if (type == vtNone) return srFailed;
        m_state.emit("PUSH r3\n");
        if (!valueMatches(type, procedure.parameterType(i))) {
            diagnose("Parameters type in %s do no match\n", procedure.name.Text());
            return refuse(CompileError::ArgumentType, writtenName(procedure.name.Text()));
        }
        if (in.isChar(',')) in.next();
    }
    if (in.isChar(')')) {
        in.next();
    } else if (count > 0) {
        diagnose("not find ) ");
        return refuse(CompileError::ArgumentsNotClosed, writtenName(procedure.name.Text()));
    }
    m_state.emitf("CALL %s\n", procedure.name.Text());
    m_state.emitf("CAL int ADD rs,%d\n", 4 * count);
    // A string result nobody uses is freed at once.
    if (procedure.resultType == tcString) m_state.emitIn("r3", services::InFreeString);
    return srDone;
}

int ProcedureCompiler::writeProcedure(int index) {
    FunctionEntry& procedure = m_state.functions.entry(index);
    const char* name = procedure.name.Text();
    if (!procedure.defined) {
        diagnose("Function %s not declared\n", name);
        return refuse(CompileError::ProcedureNotDefined, writtenName(name), procedure.declarationLine);
    }
    m_state.fixedOrigin = procedure.definitionLine;
    m_state.emitf(";(%s) Function\n", name);
    m_state.emitf(";parcount=%d\n", procedure.parameterCount);
    m_state.emitf("%s:\n", name);
    m_state.emit("PUSH rb\nLD int rb,rs\n");
    m_state.emitf("CAL int ADD rs,%d\n", procedure.locals.nextOffset());
    writeStringSetUp(index);
    m_state.emitBody(procedure.body);
    m_state.emitf("%s%s:\n", name, kProcedureExitSuffix.data());
    writeStringCleanUp(index);
    m_state.emit("LD int r3,[rb]\nLD int rs,rb\nPOP rb\nRET\n");
    m_state.emitf("; END FUN %s\n\n", name);
    return srDone;
}

// r0 := the address of element j of the local array at frameOffset (elements are 4 bytes apart).
void ProcedureCompiler::writeLocalElementAddress(std::int32_t frameOffset, std::int32_t j) {
    m_state.emit("LD int r0,rb\n");
    m_state.emitf("LD int r1,%d\n", j);
    m_state.emit("CAL int MUL r1,4\n");
    m_state.emitf("CAL int ADD r0,%d\n", frameOffset);
    m_state.emit("CAL int ADD r0,r1\n");
}

// Every string local and a string result get a new empty string on entry (the parameters already hold one).
void ProcedureCompiler::writeStringSetUp(int index) {
    VariableTable& locals = m_state.functions.entry(index).locals;
    for (int i = 0; i < locals.count(); ++i) {
        VariableEntry& v = locals.entry(i);
        if (v.type != tcString || v.frameOffset > 0) continue;
        if (v.dimensionCount == 0) {
            m_state.emit("LD int r0,rb\n");
            m_state.emitf("CAL int ADD r0,%d\n", v.frameOffset);
            m_state.emitIn("[r0]", services::InNewString);
            continue;
        }
        for (std::int32_t j = 0; j < v.elementCount; ++j) {
            writeLocalElementAddress(v.frameOffset, j);
            m_state.emitIn("[r0]", services::InNewString);
        }
    }
}

void ProcedureCompiler::freeStringAtR0() {
    m_state.emit("LD int r3,[r0]\n");
    m_state.emitIn("r3", services::InFreeString);
}

// On exit the string parameters and string locals are freed; the result string goes to the caller.
void ProcedureCompiler::writeStringCleanUp(int index) {
    VariableTable& locals = m_state.functions.entry(index).locals;
    for (int i = 0; i < locals.count(); ++i) {
        VariableEntry& v = locals.entry(i);
        if (v.type != tcString || v.frameOffset == 0) continue;
        if (v.dimensionCount == 0) {
            m_state.emit("LD int r0,rb\n");
            m_state.emitf("CAL int ADD r0,%d\n", v.frameOffset);
            freeStringAtR0();
            continue;
        }
        for (std::int32_t j = 0; j < v.elementCount; ++j) {
            writeLocalElementAddress(v.frameOffset, j);
            freeStringAtR0();
        }
    }
}
