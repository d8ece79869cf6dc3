// The words a run-time error is named by: the machine's codes, and the stack errors told apart by where rs was.
#include <gtest/gtest.h>

#include <cstdint>

#include "runner/RunTimeErrors.h"

namespace {

TEST(RunTimeErrors, StackErrorsTellOverflowFromUnderflow) {
    const uint32_t size = 1036;
    const struct {
        int32_t code;
        uint32_t rs;
        const char* message;
        uint32_t floor = 0;
    } cases[] = {
        {1, 0, "division by zero"},
        {1002, size - 2, "stack underflow"},        // a POP just past the top of memory
        {1002, size, "stack underflow"},
        {1002, 0xfffffffcu, "stack overflow"},      // a PUSH below address 0
        {1005, 0xfffffffcu, "stack overflow (calls nested too deeply)"},
        {1005, 500, "call to an address outside the program"},
        {1005, 500, "stack overflow (calls nested too deeply)", 502},  // a CALL whose slot is below the floor
        {1002, 498, "stack overflow", 502},
        {1006, size, "RETURN without GOSUB (stack underflow)"},
        {2, 0, "MOD of floating-point numbers is not supported"},
        {103, 0, "bad string reference"},
        {104, 0, "the target of a string operation is not a string"},
        {105, 0, "bad string reference in a string copy"},
        {106, 0, "bad string reference in a string append"},
        {107, 0, "bad string reference in a string length"},
        {108, 0, "READ found no DATA item left"},
        {109, 0, "READ of a text DATA item into a number variable"},
        {200, 0, "no picture has this number"},
        {201, 0, "bad string reference for a picture file name"},
        {202, 0, "bad string reference in PRINT"},
        {1001, 0, "a value was stored into a constant"},
        {1003, 0, "jump outside the program"},
        {1004, 0, "the program ran outside memory"},
        {1007, 0, "return to an address outside the program"},
        {1010, 0, "a result was stored into a constant"},
        {1008, 0, "run-time error"},
        {4242, 0, "run-time error"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.message, RunTimeErrorMessage(c.code, c.rs, size, c.floor)) << c.code;
}

}  // namespace
