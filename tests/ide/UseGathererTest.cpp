// Gathering a source and the libraries named by its USE lines into tmp.a, byte for byte.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ide/UseGatherer.h"

namespace {

using namespace idetest;

const std::string kData = KESTREL_TEST_DATA;

class Gathering : public ::testing::Test {
protected:
    // Writes `source`, creates tmp.a empty as the Compile command does, and gathers.
    bool Gather(const std::string& source) {
        WriteBytes(m_sourcePath, source);
        WriteBytes(m_tmpAPath, "");
        CUseGatherer gatherer(m_folders, m_host);
        return gatherer.Gather(m_sourcePath, m_tmpAPath);
    }
    std::string TmpA() const { return ReadBytes(m_tmpAPath); }

    ScratchFolder m_scratch{"gather"};
    std::string m_sourcePath = m_scratch / "prog.bas";
    std::string m_tmpAPath = m_scratch / "tmp.a";
    KitFolders m_folders = FixtureFolders(m_scratch.path);
    RecordingHost m_host;
};

TEST_F(Gathering, WithoutUseLinesTmpAIsAnExactCopy) {
    const std::string source = "' a comment\r\nPRINT 1\r\n   ' indented comment\r\n\r\nX = 2\rlast line, no end";
    ASSERT_TRUE(Gather(source));
    EXPECT_EQ(TmpA(), source);
    EXPECT_TRUE(m_host.calls.empty());
}

// Lines before and after keep bare line feeds; the library goes in unchanged (its own CR LF and its comment
// line included) followed by CR LF; comment lines of the source are dropped.
TEST_F(Gathering, UseLineIsReplacedByTheLibraryBytes) {
    const std::string source = "A = 1\r\n' comment\r\n  use \"math.lib\" trailing words\r\nPRINT SQR2(A)\r\n"
                               "\t' another\r\nEND:\r\n";
    ASSERT_TRUE(Gather(source));
    EXPECT_EQ(TmpA(), "A = 1\n" + ReadBytes(kData + "/stdlib/MATH.LIB") + "\r\nPRINT SQR2(A)\nEND:\n");
    EXPECT_TRUE(m_host.calls.empty());
}

TEST_F(Gathering, LibrariesAreInsertedAsOftenAsNamedAndNotProcessed) {
    ASSERT_TRUE(Gather("USE \"HELLO.BAS\"\nUSE \"hello.bas\"\nHELLO()\n"));
    const std::string hello = ReadBytes(kData + "/function/HELLO.BAS");
    EXPECT_EQ(TmpA(), hello + "\r\n" + hello + "\r\nHELLO()\n");
}

// ".BAS" is tested before ".LIB", so x.bas.lib comes from the function folder.
TEST_F(Gathering, BasWinsOverLib) {
    ASSERT_TRUE(Gather("use \"x.bas.lib\"\n"));
    EXPECT_EQ(TmpA(), ReadBytes(kData + "/function/X.BAS.LIB") + "\r\n");
}

// A line longer than 255 characters is read in pieces, and each piece is a line of its own: counted, and tested on
// its own for a comment or a USE line.
TEST_F(Gathering, LongLinesAreReadInPiecesOf255) {
    const std::string xs(255, 'x');
    ASSERT_TRUE(Gather(xs + "' dropped as a comment\n" + xs + "USE \"MATH.LIB\"\nY = 1\n"));
    EXPECT_EQ(TmpA(), xs + xs + ReadBytes(kData + "/stdlib/MATH.LIB") + "\r\nY = 1\n");
}

struct FailureCase {
    const char* name;
    std::string source;
    std::string message;
};

// Each failure adds one list line naming the line (and, for a missing file, its full path); the list is not cleared.
TEST_F(Gathering, BadUseLinesStopWithAListLine) {
    const std::string longLine(300, 'p');
    const FailureCase cases[] = {
        {"no quotes", "A = 1\nUSE MATH.LIB\n", "line: 在2行出现语法错误!"},
        {"unclosed quote", "USE \"MATH.LIB\n", "line: 在1行出现语法错误!"},
        {"no known extension", "' c\n\nUSE \"MATH.TXT\"\n", "line: 在3行出现语法错误!"},
        {"a longer word counts as USE", "user = 1\n", "line: 在1行出现语法错误!"},
        {"missing library", "USE \"nope.lib\"\n", "line: 在1行," + kData + "/stdlib/NOPE.LIB文件没有发现!"},
        {"300 characters are two lines", longLine + "\nUSE \"none.bas\"\n",
         "line: 在3行," + kData + "/function/NONE.BAS文件没有发现!"},
        {"19 characters fit", "USE \"ABCDEFGHIJKLMNO.LIB\"\n",
         "line: 在1行," + kData + "/stdlib/ABCDEFGHIJKLMNO.LIB文件没有发现!"},
        {"20 characters do not", "USE \"ABCDEFGHIJKLMNOP.LIB\"\n", "line: 在1行,USE文件名超过19个字符!"},
    };
    for (const FailureCase& c : cases) {
        m_host.calls.clear();
        EXPECT_FALSE(Gather(c.source)) << c.name;
        EXPECT_EQ(m_host.calls, std::vector<std::string>{c.message}) << c.name;
    }
}

TEST_F(Gathering, MissingSourceShowsAMessageBox) {
    CUseGatherer gatherer(m_folders, m_host);
    EXPECT_FALSE(gatherer.Gather(m_scratch / "absent.bas", m_tmpAPath));
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"box: 打开文件错误!"});
}

// tmp.a must exist already (the Compile command creates it); when it cannot be opened the gathering says so.
TEST_F(Gathering, UnopenableTmpAShowsAMessageBox) {
    const char* sources[] = {"PRINT 1\n", "USE \"MATH.LIB\"\n", "' only a comment\n"};
    for (const char* source : sources) {
        m_host.calls.clear();
        WriteBytes(m_sourcePath, source);
        CUseGatherer gatherer(m_folders, m_host);
        EXPECT_FALSE(gatherer.Gather(m_sourcePath, m_scratch / "no-folder/tmp.a")) << source;
        EXPECT_EQ(m_host.calls, std::vector<std::string>{"box: 打开临时文件错误!"}) << source;
    }
}

} // namespace
