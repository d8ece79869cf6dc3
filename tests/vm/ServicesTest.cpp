// The numbered services of the plain machine, called through its hooks with A in r2 and B in r3.
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>

#include "MachineFixture.h"
#include "support/CommaLocale.h"

using namespace isa;

namespace {

constexpr uint32_t F(float f) { return std::bit_cast<uint32_t>(f); }

// A plain machine with a loaded memory, whose console lines come from a list instead of stdin.
class ServiceMachine : public VirtualMachine {
public:
    ServiceMachine() {
        std::vector<uint8_t> image(kSize, 0);
        Load(kSize, image.data(), nullptr);
    }
    static constexpr uint32_t kSize = 256;

    int32_t In(int32_t service, int32_t a, int32_t b) {
        SetReg(R2, uint32_t(a));
        SetReg(R3, uint32_t(b));
        return InputHook(service);
    }
    void Out(int32_t port, int32_t value) { OutputHook(port, value); }
    // Puts a NUL-terminated text into memory and returns its address.
    int32_t Put(uint32_t address, const char* text) {
        std::memcpy(Memory() + address, text, std::strlen(text) + 1);
        return int32_t(address);
    }
    int32_t NewText(const char* text) {
        int32_t h = In(2, 0, 0);
        Strings()->Assign(h, text);
        return h;
    }
    std::string Text(int32_t reference) {
        std::string_view text;
        return ResolveString(reference, text) ? std::string(text) : std::string("<none>");
    }

    std::deque<std::string> lines;

protected:
    void ReadConsoleLine(char* buffer, int32_t size) override {
        std::string line = lines.empty() ? "" : lines.front();
        if (!lines.empty()) lines.pop_front();
        std::snprintf(buffer, size_t(size), "%s", line.c_str());
    }
};

TEST(StringTable, HandlesCountDownFromMinusOneAndReuseTheLowestFreeSlot) {
    ServiceMachine m;
    EXPECT_EQ(-1, m.In(2, 0, 0));
    EXPECT_EQ(-2, m.In(2, 0, 0));
    EXPECT_EQ(-1, m.In(8, 0, -1));
    EXPECT_EQ(-1, m.In(2, 0, 0)) << "the freed slot comes back first";
    for (int32_t expected = -3; expected >= -64; --expected) ASSERT_EQ(expected, m.In(2, 0, 0));
    EXPECT_EQ(2u, m.Strings()->BlockCount()) << "the 64th string opens the second block";

    m.Reset();
    EXPECT_EQ(-1, m.In(2, 0, 0)) << "reset empties the table and takes slot 0 again";
}

// Random frees and allocations across many blocks: every allocation must answer the lowest free
// slot, as a plain scan of all slots finds it.
TEST(StringTable, AllocationAlwaysAnswersTheLowestFreeSlot) {
    StringTable table;
    table.Reset();
    std::vector<bool> taken(1, true);  // slot 0
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 3000; ++round) {
        if (next() % 3 == 0 && taken.size() > 1) {
            const size_t slot = 1 + (next() >> 8) % (taken.size() - 1);
            ASSERT_EQ(taken[slot], table.Free(-int32_t(slot)));
            taken[slot] = false;
            continue;
        }
        const auto free = std::find(taken.begin(), taken.end(), false);
        const size_t lowest = size_t(free - taken.begin());
        if (free == taken.end()) taken.push_back(false);
        taken[lowest] = true;
        ASSERT_EQ(-int32_t(lowest), table.Allocate()) << "round " << round;
    }
    table.Reset();
    EXPECT_EQ(-1, table.Allocate()) << "reset opens every block again, lowest first";
}

TEST(StringTable, FreeingNothingChangesNothingAndSlotZeroStaysTaken) {
    ServiceMachine m;
    const uint32_t live = m.Strings()->LiveCount();
    for (int32_t b : {0, 5, -1000, INT_MIN}) EXPECT_EQ(b, m.In(8, 0, b));
    EXPECT_EQ(live, m.Strings()->LiveCount());
    EXPECT_TRUE(m.Strings()->IsLive(0));
}

TEST(Services, ConversionsBetweenNumbersAndTexts) {
    ServiceMachine m;
    int32_t h = m.In(2, 0, 0);
    EXPECT_EQ(-42, m.In(4, h, -42));
    EXPECT_EQ("-42", m.Text(h));
    m.In(10, h, int32_t(F(1.5f)));
    EXPECT_EQ("1.500000", m.Text(h));

    // Without a number the result is B, the reference itself (100 here).
    const struct { const char* text; int32_t expected; } ints[] = {
        {"  12abc", 12}, {"abc", 100}, {"-", 100}, {"\t-2147483648", INT_MIN}, {"4294967297", 1},
    };
    for (const auto& c : ints) EXPECT_EQ(c.expected, m.In(3, 0, m.Put(100, c.text))) << c.text;
    const struct { const char* text; uint32_t expected; } floats[] = {
        {"1.5E3", F(1500.0f)}, {" -0.25x", F(-0.25f)}, {"0x1F", F(31.0f)}, {"pear", 100},
    };
    for (const auto& c : floats) EXPECT_EQ(c.expected, uint32_t(m.In(11, 0, m.Put(100, c.text)))) << c.text;
}

TEST(Services, FloatToIntIsDefinedForEveryFloat) {
    ServiceMachine m;
    const struct { float value; int32_t expected; } cases[] = {
        {2.9f, 2}, {-2.9f, -2}, {NAN, 0}, {3e9f, INT_MAX}, {-3e9f, INT_MIN}, {INFINITY, INT_MAX}, {-2147483648.0f, INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, m.In(0, 0, int32_t(F(c.value)))) << c.value;
}

TEST(Services, MathematicsAndConstants) {
    ServiceMachine m;
    EXPECT_EQ(F(-3.0f), uint32_t(m.In(1, 0, -3)));
    EXPECT_EQ(65536, m.In(14, 0, 0));
    EXPECT_EQ(F(3.0f), uint32_t(m.In(19, 0, int32_t(F(9.0f)))));
    EXPECT_EQ(F(0.0f), uint32_t(m.In(16, 0, int32_t(F(0.0f)))));
    EXPECT_EQ(F(1.0f), uint32_t(m.In(17, 0, int32_t(F(0.0f)))));
    EXPECT_EQ(5, m.In(20, 0, -5));
    EXPECT_EQ(INT_MIN, m.In(20, 0, INT_MIN)) << "no positive counterpart: stays as it is";
    EXPECT_EQ(F(2.5f), uint32_t(m.In(21, 0, int32_t(F(-2.5f)))));
    EXPECT_EQ(F(-0.0f), uint32_t(m.In(21, 0, int32_t(F(-0.0f))))) << "-0.0 is not below 0.0";
    EXPECT_FALSE(std::signbit(std::bit_cast<float>(m.In(21, 0, int32_t(F(-NAN)))))) << "a NaN gets its sign changed";
    EXPECT_EQ(77, m.In(22, 0, 77));
    EXPECT_EQ(77, m.In(-1, 0, 77));
}

TEST(Services, CopyAppendLengthAndCompare) {
    ServiceMachine m;
    int32_t s = m.NewText("ab");
    EXPECT_EQ(s, m.In(5, s, s));
    EXPECT_EQ("ab", m.Text(s)) << "copying onto itself";
    m.In(6, s, s);
    EXPECT_EQ("abab", m.Text(s)) << "appending to itself doubles";
    m.In(6, m.Put(100, "!"), s);
    EXPECT_EQ(5, m.In(7, 0, s));

    const struct { const char* b; const char* a; int32_t expected; } compares[] = {
        {"abc", "abd", -1}, {"abc", "abc", 0}, {"abd", "abc", 1}, {"ab", "abc", -1}, {"\xE9", "z", 1}, {"", "", 0},
    };
    for (const auto& c : compares) {
        EXPECT_EQ(c.expected, m.In(9, m.NewText(c.a), m.NewText(c.b))) << c.b << " vs " << c.a;
    }
    EXPECT_EQ(-1, m.In(9, s, 0)) << "no string on one side";
}

TEST(Services, CharactersByPosition) {
    ServiceMachine m;
    int32_t s = m.NewText("h\xE9y");
    const struct { int32_t a; int32_t expected; } reads[] = {{0, 'h'}, {1, int8_t('\xE9')}, {3, 0}, {-1, 0}, {50, 0}};
    for (const auto& c : reads) EXPECT_EQ(c.expected, m.In(12, c.a, s)) << c.a;
    EXPECT_EQ(-1, m.In(12, 0, 0));

    m.SetReg(R1, 0x158);  // low byte 'X'
    EXPECT_EQ(s, m.In(13, 0, s));
    EXPECT_EQ("X\xE9y", m.Text(s));
    m.In(13, 3, s);
    EXPECT_EQ("X\xE9y", m.Text(s)) << "A = length changes nothing";

    int32_t mem = m.Put(100, "mem");
    m.SetReg(R1, 'M');
    m.In(13, 0, mem);
    EXPECT_EQ("Mem", m.Text(mem)) << "a memory string is written in place";

    m.SetReg(R1, 0);
    m.In(13, 1, s);
    EXPECT_EQ("X", m.Text(s)) << "a NUL ends a dynamic string's text";
    EXPECT_EQ(1, m.In(7, 0, s));
}

TEST(Services, ReferencesThatNameNoStringAreReported) {
    ServiceMachine m;
    CapturedOutput captured;
    int32_t s = m.NewText("x");
    const struct { int32_t service, a, b, result, error; } cases[] = {
        {3, 0, 0, 0, 103},
        {3, 0, -9, -9, 103},
        {11, 0, int32_t(ServiceMachine::kSize), int32_t(ServiceMachine::kSize), 103},
        {4, 5, 1, 1, 104},
        {10, 0, 1, 1, 104},
        {5, s, 7, 7, 105},
        {5, 0, s, s, 105},
        {6, -30, s, s, 106},
        {7, 0, 0, 0, 107},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "IN " << c.service << " A " << c.a << " B " << c.b);
        m.SetStopCode(0);
        std::string before = captured.Diag();
        EXPECT_EQ(c.result, m.In(c.service, c.a, c.b));
        EXPECT_EQ(int32_t(kStopError), m.StopCode());
        EXPECT_EQ(before + "[Vm Error]: " + std::to_string(c.error) + " at RP=0h\r\n", captured.Diag());
    }
}

TEST(Services, ABadHandleWritesIntoTheSpareString) {
    ServiceMachine m;
    CapturedOutput captured;
    m.In(4, -40, 123);  // -40 is negative but names no live slot
    EXPECT_EQ(0, m.StopCode());
    EXPECT_EQ("123", std::string(m.Strings()->Spare().Text()));
    m.Out(1, -40);
    EXPECT_EQ("123\r\n", captured.Out()) << "printing a dead handle prints the spare string";
    EXPECT_EQ("<none>", m.Text(-40));
}

TEST(Services, MemoryStringsEndAtNulOrAtTheEndOfMemory) {
    ServiceMachine m;
    const uint32_t n = ServiceMachine::kSize;
    std::memcpy(m.Memory() + n - 3, "xyz", 3);  // no NUL before the end
    EXPECT_EQ("xyz", m.Text(int32_t(n - 3)));
    EXPECT_EQ("<none>", m.Text(int32_t(n)));
    EXPECT_EQ("<none>", m.Text(0));
}

TEST(Services, PrintingServices) {
    ServiceMachine m;
    CapturedOutput captured;
    m.Out(0, -5);
    m.Out(3, 12);
    m.Out(4, 0x141);
    m.Out(5, int32_t(F(1.5f)));
    m.Out(2, m.Put(100, "hi"));
    m.Out(1, m.NewText(" there"));
    m.Out(7, 1);
    m.Out(55, 1);  // a picture service: nothing on the plain machine
    EXPECT_EQ("-5\r\n12A1.500000hi there\r\n", captured.Out());

    m.Out(2, 0);
    EXPECT_EQ("[Vm Error]: 202 at RP=0h\r\n", captured.Diag());
}

// The runner's window runs under the user's locale; the number texts keep their point.
TEST(Services, NumberTextsIgnoreACommaLocale) {
    CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    ServiceMachine m;
    CapturedOutput captured;
    m.Out(5, int32_t(F(1.5f)));
    EXPECT_EQ("1.500000", captured.Out());
    const int32_t h = m.In(2, 0, 0);
    m.In(10, h, int32_t(F(-0.25f)));
    EXPECT_EQ("-0.250000", m.Text(h));
    EXPECT_EQ(F(2.5f), uint32_t(m.In(11, 0, m.Put(100, "2.5"))));
    m.lines = {"2.5"};
    m.Out(12, 0);
    EXPECT_EQ(F(2.5f), m.Reg(R3));
}

TEST(Services, PrintingALongTextIsNotCut) {
    ServiceMachine m;
    CapturedOutput captured;
    std::string longText(3000, 'k');
    m.Out(2, m.NewText(longText.c_str()));
    EXPECT_EQ(longText, captured.Out());
}

TEST(Services, LineInputParsesIntoR3OrFillsStringB) {
    ServiceMachine m;
    m.lines = {"  42 apples", "no number", "2.5", "a line"};
    m.SetReg(R3, 9);
    m.Out(10, 0);
    EXPECT_EQ(42u, m.Reg(R3));
    m.Out(10, 0);
    EXPECT_EQ(42u, m.Reg(R3)) << "no number: r3 unchanged";
    m.Out(12, 0);
    EXPECT_EQ(F(2.5f), m.Reg(R3));
    int32_t s = m.In(2, 0, 0);
    m.SetReg(R3, uint32_t(s));
    m.Out(11, 0);
    EXPECT_EQ("a line", m.Text(s));
}

// A fuzzed program appended a string to itself (doubling it each turn) and copied the result into
// other strings until the process ran out of memory. The texts of one machine now share a byte
// budget, lowered here so that the test allocates almost nothing.
TEST(StringTable, TextsShareAByteBudgetThatFreeingAndResetGiveBack) {
    ServiceMachine m;
    CapturedOutput captured;
    m.Strings()->SetMaxTextBytes(1000);
    int32_t s = m.NewText("ab");
    for (int turn = 0; turn < 40; ++turn) ASSERT_EQ(s, m.In(6, s, s));
    EXPECT_EQ(512, m.In(7, 0, s)) << "doubling stops at the last length within the budget";
    int32_t t = m.NewText("xy");
    EXPECT_EQ(t, m.In(5, s, t));
    EXPECT_EQ("xy", m.Text(t)) << "a copy beyond the budget leaves the target unchanged";
    int32_t u = m.NewText(std::string(486, 'u').c_str());
    EXPECT_EQ(1000u, m.Strings()->TextBytes()) << "a text that fills the budget exactly is taken";

    // With the budget full, every service that would grow a text leaves it as it was, with its usual
    // result and no error; the spare string, which a bad handle writes, counts too.
    m.lines = {"a line"};
    const struct { int32_t service, a, b, result; } growers[] = {
        {4, t, 12345, 12345}, {10, t, int32_t(F(1.5f)), int32_t(F(1.5f))},
        {5, m.Put(100, "xyz"), t, t}, {6, m.Put(120, "!"), t, t}, {4, -40, 123, 123},
    };
    for (const auto& c : growers) {
        SCOPED_TRACE(testing::Message() << "IN " << c.service << " A " << c.a << " B " << c.b);
        EXPECT_EQ(c.result, m.In(c.service, c.a, c.b));
        EXPECT_EQ("xy", m.Text(t));
    }
    m.SetReg(R3, uint32_t(t));
    m.Out(11, 0);
    EXPECT_EQ("xy", m.Text(t)) << "line input";
    EXPECT_EQ("", std::string(m.Strings()->Spare().Text()));
    EXPECT_EQ(0, m.StopCode());
    EXPECT_EQ("", captured.Diag());

    m.In(5, s, s);
    EXPECT_EQ(512, m.In(7, 0, s)) << "a copy that replaces as many bytes as it brings still fits";
    m.SetReg(R1, 0);
    m.In(13, 6, u);
    EXPECT_EQ(520u, m.Strings()->TextBytes()) << "a NUL that shortens a text gives its bytes back";
    m.In(6, m.Put(100, "123456"), t);
    EXPECT_EQ("xy123456", m.Text(t));

    m.In(8, 0, s);
    EXPECT_EQ(14u, m.Strings()->TextBytes());
    for (int turn = 0; turn < 10; ++turn) m.In(6, u, u);
    EXPECT_EQ(768, m.In(7, 0, u)) << "freeing a string gives its bytes back";

    m.Reset();
    EXPECT_EQ(0u, m.Strings()->TextBytes()) << "reset gives every byte back";
    EXPECT_EQ(1000u, m.Strings()->MaxTextBytes()) << "and keeps the budget";
}

TEST(Services, ClockCountsMillisecondsForward) {
    ServiceMachine m;
    int32_t first = m.In(15, 0, 0);
    int32_t second = m.In(15, 0, 0);
    EXPECT_GE(first, 0);
    EXPECT_GE(second, first);
}

}  // namespace

namespace {

// IN 1 after LD dword r3,r1 (the compiler's int-to-float idiom), then the result printed with OUT 0.
Code IntToFloatProgram() {
    Code code;
    code.Ld(Int, Reg(R1), Imm(7));
    code.Ld(Dword, Reg(R3), Reg(R1));
    code.In(Reg(R1), 1);
    code.Out(0, Reg(R1));
    code.Exit();
    return code;
}

// Overrides the input hook: IN 1 answers 42.
class OwnServices : public VirtualMachine {
public:
    int32_t InputHook(int32_t service) override { return service == 1 ? 42 : VirtualMachine::InputHook(service); }
};

// Says it keeps the machine's hook, though a class derived from it overrides the hook again.
class KeepsTheHook : public VirtualMachine {
public:
    KeepsTheHook() { KeepsInputHook(typeid(KeepsTheHook)); }
};
class OverridesAgain : public KeepsTheHook {
public:
    int32_t InputHook(int32_t service) override { return service == 1 ? 42 : VirtualMachine::InputHook(service); }
};

template <typename Machine>
std::string RunFast() {
    Machine vm;
    LoadLikeAssembler(vm, IntToFloatProgram());
    CapturedOutput output;
    vm.Execute(1000);
    return output.Out();
}

}  // namespace

// The fast engine makes IN 1 itself only for a machine whose hook is the machine's own; an override, also
// one below a class that keeps the hook, is called as the plain interpreter calls it.
TEST(Services, TheFastEngineCallsAnOverriddenInputHook) {
    const std::string seven = std::to_string(int32_t(F(7.0f))) + "\r\n";
    EXPECT_EQ(RunFast<VirtualMachine>(), seven);
    EXPECT_EQ(RunFast<KeepsTheHook>(), seven);
    EXPECT_EQ(RunFast<OwnServices>(), "42\r\n");
    EXPECT_EQ(RunFast<OverridesAgain>(), "42\r\n");
}
