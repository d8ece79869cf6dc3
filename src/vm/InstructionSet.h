// The instruction set of the Kestrel virtual machine, defined once.
//
// The assembler, the interpreter and the disassembler all derive from the tables and helpers in this
// file; nobody else shifts opcode bits or spells a mnemonic. The header holds constants and small
// inline helpers only, so the freestanding embedded machine may include it too.
//
// ---------------------------------------------------------------------------------------------
// Memory and registers
//
//   One flat byte memory, addresses 0 .. N-1, 32-bit addresses. Multi-byte values are
//   little-endian and need no alignment. Eight 32-bit registers:
//
//     index  0    1    2    3    4    5    6    7
//     name   rp   rf   rs   rb   r0   r1   r2   r3
//
//   rp  address of the instruction being executed
//   rf  flags: bit 0 equal, bit 1 below, bit 2 above (set by CMP; bits 3-31 untouched)
//   rs  next free 4-byte stack slot; the stack grows down: a push stores then lowers rs by 4,
//       a pop raises rs by 4 then reads
//   rb  lowest address of the stack area at start; compiled code uses it as frame base
//   r2  first service argument, r3 second argument and usual service result
//
// Layout made by the assembler (D = end of code and data, S = stack size, 1000 by default):
//
//   0 ............ D | D+2 ............. D+S+5 | .. D+S+9
//   code and data    | stack (first push at D+S+2)
//   N = D + S + 10, rp = 0, rf = 0, rs = D + S + 2, rb = D + 2, r0..r3 = 0
//
// ---------------------------------------------------------------------------------------------
// Program image file (".bin"), little-endian, no magic, read and written as raw bytes:
//
//   offset  0   4   8   12  16  20  24  28 | 32      | 36 ...
//           rp  rf  rs  rb  r0  r1  r2  r3 | size N  | N memory bytes, address 0 first
//
// A well-formed file is exactly N + 36 bytes long.
//
// ---------------------------------------------------------------------------------------------
// Instruction formats. The opcode byte holds the class in its high nibble; the low nibble is a
// type code, an operand mode, a jump condition or the ALL marker (0xF), depending on the class.
// An operand is a 4-byte field plus a 2-bit mode (see Mode below).
//
//   1 byte     [op]                                       NOOP 00, RET 90, EXIT F0,
//                                                         PUSH ALL 2F, POP ALL 3F
//
//   5 bytes    [op=class|mode] [field x4]                 PUSH 2m, POP 3m, JMP 6m, CALL 8m
//
//   6 bytes    [op=7|cond] [mode] [field x4]              JPC
//
//   10 bytes   [op] [mode byte] [first field x4] [second field x4]
//              mode byte:  bit 7..4  CAL operation (0 for every other class)
//                          bit 3..2  mode of the first operand
//                          bit 1..0  mode of the second operand
//              LD 1t, IN 40, OUT 50, CMP At, CAL Bt   (t = type code)
//
// Counted from the opcode byte, the mode byte is at 1 (JPC and the 10-byte formats) and the fields
// at 1 (5 bytes), 2 (JPC) and 2 and 6 (10 bytes): FieldOffset() and ModeByte(), beside the encoders.
//
// In modes 0 and 1 only the first byte of the field counts (the register index). A memory or
// immediate operand of LD, CMP and CAL has the width of the instruction's type; PUSH, POP, IN,
// OUT, JMP, JPC and CALL always use 4 bytes. Classes C, D and E are unassigned and do nothing.
// Any byte 01-0F executes as NOOP and any byte F1-FF as EXIT.
//
// PUSH ALL and POP ALL: both are ONE byte long in the assembler and the interpreter alike, and
// they form a save/restore pair around a block of code:
//   PUSH ALL  pushes rp, rf, rs, rb, r0, r1, r2, r3 in that order (the value pushed for rs is its
//             value at that moment, already lowered by 8); 32 bytes of stack.
//   POP ALL   pops in the reverse order, r3 first; the slot of rp is popped and discarded, so
//             execution continues after the POP ALL instead of going back to the PUSH ALL
//             (restoring rp would loop for ever). Popping the rs slot reloads rs from it, and the
//             pops go on from there; after an untouched PUSH ALL ... POP ALL pair rs is back where
//             it started.
//
// Worked encodings:
//   LD dword r0,r2      10 00 04 00 00 00 06 00 00 00
//   OUT 4,63            50 0A 04 00 00 00 3F 00 00 00
//   IN r3,10            40 02 07 00 00 00 0A 00 00 00
//   CAL int ADD rs,8    B4 02 02 00 00 00 08 00 00 00
//   CAL int MUL r1,4    B4 22 05 00 00 00 04 00 00 00
//   JPC NZ 0x1234       76 02 34 12 00 00
//   PUSH r0             20 04 00 00 00
//   CALL 0x0100         82 00 01 00 00
//   RET                 90
//   EXIT                F0
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "vm/RunTimeErrorTable.h"

namespace isa {

// ---- registers -------------------------------------------------------------------------------

// X-macro of the registers in index order: enumerator, assembler name.
#define KESTREL_REGISTERS(X) \
    X(RP, "rp") X(RF, "rf") X(RS, "rs") X(RB, "rb") X(R0, "r0") X(R1, "r1") X(R2, "r2") X(R3, "r3")

#define KESTREL_ENUMERATOR(name, ...) name,
#define KESTREL_NAME(name, text, ...) text,

enum Register : uint8_t { KESTREL_REGISTERS(KESTREL_ENUMERATOR) };
inline constexpr int kRegisterCount = 8;
inline constexpr const char* kRegisterNames[] = {KESTREL_REGISTERS(KESTREL_NAME)};
static_assert(std::size(kRegisterNames) == kRegisterCount && R3 == kRegisterCount - 1);

// Bits of rf written by CMP.
inline constexpr uint32_t kFlagEqual = 1;
inline constexpr uint32_t kFlagBelow = 2;
inline constexpr uint32_t kFlagAbove = 4;
inline constexpr uint32_t kFlagMask = 7;

// ---- operand types (low nibble of LD, CMP, CAL) ----------------------------------------------

// X-macro of the operand types in code order: enumerator, assembler name, width in bytes.
#define KESTREL_TYPES(X) \
    X(Dword, "dword", 4) X(Word, "word", 2) X(Byte, "byte", 1) X(Float, "float", 4) X(Int, "int", 4)

#define KESTREL_TYPE_WIDTH(name, text, width) width,

enum OperandType : uint8_t { KESTREL_TYPES(KESTREL_ENUMERATOR) };
inline constexpr int kTypeCount = 5;
inline constexpr const char* kTypeNames[] = {KESTREL_TYPES(KESTREL_NAME)};
inline constexpr uint32_t kTypeWidths[] = {KESTREL_TYPES(KESTREL_TYPE_WIDTH)};
static_assert(std::size(kTypeNames) == kTypeCount && std::size(kTypeWidths) == kTypeCount && Int == kTypeCount - 1);
#undef KESTREL_TYPE_WIDTH

// Width in bytes of an operand of the given type code; codes 5-15 move 4 bytes like dword.
constexpr uint32_t TypeWidth(unsigned type) { return type < kTypeCount ? kTypeWidths[type] : 4; }

// ---- operand modes ---------------------------------------------------------------------------

enum Mode : uint8_t {
    ModeRegister = 0,   // r0         the register whose index is the field's first byte
    ModeIndirect = 1,   // [r0]       memory at the address held in that register
    ModeImmediate = 2,  // 5, label   the field itself; never a destination
    ModeDirect = 3,     // [label]    memory at the address in the field
};

// The mode of a one-operand instruction: the low nibble of PUSH, POP, JMP and CALL, or the mode byte
// of JPC. The assembler writes only 0-3; the machine reads any other value as the field itself, like
// an immediate (so POP, which cannot store into an immediate, refuses it).
constexpr unsigned OneOperandMode(unsigned value) { return value > ModeDirect ? unsigned(ModeImmediate) : value; }

// ---- the assembler's keyword table: registers first, then types (type = index - 8) -------------

inline constexpr int kAsmKeywordCount = kRegisterCount + kTypeCount;
inline constexpr const char* kAsmKeywords[] = {KESTREL_REGISTERS(KESTREL_NAME) KESTREL_TYPES(KESTREL_NAME) nullptr};
inline constexpr int kFirstTypeKeyword = kRegisterCount;
static_assert(std::size(kAsmKeywords) == kAsmKeywordCount + 1);
#undef KESTREL_ENUMERATOR
#undef KESTREL_NAME

// ---- jump conditions (low nibble of JPC): the nibble is a mask tested against rf ---------------

inline constexpr int kConditionCount = 7;  // index 0 has no name
inline constexpr const char* kConditionNames[kConditionCount] = {nullptr, "Z", "B", "BE", "A", "AE", "NZ"};

// ---- arithmetic operations (bits 7-4 of the CAL mode byte) ----------------------------------

enum Operation : uint8_t { OpAdd = 0, OpSub = 1, OpMul = 2, OpDiv = 3, OpMod = 4 };
inline constexpr int kOperationCount = 5;
inline constexpr const char* kOperationNames[kOperationCount] = {"ADD", "SUB", "MUL", "DIV", "MOD"};

// ---- instruction classes (high nibble of the opcode byte) ------------------------------------

// How the bytes after the opcode byte are laid out.
enum Shape : uint8_t {
    ShapeNone,         // 1 byte: opcode only
    ShapeOne,          // 5 bytes: mode in the opcode's low nibble, one field
    ShapeCondition,    // 6 bytes: condition in the low nibble, mode byte, one field
    ShapeTwo,          // 10 bytes: mode byte, two fields (IN, OUT)
    ShapeTyped,        // 10 bytes: type in the low nibble, mode byte, two fields (LD, CMP)
    ShapeTypedOp,      // 10 bytes: type in the low nibble, operation + modes byte, two fields (CAL)
    ShapeUnassigned,   // classes C-E: nothing
};

struct ClassInfo {
    const char* mnemonic;  // nullptr for the unassigned classes
    Shape shape;
    uint8_t length;        // bytes, for the usual form of the class
};

// X-macro of every class, one row per high nibble in nibble order: enumerator, mnemonic, class (the high nibble),
// shape, length. The OpClass enum, the class table and the checks below all come from it.
#define KESTREL_OPCLASSES(X)                       \
    X(ClassNoop, "NOOP", 0x0, ShapeNone, 1)        \
    X(ClassLd, "LD", 0x1, ShapeTyped, 10)          \
    X(ClassPush, "PUSH", 0x2, ShapeOne, 5)         \
    X(ClassPop, "POP", 0x3, ShapeOne, 5)           \
    X(ClassIn, "IN", 0x4, ShapeTwo, 10)            \
    X(ClassOut, "OUT", 0x5, ShapeTwo, 10)          \
    X(ClassJmp, "JMP", 0x6, ShapeOne, 5)           \
    X(ClassJpc, "JPC", 0x7, ShapeCondition, 6)     \
    X(ClassCall, "CALL", 0x8, ShapeOne, 5)         \
    X(ClassRet, "RET", 0x9, ShapeNone, 1)          \
    X(ClassCmp, "CMP", 0xA, ShapeTyped, 10)        \
    X(ClassCal, "CAL", 0xB, ShapeTypedOp, 10)      \
    X(ClassC, nullptr, 0xC, ShapeUnassigned, 1)    \
    X(ClassD, nullptr, 0xD, ShapeUnassigned, 1)    \
    X(ClassE, nullptr, 0xE, ShapeUnassigned, 1)    \
    X(ClassExit, "EXIT", 0xF, ShapeNone, 1)

#define KESTREL_CLASS_ENUMERATOR(name, mnem, cls, shape, len) name = cls,
enum OpClass : uint8_t { KESTREL_OPCLASSES(KESTREL_CLASS_ENUMERATOR) };
#undef KESTREL_CLASS_ENUMERATOR

inline constexpr ClassInfo kClasses[] = {
#define KESTREL_CLASS_ROW(name, mnem, cls, shape, len) {mnem, shape, len},
    KESTREL_OPCLASSES(KESTREL_CLASS_ROW)
#undef KESTREL_CLASS_ROW
};
static_assert(std::size(kClasses) == 16, "one row for each value of the high nibble");

// kClasses is indexed by the class, so each row must sit at its class's index: a row moved out of place does not
// compile. The position of a row is counted by a second enumeration of the same rows.
namespace class_row {
#define KESTREL_CLASS_POSITION(name, mnem, cls, shape, len) name,
enum Position { KESTREL_OPCLASSES(KESTREL_CLASS_POSITION) };
#undef KESTREL_CLASS_POSITION
}  // namespace class_row
#define KESTREL_CLASS_CHECK(name, mnem, cls, shape, len) \
    static_assert(class_row::name == cls, "the row of " #name " is not at index " #cls);
KESTREL_OPCLASSES(KESTREL_CLASS_CHECK)
#undef KESTREL_CLASS_CHECK

// Canonical opcode bytes.
inline constexpr uint8_t kOpNoop = 0x00;
inline constexpr uint8_t kOpRet = 0x90;
inline constexpr uint8_t kOpExit = 0xF0;
inline constexpr uint8_t kAllMarker = 0x0F;  // low nibble of PUSH ALL / POP ALL
inline constexpr uint8_t kOpPushAll = 0x2F;
inline constexpr uint8_t kOpPopAll = 0x3F;
inline constexpr uint8_t kAllLength = 1;     // PUSH ALL and POP ALL are single bytes
inline constexpr uint8_t kMaxInstructionLength = 10;

// ---- opcode and mode byte helpers --------------------------------------------------------------

constexpr uint8_t MakeOpcode(OpClass cls, unsigned low) { return uint8_t((unsigned(cls) << 4) | (low & 0xF)); }
constexpr OpClass ClassOf(uint8_t opcode) { return OpClass(opcode >> 4); }
constexpr unsigned OpLow(uint8_t opcode) { return opcode & 0xF; }

constexpr uint8_t MakeModeByte(unsigned firstMode, unsigned secondMode, unsigned operation = 0) {
    return uint8_t(((operation & 0xF) << 4) | ((firstMode & 3) << 2) | (secondMode & 3));
}
constexpr unsigned FirstMode(uint8_t modeByte) { return (modeByte >> 2) & 3; }
constexpr unsigned SecondMode(uint8_t modeByte) { return modeByte & 3; }
constexpr unsigned OperationOf(uint8_t modeByte) { return modeByte >> 4; }

constexpr bool IsAllForm(uint8_t opcode) { return opcode == kOpPushAll || opcode == kOpPopAll; }

// Length in bytes of the instruction whose opcode byte is given (unassigned classes count 1 here so
// that a listing can step over them; the interpreter does not advance past them).
constexpr unsigned InstructionLength(uint8_t opcode) {
    return IsAllForm(opcode) ? kAllLength : kClasses[ClassOf(opcode)].length;
}

// ---- little-endian fields --------------------------------------------------------------------

inline uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline void WriteU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}
inline void WriteU16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }

inline uint32_t FloatBits(float f) { uint32_t u; std::memcpy(&u, &f, 4); return u; }
inline float BitsFloat(uint32_t u) { float f; std::memcpy(&f, &u, 4); return f; }

// ---- encoding --------------------------------------------------------------------------------

struct Operand {
    uint8_t mode = ModeImmediate;
    uint32_t field = 0;  // register index for modes 0 and 1
};
constexpr Operand Reg(Register r) { return {ModeRegister, r}; }
constexpr Operand AtReg(Register r) { return {ModeIndirect, r}; }
constexpr Operand Imm(uint32_t v) { return {ModeImmediate, v}; }
constexpr Operand At(uint32_t a) { return {ModeDirect, a}; }

// Each encoder writes one instruction at out (room for kMaxInstructionLength bytes) and returns
// its length.
inline unsigned EncodeBare(uint8_t* out, uint8_t opcode) { out[0] = opcode; return 1; }

// PUSH, POP, JMP, CALL: the operand's mode goes into the opcode's low nibble.
inline unsigned EncodeOne(uint8_t* out, OpClass cls, Operand x) {
    out[0] = MakeOpcode(cls, x.mode);
    WriteU32(out + 1, x.field);
    return 5;
}

// JPC: condition mask in the low nibble, then the target's mode byte and field.
inline unsigned EncodeJpc(uint8_t* out, unsigned condition, Operand target) {
    out[0] = MakeOpcode(ClassJpc, condition);
    out[1] = target.mode & 3;
    WriteU32(out + 2, target.field);
    return 6;
}

// LD, IN, OUT, CMP, CAL: low nibble is the type (0 for IN and OUT), operation only for CAL.
inline unsigned EncodeTwo(uint8_t* out, OpClass cls, unsigned low, Operand a, Operand b, unsigned operation = 0) {
    out[0] = MakeOpcode(cls, low);
    out[1] = MakeModeByte(a.mode, b.mode, operation);
    WriteU32(out + 2, a.field);
    WriteU32(out + 6, b.field);
    return 10;
}

// ---- field positions -------------------------------------------------------------------------

// Where the encoders above put an operand's field (operand 0 or 1), counted from the opcode byte: a
// tool can fill a field after the instruction is written, as the assembler does for a name used
// before its definition.
constexpr unsigned FieldOffset(Shape shape, int operand) {
    if (shape == ShapeOne) return 1;
    if (shape == ShapeCondition) return 2;
    return operand == 0 ? 2 : 6;
}

// The mode byte of JPC and of the 10-byte formats as it was written. Decode folds a JPC mode above
// 3 into an immediate, so a listing that must tell such a byte from the assembler's reads it here.
inline constexpr unsigned kModeByteOffset = 1;
constexpr uint8_t ModeByte(const uint8_t* instruction) { return instruction[kModeByteOffset]; }

// ---- decoding (for listings and tests; the interpreter reads fields in place) -----------------

struct Decoded {
    uint8_t opcode = 0;
    OpClass cls = ClassNoop;
    unsigned low = 0;        // type, mode, condition or the ALL marker
    unsigned length = 1;
    unsigned operation = 0;  // CAL only
    int operandCount = 0;
    Operand a, b;
    bool complete = true;    // false when the bytes end before the instruction does
};

// Decodes the instruction at bytes[0], reading at most `available` bytes; missing bytes read 0.
inline Decoded Decode(const uint8_t* bytes, size_t available) {
    uint8_t buf[kMaxInstructionLength] = {};
    Decoded d;
    if (available == 0) { d.complete = false; d.length = 0; return d; }
    d.opcode = bytes[0];
    d.cls = ClassOf(d.opcode);
    d.low = OpLow(d.opcode);
    d.length = InstructionLength(d.opcode);
    d.complete = available >= d.length;
    std::memcpy(buf, bytes, available < d.length ? available : d.length);
    if (IsAllForm(d.opcode)) return d;
    switch (kClasses[d.cls].shape) {
    case ShapeOne:
        d.operandCount = 1;
        d.a = {uint8_t(OneOperandMode(d.low)), ReadU32(buf + 1)};
        break;
    case ShapeCondition:
        d.operandCount = 1;
        d.a = {uint8_t(OneOperandMode(buf[1])), ReadU32(buf + 2)};
        break;
    case ShapeTwo: case ShapeTyped: case ShapeTypedOp:
        d.operandCount = 2;
        d.operation = OperationOf(buf[1]);
        d.a = {uint8_t(FirstMode(buf[1])), ReadU32(buf + 2)};
        d.b = {uint8_t(SecondMode(buf[1])), ReadU32(buf + 6)};
        break;
    default:
        break;
    }
    return d;
}

// ---- run-time errors: vm/RunTimeErrorTable.h (ErrDivideByZero ... ErrCalImmediateDest) ----------

// Stop codes of a machine.
inline constexpr uint32_t kStopRunning = 0;
inline constexpr uint32_t kStopExit = 1;
inline constexpr uint32_t kStopError = 1002;

// ---- image file and assembler layout ---------------------------------------------------------

inline constexpr size_t kImageRegisterBytes = 32;
inline constexpr size_t kImageHeaderBytes = 36;
inline constexpr uint32_t kDefaultStackSize = 1000;
inline constexpr uint32_t kMemoryPadding = 10;      // N = D + S + 10
inline constexpr uint32_t kStackTopOffset = 2;      // rs = D + S + 2
inline constexpr uint32_t kStackBaseOffset = 2;     // rb = D + 2

}  // namespace isa
