// The debug information file: what the build writes reads back the same, and every malformed or stale file is
// refused whole (the reader answers false and keeps nothing), never read in part and never a crash.
#include <gtest/gtest.h>

#include <string>

#include "DebugSession.h"
#include "debug/DebugInfo.h"

namespace {

using namespace debugtest;

// Addresses here are hexadecimal and counts decimal: the image has 512 bytes, which is 200h, so a
// statement at 200 is already outside. A$ holds 6 elements because its dimensions are 2 and 3. The
// order of the lines matters as well, since the round trip in ReadsTheWholeOfAGoodFile expects
// exactly this text back. The damage rows quote these lines word for word, so a change here has to
// be made there too.
const std::string kGood =
    "kestrel debug info 1\n"
    "image 512 00000000000000aa\n"
    "source basic\n"
    "file 1 t.bas\n"
    "file 2 /kit/NUMBERS.BAS\n"
    "stmt 5 1 2 1\n"
    "stmt 23 1 2 9\n"
    "stmt 40 2 10 3\n"
    "global I int 100 1\n"
    "global A$ string 104 6 2 3\n"
    "proc ADD 30 80 function\n"
    "param X int 12 1\n"
    "local T float -4 1\n"
    "result ADD int 0 1\n"
    "proc SHOW 80 90 sub\n"
    "label SUB1 90 gosub\n"
    "label DONE 95\n";

// Each row: what is wrong, the line replaced (or "" to add `with` at the end), what stands there instead.
struct Damage {
    // Printed with a failing check, as it is the one thing that tells the rows apart.
    const char* what;
    // A complete line of kGood without its line end; a mere beginning of a line is not found.
    const char* line;
    // Empty removes the line. It may hold a line break of its own, which puts an extra line after
    // the replaced one, as the row with two results does.
    const char* with;
};

// A row should break one rule and leave the rest of the file valid, or the refusal proves nothing
// about that rule. For example, an int at 1ff starts inside the 200h bytes but its later bytes do
// not fit, and 1000000000 in hexadecimal is 2 to the power 36, too large for a 32-bit address.
const Damage kDamages[] = {
    {"another header", "kestrel debug info 1", "kestrel debug info 2"},
    {"no image line", "image 512 00000000000000aa", ""},
    {"image size not a number", "image 512 00000000000000aa", "image 5x2 00000000000000aa"},
    {"image hash not hexadecimal", "image 512 00000000000000aa", "image 512 zz"},
    {"text after the image", "image 512 00000000000000aa", "image 512 00000000000000aa 1"},
    {"unknown source", "source basic", "source pascal"},
    {"an unknown item", "", "watch I"},
    {"files out of order", "file 2 /kit/NUMBERS.BAS", "file 3 /kit/NUMBERS.BAS"},
    {"a file without a path", "file 2 /kit/NUMBERS.BAS", "file 2"},
    {"a statement outside the image", "stmt 40 2 10 3", "stmt 200 2 10 3"},
    {"statements out of order", "stmt 23 1 2 9", "stmt 4 1 2 9"},
    {"two statements at one address", "stmt 23 1 2 9", "stmt 5 1 2 9"},
    {"a statement of an unknown file", "stmt 40 2 10 3", "stmt 40 3 10 3"},
    {"a statement of file 0", "stmt 40 2 10 3", "stmt 40 0 10 3"},
    {"a statement on line 0", "stmt 40 2 10 3", "stmt 40 2 0 3"},
    {"a negative column", "stmt 40 2 10 3", "stmt 40 2 10 -3"},
    {"a statement's address beyond 32 bits", "stmt 40 2 10 3", "stmt 1000000000 2 10 3"},
    {"a statement with a field missing", "stmt 40 2 10 3", "stmt 40 2 10"},
    {"a statement with a field too many", "stmt 40 2 10 3", "stmt 40 2 10 3 7"},
    {"a global past the memory", "global I int 100 1", "global I int 1ff 1"},
    {"an unknown type", "global I int 100 1", "global I long 100 1"},
    {"a variable of no elements", "global I int 100 1", "global I int 100 0"},
    {"dimensions that do not give the count", "global A$ string 104 6 2 3", "global A$ string 104 6 2 4"},
    {"an array larger than any memory", "global A$ string 104 6 2 3", "global A$ string 104 4294967295"},
    {"a dimension of 0", "global A$ string 104 6 2 3", "global A$ string 104 6 0 3"},
    {"a procedure that ends before it starts", "proc SHOW 80 90 sub", "proc SHOW 90 80 sub"},
    {"a procedure past the image", "proc SHOW 80 90 sub", "proc SHOW 80 900 sub"},
    {"a procedure of an unknown kind", "proc SHOW 80 90 sub", "proc SHOW 80 90 macro"},
    {"a function without its result", "result ADD int 0 1", ""},
    {"a sub with a result", "proc SHOW 80 90 sub", "proc SHOW 80 90 sub\nresult SHOW int 0 1"},
    {"two results", "result ADD int 0 1", "result ADD int 0 1\nresult ADD int 0 1"},
    {"a parameter before any procedure", "global I int 100 1", "param X int 12 1"},
    {"an offset beyond 32 bits", "param X int 12 1", "param X int 99999999999 1"},
    {"a label past the image", "label DONE 95", "label DONE 201"},
    {"a label with an unknown flag", "label DONE 95", "label DONE 95 goto"},
    {"a name with a control character", "label DONE 95", "label DO\x01NE 95"},
    {"a label with a field too many", "label DONE 95", "label DONE 95 gosub 1"},
};

std::string Damaged(const Damage& d) {
    std::string text = kGood;
    // Rows without a line to replace add theirs after the last label, where kGood already ends in
    // a line break.
    if (*d.line == '\0') return text + d.with + "\n";
    // The line break belongs to the search, so the match has to reach the end of a line.
    const std::size_t at = text.find(std::string(d.line) + "\n");
    // This check does not leave the function, but a line that was not found makes the replace
    // below throw std::out_of_range, so a row that no longer fits kGood cannot pass unnoticed.
    EXPECT_NE(at, std::string::npos) << d.what;
    std::string with = d.with;
    // One character more than the line takes its line break along. Removing a line therefore
    // leaves no blank line behind, which would be a second damage.
    text.replace(at, std::string(d.line).size() + 1, with.empty() ? "" : with + "\n");
    return text;
}

TEST(DebugInfoReader, ReadsTheWholeOfAGoodFile) {
    CDebugInfo info;
    ASSERT_TRUE(info.Parse(kGood));
    EXPECT_EQ(info.Statements().size(), 3u);
    EXPECT_EQ(info.Globals().size(), 2u);
    // Fatal, unlike the counts around it, because the next check indexes the list.
    ASSERT_EQ(info.Procedures().size(), 2u);
    EXPECT_EQ(info.Procedures()[0].locals[0].type, DebugType::Float);
    EXPECT_EQ(info.Labels().size(), 2u);
    EXPECT_EQ(info.Text(""), kGood);  // written back as it was read
    // No statement starts at 30h; the one at 23h covers it until the next begins at 40h, hence
    // column 9.
    EXPECT_EQ(info.StatementAt(0x30)->column, 9);
    // The first statement starts at 5, so nothing covers address 4.
    EXPECT_EQ(info.StatementAt(4), nullptr);
    EXPECT_EQ(info.ProcedureAt(0x85)->name, "SHOW");
}

TEST(DebugInfoReader, RefusesEveryMalformedFileWhole) {
    for (const Damage& d : kDamages) {
        CDebugInfo info;
        EXPECT_FALSE(info.Parse(Damaged(d))) << d.what;
        // A fault near the end, such as a bad label, comes after files, statements and globals
        // were read correctly; these must be gone too.
        EXPECT_TRUE(info.Statements().empty() && info.Files().empty() && info.Globals().empty() &&
                    info.Procedures().empty() && info.Labels().empty())
            << d.what << ": something was kept";
    }
}

TEST(DebugInfoReader, RefusesCutAndBinaryFiles) {
    // Tries each proper beginning of the file, from the empty text to the one that lacks just the
    // last line break. A cut at a line end may be refused as well, for instance after the line of
    // ADD, whose result is then missing; the loop checks the accepted ones.
    for (std::size_t length = 0; length < kGood.size(); ++length) {
        CDebugInfo info;
        // A file cut at a line end is a shorter good file; cut inside a line it must be refused, never misread.
        if (info.Parse(kGood.substr(0, length))) {
            EXPECT_EQ(kGood[length - 1], '\n') << length;
        }
    }
    std::string noise(4096, '\0');
    // Computed rather than random, so a failure repeats: byte 1 is 7919 shifted right by 3, 989,
    // of which the low eight bits DDh remain.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u) >> 3);
    CDebugInfo info;
    EXPECT_FALSE(info.Parse(noise));
    EXPECT_FALSE(info.Parse(kGood + std::string("label X\0 95\n", 11)));
    // With a valid header and image line in front, the noise gets past the first checks and
    // reaches the reading of the items.
    EXPECT_FALSE(info.Parse("kestrel debug info 1\nimage 512 00000000000000aa\n" + noise));
}

TEST(DebugInfoReader, AFileMadeForAnotherImageIsStale) {
    Scratch scratch("stale");
    std::uint8_t memory[64] = {1, 2, 3};
    CDebugInfo written;
    written.SetImage(memory, sizeof memory);
    written.AddStatement(DebugStatement{0, written.FileNumber(scratch / "t.bas"), 1, 1});
    ASSERT_TRUE(written.Write(scratch / "t.dbg"));
    CDebugInfo read;
    ASSERT_TRUE(read.Read(scratch / "t.dbg"));
    EXPECT_TRUE(read.Matches(memory, sizeof memory));
    EXPECT_EQ(read.Files()[0], "t.bas");  // relative to the file's own folder
    // A single changed byte with the size kept: the size alone cannot reveal this, the hash has
    // to.
    memory[10] = 9;
    EXPECT_FALSE(read.Matches(memory, sizeof memory));
    EXPECT_FALSE(read.Matches(memory, sizeof memory - 1));
    EXPECT_FALSE(read.Read(scratch / "absent.dbg"));
    EXPECT_FALSE(read.Read(scratch.Path()));  // a folder
}

}  // namespace
