#include "asm/Assembler.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "util/FileStream.h"
#include "util/Stream.h"
#include "util/TextLimits.h"
#include "util/Utf8.h"
#include "vm/ProgramImage.h"
#include "vm/VirtualMachine.h"

namespace {

bool IsPunct(const LineToken& token, char c) { return token.kind == LineTokenKind::Punct && token.index == c; }

bool IsRegister(const LineToken& token) {
    return token.kind == LineTokenKind::Keyword && token.index < isa::kFirstTypeKeyword;
}

bool IsNumber(const LineToken& token) {
    return token.kind == LineTokenKind::Integer || token.kind == LineTokenKind::Real;
}

// Index of name in a table of count names (null entries never match), or -1.
int IndexIn(const char* const* names, int count, const std::string& name) {
    for (int i = 0; i < count; ++i)
        if (names[i] != nullptr && name == names[i]) return i;
    return -1;
}

}  // namespace

// ---- the whole text ------------------------------------------------------------------------------

void CAssembler::Begin() {
    m_image.clear();
    m_stackSize = isa::kDefaultStackSize;
    m_fixups.Clear();
    m_labels.Clear();
    m_labelIndex.clear();
    std::memset(m_registers, 0, sizeof m_registers);
    m_lineCounter = 1;
    m_lineMessage.clear();
    m_lineAddresses.clear();
    m_failedLine = 0;
    m_undefinedName.clear();
    m_textBytes = 0;
}

// An endless input (/dev/zero, a pipe) is refused once it holds more than any program text, before it fills the
// memory; a stop request (a signal) ends the assembly between two lines.
int CAssembler::CheckTextBounds() {
    if (m_stopRequested != nullptr && m_stopRequested())
        return Fail(-7, "Error (%d) assembly stopped", m_lineCounter);
    if (m_textBytes > kMaxProgramTextSize)
        return Fail(-6, "Error (%d) text larger than %zu bytes", m_lineCounter, kMaxProgramTextSize);
    if (m_lineAddresses.size() > kMaxProgramTextLines)
        return Fail(-6, "Error (%d) text longer than %zu lines", m_lineCounter, kMaxProgramTextLines);
    return 0;
}

// Reads up to a line feed, a NUL or the end of input; a carriage return stays in the line (the
// tokenizer takes it for white space). True when the input ended: a read of -1 ends it even when the
// stream does not report its end (a file with a read error would otherwise give empty lines forever).
// A comment (";" or "'" outside a string, as the tokenizer sees it) is read and dropped, whatever its
// length: the compiler writes long comments (a "; Flush stack:" line grows with the expression), and only
// the statement part has to fit. Statement characters past kMaxLineLength are skipped and reported
// through tooLong.
bool CAssembler::ReadLine(CStream& input, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool inString = false;
    bool inComment = false;
    while (!input.Eof()) {
        int c = input.GetC();
        if (c == -1) return true;
        ++m_textBytes;
        if (c == '\n' || c == '\0') return input.Eof() != 0;
        if (inComment) continue;
        if (c == '"') inString = !inString;
        if (!inString && (c == ';' || c == '\'')) {
            inComment = true;
            continue;
        }
        if (line.size() < kMaxLineLength)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    return true;
}

// First pass over every line, second pass over every use of a name, then the stack and the load.
int CAssembler::Assemble(VirtualMachine& machine, CStream& input) {
    Begin();
    int result = 0;
    std::string line;
    bool tooLong = false;
    while (result == 0) {
        bool ended = ReadLine(input, line, tooLong);
        // A byte-order mark some editors put before the first line is no part of it.
        if (m_lineAddresses.empty()) line.erase(0, Utf8ByteOrderMarkLength(line));
        m_lineAddresses.push_back(Location());
        result = CheckTextBounds();
        if (result == 0 && (Tokenize(line.c_str(), isa::kAsmKeywords, 0) > 0 || tooLong)) result = ProcessLine(tooLong);
        if (result < 0) {
            m_failedLine = static_cast<int>(m_lineAddresses.size());
            break;
        }
        if (result == 0 && ended) result = 1;
        m_lineCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_lineCounter) + 1u);
        if (ended) break;
    }
    if (result == 1) result = ResolveFixups();
    if (result == 1) result = FinishAndLoad(machine);
    char message[kMaxLineMessage + 1];
    std::snprintf(message, sizeof message, "%s in line %d", m_lineMessage.c_str(), m_lineCounter);
    m_message = message;
    return result;
}

int CAssembler::Fail(int result, const char* format, ...) {
    char text[kMaxLineMessage + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m_lineMessage = text;
    return result;
}

// ---- one line ------------------------------------------------------------------------------------

const std::string& CAssembler::Upper(int t) {
    std::string& text = t < 2 ? m_upper[t] : m_upperScratch;
    text = TokenAt(t).text;
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// line -> label ":" | "." directive | mnemonic operands | "DATA" ... | "END"
int CAssembler::ProcessLine(bool tooLong) {
    m_lineMessage.clear();
    m_dataType = 0;
    if (tooLong)
        return Fail(-3, "Error (%d) line longer than %zu characters", m_lineCounter, kMaxLineLength);
    if (CutCount() > 0)
        return Fail(-3, "Error (%d) token longer than %d characters", m_lineCounter, kMaxTokenLength);
    const std::string& k0 = Upper(0);
    const std::string& k1 = Upper(1);
    if (k1 == ":") return DefineLabel();
    if (k0 == ".") return Directive();
    return Instruction();
}

// Labels and variables share one name space; a name is defined once.
bool CAssembler::DefineName(const char* name) {
    if (m_labelIndex.count(name) != 0) return false;
    m_labels.Add(name, static_cast<std::int32_t>(Location()));
    m_labelIndex.emplace(name, static_cast<std::int32_t>(Location()));
    return true;
}

// label -> name ":"      (the rest of the line is ignored)
int CAssembler::DefineLabel() {
    if (!DefineName(TokenAt(0).text))
        return Fail(-1, "Error (%d) label had already been defined !!", m_lineCounter);
    return 0;
}

// directive -> "." ("STACK" n | "BLOCK" n [v] | "LINE" n)      any other word is ignored
int CAssembler::Directive() {
    const std::string& word = m_upper[1];
    if (word == "STACK") return Stack();
    if (word == "BLOCK") return Block();
    if (word == "LINE") m_lineCounter = TokenAt(2).integer;
    return 0;
}

// The stack only ever grows: a smaller size than the current one changes nothing.
int CAssembler::Stack() {
    std::int64_t size = TokenAt(2).integer;
    if (size <= static_cast<std::int64_t>(m_stackSize)) return 0;
    if (size > static_cast<std::int64_t>(kMaxMemorySize))
        return Fail(-6, "Error (%d) program larger than %u bytes", m_lineCounter, kMaxMemorySize);
    m_stackSize = static_cast<std::uint32_t>(size);
    return 0;
}

// n bytes of the low 8 bits of v (a missing v is 0).
int CAssembler::Block() {
    std::int32_t count = TokenAt(2).integer;
    if (count <= 0) return 0;
    if (static_cast<std::uint64_t>(Location()) + static_cast<std::uint64_t>(count) > kMaxMemorySize)
        return Fail(-6, "Error (%d) program larger than %u bytes", m_lineCounter, kMaxMemorySize);
    m_image.insert(m_image.end(), static_cast<std::size_t>(count), static_cast<std::uint8_t>(TokenAt(3).integer));
    return 0;
}

// The mnemonic picks the encoder by the shape of its class in the instruction set.
int CAssembler::Instruction() {
    const std::string& k0 = m_upper[0];
    if (k0 == "END") return 1;
    if (k0 == "DATA") return Data();
    for (unsigned cls = 0; cls < 16; ++cls) {
        const isa::ClassInfo& info = isa::kClasses[cls];
        if (info.mnemonic == nullptr || k0 != info.mnemonic) continue;
        isa::OpClass opClass = static_cast<isa::OpClass>(cls);
        switch (info.shape) {
        case isa::ShapeNone: return Bare(opClass);
        case isa::ShapeOne:
            return (opClass == isa::ClassPush || opClass == isa::ClassPop) ? PushPop(opClass) : OneOperand(opClass);
        case isa::ShapeCondition: return Jpc();
        case isa::ShapeTwo: return TwoPlain(opClass);
        case isa::ShapeTyped: return Typed(opClass, info.mnemonic);
        case isa::ShapeTypedOp: return Cal();
        case isa::ShapeUnassigned: break;
        }
    }
    return Fail(-4, "Error (%d) unknow instruction %s", m_lineCounter, k0.c_str());
}

// The type code of token t when it is one of the type words, else -1.
int CAssembler::TypeWord(int t) const {
    const LineToken& token = TokenAt(t);
    if (token.kind != LineTokenKind::Keyword || token.index < isa::kFirstTypeKeyword) return -1;
    return token.index - isa::kFirstTypeKeyword;
}

// ---- instructions --------------------------------------------------------------------------------

// "NOOP", "RET" and "EXIT": the opcode byte alone, low nibble 0.
int CAssembler::Bare(isa::OpClass cls) {
    std::uint8_t bytes[isa::kMaxInstructionLength];
    AppendInstruction(bytes, isa::EncodeBare(bytes, isa::MakeOpcode(cls, 0)), isa::ShapeNone, 0);
    return 0;
}

// "LD" type a "," b  and  "CMP" type a "," b
int CAssembler::Typed(isa::OpClass cls, const char* mnemonic) { return TypedTwo(cls, mnemonic, 2, 0); }

// "CAL" type op a "," b      an operation word that is none of ADD SUB MUL DIV MOD adds 0 (ADD)
int CAssembler::Cal() {
    int operation = IndexIn(isa::kOperationNames, isa::kOperationCount, Upper(2));
    return TypedTwo(isa::ClassCal, "CAL", 3, operation < 0 ? unsigned{isa::OpAdd} : static_cast<unsigned>(operation));
}

// The type word at token 1, the two operands from token t: LD, CMP and CAL.
int CAssembler::TypedTwo(isa::OpClass cls, const char* mnemonic, int t, unsigned operation) {
    int type = TypeWord(1);
    if (type < 0) return Fail(-2, "Error (%d) instruction %s need a data type", m_lineCounter, mnemonic);
    m_dataType = type;
    int result = ReadTwoOperands(t);
    if (result < 0) return result;
    std::uint8_t bytes[isa::kMaxInstructionLength];
    unsigned length = isa::EncodeTwo(bytes, cls, static_cast<unsigned>(type), m_operands[0].encoded,
                                     m_operands[1].encoded, operation);
    AppendInstruction(bytes, length, isa::kClasses[cls].shape, 2);
    return 0;
}

// "IN" a "," b  and  "OUT" a "," b
int CAssembler::TwoPlain(isa::OpClass cls) {
    int result = ReadTwoOperands(1);
    if (result < 0) return result;
    std::uint8_t bytes[isa::kMaxInstructionLength];
    unsigned length = isa::EncodeTwo(bytes, cls, 0, m_operands[0].encoded, m_operands[1].encoded);
    AppendInstruction(bytes, length, isa::ShapeTwo, 2);
    return 0;
}

// "PUSH" x | "PUSH" "ALL"  and the same for "POP"
int CAssembler::PushPop(isa::OpClass cls) {
    if (m_upper[1] != "ALL") return OneOperand(cls);
    std::uint8_t bytes[isa::kMaxInstructionLength];
    AppendInstruction(bytes, isa::EncodeBare(bytes, isa::MakeOpcode(cls, isa::kAllMarker)), isa::ShapeNone, 0);
    return 0;
}

// "PUSH", "POP", "JMP" and "CALL" x: the operand's mode goes into the opcode's low nibble.
int CAssembler::OneOperand(isa::OpClass cls) {
    int result = ReadOneOperand(1);
    if (result < 0) return result;
    std::uint8_t bytes[isa::kMaxInstructionLength];
    AppendInstruction(bytes, isa::EncodeOne(bytes, cls, m_operands[0].encoded), isa::ShapeOne, 1);
    return 0;
}

// "JPC" condition x      the target is read before the condition, so a line wrong in both reports the target
int CAssembler::Jpc() {
    int result = ReadOneOperand(2);
    if (result < 0) return result;
    int condition = IndexIn(isa::kConditionNames, isa::kConditionCount, m_upper[1]);
    if (condition < 0) return Fail(-3, "Error unknow condition jump command %s", m_upper[1].c_str());
    std::uint8_t bytes[isa::kMaxInstructionLength];
    unsigned length = isa::EncodeJpc(bytes, static_cast<unsigned>(condition), m_operands[0].encoded);
    AppendInstruction(bytes, length, isa::ShapeCondition, 1);
    return 0;
}

// ---- data ----------------------------------------------------------------------------------------

// data -> "DATA" name type value ("," value)*
// A type word other than the five (the compiler writes "char") makes numbers one byte wide.
int CAssembler::Data() {
    if (!DefineName(TokenAt(1).text))
        return Fail(-1, "Error (%d) variable had already been defined !!", m_lineCounter);
    m_dataType = TypeWord(2);
    for (int t = 3; t < Count();) {
        int result = DataValue(t);
        if (result < 0) return result;
    }
    return 0;
}

// value -> string | number | "-" number      (a "," between values is skipped)
// An integer is emitted at the type's width (under float: as the bit pattern, as in an operand); a
// real only under float, as its single-precision bits.
int CAssembler::DataValue(int& t) {
    const LineToken& token = TokenAt(t);
    if (IsPunct(token, ',')) {
        ++t;
        return 0;
    }
    if (token.kind == LineTokenKind::String) {
        std::size_t length = std::strlen(token.text);
        if (length >= 2) AppendBytes(reinterpret_cast<const std::uint8_t*>(token.text) + 1, length - 2);
        ++t;
        return 0;
    }
    bool negate = IsPunct(token, '-') && IsNumber(TokenAt(t + 1));
    const LineToken& number = negate ? TokenAt(t + 1) : token;
    bool isFloat = m_dataType == isa::Float;
    if (number.kind == LineTokenKind::Integer) {
        std::uint32_t value = static_cast<std::uint32_t>(number.integer);
        AppendValue(negate ? 0u - value : value,
                    m_dataType < 0 ? 1 : isa::TypeWidth(static_cast<unsigned>(m_dataType)));
    } else if (number.kind == LineTokenKind::Real && isFloat) {
        AppendValue(isa::FloatBits(negate ? -number.real : number.real), isa::TypeWidth(isa::Float));
    } else {
        return Fail(-3, "Error (%d) bad data value %s", m_lineCounter, token.text);
    }
    t += negate ? 2 : 1;
    return 0;
}

// ---- operands ------------------------------------------------------------------------------------

// operand -> register | "[" register "]" | ["-"] integer | "[" integer "]" | name | "[" name "]"
// Returns the tokens used, 0 when the operand cannot be read. After "[" and an integer or a name the
// third token is not examined. A real is no operand: operands are read as integers only.
int CAssembler::ReadOperand(int t, SourceOperand& op) const {
    op.name.clear();
    const LineToken& first = TokenAt(t);
    const LineToken& second = TokenAt(t + 1);
    if (IsRegister(first)) {
        op.encoded = isa::Reg(static_cast<isa::Register>(first.index));
        return 1;
    }
    if (IsPunct(first, '-') && second.kind == LineTokenKind::Integer) {
        op.encoded = isa::Imm(0u - static_cast<std::uint32_t>(second.integer));
        return 2;
    }
    if (first.kind == LineTokenKind::Integer) {
        op.encoded = isa::Imm(static_cast<std::uint32_t>(first.integer));
        return 1;
    }
    if (IsPunct(first, '[')) {
        if (IsRegister(second) && IsPunct(TokenAt(t + 2), ']')) {
            op.encoded = isa::AtReg(static_cast<isa::Register>(second.index));
            return 3;
        }
        if (second.kind == LineTokenKind::Integer) {
            op.encoded = isa::At(static_cast<std::uint32_t>(second.integer));
            return 3;
        }
        if (second.kind == LineTokenKind::Identifier) {
            op.encoded = isa::At(0);
            op.name = second.text;
            return 3;
        }
    }
    if (first.kind == LineTokenKind::Identifier) {
        op.encoded = isa::Imm(0);
        op.name = first.text;
        return 1;
    }
    return 0;
}

// The one operand of PUSH, POP, JMP, CALL and JPC, from token t.
int CAssembler::ReadOneOperand(int t) {
    if (ReadOperand(t, m_operands[0]) == 0) return Fail(-3, "Error (%d) %s", m_lineCounter, "get symbol error");
    return 0;
}

// The two operands of a 10-byte instruction, from token t; the token between them is the separator
// and is not examined.
int CAssembler::ReadTwoOperands(int t) {
    int used = ReadOperand(t, m_operands[0]);
    if (used == 0) return Fail(-3, "Error (%d) %s", m_lineCounter, "get first symbol error");
    if (ReadOperand(t + used + 1, m_operands[1]) == 0)
        return Fail(-3, "Error (%d) %s", m_lineCounter, "get second symbol error");
    return 0;
}

// ---- the image -----------------------------------------------------------------------------------

// Appends an encoded instruction whose operands are m_operands; a field that names a label or variable
// is remembered, to be filled with the name's position once every name is known.
void CAssembler::AppendInstruction(const std::uint8_t* bytes, unsigned length, isa::Shape shape, int operandCount) {
    std::uint32_t at = Location();
    AppendBytes(bytes, length);
    for (int i = 0; i < operandCount; ++i) {
        const std::string& name = m_operands[i].name;
        if (!name.empty()) m_fixups.Add(name.c_str(), static_cast<std::int32_t>(at + isa::FieldOffset(shape, i)));
    }
}

void CAssembler::AppendBytes(const std::uint8_t* bytes, std::size_t length) {
    m_image.insert(m_image.end(), bytes, bytes + length);
}

// Appends the low `width` bytes (1, 2 or 4) of value, little-endian like every field.
void CAssembler::AppendValue(std::uint32_t value, unsigned width) {
    std::uint8_t bytes[4];
    isa::WriteU32(bytes, value);
    AppendBytes(bytes, width);
}

// Every use of a name receives the position of the name's definition.
int CAssembler::ResolveFixups() {
    if (m_labels.LookupErrors() != 0 || m_fixups.LookupErrors() != 0)
        return Fail(-6, "Error (%d) out of memory", m_lineCounter);
    for (int i = 0; i < m_fixups.Count(); ++i) {
        const char* name = m_fixups.NameAt(i);
        auto found = m_labelIndex.find(name);
        if (found == m_labelIndex.end()) {
            m_undefinedName = name;
            m_failedLine = LineHolding(static_cast<std::uint32_t>(m_fixups.ValueAt(i)));
            return Fail(-5, "Error symbol %s not find", name);
        }
        isa::WriteU32(m_image.data() + m_fixups.ValueAt(i), static_cast<std::uint32_t>(found->second));
    }
    return 1;
}

// The line whose code holds the byte at `position`: the last line that starts at or before it (lines that
// emit nothing start where the next one does, and come before it).
int CAssembler::LineHolding(std::uint32_t position) const {
    auto after = std::upper_bound(m_lineAddresses.begin(), m_lineAddresses.end(), position);
    return static_cast<int>(after - m_lineAddresses.begin());
}

// Lays the zero-filled stack behind the code and hands image and registers to the machine.
int CAssembler::FinishAndLoad(VirtualMachine& machine) {
    std::uint64_t code = Location();
    std::uint64_t size = code + m_stackSize + isa::kMemoryPadding;
    if (size > kMaxMemorySize)
        return Fail(-6, "Error (%d) program larger than %u bytes", m_lineCounter, kMaxMemorySize);
    m_image.resize(static_cast<std::size_t>(size), 0);
    std::memset(m_registers, 0, sizeof m_registers);
    m_registers[isa::RS] = static_cast<std::uint32_t>(code + m_stackSize + isa::kStackTopOffset);
    m_registers[isa::RB] = static_cast<std::uint32_t>(code + isa::kStackBaseOffset);
    if (machine.Load(static_cast<std::uint32_t>(size), m_image.data(), m_registers) != 0) return -6;
    m_lineMessage = "Load OK";
    return 0;
}

// ---- the load entry ------------------------------------------------------------------------------

// A program image file: 32 register bytes, the size N, N memory bytes. Bytes missing from a short
// file read as 255. A size of 0 or 1 leaves nothing to run, and a size beyond kMaxMemorySize is not
// believed: both refuse the file.
static int LoadImageFile(VirtualMachine& machine, const char* path) {
    ProgramImage image;
    ImageStatus status = ReadImageFile(path, image, CAssembler::kMaxMemorySize);
    if (status != ImageStatus::Ok && status != ImageStatus::Truncated) return -1;
    if (image.size > CAssembler::kMaxMemorySize) return -1;
    image.memory.resize(image.size, 0xFF);
    if (machine.Load(image.size, image.memory.data(), image.registers) < 0) return -1;
    return 1;
}

int CAssembler::Load(VirtualMachine& machine, const char* path, int isImage) {
    if (path == nullptr) return -1;
    if (isImage) return LoadImageFile(machine, path);
    CFileStream input;
    if (input.Open(path, OpenRead) != 0) return -1;
    int result = Assemble(machine, input);
    input.Close();
    return result;
}
