// The kit's number texts: each conversion against the C library's own in the "C" locale, and the same results under
// a locale whose decimal mark is a comma.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "support/CommaLocale.h"
#include "util/NumberText.h"

namespace {

// One row for both integer parsers. When found is false, value is ignored and the output variable
// must keep what it held.
struct IntegerCase {
    const char* text;
    bool found;
    int32_t value;  // when found
};

TEST(NumberText, DecimalReadsAsPercentLd) {
    // Values too large for 32 bits keep their low 32 bits: 2147483648 is 2^31 and reads as
    // INT32_MIN, 4294967296 is 2^32 and reads as 0, and 2^64 + 1 reads as 1. A sign needs a digit
    // directly after it, and "1E3" ends at the E.
    const IntegerCase cases[] = {
        {"42", true, 42}, {"  12ab", true, 12}, {"\t-7", true, -7}, {"+5", true, 5}, {"007", true, 7},
        {"2147483647", true, INT32_MAX}, {"2147483648", true, INT32_MIN}, {"4294967295", true, -1},
        {"4294967296", true, 0}, {"18446744073709551617", true, 1}, {"-2147483648", true, INT32_MIN},
        {"", false, 0}, {"abc", false, 0}, {"-", false, 0}, {"- 5", false, 0}, {"1E3", true, 1},
    };
    for (const IntegerCase& c : cases) {
        // No row expects 99, so finding it afterwards proves that a failed parse did not touch the
        // output.
        int32_t value = 99;
        EXPECT_EQ(ParseDecimal(c.text, value), c.found) << c.text;
        EXPECT_EQ(value, c.found ? c.value : 99) << c.text;
    }
}

TEST(NumberText, HexReadsAsPercentLx) {
    // Nine digits lose the leading one, so 123456789 gives 0x23456789. A bare "0x" still counts as
    // a number, with value 0.
    const IntegerCase cases[] = {
        {"1F", true, 31}, {"0x1F", true, 31}, {"0X1f", true, 31}, {"ff.5", true, 255}, {"FFFFFFFF", true, -1},
        {"123456789", true, 0x23456789}, {"80000000", true, INT32_MIN}, {"0x", true, 0}, {"0xG", true, 0},
        {" -10", true, -16}, {"G1", false, 0}, {"", false, 0},
    };
    for (const IntegerCase& c : cases) {
        int32_t value = 99;
        EXPECT_EQ(ParseHex(c.text, value), c.found) << c.text;
        EXPECT_EQ(value, c.found ? c.value : 99) << c.text;
    }
}

// The C library in the "C" locale (the test process never leaves it here) is the reference.
TEST(NumberText, RealsReadAsStrtofAndStrtod) {
    // Several texts behave differently in the two widths: 1.0E99 overflows a float but fits a
    // double, 1e-50 underflows only as a float, and 16777217 is 2^24 + 1, which a float cannot
    // hold exactly.
    const char* texts[] = {"3.25", "1.5E3XYZ", "1.", " -0.25x", "0x1F", "0x1.8p1", "1.0E99", "1e-50", "inf",
                           "-nan", "0.1", "16777217", "1.5e", "3.4028235e38", "1.17549435e-38"};
    for (const char* text : texts) {
        float f = 0;
        ASSERT_TRUE(ParseFloat(text, f)) << text;
        // Bits are compared because a NaN is unequal even to itself and == cannot tell -0 from 0.
        EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(std::strtof(text, nullptr))) << text;
        double d = 0;
        ASSERT_TRUE(ParseDouble(text, d)) << text;
        EXPECT_EQ(std::bit_cast<uint64_t>(d), std::bit_cast<uint64_t>(std::strtod(text, nullptr))) << text;
    }
    for (const char* text : {"", "pear", ".", "-", "e5"}) {
        float f = 7;
        EXPECT_FALSE(ParseFloat(text, f)) << text;
        EXPECT_EQ(f, 7) << text;
    }
}

// A text need not end in NUL: the number ends with the view.
TEST(NumberText, ReadsOnlyTheGivenPartOfATextView) {
    const std::string text = "12345";
    int32_t value = 0;
    // The view covers "12" while more digits follow in memory, so a parser that ran on to the NUL
    // would return 12345.
    ASSERT_TRUE(ParseDecimal(std::string_view(text).substr(0, 2), value));
    EXPECT_EQ(value, 12);
    float real = 0;
    ASSERT_TRUE(ParseFloat(std::string_view(text).substr(1, 2), real));
    EXPECT_EQ(real, 23.0f);
}

TEST(NumberText, FormatsAsPercentLdLxAndF) {
    const int32_t integers[] = {0, 1, -1, 42, -42, INT32_MAX, INT32_MIN};
    for (int32_t v : integers) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%ld", long(v));
        EXPECT_EQ(FormatDecimal(v), expected);
        // Going through uint32_t first stops sign extension where long has 64 bits, so -1 is
        // expected as ffffffff and not as sixteen digits.
        std::snprintf(expected, sizeof expected, "%lx", static_cast<unsigned long>(uint32_t(v)));
        EXPECT_EQ(FormatHex(uint32_t(v)), expected);
    }
    const float floats[] = {0.0f, -0.0f, 1.5f, -0.125f, 0.1f, 2.5e-7f, 5e-7f, 123456.789f, 16777217.0f,
                            FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, INFINITY, -INFINITY, NAN, -NAN};
    for (float v : floats) {
        // The longest text is that of -FLT_MAX: a sign, 39 digits, the point and six decimals make
        // 47 characters plus the NUL.
        char expected[64];
        std::snprintf(expected, sizeof expected, "%f", double(v));
        EXPECT_EQ(FormatFixed(v), expected) << expected;
    }
    EXPECT_EQ(FormatFixed(2.5f), "2.500000");
}

TEST(NumberText, ACommaLocaleChangesNothing) {
    CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    char libraryText[32];
    // Proves that the C library itself now prints a comma. Without this the checks below could
    // pass with the locale never switched.
    std::snprintf(libraryText, sizeof libraryText, "%f", 1.5);
    ASSERT_STREQ(libraryText, "1,500000") << "the locale is in effect";

    EXPECT_EQ(FormatFixed(1.5f), "1.500000");
    float f = 0;
    ASSERT_TRUE(ParseFloat("2.5", f));
    EXPECT_EQ(f, 2.5f);
    double d = 0;
    ASSERT_TRUE(ParseDouble("1.5E3", d));
    EXPECT_EQ(d, 1500.0);
    ASSERT_TRUE(ParseFloat("2,5", f));
    EXPECT_EQ(f, 2.0f) << "a comma ends the number, as in the C locale";
}

}  // namespace
