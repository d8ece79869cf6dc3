// Measures the interpreter on small VAsm kernels and prints millions of executed instructions per
// second. Build a Release tree for meaningful figures.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "asm/Assembler.h"
#include "util/MemoryStream.h"
#include "vm/VirtualMachine.h"

namespace {

struct Kernel {
    const char* name;
    const char* source;
};

// A tight integer loop: 4 instructions per turn.
const char kLoop[] =
    "    LD int r0,0\n"
    "loop:\n"
    "    CAL int ADD r0,1\n"
    "    CAL int ADD r1,r0\n"
    "    CMP int r0,5000000\n"
    "    JPC B loop\n"
    "    EXIT\n";

// Calls and returns with a push and a pop in the callee.
const char kCalls[] =
    "    LD int r0,0\n"
    "loop:\n"
    "    CALL sub\n"
    "    CAL int ADD r0,1\n"
    "    CMP int r0,2000000\n"
    "    JPC B loop\n"
    "    EXIT\n"
    "sub:\n"
    "    PUSH r0\n"
    "    CAL int MUL r0,3\n"
    "    POP r0\n"
    "    RET\n";

// String appends through the services; the string starts afresh every 1000 appends.
const char kStrings[] =
    "    LD int r0,0\n"
    "fresh:\n"
    "    IN r1,2\n"
    "    LD int r2,0\n"
    "append:\n"
    "    LD dword r3,r1\n"
    "    LD dword r2,piece\n"
    "    IN r3,6\n"
    "    CAL int ADD r0,1\n"
    "    CMP int r0,1000000\n"
    "    JPC AE done\n"
    "    LD dword r3,r0\n"
    "    CAL int MOD r3,1000\n"
    "    CMP int r3,0\n"
    "    JPC NZ append\n"
    "    LD dword r3,r1\n"
    "    IN r3,8\n"
    "    JMP fresh\n"
    "done:\n"
    "    EXIT\n"
    "DATA piece char \"abc\",0\n";

bool Assemble(VirtualMachine& vm, const char* source) {
    CMemoryStream text;
    text.Write(source, int(std::strlen(source)));
    text.Seek(0, 0);
    CAssembler assembler;
    if (assembler.Assemble(vm, text) != 0) {
        std::printf("  assembly failed: %s\n", assembler.Message());
        return false;
    }
    return true;
}

void Measure(const Kernel& kernel) {
    VirtualMachine vm;
    if (!Assemble(vm, kernel.source)) return;
    vm.Reset();
    uint64_t steps = 0;
    auto start = std::chrono::steady_clock::now();
    while (vm.StopCode() == 0) {
        vm.Step();
        ++steps;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-28s %12llu instructions %8.3f s %9.1f M instructions/s%s\n", kernel.name,
                static_cast<unsigned long long>(steps), seconds, double(steps) / seconds / 1e6,
                vm.StopCode() == 1 ? "" : "  (stopped by an error)");
}

}  // namespace

int main() {
    const Kernel kernels[] = {
        {"tight integer loop", kLoop},
        {"calls and returns", kCalls},
        {"string appends", kStrings},
    };
    for (const auto& k : kernels) Measure(k);
    return 0;
}
