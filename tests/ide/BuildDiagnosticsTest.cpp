// The build's findings placed in the user's own files (through USE, comment lines, long lines and CR LF), the
// assembler's failures carried back to BASIC lines, and the line maps a good build leaves beside its image.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "asm/Assembler.h"
#include "asm/LineMap.h"
#include "ide/BuildDiagnostics.h"
#include "ide/BuildPipeline.h"
#include "vm/ProgramImage.h"
#include "vm/VirtualMachine.h"

namespace {

using namespace idetest;

// One scratch folder, recording host and pipeline per test. A test may build several times with
// the same pipeline, and the tables compare the whole list of findings after each build, so
// Compile has to start that list afresh.
class Findings : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(m_scratch / "kit"); }
    // Saves the text under the given name and compiles it. The name matters only where a test
    // wants the source to collide with a file the build writes.
    bool Build(const std::string& source, const std::string& name = "prog.bas") {
        m_host.m_sourcePath = m_scratch / name;
        WriteBytes(m_host.m_sourcePath, source);
        return m_pipeline.Compile(m_host);
    }
    // The findings as kestrel --build prints them, the source shown by its name.
    std::vector<std::string> Printed() const {
        std::vector<std::string> lines;
        // Only the user's own source is shortened to prog.bas. A finding in a library keeps its
        // full path, so the expected texts tell the two apart.
        for (const Diagnostic& d : m_pipeline.Diagnostics())
            lines.push_back(FormatDiagnostic(d, d.file == m_host.m_sourcePath ? "prog.bas" : d.file));
        return lines;
    }

    // Members are built in the order they are declared: the folders need the scratch path, and the
    // pipeline takes both the folders and the host, so it has to come after them.
    ScratchFolder m_scratch{"findings"};
    KitFolders m_folders = FixtureFolders(m_scratch / "kit");
    RecordingHost m_host;
    CBuildPipeline m_pipeline{m_folders, m_host};
    const std::string kStdlib = std::string(KESTREL_TEST_DATA) + "/stdlib/";
};

// A source that must fail, with the one line it must print. The position is line and column, or
// the line alone where the finding carries no column.
struct FaultyProgram {
    const char* what;
    std::string source;
    std::string finding;
};

// Mistakes from the compiler, the gathering of USE files and the assembler all have to come back
// as lines of the file the user wrote, whatever was inserted or skipped on the way.
TEST_F(Findings, EachMistakeNamesTheUsersFileAndLine) {
    const std::string longLine = "PRINT \"" + std::string(300, 'x') + "\"\n";
    // Columns count from 1, and a missing parenthesis is placed just past the end of the text: "X
    // = (1 + 2" has 10 characters, which gives column 11, and "X = (1" gives column 7. An unclosed
    // block is reported at the line that opened it, not at the end of the file. Lines brought in
    // by USE do not count, so in the MATH.LIB rows the numbers stay those of prog.bas.
    const FaultyProgram cases[] = {
        {"missing parenthesis", "PRINT 1\nX = (1 + 2\n", "prog.bas:2:11: error: missing ')' in expression [code 100]"},
        {"misspelt keyword", "PRINT 1\n\nPRIMT \"HI\"\n", "prog.bas:3:1: error: unknown statement PRIMT; did you mean PRINT? [code 7]"},
        {"IF without END IF: the IF's line", "X = 1\nIF X THEN\nPRINT 1\n",
         "prog.bas:2: error: IF without END IF [code 108]"},
        {"WHILE without WEND", "WHILE 1\nPRINT 1\n", "prog.bas:1: error: WHILE without WEND [code 109]"},
        {"FUNCTION without END FUNCTION", "FUNCTION F(A)\nF = A\n",
         "prog.bas:1: error: FUNCTION F without END FUNCTION [code 111]"},
        {"undeclared procedure", "PRINT 1\nTOTL(5)\n", "prog.bas:2:1: error: procedure or array TOTL is not declared [code 115]"},
        {"string where a number is expected", "A$ = \"x\"\nPRINT NOT A$\n",
         "prog.bas:2: error: string used where a number is expected [code 22]"},
        {"after USE and comment lines", "' heading\nUSE \"MATH.LIB\"\n' note\nPRINT SQR2(2)\nPRIMT 5\n",
         "prog.bas:5:1: error: unknown statement PRIMT; did you mean PRINT? [code 7]"},
        {"in a library file", "PRINT 1\nUSE \"BROKEN.LIB\"\nPRINT 2\n",
         kStdlib + "BROKEN.LIB:3:11: error: missing ')' in expression [code 100]"},
        {"CR LF line ends with USE", "USE \"MATH.LIB\"\r\nPRINT 1\r\nX = (1\r\n",
         "prog.bas:3:7: error: missing ')' in expression [code 100]"},
        {"a line longer than the gathering's pieces counts once", "USE \"MATH.LIB\"\n" + longLine + "X = (1\n",
         "prog.bas:3:7: error: missing ')' in expression [code 100]"},
        {"undefined label (found by the assembler)", "PRINT 1\nGOTO NOWHERE\nPRINT 2\n",
         "prog.bas:2: error: label NOWHERE is not defined [code 401]"},
        {"undefined label inside a procedure", "SUB P()\nPRINT 1\nGOSUB AWAY\nEND SUB\nP()\n",
         "prog.bas:3: error: label AWAY is not defined [code 401]"},
        {"program too large: the DIM line", "PRINT 1\nDIM A(67108864)\nA(1) = 2\n",
         "prog.bas:2: error: program too large for the machine's memory [code 403]"},
        {"missing library", "PRINT 1\nUSE \"NONE.LIB\"\n",
         "prog.bas:2: error: library file " + kStdlib + "NONE.LIB not found [code 303]"},
        {"USE without quotes", "USE MATH.LIB\n",
         "prog.bas:1: error: USE needs a file name ending in .LIB or .BAS in double quotes [code 302]"},
        {"lone CR line ends", "PRINT 1\rPRINT 2\rX = (1\r", "prog.bas:3:7: error: missing ')' in expression [code 100]"},
        {"after a byte-order mark", "\xEF\xBB\xBFPRINT 1\nX = (1\n",
         "prog.bas:2:7: error: missing ')' in expression [code 100]"},
        {"byte-order mark before USE", "\xEF\xBB\xBFUSE \"MATH.LIB\"\nX = (1\n",
         "prog.bas:2:7: error: missing ')' in expression [code 100]"},
        {"a whole UTF-8 character in the message", "PRINT 1\n\xE4\xB8\xADX = 1\n",
         "prog.bas:2:1: error: unknown statement \xE4\xB8\xAD [code 7]"},
        {"procedure named by a number with a point", "FUNCTION 1.5E3(N)\nR = N\nEND FUNCTION\nPRINT 1\n",
         "prog.bas:1:10: error: 1.5E3 is not a name: a procedure's name is made of letters, digits and '_' [code 133]"},
        {"declared with a sign for a name", "PRINT 1\nDECLARE SUB +(N)\n",
         "prog.bas:2:13: error: + is not a name: a procedure's name is made of letters, digits and '_' [code 133]"},
        {"a 2 MB string literal", "PRINT 1\nA$ = \"" + std::string(2 << 20, 'x') + "\"\n",
         "prog.bas:2:6: error: string literal is too long [code 103]"},
    };
    for (const FaultyProgram& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Build(c.source));
        // Comparing the whole list means that a follow-on error after the first finding fails the
        // row too.
        EXPECT_EQ(std::vector<std::string>{c.finding}, Printed());
    }
}

TEST_F(Findings, WarningsNeverFailABuild) {
    ASSERT_TRUE(Build("FUNCTION AVG!(A!, B!)\nAVG = (A! + B!) / 2\nEND FUNCTION\nPRINT AVG!(1.0, 3.0)\nEND\nPRINT 2\n"));
    // The outer parentheses keep the commas of the braced list from being read as separators of
    // macro arguments. Both findings come from one build: AVG without its sign is a different
    // variable from the result AVG!, and the one line counted after END is PRINT 2.
    EXPECT_EQ((std::vector<std::string>{
                  "prog.bas:2: warning: FUNCTION AVG! never sets its result: AVG is another variable; assign to AVG! "
                  "[code 201]",
                  "prog.bas:5:1: warning: END ends the main program, so the text after it is never compiled (1 line): "
                  "write END: to stop the program there and go on compiling, and put procedures before a bare END "
                  "[code 202]"}),
              Printed());
}

// A source that must build, with its warnings in order. An empty list means that the source must
// give no warning at all.
struct TrapCase {
    const char* what;
    std::string source;
    std::vector<std::string> findings;
};

// Text that builds but most likely does not do what its writer meant: each warning at its place, saying what to
// write. A warning never fails the build.
TEST_F(Findings, TrapsAreWarnedAtTheirPlace) {
    // Several traps are paired with a close neighbour that must stay silent: END against END: in a
    // one-line IF, a global used before the procedure against one used only after it, plain INPUT
    // against INPUT with a prompt. A change that widens a warning shows up in those rows. The
    // count of text never compiled leaves out blank lines: after the stray END IF come PRINT 2, an
    // empty line and PRINT 3, reported as 2 lines.
    const TrapCase cases[] = {
        {"a number running into letters", "X = 1E3\nY! = 2 * 1.0E-7\nZ = 12ABC + 1\n",
         {"prog.bas:1:5: warning: 1E3 is read as 1: a number ends where its letters begin, and there is no exponent "
          "notation; write the number in digits (1000, 0.0000001) [code 205]",
          "prog.bas:2:10: warning: 1.0E is read as 1.0: a number ends where its letters begin, and there is no "
          "exponent notation; write the number in digits (1000, 0.0000001) [code 205]",
          "prog.bas:3:5: warning: 12ABC is read as 12: a number ends where its letters begin, and there is no "
          "exponent notation; write the number in digits (1000, 0.0000001) [code 205]"}},
        {"a number in a REM or a comment is no trap", "REM 3D view\nPRINT 1 ' 2nd\nPRINT 2 : REM 1E3\n", {}},
        {"a parameter hidden by a global used earlier, named in the user's lines",
         "' counts\nUSE \"MATH.LIB\"\nN = 3\nSUB SHOW(A, N)\nPRINT N\nEND SUB\nSHOW(1, 2)\n",
         {"prog.bas:4:13: warning: parameter N is hidden by the global N used on line 3: inside the procedure N "
          "means the global; give the parameter another name [code 206]"}},
        {"a parameter of a name used only later is its own", "SUB SHOW(N)\nPRINT N\nEND SUB\nN = 3\n", {}},
        {"END in a one-line IF, and after ELSE", "X = 1\nIF X THEN END\nIF X THEN PRINT 1 : ELSE END\nPRINT 2\n",
         {"prog.bas:2:11: warning: END after THEN ends this IF, not the program: write END: to stop the program "
          "[code 204]",
          "prog.bas:3:26: warning: END after THEN ends this IF, not the program: write END: to stop the program "
          "[code 204]"}},
        {"END: in a one-line IF stops the program", "IF 1 THEN END:\nPRINT 2\n", {}},
        {"a stray END IF", "PRINT 1\nEND IF\nPRINT 2\n\nPRINT 3\n",
         {"prog.bas:2:1: warning: END IF closes no block here, so it ends the main program and the text after it "
          "is never compiled (2 lines): remove it, or open the block it closes [code 203]"}},
        {"a stray END SELECT", "PRINT 1\nEND SELECT\nPRINT 2\n",
         {"prog.bas:2:1: warning: END SELECT closes no block here, so it ends the main program and the text after it "
          "is never compiled (1 line): remove it, or open the block it closes [code 203]"}},
        {"a stray ELSE after a statement", "PRINT 1 : ELSE\nPRINT 2\n",
         {"prog.bas:1:11: warning: ELSE closes no block here, so it ends the main program and the text after it is "
          "never compiled (1 line): remove it, or open the block it closes [code 203]"}},
        {"a text from plain INPUT compared with a literal", "INPUT A$\nIF A$ = \"q\" THEN PRINT 1\nIF \"y\" <> A$ THEN PRINT 2\n",
         {"prog.bas:2:4: warning: A$ comes from INPUT with its line feed, so it never equals \"q\": compare "
          "CHOMP$(A$) (STRING.LIB), or read it with INPUT \"prompt\"; A$ [code 207]",
          "prog.bas:3:11: warning: A$ comes from INPUT with its line feed, so it never equals \"y\": compare "
          "CHOMP$(A$) (STRING.LIB), or read it with INPUT \"prompt\"; A$ [code 207]"}},
        {"assigned again, or read with a prompt, it compares as it is",
         "INPUT A$\nA$ = \"q\"\nIF A$ = \"q\" THEN PRINT 1\nINPUT \"x\"; B$\nIF B$ = \"q\" THEN PRINT 2\n", {}},
        {"a string literal without its closing quote", "PRINT \"done\nA$ = \"x\" + \"abc\n",
         {"prog.bas:1:7: warning: the text \"done has no closing quote, so it runs to the end of the line: end it with "
          "\" [code 208]",
          "prog.bas:2:12: warning: the text \"abc has no closing quote, so it runs to the end of the line: end it with "
          "\" [code 208]"}},
    };
    for (const TrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The build has to succeed in the rows with warnings as well as in the silent ones.
        EXPECT_TRUE(Build(c.source));
        EXPECT_EQ(c.findings, Printed());
    }
}

// The warnings change nothing of what the build writes.
TEST_F(Findings, TrapsLeaveTheBuildAsItWas) {
    // Returns the assembly text and the image joined together. Both builds write to the same file
    // names, so the bytes are read before the next build replaces them.
    auto built = [&](const std::string& source) {
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(Build(source));
        return ReadBytes(m_scratch / "tmp.cod") + ReadBytes(m_scratch / "prog.bin");
    };
    // The sources differ only in 12 against 12ABC. The second gets one more warning, yet the
    // number is read as 12 in both, so the output must be equal byte for byte. The other traps are
    // in both texts.
    EXPECT_EQ(built("X = 1\nIF X THEN END\nINPUT A$\nIF A$ = \"q\" THEN PRINT 12\nSUB P(X)\nEND SUB\n"),
              built("X = 1\nIF X THEN END\nINPUT A$\nIF A$ = \"q\" THEN PRINT 12ABC\nSUB P(X)\nEND SUB\n"));
}

// Compile is called directly here, because Build would create the file first.
TEST_F(Findings, AnUnreadableSourceIsNamedWithTheReason) {
    m_host.m_sourcePath = m_scratch / "missing.bas";
    EXPECT_FALSE(m_pipeline.Compile(m_host));
    // Stops the test on an empty list, since the next line reads element 0.
    ASSERT_EQ(1u, m_pipeline.Diagnostics().size());
    const Diagnostic& d = m_pipeline.Diagnostics()[0];
    EXPECT_EQ(m_scratch / "missing.bas", d.file);
    EXPECT_EQ(0, d.line);
    EXPECT_EQ("missing.bas: error: cannot read the source file: No such file or directory [code 301]",
              FormatDiagnostic(d, "missing.bas"));
}

// Runs the image a build wrote and returns the place its line map gives for the run-time error.
CLineMap::Place ErrorPlace(const std::string& image, const std::string& map) {
    ProgramImage file;
    // A failure in this or a later step returns a default Place, which leaves it to the caller's
    // comparisons to report it.
    if (ReadImageFile(image, file, CAssembler::kMaxMemorySize) != ImageStatus::Ok) return {};
    VirtualMachine machine;
    if (machine.Load(file.size, file.memory.data(), file.registers) != 0) return {};
    CLineMap lines;
    // The match is checked before Run, while the memory still holds what was loaded; a running
    // program can change it.
    if (!lines.Read(map) || !lines.Matches(machine.Memory(), machine.Size())) return {};
    machine.Run();
    return lines.PlaceOf(machine.LastErrorAddress());
}

TEST_F(Findings, LineMapsNameTheLineOfARunTimeError) {
    ASSERT_TRUE(Build("' divide\nPRINT 1\nA = 0\nPRINT 2 / A\n"));
    // Both maps are held against the same prog.bin, so the one beside tmp.cod has to describe the
    // image just as well.
    for (const std::string& map : {m_scratch / "prog.map", m_scratch / "tmp.map"}) {
        CLineMap::Place place = ErrorPlace(m_scratch / "prog.bin", map);
        EXPECT_EQ("prog.bas", place.file);  // relative to the map's folder
        EXPECT_EQ(4, place.line);
    }
    // Through a library: the library's own line.
    ASSERT_TRUE(Build("USE \"DIVIDE.LIB\"\nPRINT HALF(4)\n"));
    CLineMap::Place place = ErrorPlace(m_scratch / "prog.bin", m_scratch / "prog.map");
    EXPECT_EQ(kStdlib + "DIVIDE.LIB", place.file);
    EXPECT_EQ(2, place.line);
}

TEST_F(Findings, ABuildNeverWritesAMapOverItsSourceAndDropsStaleOnes) {
    // A source named tmp.map: both maps would take its name.
    ASSERT_TRUE(Build("PRINT 1\n", "tmp.map"));
    EXPECT_EQ("PRINT 1\n", ReadBytes(m_scratch / "tmp.map"));
    // A failed build leaves the old image with its map (they are replaced together); tmp.map went with tmp.cod.
    ASSERT_TRUE(Build("PRINT 1\n"));
    // Taken before the failing build, to be compared with what is on disk after it.
    const std::string image = ReadBytes(m_scratch / "prog.bin"), map = ReadBytes(m_scratch / "prog.map");
    // With an empty map the comparison further down could pass although nothing had been kept.
    ASSERT_FALSE(map.empty());
    EXPECT_FALSE(Build("PRINT (1\n"));
    EXPECT_EQ(image, ReadBytes(m_scratch / "prog.bin"));
    EXPECT_EQ(map, ReadBytes(m_scratch / "prog.map"));
    // This name belonged to the source of the first build. The source is now prog.bas, so the file
    // counts as a line map and may be removed.
    EXPECT_FALSE(fs::exists(m_scratch / "tmp.map"));
}

// A folder named like a line map is the user's: it stays, empty or not, and the build still writes its image.
TEST_F(Findings, AFolderNamedLikeALineMapIsLeftAlone) {
    // The folders are left empty on purpose of the check: std::filesystem::remove deletes an empty
    // folder as readily as a file, so a removal that does not look at the type would take them
    // away.
    for (const char* map : {"prog.map", "tmp.map"}) fs::create_directories(m_scratch / map);
    // Neither map can be written while a folder holds its name, and the build must succeed all the
    // same.
    ASSERT_TRUE(Build("PRINT 1\n"));
    // A failed build is run as well because it drops the stale tmp.map, as the test above shows,
    // and that step must spare a folder.
    ASSERT_TRUE(Build("PRINT (1\n") == false);
    for (const char* map : {"prog.map", "tmp.map"}) EXPECT_TRUE(fs::is_directory(m_scratch / map)) << map;
    // The image comes from the first of the two builds and has to outlast the failed one.
    EXPECT_TRUE(fs::exists(m_scratch / "prog.bin"));
}

}  // namespace
