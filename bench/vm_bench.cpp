// Measures the machine and prints millions of executed instructions per second: the plain interpreter
// (Step) and the fast engine (Execute) on small VAsm kernels, the fast engine on the kit's benchmark
// programs (bench/programs/*.bas, compiled here), and string allocation. Build a Release tree for
// meaningful figures.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "asm/Assembler.h"
#include "basic/BasicCompiler.h"
#include "util/GlobalStreams.h"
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

bool Assemble(VirtualMachine& vm, const std::string& source) {
    CMemoryStream text;
    text.Write(source.data(), int(source.size()));
    text.Seek(0, 0);
    CAssembler assembler;
    if (assembler.Assemble(vm, text) != 0) {
        std::printf("  assembly failed: %s\n", assembler.Message());
        return false;
    }
    return true;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Print(const char* name, const char* engine, uint64_t steps, double seconds, const VirtualMachine& vm) {
    std::printf("%-22s %-6s %12llu instructions %8.3f s %9.1f M instructions/s%s\n", name, engine,
                static_cast<unsigned long long>(steps), seconds, double(steps) / seconds / 1e6,
                vm.StopCode() == 1 ? "" : "  (stopped by an error)");
}

// The measured runs, kept out of line so that valgrind can count them alone, without the compile and assembly
// before them (bench/vm_count_compare.sh: callgrind --toggle-collect='*Measured*').
__attribute__((noinline)) uint64_t MeasuredPlainRun(VirtualMachine& vm) {
    uint64_t steps = 0;
    while (vm.StopCode() == 0) {
        vm.Step();
        ++steps;
    }
    return steps;
}

__attribute__((noinline)) uint64_t MeasuredFastRun(VirtualMachine& vm) {
    uint64_t steps = 0;
    while (vm.StopCode() == 0) steps += vm.Execute(UINT64_MAX);
    return steps;
}

__attribute__((noinline)) void MeasuredAllocations(StringTable& strings, int count) {
    for (int i = 0; i < count; ++i) strings.Allocate();
}

// A kernel on both engines; the plain count is the reference for the fast one's.
void Measure(const Kernel& kernel) {
    VirtualMachine vm;
    if (!Assemble(vm, kernel.source)) return;
    vm.Reset();
    auto start = std::chrono::steady_clock::now();
    const uint64_t steps = MeasuredPlainRun(vm);
    Print(kernel.name, "plain", steps, SecondsSince(start), vm);
    vm.Reset();
    start = std::chrono::steady_clock::now();
    const uint64_t fast = MeasuredFastRun(vm);
    Print(kernel.name, "fast", fast, SecondsSince(start), vm);
}

// A BASIC benchmark program compiled and run on the fast engine; its output is dropped. The count is the
// instructions the program executes as written (a fused run counts each of its instructions).
void MeasureProgram(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream source;
    source << file.rdbuf();
    const std::string text = source.str();
    CMemoryStream in, vasm;
    in.Write(text.data(), int(text.size()));
    in.Seek(0, 0);
    BasicCompiler compiler;
    if (compiler.compile(&in, &vasm) != 1) {
        std::printf("%s: does not compile\n", path.filename().c_str());
        return;
    }
    VirtualMachine vm;
    if (!Assemble(vm, std::string(vasm.Data(), vasm.Size()))) return;
    CMemoryStream output;
    g_consoleOut.SetRedirect(&output);
    vm.Reset();
    const auto start = std::chrono::steady_clock::now();
    const uint64_t steps = MeasuredFastRun(vm);
    const double seconds = SecondsSince(start);
    g_consoleOut.SetRedirect(nullptr);
    Print(path.stem().c_str(), "fast", steps, seconds, vm);
}

// IN 2 without freeing: the table finds the lowest free slot in O(log blocks), so twice the strings take
// about twice the time.
void MeasureStringAllocation(int count) {
    VirtualMachine vm;
    if (!Assemble(vm, "EXIT\n")) return;
    StringTable& strings = *vm.Strings();
    const auto start = std::chrono::steady_clock::now();
    MeasuredAllocations(strings, count);
    std::printf("%-22s %-6s %12d strings      %8.3f s\n", "string allocation", "", count, SecondsSince(start));
}

// With names, only those parts run (bench/vm_count_compare.sh counts each part on its own).
bool Wanted(int argc, char** argv, const char* name) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

}  // namespace

// vm_bench [PART...]: kernel-loop, kernel-calls, kernel-strings, fib, float, loop, sieve, string-allocation.
int main(int argc, char** argv) {
    const struct {
        const char* part;
        Kernel kernel;
    } kernels[] = {
        {"kernel-loop", {"tight integer loop", kLoop}},
        {"kernel-calls", {"calls and returns", kCalls}},
        {"kernel-strings", {"string appends", kStrings}},
    };
    for (const auto& k : kernels)
        if (Wanted(argc, argv, k.part)) Measure(k.kernel);
    for (const char* name : {"fib", "float", "loop", "sieve"})
        if (Wanted(argc, argv, name))
            MeasureProgram(std::filesystem::path(KESTREL_BENCH_PROGRAMS) / (std::string(name) + ".bas"));
    if (Wanted(argc, argv, "string-allocation"))
        for (int count : {200000, 400000, 800000}) MeasureStringAllocation(count);
    return 0;
}
