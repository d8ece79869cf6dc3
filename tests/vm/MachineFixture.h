// Helpers for machine tests: a program built from encoded instructions, and the two global output
// streams captured into strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "util/GlobalStreams.h"
#include "util/MemoryStream.h"
#include "vm/InstructionSet.h"
#include "vm/VirtualMachine.h"

// Appends instructions one after another; each call returns the address the instruction starts at.
class Code {
public:
    uint32_t Here() const { return uint32_t(bytes.size()); }
    uint32_t Bare(uint8_t opcode) { return Put(isa::EncodeBare(m_buf, opcode)); }
    uint32_t One(isa::OpClass cls, isa::Operand x) { return Put(isa::EncodeOne(m_buf, cls, x)); }
    uint32_t Jpc(unsigned condition, isa::Operand target) { return Put(isa::EncodeJpc(m_buf, condition, target)); }
    uint32_t Two(isa::OpClass cls, unsigned low, isa::Operand a, isa::Operand b, unsigned op = 0) {
        return Put(isa::EncodeTwo(m_buf, cls, low, a, b, op));
    }
    uint32_t Ld(unsigned type, isa::Operand a, isa::Operand b) { return Two(isa::ClassLd, type, a, b); }
    uint32_t Cal(unsigned type, unsigned op, isa::Operand a, isa::Operand b) { return Two(isa::ClassCal, type, a, b, op); }
    uint32_t Cmp(unsigned type, isa::Operand a, isa::Operand b) { return Two(isa::ClassCmp, type, a, b); }
    uint32_t In(isa::Operand a, uint32_t service) { return Two(isa::ClassIn, 0, a, isa::Imm(service)); }
    uint32_t Out(uint32_t port, isa::Operand v) { return Two(isa::ClassOut, 0, isa::Imm(port), v); }
    uint32_t Exit() { return Bare(isa::kOpExit); }

    std::vector<uint8_t> bytes;

private:
    uint32_t Put(unsigned n) {
        uint32_t at = Here();
        bytes.insert(bytes.end(), m_buf, m_buf + n);
        return at;
    }
    uint8_t m_buf[isa::kMaxInstructionLength] = {};
};

// Loads code into a machine laid out as the assembler lays it out: stack behind the code.
inline void LoadLikeAssembler(VirtualMachine& vm, const Code& code, uint32_t stack = isa::kDefaultStackSize) {
    uint32_t d = code.Here();
    std::vector<uint8_t> image(code.bytes);
    image.resize(d + stack + isa::kMemoryPadding);
    uint32_t regs[8] = {0, 0, d + stack + isa::kStackTopOffset, d + isa::kStackBaseOffset, 0, 0, 0, 0};
    ASSERT_EQ(0, vm.Load(uint32_t(image.size()), image.data(), regs));
}

// Redirects g_consoleOut and g_diagOut into memory for the life of the object.
class CapturedOutput {
public:
    CapturedOutput() {
        g_consoleOut.SetRedirect(&m_out);
        g_diagOut.SetRedirect(&m_diag);
    }
    ~CapturedOutput() {
        g_consoleOut.SetRedirect(nullptr);
        g_diagOut.SetRedirect(nullptr);
    }
    std::string Out() const { return std::string(m_out.Data(), m_out.Size()); }
    std::string Diag() const { return std::string(m_diag.Data(), m_diag.Size()); }

private:
    CMemoryStream m_out, m_diag;
};
