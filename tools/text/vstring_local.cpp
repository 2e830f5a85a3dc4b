#include <vstring.h>

#include <vcstring.h>

// Windows converts through its ANSI code page (vstring_win.cpp). Elsewhere the locale's text is taken to
// be UTF-8, which is what the native builds (the fuzzers) meet.
#ifndef _WIN32

VCString VString::toLocal8Bit() const { return toUtf8(); }

VString VString::fromLocal8Bit(const char* local8Bit, int len)
{
    if (!local8Bit)
        return VString();
    return fromUtf8(local8Bit, len);
}

#endif
