// The Compile command from end to end with a recording user interface: the message order of a good build and of each
// failure, what the document's paths hold afterwards, and the image file against an assembly of the same tmp.cod.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "asm/Assembler.h"
#include "ide/BuildPipeline.h"
#include "vm/ProgramImage.h"
#include "vm/VirtualMachine.h"

namespace {

using namespace idetest;
using Calls = std::vector<std::string>;

class Pipeline : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_scratch / "kit");
        m_host.m_sourcePath = m_sourcePath;
        m_host.m_vasmPath = "old.cod";
        m_host.m_imagePath = "old.bin";
    }
    bool Build(const std::string& source) {
        WriteBytes(m_sourcePath, source);
        return Run();
    }
    bool Run() {
        CBuildPipeline pipeline(m_folders, m_host);
        return pipeline.Compile(m_host);
    }
    // The calls every build makes before its compile stage: save, clear, start line.
    Calls Start() const { return {"save: " + m_sourcePath, "clear", "line: 开始编译文件 " + m_sourcePath}; }
    static Calls Then(Calls calls, const Calls& more) {
        calls.insert(calls.end(), more.begin(), more.end());
        return calls;
    }

    ScratchFolder m_scratch{"pipeline"};
    std::string m_sourcePath = m_scratch / "prog.bas";
    std::string m_imagePath = m_scratch / "prog.bin";
    KitFolders m_folders = FixtureFolders(m_scratch / "kit");
    RecordingHost m_host;
};

TEST_F(Pipeline, GoodBuildReportsEveryStageAndWritesTheImage) {
    ASSERT_TRUE(Build("USE \"MATH.LIB\"\nPRINT SQR2(7)\n"));
    EXPECT_EQ(m_host.calls, Then(Start(), {"line: 编译成功...OK!", "line: 链接成功...OK!",
                                         "line: 生成目标文件:" + m_imagePath + "成功!...OK"}));
    EXPECT_EQ(m_host.m_vasmPath, m_scratch / "tmp.cod");
    EXPECT_EQ(m_host.m_imagePath, m_imagePath);

    // The file holds the initial registers, the size and the memory that the assembler hands the machine.
    VirtualMachine machine;
    CAssembler assembler;
    ASSERT_EQ(assembler.Load(machine, (m_scratch / "tmp.cod").c_str(), 0), 0);
    std::vector<uint8_t> expected = SerializeImage(machine.InitialRegisters(), machine.Memory(), machine.Size());
    EXPECT_EQ(ReadBytes(m_imagePath), std::string(expected.begin(), expected.end()));
}

// tmp.a is created afresh by every build: a shorter second build leaves nothing of the first behind.
TEST_F(Pipeline, EachBuildStartsTmpAEmpty) {
    ASSERT_TRUE(Build("USE \"HELLO.BAS\"\nX = 1\nY = 2\nPRINT X + Y\n"));
    ASSERT_TRUE(Build("USE \"HELLO.BAS\"\nHELLO()\n"));
    EXPECT_EQ(ReadBytes(m_folders.tempFolder + "/tmp.a"), ReadBytes(std::string(KESTREL_TEST_DATA) + "/function/HELLO.BAS") +
                                                             "\r\nHELLO()\n");
}

TEST_F(Pipeline, UnsavedDocumentOnlyAsksForASave) {
    m_host.m_sourcePath.clear();
    EXPECT_FALSE(Run());
    EXPECT_EQ(m_host.calls, Calls{"box: 请确定文件已经保存!"});
}

// A compile error empties the VAsm path (Run refuses until a good build) and leaves the image path alone.
TEST_F(Pipeline, CompileErrorStopsAfterTheCompileLine) {
    EXPECT_FALSE(Build("5 = 1\n"));
    EXPECT_EQ(m_host.calls, Then(Start(), {"line: 编译失败...Error!"}));
    EXPECT_EQ(m_host.m_vasmPath, "");
    EXPECT_EQ(m_host.m_imagePath, "old.bin");
    EXPECT_FALSE(fs::exists(m_imagePath));
}

// The assembler stage is reported as "link"; the VAsm path already names the new tmp.cod.
TEST_F(Pipeline, AssemblerErrorReportsLinkAndImageFailures) {
    EXPECT_FALSE(Build("VASM(\"BOGUS r0\")\n"));
    EXPECT_EQ(m_host.calls, Then(Start(), {"line: 编译成功...OK!", "line: 链接失败...ERROR!",
                                         "line: 生成目标文件失败!...ERROR!"}));
    EXPECT_EQ(m_host.m_vasmPath, m_scratch / "tmp.cod");
    EXPECT_EQ(m_host.m_imagePath, "old.bin");
}

// The image path is recorded before the file is written, so it names the file that could not be made.
TEST_F(Pipeline, ImageThatCannotBeWrittenIsAFailure) {
    fs::create_directories(m_imagePath);
    EXPECT_FALSE(Build("PRINT 1\n"));
    EXPECT_EQ(m_host.calls, Then(Start(), {"line: 编译成功...OK!", "line: 链接成功...OK!",
                                         "line: 生成目标文件失败!...ERROR!"}));
    EXPECT_EQ(m_host.m_imagePath, m_imagePath);
}

// tmp.cod that cannot be written stops the build before an older tmp.cod could be assembled.
TEST_F(Pipeline, VasmFileThatCannotBeOpenedStopsTheBuild) {
    fs::create_directories(m_scratch / "tmp.cod");
    EXPECT_FALSE(Build("PRINT 1\n"));
    EXPECT_EQ(m_host.calls, Then(Start(), {"line: 打开文件失败!"}));
    EXPECT_EQ(m_host.m_vasmPath, "old.cod");
}

// Failures of the gathering keep the list as it was (no clear) and leave both paths alone.
TEST_F(Pipeline, GatheringFailuresComeBeforeTheListIsCleared) {
    EXPECT_FALSE(Build("' first\nuse \"nothing.txt\"\n"));
    EXPECT_EQ(m_host.calls, (Calls{"save: " + m_sourcePath, "line: 在2行出现语法错误!"}));
    EXPECT_EQ(m_host.m_vasmPath, "old.cod");
    EXPECT_EQ(m_host.m_imagePath, "old.bin");
}

TEST_F(Pipeline, TmpAThatCannotBeCreatedShowsAMessageBox) {
    m_folders.tempFolder = m_scratch / "missing-folder";
    EXPECT_FALSE(Build("PRINT 1\n"));
    EXPECT_EQ(m_host.calls, (Calls{"save: " + m_sourcePath, "box: 创建临时文件失败!"}));
}

// tmp.a and tmp.cod paths of 200 characters or more are refused before anything is written; 199 still pass (the
// build then stops because this test writes no source).
TEST_F(Pipeline, OverlongTemporaryPathsAreRefused) {
    auto folderOfLength = [&](size_t length) {
        std::string folder = m_scratch.path + "/" + std::string(length - m_scratch.path.size() - 1, 'd');
        fs::create_directories(folder);
        return folder;
    };
    const std::string kit = m_scratch / "kit";
    const std::string tooLong = "box: 临时文件路径太长(不能超过199个字符): ";
    const std::string noSource = "box: 打开文件错误!";
    struct Case {
        std::string sourceFolder, tempFolder, box;
    } cases[] = {
        {folderOfLength(191), kit, noSource},                              // tmp.cod of 199 characters
        {folderOfLength(192), kit, tooLong + folderOfLength(192) + "/tmp.cod"}, // 200
        {m_scratch.path, folderOfLength(193), noSource},                     // tmp.a of 199
        {m_scratch.path, folderOfLength(194), tooLong + folderOfLength(194) + "/tmp.a"}, // 200
    };
    for (const Case& c : cases) {
        m_host.calls.clear();
        m_host.m_sourcePath = c.sourceFolder + "/prog.bas";
        m_folders.tempFolder = c.tempFolder;
        EXPECT_FALSE(Run());
        EXPECT_EQ(m_host.calls, (Calls{"save: " + m_host.m_sourcePath, c.box})) << c.box;
    }
}

} // namespace
