// A board's flash file: the program in the board's first slot as the firmware reads it, the refusals, and
// kestrel --board-image's handling of the user's files (whole files or none, never through a link).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "embedded/flashfile/BoardFlash.h"
#include "embedded/flashfile/BoardImageCommand.h"
#include "embedded/flashfile/IntelHex.h"
#include "embedded/flashfile/Uf2.h"
#include "embedded/link/Crc32.h"
#include "embedded/link/FlashSlotStore.h"

namespace fs = std::filesystem;

namespace {

// An image file: eight registers, the size word N, N memory bytes.
std::vector<std::uint8_t> Image(std::uint32_t n) {
    std::vector<std::uint8_t> file(36 + n);
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = std::uint8_t(i * 13 + 5);
    for (int i = 0; i < 4; ++i) file[32 + i] = std::uint8_t(n >> (8 * i));
    return file;
}

std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 | std::uint32_t(bytes[offset + 2]) << 16 |
           std::uint32_t(bytes[offset + 3]) << 24;
}

TEST(BoardFlash, TheMicrobitBootsTheProgramFromItsFirstSlot) {
    const BoardFlash* board = FindBoardFlash("microbit");
    ASSERT_NE(board, nullptr);
    const std::vector<std::uint8_t> image = Image(1000);
    const std::vector<std::uint8_t> firmware(3000, 0x5A);
    std::vector<FlashSegment> segments;
    std::string error;
    ASSERT_TRUE(BoardFlashSegments(*board, image, {{0, firmware}}, segments, error)) << error;
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].address, 0u);
    EXPECT_EQ(segments[0].bytes, firmware);
    // The slot as the firmware checks it: generation, size, CRC-32 of the image file, "KEST", the image.
    const FlashSegment& slot = segments[1];
    EXPECT_EQ(slot.address, 0x38000u);
    ASSERT_EQ(slot.bytes.size(), 16 + image.size());
    EXPECT_EQ(Word(slot.bytes, 0), 1u);
    EXPECT_EQ(Word(slot.bytes, 4), image.size());
    EXPECT_EQ(Word(slot.bytes, 8), Crc32(image.data(), std::uint32_t(image.size())));
    EXPECT_EQ(std::string(slot.bytes.begin() + 12, slot.bytes.begin() + 16), "TSEK");  // 0x4B455354, little-endian
    EXPECT_TRUE(std::equal(image.begin(), image.end(), slot.bytes.begin() + 16));
    // The second slot's header erased, so an older upload kept there cannot win at power-on.
    EXPECT_EQ(segments[2].address, 0x38000u + 16 * 1024);
    EXPECT_EQ(segments[2].bytes, std::vector<std::uint8_t>(16, 0xFF));

    // The firmware's own slot code finds the program in flash written so, over an older program kept in the
    // second slot (a newer generation than the file's), whose header the file erases.
    std::vector<std::uint8_t> flash(2 * 16 * 1024, 0xFF);
    const std::vector<std::uint8_t> older = Image(200);
    const std::uint32_t olderHeader[4] = {7, std::uint32_t(older.size()), Crc32(older.data(), std::uint32_t(older.size())), 0x4B455354};
    std::memcpy(flash.data() + 16 * 1024, olderHeader, 16);
    std::copy(older.begin(), older.end(), flash.begin() + 16 * 1024 + 16);
    FlashSlots slots{flash.data(), 16 * 1024, 1024, nullptr, nullptr, nullptr, 0};
    std::uint32_t size = 0;
    ASSERT_NE(FlashSlotsStored(slots, &size), nullptr);
    EXPECT_EQ(size, older.size());
    for (std::size_t i = 1; i < segments.size(); ++i)
        std::copy(segments[i].bytes.begin(), segments[i].bytes.end(), flash.begin() + (segments[i].address - 0x38000));
    const std::uint8_t* stored = FlashSlotsStored(slots, &size);
    ASSERT_EQ(stored, flash.data() + 16);
    EXPECT_EQ(std::vector<std::uint8_t>(stored, stored + size), image);
}

TEST(BoardFlash, TakesTheFirmwareAsIntelHexOrRawBytes) {
    std::vector<FlashSegment> segments;
    std::string error;
    ASSERT_TRUE(FirmwareSegments({7, 8, 9}, segments, error));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].address, 0u);
    const std::string hex = ":020000040000FA\n:0400100001020304E2\n:00000001FF\n";
    ASSERT_TRUE(FirmwareSegments(std::vector<std::uint8_t>(hex.begin(), hex.end()), segments, error)) << error;
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].address, 0x10u);
    EXPECT_EQ(segments[0].bytes, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    const std::string broken = ":0400100001020304E3\n:00000001FF\n";
    EXPECT_FALSE(FirmwareSegments(std::vector<std::uint8_t>(broken.begin(), broken.end()), segments, error));
    EXPECT_EQ(error, "not Intel HEX: line 1: wrong checksum");
    ASSERT_TRUE(FirmwareSegments({}, segments, error));
    EXPECT_TRUE(segments.empty());
}

TEST(BoardFlash, RefusesWhatTheBoardCannotBoot) {
    const BoardFlash& microbit = *FindBoardFlash("microbit");
    std::vector<std::uint8_t> cut = Image(100);
    cut.pop_back();
    const struct {
        const char* board;
        std::vector<std::uint8_t> image;
        std::vector<FlashSegment> firmware;
        const char* says;
    } cases[] = {
        {"lm3s6965evb", Image(100), {}, "the lm3s6965evb keeps no program in flash"},
        {"netduinoplus2", Image(100), {}, "the netduinoplus2 keeps no program in flash"},
        {"microbit", cut, {}, "not a program image"},
        {"microbit", Image(1), {}, "not a program image"},
        {"microbit", {1, 2, 3}, {}, "not a program image"},
        {"microbit", Image(8 * 1024 + 1), {}, "the program needs 8193 bytes of memory; the microbit runs at most 8192"},
        {"microbit", Image(100), {{0, std::vector<std::uint8_t>(0x38001)}}, "the firmware (up to 0x38001) reaches into"},
        {"microbit", Image(100), {{0x37FF0, std::vector<std::uint8_t>(17)}}, "the firmware (up to 0x38001) reaches into"},
    };
    for (const auto& c : cases) {
        const BoardFlash* board = FindBoardFlash(c.board);
        ASSERT_NE(board, nullptr) << c.board;
        std::vector<FlashSegment> segments;
        std::string error;
        EXPECT_FALSE(BoardFlashSegments(*board, c.image, c.firmware, segments, error)) << c.says;
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
    }
    EXPECT_EQ(FindBoardFlash("microbit2"), nullptr);
    EXPECT_TRUE(microbit.KeepsPrograms());
}

// A scratch folder with an image in it, and kestrel --board-image run in-process.
class BoardImageCommandTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("kestrel-board-image-" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        Write(Path("prog.bin"), Image(500));
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string Path(const std::string& name) const { return (m_folder / name).string(); }
    static void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static std::vector<std::uint8_t> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static int Run(std::vector<std::string> words) {
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        return BoardImageCommand(int(argv.size()), argv.data());
    }

    fs::path m_folder;
};

TEST_F(BoardImageCommandTest, WritesHexAndUf2ThatReadBackToTheSlot) {
    ASSERT_EQ(Run({"microbit", Path("prog.bin"), "--hex", Path("prog.hex")}), 0);
    ASSERT_EQ(Run({"--uf2", Path("prog.uf2"), "microbit", Path("prog.bin")}), 0);
    const std::vector<std::uint8_t> image = Read(Path("prog.bin"));
    const std::vector<std::uint8_t> hex = Read(Path("prog.hex"));
    std::vector<FlashSegment> fromHex, fromUf2;
    std::string error;
    ASSERT_TRUE(ReadIntelHex(std::string(hex.begin(), hex.end()), fromHex, error)) << error;
    ASSERT_TRUE(ReadUf2(Read(Path("prog.uf2")), FindBoardFlash("microbit")->uf2Family, fromUf2, error)) << error;
    for (const auto* segments : {&fromHex, &fromUf2}) {
        ASSERT_EQ(segments->size(), 2u);
        EXPECT_EQ((*segments)[0].address, 0x38000u);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), (*segments)[0].bytes.begin() + 16));
    }
}

// A tool no one here wrote reads the HEX file to the same flash bytes.
TEST_F(BoardImageCommandTest, ObjcopyReadsTheHexFile) {
    if (std::system("objcopy --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no objcopy";
    ASSERT_EQ(Run({"microbit", Path("prog.bin"), "--hex", Path("prog.hex")}), 0);
    const std::string command = "objcopy -I ihex -O binary '" + Path("prog.hex") + "' '" + Path("flash.bin") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::uint8_t> flash = Read(Path("flash.bin")), image = Read(Path("prog.bin"));
    // From the slot's address (the lowest) to the end of the second slot's header.
    ASSERT_EQ(flash.size(), 16 * 1024 + 16u);
    EXPECT_EQ(Word(flash, 4), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin() + 16));
    EXPECT_EQ(std::vector<std::uint8_t>(flash.end() - 16, flash.end()), std::vector<std::uint8_t>(16, 0xFF));
}

TEST_F(BoardImageCommandTest, KeepsTheUsersFiles) {
    const std::vector<std::uint8_t> image = Read(Path("prog.bin"));
    // The output replaces a link at its name; the file the link named is left alone.
    Write(Path("elsewhere"), {'k', 'e', 'e', 'p'});
    fs::create_symlink(Path("elsewhere"), Path("link.hex"));
    ASSERT_EQ(Run({"microbit", Path("prog.bin"), "--hex", Path("link.hex")}), 0);
    EXPECT_FALSE(fs::is_symlink(Path("link.hex")));
    EXPECT_EQ(Read(Path("elsewhere")), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    // An output that is the image, by another name, is refused and the image stays.
    fs::create_hard_link(Path("prog.bin"), Path("same.bin"));
    EXPECT_EQ(Run({"microbit", Path("prog.bin"), "--uf2", Path("same.bin")}), 1);
    EXPECT_EQ(Run({"microbit", Path("prog.bin"), "--uf2", Path("prog.bin")}), 1);
    EXPECT_EQ(Read(Path("prog.bin")), image);
    // A write that cannot happen fails, and a refused image leaves no file.
    EXPECT_EQ(Run({"microbit", Path("prog.bin"), "--hex", Path("no/such/folder/x.hex")}), 1);
    EXPECT_EQ(Run({"lm3s6965evb", Path("prog.bin"), "--hex", Path("ram.hex")}), 1);
    EXPECT_FALSE(fs::exists(Path("ram.hex")));
    if (geteuid() != 0) {
        fs::create_directories(Path("locked"));
        chmod(Path("locked").c_str(), 0500);
        EXPECT_EQ(Run({"microbit", Path("prog.bin"), "--hex", Path("locked/x.hex")}), 1);
        chmod(Path("locked").c_str(), 0700);
    }
}

TEST_F(BoardImageCommandTest, TakesOnlyItsOwnCommandLine) {
    const std::vector<std::vector<std::string>> usage = {
        {},
        {"microbit", Path("prog.bin")},
        {"microbit", Path("prog.bin"), "--hex"},
        {"microbit", Path("prog.bin"), "--hex", Path("a.hex"), "--uf2", Path("a.uf2")},
        {"microbit", Path("prog.bin"), "extra", "--hex", Path("a.hex")},
        {"microbit", Path("prog.bin"), "--hex", Path("a.hex"), "--firmware"},
        {"microbit", Path("prog.bin"), "--bin", Path("a.hex")},
    };
    for (const auto& words : usage) EXPECT_EQ(Run(words), 2) << words.size();
    EXPECT_EQ(Run({"pico", Path("prog.bin"), "--hex", Path("a.hex")}), 1);
    EXPECT_EQ(Run({"microbit", Path("missing.bin"), "--hex", Path("a.hex")}), 1);
    EXPECT_EQ(Run({"microbit", Path("prog.bin"), "--hex", Path("a.hex"), "--firmware", Path("missing.bin")}), 1);
    // Inputs that are no files are refused before they are opened (a FIFO would wait for a writer forever).
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(Run({"microbit", Path("fifo"), "--hex", Path("a.hex")}), 1);
    EXPECT_EQ(Run({"microbit", Path("prog.bin"), "--hex", Path("a.hex"), "--firmware", Path("fifo")}), 1);
    EXPECT_EQ(Run({"microbit", m_folder.string(), "--hex", Path("a.hex")}), 1);
    EXPECT_FALSE(fs::exists(Path("a.hex")));
}

}  // namespace
