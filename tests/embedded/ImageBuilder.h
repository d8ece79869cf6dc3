// Small program images for the embedded machine's tests, laid out as the assembler lays them:
// code from address 0, then the stack area.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "vm/InstructionSet.h"

struct ImageBuilder {
    std::vector<uint8_t> code;

    void Two(isa::OpClass cls, unsigned low, isa::Operand a, isa::Operand b, unsigned op = 0) {
        uint8_t bytes[isa::kMaxInstructionLength];
        code.insert(code.end(), bytes, bytes + isa::EncodeTwo(bytes, cls, low, a, b, op));
    }
    void One(isa::OpClass cls, isa::Operand x) {
        uint8_t bytes[isa::kMaxInstructionLength];
        code.insert(code.end(), bytes, bytes + isa::EncodeOne(bytes, cls, x));
    }
    void Out(uint32_t port, isa::Operand value) { Two(isa::ClassOut, 0, isa::Imm(port), value); }
    void Exit() { code.push_back(isa::kOpExit); }

    // The image file's bytes: registers, N and memory, with a stack area of `stack` bytes.
    std::vector<uint8_t> Image(uint32_t stack = 64) const {
        uint32_t d = uint32_t(code.size());
        uint32_t size = d + stack + 10;
        uint32_t registers[8] = {0, 0, d + stack + 2, d + 2, 0, 0, 0, 0};
        std::vector<uint8_t> file(36 + size, 0);
        for (int i = 0; i < 8; ++i) isa::WriteU32(&file[4 * i], registers[i]);
        isa::WriteU32(&file[32], size);
        std::copy(code.begin(), code.end(), file.begin() + 36);
        return file;
    }
};

// An image file in the temporary folder, removed with the object.
class TemporaryImage {
public:
    explicit TemporaryImage(const char* tag)
        : m_path((std::filesystem::temp_directory_path() / (std::string(tag) + "-" + std::to_string(getpid()) + ".bin")).string()) {}
    ~TemporaryImage() { std::filesystem::remove(m_path); }

    const std::string& Write(const std::vector<uint8_t>& bytes) {
        std::ofstream(m_path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return m_path;
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
