// The desktop machine against the embedded machine: the same image stepped on both must end with the same
// registers, memory, output and run error. The programs are random instruction sequences over the shared
// instruction set (the services both machines mean alike), and a table of the stack floor's cases.
#include <string>
#include <vector>

#include "CompiledImage.h"
#include "MachineFixture.h"
#include "RandomConstructs.h"
#include "RandomPrograms.h"
#include "embedded/EmbeddedMachine.h"
#include "vm/ServiceNumbers.h"

using namespace isa;
using random_programs::ProgramGenerator;
using random_programs::RandomProgram;

namespace {

// A plain desktop machine that notes when a program calls a service outside those both machines mean alike:
// the strings (IN 2-13, OUT 1, 2, 10-12, which resolve references by each machine's own rules) and the
// clock (IN 15). A random program may run into such a call through bytes it wrote or jumped into.
class SharedServicesMachine : public VirtualMachine {
public:
    int32_t InputHook(int32_t service) override {
        if ((service >= services::InNewString && service <= services::InSetCharAt) || service == services::InClock)
            leftSharedServices = true;
        return VirtualMachine::InputHook(service);
    }
    void OutputHook(int32_t port, int32_t value) override {
        if (port == services::OutPrintTextLine || port == services::OutPrintText ||
            (port >= services::OutReadInt && port <= services::OutReadFloat)) {
            leftSharedServices = true;
            return;  // nothing is read from the test's own stdin
        }
        VirtualMachine::OutputHook(port, value);
    }
    bool leftSharedServices = false;
};

struct Outcome {
    bool leftSharedServices = false;
    bool stopped = false;
    int32_t error = 0;  // the run error that stopped the run, 0 after EXIT
    std::vector<uint32_t> registers;
    std::vector<uint8_t> memory;
    std::string out;  // the output as the desktop's console shows it
};

// The desktop machine, stepped with Step(): the reference the fast engine is held against too.
Outcome RunDesktop(const std::vector<uint8_t>& memory, const uint32_t* registers, uint64_t maxSteps) {
    SharedServicesMachine vm;
    vm.Load(uint32_t(memory.size()), memory.data(), registers);
    CapturedOutput output;
    for (uint64_t steps = 0; vm.StopCode() == 0 && steps < maxSteps; ++steps) vm.Step();
    Outcome o;
    o.leftSharedServices = vm.leftSharedServices;
    o.stopped = vm.StopCode() != 0;
    o.error = vm.StopCode() == int32_t(kStopError) ? vm.LastError() : 0;
    o.registers.assign(vm.Registers(), vm.Registers() + kRegisterCount);
    o.memory.assign(vm.Memory(), vm.Memory() + vm.Size());
    o.out = output.Out();
    return o;
}

// Output lines joined as the desktop prints them: OUT 3 and OUT 4 add one line each on the embedded machine
// and print the same bytes on the desktop. The run error's own line is left out (the codes are compared).
void AddLine(void* context, const char* text, uint32_t length) {
    static constexpr char kErrorLine[] = "运行错误，错误代码code=";
    const std::string line(text, length);
    if (line.rfind(kErrorLine, 0) != 0) *static_cast<std::string*>(context) += line;
}
void WriteConsole(void* context, const char* text, uint32_t length) { static_cast<std::string*>(context)->append(text, length); }
void ReadLine(void*, char* buffer, uint32_t) { buffer[0] = 0; }
uint32_t Milliseconds(void*) { return 0; }

Outcome RunEmbedded(const std::vector<uint8_t>& memory, const uint32_t* registers, uint64_t maxSteps) {
    std::vector<uint8_t> file(kImageHeaderBytes + memory.size());
    for (int i = 0; i < kRegisterCount; ++i) WriteU32(&file[4 * i], registers[i]);
    WriteU32(&file[kImageRegisterBytes], uint32_t(memory.size()));
    std::copy(memory.begin(), memory.end(), file.begin() + kImageHeaderBytes);
    std::vector<uint8_t> arena(memory.size());
    Outcome o;
    const EmbeddedHost host{&o.out, AddLine, WriteConsole, ReadLine, Milliseconds, nullptr};
    EmbeddedMachine::SetOutputList(&host);
    EmbeddedMachine::ResetStrings();
    EXPECT_EQ(0, EmbeddedMachine::Load(file.data(), uint32_t(file.size()), arena.data(), uint32_t(arena.size())));
    EmbeddedMachine::ClearStop();
    for (uint64_t steps = 0; !EmbeddedMachine::Stopped() && steps < maxSteps; ++steps) EmbeddedMachine::Step();
    o.stopped = EmbeddedMachine::Stopped();
    o.error = EmbeddedMachine::Failed() ? EmbeddedMachine::ErrorCode() : 0;
    for (int i = 0; i < kRegisterCount; ++i) o.registers.push_back(EmbeddedMachine::Register(unsigned(i)));
    o.memory = arena;
    EmbeddedMachine::ReleaseMemory();
    EmbeddedMachine::SetOutputList(nullptr);
    return o;
}

void ExpectSame(const Outcome& desktop, const Outcome& embedded, const std::string& what) {
    EXPECT_EQ(desktop.stopped, embedded.stopped) << what;
    EXPECT_EQ(desktop.error, embedded.error) << what;
    EXPECT_EQ(desktop.registers, embedded.registers) << what;
    EXPECT_EQ(desktop.out, embedded.out) << what;
    EXPECT_TRUE(desktop.memory == embedded.memory) << what << ": memory differs";
}

TEST(MachinesDifferential, RandomProgramsRunAlikeOnBothMachines) {
    int compared = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        uint32_t registers[kRegisterCount];
        const std::vector<uint8_t> memory = RandomProgram(seed, registers, ProgramGenerator::Services::Shared);
        const Outcome desktop = RunDesktop(memory, registers, 20000);
        if (desktop.leftSharedServices) continue;
        ExpectSame(desktop, RunEmbedded(memory, registers, 20000), "seed " + std::to_string(seed));
        if (::testing::Test::HasFailure()) return;
        compared += desktop.stopped;
    }
    EXPECT_GT(compared, 2000) << "most random programs end within the shared services";
}

// Random BASIC programs of FOR, DO, EXIT, ELSEIF, SELECT CASE, CONST, ^ and DATA/READ/RESTORE on numbers, built
// by the compiler and the assembler: the same image gives the same output, run error, registers and memory on
// both machines.
TEST(MachinesDifferential, RandomProgramsOfTheAddedStatementsRunAlike) {
    int compared = 0, endedAtExit = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        const std::string source = random_programs::ConstructGenerator(seed).Program();
        std::vector<uint8_t> memory;
        uint32_t registers[kRegisterCount];
        ASSERT_TRUE(CompileBasicImage(source, memory, registers)) << "seed " << seed << ":\n" << source;
        const Outcome desktop = RunDesktop(memory, registers, 2000000);
        ASSERT_FALSE(desktop.leftSharedServices) << "seed " << seed << ":\n" << source;
        ExpectSame(desktop, RunEmbedded(memory, registers, 2000000), "seed " + std::to_string(seed) + ":\n" + source);
        if (::testing::Test::HasFailure()) return;
        compared += desktop.stopped;
        endedAtExit += desktop.stopped && desktop.error == 0;
    }
    EXPECT_EQ(compared, 400) << "every program ends";
    // The others stop at a READ past the last item, alike too.
    EXPECT_GT(endedAtExit, 150) << endedAtExit << " programs ran to their end";
}

// The stack floor's rule on both machines, rb 200 and rs 600 unless a case says otherwise: what stops the run
// (0: it ends with EXIT) and where rs ends.
TEST(MachinesDifferential, TheStackFloorHoldsAlikeOnBothMachines) {
    struct Case {
        const char* what;
        void (*emit)(Code&);
        int32_t error;
        uint32_t rs, rb = 200;
    };
    const Case cases[] = {
        {"a POP into rs below the floor makes a stack of the program's own",
         [](Code& c) { c.One(ClassPush, Imm(50)); c.One(ClassPop, Reg(RS)); c.One(ClassPush, Imm(7)); }, 0, 600},
        {"an LD into rs below the floor likewise",
         [](Code& c) { c.Ld(Int, Reg(RS), Imm(50)); c.One(ClassPush, Imm(7)); }, 0, 600},
        {"an IN into rs below the floor likewise",
         [](Code& c) { c.Ld(Int, Reg(R3), Imm(50)); c.In(Reg(RS), 20); c.One(ClassPush, Imm(7)); }, 0, 600},
        {"a POP ALL that reloads rs below the floor likewise",
         [](Code& c) { c.Bare(kOpPushAll); c.Ld(Int, At(600 - 8), Imm(50)); c.Bare(kOpPopAll);
                       c.One(ClassPush, Imm(7)); }, 0, 600},
        {"loading rs back at the floor guards it again",
         [](Code& c) { c.Ld(Int, Reg(RS), Imm(50)); c.Ld(Int, Reg(RS), Imm(200)); c.One(ClassPush, Imm(1));
                       c.One(ClassPush, Imm(2)); }, ErrStackSlot, 200},
        {"arithmetic that brings rs back to the floor guards it again",
         [](Code& c) { c.Ld(Int, Reg(RS), Imm(50)); c.Cal(Int, OpAdd, Reg(RS), Imm(150)); c.One(ClassPush, Imm(1));
                       c.One(ClassPush, Imm(2)); }, ErrStackSlot, 200},
        {"CAL lowering rs from just below the floor overflows",
         [](Code& c) { c.One(ClassPush, Imm(1)); c.Cal(Int, OpAdd, Reg(RS), Imm(uint32_t(-8))); }, ErrStackSlot, 200},
        {"CAL lowering rs from above the floor to below it overflows",
         [](Code& c) { c.Cal(Int, OpAdd, Reg(RS), Imm(uint32_t(-16))); }, ErrStackSlot, 208},
        {"a push at the floor fits, the next one overflows",
         [](Code& c) { c.One(ClassPush, Imm(1)); c.One(ClassPush, Imm(2)); }, ErrStackSlot, 200},
        {"a CALL below the floor overflows with 1005",
         [](Code& c) { c.One(ClassPush, Imm(1)); c.One(ClassCall, Imm(0)); }, ErrCall, 200},
        {"an image that starts below its floor runs on a stack of its own until rs is loaded at the floor",
         [](Code& c) { c.One(ClassPush, Imm(1)); c.Ld(Int, Reg(RS), Imm(200)); c.One(ClassPush, Imm(2));
                       c.One(ClassPush, Imm(3)); }, ErrStackSlot, 100},
        {"an image without a floor (rb 0) pushes down to the bottom of memory",
         [](Code& c) { c.One(ClassPush, Imm(1)); c.One(ClassPush, Imm(2)); }, 0, 200, 0},
    };
    for (const Case& c : cases) {
        Code code;
        c.emit(code);
        code.Exit();
        std::vector<uint8_t> memory(code.bytes);
        memory.resize(700);
        const uint32_t registers[kRegisterCount] = {0, 0, c.rs, c.rb, 0, 0, 0, 0};
        const Outcome desktop = RunDesktop(memory, registers, 100);
        EXPECT_TRUE(desktop.stopped) << c.what;
        EXPECT_EQ(c.error, desktop.error) << c.what;
        ExpectSame(desktop, RunEmbedded(memory, registers, 100), c.what);
    }
}

}  // namespace
