// The run-time error line a runner prints, read back as a finding on the user's line.
#include <gtest/gtest.h>

#include "ide/RunTimeReport.h"

TEST(RunTimeReport, ReadsTheRunnersLine) {
    const auto report = ParseRunTimeReport("div.bas:5: run-time error 1: division by zero\n");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->file, "div.bas");
    EXPECT_EQ(report->line, 5);
    EXPECT_EQ(report->code, 1);
    EXPECT_EQ(report->message, "division by zero");
    // A folder with colons in it, and a message with one.
    const auto deep = ParseRunTimeReport("lib:x/MATH.LIB:12: run-time error 1005: stack overflow: calls");
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->file, "lib:x/MATH.LIB");
    EXPECT_EQ(deep->line, 12);
    EXPECT_EQ(deep->message, "stack overflow: calls");
    const Diagnostic finding = RunTimeFinding(*report, "/home/u/prog");
    EXPECT_EQ(finding.file, "/home/u/prog/div.bas");
    EXPECT_EQ(finding.line, 5);
    EXPECT_EQ(finding.message, "run-time error 1: division by zero");
    EXPECT_EQ(RunTimeFinding(ParseRunTimeReport("/abs/p.bas:2: run-time error 1: x").value(), "/else").file, "/abs/p.bas");
}

TEST(RunTimeReport, OtherLinesAreNoReport) {
    for (const char* text : {"", "[Vm Error]: 1 at RP=9bh", "div.bas: run-time error 1: x", "div.bas:x: run-time error 1: y",
                             "div.bas:3: run-time error one: y", ":3: run-time error 1: y", "div.bas:0: run-time error 1: y",
                             "prog.bas:3: input ended"})
        EXPECT_FALSE(ParseRunTimeReport(text)) << text;
}

TEST(RunTimeReport, ReadsTheEmbeddedMachinesWarnings) {
    const auto warning = ParseRunWarning("diff.bas:4: warning: text cut to 63 bytes on the embedded machine", "/p");
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->severity, DiagnosticSeverity::Warning);
    EXPECT_EQ(warning->file, "/p/diff.bas");
    EXPECT_EQ(warning->line, 4);
    EXPECT_EQ(warning->message, "text cut to 63 bytes on the embedded machine");
    // Without a map the place is the image: no line to mark.
    EXPECT_FALSE(ParseRunWarning("/p/diff.bin: warning: RND has no random source", "/p"));
}
