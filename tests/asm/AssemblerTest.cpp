// The assembler: encodings, directives, data, names, its error messages and result codes, and the load entry.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AsmTestSupport.h"
#include "util/Stream.h"
#include "vm/ProgramImage.h"

namespace {

// ---- the worked example ----------------------------------------------------------------------------

const char* const kWorkedExample =
    "; a comment\n"
    "start:\n"
    "LD int r0,5\n"
    "PUSH r0\n"
    "CALL sub\n"
    "EXIT\n"
    "sub:\n"
    "RET\n"
    "DATA v dword 7\n";

TEST(Assembler, WorkedExample) {
    Assembled a = AssembleText(kWorkedExample);
    ASSERT_EQ(a.result, 0) << a.message;
    EXPECT_EQ(Hex(a.code), "14 02 04 00 00 00 05 00 00 00 "  // 00 LD int r0,5
                           "20 04 00 00 00 "                 // 0A PUSH r0
                           "82 15 00 00 00 "                 // 0F CALL sub: sub's position 15 filled in
                           "F0 "                             // 14 EXIT
                           "90 "                             // 15 RET
                           "07 00 00 00");                   // 16 DATA v dword 7
    EXPECT_EQ(a.size, 26u + 1000 + 10);
    const uint32_t registers[8] = {0, 0, 1028, 28, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a.registers[i], registers[i]) << isa::kRegisterNames[i];
    // From memory the end of input shows right after the last line feed.
    EXPECT_EQ(a.message, "Load OK in line 10");
}

TEST(Assembler, EmptyTextGivesTheBareLayout) {
    Assembled a = AssembleText("");
    ASSERT_EQ(a.result, 0);
    EXPECT_EQ(a.size, 1010u);
    EXPECT_EQ(a.registers[isa::RS], 1002u);
    EXPECT_EQ(a.registers[isa::RB], 2u);
    EXPECT_EQ(a.message, "Load OK in line 2");
}

TEST(Assembler, FirstPushLandsInsideTheZeroFilledStack) {
    CAssembler assembler;
    Assembled a = AssembleText(assembler, "PUSH 1\nEXIT\n");
    ASSERT_EQ(a.result, 0);
    const std::vector<uint8_t>& image = assembler.Image();
    ASSERT_EQ(image.size(), a.size);
    EXPECT_LE(a.registers[isa::RS] + 4, a.size);
    for (size_t i = a.code.size(); i < image.size(); ++i) ASSERT_EQ(image[i], 0) << "stack byte " << i;
}

// ---- encodings -------------------------------------------------------------------------------------

struct EncodingCase {
    const char* line;
    const char* bytes;
};

TEST(Assembler, EncodesInstructions) {
    const std::vector<EncodingCase> cases = {
        {"LD dword r0,r2", "10 00 04 00 00 00 06 00 00 00"},
        {"OUT 4,63", "50 0A 04 00 00 00 3F 00 00 00"},
        {"IN r3,10", "40 02 07 00 00 00 0A 00 00 00"},
        {"CAL int ADD rs,8", "B4 02 02 00 00 00 08 00 00 00"},
        {"CAL int MUL r1,4", "B4 22 05 00 00 00 04 00 00 00"},
        {"JPC NZ 4660", "76 02 34 12 00 00"},
        {"PUSH r0", "20 04 00 00 00"},
        {"CALL 256", "82 00 01 00 00"},
        {"RET", "90"},
        {"EXIT", "F0"},
        {"NOOP", "00"},
        // Mnemonics, conditions, operations and ALL in any case; register and type names in lower case.
        {"ld dword r0,5", "10 02 04 00 00 00 05 00 00 00"},
        {"jpc z 0", "71 02 00 00 00 00"},
        {"Cal int div r0,r1", "B4 30 04 00 00 00 05 00 00 00"},
        {"push all", "2F"},
        {"Pop All", "3F"},
        // Operand modes.
        {"LD int r0,-5", "14 02 04 00 00 00 FB FF FF FF"},
        {"LD float r0,$3FC00000", "13 02 04 00 00 00 00 00 C0 3F"},
        {"LD byte [r0],[$10]", "12 07 04 00 00 00 10 00 00 00"},
        {"PUSH [r1]", "21 05 00 00 00"},
        {"POP [300]", "33 2C 01 00 00"},
        {"JMP [r2]", "61 06 00 00 00"},
        {"OUT -1,[r3]", "50 09 FF FF FF FF 07 00 00 00"},
        {"CMP word rp,65535", "A1 02 00 00 00 00 FF FF 00 00"},
        {"PUSH 4294967295", "22 FF FF FF FF"},
        // Every condition and operation by its number.
        {"JPC B 1", "72 02 01 00 00 00"},
        {"JPC BE 1", "73 02 01 00 00 00"},
        {"JPC A 1", "74 02 01 00 00 00"},
        {"JPC AE [r1]", "75 01 05 00 00 00"},
        {"CAL dword SUB r0,1", "B0 12 04 00 00 00 01 00 00 00"},
        {"CAL float MOD r0,r1", "B3 40 04 00 00 00 05 00 00 00"},
        // An unknown operation word adds nothing: it assembles as ADD.
        {"CAL int XOR r0,r1", "B4 00 04 00 00 00 05 00 00 00"},
        // The separator is not examined, and tokens after a complete instruction are ignored.
        {"CMP word r1:r2", "A1 00 05 00 00 00 06 00 00 00"},
        {"EXIT now please", "F0"},
        {"PUSH r1 r2", "20 05 00 00 00"},
        // POP into an immediate assembles; the machine refuses it when it runs.
        {"POP 5", "32 05 00 00 00"},
    };
    for (const EncodingCase& c : cases) {
        Assembled a = AssembleText(c.line);
        ASSERT_EQ(a.result, 0) << c.line << ": " << a.message;
        EXPECT_EQ(Hex(a.code), c.bytes) << c.line;
    }
}

// ---- names ------------------------------------------------------------------------------------------

TEST(Assembler, NamesResolveForwardAndBackward) {
    Assembled a = AssembleText(
        "top: NOOP\n"            // defines top at 0; the rest of a label line is ignored
        "JMP ahead\n"            // 00: forward
        "ahead:\n"
        "JPC Z top\n"            // 05: backward
        "LD dword r0,[var]\n"    // 0B: [name] addresses the variable
        "LD dword [var),r1\n"    // 15: after "[" and a name the third token is not examined
        "Var:\n"                 // names are compared with their case: Var is not var
        "CALL Var\n"             // 1F
        "DATA var dword 9\n");   // 24
    ASSERT_EQ(a.result, 0) << a.message;
    auto slice = [&](size_t from, size_t to) {
        return Hex(std::vector<uint8_t>(a.code.begin() + from, a.code.begin() + to));
    };
    ASSERT_EQ(a.code.size(), 0x28u);
    EXPECT_EQ(slice(0x00, 0x05), "62 05 00 00 00");
    EXPECT_EQ(slice(0x05, 0x0B), "71 02 00 00 00 00");
    EXPECT_EQ(slice(0x0B, 0x15), "10 03 04 00 00 00 24 00 00 00");
    EXPECT_EQ(slice(0x15, 0x1F), "10 0C 24 00 00 00 05 00 00 00");
    EXPECT_EQ(slice(0x1F, 0x24), "82 1F 00 00 00");
    EXPECT_EQ(slice(0x24, 0x28), "09 00 00 00");
}

// ---- directives and data ------------------------------------------------------------------------

TEST(Assembler, EmitsDataAndBlocks) {
    const std::vector<EncodingCase> cases = {
        {"DATA v word 258", "02 01"},
        {"DATA b byte 300", "2C"},
        {"DATA f float 1.5", "00 00 C0 3F"},
        {"DATA CS_1 char \"Hi\",0", "48 69 00"},  // a word that is no type makes numbers one byte wide
        {"DATA s dword \"AB\",7", "41 42 07 00 00 00"},
        {"DATA n int -5,6", "FB FF FF FF 06 00 00 00"},
        {"DATA w word -1", "FF FF"},
        {"DATA g float -0.25,$3F800000", "00 00 80 BE 00 00 80 3F"},  // an integer under float is the bit pattern
        {"DATA e dword", ""},
        {"DATA q byte 1 2 , , 3", "01 02 03"},
        {".BLOCK 3 65", "41 41 41"},
        {".BLOCK 0 65", ""},
        {".BLOCK -3 65", ""},
        {".BLOCK 2", "00 00"},
        {".block 2 $1FF", "FF FF"},
        {".FOO 5\n.", ""},
    };
    for (const EncodingCase& c : cases) {
        Assembled a = AssembleText(c.line);
        ASSERT_EQ(a.result, 0) << c.line << ": " << a.message;
        EXPECT_EQ(Hex(a.code), c.bytes) << c.line;
    }
}

TEST(Assembler, StackOnlyGrows) {
    struct Case {
        const char* text;
        uint32_t stack;
    };
    const std::vector<Case> cases = {
        {".STACK 500", 1000}, {".STACK 4096", 4096}, {".STACK 4096\n.stack 2000", 4096}, {".STACK -7", 1000},
    };
    for (const Case& c : cases) {
        CAssembler assembler;
        Assembled a = AssembleText(assembler, c.text);
        ASSERT_EQ(a.result, 0) << c.text;
        EXPECT_EQ(assembler.StackSize(), c.stack) << c.text;
        EXPECT_EQ(a.size, c.stack + 10) << c.text;
        EXPECT_EQ(a.registers[isa::RS], c.stack + 2) << c.text;
    }
}

TEST(Assembler, EveryAssemblyStartsAfresh) {
    CAssembler assembler;
    ASSERT_EQ(AssembleText(assembler, ".STACK 5000\nx:\nJMP x\n").result, 0);
    Assembled second = AssembleText(assembler, "x:\nJMP x\n");
    ASSERT_EQ(second.result, 0) << second.message;
    EXPECT_EQ(assembler.StackSize(), 1000u);
    EXPECT_EQ(Hex(second.code), "62 00 00 00 00");
}

// ---- errors -----------------------------------------------------------------------------------------

struct ErrorCase {
    std::string text;
    int result;
    std::string message;
};

TEST(Assembler, ReportsErrorsWithTheirLineAndResult) {
    const std::string longName(256, 'n');
    const std::vector<ErrorCase> cases = {
        {"loop:\nNOOP\nloop:", -1, "Error (3) label had already been defined !! in line 3"},
        {"x:\nDATA x dword 0", -1, "Error (2) variable had already been defined !! in line 2"},
        {"DATA v dword 0\nv:", -1, "Error (2) label had already been defined !! in line 2"},
        {"LD DWORD r0,5", -2, "Error (1) instruction LD need a data type in line 1"},
        {"LD r0,5", -2, "Error (1) instruction LD need a data type in line 1"},
        {"CMP r0,r1", -2, "Error (1) instruction CMP need a data type in line 1"},
        {"CAL ADD r0,r1", -2, "Error (1) instruction CAL need a data type in line 1"},
        {"PUSH", -3, "Error (1) get symbol error in line 1"},
        {"JPC Z", -3, "Error (1) get symbol error in line 1"},
        {"LD dword r0", -3, "Error (1) get second symbol error in line 1"},
        {"LD dword ,r0", -3, "Error (1) get first symbol error in line 1"},
        {"JPC XX target\ntarget:", -3, "Error unknow condition jump command XX in line 1"},
        {"MOVE r0,r1", -4, "Error (1) unknow instruction MOVE in line 1"},
        {"r0 5", -4, "Error (1) unknow instruction R0 in line 1"},
        {"NOOP\n\n; fine\nbad", -4, "Error (4) unknow instruction BAD in line 4"},
        {"JMP nowhere", -5, "Error symbol nowhere not find in line 2"},
        {"LD dword R0,5", -5, "Error symbol R0 not find in line 2"},
        {"JMP a\nJMP b\nJMP a\nb:", -5, "Error symbol a not find in line 5"},
        // What an operand cannot be: a real, a type name, a string, a stray sign, an unclosed bracket.
        {"PUSH 1.5", -3, "Error (1) get symbol error in line 1"},
        {"PUSH -1.5", -3, "Error (1) get symbol error in line 1"},
        {"PUSH [2.5]", -3, "Error (1) get symbol error in line 1"},
        {"PUSH dword", -3, "Error (1) get symbol error in line 1"},
        {"PUSH \"s\"", -3, "Error (1) get symbol error in line 1"},
        {"PUSH -x", -3, "Error (1) get symbol error in line 1"},
        {"PUSH [r0", -3, "Error (1) get symbol error in line 1"},
        {"OUT 1,,", -3, "Error (1) get second symbol error in line 1"},
        // Data values that carry no value of the needed kind.
        {"DATA v dword x", -3, "Error (1) bad data value x in line 1"},
        {"DATA v dword 1.5", -3, "Error (1) bad data value 1.5 in line 1"},
        {"DATA v dword 1,-", -3, "Error (1) bad data value - in line 1"},
        {"DATA v byte :", -3, "Error (1) bad data value : in line 1"},
        // A token too long for the token area refuses its line.
        {"NOOP\nJMP " + longName, -3, "Error (2) token longer than 255 characters in line 2"},
        {"x: ; " + longName + "\nEXIT", 0, "Load OK in line 3"},  // comments are not tokens
        // So is a line too long for the line area, even one of blanks.
        {"NOOP\n" + std::string(65536, ' ') + "\nEXIT", -3, "Error (2) line longer than 65535 characters in line 2"},
        {std::string(65535, ' ') + "EXIT", -3, "Error (1) line longer than 65535 characters in line 1"},
        {std::string(65531, ' ') + "EXIT", 0, "Load OK in line 2"},
        // The limit is the statement's: a comment of any length is read past (the compiler writes long ones).
        {"EXIT ; " + std::string(70000, '+') + "\nNOOP", 0, "Load OK in line 3"},
        {"DATA s char \";\" ' " + std::string(70000, 'x'), 0, "Load OK in line 2"},
        {std::string(65536, ' ') + "EXIT ; short", -3, "Error (1) line longer than 65535 characters in line 1"},
        {"DATA s char \"" + std::string(70000, ';') + "\"", -3,
         "Error (1) line longer than 65535 characters in line 1"},  // inside a string ";" is no comment
        // Sizes the machine's memory cannot take.
        {".STACK 268435457", -6, "Error (1) program larger than 268435456 bytes in line 1"},
        {"NOOP\n.BLOCK 268435456 0", -6, "Error (2) program larger than 268435456 bytes in line 2"},
        {".STACK 268435440\n.BLOCK 6 1\nEXIT", -6, "Error (4) program larger than 268435456 bytes in line 4"},
        // The line counter follows .LINE, and nothing after END is read.
        {".LINE 100\nbad", -4, "Error (101) unknow instruction BAD in line 101"},
        {".LINE 2147483647\nbad", -4, "Error (-2147483648) unknow instruction BAD in line -2147483648"},
        {"EXIT\nEND\nbad", 0, "Load OK in line 3"},
    };
    for (const ErrorCase& c : cases) {
        Assembled a = AssembleText(c.text);
        EXPECT_EQ(a.result, c.result) << c.text.substr(0, 40);
        EXPECT_EQ(a.message, c.message) << c.text.substr(0, 40);
    }
}

// A machine that refuses every image.
class RefusingMachine : public VirtualMachine {
public:
    int32_t Load(uint32_t, const uint8_t*, const uint32_t*) override { return -1; }
};

TEST(Assembler, MachineRefusingTheImageGivesMinusSix) {
    CMemoryStream input;
    input.WriteText("EXIT");
    input.Seek(0, 0);
    RefusingMachine machine;
    CAssembler assembler;
    EXPECT_EQ(assembler.Assemble(machine, input), -6);
    EXPECT_STREQ(assembler.Message(), " in line 2");
}

// ---- reading lines ----------------------------------------------------------------------------------

TEST(Assembler, LineEndsAndNulCharacters) {
    const std::vector<EncodingCase> cases = {
        {"NOOP\r\nEXIT\r\n", "00 F0"},
        {"RET\nEXIT", "90 F0"},
    };
    for (const EncodingCase& c : cases) EXPECT_EQ(Hex(AssembleText(c.line).code), c.bytes);
    // A NUL character ends a line like a line feed.
    EXPECT_EQ(Hex(AssembleText(std::string("RET\0EXIT", 8)).code), "90 F0");
}

// A stream whose reads fail while it never reports its end (a file with a read error).
class FailingStream : public CStream {
protected:
    int DoEof() override { return 0; }
    int DoRead(void*, int) override { return 0; }
    int DoWrite(const void*, int) override { return 0; }
    int DoSeek(long, int) override { return -1; }
    long DoTell() override { return -1; }
    int DoPutC(int) override { return -1; }
    int DoGetC() override { return -1; }
};

TEST(Assembler, AFailingReadEndsTheInput) {
    FailingStream input;
    VirtualMachine machine;
    CAssembler assembler;
    EXPECT_EQ(assembler.Assemble(machine, input), 0);
    EXPECT_STREQ(assembler.Message(), "Load OK in line 2");
}

// ---- the load entry ---------------------------------------------------------------------------------

class AssemblerLoad : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                  ("asm_load_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string Write(const char* name, const std::string& bytes) {
        std::string path = (m_folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path m_folder;
};

TEST_F(AssemblerLoad, AssemblesATextFile) {
    std::string lf = Write("lf.cod", kWorkedExample);
    std::string crlf;
    for (const char* p = kWorkedExample; *p; ++p) crlf += (*p == '\n') ? std::string("\r\n") : std::string(1, *p);
    std::string dos = Write("crlf.cod", crlf);
    for (const std::string& path : {lf, dos}) {
        VirtualMachine machine;
        CAssembler assembler;
        ASSERT_EQ(assembler.Load(machine, path.c_str(), 0), 0) << assembler.Message();
        // A file shows its end only when a read has failed: one more, empty line is counted.
        EXPECT_STREQ(assembler.Message(), "Load OK in line 11");
        EXPECT_EQ(machine.Size(), 1036u);
        EXPECT_EQ(machine.Memory()[0x10], 0x15);
    }
}

TEST_F(AssemblerLoad, LoadsAProgramImageFile) {
    const uint32_t registers[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    const uint8_t memory[] = {0x0D, 0x0A, 0x1A, 0xF0, 0xFF};
    std::vector<uint8_t> file = SerializeImage(registers, memory, sizeof memory);
    std::string path = Write("ok.bin", std::string(file.begin(), file.end()));
    VirtualMachine machine;
    CAssembler assembler;
    EXPECT_EQ(assembler.Load(machine, path.c_str(), 1), 1);
    ASSERT_EQ(machine.Size(), sizeof memory);
    EXPECT_EQ(std::vector<uint8_t>(machine.Memory(), machine.Memory() + 5),
              std::vector<uint8_t>(memory, memory + 5));  // raw bytes, no text translation
    for (int i = 0; i < 8; ++i) EXPECT_EQ(machine.InitialRegisters()[i], registers[i]);
    EXPECT_STREQ(assembler.Message(), "");
}

TEST_F(AssemblerLoad, ShortImageReadsMissingBytesAs255) {
    const uint32_t registers[8] = {};
    const uint8_t memory[6] = {1, 2, 3, 4, 5, 6};
    std::vector<uint8_t> file = SerializeImage(registers, memory, sizeof memory);
    file.resize(file.size() - 2);
    std::string path = Write("short.bin", std::string(file.begin(), file.end()));
    VirtualMachine machine;
    CAssembler assembler;
    ASSERT_EQ(assembler.Load(machine, path.c_str(), 1), 1);
    EXPECT_EQ(std::vector<uint8_t>(machine.Memory(), machine.Memory() + 6),
              (std::vector<uint8_t>{1, 2, 3, 4, 255, 255}));
}

// Only the image is read: what follows it in the file is left alone. A pipe that would go on for 64 MiB after
// a 6-byte image shows it: the reader closes its end long before.
TEST_F(AssemblerLoad, ReadsNoFurtherThanTheImage) {
    std::string path = (m_folder / "pipe.bin").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const uint32_t registers[8] = {};
    const uint8_t memory[6] = {1, 2, 3, 4, 5, 6};
    std::vector<uint8_t> image = SerializeImage(registers, memory, sizeof memory);
    constexpr size_t kFlood = size_t{64} << 20;
    size_t written = 0;
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
    std::thread writer([&] {
        int fd = ::open(path.c_str(), O_WRONLY);
        if (fd < 0) return;
        std::vector<uint8_t> block(image);
        block.resize(size_t{1} << 16, 0xEE);
        while (written < kFlood) {
            ssize_t n = ::write(fd, block.data(), block.size());
            if (n <= 0) break;  // the reader has closed its end
            written += size_t(n);
            if (written == size_t(n)) block.assign(block.size(), 0xEE);
        }
        ::close(fd);
    });
    VirtualMachine machine;
    CAssembler assembler;
    EXPECT_EQ(assembler.Load(machine, path.c_str(), 1), 1);
    writer.join();
    std::signal(SIGPIPE, previous);
    EXPECT_LT(written, kFlood);
    ASSERT_EQ(machine.Size(), sizeof memory);
    EXPECT_EQ(std::vector<uint8_t>(machine.Memory(), machine.Memory() + 6), std::vector<uint8_t>(memory, memory + 6));
}

TEST_F(AssemblerLoad, RefusesWhatCannotBeLoaded) {
    auto header = [](uint32_t size) {
        const uint32_t registers[8] = {};
        std::vector<uint8_t> bytes = SerializeImage(registers, nullptr, 0);
        isa::WriteU32(bytes.data() + 32, size);
        return std::string(bytes.begin(), bytes.end());
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"size0.bin", header(0)},
        {"size1.bin", header(1) + "x"},
        {"huge.bin", header(0xFFFFFFFFu) + "abc"},  // not believed: nothing of that size is allocated
        {"header.bin", std::string(20, '\0')},
    };
    for (const Case& c : cases) {
        VirtualMachine machine;
        CAssembler assembler;
        EXPECT_EQ(assembler.Load(machine, Write(c.name, c.bytes).c_str(), 1), -1) << c.name;
        EXPECT_EQ(machine.Size(), 0u) << c.name;
    }
}

TEST_F(AssemblerLoad, MissingFileLeavesTheMessageAlone) {
    // A folder is not a text to assemble: it must not pass for an empty program.
    for (const std::string& path : {(m_folder / "missing.cod").string(), m_folder.string()}) {
        for (int isImage : {0, 1}) {
            VirtualMachine machine;
            CAssembler assembler;
            EXPECT_EQ(assembler.Load(machine, path.c_str(), isImage), -1) << path << " " << isImage;
            EXPECT_STREQ(assembler.Message(), "");
        }
    }
    VirtualMachine machine;
    CAssembler assembler;
    EXPECT_EQ(assembler.Load(machine, nullptr, 0), -1);
}

}  // namespace
