// The numbered services of the plain machine: IN 0-21 and OUT 0-5, 10-13.
//
// A and B are r2 and r3 at the moment of the call. A string reference is an address of a NUL-ended
// text when positive, a dynamic-string handle when negative, and no string when 0.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "util/GlobalStreams.h"
#include "util/NumberText.h"
#include "util/PrintF.h"
#include "vm/ServiceNumbers.h"
#include "vm/VirtualMachine.h"

using namespace isa;
using namespace services;

namespace {

// The clock service counts from here: static initialisation, as the process starts.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

float AsFloat(int32_t bits) { return BitsFloat(uint32_t(bits)); }

// Float to int truncated toward zero. A NaN gives 0; values beyond the int range give the nearest end of the range.
int32_t FloatToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value < -2147483648.0f) return INT32_MIN;
    return int32_t(value);
}

void Print(std::string_view text) { g_consoleOut.Write(text.data(), int(text.size())); }
int32_t FromFloat(float f) { return int32_t(FloatBits(f)); }
int32_t FromDouble(double d) { return FromFloat(float(d)); }

int32_t ClockMilliseconds() {
    auto elapsed = std::chrono::steady_clock::now() - g_processStart;
    return int32_t(uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
}

// IN 21: B when it is 0.0 or above, else B with its sign changed (a NaN included).
int32_t AbsFloat(int32_t b) {
    return AsFloat(b) >= 0.0f ? b : int32_t(uint32_t(b) ^ 0x80000000u);
}

}  // namespace

bool VirtualMachine::ResolveString(int32_t reference, std::string_view& text) {
    if (!m_strings) return false;
    m_strings->ClearLookupFailures();
    if (reference == 0) return false;
    if (reference > 0) {
        uint32_t address = uint32_t(reference);
        if (address >= m_size) return false;
        const char* start = reinterpret_cast<const char*>(m_memory.get()) + address;
        const void* nul = std::memchr(start, 0, m_size - address);
        text = std::string_view(start, nul ? size_t(static_cast<const char*>(nul) - start) : m_size - address);
        return true;
    }
    const CTextBuffer& string = m_strings->Lookup(reference);
    if (m_strings->LookupFailures() != 0) return false;
    text = std::string_view(string.Text(), size_t(string.Length()));
    return true;
}

int32_t VirtualMachine::InputHook(int32_t service) {
    const int32_t a = int32_t(m_registers[R2]);
    const int32_t b = int32_t(m_registers[R3]);
    switch (service) {
    case InFloatToInt: return FloatToInt(AsFloat(b));
    case InIntToFloat: return FromFloat(float(b));
    case InNewString: return NewString();
    case InTextToInt: return TextToInt(b);
    case InIntToText: return IntToText(a, b);
    case InCopyString: return CopyString(a, b, false);
    case InAppendString: return CopyString(a, b, true);
    case InStringLength: return StringLength(b);
    case InFreeString: return FreeString(b);
    case InCompareStrings: return CompareStrings(a, b);
    case InFloatToText: return FloatToText(a, b);
    case InTextToFloat: return TextToFloat(b);
    case InCharAt: return CharAt(a, b);
    case InSetCharAt: return SetCharAt(a, b);
    case InConstant: return 65536;
    case InClock: return ClockMilliseconds();
    case InSine: return FromDouble(std::sin(double(AsFloat(b))));
    case InCosine: return FromDouble(std::cos(double(AsFloat(b))));
    case InTangent: return FromDouble(std::tan(double(AsFloat(b))));
    case InSquareRoot: return FromDouble(std::sqrt(double(AsFloat(b))));
    case InAbsInt: return b < 0 ? int32_t(0u - uint32_t(b)) : b;  // the most negative int stays as it is
    case InAbsFloat: return AbsFloat(b);
    default: return b;
    }
}

void VirtualMachine::OutputHook(int32_t port, int32_t value) {
    switch (port) {
    case OutPrintIntLine: Print(FormatDecimal(value) + "\r\n"); break;
    case OutPrintTextLine: PrintText(value, true); break;
    case OutPrintText: PrintText(value, false); break;
    case OutPrintInt: Print(FormatDecimal(value)); break;
    case OutPrintChar: PrintF(g_consoleOut, "%c", char(value & 0xFF)); break;  // a NUL prints nothing
    case OutPrintFloat: Print(FormatFixed(AsFloat(value))); break;
    case OutReadInt: case OutReadLine: case OutReadFloat: ReadLineService(port); break;
    case OutReadFault: if (IsReadFault(value)) ErrorHook(value); break;
    default: break;
    }
}

// ---- strings ----------------------------------------------------------------------------------

// IN 2: a fresh dynamic string holding "".
int32_t VirtualMachine::NewString() { return m_strings ? m_strings->Allocate() : 0; }

int32_t VirtualMachine::TextToInt(int32_t b) {
    std::string_view text;
    if (!ResolveString(b, text)) {
        ErrorHook(ErrTextNone);
        return b;
    }
    int32_t value = b;
    ParseDecimal(text, value);
    return value;
}

int32_t VirtualMachine::IntToText(int32_t a, int32_t b) {
    if (a >= 0 || !m_strings) {
        ErrorHook(ErrNotHandle);
        return b;
    }
    m_strings->Assign(a, FormatDecimal(b));
    return b;
}

// IN 5 and IN 6: string B := (its text and) the text of reference A. A bad but negative B writes
// into the spare string. A result beyond the int length limit or the table's byte budget leaves B
// unchanged, without an error: the program sees the length it had.
int32_t VirtualMachine::CopyString(int32_t a, int32_t b, bool append) {
    std::string_view source;
    if (b >= 0 || !ResolveString(a, source)) {
        ErrorHook(append ? ErrAppend : ErrCopy);
        return b;
    }
    if (append) m_strings->Append(b, source);
    else m_strings->Assign(b, source);
    return b;
}

int32_t VirtualMachine::StringLength(int32_t b) {
    std::string_view text;
    if (!ResolveString(b, text)) {
        ErrorHook(ErrLengthNone);
        return b;
    }
    return int32_t(text.size());
}

int32_t VirtualMachine::FreeString(int32_t b) {
    if (b < 0 && m_strings) m_strings->Free(b);
    return b;
}

// IN 9: -1, 0 or 1 as the text of B sorts before, equal to or after the text of A (unsigned bytes).
int32_t VirtualMachine::CompareStrings(int32_t a, int32_t b) {
    std::string_view textA, textB;
    if (!ResolveString(b, textB) || !ResolveString(a, textA)) return -1;
    int c = std::memcmp(textB.data(), textA.data(), std::min(textA.size(), textB.size()));
    if (c == 0) c = textB.size() < textA.size() ? -1 : textB.size() > textA.size() ? 1 : 0;
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int32_t VirtualMachine::FloatToText(int32_t a, int32_t b) {
    if (a >= 0 || !m_strings) {
        ErrorHook(ErrNotHandle);
        return b;
    }
    m_strings->Assign(a, FormatFixed(AsFloat(b)));
    return b;
}

int32_t VirtualMachine::TextToFloat(int32_t b) {
    std::string_view text;
    if (!ResolveString(b, text)) {
        ErrorHook(ErrTextNone);
        return b;
    }
    float value;
    return ParseFloat(text, value) ? FromFloat(value) : b;
}

// IN 12: byte A of the text of B, sign-extended. The terminating NUL at A = length reads 0, and so
// does any position outside the text.
int32_t VirtualMachine::CharAt(int32_t a, int32_t b) {
    std::string_view text;
    if (!ResolveString(b, text)) return -1;
    if (a < 0 || size_t(a) >= text.size()) return 0;
    return int32_t(int8_t(text[size_t(a)]));
}

// IN 13: byte A of the text of B := the low byte of r1. A NUL written into a dynamic string ends its
// text there, since texts hold no NUL.
int32_t VirtualMachine::SetCharAt(int32_t a, int32_t b) {
    std::string_view text;
    if (!ResolveString(b, text)) return -1;
    if (a < 0 || size_t(a) >= text.size()) return b;
    char c = char(m_registers[R1] & 0xFF);
    if (b > 0) {
        WriteMemory(uint32_t(b) + uint32_t(a), uint8_t(c), 1);
        return b;
    }
    m_strings->SetChar(b, a, c);
    return b;
}

// ---- console ----------------------------------------------------------------------------------

// OUT 1 and OUT 2. The text is written as it stands, so texts longer than the print buffer are not
// cut. A handle that names no string prints the spare string.
void VirtualMachine::PrintText(int32_t value, bool lineEnd) {
    if (value == 0) {
        ErrorHook(ErrPrintNone);
        return;
    }
    std::string_view text;
    if (value < 0 && m_strings) {
        const CTextBuffer& string = m_strings->Lookup(value);
        text = std::string_view(string.Text(), size_t(string.Length()));
    } else {
        ResolveString(value, text);
    }
    for (size_t done = 0; done < text.size();) {
        int chunk = int(std::min<size_t>(text.size() - done, size_t(1) << 30));
        g_consoleOut.Write(text.data() + done, chunk);
        done += size_t(chunk);
    }
    if (lineEnd) g_consoleOut.Write("\r\n", 2);
}

// OUT 10 reads an int into r3, OUT 11 the line into string B, OUT 12 a float into r3; a line without
// a number leaves r3 as it was.
void VirtualMachine::ReadLineService(int32_t port) {
    char line[kLineBufferSize] = {};
    ReadConsoleLine(line, kLineBufferSize);
    std::string_view text(line, std::strlen(line));
    if (port == OutReadInt) {
        int32_t value;
        if (ParseDecimal(text, value)) m_registers[R3] = uint32_t(value);
    } else if (port == OutReadLine) {
        if (m_strings) m_strings->Assign(int32_t(m_registers[R3]), text);
    } else {
        float value;
        if (ParseFloat(text, value)) m_registers[R3] = FloatBits(value);
    }
}

// Reads one line of standard input; characters beyond size - 1 and the line feed are dropped.
void VirtualMachine::ReadConsoleLine(char* buffer, int32_t size) {
    int32_t n = 0;
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') {
        if (n < size - 1) buffer[n++] = char(c);
    }
    if (size > 0) buffer[n] = 0;
}
