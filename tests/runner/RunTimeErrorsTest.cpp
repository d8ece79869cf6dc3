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
        {105, 0, "bad string reference in a string copy"},
        {4242, 0, "run-time error"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.message, RunTimeErrorMessage(c.code, c.rs, size, c.floor)) << c.code;
}

}  // namespace
