// Which press ends the final key's wait: keys held at the end wait for their release (repeat pairs do not count as
// one), modifiers alone never count, and a key without a code counts only when it types.
#include <gtest/gtest.h>

#include <vector>

#include "runner/FinalKeyGate.h"

namespace {

constexpr uint8_t kEscape = 0x1B, kA = 0x41, kLeft = 0x25, kShift = 0x10, kAlt = 0x12;

struct Event {
    bool press;
    uint8_t key;
    bool typesText;
    uint64_t timeMs;
};

struct Case {
    const char* what;
    std::vector<uint8_t> heldAtEnd;
    std::vector<Event> events;   // the last one is a press
    bool final;
};

const Case kCases[] = {
    {"a fresh letter", {}, {{true, kA, true, 10}}, true},
    {"a fresh arrow, which types nothing", {}, {{true, kLeft, false, 10}}, true},
    {"Shift alone", {}, {{true, kShift, false, 10}}, false},
    {"Alt alone, held at the end or not", {kAlt}, {{false, kAlt, false, 5}, {true, kAlt, false, 100}}, false},
    {"a key without a code that types", {}, {{true, 0, true, 10}}, true},
    {"a key without a code that types nothing", {}, {{true, 0, false, 10}}, false},
    {"the held key repeating", {kEscape}, {{true, kEscape, true, 10}}, false},
    {"a repeat's pair not marked as one", {kEscape}, {{false, kEscape, true, 40}, {true, kEscape, true, 40}}, false},
    {"and the repeat after that", {kEscape},
     {{false, kEscape, true, 40}, {true, kEscape, true, 40}, {false, kEscape, true, 80}, {true, kEscape, true, 82}},
     false},
    {"the held key pressed again after its release", {kEscape},
     {{false, kEscape, true, 40}, {true, kEscape, true, 200}}, true},
    {"another key while one is held", {kEscape}, {{true, kA, true, 10}}, true},
};

TEST(FinalKeyGate, WeighsEachPress) {
    for (const Case& c : kCases) {
        KeyStateTable keys;
        keys.Clear();
        for (uint8_t key : c.heldAtEnd) keys.Press(key);
        FinalKeyGate gate;
        gate.Open(keys);
        bool final = false;
        for (const Event& e : c.events) {
            if (e.press)
                final = gate.Pressed(e.key, e.typesText, e.timeMs);
            else
                gate.Released(e.key, e.timeMs);
        }
        EXPECT_EQ(final, c.final) << c.what;
    }
}

TEST(FinalKeyGate, CountsNothingWhileTheProgramRuns) {
    FinalKeyGate gate;
    EXPECT_FALSE(gate.IsOpen());
    EXPECT_FALSE(gate.Pressed(kA, true, 0));
    KeyStateTable keys;
    keys.Clear();
    gate.Open(keys);
    EXPECT_TRUE(gate.IsOpen());
    EXPECT_TRUE(gate.Pressed(kA, true, 0));
}

}  // namespace
