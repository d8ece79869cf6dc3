#include "asm/Disassembler.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t kMinZeroRun = 4;       // shorter runs of zero bytes are NOOPs
constexpr std::size_t kMaxTextPerLine = 48;  // characters of one string line
constexpr std::size_t kMaxBytesPerLine = 16; // values of one byte line
constexpr std::size_t kCommentColumn = 36;

bool IsPrintable(std::uint8_t b) { return b >= 0x20 && b <= 0x7E && b != '"'; }

std::string Decimal(std::uint32_t value) { return std::to_string(value); }

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "$%X", value);
    return text;
}

// Small values in decimal, values just below 2^32 as negatives when the syntax allows, others in hex.
std::string Number(std::uint32_t value, bool allowNegative) {
    if (value < 0x10000) return Decimal(value);
    if (allowNegative && value >= 0xFFFF0000u) return "-" + Decimal(0u - value);
    return Hex(value);
}

std::string Name(char prefix, std::size_t offset) {
    char text[24];
    std::snprintf(text, sizeof text, "%c_%04zX", prefix, offset);
    return text;
}

bool IsRegisterField(std::uint32_t field) { return field < isa::kRegisterCount; }

bool IsJump(isa::OpClass cls) { return cls == isa::ClassJmp || cls == isa::ClassJpc || cls == isa::ClassCall; }

}  // namespace

CDisassembler::CDisassembler(const std::uint8_t* memory, std::size_t size) : m_memory(memory), m_size(size) {}

// ---- one instruction, by operand shape -------------------------------------------------------------

std::size_t CDisassembler::Instruction(std::size_t offset, std::string& text, std::size_t limit) const {
    text.clear();
    limit = std::min(limit, m_size);
    if (offset >= limit) return offset;
    isa::Decoded d = isa::Decode(m_memory + offset, limit - offset);
    if (!d.complete) return offset;
    switch (isa::kClasses[d.cls].shape) {
    case isa::ShapeNone: return Bare(d, offset, text);
    case isa::ShapeOne: return One(d, offset, text);
    case isa::ShapeCondition: return Condition(d, offset, text);
    case isa::ShapeTwo:
    case isa::ShapeTyped:
    case isa::ShapeTypedOp: return Two(d, offset, text);
    case isa::ShapeUnassigned: break;
    }
    return offset;
}

// NOOP, RET, EXIT: only the low nibble 0 is written by the assembler.
std::size_t CDisassembler::Bare(const isa::Decoded& d, std::size_t offset, std::string& text) const {
    if (d.low != 0) return offset;
    text = isa::kClasses[d.cls].mnemonic;
    return offset + d.length;
}

// PUSH, POP, JMP, CALL x (mode in the low nibble), and PUSH ALL, POP ALL.
std::size_t CDisassembler::One(const isa::Decoded& d, std::size_t offset, std::string& text) const {
    std::string mnemonic = isa::kClasses[d.cls].mnemonic;
    if (isa::IsAllForm(d.opcode)) {
        text = mnemonic + " ALL";
        return offset + d.length;
    }
    std::string operand;
    if (d.low > isa::ModeDirect || !OperandText(d.a, IsJump(d.cls), operand)) return offset;
    text = mnemonic + " " + operand;
    return offset + d.length;
}

// JPC condition x: condition 1-6 in the low nibble, the target's mode in a byte of its own.
std::size_t CDisassembler::Condition(const isa::Decoded& d, std::size_t offset, std::string& text) const {
    if (d.low == 0 || d.low >= static_cast<unsigned>(isa::kConditionCount)) return offset;
    if (isa::ModeByte(m_memory + offset) > isa::ModeDirect) return offset;
    std::string operand;
    if (!OperandText(d.a, true, operand)) return offset;
    text = std::string(isa::kClasses[d.cls].mnemonic) + " " + isa::kConditionNames[d.low] + " " + operand;
    return offset + d.length;
}

// IN, OUT a,b; LD, CMP type a,b; CAL type op a,b.
std::size_t CDisassembler::Two(const isa::Decoded& d, std::size_t offset, std::string& text) const {
    isa::Shape shape = isa::kClasses[d.cls].shape;
    bool typed = shape != isa::ShapeTwo;
    if (typed ? d.low >= static_cast<unsigned>(isa::kTypeCount) : d.low != 0) return offset;
    if (shape == isa::ShapeTypedOp ? d.operation >= static_cast<unsigned>(isa::kOperationCount) : d.operation != 0)
        return offset;
    std::string a, b;
    if (!OperandText(d.a, false, a) || !OperandText(d.b, false, b)) return offset;
    text = isa::kClasses[d.cls].mnemonic;
    if (typed) text = text + " " + isa::kTypeNames[d.low];
    if (shape == isa::ShapeTypedOp) text = text + " " + isa::kOperationNames[d.operation];
    text += " " + a + "," + b;
    return offset + d.length;
}

// False when the field is one the assembler never writes (a register index above 7 or with upper bytes).
bool CDisassembler::OperandText(isa::Operand operand, bool isTarget, std::string& text) const {
    const std::string* name = NameAt(operand.field);
    switch (operand.mode) {
    case isa::ModeRegister:
        if (!IsRegisterField(operand.field)) return false;
        text = isa::kRegisterNames[operand.field];
        return true;
    case isa::ModeIndirect:
        if (!IsRegisterField(operand.field)) return false;
        text = std::string("[") + isa::kRegisterNames[operand.field] + "]";
        return true;
    case isa::ModeImmediate:
        if (name && !isTarget) isTarget = std::binary_search(m_dataRefs.begin(), m_dataRefs.end(), operand.field);
        text = (isTarget && name) ? *name : Number(operand.field, true);
        return true;
    default:
        text = "[" + (name ? *name : Number(operand.field, false)) + "]";
        return true;
    }
}

const std::string* CDisassembler::NameAt(std::uint32_t address) const {
    auto found = m_names.find(address);
    return found == m_names.end() ? nullptr : &found->second;
}

// ---- the listing ---------------------------------------------------------------------------------

namespace {

std::size_t ZeroRun(const std::uint8_t* memory, std::size_t offset, std::size_t limit) {
    std::size_t end = offset;
    while (end < limit && memory[end] == 0) ++end;
    return end - offset;
}

}  // namespace

// Walks the bytes below limit: zero runs, instructions, and data for whatever is neither. Where the
// code reads or writes memory, data is preferred to code, and data lines end at every such address.
void CDisassembler::LayOut(std::size_t limit) {
    m_lines.clear();
    std::string scratch;
    for (std::size_t offset = 0; offset < limit;) {
        auto address = static_cast<std::uint32_t>(offset);
        bool preferData = std::binary_search(m_dataRefs.begin(), m_dataRefs.end(), address) &&
                          !std::binary_search(m_jumpTargets.begin(), m_jumpTargets.end(), address);
        std::size_t zeros = ZeroRun(m_memory, offset, NextHint(offset, limit));
        std::size_t next = preferData ? offset : Instruction(offset, scratch, limit);
        Line line{LineKind::Code, offset, next - offset};
        if (zeros >= kMinZeroRun || (preferData && zeros > 0))
            line = {LineKind::Zeros, offset, zeros};
        else if (next == offset)
            line = DataLine(offset, NextHint(offset, limit));
        m_lines.push_back(line);
        offset += line.length;
    }
}

// The first address after offset that the code refers to, or limit.
std::size_t CDisassembler::NextHint(std::size_t offset, std::size_t limit) const {
    std::size_t next = limit;
    for (const std::vector<std::uint32_t>* hints : {&m_jumpTargets, &m_dataRefs}) {
        auto found = std::upper_bound(hints->begin(), hints->end(), static_cast<std::uint32_t>(offset));
        if (found != hints->end()) next = std::min<std::size_t>(next, *found);
    }
    return next;
}

// A run of printable characters (with the zero that ends a string), or of other bytes that are no
// instruction.
CDisassembler::Line CDisassembler::DataLine(std::size_t offset, std::size_t limit) const {
    std::size_t end = offset;
    if (IsPrintable(m_memory[offset])) {
        while (end < limit && end - offset < kMaxTextPerLine && IsPrintable(m_memory[end])) ++end;
        if (end < limit && m_memory[end] == 0) ++end;
        return {LineKind::Text, offset, end - offset};
    }
    std::string scratch;
    do {
        ++end;
    } while (end < limit && end - offset < kMaxBytesPerLine && !IsPrintable(m_memory[end]) &&
             ZeroRun(m_memory, end, limit) < kMinZeroRun &&
             (m_memory[end] == 0 || Instruction(end, scratch, limit) == end));
    return {LineKind::Bytes, offset, end - offset};
}

// Learns from the code lines where jumps go and which addresses the code uses: every [address]
// operand, and every immediate at or above the lowest of those (the compiler keeps its data behind
// the code and loads the addresses of strings as immediates). True when the hints changed.
bool CDisassembler::CollectHints(std::size_t limit) {
    std::vector<std::uint32_t> jumps, direct, immediates;
    for (const Line& line : m_lines) {
        if (line.kind != LineKind::Code) continue;
        isa::Decoded d = isa::Decode(m_memory + line.offset, line.length);
        for (int i = 0; i < d.operandCount; ++i) {
            const isa::Operand& op = i == 0 ? d.a : d.b;
            if (op.mode == isa::ModeDirect) direct.push_back(op.field);
            if (op.mode == isa::ModeImmediate) (IsJump(d.cls) ? jumps : immediates).push_back(op.field);
        }
    }
    std::uint32_t lowest = direct.empty() ? 0xFFFFFFFFu : *std::min_element(direct.begin(), direct.end());
    std::vector<std::uint32_t> refs = direct;
    for (std::uint32_t value : immediates)
        if (value >= lowest) refs.push_back(value);
    auto tidy = [limit](std::vector<std::uint32_t>& v) {
        v.erase(std::remove_if(v.begin(), v.end(), [limit](std::uint32_t a) { return a > limit; }), v.end());
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    tidy(jumps);
    tidy(refs);
    bool changed = jumps != m_jumpTargets || refs != m_dataRefs;
    m_jumpTargets = std::move(jumps);
    m_dataRefs = std::move(refs);
    return changed;
}

// Data lines carry their own names; code lines (L_) and zero runs (D_) get a label when the code refers
// to them.
void CDisassembler::NameLines(std::size_t limit) {
    m_names.clear();
    std::unordered_map<std::uint32_t, LineKind> starts;
    for (const Line& line : m_lines) {
        starts.emplace(static_cast<std::uint32_t>(line.offset), line.kind);
        if (line.kind == LineKind::Text || line.kind == LineKind::Bytes)
            m_names[static_cast<std::uint32_t>(line.offset)] = Name('D', line.offset);
    }
    starts.emplace(static_cast<std::uint32_t>(limit), LineKind::Code);
    for (const std::vector<std::uint32_t>* hints : {&m_jumpTargets, &m_dataRefs})
        for (std::uint32_t address : *hints)
            if (auto found = starts.find(address); found != starts.end() && m_names.count(address) == 0)
                m_names[address] = Name(found->second == LineKind::Code ? 'L' : 'D', address);
}

void CDisassembler::PrintLine(const Line& line, std::string& out) const {
    const std::string* name = NameAt(static_cast<std::uint32_t>(line.offset));
    if (name && (line.kind == LineKind::Code || line.kind == LineKind::Zeros)) out += *name + ":\n";
    std::string text;
    const std::uint8_t* bytes = m_memory + line.offset;
    switch (line.kind) {
    case LineKind::Code: Instruction(line.offset, text, line.offset + line.length); break;
    case LineKind::Zeros: text = ".BLOCK " + Decimal(static_cast<std::uint32_t>(line.length)) + " 0"; break;
    case LineKind::Text: {
        std::size_t chars = line.length;
        bool terminated = bytes[chars - 1] == 0;
        if (terminated) --chars;
        text = "DATA " + *name + " byte \"" + std::string(reinterpret_cast<const char*>(bytes), chars) + "\"";
        if (terminated) text += ",0";
        break;
    }
    case LineKind::Bytes:
        text = "DATA " + *name + " byte ";
        for (std::size_t i = 0; i < line.length; ++i) text += (i ? "," : "") + Decimal(bytes[i]);
        break;
    }
    std::string row = "    " + text;
    row.resize(std::max(row.size() + 1, kCommentColumn), ' ');
    char address[24];
    std::snprintf(address, sizeof address, "; %04zX:", line.offset);
    row += address;
    if (line.kind == LineKind::Zeros) {
        row += " " + Decimal(static_cast<std::uint32_t>(line.length)) + " zero bytes";
    } else {
        char hex[4];
        for (std::size_t i = 0; i < line.length; ++i) {
            std::snprintf(hex, sizeof hex, " %02X", bytes[i]);
            row += hex;
        }
    }
    out += row + "\n";
}

std::string CDisassembler::Listing(const std::uint32_t registers[isa::kRegisterCount], const char* title) {
    // Does the register block describe the assembler's own layout? Then D and S follow from rb and N.
    const std::uint64_t n = m_size;
    const std::uint64_t rb = registers[isa::RB];
    const std::uint64_t rs = registers[isa::RS];
    bool zeroRegisters = registers[isa::RP] == 0 && registers[isa::RF] == 0 && registers[isa::R0] == 0 &&
                         registers[isa::R1] == 0 && registers[isa::R2] == 0 && registers[isa::R3] == 0;
    std::uint64_t code = rb >= isa::kStackBaseOffset ? rb - isa::kStackBaseOffset : 0;
    bool laidOut = zeroRegisters && rb >= isa::kStackBaseOffset &&
                   code + isa::kDefaultStackSize + isa::kMemoryPadding <= n &&
                   rs == n - isa::kMemoryPadding + isa::kStackTopOffset &&
                   std::all_of(m_memory + code, m_memory + n, [](std::uint8_t b) { return b == 0; });
    std::uint64_t stack = laidOut ? n - code - isa::kMemoryPadding : 0;
    std::size_t limit = laidOut ? static_cast<std::size_t>(code) : m_size;
    if (limit > kMaxListedBytes) return std::string();

    std::string out = "; VAsm listing";
    if (title) out += std::string(" of ") + title;
    char summary[160];
    std::snprintf(summary, sizeof summary, "\n; %zu bytes of code and data, memory %llu bytes\n", limit,
                  static_cast<unsigned long long>(n));
    out += summary;
    if (!laidOut) {
        out += "; the register block (";
        for (int i = 0; i < isa::kRegisterCount; ++i)
            out += std::string(i ? " " : "") + isa::kRegisterNames[i] + "=" + Decimal(registers[i]);
        out += ") or the stack area does not follow the assembler's layout:\n"
               "; reassembling this listing gives the same bytes but another register block and size\n";
    }
    if (stack > isa::kDefaultStackSize) out += ".STACK " + Decimal(static_cast<std::uint32_t>(stack)) + "\n";

    // Lay out, learn the addresses the code uses, and lay out again until they settle.
    m_names.clear();
    m_jumpTargets.clear();
    m_dataRefs.clear();
    LayOut(limit);
    for (int pass = 0; pass < 3 && CollectHints(limit); ++pass) LayOut(limit);
    NameLines(limit);
    for (const Line& line : m_lines) PrintLine(line, out);
    const std::string* endName = NameAt(static_cast<std::uint32_t>(limit));
    if (endName) out += *endName + ":\n";
    return out;
}
