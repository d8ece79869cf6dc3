// The interpreter: instruction semantics, run-time errors and the decisions on accesses outside memory.
#include <bit>
#include <climits>
#include <cmath>
#include <functional>
#include <cstring>

#include "MachineFixture.h"

using namespace isa;

namespace {

// Builds small programs with Code, loads them into a VirtualMachine, runs them by Step or Run and
// compares registers, memory, stop code and the captured error report with exact values. Several
// tests walk a table and give each row a fresh machine, so a stop code or flag from one row can't
// reach the next. Presets go in after loading, because a load sets the registers itself. Float
// operands travel as raw 32-bit patterns, which the helper here produces. The last test covers the
// stack floor and reloads its machine to change the initial registers.
constexpr uint32_t F(float f) { return std::bit_cast<uint32_t>(f); }

// A machine holding one program; Step() executes from address 0 with the given registers preset.
struct OneStep {
    VirtualMachine vm;
    // Redirects the global streams while the object lives, so error reports land in this string.
    // The redirect is global and is dropped by the destructor, so two of these shouldn't overlap
    // in one test.
    CapturedOutput captured;

    // The loader uses ASSERT_EQ, which on failure returns only from the helper; the calling test
    // would carry on with a machine that has no program.
    void Load(const Code& code) { LoadLikeAssembler(vm, code); }
};

TEST(Interpreter, CompareSetsTheLowThreeFlagBitsByType) {
    // A NaN operand sets equal and below together, and 0.0 equals -0.0 although their bits differ.
    // In the byte row 0x1FF and 0x2FF both reduce to 0xFF, hence equal.
    const struct { unsigned type; uint32_t a, b, flags; } cases[] = {
        {Int, uint32_t(-1), 1, kFlagBelow},
        {Dword, uint32_t(-1), 1, kFlagAbove},
        {Dword, 7, 7, kFlagEqual},
        {Word, 0xFFFF0001, 0x00000002, kFlagBelow},  // only the low 16 bits count
        {Byte, 0x1FF, 0x2FF, kFlagEqual},
        {Float, F(-1.5f), F(0.25f), kFlagBelow},
        {Float, F(NAN), F(1.0f), kFlagEqual | kFlagBelow},
        {Float, F(0.0f), F(-0.0f), kFlagEqual},
        {7, 1, 2, 0},  // not a type: no result bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " a " << c.a << " b " << c.b);
        OneStep m;
        Code code;
        code.Cmp(c.type, Imm(c.a), Imm(c.b));
        m.Load(code);
        // All flag bits start set and the upper half holds a pattern, so the check shows both that
        // CMP clears bits it doesn't set, even for an unknown type, and that it leaves the rest of
        // rf alone.
        m.vm.SetReg(RF, 0xABCD0000u | kFlagMask);
        m.vm.Step();
        EXPECT_EQ(0xABCD0000u | c.flags, m.vm.Reg(RF));
        // A two-operand instruction takes 10 bytes: opcode, mode byte and two 4-byte fields.
        EXPECT_EQ(10u, m.vm.Reg(RP));
    }
}

TEST(Interpreter, ArithmeticByTypeWrapsAndKeepsTheUntouchedBytes) {
    const int32_t kMin = INT_MIN;
    // Narrow types compute in their low bytes and merge the result back: for the word add, 0xFFFF
    // + 1 gives 0x0000 and the upper 0x1234 stays. A failed operation leaves the destination as it
    // was. For float MOD the zero test comes before the refusal of the type, so a divisor of -0.0
    // reports ErrDivideByZero and 2.0 reports ErrFloatModulo. An error of 0 means no stop and no
    // report.
    const struct { const char* name; unsigned type, op; uint32_t dst, src, expected; int error; } cases[] = {
        {"word add wraps low 16 bits only", Word, OpAdd, 0x1234FFFF, 1, 0x12340000, 0},
        {"byte add wraps low byte only", Byte, OpAdd, 0xAAAA01FF, 2, 0xAAAA0101, 0},
        {"dword sub below zero", Dword, OpSub, 0, 1, 0xFFFFFFFF, 0},
        {"int mul overflow wraps", Int, OpMul, 0x10000, 0x10000, 0, 0},
        {"int div rounds toward zero", Int, OpDiv, uint32_t(-7), 2, uint32_t(-3), 0},
        {"int mod takes the dividend's sign", Int, OpMod, uint32_t(-7), 2, uint32_t(-1), 0},
        {"int mod positive dividend", Int, OpMod, 7, uint32_t(-2), 1, 0},
        {"dword div is unsigned", Dword, OpDiv, 0xFFFFFFFF, 2, 0x7FFFFFFF, 0},
        {"word div keeps upper bytes", Word, OpDiv, 0x00010009, 2, 0x00010004, 0},
        {"most negative int div -1", Int, OpDiv, uint32_t(kMin), uint32_t(-1), uint32_t(kMin), 0},
        {"most negative int mod -1", Int, OpMod, uint32_t(kMin), uint32_t(-1), 0, 0},
        {"int div by zero", Int, OpDiv, 5, 0, 5, ErrDivideByZero},
        {"byte mod by zero (low byte 0)", Byte, OpMod, 5, 0x100, 5, ErrDivideByZero},
        {"float add", Float, OpAdd, F(1.5f), F(2.25f), F(3.75f), 0},
        {"float sub", Float, OpSub, F(1.5f), F(2.25f), F(-0.75f), 0},
        {"float div by zero", Float, OpDiv, F(1.0f), F(0.0f), F(1.0f), ErrDivideByZero},
        {"float div by NaN", Float, OpDiv, F(1.0f), F(NAN), F(1.0f), ErrDivideByZero},
        {"float mod", Float, OpMod, F(5.0f), F(2.0f), F(5.0f), ErrFloatModulo},
        {"float mod by zero", Float, OpMod, F(5.0f), F(-0.0f), F(5.0f), ErrDivideByZero},
        {"operation 7 changes nothing", Int, 7, 5, 3, 5, 0},
        {"type 9 changes nothing", 9, OpAdd, 5, 3, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OneStep m;
        Code code;
        code.Cal(c.type, c.op, Reg(R0), Imm(c.src));
        m.Load(code);
        m.vm.SetReg(R0, c.dst);
        m.vm.Step();
        EXPECT_EQ(c.expected, m.vm.Reg(R0));
        EXPECT_EQ(c.error ? int32_t(kStopError) : 0, m.vm.StopCode());
        // Comparing the whole captured text also proves that nothing is reported twice, and that
        // nothing is reported for a row without an error.
        EXPECT_EQ(c.error ? "[Vm Error]: " + std::to_string(c.error) + " at RP=0h\r\n" : "", m.captured.Diag());
    }
}

TEST(Interpreter, LoadStoresTheTypeWidthAndRegisterFieldsUseTheirFirstByte) {
    OneStep m;
    Code code;
    code.Ld(Byte, Reg(R0), Imm(0x1FF));          // 0: low byte of r0 only
    code.Ld(Word, At(100), Imm(0xAABBCCDD));    // 10: two bytes to memory
    // Reads four bytes where the previous instruction wrote two. The memory there was zero, so
    // 0xCCDD in r2 shows that AA and BB were not stored.
    code.Ld(Int, Reg(R2), At(100));             // 20
    const uint8_t rawField[] = {0x10, 0x02, 0x05, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0};  // LD dword <05 FF FF FF>,7
    // Spliced in by hand to get a register field with junk in its upper three bytes. Only the
    // first byte, 05, selects the register, and 5 is r1, which must therefore receive the 7.
    code.bytes.insert(code.bytes.end(), rawField, rawField + sizeof rawField);
    code.Exit();
    m.Load(code);
    m.vm.SetReg(R0, 0x12345678);
    // Steps until the machine stops, so the register checks below see the state after EXIT.
    EXPECT_EQ(int32_t(kStopExit), [&] { while (m.vm.StopCode() == 0) m.vm.Step(); return m.vm.StopCode(); }());
    EXPECT_EQ(0x123456FFu, m.vm.Reg(R0));
    EXPECT_EQ(0xCCDDu, m.vm.Reg(R2));
    EXPECT_EQ(7u, m.vm.Reg(R1));
}

TEST(Interpreter, WritingRpJumpsWithoutAdvancingUnlessItWritesItsOwnAddress) {
    OneStep m;
    Code code;
    code.Ld(Dword, Reg(RP), Imm(0x7777));  // an address outside memory: no check on LD
    m.Load(code);
    // LD stores the target without testing it and the step ends normally; the range of rp is
    // tested when an instruction is fetched from there.
    m.vm.Step();
    EXPECT_EQ(0x7777u, m.vm.Reg(RP));
    EXPECT_EQ(0, m.vm.StopCode());

    OneStep same;
    Code loop;
    // A jump by LD is recognised by rp having changed. Writing 0 at address 0 leaves it the same,
    // so the machine advances by the usual 10 bytes.
    loop.Ld(Dword, Reg(RP), Imm(0));  // writes its own address: goes on to the next instruction
    same.Load(loop);
    same.vm.Step();
    EXPECT_EQ(10u, same.vm.Reg(RP));
}

TEST(Interpreter, JumpToItselfKeepsExecutingThatJump) {
    OneStep m;
    Code code;
    code.Bare(kOpNoop);
    // A real JMP differs from an LD into rp: its target counts even when it equals the current
    // address. The first step runs the no-op and the other 49 run this jump, with rp staying at 1.
    code.One(ClassJmp, Imm(1));
    m.Load(code);
    for (int i = 0; i < 50; ++i) m.vm.Step();
    EXPECT_EQ(1u, m.vm.Reg(RP));
    EXPECT_EQ(0, m.vm.StopCode());
}

TEST(Interpreter, UnassignedNibblesActAsNoopExitOrNothing) {
    // The high nibble picks the class: 0x05 acts as a no-op and 0xF7 as EXIT, both advancing rp by
    // one. 0xC3 and 0xE0 leave rp where it is and set no stop code, so another Step meets the same
    // byte again.
    const struct { uint8_t opcode; uint32_t rp; int32_t stop; } cases[] = {
        {0x05, 1, 0}, {0xF7, 1, int32_t(kStopExit)}, {0xC3, 0, 0}, {0xE0, 0, 0},
    };
    for (const auto& c : cases) {
        OneStep m;
        Code code;
        code.Bare(c.opcode);
        m.Load(code);
        m.vm.Step();
        EXPECT_EQ(c.rp, m.vm.Reg(RP)) << std::hex << int(c.opcode);
        EXPECT_EQ(c.stop, m.vm.StopCode());
    }
}

TEST(Interpreter, ConditionalJumpTestsTheMaskAgainstTheFlags) {
    // The jump is taken when condition AND flags is not zero, with equal as 1, below as 2 and
    // above as 4. Condition 3 with below gives 3 & 2 = 2, so it jumps; condition 6 with equal
    // gives 6 & 1 = 0, so it falls through to address 6, the length of a JPC.
    const struct { unsigned condition; uint32_t flags; bool taken; } cases[] = {
        {1, kFlagEqual, true}, {1, kFlagBelow, false}, {3, kFlagBelow, true}, {5, kFlagAbove, true},
        {6, kFlagEqual, false}, {6, kFlagAbove, true}, {6, 8, false},  // bit 3 is not a condition bit
    };
    for (const auto& c : cases) {
        OneStep m;
        Code code;
        code.Jpc(c.condition, Imm(20));
        m.Load(code);
        m.vm.SetReg(RF, c.flags);
        m.vm.Step();
        EXPECT_EQ(c.taken ? 20u : 6u, m.vm.Reg(RP)) << "condition " << c.condition << " flags " << c.flags;
    }
}

TEST(Interpreter, CallAndReturnUseTheStack) {
    OneStep m;
    Code code;
    // Pushes 5, the address of the EXIT behind it, and goes to 11. RET pops that 5, so the run
    // ends at EXIT and rs is back at its start.
    code.One(ClassCall, Imm(11));            // 0
    code.Exit();                             // 5
    code.Bare(kOpNoop);                      // 6..10 padding
    code.Bare(kOpNoop); code.Bare(kOpNoop); code.Bare(kOpNoop); code.Bare(kOpNoop);
    code.Ld(Dword, Reg(R0), Imm(42));        // 11
    code.Bare(kOpRet);                       // 21
    m.Load(code);
    // PUSH and CALL write at rs and then lower it by 4, so the starting rs is itself the address
    // of the first slot used. It has to be read before the run.
    const uint32_t top = m.vm.Reg(RS);
    EXPECT_EQ(int32_t(kStopExit), m.vm.Run());
    EXPECT_EQ(42u, m.vm.Reg(R0));
    EXPECT_EQ(top, m.vm.Reg(RS));
    EXPECT_EQ(5u, m.vm.ReadMemory(top, 4));  // the return address stayed in the slot
}

TEST(Interpreter, PushAllAndPopAllSaveAndRestoreAroundABlock) {
    OneStep m;
    Code code;
    code.Ld(Dword, Reg(R0), Imm(10));
    code.Ld(Dword, Reg(R1), Imm(11));
    code.Ld(Dword, Reg(R2), Imm(12));
    code.Ld(Dword, Reg(R3), Imm(13));
    code.Ld(Dword, Reg(RB), Imm(14));
    code.Cmp(Int, Imm(1), Imm(2));
    // The address is kept because the saved rp is that of PUSH ALL itself, not of the instruction
    // after it. POP ALL must not resume there, or the run would not reach EXIT.
    const uint32_t pushAll = code.Bare(kOpPushAll);
    // Changes some of the saved registers and turns the flags from below to above, so that the
    // values checked at the end can only come from POP ALL.
    code.Ld(Dword, Reg(R0), Imm(0));
    code.Ld(Dword, Reg(R3), Imm(0));
    code.Ld(Dword, Reg(RB), Imm(0));
    code.Cmp(Int, Imm(2), Imm(1));
    code.Bare(kOpPopAll);
    code.Exit();
    m.Load(code);
    const uint32_t top = m.vm.Reg(RS);
    EXPECT_EQ(int32_t(kStopExit), m.vm.Run());
    EXPECT_EQ((std::vector<uint32_t>{10, 11, 12, 13}), (std::vector<uint32_t>{m.vm.Reg(R0), m.vm.Reg(R1), m.vm.Reg(R2), m.vm.Reg(R3)}));
    EXPECT_EQ(14u, m.vm.Reg(RB));
    EXPECT_EQ(kFlagBelow, m.vm.Reg(RF));
    EXPECT_EQ(top, m.vm.Reg(RS));
    EXPECT_EQ(pushAll, m.vm.ReadMemory(top, 4)) << "rp pushed first";
    // The first two pushes, rp and rf, have already lowered rs by 8 when its own turn comes, and
    // that lowered value is what gets stored.
    EXPECT_EQ(top - 8, m.vm.ReadMemory(top - 8, 4)) << "rs pushed as it was at that moment";
}

// Each program fails once; the report names the code and the RP: the failing instruction, or the
// rejected target for a jump, call or return that wrote rp before testing it.
TEST(Interpreter, RunTimeErrorsStopTheRunWithTheirReport) {
    // A row builds its program from address 0; its setup then presets registers to force the
    // failure. The report carries the code in decimal and rp in hexadecimal.
    struct Case {
        const char* name;
        std::function<void(Code&)> build;
        std::function<void(VirtualMachine&)> setup;
        const char* report;
    };
    const auto none = [](VirtualMachine&) {};
    // Slots are four bytes wide: PUSH at N-3 would need byte N, and POP or RET with rs at N-4
    // would read from N. CALL tests its stack slot before its target, so with rs at 0 and a bad
    // target it reports only once, still at its own address.
    const Case cases[] = {
        {"LD into an immediate", [](Code& c) { c.Bare(0); c.Ld(Dword, Imm(1), Imm(2)); }, none, "[Vm Error]: 1001 at RP=1h\r\n"},
        {"POP into an immediate", [](Code& c) { c.One(ClassPop, Imm(0)); }, none, "[Vm Error]: 1001 at RP=0h\r\n"},
        {"IN into an immediate", [](Code& c) { c.Two(ClassIn, 0, Imm(0), Imm(14)); }, none, "[Vm Error]: 1001 at RP=0h\r\n"},
        {"CAL into an immediate", [](Code& c) { c.Cal(Int, OpAdd, Imm(0), Imm(1)); }, none, "[Vm Error]: 1010 at RP=0h\r\n"},
        {"PUSH at N-3", [](Code& c) { c.One(ClassPush, Imm(1)); }, [](VirtualMachine& vm) { vm.SetReg(RS, vm.Size() - 3); }, "[Vm Error]: 1002 at RP=0h\r\n"},
        {"POP past the end", [](Code& c) { c.One(ClassPop, Reg(R0)); }, [](VirtualMachine& vm) { vm.SetReg(RS, vm.Size() - 4); }, "[Vm Error]: 1002 at RP=0h\r\n"},
        {"JMP to N-1 shows the target", [](Code& c) { c.One(ClassJmp, Imm(0x3F1)); }, none, "[Vm Error]: 1003 at RP=3f1h\r\n"},
        {"JPC taken outside", [](Code& c) { c.Jpc(1, Imm(0x9999)); }, [](VirtualMachine& vm) { vm.SetReg(RF, 1); }, "[Vm Error]: 1003 at RP=9999h\r\n"},
        {"CALL without a slot", [](Code& c) { c.One(ClassCall, Imm(0)); }, [](VirtualMachine& vm) { vm.SetReg(RS, 0xFFFFFFF0); }, "[Vm Error]: 1005 at RP=0h\r\n"},
        {"CALL outside", [](Code& c) { c.One(ClassCall, Imm(0xABCDE)); }, none, "[Vm Error]: 1005 at RP=abcdeh\r\n"},
        {"CALL whose push lowers rs below 0 reports once", [](Code& c) { c.One(ClassCall, Imm(0xABCDE)); },
         [](VirtualMachine& vm) { vm.SetReg(RS, 0); }, "[Vm Error]: 1005 at RP=0h\r\n"},
        {"PUSH ALL runs out of stack part-way", [](Code& c) { c.Bare(kOpPushAll); }, [](VirtualMachine& vm) { vm.SetReg(RS, 8); },
         "[Vm Error]: 1002 at RP=0h\r\n"},
        {"POP ALL runs past the end part-way", [](Code& c) { c.Bare(kOpPopAll); },
         [](VirtualMachine& vm) { vm.SetReg(RS, vm.Size() - 12); }, "[Vm Error]: 1002 at RP=0h\r\n"},
        {"RET at N-4", [](Code& c) { c.Bare(kOpRet); }, [](VirtualMachine& vm) { vm.SetReg(RS, vm.Size() - 4); }, "[Vm Error]: 1006 at RP=0h\r\n"},
        {"RET to an address outside", [](Code& c) { c.One(ClassPush, Imm(0xFFFF)); c.Bare(kOpRet); }, none, "[Vm Error]: 1007 at RP=ffffh\r\n"},
        {"int DIV by zero at its own address", [](Code& c) { c.Bare(0); c.Bare(0); c.Cal(Int, OpDiv, Reg(R0), Imm(0)); }, none, "[Vm Error]: 1 at RP=2h\r\n"},
        {"float MOD", [](Code& c) { c.Cal(Float, OpMod, Reg(R0), Imm(F(2.0f))); }, none, "[Vm Error]: 2 at RP=0h\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualMachine vm;
        CapturedOutput captured;
        Code code;
        c.build(code);
        code.Exit();
        // A fixed size of 0x3F2 bytes, so that N-1 is 0x3F1 whatever the code's length.
        std::vector<uint8_t> image(code.bytes);
        image.resize(0x3F2);
        // In register order these are rp, rf, rs, rb and r0 to r3. The stack starts at 0x3E0, well
        // above the short code at address 0.
        uint32_t regs[8] = {0, 0, 0x3E0, 0x100, 0, 0, 0, 0};
        ASSERT_EQ(0, vm.Load(uint32_t(image.size()), image.data(), regs));
        vm.Reset();
        // Has to follow Load and Reset, since both put the initial registers back and would undo
        // the preset.
        c.setup(vm);
        while (vm.StopCode() == 0) vm.Step();
        EXPECT_EQ(int32_t(kStopError), vm.StopCode());
        EXPECT_EQ(c.report, captured.Diag());
    }
}

// Mode values the assembler never writes (low nibbles 4-14, JPC mode bytes above 3) mean the field
// itself: field 5 would name r1 as a register and [r1] as memory, field 40 would be [40] as an address.
TEST(Interpreter, OneOperandModesBeyondThreeReadTheFieldItself) {
    // The rp column is the value after the step. A failed POP still moves rp on to 5, while its
    // report names the address where it began. A pushed value of 0 means the slot isn't checked.
    // CALL pushes 5, its return address, which is its own length here.
    const struct { const char* name; std::vector<uint8_t> bytes; uint32_t rp; uint32_t pushed; int32_t stop; } cases[] = {
        {"PUSH nibble 5", {0x25, 5, 0, 0, 0}, 5, 5, 0},
        {"POP nibble 7 has nowhere to store", {0x37, 5, 0, 0, 0}, 5, 0, int32_t(kStopError)},
        {"JMP nibble 7", {0x67, 40, 0, 0, 0}, 40, 0, 0},
        {"JPC mode byte 9", {0x71, 9, 40, 0, 0, 0}, 40, 0, 0},
        {"CALL nibble 13", {0x8D, 40, 0, 0, 0}, 40, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OneStep m;
        Code code;
        code.bytes = c.bytes;
        // Makes address 40 part of the program area, clear of the stack, so it can serve both as a
        // jump target and as a memory cell.
        code.bytes.resize(50);
        m.Load(code);
        // Decoys for a wrong decoding: field 5 read as a register would give 0x777, and field 40
        // read as memory would give 0x999. The equal flag is there so that the JPC row is taken.
        m.vm.SetReg(R1, 0x777);
        m.vm.SetReg(RF, kFlagEqual);
        WriteU32(m.vm.Memory() + 40, 0x999);
        const uint32_t top = m.vm.Reg(RS);
        m.vm.Step();
        EXPECT_EQ(c.rp, m.vm.Reg(RP));
        EXPECT_EQ(c.stop, m.vm.StopCode());
        if (c.pushed) {
            EXPECT_EQ(c.pushed, m.vm.ReadMemory(top, 4));
        }
    }
}

TEST(Interpreter, PushFillsTheLastSlotOfMemory) {
    OneStep m;
    Code code;
    code.One(ClassPush, Imm(0x11223344));
    m.Load(code);
    const uint32_t n = m.vm.Size();
    // N-4 is the highest rs a push accepts, as its four bytes end exactly at N-1. One byte higher
    // is error 1002.
    m.vm.SetReg(RS, n - 4);
    m.vm.Step();
    EXPECT_EQ(0, m.vm.StopCode());
    EXPECT_EQ(0x11223344u, m.vm.ReadMemory(n - 4, 4));
    EXPECT_EQ(n - 8, m.vm.Reg(RS));
}

// Data accesses and fetches never leave memory: missing bytes read 0, writes there are dropped,
// and an instruction that starts outside memory is error 1004.
TEST(Interpreter, AccessesPastTheEndOfMemoryStayInside) {
    OneStep m;
    Code code;
    code.Ld(Dword, Reg(R0), At(0));            // patched below to [N-2]
    code.Ld(Dword, At(0), Imm(0x11223344));    // patched below to [N-2]
    code.Ld(Dword, Reg(R1), AtReg(R3));        // r3 = 0xFFFFFFFF
    code.Exit();
    m.Load(code);
    const uint32_t n = m.vm.Size();
    // Operand b starts 6 bytes into an instruction and operand a 2 bytes into it, so 6 patches the
    // source of the first LD and 12 the destination of the second, which starts at 10. This has to
    // wait until the load has fixed the memory size.
    WriteU32(m.vm.Memory() + 6, n - 2);
    WriteU32(m.vm.Memory() + 12, n - 2);
    m.vm.Memory()[n - 2] = 0xAA;
    m.vm.Memory()[n - 1] = 0xBB;
    // The bytes after 0xFFFFFFFF would wrap round to address 0, where the code lies. The expected
    // 0 shows that no code byte is picked up, and the preset of r1 shows that the zero was really
    // loaded.
    m.vm.SetReg(R3, 0xFFFFFFFF);
    m.vm.SetReg(R1, 0x5555);
    for (int i = 0; i < 3; ++i) m.vm.Step();
    // The two bytes present, AA and BB, form the low half and the two missing ones read as 0. The
    // second LD then stores 44 and 33 and drops 22 and 11.
    EXPECT_EQ(0xBBAAu, m.vm.Reg(R0));
    EXPECT_EQ(0x44, m.vm.Memory()[n - 2]);
    EXPECT_EQ(0x33, m.vm.Memory()[n - 1]);
    EXPECT_EQ(0u, m.vm.Reg(R1));
    EXPECT_EQ(0, m.vm.StopCode());
}

TEST(Interpreter, AnInstructionCutByTheEndReadsZerosAndRunningOffTheEndStops) {
    VirtualMachine vm;
    CapturedOutput captured;
    // LD byte r0,<imm> whose immediate field lies past the end of a 16-byte memory.
    std::vector<uint8_t> image(16, 0);
    image[13] = 0x12;
    image[14] = 0x02;
    image[15] = 0x04;
    // Starts execution at 13, three bytes before the end, with 0x77 in r0 so that a load of zero
    // is visible.
    uint32_t regs[8] = {13, 0, 0, 0, 0x77, 0, 0, 0};
    ASSERT_EQ(0, vm.Load(16, image.data(), regs));
    vm.Step();
    EXPECT_EQ(0u, vm.Reg(R0));
    // rp advances by the full length, 13 + 10 = 23, although only three bytes existed. The next
    // fetch at 23, or 17h, is then refused.
    EXPECT_EQ(23u, vm.Reg(RP));
    vm.Step();
    EXPECT_EQ(int32_t(kStopError), vm.StopCode());
    EXPECT_EQ("[Vm Error]: 1004 at RP=17h\r\n", captured.Diag());

    // A program without EXIT runs through its stack area and stops at the end instead of hanging.
    VirtualMachine noExit;
    Code nops;
    nops.Bare(kOpNoop);
    // The loader fills the stack area with zeros, and a zero byte runs as a one-byte no-op, so
    // execution walks through all of it.
    LoadLikeAssembler(noExit, nops);
    EXPECT_EQ(int32_t(kStopError), noExit.Run());
}

TEST(Interpreter, LoadRefusesEmptyImagesAndKeepsOldContentWhenResizing) {
    VirtualMachine vm;
    // The smallest accepted size is 2; sizes 0 and 1 are both refused and leave the machine
    // without memory.
    EXPECT_EQ(-1, vm.Load(0, nullptr, nullptr));
    EXPECT_EQ(-1, vm.Load(1, nullptr, nullptr));
    EXPECT_EQ(nullptr, vm.Memory());
    EXPECT_EQ(0u, vm.Size());
    vm.Run();  // no memory: stops at once with an error instead of touching anything
    EXPECT_EQ(int32_t(kStopError), vm.StopCode());

    const uint8_t first[] = {1, 2, 3, 4};
    const uint32_t regs[8] = {0, 0, 0, 0, 9, 9, 9, 9};
    ASSERT_EQ(0, vm.Load(4, first, regs));
    // Without an image, Load keeps what fits of the old memory and fills any growth with zeros.
    // Without registers it clears them, so the 9 in r0 does not survive.
    ASSERT_EQ(0, vm.Load(8, nullptr, nullptr));
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 0}), std::vector<uint8_t>(vm.Memory(), vm.Memory() + 8));
    EXPECT_EQ(0u, vm.Reg(R0)) << "initial registers start from zero on every load";
    ASSERT_EQ(0, vm.Load(2, nullptr, nullptr));
    EXPECT_EQ((std::vector<uint8_t>{1, 2}), std::vector<uint8_t>(vm.Memory(), vm.Memory() + 2));
    EXPECT_EQ(-1, vm.Load(1, nullptr, nullptr));
    EXPECT_EQ(nullptr, vm.Memory()) << "a failed load leaves no memory";
    EXPECT_EQ(0u, vm.Size());
}

TEST(Interpreter, ResetRestoresRegistersButNotMemory) {
    VirtualMachine vm;
    Code code;
    code.Ld(Dword, Reg(R0), Imm(5));
    code.Ld(Dword, At(100), Imm(0xCAFE));
    code.Exit();
    LoadLikeAssembler(vm, code);
    EXPECT_EQ(int32_t(kStopExit), vm.Run());
    // Puts back the registers given at load time and clears the stop code. Memory stays as the run
    // left it, so a second run starts from changed data; reloading the image is the way to get the
    // original bytes.
    vm.Reset();
    EXPECT_EQ(0u, vm.Reg(R0));
    EXPECT_EQ(0u, vm.Reg(RP));
    EXPECT_EQ(0, vm.StopCode());
    EXPECT_EQ(0xCAFEu, vm.ReadMemory(100, 4));
}

}  // namespace

namespace {

// The stack floor: with a 16-byte stack the slots are D+18, D+14, D+10, D+6 and D+2 (the floor, the
// initial rb). What goes below it is an overflow, unless the program loaded rs there itself.
TEST(Interpreter, TheStackStopsAtItsFloor) {
    enum class Opening { None, FivePushes, OwnStack };
    struct Case {
        const char* name;
        Opening opening;
        std::function<uint32_t(Code&)> last;  // writes the instruction under test, returns its address
        bool noFloor;
        const char* error;  // the code reported at the last instruction, or nullptr
    };
    // With D as the code length, rs starts at D+18. Lowering it by 16 gives D+2, the floor, which
    // is allowed; 4 more is an overflow. Five pushes fill every slot down to D+2, so a sixth push
    // or a call has no room.
    const Case cases[] = {
        {"a sixth push", Opening::FivePushes, [](Code& c) { return c.One(ClassPush, Imm(6)); }, false, "1002"},
        {"a call on a full stack", Opening::FivePushes, [](Code& c) { return c.One(ClassCall, Imm(0)); }, false, "1005"},
        {"push all with five free slots", Opening::None, [](Code& c) { return c.Bare(kOpPushAll); }, false, "1002"},
        {"a frame lowering rs below the floor", Opening::None,
         [](Code& c) { c.Cal(Int, OpAdd, Reg(RS), Imm(uint32_t(-16))); return c.Cal(Int, OpAdd, Reg(RS), Imm(uint32_t(-4))); },
         false, "1002"},
        {"a frame down to the floor", Opening::None, [](Code& c) { return c.Cal(Int, OpAdd, Reg(RS), Imm(uint32_t(-16))); },
         false, nullptr},
        {"a stack of the program's own", Opening::OwnStack,
         [](Code& c) { return c.One(ClassCall, Imm(c.Here() + 5)); }, false, nullptr},
        {"an image without a floor", Opening::FivePushes, [](Code& c) { return c.One(ClassPush, Imm(6)); }, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Code code;
        if (c.opening == Opening::FivePushes)
            for (int i = 0; i < 5; ++i) code.One(ClassPush, Imm(uint32_t(i)));
        if (c.opening == Opening::OwnStack) {
            code.Ld(Int, Reg(RS), Imm(40));  // inside the code, far below the floor
            // These pushes overwrite later instructions of the program, since rs points into it.
            // The values 0 to 7 leave bytes with a high nibble of 0, which run as no-ops, so
            // execution still gets through to EXIT. Larger values could form other opcodes.
            for (int i = 0; i < 8; ++i) code.One(ClassPush, Imm(uint32_t(i)));
        }
        const uint32_t last = c.last(code);
        for (int i = 0; i < 4; ++i) code.Exit();  // without a floor the sixth push lands on the last two
        OneStep m;
        LoadLikeAssembler(m.vm, code, 16);
        uint32_t registers[kRegisterCount];
        std::memcpy(registers, m.vm.InitialRegisters(), sizeof registers);
        // The floor is taken from the initial rb, and 0 there means no floor. It must be changed
        // through a new load, because setting the register later would not change the initial
        // value.
        if (c.noFloor) registers[RB] = 0;
        // A separate copy, so that Load isn't handed the same memory it is about to fill.
        const std::vector<uint8_t> image(m.vm.Memory(), m.vm.Memory() + m.vm.Size());
        ASSERT_EQ(0, m.vm.Load(m.vm.Size(), image.data(), registers));
        const uint32_t rsBefore = m.vm.Reg(RS);
        const int32_t stop = m.vm.Run();
        if (!c.error) {
            EXPECT_EQ(1, stop) << m.captured.Diag();
            continue;
        }
        EXPECT_EQ(int32_t(kStopError), stop);
        char expected[64];
        // Both codes name the address of the refused instruction, also for the call, whose target
        // of 0 has not reached rp at that point.
        std::snprintf(expected, sizeof expected, "[Vm Error]: %s at RP=%xh\r\n", c.error, last);
        EXPECT_EQ(expected, m.captured.Diag());
        EXPECT_LT(m.vm.Reg(RS), rsBefore);
        // rs points at the next free slot, so rs + 4 is the last one used. After five pushes rs is
        // D-2 and the sum is D+2, exactly the floor.
        EXPECT_GE(m.vm.Reg(RS) + 4, m.vm.StackFloor()) << "nothing went below the floor";
    }
}

}  // namespace
