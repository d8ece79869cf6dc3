// The numbered services of the embedded machine: IN 0-21 and OUT 0-5, 10-13.
//
// A and B are r2 and r3 at the moment of the call. String references resolve by the slot rules:
// a positive value is a text in memory, 0 to -63 name slots 0 to 63 (none when the slot is
// empty), -64 and below name nothing. Output goes to the output list one line at a time.
#include <math.h>
#include <string.h>

#include "embedded/EmbeddedMachine.h"
#include "embedded/EmbeddedNumberText.h"
#include "embedded/EmbeddedDifference.h"
#include "embedded/EmbeddedState.h"
#include "vm/InstructionSet.h"
#include "vm/ServiceNumbers.h"

using namespace isa;
using namespace services;

namespace {

constexpr EmbeddedState& s = g_embeddedState;

struct Text {
    const char* bytes = "";
    uint32_t length = 0;
};

// The slot a handle names when that slot is in use, else -1.
int32_t SlotOf(int32_t handle) {
    if (handle > 0 || handle <= -int32_t(StringSlotTable::kSlotCount)) return -1;
    uint32_t slot = uint32_t(-handle);
    return s.strings.InUse(slot) ? int32_t(slot) : -1;
}

bool Resolve(int32_t reference, Text& text) {
    if (reference > 0) {
        uint32_t address = uint32_t(reference);
        if (address >= s.memorySize) return false;
        const char* start = reinterpret_cast<const char*>(s.memory) + address;
        const void* nul = memchr(start, 0, s.memorySize - address);
        text.bytes = start;
        text.length = nul ? uint32_t(static_cast<const char*>(nul) - start) : s.memorySize - address;
        return true;
    }
    int32_t slot = SlotOf(reference);
    if (slot < 0) return false;
    text.bytes = s.strings.Text(uint32_t(slot));
    text.length = s.strings.Length(uint32_t(slot));
    return true;
}

float AsFloat(int32_t bits) { return BitsFloat(uint32_t(bits)); }
int32_t FromFloat(float f) { return int32_t(FloatBits(f)); }

int32_t FromDouble(double d) { return FromFloat(float(d)); }

void NoteIfCut(bool cut) {
    if (cut) NoteEmbeddedDifference(embedded_difference::TextCut, 0);
}

void AddLine(const char* text, uint32_t length) {
    if (s.outputList) s.outputList->addLine(s.outputList->context, text, length);
}

// ---- input services ---------------------------------------------------------------------------

// IN 2: the lowest empty slot with an empty text. A full table is reset: every string is freed,
// the error code becomes 1 and the result is 0.
int32_t NewString() {
    uint32_t slot = s.strings.Allocate();
    if (slot) return -int32_t(slot);
    NoteEmbeddedDifference(embedded_difference::SlotsReused, 0);
    EmbeddedMachine::ResetStrings();
    s.errorCode = 1;
    return 0;
}

int32_t TextToInt(int32_t b) {
    Text text;
    if (!Resolve(b, text)) {
        EmbeddedMachine::ReportError(ErrTextNone);
        return b;
    }
    int32_t value = b;
    ParseInt(text.bytes, text.length, value);
    return value;
}

int32_t TextToFloat(int32_t b) {
    Text text;
    if (!Resolve(b, text)) {
        EmbeddedMachine::ReportError(ErrTextNone);
        return b;
    }
    float value;
    return ParseFloat(text.bytes, text.length, value) ? FromFloat(value) : b;
}

// IN 4 and IN 10: the number's text replaces the text of slot -A (if that slot is in use).
int32_t NumberToText(int32_t a, int32_t b, bool asFloat) {
    if (a >= 0) {
        EmbeddedMachine::ReportError(ErrNotHandle);
        return b;
    }
    int32_t slot = SlotOf(a);
    if (slot < 0) return b;
    uint32_t n = asFloat ? FormatFloat(s.line, AsFloat(b)) : FormatInt(s.line, b);
    NoteIfCut(s.strings.Assign(uint32_t(slot), s.line, n));
    return b;
}

// IN 5: B = 0 is the reserved slot 0 and may be written. IN 6: B must be a negative handle.
int32_t CopyString(int32_t a, int32_t b, bool append) {
    Text source;
    bool badTarget = append ? b >= 0 : b > 0;
    if (badTarget || !Resolve(a, source)) {
        EmbeddedMachine::ReportError(append ? ErrAppend : ErrCopy);
        return b;
    }
    int32_t slot = SlotOf(b);
    if (slot < 0) return b;
    NoteIfCut(append ? s.strings.Append(uint32_t(slot), source.bytes, source.length)
                     : s.strings.Assign(uint32_t(slot), source.bytes, source.length));
    return b;
}

int32_t StringLength(int32_t b) {
    Text text;
    if (Resolve(b, text)) return int32_t(text.length);
    EmbeddedMachine::ReportError(ErrLengthNone);
    return b;
}

// IN 8: only slots 1 to 63 can be freed; slot 0 stays reserved.
int32_t FreeString(int32_t b) {
    int32_t slot = SlotOf(b);
    if (slot > 0) s.strings.Free(uint32_t(slot));
    return b;
}

// IN 9: -1, 0 or 1 as the text of B sorts before, equal to or after the text of A (unsigned bytes).
int32_t CompareStrings(int32_t a, int32_t b) {
    Text textA, textB;
    if (!Resolve(b, textB) || !Resolve(a, textA)) return -1;
    uint32_t common = textA.length < textB.length ? textA.length : textB.length;
    int c = memcmp(textB.bytes, textA.bytes, common);
    if (c == 0) c = textB.length < textA.length ? -1 : textB.length > textA.length ? 1 : 0;
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// IN 12: byte A of the text of B, sign-extended; 0 outside the text (the NUL at A = length included).
int32_t CharAt(int32_t a, int32_t b) {
    Text text;
    if (!Resolve(b, text)) return -1;
    if (a < 0 || uint32_t(a) >= text.length) return 0;
    return int32_t(int8_t(text.bytes[a]));
}

// IN 13: byte A of the text of B := the low byte of r1. A NUL ends a slot's text there.
int32_t SetCharAt(int32_t a, int32_t b) {
    Text text;
    if (!Resolve(b, text)) return -1;
    if (a < 0 || uint32_t(a) >= text.length) return b;
    char c = char(s.registers[R1] & 0xFF);
    if (b > 0) s.memory[uint32_t(b) + uint32_t(a)] = uint8_t(c);
    else s.strings.SetChar(uint32_t(-b), uint32_t(a), c);
    return b;
}

// IN 0: truncation toward zero; a NaN gives 0 and values beyond the int range saturate.
int32_t FloatToInt(float value) {
    if (isnan(value)) return 0;
    if (value >= 2147483648.0f) return 2147483647;
    if (value < -2147483648.0f) return int32_t(0x80000000u);
    return int32_t(value);
}

uint32_t Milliseconds() { return s.outputList ? s.outputList->milliseconds(s.outputList->context) : 0; }

// ---- output services ---------------------------------------------------------------------------

// OUT 1 and OUT 2: the text of v as one line (none gives an empty line); OUT 1 adds a line "\r\n".
void PrintText(int32_t value, bool lineEnd) {
    Text text;
    Resolve(value, text);
    AddLine(text.bytes, text.length);
    if (lineEnd) AddLine("\r\n", 2);
}

// OUT 10 reads an int into r3, OUT 11 the line into slot -r3, OUT 12 a float into r3. A line without
// a number leaves r3 as it was. Lines are cut at 255 bytes; a carriage return before the end goes.
void ReadLineService(int32_t port) {
    s.line[0] = 0;
    if (s.outputList) s.outputList->readLine(s.outputList->context, s.line, sizeof s.line);
    s.line[sizeof s.line - 1] = 0;
    uint32_t n = uint32_t(strlen(s.line));
    if (n && s.line[n - 1] == '\r') s.line[--n] = 0;
    if (port == OutReadInt) {
        int32_t value;
        if (ParseInt(s.line, n, value)) s.registers[R3] = uint32_t(value);
    } else if (port == OutReadLine) {
        int32_t slot = SlotOf(int32_t(s.registers[R3]));
        if (slot >= 0) NoteIfCut(s.strings.Assign(uint32_t(slot), s.line, n));
    } else {
        float value;
        if (ParseFloat(s.line, n, value)) s.registers[R3] = FloatBits(value);
    }
}

void WriteConsoleNumber(int32_t value) {
    uint32_t n = FormatInt(s.line, value);
    s.line[n++] = '\r';
    s.line[n++] = '\n';
    if (s.outputList) s.outputList->writeConsole(s.outputList->context, s.line, n);
}

}  // namespace

int32_t EmbeddedInputService(int32_t service) {
    const int32_t a = int32_t(s.registers[R2]);
    const int32_t b = int32_t(s.registers[R3]);
    switch (service) {
    case InFloatToInt: return FloatToInt(AsFloat(b));
    case InIntToFloat: return FromFloat(float(b));
    case InNewString: return NewString();
    case InTextToInt: return TextToInt(b);
    case InIntToText: return NumberToText(a, b, false);
    case InCopyString: return CopyString(a, b, false);
    case InAppendString: return CopyString(a, b, true);
    case InStringLength: return StringLength(b);
    case InFreeString: return FreeString(b);
    case InCompareStrings: return CompareStrings(a, b);
    case InFloatToText: return NumberToText(a, b, true);
    case InTextToFloat: return TextToFloat(b);
    case InCharAt: return CharAt(a, b);
    case InSetCharAt: return SetCharAt(a, b);
    case InConstant: return 65536;
    case InClock: return int32_t(Milliseconds());
    case InSine: return FromDouble(sin(double(AsFloat(b))));
    case InCosine: return FromDouble(cos(double(AsFloat(b))));
    case InTangent: return FromDouble(tan(double(AsFloat(b))));
    case InSquareRoot: return FromDouble(sqrt(double(AsFloat(b))));
    case InAbsInt: return b < 0 ? int32_t(0u - uint32_t(b)) : b;  // the most negative int stays as it is
    case InAbsFloat: return AsFloat(b) >= 0.0f ? b : int32_t(uint32_t(b) ^ 0x80000000u);
    default: return b;
    }
}

void EmbeddedOutputService(int32_t port, int32_t value) {
    switch (port) {
    case OutPrintIntLine: WriteConsoleNumber(value); break;
    case OutPrintTextLine: PrintText(value, true); break;
    case OutPrintText: PrintText(value, false); break;
    case OutPrintInt: AddLine(s.line, FormatInt(s.line, value)); break;
    case OutPrintChar: s.line[0] = char(value & 0xFF); AddLine(s.line, s.line[0] ? 1 : 0); break;
    case OutPrintFloat: AddLine(s.line, FormatFloat(s.line, AsFloat(value))); break;
    case OutReadInt: case OutReadLine: case OutReadFloat: ReadLineService(port); break;
    case OutReadFault: if (IsReadFault(value)) EmbeddedMachine::ReportError(value); break;
    // The runner's services are not here: RND gets its argument back, pictures, keys and the chart nothing.
    case OutRandom: NoteEmbeddedDifference(embedded_difference::NoRandom, port); break;
    default:
        if (port >= OutNewPicture && port <= OutChartPoint) NoteEmbeddedDifference(embedded_difference::NoService, port);
        break;
    }
}
