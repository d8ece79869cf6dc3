// The fast engine against the plain interpreter: the same program on two machines, one stepped with
// Step(), one run with Execute(), must end with the same registers, memory, strings, output and errors.
// The programs are every program of the kit's tests and examples, and a few thousand random instruction
// sequences that also write into their own code and move the stack about.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "MachineFixture.h"
#include "RandomPrograms.h"
#include "asm/Assembler.h"
#include "vm/DecodedCode.h"

using namespace isa;
using random_programs::RandomProgram;
namespace fs = std::filesystem;

namespace {

// A plain machine whose console lines come from a fixed text, so that both runs read the same input. It
// keeps the machine's own InputHook, so the fast engine makes the pure services itself.
class ScriptedMachine : public VirtualMachine {
public:
    explicit ScriptedMachine(std::string input) : m_input(std::move(input)) { KeepsInputHook(typeid(ScriptedMachine)); }

protected:
    void ReadConsoleLine(char* buffer, int32_t size) override {
        const size_t end = m_input.find('\n', m_at);
        const std::string line = m_input.substr(m_at, end == std::string::npos ? std::string::npos : end - m_at);
        m_at = end == std::string::npos ? m_input.size() : end + 1;
        std::snprintf(buffer, size_t(size), "%s", line.c_str());
    }

private:
    std::string m_input;
    size_t m_at = 0;
};

// The same with a clock that stands still, so that both runs read the same time. Its InputHook is its
// own, so every service is a call of the hook.
class StoppedClockMachine : public ScriptedMachine {
public:
    static constexpr int32_t kClockService = 15;

    using ScriptedMachine::ScriptedMachine;

    int32_t InputHook(int32_t service) override {
        return service == kClockService ? 1000 : VirtualMachine::InputHook(service);
    }
};

struct Outcome {
    bool stopped = false;
    int32_t stopCode = 0;
    std::vector<uint32_t> registers;
    std::vector<uint8_t> memory;
    std::vector<std::string> strings;  // the text of every live string, by slot
    std::string out, diag;
    uint64_t steps = 0;  // instructions run: counted by the stepping loop, reported by Execute()
};

Outcome Capture(VirtualMachine& vm, const CapturedOutput& output) {
    Outcome o;
    o.stopped = vm.StopCode() != 0;
    o.stopCode = vm.StopCode();
    o.registers.assign(vm.Registers(), vm.Registers() + kRegisterCount);
    o.memory.assign(vm.Memory(), vm.Memory() + vm.Size());
    StringTable& strings = *vm.Strings();
    for (int32_t slot = 0; uint32_t(slot) < strings.BlockCount() * StringTable::kBlockSize; ++slot)
        o.strings.push_back(strings.IsLive(-slot) ? std::string(strings.Lookup(-slot).Text()) : "<free>");
    o.out = output.Out();
    o.diag = output.Diag();
    return o;
}

// Loads the same image into two machines of type Machine, steps one and runs the other; false when the
// plain run did not stop within `maxSteps` (then nothing is compared).
template <typename Machine = StoppedClockMachine>
bool RunBoth(const std::vector<uint8_t>& image, const uint32_t* registers, const std::string& input,
             uint64_t maxSteps, Outcome& plain, Outcome& fast) {
    {
        Machine vm(input);
        vm.Load(uint32_t(image.size()), image.data(), registers);
        CapturedOutput output;
        uint64_t steps = 0;
        while (vm.StopCode() == 0 && steps < maxSteps) {
            vm.Step();
            ++steps;
        }
        plain = Capture(vm, output);
        plain.steps = steps;
        if (!plain.stopped) return false;
    }
    Machine vm(input);
    vm.Load(uint32_t(image.size()), image.data(), registers);
    CapturedOutput output;
    const uint64_t steps = vm.Execute(maxSteps * 2);
    fast = Capture(vm, output);
    fast.steps = steps;
    return true;
}

void ExpectSame(const Outcome& plain, const Outcome& fast, const std::string& what) {
    EXPECT_TRUE(fast.stopped) << what << ": the fast engine did not stop";
    EXPECT_EQ(plain.stopCode, fast.stopCode) << what;
    EXPECT_EQ(plain.registers, fast.registers) << what;
    EXPECT_EQ(plain.out, fast.out) << what;
    EXPECT_EQ(plain.diag, fast.diag) << what;
    EXPECT_EQ(plain.strings, fast.strings) << what;
    EXPECT_TRUE(plain.memory == fast.memory) << what << ": memory differs";
}

TEST(Differential, RandomProgramsRunAlikeOnBothEngines) {
    int compared = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        uint32_t registers[kRegisterCount];
        const std::vector<uint8_t> image = RandomProgram(seed, registers);
        Outcome plain, fast;
        // Half on a machine whose services are all hook calls, half on one whose pure services the
        // engine makes itself (the programs read no clock).
        const bool ran = seed % 2 == 0 ? RunBoth<StoppedClockMachine>(image, registers, "12\nabc\n", 20000, plain, fast)
                                       : RunBoth<ScriptedMachine>(image, registers, "12\nabc\n", 20000, plain, fast);
        if (!ran) continue;
        ExpectSame(plain, fast, "seed " + std::to_string(seed));
        if (::testing::Test::HasFailure()) return;
        ++compared;
    }
    EXPECT_GT(compared, 2000) << "most random programs end";
}

// A loop that rewrites the instruction it runs next: the fast engine must see the new bytes every turn.
TEST(Differential, CodeThatRewritesItselfInALoop) {
    Code code;
    code.Ld(Int, Reg(R1), Imm(0));
    const uint32_t loop = code.Here();
    const uint32_t patched = loop + 10 + 10;  // the CAL below; its immediate is rewritten each turn
    code.Ld(Int, Reg(R0), Imm(patched + 6));
    code.Ld(Int, AtReg(R0), Reg(R1));
    code.Cal(Int, OpAdd, Reg(R2), Imm(0));
    code.Cal(Int, OpAdd, Reg(R1), Imm(1));
    code.Cmp(Int, Reg(R1), Imm(50));
    code.Jpc(2, Imm(loop));
    code.Out(3, Reg(R2));
    code.Exit();
    uint32_t registers[kRegisterCount] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> image(code.bytes);
    image.resize(image.size() + 100);
    Outcome plain, fast;
    ASSERT_TRUE(RunBoth(image, registers, "", 10000, plain, fast));
    EXPECT_EQ(plain.out, "1225") << "0 + 1 + ... + 49";
    ExpectSame(plain, fast, "self-rewriting loop");
}

// ---- the kit's programs -----------------------------------------------------------------------------

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stdin: lines of a test program, as the program runner feeds them.
std::string InputOf(const std::string& text) {
    std::istringstream lines(text);
    std::string line, input;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t at = line.find("stdin: ");
        if (at != std::string::npos && line.find("stdin raw: ") == std::string::npos) input += line.substr(at + 7) + "\n";
    }
    return input;
}

// Loads a program into a scratch machine and takes its image and registers: a .cod is assembled, a .bas
// built with `kestrel --build` into the scratch folder.
bool ImageOf(const fs::path& program, const fs::path& scratch, std::vector<uint8_t>& image, uint32_t* registers) {
    fs::path loadable = program;
    if (program.extension() == ".bas") {
        const fs::path copy = scratch / program.filename();
        fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
        const std::string command = std::string("\"") + KESTREL_BIN_DIR + "/kestrel\" --build \"" + copy.string() +
                                    "\" >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return false;
        loadable = copy;
        loadable.replace_extension(".bin");
    }
    VirtualMachine vm;
    CAssembler assembler;
    if (assembler.Load(vm, loadable.c_str(), loadable.extension() == ".bin") < 0) return false;
    image.assign(vm.Memory(), vm.Memory() + vm.Size());
    std::copy(vm.InitialRegisters(), vm.InitialRegisters() + kRegisterCount, registers);
    return true;
}

TEST(Differential, EveryTestProgramAndExampleRunsAlikeOnBothEngines) {
    const fs::path source = KESTREL_SOURCE_DIR;
    const fs::path scratch = fs::temp_directory_path() / ("kestrel-differential-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    int compared = 0;
    for (const fs::path& folder : {source / "tests/programs", source / "examples"}) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const fs::path program = entry.path();
            if (program.extension() != ".cod" && program.extension() != ".bas") continue;
            const std::string text = Slurp(program);
            if (text.find("expect build: fail") != std::string::npos) continue;
            std::vector<uint8_t> image;
            uint32_t registers[kRegisterCount];
            if (!ImageOf(program, scratch, image, registers)) continue;  // programs that must not load
            Outcome plain, fast;
            // A program that waits for a key (the plain machine reads none) is left out.
            if (!RunBoth(image, registers, InputOf(text), 5'000'000, plain, fast)) continue;
            ExpectSame(plain, fast, program.string());
            // A run that ends without an error takes the fused handlers' common paths only, and those count
            // exactly the instructions they stand for: a handler that ran on past its run would show here.
            if (plain.diag.empty()) {
                EXPECT_EQ(plain.steps, fast.steps) << program.string() << ": instructions counted";
            }
            ++compared;
        }
    }
    fs::remove_all(scratch);
    EXPECT_GT(compared, 30);
}

// Code run across a large memory: the cache of decoded ops stays bounded (it starts afresh past its
// limit) and the run ends as the plain one does.
TEST(Differential, ANopSledAcrossALargeMemoryKeepsTheCacheBounded) {
    const uint32_t size = uint32_t(DecodedCode::kMaxPages) * DecodedCode::kPageSize * 2;
    std::vector<uint8_t> image(size, 0);  // byte 0 is NOOP
    Code exit;
    exit.Exit();
    std::copy(exit.bytes.begin(), exit.bytes.end(), image.end() - 16);
    const uint32_t registers[kRegisterCount] = {0, 0, 0, 0, 0, 0, 0, 0};
    Outcome plain, fast;
    ASSERT_TRUE(RunBoth(image, registers, "", size, plain, fast));
    ExpectSame(plain, fast, "NOP sled");

    DecodedCode cache;
    cache.Clear(size);
    for (uint32_t address = 0; address < size; address += DecodedCode::kPageSize) {
        DecodedOp* op = cache.Prepare(address);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->op, FastOp::Undecoded);
        EXPECT_LE(cache.PageCount(), DecodedCode::kMaxPages);
    }
}

}  // namespace
