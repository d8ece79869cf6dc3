/*
 * Carries the state of one compilation and the operations on it; Reset comes first, since it
 * supplies the reader's input and the output target. Text leaves through Emit, which notes one
 * input line for each newline written, and statement marks are positions within those notes. While
 * output equals mainOutput the notes go to lineOrigins and statementMarks; for another stream they
 * wait in bodyOrigins and bodyMarks until EmitBody appends them. Names are looked up through
 * resolve, and failures pass through Report, which keeps the first as the fault.
 */
#include "basic/CompilerState.h"

#include <cstdarg>

#include "basic/GeneratedNames.h"
#include "basic/TextWriter.h"
#include "basic/TypeCodes.h"
#include "util/GlobalStreams.h"
#include "util/MemoryStream.h"

// Done once: Reset leaves the keyword table alone, so it serves every later compilation.
CompilerState::CompilerState() { reader.SetKeywords(&keywords); }

void CompilerState::Reset(CStream* input, CStream* out) {
    reader.Attach(input);
    output = out;
    // Both pointers start equal, which is how Emit and the mark methods recognise the main output.
    mainOutput = out;
    globals.Clear();
    functions.Clear();
    stringConstants.Clear();
    definedLabels.Clear();
    // These two maps hold entry numbers of stringConstants and definedLabels, so they must be
    // emptied together with those tables.
    m_constantByVariable.clear();
    m_labelIndex.clear();
    labelCounter = 0;
    errorCode = 0;
    procedureContext = -1;
    blockDepth = 0;
    expressionDepth = 0;
    fault = CompileFault{};
    notes.clear();
    statementLine = 1;
    statementColumn = 0;
    lineOrigins.clear();
    fixedOrigin = -1;
    bodyOrigins.clear();
    jumpTargets.clear();
    gosubTargets.clear();
    statementMarks.clear();
    bodyMarks.clear();
    procedureLines.clear();
    dataItems.clear();
    dataLabels.clear();
    restoreTargets.clear();
    dataRead = false;
    readByPlainInput.clear();
}

// With the counter at 7, a request for 4 returns 7 and leaves 11, so the caller owns 7 to 10. The
// addition is unsigned, so an overflow wraps instead of being undefined.
std::int32_t CompilerState::TakeLabels(int count) {
    std::int32_t first = labelCounter;
    labelCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(labelCounter) + static_cast<std::uint32_t>(count));
    return first;
}

void CompilerState::Emit(std::string_view text) {
    WriteText(output, text);
    // A fixedOrigin of 0 counts as set and means no input line, hence the test for 0 or more.
    std::int32_t origin = fixedOrigin >= 0 ? fixedOrigin : reader.TokenLine();
    std::vector<std::int32_t>& origins = output == mainOutput ? lineOrigins : bodyOrigins[output];
    // One entry per newline, not per call: a line written in pieces gets the origin of the call
    // that ends it.
    for (char c : text)
        if (c == '\n') origins.push_back(origin);
}

// The origins and marks go straight to the main lists, so output must be back at mainOutput when
// this is called; otherwise text and line numbers part ways.
void CompilerState::EmitBody(const CMemoryStream& body) {
    WriteText(output, std::string_view(body.Data() != nullptr ? body.Data() : "", body.Size()));
    auto found = bodyOrigins.find(&body);
    const std::int32_t shift = static_cast<std::int32_t>(lineOrigins.size());
    if (found != bodyOrigins.end()) lineOrigins.insert(lineOrigins.end(), found->second.begin(), found->second.end());
    auto marks = bodyMarks.find(&body);
    if (marks == bodyMarks.end()) return;
    for (StatementMark mark : marks->second) {
        mark.outputLine += shift;
        statementMarks.push_back(mark);
    }
}

int CompilerState::MarkStatement() {
    if (reader.Kind() == TkNewline || reader.Kind() == TkEnd) return -1;
    if (reader.Kind() == TkKeyword) {
        switch (reader.Value()) {
        case KwDeclare:
        case KwSub:
        case KwFunction:
        case KwCfline: return -1;
        default: break;
        }
    }
    const bool main = output == mainOutput;
    std::vector<StatementMark>& marks = main ? statementMarks : bodyMarks[output];
    const std::size_t written = main ? lineOrigins.size() : bodyOrigins[output].size();
    marks.push_back(StatementMark{static_cast<std::int32_t>(written), reader.TokenLine(), reader.TokenColumn()});
    return static_cast<int>(marks.size()) - 1;
}

void CompilerState::MoveStatementMarkHere() {
    const bool main = output == mainOutput;
    std::vector<StatementMark>& marks = main ? statementMarks : bodyMarks[output];
    if (marks.empty()) return;
    // Only the newest mark of the stream moves, so this must come before a nested statement adds
    // its own. The input line and column stay.
    marks.back().outputLine = static_cast<std::int32_t>(main ? lineOrigins.size() : bodyOrigins[output].size());
}

// The index counts within the current stream's marks, so output must be the same as when
// MarkStatement returned it; its -1 is accepted and ignored. Later marks may exist by now, so the
// entry is erased by position, and those after it move down by one.
void CompilerState::DropStatementMark(int mark) {
    if (mark < 0) return;
    std::vector<StatementMark>& marks = output == mainOutput ? statementMarks : bodyMarks[output];
    if (static_cast<std::size_t>(mark) < marks.size()) marks.erase(marks.begin() + mark);
}

void CompilerState::Report(CompileError error, std::string_view systemText, const FaultDetails& details) {
    WriteText(&g_diagOut, systemText);
    // Set even when an earlier fault is kept, so errorCode can come from a later report than the
    // fault does.
    if (details.errorCode != CompileError::None) errorCode = Code(details.errorCode);
    if (error == CompileError::None || fault.error != CompileError::None) return;
    fault.error = error;
    // A line of 0 in the details means none was given.
    fault.line = details.line != 0 ? details.line : statementLine;
    if (details.column != FaultDetails::kTokenColumn)
        fault.column = details.column;
    else
        fault.column = reader.TokenLine() == fault.line ? reader.TokenColumn() : 0;
    fault.subject = std::string(details.subject);
    fault.detail = std::string(details.detail);
}

// Unlike Report, this overwrites the fault without testing for an earlier one, and leaves
// errorCode alone.
void CompilerState::ReplaceFault(CompileError error, std::string_view subject, std::string_view detail,
                                 std::int32_t column) {
    fault.error = error;
    fault.line = statementLine;
    fault.column = column;
    fault.subject = std::string(subject);
    fault.detail = std::string(detail);
}

void CompilerState::ReportArgumentCount(int index) {
    FunctionEntry& procedure = functions.Entry(index);
    const int count = procedure.parameterCount;
    const std::string name = WrittenName(procedure.name.Text());
    // The parameters are the first locals, the last one first; a procedure only declared so far has no names yet.
    const bool named = procedure.defined && procedure.locals.Count() >= count;
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (i > 0) list += ", ";
        if (named) {
            // With three parameters, the first one written is local 2 and the last is local 0.
            list += WrittenName(procedure.locals.Entry(count - 1 - i).name.Text());
        } else {
            const std::int32_t type = procedure.ParameterType(i);
            // Placeholders stand in for the missing names: a declared F taking an integer and a
            // text gives "2 arguments: F(number%, text$)".
            list += type == TcString ? "text$" : type == TcFloat ? "number!" : "number%";
        }
    }
    const std::string takes = count == 0 ? "no arguments" : count == 1 ? "1 argument" : std::to_string(count) + " arguments";
    Report(CompileError::ArgumentCount, {}, {.subject = name, .detail = takes + ": " + name + "(" + list + ")"});
}

void CompilerState::Warn(CompileWarning warning, std::int32_t line, std::string_view subject,
                         std::string_view detail, std::int32_t column, std::int32_t relatedLine) {
    // Warnings only collect here; neither fault nor errorCode changes.
    notes.push_back(CompileNote{warning, line, std::string(subject), std::string(detail), column, relatedLine});
}

namespace {

std::int64_t VariableKey(int context, bool local, int index) {
    // The context fills the upper 32 bits and the index the lower: local 5 of procedure 2 gives
    // 0x0000000200000005. A global uses -1 as context, so it has the same key in every procedure.
    // The unsigned cast keeps a negative index from spilling into the upper half.
    return (static_cast<std::int64_t>(local ? context : -1) << 32) | static_cast<std::uint32_t>(index);
}

}  // namespace

// The last store compiled decides, in the order of the text rather than of execution.
void CompilerState::NoteStoredByInput(bool local, int index, bool byPlainInput) {
    const std::int64_t key = VariableKey(procedureContext, local, index);
    if (byPlainInput)
        readByPlainInput[key] = true;
    else
        readByPlainInput.erase(key);
}

void CompilerState::CheckInputComparison(bool local, int index, std::int32_t line, std::int32_t column,
                                         const std::string& literal) {
    if (readByPlainInput.count(VariableKey(procedureContext, local, index)) == 0) return;
    FunctionEntry* procedure = Context();
    VariableTable& table = local && procedure != nullptr ? procedure->locals : globals;
    Warn(CompileWarning::InputLineFeed, line, WrittenName(table.Entry(index).name.Text()), "\"" + literal + "\"",
         column);
}

void CompilerState::EmitIn(const char* destination, services::In service) {
    Emitf("IN %s,%d\n", destination, static_cast<int>(service));
}

void CompilerState::EmitOut(services::Out service, const char* value) {
    Emitf("OUT %d,%s\n", static_cast<int>(service), value);
}

// The last index goes into reg with stride 1, then each earlier one is multiplied by the product
// of the sizes after it. For sizes 4 and 5, indexes 2 and 3 give 3 + 2*5 = 13. reg must not be r0,
// which every further index overwrites.
void CompilerState::EmitElementPosition(VariableEntry& array, const char* reg) {
    Emitf("POP %s\n", reg);
    std::int64_t stride = 1;
    for (int i = array.dimensionCount - 2; i >= 0; --i) {
        stride *= array.size(i + 1);
        Emit("POP r0\n");
        Emitf("CAL int MUL r0,%d\n", static_cast<std::int32_t>(stride));
        Emitf("CAL int ADD %s,r0\n", reg);
    }
    // Only the finished position is checked, not each index: in that 4 by 5 array, indexes 1 and 7
    // reach element 12, the same as 2 and 2. A position of 25 becomes 19.
    std::int32_t label = TakeLabels(1);
    Emitf("CMP dword %s,%d\n", reg, array.elementCount);
    Emitf("JPC B LABEL%d\n", label);
    Emitf("LD int %s,%d\n", reg, array.elementCount - 1);
    Emitf("LABEL%d:\n", label);
}

void CompilerState::Emitf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = VFormatText(format, args);
    va_end(args);
    Emit(text);
}

int CompilerState::AddVariable(VariableTable& table, std::string_view name, std::int32_t type,
                               const std::int32_t* sizes, std::int32_t offset) {
    const int index = table.add(name, type, sizes, offset);
    // A negative index doubles as the refusal code. Reporting it as None writes the text without
    // setting a fault, so callers must test the result.
    if (index < 0) Report(CompileError::None, VariableTable::RefusalText(index));
    return index;
}

std::int32_t CompilerState::ReadSuffix() {
    std::int32_t type = TcInteger;
    if (reader.IsChar('!'))
        type = TcFloat;
    else if (reader.IsChar('$'))
        type = TcString;
    else if (!reader.IsChar('%'))
        return type;
    // Reached for "%" too, with the type still integer; without a suffix the token stays for the
    // caller.
    reader.Next();
    return type;
}

// The type matters only when a variable is created; an existing entry is returned without
// comparing types. On failure ref.table stays null, so ref may be used only after a result of 1.
int CompilerState::resolve(std::string_view name, std::int32_t type, VariableRef& ref) {
    ref = VariableRef{};
    int index = globals.find(name);
    VariableTable* table = &globals;
    if (index < 0) {
        FunctionEntry* procedure = Context();
        if (procedure != nullptr) {
            table = &procedure->locals;
            ref.local = true;
            index = table->find(name);
        }
        if (index < 0) {
            index = AddVariable(*table, name, type, nullptr, 0);
            if (index >= 0 && !ref.local) table->Entry(index).firstUseLine = statementLine;
        }
        if (index < 0) return 0;
    }
    ref.table = table;
    ref.index = index;
    ref.dimensions = table->Entry(index).dimensionCount;
    return 1;
}

std::string_view CompilerState::ContextName() {
    FunctionEntry* procedure = Context();
    if (procedure == nullptr) return {};
    return std::string_view(procedure->name.Text(), static_cast<std::size_t>(procedure->name.Length()));
}

void CompilerState::AddStringConstant(const std::string& text, int variableIndex) {
    int entry = stringConstants.Count();
    stringConstants.Add(text.c_str(), variableIndex);
    // A grown count shows that Add stored the entry. emplace keeps the first entry of a variable
    // if another follows.
    if (stringConstants.Count() > entry) m_constantByVariable.emplace(variableIndex, entry);
}

// An unknown variable gives an empty text, so the result is never null.
const char* CompilerState::StringConstantText(int variableIndex) {
    auto it = m_constantByVariable.find(variableIndex);
    if (it == m_constantByVariable.end()) return "";
    const char* text = stringConstants.NameAt(it->second);
    return text != nullptr ? text : "";
}

bool CompilerState::LabelDefined(const std::string& name) const { return m_labelIndex.count(name) != 0; }

// A repeated name is not refused here, and the index keeps its first entry; LabelDefined has to be
// asked beforehand to notice a duplicate.
void CompilerState::DefineLabel(const std::string& name, std::int32_t line) {
    int entry = definedLabels.Count();
    definedLabels.Add(name.c_str(), line);
    if (definedLabels.Count() > entry) m_labelIndex.emplace(name, entry);
}
