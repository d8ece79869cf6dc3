// The analysis reports what a Compile reports: for every program of tests/programs and examples, and for a table
// of broken programs (through USE libraries, CR LF, comments, long lines, assembler failures), the findings of
// AnalyseFindings on the text equal those of the build pipeline (the code of `kestrel --build`) on the same file.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "analysis/FindingsAnalysis.h"
#include "ide/BuildDiagnostics.h"
#include "ide/BuildPipeline.h"

namespace {

namespace fs = std::filesystem;

class QuietHost : public CBuildHost, public CBuildDocument {
public:
    void ClearMessages() override {}
    void AddMessage(const std::string&) override {}
    void ShowMessageBox(const std::string&) override {}
    bool SaveDocument(const std::string&) override { return true; }
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch folder of this process with the kit's libraries in place.
struct Kit {
    std::string root;
    KitFolders folders;
    Kit() {
        root = (fs::temp_directory_path() / ("kestrel-analysis-" + std::to_string(getpid()))).string();
        fs::create_directories(root + "/tmp");
        folders.stdlibFolder = std::string(KESTREL_LIB_DIR) + "/stdlib";
        folders.functionFolder = std::string(KESTREL_LIB_DIR) + "/function";
        folders.tempFolder = root + "/tmp";
    }
    ~Kit() { fs::remove_all(root); }
};

std::vector<std::string> AsLines(const std::vector<Diagnostic>& findings) {
    std::vector<std::string> lines;
    for (const Diagnostic& d : findings) lines.push_back(FormatDiagnostic(d, d.file));
    return lines;
}

// The build's findings for `text` saved as `name`, and the analysis's for the same text, unsaved.
void ExpectSameFindings(const Kit& kit, const std::string& name, const std::string& text) {
    std::string path = kit.root + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    QuietHost host;
    host.m_sourcePath = path;
    CBuildPipeline pipeline(kit.folders, host);
    pipeline.Compile(host);
    FindingsResult analysed = AnalyseFindings(path, text, kit.folders);
    EXPECT_EQ(AsLines(analysed.findings), AsLines(pipeline.Diagnostics())) << name;
    fs::remove(path);
}

TEST(AnalysisFindings, EveryProgramOfTheSuiteAndTheExamples) {
    Kit kit;
    int programs = 0;
    for (const char* folder : {"/tests/programs", "/examples"}) {
        for (const auto& entry : fs::recursive_directory_iterator(std::string(KESTREL_SOURCE_DIR) + folder)) {
            if (entry.path().extension() != ".bas") continue;
            ExpectSameFindings(kit, "prog.bas", ReadFile(entry.path().string()));
            ++programs;
        }
    }
    EXPECT_GT(programs, 20);
}

TEST(AnalysisFindings, BrokenPrograms) {
    const std::string longLine = "X = 1" + std::string(300, ' ') + "+ )\n";
    const std::vector<std::string> cases = {
        "PRIMT 1\n",
        "PRINT (1 + 2\n",
        "X = 1\nIF X THEN\nPRINT X\n",
        "WHILE 1\n",
        "GOTO NOWHERE\n",
        "USE \"STRING.LIB\"\nPRINT UCASE$(1)\n",
        "USE \"NOSUCH.LIB\"\nPRINT 1\n",
        "USE STRING.LIB\n",
        "USE \"ABCDEFGHIJKLMNOPQRSTUVWXYZ.LIB\"\n",
        "' comment\r\nX = 1\r\nPRINT X +\r\n",
        "FUNCTION AVG!(A!, B!)\n  AVG = (A! + B!) / 2.0\nEND FUNCTION\nPRINT AVG!(1.0, 2.0)\n",
        "PRINT 1\nEND\nPRINT 2\n",
        "DECLARE SUB P(INTEGER)\nP(1)\n",
        "DIM A(10)\nA(1 = 2\n",
        "S$ = \"a\" - \"b\"\n",
        "SUB S(N)\nPRINT N\n",
        longLine,
        "\xEF\xBB\xBFPRINT 1 2\n",
        "USE \"NUMBERS.BAS\"\nPRINT GCD%(12, 18)\nPRINT X$ + 1\n",
        "",
    };
    Kit kit;
    for (const std::string& text : cases) ExpectSameFindings(kit, "broken.bas", text);
}

// A call that no USE line declares names the kit library that defines it (read from the library files); a call
// with too few or too many arguments says how many the procedure takes, with its parameter list. The build and
// the analysis say the same.
TEST(AnalysisFindings, CallsSayWhatTheyNeed) {
    struct Case {
        std::string text;
        std::string finding;
    };
    const Case cases[] = {
        {"A$ = \"abc\"\nPRINT LEN(A$)\n",
         ":2:7: error: procedure or array LEN is not declared; LEN is in STRING.LIB: add USE \"STRING.LIB\" [code 115]"},
        {"PRINT MID$(\"abc\", 2, 1)\n",
         ":1:7: error: procedure or array MID$ is not declared; MID$ is in STRING.LIB: add USE \"STRING.LIB\" [code 115]"},
        {"X = INT(2.5)\n",
         ":1:5: error: procedure or array INT is not declared; INT is in MATH.LIB: add USE \"MATH.LIB\" [code 115]"},
        {"PRINT GCD(4, 6)\n",
         ":1:7: error: procedure or array GCD is not declared; GCD is in NUMBERS.BAS: add USE \"NUMBERS.BAS\" [code 115]"},
        {"X! = SQR(2.0)\n",
         ":1:6: error: procedure or array SQR is not declared; MATH.LIB has SQR!: add USE \"MATH.LIB\" and call SQR! "
         "[code 115]"},
        {"USE \"STRING.LIB\"\nX$ = UCASE(\"a\")\n",
         ":2:6: error: procedure or array UCASE is not declared; did you mean UCASE$? [code 115]"},
        {"PRINT NOSUCH(1)\n", ":1:7: error: procedure or array NOSUCH is not declared [code 115]"},
        {"USE \"STRING.LIB\"\nPRINT MID$(\"abc\", 2)\n",
         ":2:20: error: MID$ takes 3 arguments: MID$(STR_S$, STR_P, STR_N) [code 152]"},
        {"USE \"STRING.LIB\"\nPRINT LEN(\"abc\", 2)\n", ":2:18: error: LEN takes 1 argument: LEN(STR_S$) [code 152]"},
        {"FUNCTION F()\nEND FUNCTION\nX = F(1)\n", ":3:7: error: F takes no arguments: F() [code 152]"},
        {"SUB SHOW(A, B$)\nEND SUB\nSHOW(1)\n", ":3:7: error: SHOW takes 2 arguments: SHOW(A, B$) [code 152]"},
        {"SUB SHOW(A)\nEND SUB\nSHOW(1, 2)\n", ":3:9: error: SHOW takes 1 argument: SHOW(A) [code 152]"},
        {"DECLARE FUNCTION F!(A!, B$)\nX! = F!(1.0)\n",
         ":2:12: error: F! takes 2 arguments: F!(number!, text$) [code 152]"},
    };
    Kit kit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = kit.root + "/calls.bas";
        FindingsResult analysed = AnalyseFindings(path, c.text, kit.folders);
        EXPECT_EQ(AsLines(analysed.findings), std::vector<std::string>{path + c.finding});
        ExpectSameFindings(kit, "calls.bas", c.text);
    }
}

// The analysis writes nothing: not tmp.a, not tmp.cod, not an image, wherever the build would.
TEST(AnalysisFindings, WritesNoFile) {
    Kit kit;
    std::string path = kit.root + "/quiet.bas";
    AnalyseFindings(path, "USE \"STRING.LIB\"\nPRINT LEN%(\"abc\")\nGOTO AWAY\n", kit.folders);
    AnalyseFindings(path, "PRINT 1\n", kit.folders);
    EXPECT_TRUE(fs::is_empty(kit.root + "/tmp"));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(kit.root)) ++entries;
    EXPECT_EQ(entries, 1);  // tmp/ only
}

}  // namespace
