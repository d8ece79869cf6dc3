#pragma once
// CDisassembler: prints machine memory as VAsm text that the assembler turns back into the same bytes.
//
// An instruction is printed only when the assembler would write exactly its bytes (a known opcode, a
// register field 0-7 with zero upper bytes, a mode byte without stray bits, a condition 1-6, an
// operation 0-4); every other byte is data. A listing lays out its lines, learns from the code where
// jumps go and which addresses it reads and writes, lays the lines out again so that data starts at
// those addresses, names the lines they reach, and then prints:
//
//   L_0015:                          a label before a code line that something reaches
//       CALL L_0015                  ; 000F: 82 15 00 00 00
//       DATA D_0030 byte "Hi",0      ; data lines name themselves
//       .BLOCK 40 0                  ; runs of four or more zero bytes
//
// Each helper that reads one instruction returns the offset after it, or the offset it was given when
// the bytes there are not an instruction the assembler writes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "vm/InstructionSet.h"

class CDisassembler {
public:
    // A listing covers at most this many bytes of code and data (about 50 bytes of text per byte listed).
    static constexpr std::size_t kMaxListedBytes = std::size_t{1} << 24;

    // memory must outlive the disassembler; limit is where the code ends (an instruction must not run
    // past it), size when omitted.
    CDisassembler(const std::uint8_t* memory, std::size_t size);

    // The instruction at offset in VAsm syntax (no address, no comment) into text; returns the offset
    // after it, or offset when the bytes there are not an instruction (text is then left empty).
    std::size_t Instruction(std::size_t offset, std::string& text, std::size_t limit) const;
    std::size_t Instruction(std::size_t offset, std::string& text) const { return Instruction(offset, text, m_size); }

    // The whole listing of a program image: its register block and memory. When the registers follow the
    // assembler's layout (rp, rf, r0-r3 zero, rb = D + 2, rs = D + S + 2 with S >= 1000, N = D + S + 10,
    // a zero stack area), the listing covers the code and data below D and reassembles to the same
    // image; otherwise it covers all of memory and says that the register block will differ. Empty when
    // more than kMaxListedBytes would have to be listed.
    std::string Listing(const std::uint32_t registers[isa::kRegisterCount], const char* title = nullptr);

private:
    enum class LineKind { Code, Zeros, Text, Bytes };
    struct Line {
        LineKind kind;
        std::size_t offset;
        std::size_t length;
    };

    std::size_t Bare(const isa::Decoded& d, std::size_t offset, std::string& text) const;
    std::size_t One(const isa::Decoded& d, std::size_t offset, std::string& text) const;
    std::size_t Condition(const isa::Decoded& d, std::size_t offset, std::string& text) const;
    std::size_t Two(const isa::Decoded& d, std::size_t offset, std::string& text) const;

    bool OperandText(isa::Operand operand, bool isTarget, std::string& text) const;
    const std::string* NameAt(std::uint32_t address) const;

    void LayOut(std::size_t limit);
    Line DataLine(std::size_t offset, std::size_t limit) const;
    bool CollectHints(std::size_t limit);
    std::size_t NextHint(std::size_t offset, std::size_t limit) const;
    void NameLines(std::size_t limit);
    void PrintLine(const Line& line, std::string& out) const;

    const std::uint8_t* m_memory;
    std::size_t m_size;
    std::vector<Line> m_lines;
    std::unordered_map<std::uint32_t, std::string> m_names;  // line offsets that something reaches
    std::vector<std::uint32_t> m_jumpTargets;  // sorted: where JMP, JPC and CALL go
    std::vector<std::uint32_t> m_dataRefs;     // sorted: [address] operands and immediates that look like them
};
