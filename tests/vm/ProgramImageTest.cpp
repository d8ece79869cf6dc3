// The program image file: layout, raw bytes, and every way a file can be malformed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "vm/ProgramImage.h"

namespace {

namespace fs = std::filesystem;

// Writes and reads program image files in the temporary folder and checks the status and the bytes
// of each. A file is eight 32-bit registers, a 32-bit memory size at offset 32 and then the raw
// memory from offset 36, all little-endian. One test makes a round trip through WriteImageFile and
// ReadImageFile; the other feeds hand-built files to the reader.
fs::path TempPath(const char* name) { return fs::temp_directory_path() / (std::string("kestrel_vm_") + name); }

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    // Binary mode matters: a text stream may translate line ends on some platforms and hide
    // exactly the damage the round trip looks for.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The stream closes when the function returns, so the bytes are on file before the reader opens
// it.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(ProgramImage, WritesTheHeaderAndRawMemoryAndReadsThemBack) {
    const uint32_t regs[8] = {0, 0, 0x01020304, 28, 5, 6, 7, 0xFFFFFFFF};
    const std::vector<uint8_t> memory = {0x0D, 0x0A, 0x1A, 0x00, 0x0A, 0xFF};  // CR LF, EOF mark: all raw
    fs::path path = TempPath("roundtrip.bin");
    ASSERT_EQ(ImageStatus::Ok, WriteImageFile(path.string(), regs, memory.data(), uint32_t(memory.size())));

    std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(36u + memory.size(), bytes.size());
    // Register 2 sits at 2 * 4 = 8. Its four bytes all differ, so a wrong byte order would show.
    EXPECT_EQ((std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01}), std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 12));
    EXPECT_EQ((std::vector<uint8_t>{6, 0, 0, 0}), std::vector<uint8_t>(bytes.begin() + 32, bytes.begin() + 36));

    ProgramImage image;
    ASSERT_EQ(ImageStatus::Ok, ReadImageFile(path.string(), image));
    EXPECT_EQ(memory, image.memory);
    EXPECT_TRUE(std::equal(regs, regs + 8, image.registers));
    fs::remove(path);
}

TEST(ProgramImage, MalformedFilesAreRefusedWithTheirReason) {
    // A full 36-byte header with zero registers, which leaves the size field as the only thing
    // under test.
    auto header = [](uint32_t size) {
        std::vector<uint8_t> b(36, 0);
        isa::WriteU32(b.data() + 32, size);
        return b;
    };
    auto withTail = [](std::vector<uint8_t> b, size_t extra) {
        b.resize(b.size() + extra, 0x90);
        return b;
    };
    // A truncated file keeps the bytes it did have: a size of 10 with 4 bytes present gives 4. A
    // huge size must likewise end with just the 3 bytes found. Sizes below 2 are refused even when
    // the byte is there.
    const struct { const char* name; std::vector<uint8_t> bytes; ImageStatus status; size_t memoryKept; } cases[] = {
        {"empty file", {}, ImageStatus::ShortHeader, 0},
        {"35 bytes", std::vector<uint8_t>(35, 0), ImageStatus::ShortHeader, 0},
        {"size 0", header(0), ImageStatus::NoMemory, 0},
        {"size 1", withTail(header(1), 1), ImageStatus::NoMemory, 0},
        {"ends early", withTail(header(10), 4), ImageStatus::Truncated, 4},
        {"size near 4 GiB in a small file", withTail(header(0xFFFFFFFF), 3), ImageStatus::Truncated, 3},
        {"extra bytes after the memory are ignored", withTail(header(2), 5), ImageStatus::Ok, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = TempPath("malformed.bin");
        WriteBytes(path, c.bytes);
        ProgramImage image;
        EXPECT_EQ(c.status, ReadImageFile(path.string(), image));
        EXPECT_EQ(c.memoryKept, image.memory.size());
        fs::remove(path);
    }
    ProgramImage image;
    EXPECT_EQ(ImageStatus::CannotOpen, ReadImageFile(TempPath("does-not-exist.bin").string(), image));
    const uint32_t regs[8] = {};
    // The folder doesn't exist, so the file can't be created; the null memory goes with a size of
    // 0.
    EXPECT_EQ(ImageStatus::CannotWrite, WriteImageFile("/nonexistent-folder/x.bin", regs, nullptr, 0));
}

}  // namespace
