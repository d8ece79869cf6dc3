// The disassembler: instruction texts, bytes it must leave to data, and listings that reassemble to the same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "AsmTestSupport.h"
#include "asm/Disassembler.h"

namespace {

TEST(Disassembler, PrintsEachInstructionAsTheAssemblerReadsIt) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"10 00 04 00 00 00 06 00 00 00", "LD dword r0,r2"},
        {"50 0A 04 00 00 00 3F 00 00 00", "OUT 4,63"},
        {"40 02 07 00 00 00 0A 00 00 00", "IN r3,10"},
        {"B4 22 05 00 00 00 04 00 00 00", "CAL int MUL r1,4"},
        {"B3 40 04 00 00 00 05 00 00 00", "CAL float MOD r0,r1"},
        {"76 02 34 12 00 00", "JPC NZ 4660"},
        {"75 01 05 00 00 00", "JPC AE [r1]"},
        {"20 04 00 00 00", "PUSH r0"},
        {"33 2C 01 00 00", "POP [300]"},
        {"82 00 01 00 00", "CALL 256"},
        {"90", "RET"}, {"F0", "EXIT"}, {"00", "NOOP"}, {"2F", "PUSH ALL"}, {"3F", "POP ALL"},
        {"14 02 04 00 00 00 FB FF FF FF", "LD int r0,-5"},
        {"13 02 04 00 00 00 00 00 C0 3F", "LD float r0,$3FC00000"},
        {"12 0F 10 00 00 00 00 00 01 00", "LD byte [16],[$10000]"},
        {"A1 05 00 00 00 00 07 00 00 00", "CMP word [rp],[r3]"},
        {"22 00 00 00 80", "PUSH $80000000"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Bytes(c.bytes);
        CDisassembler disassembler(bytes.data(), bytes.size());
        std::string text;
        EXPECT_EQ(disassembler.Instruction(0, text), bytes.size()) << c.text;
        EXPECT_EQ(text, c.text);
        // And the text assembles to the same bytes.
        EXPECT_EQ(Hex(AssembleText(text).code), c.bytes) << text;
    }
}

TEST(Disassembler, LeavesBytesTheAssemblerNeverWritesToData) {
    const std::vector<const char*> cases = {
        "05",                             // NOOP class with a low nibble
        "F7", "9F", "C0", "D1", "E2",     // EXIT and RET with low nibbles, unassigned classes
        "24 00 00 00 00",                 // PUSH mode 4
        "20 08 00 00 00",                 // register index 8
        "20 04 00 01 00",                 // register field with an upper byte
        "70 02 00 00 00 00",              // JPC without a condition
        "77 02 00 00 00 00",              // JPC condition 7
        "71 04 00 00 00 00",              // JPC mode byte above 3
        "10 40 04 00 00 00 04 00 00 00",  // LD with bits in the operation nibble
        "15 00 04 00 00 00 04 00 00 00",  // LD type 5
        "B4 52 04 00 00 00 04 00 00 00",  // CAL operation 5
        "41 00 04 00 00 00 04 00 00 00",  // IN with a low nibble
        "10 00 04 00 00 00 04 00 00",     // cut short by the end of memory
        "",
    };
    for (const char* c : cases) {
        std::vector<uint8_t> bytes = Bytes(c);
        CDisassembler disassembler(bytes.data(), bytes.size());
        std::string text = "x";
        EXPECT_EQ(disassembler.Instruction(0, text), 0u) << c;
        EXPECT_EQ(text, "") << c;
    }
}

// Assembles text, lists its image and assembles the listing again: both images must be equal.
void ExpectRoundTrip(const std::string& text) {
    CAssembler first;
    Assembled a = AssembleText(first, text);
    ASSERT_EQ(a.result, 0) << a.message;
    std::vector<uint8_t> image = first.Image();
    CDisassembler disassembler(image.data(), image.size());
    std::string listing = disassembler.Listing(a.registers);
    CAssembler second;
    Assembled b = AssembleText(second, listing);
    ASSERT_EQ(b.result, 0) << b.message << "\n" << listing;
    EXPECT_EQ(second.Image(), image) << listing;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b.registers[i], a.registers[i]) << listing;
}

TEST(Disassembler, ListingsReassembleToTheSameImage) {
    ExpectRoundTrip("");
    ExpectRoundTrip("EXIT");
    ExpectRoundTrip(".STACK 2048\nloop: JMP loop\nJMP loop\nDATA v dword 1,2,3\n.BLOCK 100 0\nDATA s char \"x\",0");
    ExpectRoundTrip("JMP [tail]\nDATA mid char \"text\",0\nCALL mid\nLD dword r0,[mid]\n"
                    "JPC Z end\nEXIT\ntail:\nend:\n");
}

// Whatever the memory holds, the listing gives back its bytes; registers that do not follow the
// assembler's layout are named in a comment.
TEST(Disassembler, AnyMemoryComesBackAsItsBytes) {
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        std::vector<uint8_t> memory(random() % 300 + 2);
        for (uint8_t& b : memory) {
            uint32_t pick = random() % 8;
            // Mostly opcode-like bytes and small fields, so that many instructions decode.
            if (pick < 3)
                b = uint8_t((random() % 16) << 4 | (random() % 5));
            else
                b = pick < 6 ? uint8_t(random() % 8) : uint8_t(random());
        }
        const uint32_t registers[8] = {0, 0, 7, 9, 0, 0, 0, 0};
        CDisassembler disassembler(memory.data(), memory.size());
        std::string listing = disassembler.Listing(registers);
        ASSERT_NE(listing.find("does not follow the assembler's layout"), std::string::npos);
        CAssembler assembler;
        Assembled a = AssembleText(assembler, listing);
        ASSERT_EQ(a.result, 0) << a.message << "\n" << listing;
        ASSERT_EQ(a.code, memory) << listing;
    }
}

TEST(Disassembler, RefusesToListMoreThanItsLimit) {
    std::vector<uint8_t> memory(CDisassembler::kMaxListedBytes + 1, 0xF0);
    const uint32_t registers[8] = {};
    CDisassembler disassembler(memory.data(), memory.size());
    EXPECT_EQ(disassembler.Listing(registers), "");
    // A large stack does not count: only code and data are listed.
    std::vector<uint8_t> laidOut(CDisassembler::kMaxListedBytes + 20, 0);
    laidOut[0] = 0xF0;
    const uint32_t layout[8] = {0, 0, uint32_t(laidOut.size() - 8), 3, 0, 0, 0, 0};
    CDisassembler small(laidOut.data(), laidOut.size());
    std::string listing = small.Listing(layout);
    EXPECT_NE(listing.find("EXIT"), std::string::npos) << listing;
    EXPECT_NE(listing.find(".STACK 16777225"), std::string::npos) << listing;
}

TEST(Disassembler, NamesTheLinesThatJumpsAndOperandsReach) {
    CAssembler assembler;
    Assembled a =
        AssembleText(assembler, "start:\nCALL sub\nLD dword r0,[v]\nJMP 3\nEXIT\nsub:\nRET\nDATA v dword 7\n");
    ASSERT_EQ(a.result, 0);
    CDisassembler disassembler(assembler.Image().data(), assembler.Image().size());
    std::string listing = disassembler.Listing(a.registers, "named.bin");
    EXPECT_NE(listing.find("; VAsm listing of named.bin"), std::string::npos);
    EXPECT_NE(listing.find("CALL L_0015"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\nL_0015:\n    RET"), std::string::npos) << listing;
    EXPECT_NE(listing.find("LD dword r0,[D_0016]"), std::string::npos) << listing;
    EXPECT_NE(listing.find("DATA D_0016 byte 7,0,0,0"), std::string::npos) << listing;
    // A target inside an instruction stays a number.
    EXPECT_NE(listing.find("JMP 3 "), std::string::npos) << listing;
    EXPECT_NE(listing.find("; 0000: 82 15 00 00 00"), std::string::npos) << listing;
}

}  // namespace
