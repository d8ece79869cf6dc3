// embedded_console_run IMG: a program image on the embedded machine, its output as the desktop's console shows
// it, for the program tests marked `run: both` (ProgramRunner.cpp), which hold it to the same expectations as
// `gantry --console`.
//
// The output list's lines are written to stdout as they stand, without a line end of their own: OUT 1 adds its
// "\r\n" as a line, OUT 3 and OUT 4 add theirs as the desktop prints them, so the bytes are the desktop's. OUT 0
// goes to stdout too; line input comes from stdin without its line feed. A run error's line goes to stderr.
// Exit status 0 after EXIT, 1 after a run error, 254 when the machine refuses the image (as gantry).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "embedded/EmbeddedMachine.h"

namespace {

constexpr char kRunErrorLine[] = "运行错误，错误代码code=";

void AddLine(void*, const char* text, uint32_t length) {
    const bool error = length >= sizeof kRunErrorLine - 1 && std::memcmp(text, kRunErrorLine, sizeof kRunErrorLine - 1) == 0;
    std::fwrite(text, 1, length, error ? stderr : stdout);
    if (error) std::fputc('\n', stderr);
}

void WriteConsole(void*, const char* text, uint32_t length) { std::fwrite(text, 1, length, stdout); }

void ReadLine(void*, char* buffer, uint32_t capacity) {
    buffer[0] = 0;
    if (!std::fgets(buffer, int(capacity), stdin)) return;
    size_t n = std::strlen(buffer);
    const bool whole = n > 0 && buffer[n - 1] == '\n';
    if (whole) buffer[--n] = 0;
    for (int c = 0; !whole && c != '\n' && c != EOF;) c = std::fgetc(stdin);  // the rest of a long line
}

uint32_t Milliseconds(void*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: embedded_console_run IMG\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int64_t size = EmbeddedMachine::ImageMemorySize(file.data(), uint32_t(file.size()));
    std::vector<uint8_t> memory(size > 0 ? size_t(size) : 0);
    const EmbeddedHost host{nullptr, AddLine, WriteConsole, ReadLine, Milliseconds, nullptr};
    EmbeddedMachine::SetOutputList(&host);
    EmbeddedMachine::ResetStrings();
    if (EmbeddedMachine::Load(file.data(), uint32_t(file.size()), memory.data(), uint32_t(memory.size())) != 0) return 254;
    EmbeddedMachine::RunSteps(nullptr, nullptr);
    EmbeddedMachine::ReleaseMemory();
    return EmbeddedMachine::Failed() ? 1 : 0;
}
