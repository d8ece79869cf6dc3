#include "embedded/EmbeddedNumberText.h"

#include <math.h>
#include <string.h>

namespace {

// A non-negative integer of up to 192 bits, least significant word first: the exact value of a
// float times 10^6 needs at most 148.
struct BigNumber {
    static constexpr int kWords = 6;
    uint32_t words[kWords] = {};

    void ShiftLeft(uint32_t bits) {
        for (; bits; --bits) {
            uint32_t carry = 0;
            for (uint32_t& w : words) {
                uint32_t next = w >> 31;
                w = (w << 1) | carry;
                carry = next;
            }
        }
    }
    bool IsZero() const {
        for (uint32_t w : words)
            if (w) return false;
        return true;
    }
    // Divides by 10 and returns the remainder.
    uint32_t DivideBy10() {
        uint64_t rest = 0;
        for (int i = kWords - 1; i >= 0; --i) {
            uint64_t part = (rest << 32) | words[i];
            words[i] = uint32_t(part / 10);
            rest = part % 10;
        }
        return uint32_t(rest);
    }
};

constexpr uint32_t kScale = 1000000;  // six decimals

// round(m * 2^-shift) to the nearest, ties to even.
uint64_t ShiftRightRounded(uint64_t m, uint32_t shift) {
    if (shift >= 64) return 0;  // m < 2^44, so the value is below one half
    uint64_t quotient = m >> shift;
    uint64_t rest = m & ((uint64_t(1) << shift) - 1);
    uint64_t half = uint64_t(1) << (shift - 1);
    if (rest > half || (rest == half && (quotient & 1))) ++quotient;
    return quotient;
}

// The float's magnitude times 10^6, rounded exactly.
BigNumber ScaledMagnitude(uint32_t bits) {
    uint32_t exponent = (bits >> 23) & 0xFF;
    uint64_t mantissa = bits & 0x7FFFFF;
    int32_t power = -149;  // subnormal: mantissa * 2^-149
    if (exponent) {
        mantissa |= 0x800000;
        power = int32_t(exponent) - 150;
    }
    uint64_t scaled = mantissa * kScale;
    BigNumber n;
    if (power < 0) scaled = ShiftRightRounded(scaled, uint32_t(-power));
    n.words[0] = uint32_t(scaled);
    n.words[1] = uint32_t(scaled >> 32);
    if (power > 0) n.ShiftLeft(uint32_t(power));
    return n;
}

uint32_t CopyText(char* out, const char* text) {
    uint32_t n = uint32_t(strlen(text));
    memcpy(out, text, n + 1);
    return n;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A cursor over a text that need not be NUL-ended; reading past the end gives NUL.
struct Reader {
    const char* text;
    uint32_t length;
    uint32_t at = 0;

    char Peek(uint32_t ahead = 0) const { return at + ahead < length ? text[at + ahead] : 0; }
    bool Word(const char* word) {  // case-insensitive
        uint32_t n = 0;
        for (; word[n]; ++n)
            if (Lower(Peek(n)) != word[n]) return false;
        at += n;
        return true;
    }
    void SkipSpace() { while (IsSpace(Peek())) ++at; }
    bool Sign() {  // true for '-'
        char c = Peek();
        if (c == '+' || c == '-') ++at;
        return c == '-';
    }
    // An optional exponent: the letter, a sign and at least one digit; otherwise nothing is read.
    int32_t Exponent(char letter) {
        if (Lower(Peek()) != letter) return 0;
        uint32_t start = at++;
        bool negative = Sign();
        if (!IsDigit(Peek())) {
            at = start;
            return 0;
        }
        int32_t value = 0;
        while (IsDigit(Peek())) {
            if (value < 100000) value = value * 10 + (Peek() - '0');
            ++at;
        }
        return negative ? -value : value;
    }
};

// Digits in `base` with an optional point. The leading significant digits go into the mantissa exactly
// while it has room (15 hexadecimal or 19 decimal digits); later ones only move the point. `power`
// counts the digits the point stands from the mantissa's end.
bool ReadDigits(Reader& r, unsigned base, uint64_t& mantissa, int32_t& power) {
    const uint64_t full = base == 16 ? uint64_t(1) << 56 : 1000000000000000000ull;
    bool any = false, point = false;
    for (;; ++r.at) {
        char c = r.Peek();
        if (c == '.' && !point) { point = true; continue; }
        int digit = base == 16 ? HexDigit(c) : IsDigit(c) ? c - '0' : -1;
        if (digit < 0) return any;
        any = true;
        if (mantissa >= full) { if (!point) ++power; }
        else { mantissa = mantissa * base + unsigned(digit); if (point) --power; }
    }
}

// After "0x": hexadecimal digits, then a binary exponent.
bool ParseHex(Reader& r, double& value) {
    uint64_t mantissa = 0;
    int32_t power = 0;
    if (!ReadDigits(r, 16, mantissa, power)) return false;
    value = ldexp(double(mantissa), 4 * power + r.Exponent('p'));
    return true;
}

// Decimal digits, then a decimal exponent.
bool ParseDecimal(Reader& r, double& value) {
    uint64_t mantissa = 0;
    int32_t power = 0;
    if (!ReadDigits(r, 10, mantissa, power)) return false;
    power += r.Exponent('e');
    // Powers of ten up to 10^22 are exact doubles, so small exponents round once.
    double scale = 1.0;
    int32_t magnitude = power < 0 ? -power : power;
    if (magnitude > 400) magnitude = 400;
    for (double p = 10.0; magnitude; magnitude >>= 1, p *= p)
        if (magnitude & 1) scale *= p;
    if (mantissa == 0) value = 0.0;  // 0e999 is 0, not 0 times infinity
    else value = power < 0 ? double(mantissa) / scale : double(mantissa) * scale;
    return true;
}

}  // namespace

uint32_t FormatInt(char* out, int32_t value) {
    char digits[12];
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    uint32_t n = 0;
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    uint32_t length = 0;
    if (value < 0) out[length++] = '-';
    while (n) out[length++] = digits[--n];
    out[length] = 0;
    return length;
}

uint32_t FormatFloat(char* out, float value) {
    uint32_t bits;
    memcpy(&bits, &value, 4);
    uint32_t length = 0;
    if (bits >> 31) out[length++] = '-';
    if (((bits >> 23) & 0xFF) == 0xFF) return length + CopyText(out + length, (bits & 0x7FFFFF) ? "nan" : "inf");
    BigNumber scaled = ScaledMagnitude(bits);
    char digits[kMaxFloatText];
    uint32_t n = 0;
    do {
        digits[n++] = char('0' + scaled.DivideBy10());
    } while (!scaled.IsZero() || n < 7);  // at least "0" and six decimals
    while (n) {
        if (n == 6) out[length++] = '.';
        out[length++] = digits[--n];
    }
    out[length] = 0;
    return length;
}

bool ParseInt(const char* text, uint32_t length, int32_t& value) {
    Reader r{text, length};
    r.SkipSpace();
    bool negative = r.Sign();
    if (!IsDigit(r.Peek())) return false;
    uint32_t magnitude = 0;
    for (; IsDigit(r.Peek()); ++r.at) magnitude = magnitude * 10 + uint32_t(r.Peek() - '0');
    value = int32_t(negative ? 0u - magnitude : magnitude);
    return true;
}

bool ParseFloat(const char* text, uint32_t length, float& value) {
    Reader r{text, length};
    r.SkipSpace();
    bool negative = r.Sign();
    double magnitude = 0.0;
    if (r.Word("infinity") || r.Word("inf")) magnitude = HUGE_VAL;
    else if (r.Word("nan")) magnitude = NAN;
    else if (r.Peek() == '0' && Lower(r.Peek(1)) == 'x' && (HexDigit(r.Peek(2)) >= 0 || (r.Peek(2) == '.' && HexDigit(r.Peek(3)) >= 0))) {
        r.at += 2;
        ParseHex(r, magnitude);
    } else if (!ParseDecimal(r, magnitude)) {
        return false;
    }
    value = float(negative ? -magnitude : magnitude);
    return true;
}
