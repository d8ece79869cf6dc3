#pragma once
// Shared helpers of the assembler tests: assemble a text held in memory and look at what the machine got.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "asm/Assembler.h"
#include "util/MemoryStream.h"
#include "vm/VirtualMachine.h"

struct Assembled {
    int result = 0;
    std::string message;
    std::vector<std::uint8_t> code;  // the machine's memory below D (rb - 2) after a successful load
    std::uint32_t registers[8] = {};
    std::uint32_t size = 0;
};

inline Assembled AssembleText(CAssembler& assembler, const std::string& text) {
    CMemoryStream input;
    input.Write(text.data(), static_cast<int>(text.size()));
    input.Seek(0, 0);
    VirtualMachine machine;
    Assembled out;
    out.result = assembler.Assemble(machine, input);
    out.message = assembler.Message();
    if (out.result == 0) {
        out.size = machine.Size();
        for (int i = 0; i < 8; ++i) out.registers[i] = machine.InitialRegisters()[i];
        std::uint32_t d = out.registers[isa::RB] - 2;
        out.code.assign(machine.Memory(), machine.Memory() + d);
    }
    return out;
}

inline Assembled AssembleText(const std::string& text) {
    CAssembler assembler;
    return AssembleText(assembler, text);
}

// Bytes written as hexadecimal pairs: "14 02 04".
inline std::vector<std::uint8_t> Bytes(const std::string& hex) {
    std::vector<std::uint8_t> out;
    unsigned value = 0;
    int consumed = 0;
    for (const char* p = hex.c_str(); std::sscanf(p, "%2x%n", &value, &consumed) == 1; p += consumed)
        out.push_back(static_cast<std::uint8_t>(value));
    return out;
}

inline std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string s;
    char b[4];
    for (std::uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%s%02X", s.empty() ? "" : " ", v);
        s += b;
    }
    return s;
}
