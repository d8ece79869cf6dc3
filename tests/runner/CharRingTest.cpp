// The ring that typed characters wait in until a reader takes them.
#include <gtest/gtest.h>

#include "runner/CharRing.h"

namespace {

TEST(CharRing, HoldsAtMost1023UnreadCharacters) {
    CharRing ring;
    int stored = 0;
    for (int i = 0; i < 1100; ++i) stored += ring.Put(static_cast<uint8_t>(i)) ? 1 : 0;
    EXPECT_EQ(stored, 1023);
    uint8_t c = 0;
    ASSERT_TRUE(ring.Take(c));
    EXPECT_EQ(c, 0);
    EXPECT_TRUE(ring.Put('z'));   // one slot freed
    int left = 0;
    while (ring.Take(c)) ++left;
    EXPECT_EQ(left, 1023);
    EXPECT_EQ(c, 'z');
}

}  // namespace
