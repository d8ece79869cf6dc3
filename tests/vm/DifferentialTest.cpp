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
#include "asm/Assembler.h"
#include "vm/DecodedCode.h"

using namespace isa;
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

// ---- random programs ----------------------------------------------------------------------------------

class Random {
public:
    explicit Random(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    uint32_t Below(uint32_t n) { return Next() % n; }
    bool OneIn(uint32_t n) { return Below(n) == 0; }

private:
    uint32_t m_state;
};

// Writes a random program of `count` instructions, mostly in the forms and idioms compiled code uses, with
// a share of odd ones: stores into the program's own code, loads into rs and rp, sub-word types, errors.
class ProgramGenerator {
public:
    static constexpr uint32_t kStack = 256;

    explicit ProgramGenerator(uint32_t seed) : m_random(seed) {}

    std::vector<uint8_t> Generate(int count, uint32_t registers[kRegisterCount]) {
        // A first pass lays the instructions out; jump targets then point at instruction starts.
        for (int pass = 0; pass < 2; ++pass) {
            Random saved = m_random;
            m_code = Code();
            m_starts.clear();
            for (int i = 0; i < count; ++i) {
                m_starts.push_back(m_code.Here());
                Emit();
            }
            m_code.Exit();
            if (pass == 0) {
                m_layout = m_starts;
                m_codeSize = m_code.Here();
                m_random = saved;
            }
        }
        const uint32_t d = m_code.Here() + 16;  // a few data words behind the code
        std::vector<uint8_t> image(m_code.bytes);
        image.resize(d + kStack + kMemoryPadding);
        const uint32_t init[kRegisterCount] = {0, 0, d + kStack + kStackTopOffset, d + kStackBaseOffset, 0, 0, 0, 0};
        std::copy(init, init + kRegisterCount, registers);
        m_size = uint32_t(image.size());
        return image;
    }

private:
    Register GeneralRegister() { return Register(R0 + m_random.Below(4)); }
    Register AnyRegister() { return m_random.OneIn(8) ? Register(m_random.Below(4)) : GeneralRegister(); }
    // An address in the code, the data words, the stack or just past the end of memory.
    uint32_t Address() {
        const uint32_t span = m_codeSize + 16 + kStack + kMemoryPadding + 8;
        return m_random.OneIn(3) ? m_codeSize + m_random.Below(16) : m_random.Below(span);
    }
    // Draws the same random numbers in both passes, so that the second pass lays out what the first did.
    uint32_t Target() {
        const uint32_t pick = m_random.Next();
        const bool wild = m_random.OneIn(20), backward = m_random.OneIn(6);
        if (m_layout.empty() || wild) return pick % (m_codeSize + 40);
        // Mostly forward, so that most programs end.
        const size_t from = backward ? 0 : std::min(m_starts.size() + 1, m_layout.size() - 1);
        return m_layout[from + pick % uint32_t(m_layout.size() - from)];
    }
    Operand Source() {
        switch (m_random.Below(5)) {
        case 0: return Reg(AnyRegister());
        case 1: return AtReg(GeneralRegister());
        case 2: return At(Address());
        default: return Imm(m_random.OneIn(4) ? m_random.Next() : m_random.Below(40) - 8);
        }
    }
    Operand Destination() {
        switch (m_random.Below(4)) {
        case 0: return AtReg(GeneralRegister());
        case 1: return At(Address());
        default: return Reg(m_random.OneIn(10) ? Register(m_random.Below(4)) : GeneralRegister());
        }
    }
    unsigned Type() { return m_random.OneIn(4) ? m_random.Below(6) : unsigned(m_random.OneIn(2) ? Int : Dword); }

    // The compiler's longer idioms, which the fast engine runs as one op each; now and then one is a little off.
    void EmitIdiom() {
        const unsigned type = m_random.OneIn(3) ? unsigned(Float) : unsigned(Int);
        switch (m_random.Below(5)) {
        case 0:  // PUSH x / PUSH y / POP r1 / POP r0 / CAL T op r0,r1, at times with an operand put aside first
            if (m_random.OneIn(3)) m_code.One(ClassPush, Source());
            m_code.One(ClassPush, Source()); m_code.One(ClassPush, Source());
            m_code.One(ClassPop, Reg(R1)); m_code.One(ClassPop, Reg(R0));
            m_code.Cal(type, m_random.Below(5), Reg(m_random.OneIn(8) ? R1 : R0), Reg(R1));
            if (m_random.OneIn(2)) EmitStore(R0);
            break;
        case 1:  // PUSH y / POP r1 / POP r0 / CAL T op r0,r1, often right after a CAL that made y
            if (m_random.OneIn(2)) m_code.Cal(type, m_random.Below(5), Reg(R0), Reg(R1));
            m_code.One(ClassPush, Source()); m_code.One(ClassPop, Reg(R1)); m_code.One(ClassPop, Reg(R0));
            if (m_random.OneIn(3)) {  // y turned from int to float first, as the compiler does
                m_code.Ld(Dword, Reg(R3), Reg(R1));
                m_code.In(Reg(R1), m_random.OneIn(4) ? m_random.Below(14) : 1);
            }
            m_code.Cal(type, m_random.Below(5), Reg(R0), Reg(m_random.OneIn(8) ? R2 : R1));
            if (m_random.OneIn(2)) EmitStore(R0);
            break;
        case 2: {  // PUSH x / POP r3 / LD int r0,variable / LD int [r0],r3
            const uint32_t address = m_random.OneIn(4) ? m_random.Below(m_codeSize + 1) : Address();
            m_code.One(ClassPush, Source()); m_code.One(ClassPop, Reg(R3));
            m_code.Ld(Int, Reg(R0), Imm(address)); m_code.Ld(Int, AtReg(R0), Reg(m_random.OneIn(4) ? R0 : R3));
            break;
        }
        case 3: {  // a compare turned into 0 or 1, tested and branched on; often of two values pushed and popped
            const bool pair = m_random.OneIn(2);
            if (pair) {
                m_code.One(ClassPush, Source()); m_code.One(ClassPush, Source());
                m_code.One(ClassPop, Reg(R1)); m_code.One(ClassPop, Reg(R0));
            }
            const uint32_t at = m_code.Here();
            if (pair) m_code.Cmp(Type(), Reg(R0), Reg(m_random.OneIn(8) ? R2 : R1));
            else m_code.Cmp(Type(), Reg(GeneralRegister()), Source());
            m_code.Jpc(1 + m_random.Below(6), Imm(at + 26));
            m_code.One(ClassPush, Imm(m_random.OneIn(10) ? 2 : 1));
            m_code.One(ClassJmp, Imm(at + 31));
            m_code.One(ClassPush, Imm(0));
            m_code.One(ClassPop, Reg(R3));
            m_code.Cmp(Int, Reg(R3), Imm(0));
            m_code.Jpc(1 + m_random.Below(6), Imm(Target()));
            break;
        }
        default: {  // an array index clamped to its bounds, scaled and added to the array's address
            const uint32_t at = m_code.Here();
            const uint32_t bound = m_random.OneIn(6) ? m_random.Next() : 1 + m_random.Below(12);
            const Register index = m_random.OneIn(2) ? R3 : R1;
            m_code.Cmp(Dword, Reg(index), Imm(bound));
            m_code.Jpc(kFlagBelow, Imm(at + 26));
            m_code.Ld(Int, Reg(index), Imm(bound - 1));
            m_code.Ld(Int, Reg(R0), Imm(m_codeSize + m_random.Below(16)));
            m_code.Cal(Int, OpMul, Reg(index), Imm(4));
            m_code.Cal(Int, OpAdd, Reg(R0), Reg(index));
            if (m_random.OneIn(2)) m_code.Ld(Int, AtReg(R0), Reg(R2));
            else m_code.One(ClassPush, AtReg(R0));
            break;
        }
        }
    }

    // PUSH result / POP r3 / LD int r0,variable / LD int [r0],r3: a result stored into a variable; at times
    // followed by a JMP, as the last statement of a loop's body is, and at times stored into that JMP.
    void EmitStore(Register result) {
        const uint32_t at = m_code.Here();
        const bool jumps = m_random.OneIn(3);
        uint32_t address = m_random.OneIn(4) ? m_random.Below(m_codeSize + 1) : Address();
        if (jumps && m_random.OneIn(4)) address = at + 28 + m_random.Below(6);
        m_code.One(ClassPush, Reg(result)); m_code.One(ClassPop, Reg(R3));
        m_code.Ld(Int, Reg(R0), Imm(address)); m_code.Ld(Int, AtReg(R0), Reg(R3));
        if (jumps) m_code.One(ClassJmp, Imm(Target()));
    }

    void Emit() {
        if (m_random.OneIn(5)) return EmitIdiom();
        switch (m_random.Below(16)) {
        case 0: m_code.One(ClassPush, Source()); m_code.One(ClassPop, Reg(GeneralRegister())); break;
        case 1:
            m_code.One(ClassPush, Source()); m_code.One(ClassPush, Source());
            m_code.One(ClassPop, Reg(GeneralRegister())); m_code.One(ClassPop, Reg(GeneralRegister()));
            break;
        case 2: m_code.Cmp(Type(), Reg(GeneralRegister()), Source()); m_code.Jpc(1 + m_random.Below(6), Imm(Target())); break;
        case 3: {
            const uint32_t address = m_random.OneIn(3) ? m_random.Below(m_codeSize + 1) : Address();
            m_code.Ld(Int, Reg(R0), Imm(address));
            m_code.Ld(Int, AtReg(R0), Reg(GeneralRegister()));
            break;
        }
        case 4: m_code.Ld(Type(), Destination(), Source()); break;
        case 5: m_code.Cal(Type(), m_random.Below(6), Destination(), Source()); break;
        case 6: m_code.One(ClassPush, Source()); break;
        case 7: m_code.One(ClassPop, m_random.OneIn(6) ? Destination() : Reg(GeneralRegister())); break;
        case 8: m_code.One(m_random.OneIn(3) ? ClassCall : ClassJmp, m_random.OneIn(8) ? Source() : Imm(Target())); break;
        case 9: m_code.Bare(m_random.OneIn(2) ? kOpRet : (m_random.OneIn(2) ? kOpPushAll : kOpPopAll)); break;
        case 10: m_code.Cal(Int, m_random.Below(2), Reg(RS), Imm(m_random.OneIn(2) ? -16 : 8)); break;
        case 11: m_code.Ld(Int, Reg(m_random.OneIn(2) ? RS : RB), m_random.OneIn(2) ? Reg(RB) : Imm(Address())); break;
        case 12: m_code.In(m_random.OneIn(5) ? Destination() : Reg(R3), m_random.Below(14)); break;
        case 13: m_code.Out(m_random.OneIn(2) ? 3 : 4, Source()); break;
        case 14: m_code.Cal(Float, m_random.Below(5), Reg(GeneralRegister()), Reg(GeneralRegister())); break;
        default: m_code.Cmp(Type(), Reg(GeneralRegister()), Source()); break;
        }
    }

    Random m_random;
    Code m_code;
    std::vector<uint32_t> m_starts, m_layout;
    uint32_t m_codeSize = 0;
    uint32_t m_size = 0;
};

TEST(Differential, RandomProgramsRunAlikeOnBothEngines) {
    int compared = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        ProgramGenerator generator(seed);
        uint32_t registers[kRegisterCount];
        const std::vector<uint8_t> image = generator.Generate(12 + int(seed % 40), registers);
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
