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

class Findings : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(m_scratch / "kit"); }
    bool Build(const std::string& source, const std::string& name = "prog.bas") {
        m_host.m_sourcePath = m_scratch / name;
        WriteBytes(m_host.m_sourcePath, source);
        return m_pipeline.Compile(m_host);
    }
    // The findings as kestrel --build prints them, the source shown by its name.
    std::vector<std::string> Printed() const {
        std::vector<std::string> lines;
        for (const Diagnostic& d : m_pipeline.Diagnostics())
            lines.push_back(FormatDiagnostic(d, d.file == m_host.m_sourcePath ? "prog.bas" : d.file));
        return lines;
    }

    ScratchFolder m_scratch{"findings"};
    KitFolders m_folders = FixtureFolders(m_scratch / "kit");
    RecordingHost m_host;
    CBuildPipeline m_pipeline{m_folders, m_host};
    const std::string kStdlib = std::string(KESTREL_TEST_DATA) + "/stdlib/";
};

struct FaultyProgram {
    const char* what;
    std::string source;
    std::string finding;
};

TEST_F(Findings, EachMistakeNamesTheUsersFileAndLine) {
    const std::string longLine = "PRINT \"" + std::string(300, 'x') + "\"\n";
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
        EXPECT_EQ(std::vector<std::string>{c.finding}, Printed());
    }
}

TEST_F(Findings, WarningsNeverFailABuild) {
    ASSERT_TRUE(Build("FUNCTION AVG!(A!, B!)\nAVG = (A! + B!) / 2\nEND FUNCTION\nPRINT AVG!(1.0, 3.0)\nEND\nPRINT 2\n"));
    EXPECT_EQ((std::vector<std::string>{
                  "prog.bas:2: warning: FUNCTION AVG! never sets its result: AVG is another variable; assign to AVG! "
                  "[code 201]",
                  "prog.bas:6: warning: text after END is never compiled [code 202]"}),
              Printed());
}

TEST_F(Findings, AnUnreadableSourceIsNamedWithTheReason) {
    m_host.m_sourcePath = m_scratch / "missing.bas";
    EXPECT_FALSE(m_pipeline.Compile(m_host));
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
    if (ReadImageFile(image, file, CAssembler::kMaxMemorySize) != ImageStatus::Ok) return {};
    VirtualMachine machine;
    if (machine.Load(file.size, file.memory.data(), file.registers) != 0) return {};
    CLineMap lines;
    if (!lines.Read(map) || !lines.Matches(machine.Memory(), machine.Size())) return {};
    machine.Run();
    return lines.PlaceOf(machine.LastErrorAddress());
}

TEST_F(Findings, LineMapsNameTheLineOfARunTimeError) {
    ASSERT_TRUE(Build("' divide\nPRINT 1\nA = 0\nPRINT 2 / A\n"));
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
    const std::string image = ReadBytes(m_scratch / "prog.bin"), map = ReadBytes(m_scratch / "prog.map");
    ASSERT_FALSE(map.empty());
    EXPECT_FALSE(Build("PRINT (1\n"));
    EXPECT_EQ(image, ReadBytes(m_scratch / "prog.bin"));
    EXPECT_EQ(map, ReadBytes(m_scratch / "prog.map"));
    EXPECT_FALSE(fs::exists(m_scratch / "tmp.map"));
}

// A folder named like a line map is the user's: it stays, empty or not, and the build still writes its image.
TEST_F(Findings, AFolderNamedLikeALineMapIsLeftAlone) {
    for (const char* map : {"prog.map", "tmp.map"}) fs::create_directories(m_scratch / map);
    ASSERT_TRUE(Build("PRINT 1\n"));
    ASSERT_TRUE(Build("PRINT (1\n") == false);
    for (const char* map : {"prog.map", "tmp.map"}) EXPECT_TRUE(fs::is_directory(m_scratch / map)) << map;
    EXPECT_TRUE(fs::exists(m_scratch / "prog.bin"));
}

}  // namespace
