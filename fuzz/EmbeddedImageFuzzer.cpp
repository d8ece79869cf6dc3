// A hostile program image on the embedded machine: the bytes of a ".bin" file go through the machine's
// load check into memory of exactly N bytes and run for a bounded number of steps, with input lines
// and output lines going nowhere.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "embedded/EmbeddedMachine.h"

namespace {

constexpr uint32_t kMaxFuzzedSize = 1 << 20;  // larger memories only cost time: the same code at every size
constexpr uint32_t kMaxSteps = 50000;

void Discard(void*, const char*, uint32_t) {}
void TypeALine(void*, char* buffer, uint32_t capacity) { std::strncpy(buffer, " 12.5e3 text", capacity - 1); }
uint32_t Clock(void*) { return 0; }

bool StepBudgetSpent(const void* context) {
    uint32_t& steps = *static_cast<uint32_t*>(const_cast<void*>(context));
    return ++steps > kMaxSteps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > kMaxFuzzedSize + 36) return 0;
    static const EmbeddedHost host{nullptr, Discard, Discard, TypeALine, Clock, nullptr};
    EmbeddedMachine::SetOutputList(&host);
    EmbeddedMachine::ResetStrings();
    int64_t memorySize = EmbeddedMachine::ImageMemorySize(data, uint32_t(size));
    if (memorySize < 2) return 0;
    std::unique_ptr<uint8_t[]> memory(new uint8_t[size_t(memorySize)]);
    if (EmbeddedMachine::Load(data, uint32_t(size), memory.get(), uint32_t(memorySize)) != 0) return 0;
    uint32_t steps = 0;
    EmbeddedMachine::RunSteps(StepBudgetSpent, &steps);
    EmbeddedMachine::ReleaseMemory();
    return 0;
}
