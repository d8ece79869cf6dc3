// The table of keys held down, indexed by virtual-key code.
#include <gtest/gtest.h>

#include "runner/KeyStateTable.h"

namespace {

TEST(KeyStateTable, UsesOnlyTheLowByteOfACode) {
    KeyStateTable keys;
    keys.Press(0x125);
    EXPECT_EQ(keys.State(0x25), 1);
    keys.Release(0x25);
    EXPECT_EQ(keys.State(0x125), 0);
}

}  // namespace
