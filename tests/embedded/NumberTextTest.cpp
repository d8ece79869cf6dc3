// The embedded machine's own number texts must read and write what the C library's "%ld" and
// "%f" conversions do, since programs print and parse the same texts on both machines.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "embedded/EmbeddedNumberText.h"

namespace {

// The longest text, that of -FLT_MAX, has a sign, 39 digits, a point and 6 decimals, 47 characters
// in all, so 64 bytes are enough.
std::string LibraryF(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(value));
    return text;
}

// The returned length leaves out the ending NUL and must agree with strlen.
std::string OwnF(float value) {
    char text[kMaxFloatText];
    uint32_t n = FormatFloat(text, value);
    EXPECT_EQ(n, std::strlen(text));
    return text;
}

// Builds floats from raw bits, such as the smallest denormal (bits 1) or a NaN with a chosen sign.
float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

TEST(EmbeddedNumberText, FormatFloatIsExactlyWhatPrintfWrites) {
    // The values around 5e-7 lie next to half of the last printed decimal, so rounding must use
    // the float's exact value and not its short decimal form. 16777217 has no float of its own and
    // becomes 16777216. Negative zero and the negative denormal must keep their sign although all
    // their digits are 0.
    const float cases[] = {0.0f, -0.0f, 1.5f, -1.5f, 0.1f, 2.5e-7f, 5e-7f, 4.9999997e-7f, 1.0000005f, 0.0000005f,
                           123456789.0f, 16777217.0f, 1e10f, FLT_MAX, -FLT_MAX, FLT_MIN, FromBits(1),
                           FromBits(0x80000001), 3.14159265f, 999999.9999f, 0.9999995f, 0.0000015f};
    for (float value : cases) EXPECT_EQ(OwnF(value), LibraryF(value)) << "bits " << std::hex << *(uint32_t*)&value;
}

TEST(EmbeddedNumberText, FormatFloatOverManyBitPatterns) {
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        float value = FromBits(seed);
        // NaN texts have their own test below; infinities stay in.
        if (std::isnan(value)) continue;
        ASSERT_EQ(OwnF(value), LibraryF(value)) << "bits " << std::hex << seed;
    }
}

TEST(EmbeddedNumberText, FormatFloatInfinityAndNan) {
    EXPECT_EQ(OwnF(INFINITY), "inf");
    EXPECT_EQ(OwnF(-INFINITY), "-inf");
    EXPECT_EQ(OwnF(FromBits(0x7FC00000)), "nan");
    // The sign of a NaN is its top bit, and it is printed.
    EXPECT_EQ(OwnF(FromBits(0xFFC00000)), "-nan");
}

TEST(EmbeddedNumberText, FormatIntAsPercentLd) {
    for (int32_t value : {0, 7, -7, 2147483647, int32_t(0x80000000), -42}) {
        // Exactly enough for the longest text, -2147483648: 11 characters and the NUL.
        char text[12];
        FormatInt(text, value);
        EXPECT_EQ(std::string(text), std::to_string(value));
    }
}

// Numbers beyond 32 bits keep their low 32 bits: 4294967297 is 2^32 + 1 and gives 1. A blank
// between sign and digits means no number. When none is found, the value must stay at the 99 set
// before the call.
TEST(EmbeddedNumberText, ParseIntAsPercentLd) {
    struct Case {
        const char* text;
        bool found;
        int32_t value;
    } cases[] = {
        {"  12xyz", true, 12}, {"-0", true, 0}, {"+7", true, 7}, {"\t-42\n", true, -42}, {"abc", false, 99},
        {"", false, 99}, {"- 5", false, 99}, {"4294967297", true, 1}, {"2147483648", true, int32_t(0x80000000)},
    };
    for (const Case& c : cases) {
        int32_t value = 99;
        EXPECT_EQ(ParseInt(c.text, uint32_t(std::strlen(c.text)), value), c.found) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(EmbeddedNumberText, ParseFloatReadsWhatStrtofReads) {
    // An exponent without digits is ignored, so 1e gives 1, and 0x without hex digits gives the 0
    // before the x. 1e39 overflows to infinity and 1e-50 becomes 0.
    const char* cases[] = {"1.5E3", "  -2.5", "0x1F", "0x1.8p1", "0X.8", "inf", "-Infinity", "1e", "1e+", ".5",
                           "5.", "1e-50", "3.4028235e38", "1e39", "0.1", "123456789012345678901234567890",
                           "0.000000000000000000000000000000000000000000001", "7abc", "  +0.25e-1x", "0e999", "0x", "0xg"};
    for (const char* text : cases) {
        // No text in the list means -1, so a result that was never written shows up.
        float own = -1.0f;
        ASSERT_TRUE(ParseFloat(text, uint32_t(std::strlen(text)), own)) << text;
        EXPECT_EQ(own, std::strtof(text, nullptr)) << text;
    }
    // Checked apart because a NaN is not equal to itself.
    float nan = 0.0f;
    EXPECT_TRUE(ParseFloat("nan", 3, nan));
    EXPECT_TRUE(std::isnan(nan));
}

TEST(EmbeddedNumberText, ParseFloatRefusesTextWithoutANumber) {
    for (const char* text : {"", "abc", ".", "-", "e5", "+.e1", "x1"}) {
        float value = 7.0f;
        EXPECT_FALSE(ParseFloat(text, uint32_t(std::strlen(text)), value)) << text;
        EXPECT_EQ(value, 7.0f);
    }
}

// A text is read only up to its given length, even without a NUL after it.
TEST(EmbeddedNumberText, ParseStopsAtTheLength) {
    float f = 0;
    ASSERT_TRUE(ParseFloat("12345", 2, f));
    EXPECT_EQ(f, 12.0f);
    int32_t i = 0;
    ASSERT_TRUE(ParseInt("98765", 3, i));
    EXPECT_EQ(i, 987);
}

// Nine significant digits name every float exactly; reading them back must give the same float.
TEST(EmbeddedNumberText, ParseFloatRoundTripsNineDigitTexts) {
    uint32_t seed = 777;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        float value = FromBits(seed);
        // Infinities and NaNs have no digits to read back.
        if (!std::isfinite(value)) continue;
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", double(value));
        float back = 0;
        ASSERT_TRUE(ParseFloat(text, uint32_t(std::strlen(text)), back));
        ASSERT_EQ(back, value) << text;
    }
}

}  // namespace
