#include "basic/BasicCompiler.h"

#include <string>
#include <string_view>

#include "basic/CompilerState.h"
#include "basic/ExpressionCompiler.h"
#include "basic/ProcedureCompiler.h"
#include "basic/StatementCompiler.h"
#include "basic/TypeCodes.h"

BasicCompiler::BasicCompiler()
    : m_state(std::make_unique<CompilerState>()),
      m_expressions(std::make_unique<ExpressionCompiler>(*m_state)),
      m_procedures(std::make_unique<ProcedureCompiler>(*m_state, *m_expressions)),
      m_statements(std::make_unique<StatementCompiler>(*m_state, *m_expressions, *m_procedures)) {
    m_procedures->setStatements(m_statements.get());
}

BasicCompiler::~BasicCompiler() = default;

std::int32_t BasicCompiler::errorCode() const { return m_state->errorCode; }
std::int32_t BasicCompiler::lineNumber() const { return m_state->reader.lineNumber(); }
const CompileFault& BasicCompiler::fault() const { return m_state->fault; }
const std::vector<CompileNote>& BasicCompiler::notes() const { return m_state->notes; }
const std::vector<std::int32_t>& BasicCompiler::lineOrigins() const { return m_state->lineOrigins; }
std::string BasicCompiler::jumpLabel(const std::string& target) const {
    auto found = m_state->jumpTargets.find(target);
    return found == m_state->jumpTargets.end() ? std::string() : found->second;
}

int BasicCompiler::compile(CStream* input, CStream* output) {
    if (input == nullptr || output == nullptr) return 0;
    m_state->reset(input, output);
    m_state->reader.next();
    return writeProgram();
}

// Execution starts at the first line, which calls the initialisation code; the main program follows
// and ends at its EXIT; procedures are reached only by CALL; the data lies behind all code.
int BasicCompiler::writeProgram() {
    CompilerState& s = *m_state;
    std::int32_t n = s.takeLabels(3);
    s.fixedOrigin = 0;
    s.emitf("CALL LABEL%d ; For initialization\n", n);
    s.emit("\n;================ MAIN PROG ==================\n");
    s.fixedOrigin = -1;
    // The main program ends at End or at a block-closing statement; the rest of the text is not compiled.
    int result = m_statements->compileLines();
    if (result < 0) return 0;
    s.fixedOrigin = s.reader.tokenLine();
    if (result == srBlockClose) noteTextAfterEnd();
    s.emit("EXIT\n");
    s.emit("\n;================ FUNCTIONS ==================\n");
    for (int i = 0; i < s.functions.count(); ++i) {
        if (m_procedures->writeProcedure(i) < 0) return 0;
    }
    s.fixedOrigin = 0;
    s.emit("\n;================ Init Code ==================\n");
    s.emitf("LABEL%d:\n", n);
    writeInitCode();
    s.emit("RET\n");
    s.emitf("LABEL%d:\n", n + 1);
    s.emit("EXIT\n");
    s.emit("\n; Declaration:\n");
    s.emitf("LABEL%d:\n", n + 2);
    writeDeclarations();
    return 1;
}

// The main program ended at a block-closing word (END, or a stray WEND, ELSE or END IF): what follows is
// never compiled, which is worth a warning when it holds more than line ends. Reading on writes nothing.
void BasicCompiler::noteTextAfterEnd() {
    BasicReader& in = m_state->reader;
    std::string word = in.isKeyword(kwWend) ? "WEND" : in.isKeyword(kwElse) ? "ELSE" : "END";
    std::int32_t closingLine = in.tokenLine();
    while (in.kind() != tkEnd && in.tokenLine() == closingLine) in.next();
    while (in.kind() == tkNewline) in.next();
    if (in.kind() != tkEnd) m_state->warn(CompileWarning::TextAfterEnd, in.tokenLine(), word);
}

// Each literal's pointer variable gets the address of its characters; every global string variable and
// string array element gets a new empty string.
void BasicCompiler::writeInitCode() {
    CompilerState& s = *m_state;
    for (int i = 0; i < s.globals.count(); ++i) {
        VariableEntry& v = s.globals.entry(i);
        const char* name = v.name.Text();
        if (v.type == tcStringConstant) {
            s.emitf("LD dword [%s],CS_%s\n", name, name);
        } else if (v.type == tcString && v.dimensionCount == 0) {
            s.emitIn(("[" + std::string(name) + "]").c_str(), services::InNewString);
        } else if (v.type == tcString) {
            for (std::int32_t k = 0; k < v.elementCount; ++k) {
                s.emitf("LD int r0,%s\n", name);
                s.emitf("LD int r1,%d\n", k);
                s.emit("CAL int MUL r1,4\nCAL int ADD r0,r1\n");
                s.emitIn("[r0]", services::InNewString);
            }
        }
    }
}

namespace {

// A quoted string is one assembler token of at most 255 characters, quotes included.
constexpr std::size_t kMaxPieceLength = 253;

// The literal as quoted pieces of at most kMaxPieceLength characters separated by commas; the assembler
// emits the bytes of the strings in one DATA list in order. A short literal is a single piece.
std::string quotedPieces(std::string_view text) {
    std::string result;
    std::size_t start = 0;
    do {
        if (start > 0) result += ',';
        std::string_view piece = text.substr(start, kMaxPieceLength);
        result += '"';
        result += piece;
        result += '"';
        start += piece.size();
    } while (start < text.size());
    return result;
}

}  // namespace

// An array occupies 4 x (element count + 1) bytes, its element 0 at its name.
void BasicCompiler::writeDeclarations() {
    CompilerState& s = *m_state;
    for (int i = 0; i < s.globals.count(); ++i) {
        VariableEntry& v = s.globals.entry(i);
        const char* name = v.name.Text();
        // An array's storage comes from its DIM line, which a program too large for memory is reported at.
        s.fixedOrigin = v.dimensionCount > 0 ? v.line : 0;
        s.emitf("DATA %s dword 0\n", name);
        if (v.type == tcStringConstant)
            s.emitf("DATA CS_%s char %s,0\n", name, quotedPieces(s.stringConstantText(i)).c_str());
        else if (v.dimensionCount > 0)
            s.emitf(".BLOCK %d 0\n", 4 * v.elementCount);
    }
    s.fixedOrigin = 0;
}
