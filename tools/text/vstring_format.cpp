// The C99 formatter: 'F', 'L' and two-digit exponents behave the same on every run-time library.
#ifndef __USE_MINGW_ANSI_STDIO
#define __USE_MINGW_ANSI_STDIO 1
#endif

#include "vstring_p.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Indexed by a remainder in setDigits; the 36 entries are why base 36 is the highest accepted
// there.
const char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// The position of the lowest-numbered argument marker ("%0" to "%9"), or -1.
int lowestMarker(const VString& s)
{
    int best = -1;
    int bestDigit = 10;
    // Written as i + 1 < length because the length is unsigned: length - 1 would wrap for an empty
    // string.
    for (uint i = 0; i + 1 < s.length(); ++i) {
        if (s.at(i) != '%')
            continue;
        const VChar next = s.at(i + 1);
        if (next.row() != 0 || next.cell() < '0' || next.cell() > '9')
            continue;
        const int digit = next.cell() - '0';
        // Strictly less, so the leftmost of equal markers wins: "%2 %1 %1" gives 3. Only one digit
        // is read, so "%10" counts as "%1" followed by a zero.
        if (digit < bestDigit) {
            bestDigit = digit;
            best = int(i);
        }
    }
    return best;
}

const char* latin1OrEmpty(const VString& s)
{
    const char* text = s.toLatin1();
    return text ? text : "";
}

bool isOneOf(char c, const char* set)
{
    for (; *set; ++set) {
        if (c == *set)
            return true;
    }
    return false;
}

// The long conversion behind toInt: 32 bits, accumulated unsigned so that no step can overflow.
long toLong(const VString& s, bool* ok, int base)
{
    constexpr VUInt32 Max = 2147483647;
    if (ok)
        *ok = false;
    if (s.isNull())
        return 0;
    const uint len = s.length();
    uint i = 0;
    while (i < len && s.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < len) {
        if (s.at(i) == '-') {
            negative = true;
            ++i;
        } else if (s.at(i) == '+') {
            ++i;
        }
    }
    // Gives the value of a digit in this base, or -1. Letters count only above base 10: in base 16
    // the last one is 'f', 102 - 87 = 15.
    const auto digitOf = [base](VChar c) {
        if (c.isDigit()) {
            const int v = c.digitValue();
            return v < base ? v : -1;
        }
        if (base <= 10 || c.row() != 0)
            return -1;
        const int cell = c.cell();
        if (cell >= 'a' && cell < 'a' + base - 10)
            return cell - 87;
        if (cell >= 'A' && cell < 'A' + base - 10)
            return cell - 55;
        return -1;
    };
    // At least one digit must follow the sign, so "", "-" and "+ 5" all fail with ok left false.
    if (i >= len || digitOf(s.at(i)) < 0)
        return 0;
    VUInt32 value = 0;
    const VUInt32 b = VUInt32(base);
    for (int digit; i < len && (digit = digitOf(s.at(i))) >= 0; ++i) {
        // Tested before multiplying, so value never wraps. In base 10 the limit is 214748364 with
        // a last digit of 7, or 8 after a minus sign, which lets -2147483648 through.
        if (value > Max / b || (value == Max / b && VUInt32(digit) > Max % b + (negative ? 1 : 0)))
            return 0;
        value = value * b + VUInt32(digit);
    }
    // Trailing spaces are accepted, anything else fails the whole text: "12 " is 12, "12x" is 0.
    while (i < len && s.at(i).isSpace())
        ++i;
    if (i < len)
        return 0;
    if (ok)
        *ok = true;
    // Negated in 64 bits, since 2147483648 has no positive form in a 32-bit long.
    return negative ? long(VInt64(0) - VInt64(value)) : long(value);
}

} // namespace

// Fills one marker per call, so chained calls fill "%1 of %2" in numeric order. Each call scans
// the whole string again, including text inserted by earlier calls.
VString VString::arg(const VString& a, int fieldWidth) const
{
    VString result(*this);
    uint position;
    uint markerLength = 2;
    const int marker = lowestMarker(*this);
    if (marker < 0) {
        vWarning("VString::arg(): Argument missing: %s, %s", latin1OrEmpty(*this), latin1OrEmpty(a));
        // Without a marker the value goes at the end after a space, "abc" and "x" giving "abc x";
        // the zero marker length turns the replacement into an insertion.
        result += ' ';
        position = result.length();
        markerLength = 0;
    } else {
        position = uint(marker);
    }
    VString text(a);
    // A negative width pads on the right, a positive one on the left, and longer text is never
    // cut. Widening first keeps the negation of the smallest int defined.
    if (fieldWidth < 0 && text.length() < uint(-VInt64(fieldWidth)))
        text = text.leftJustify(uint(-VInt64(fieldWidth)));
    else if (fieldWidth > 0 && text.length() < uint(fieldWidth))
        text = text.rightJustify(uint(fieldWidth));
    result.replace(position, markerLength, text);
    return result;
}

VString VString::arg(long a, int fieldWidth, int base) const { return arg(number(a, base), fieldWidth); }

// The magnitude is negated as unsigned, because the smallest long has no positive counterpart.
VString& VString::setNum(long n, int base) { return setDigits(n < 0 ? ulong(0) - ulong(n) : ulong(n), base, n < 0); }

VString& VString::setNum(ulong n, int base) { return setDigits(n, base, false); }

VString& VString::setDigits(ulong magnitude, int base, bool negative)
{
    // The fallback also protects the loop below: base 0 would divide by zero and base 1 would
    // never end.
    if (base < 2 || base > 36) {
        vWarning("VString::setNum: Invalid base %d", base);
        base = 10;
    }
    // Room for every bit of the widest long in base 2, and the sign.
    char buffer[sizeof(ulong) * 8 + 2];
    char* p = buffer + sizeof buffer;
    // Digits come out lowest first, so they are written backwards from the buffer's end. The test
    // comes last so that 0 still yields "0".
    do {
        *--p = Digits[magnitude % ulong(base)];
        magnitude /= ulong(base);
    } while (magnitude);
    if (negative)
        *--p = '-';
    return setLatin1(p, int(buffer + sizeof buffer - p));
}

VString& VString::setNum(double n, char f, int prec)
{
    if (!isOneOf(f, "fFeEgG")) {
        vWarning("VString::setNum: Invalid format char '%c'", f);
        f = 'f';
    }
    std::string format = "%";
    // A negative precision is left out, which gives the C default of 6 digits; others are capped
    // at 99.
    if (prec >= 0) {
        format += '.';
        format += std::to_string(vMin(prec, 99));
    }
    format += 'l';
    format += f;
    // The first call only measures. Its result excludes the terminator, hence the extra byte in
    // the buffer.
    const int size = std::snprintf(nullptr, 0, format.c_str(), n);
    if (size < 0)
        return *this = "";
    std::vector<char> buffer(std::size_t(size) + 1);
    std::snprintf(buffer.data(), buffer.size(), format.c_str(), n);
    return setLatin1(buffer.data(), size);
}

VString VString::number(long n, int base)
{
    VString s;
    s.setNum(n, base);
    return s;
}

VString VString::number(ulong n, int base)
{
    VString s;
    s.setNum(n, base);
    return s;
}

// The cast loses nothing, as toLong rejects values outside 32 bits.
int VString::toInt(bool* ok, int base) const { return int(toLong(*this, ok, base)); }
