// The C99 formatter: 'F', 'L' and two-digit exponents behave the same on every run-time library.
#ifndef __USE_MINGW_ANSI_STDIO
#define __USE_MINGW_ANSI_STDIO 1
#endif

#include "vstring_p.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A conversion specification: '%', the flags, width and precision (digits or '*'), and the length
// modifiers; the conversion character follows it.
struct Specification {
    uint start = 0;
    uint end = 0;    // index of the conversion character
    uint digits = 0; // index where the width's digits and stars begin, after the flags
    bool left = false;
    int stars = 0;
    bool longDouble = false; // L
    bool quad = false;       // q, or L on an integer
    bool size = false;       // Z
    bool isLong = false;     // l
};

bool takeOne(const VString& f, uint& i, char c)
{
    if (f.at(i) != c)
        return false;
    ++i;
    return true;
}

bool isDigitOrStar(VChar c) { return c == '*' || (c >= '0' && c <= '9'); }

// Reads what the expression %#?0?-? ?\+?'?[0-9*]*\.?[0-9*]*h?l?L?q?Z? matches at \a start, which holds
// '%'. Every part is optional and the parts begin with different characters, so the longest match is
// found by taking each part greedily.
Specification readSpecification(const VString& f, uint start)
{
    Specification spec;
    spec.start = start;
    uint i = start + 1;
    takeOne(f, i, '#');
    takeOne(f, i, '0');
    spec.left = takeOne(f, i, '-');
    takeOne(f, i, ' ');
    takeOne(f, i, '+');
    takeOne(f, i, '\'');
    spec.digits = i;
    while (isDigitOrStar(f.at(i)))
        ++i;
    takeOne(f, i, '.');
    while (isDigitOrStar(f.at(i)))
        ++i;
    takeOne(f, i, 'h');
    spec.isLong = takeOne(f, i, 'l');
    spec.longDouble = takeOne(f, i, 'L');
    spec.quad = takeOne(f, i, 'q');
    spec.size = takeOne(f, i, 'Z');
    spec.end = i;
    for (uint k = start; k < i; ++k) {
        if (f.at(k) == '*')
            ++spec.stars;
    }
    spec.stars = vMin(spec.stars, 2);
    return spec;
}

// The runs of decimal digits in [from, to): the first and the second, -1 when missing.
void digitRuns(const VString& f, uint from, uint to, int& first, int& second)
{
    first = second = -1;
    int* target = &first;
    uint i = from;
    while (i < to && target) {
        if (!(f.at(i) >= '0' && f.at(i) <= '9')) {
            ++i;
            continue;
        }
        const uint runStart = i;
        while (i < to && f.at(i) >= '0' && f.at(i) <= '9')
            ++i;
        *target = f.mid(runStart, i - runStart).toInt();
        target = target == &first ? &second : nullptr;
    }
}

// Formats one value with the run-time library, sizing the buffer to the text. The star values go in
// front of it, as many as the format has stars.
template <typename T>
VString formatted(const std::string& format, int width, int precision, T value)
{
    const auto stars = std::count(format.begin(), format.end(), '*');
    const auto run = [&](char* buffer, std::size_t size) {
        if (stars == 2)
            return std::snprintf(buffer, size, format.c_str(), width, precision, value);
        if (stars == 1)
            return std::snprintf(buffer, size, format.c_str(), width, value);
        return std::snprintf(buffer, size, format.c_str(), value);
    };
    const int n = run(nullptr, 0);
    if (n <= 0)
        return VString("");
    if (uint(n) > VStringPrivate::MaxLength) {
        VStringPrivate::outOfMemory(__LINE__);
        return VString("");
    }
    std::vector<char> buffer(std::size_t(n) + 1);
    run(buffer.data(), buffer.size());
    return VString::fromLatin1(buffer.data(), n);
}

// The conversion as the run-time formatter takes it: its flags, width and precision as written, with
// length modifiers that name the type actually fetched. A width or precision that mixes stars with digits
// or repeats a star ("%5*d", "%**d") becomes one star, so that the formatter never asks for a value that
// was not given to it.
std::string runtimeFormat(const VString& f, const Specification& spec, const char* modifier, char conversion)
{
    uint dot = spec.end;
    bool starBeforeDot = false;
    bool starAfterDot = false;
    for (uint k = spec.start; k < spec.end; ++k) {
        if (f.at(k) == '.' && dot == spec.end)
            dot = k;
        else if (f.at(k) == '*')
            (dot == spec.end ? starBeforeDot : starAfterDot) = true;
    }
    std::string format;
    bool starWritten[2] = {false, false};
    for (uint k = spec.start; k < spec.end; ++k) {
        const char c = f.at(k).toLatin1();
        // 'h' stays: the formatter narrows the int it is given.
        if (c == 'l' || c == 'L' || c == 'q' || c == 'Z' || (c == 'h' && *modifier))
            continue;
        const bool afterDot = k > dot;
        const bool digitOrStar = k >= spec.digits && (c == '*' || (c >= '0' && c <= '9'));
        if (digitOrStar && (afterDot ? starAfterDot : starBeforeDot)) {
            if (c == '*' && !starWritten[afterDot]) {
                format += '*';
                starWritten[afterDot] = true;
            }
            continue;
        }
        format += c;
    }
    format += modifier;
    format += conversion;
    return format;
}

VString formatInteger(const VString& f, const Specification& spec, char conversion, int width, int precision,
                      va_list& args)
{
    const bool isSigned = conversion == 'd' || conversion == 'i';
    if (spec.quad || spec.longDouble) {
        const std::string format = runtimeFormat(f, spec, "ll", conversion);
        if (isSigned)
            return formatted(format, width, precision, va_arg(args, long long));
        return formatted(format, width, precision, va_arg(args, unsigned long long));
    }
    if (spec.size) {
        const std::string format = runtimeFormat(f, spec, "z", conversion);
        return formatted(format, width, precision, va_arg(args, std::size_t));
    }
    if (spec.isLong) {
        const std::string format = runtimeFormat(f, spec, "l", conversion);
        if (isSigned)
            return formatted(format, width, precision, va_arg(args, long));
        return formatted(format, width, precision, va_arg(args, unsigned long));
    }
    const std::string format = runtimeFormat(f, spec, "", conversion);
    if (isSigned)
        return formatted(format, width, precision, va_arg(args, int));
    return formatted(format, width, precision, va_arg(args, unsigned));
}

VString formatFloat(const VString& f, const Specification& spec, char conversion, int width, int precision,
                    va_list& args)
{
    if (spec.longDouble) {
        const std::string format = runtimeFormat(f, spec, "L", conversion);
        return formatted(format, width, precision, va_arg(args, long double));
    }
    const std::string format = runtimeFormat(f, spec, "", conversion);
    return formatted(format, width, precision, va_arg(args, double));
}

VString formatText(const VString& f, const Specification& spec, char conversion, int width, int precision,
                   va_list& args)
{
    bool left = spec.left;
    int truncation = -1;
    if (spec.stars > 0) {
        if (width < 0) {
            left = true;
            width = -width;
        }
        if (spec.stars == 2)
            truncation = precision;
    } else {
        // Digits after the dot alone are a truncation length, as for printf.
        int dot = -1;
        for (uint k = spec.start; k < spec.end; ++k) {
            if (f.at(k) == '.') {
                dot = int(k);
                break;
            }
        }
        int first;
        int second;
        digitRuns(f, spec.start, spec.end, first, second);
        bool digitsBeforeDot = false;
        for (uint k = spec.start; dot >= 0 && k < uint(dot); ++k)
            digitsBeforeDot = digitsBeforeDot || (f.at(k) >= '0' && f.at(k) <= '9');
        if (dot < 0 || digitsBeforeDot) {
            width = first;
            truncation = second;
        } else {
            width = -1;
            truncation = first;
        }
    }

    VString text;
    if (conversion == 's') {
        text = VString::fromUtf8(va_arg(args, const char*));
        if (truncation >= 0 && uint(truncation) < text.length())
            text.truncate(uint(truncation));
    } else {
        text = VString(VChar(va_arg(args, int)));
    }
    if (width > 0 && uint(width) > text.length())
        return left ? text.leftJustify(uint(width)) : text.rightJustify(uint(width));
    return text;
}

bool isOneOf(char c, const char* set)
{
    for (; *set; ++set) {
        if (c == *set)
            return true;
    }
    return false;
}

} // namespace

VString& VString::sprintf(const char* format, ...)
{
    if (!format || !*format)
        return *this = "";
    va_list args;
    va_start(args, format);
    const VString f = fromLatin1(format);
    VString result;
    uint position = 0;
    for (;;) {
        const int percent = f.find('%', int(position));
        if (percent < 0) {
            result += f.mid(position);
            break;
        }
        result += f.mid(position, uint(percent) - position);
        const Specification spec = readSpecification(f, uint(percent));
        const char conversion = f.at(spec.end).toLatin1();
        position = spec.end + 1;

        int width = 0;
        int precision = 0;
        if (spec.stars >= 1)
            width = va_arg(args, int);
        if (spec.stars == 2)
            precision = va_arg(args, int);

        if (isOneOf(conversion, "sSc")) {
            result += formatText(f, spec, conversion, width, precision, args);
        } else if (conversion == '%') {
            result += '%';
        } else if (conversion == 'n') {
            if (int* where = va_arg(args, int*))
                *where = int(result.length());
        } else if (isOneOf(conversion, "diouxX")) {
            result += formatInteger(f, spec, conversion, width, precision, args);
        } else if (conversion == 'p') {
            result += formatted(runtimeFormat(f, spec, "", 'p'), width, precision, va_arg(args, void*));
        } else if (isOneOf(conversion, "eEfFgG")) {
            result += formatFloat(f, spec, conversion, width, precision, args);
        }
        if (position >= f.length())
            break;
    }
    va_end(args);
    // Only text was appended, so an empty result still means "formatted": never null.
    if (result.isNull())
        result = "";
    return *this = result;
}
