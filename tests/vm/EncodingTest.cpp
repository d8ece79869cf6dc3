// The worked encodings of the instruction set, encoded and decoded through the one table.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "vm/InstructionSet.h"

using namespace isa;

namespace {

// Two upper-case digits a byte with single spaces between, so the result compares directly with
// the expected texts. The four characters of `part` hold a space, two digits and the terminator.
std::string Hex(const uint8_t* bytes, unsigned n) {
    std::string s;
    char part[4];
    for (unsigned i = 0; i < n; ++i) {
        std::snprintf(part, sizeof part, i ? " %02X" : "%02X", bytes[i]);
        s += part;
    }
    return s;
}

// `encode` fills a buffer of at least kMaxInstructionLength bytes and returns how many it wrote;
// `bytes` is the expected result in the form Hex() gives.
struct WorkedEncoding {
    const char* source;
    std::function<unsigned(uint8_t*)> encode;
    const char* bytes;
};

// In the two-operand forms the opcode is followed by a mode byte and two little-endian fields.
// "OUT 4,63" has mode byte 0A, binary 1010: the first operand's mode sits in bits 2-3, the
// second's in bits 0-1, both 2 for immediate. CAL keeps its operation in the high nibble, so ADD
// gives 02 and MUL 22.
TEST(Encoding, WorkedExamplesEncodeToTheirBytesAndDecodeBack) {
    const WorkedEncoding cases[] = {
        {"LD dword r0,r2", [](uint8_t* b) { return EncodeTwo(b, ClassLd, Dword, Reg(R0), Reg(R2)); }, "10 00 04 00 00 00 06 00 00 00"},
        {"OUT 4,63", [](uint8_t* b) { return EncodeTwo(b, ClassOut, 0, Imm(4), Imm(63)); }, "50 0A 04 00 00 00 3F 00 00 00"},
        {"IN r3,10", [](uint8_t* b) { return EncodeTwo(b, ClassIn, 0, Reg(R3), Imm(10)); }, "40 02 07 00 00 00 0A 00 00 00"},
        {"CAL int ADD rs,8", [](uint8_t* b) { return EncodeTwo(b, ClassCal, Int, Reg(RS), Imm(8), OpAdd); }, "B4 02 02 00 00 00 08 00 00 00"},
        {"CAL int MUL r1,4", [](uint8_t* b) { return EncodeTwo(b, ClassCal, Int, Reg(R1), Imm(4), OpMul); }, "B4 22 05 00 00 00 04 00 00 00"},
        {"JPC NZ 0x1234", [](uint8_t* b) { return EncodeJpc(b, 6, Imm(0x1234)); }, "76 02 34 12 00 00"},
        {"PUSH r0", [](uint8_t* b) { return EncodeOne(b, ClassPush, Reg(R0)); }, "20 04 00 00 00"},
        {"CALL 0x0100", [](uint8_t* b) { return EncodeOne(b, ClassCall, Imm(0x100)); }, "82 00 01 00 00"},
        {"RET", [](uint8_t* b) { return EncodeBare(b, kOpRet); }, "90"},
        {"EXIT", [](uint8_t* b) { return EncodeBare(b, kOpExit); }, "F0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        uint8_t bytes[kMaxInstructionLength] = {};
        unsigned n = c.encode(bytes);
        EXPECT_EQ(c.bytes, Hex(bytes, n));
        // The length must follow from the opcode alone, since code that walks instructions has
        // nothing else to step by.
        EXPECT_EQ(n, InstructionLength(bytes[0]));

        Decoded d = Decode(bytes, n);
        EXPECT_TRUE(d.complete);
        uint8_t again[kMaxInstructionLength] = {};
        unsigned m = 0;
        // The shape picks the encoder that takes the decoded parts back; the default serves the
        // two-operand forms, with or without an operation.
        switch (kClasses[d.cls].shape) {
        case ShapeNone: m = EncodeBare(again, d.opcode); break;
        case ShapeOne: m = EncodeOne(again, d.cls, d.a); break;
        case ShapeCondition: m = EncodeJpc(again, d.low, d.a); break;
        default: m = EncodeTwo(again, d.cls, d.low, d.a, d.b, d.operation); break;
        }
        EXPECT_EQ(c.bytes, Hex(again, m)) << "re-encoded from the decoded form";
    }
}

// The high nibble does not settle the length by itself: 0x23 takes five bytes, but 0x2F only one.
TEST(Encoding, LengthsFollowTheClassNibbleAndAllFormsAreSingleBytes) {
    const struct { uint8_t opcode; unsigned length; } cases[] = {
        {0x00, 1}, {0x05, 1}, {0x13, 10}, {0x23, 5}, {0x2F, 1}, {0x3F, 1}, {0x40, 10}, {0x50, 10},
        {0x62, 5}, {0x76, 6}, {0x82, 5}, {0x90, 1}, {0xA4, 10}, {0xB0, 10}, {0xF0, 1}, {0xF7, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.length, InstructionLength(c.opcode)) << std::hex << int(c.opcode);
}

// The tables are indexed by the enumerators, so reordering either side breaks the match.
// Conditions are indexed by combined flags: below or above is NZ. The keyword table needs a null
// entry after its last keyword.
TEST(Encoding, NamesSitAtTheIndexThatIsTheirMeaning) {
    EXPECT_STREQ("r3", kRegisterNames[R3]);
    EXPECT_STREQ("int", kAsmKeywords[kFirstTypeKeyword + Int]);
    EXPECT_EQ(nullptr, kAsmKeywords[kAsmKeywordCount]);
    EXPECT_STREQ("NZ", kConditionNames[kFlagBelow | kFlagAbove]);
    EXPECT_STREQ("BE", kConditionNames[kFlagEqual | kFlagBelow]);
    EXPECT_STREQ("MOD", kOperationNames[OpMod]);
    EXPECT_STREQ("JPC", kClasses[ClassJpc].mnemonic);
    EXPECT_EQ(nullptr, kClasses[ClassD].mnemonic);
}

// 0x21 and 0x25 share their low two bits, yet the second reads as immediate. JPC takes the mode
// from its second byte instead, where 0x81 is immediate too, and its field starts one byte later.
TEST(Encoding, DecodingReadsOneOperandModesAsTheMachineDoes) {
    const struct { std::vector<uint8_t> bytes; unsigned mode; } cases[] = {
        {{0x21, 4, 0, 0, 0}, ModeIndirect}, {{0x25, 4, 0, 0, 0}, ModeImmediate}, {{0x8D, 4, 0, 0, 0}, ModeImmediate},
        {{0x71, 3, 4, 0, 0, 0}, ModeDirect}, {{0x71, 0x81, 4, 0, 0, 0}, ModeImmediate},
    };
    for (const auto& c : cases) {
        Decoded d = Decode(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(c.mode, unsigned(d.a.mode)) << Hex(c.bytes.data(), unsigned(c.bytes.size()));
        EXPECT_EQ(4u, d.a.field);
    }
}

// A tool that fills a field later (the assembler's forward references) writes where FieldOffset says: that
// must be where each encoder put the field, and ModeByte must read the byte that holds the modes.
TEST(Encoding, FieldOffsetsAndModeByteMatchTheEncoders) {
    const struct { const char* source; Shape shape; std::function<unsigned(uint8_t*)> encode; int operands; } cases[] = {
        {"PUSH 0x11111111", ShapeOne, [](uint8_t* b) { return EncodeOne(b, ClassPush, Imm(0x11111111)); }, 1},
        {"JPC A [0x11111111]", ShapeCondition, [](uint8_t* b) { return EncodeJpc(b, 4, At(0x11111111)); }, 1},
        {"IN [0x11111111],0x22222222", ShapeTwo,
         [](uint8_t* b) { return EncodeTwo(b, ClassIn, 0, At(0x11111111), Imm(0x22222222)); }, 2},
        {"CAL int DIV [0x11111111],0x22222222", ShapeTypedOp,
         [](uint8_t* b) { return EncodeTwo(b, ClassCal, Int, At(0x11111111), Imm(0x22222222), OpDiv); }, 2},
    };
    // The two values differ, so swapped fields would show.
    const uint32_t fields[] = {0x11111111, 0x22222222};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        uint8_t bytes[kMaxInstructionLength] = {};
        unsigned n = c.encode(bytes);
        for (int i = 0; i < c.operands; ++i) {
            // Checked before the read, so that the field lies wholly within the bytes written.
            // PUSH has its field at 1 and ends at 5; the two-operand forms have theirs at 2 and 6
            // and end at 10.
            ASSERT_LE(FieldOffset(c.shape, i) + 4, n);
            EXPECT_EQ(fields[i], ReadU32(bytes + FieldOffset(c.shape, i)));
        }
        Decoded d = Decode(bytes, n);
        uint8_t modes = c.operands == 2 ? MakeModeByte(d.a.mode, d.b.mode, d.operation) : d.a.mode;
        // A ShapeOne instruction keeps its mode in the opcode; its second byte is already part of
        // the field, 0x11 in the PUSH case.
        if (c.shape != ShapeOne) {
            EXPECT_EQ(modes, ModeByte(bytes));
        }
    }
}

// The four bytes stop halfway through the first field. 04 00 and two assumed zeros give 4, the
// second field is 0, and its mode still comes from the mode byte 02. The length stays the full 10,
// so a caller must look at `complete` to notice the short tail.
TEST(Encoding, DecodingAShortTailReadsMissingBytesAsZero) {
    const uint8_t bytes[] = {0x14, 0x02, 0x04, 0x00};
    Decoded d = Decode(bytes, sizeof bytes);
    EXPECT_FALSE(d.complete);
    EXPECT_EQ(10u, d.length);
    EXPECT_EQ(4u, d.a.field);
    EXPECT_EQ(0u, d.b.field);
    EXPECT_EQ(unsigned(ModeImmediate), d.b.mode);
}

}  // namespace
