#pragma once
// CAssembler: turns VAsm text into a program image in two passes and loads it into a machine.
//
// The first pass reads the text line by line, encodes every instruction and data item at the location
// counter and records each use of a name (a fixup); the second pass writes every name's position into
// the fields that used it. The stack area follows the code (N = D + S + 10) and the image with its
// register block goes to VirtualMachine::Load. The first error ends the assembly; the message then
// names the line it was found in.
//
// Results: 0 assembled and loaded; 1 (Load only) a program image file was loaded;
//   -1 a label or variable defined twice, or Load could not open or load the file;
//   -2 a typed instruction without its type word; -3 an operand, condition, data value or token that
//   cannot be read; -4 an unknown instruction; -5 a name used but never defined; -6 the image (or the
//   text: more than kMaxProgramTextSize bytes or kMaxProgramTextLines lines) is too large or the machine
//   refused it; -7 the stop check asked the assembly to end.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "asm/LineTokenizer.h"
#include "util/SymbolTable.h"
#include "vm/InstructionSet.h"

class CStream;
class VirtualMachine;

class CAssembler : public CLineTokenizer {
public:
    // No image, text or stack may make the machine's memory larger than this.
    static constexpr std::uint32_t kMaxMemorySize = std::uint32_t{1} << 28;
    static constexpr std::int32_t kMaxLineMessage = 1023;
    // Characters of one source line; the rest of a longer line is skipped and the line refused.
    static constexpr std::size_t kMaxLineLength = 65535;

    CAssembler() = default;

    // Asked before every line; when it answers true the assembly ends (-7). A host that stops at a signal sets it.
    void SetStopCheck(bool (*stopRequested)()) { m_stopRequested = stopRequested; }

    // Loads the file at path into machine: a program image file when isImage is set (result 1), else
    // VAsm text that is assembled (the result of Assemble). -1 when the file cannot be opened or the
    // image cannot be loaded.
    int Load(VirtualMachine& machine, const char* path, int isImage);
    // Assembles the text readable from input into machine: 0, or a negative result (see above).
    int Assemble(VirtualMachine& machine, CStream& input);

    // "<line message> in line <n>" of the last assembly; empty before the first one.
    const char* Message() const { return m_message.c_str(); }
    // The line message alone ("Load OK", or the error).
    const std::string& LineMessage() const { return m_lineMessage; }

    // Where the text's lines went, for line maps and diagnostics. Lines are counted as they are read
    // (a .LINE directive does not change them), from 1.
    // The location counter at the start of each line read by the last assembly.
    const std::vector<std::uint32_t>& LineAddresses() const { return m_lineAddresses; }
    // The line the last assembly failed in: the line being read, or for a name never defined the line
    // that used it; 0 when the failure belongs to no line (the finished program is too large).
    int FailedLine() const { return m_failedLine; }
    // Every label and DATA variable of the last assembly with its position (names as written), for the
    // debugger's labels and variables.
    const std::unordered_map<std::string, std::int32_t>& LabelPositions() const { return m_labelIndex; }
    // The name that was used but never defined, when that ended the last assembly.
    const std::string& UndefinedName() const { return m_undefinedName; }

    // The image of the last successful assembly (code, data and the zero-filled stack area) and its
    // initial registers rp, rf, rs, rb, r0..r3.
    const std::vector<std::uint8_t>& Image() const { return m_image; }
    const std::uint32_t* Registers() const { return m_registers; }
    std::uint32_t StackSize() const { return m_stackSize; }

private:
    // An operand as the text wrote it: its mode and field for the encoder, and the name whose position
    // fills the field once every name is known.
    struct SourceOperand {
        isa::Operand encoded;
        std::string name;   // the name used, empty when none
    };

    void Begin();
    int CheckTextBounds();
    bool ReadLine(CStream& input, std::string& line, bool& tooLong);
    int ProcessLine(bool tooLong);
    int DefineLabel();
    int Directive();
    int Instruction();
    int Data();
    int DataValue(int& t);
    int Bare(isa::OpClass cls);
    int Typed(isa::OpClass cls, const char* mnemonic);
    int Cal();
    int TypedTwo(isa::OpClass cls, const char* mnemonic, int t, unsigned operation);
    int PushPop(isa::OpClass cls);
    int OneOperand(isa::OpClass cls);
    int Jpc();
    int TwoPlain(isa::OpClass cls);
    int Block();
    int Stack();
    int ResolveFixups();
    int LineHolding(std::uint32_t position) const;
    int FinishAndLoad(VirtualMachine& machine);

    int ReadOperand(int t, SourceOperand& operand) const;
    int ReadOneOperand(int t);
    int ReadTwoOperands(int t);

    void AppendInstruction(const std::uint8_t* bytes, unsigned length, isa::Shape shape, int operandCount);
    void AppendBytes(const std::uint8_t* bytes, std::size_t length);
    void AppendValue(std::uint32_t value, unsigned width);
    std::uint32_t Location() const { return static_cast<std::uint32_t>(m_image.size()); }

    bool DefineName(const char* name);
    int TypeWord(int t) const;
    const std::string& Upper(int t);

    int Fail(int result, const char* format, ...) __attribute__((format(printf, 3, 4)));

    CSymbolTable m_labels;   // every label and DATA variable with its position, in order of definition
    CSymbolTable m_fixups;   // every use of a name with the position of the field it fills
    std::unordered_map<std::string, std::int32_t> m_labelIndex;  // name -> its (only) position
    std::vector<std::uint8_t> m_image;                             // its size is the location counter
    std::uint32_t m_stackSize = isa::kDefaultStackSize;
    std::uint32_t m_registers[isa::kRegisterCount] = {};
    std::int32_t m_lineCounter = 1;
    // Type code of the current LD, CMP, CAL or DATA line, 0 on every other line; only DATA reads it, for the
    // width of its numbers (-1 there when the type word is none of the five, as in the compiler's "char").
    int m_dataType = 0;
    SourceOperand m_operands[2];  // the operands of the current instruction, as read
    std::string m_upper[2];       // upper-case copies of the texts of tokens 0 and 1
    std::string m_upperScratch;
    std::string m_lineMessage;
    std::string m_message;
    std::vector<std::uint32_t> m_lineAddresses;
    int m_failedLine = 0;
    std::string m_undefinedName;
    std::size_t m_textBytes = 0;  // bytes read by the current assembly
    bool (*m_stopRequested)() = nullptr;
};
