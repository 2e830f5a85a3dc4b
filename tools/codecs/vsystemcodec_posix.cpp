// Outside Windows (the native fuzzing builds) the locale's text is taken to be UTF-8, as VString's
// local 8-bit conversions take it.
#ifndef _WIN32

#include "vsystemcodec_p.h"

#include <cstring>

namespace {

constexpr int Utf8Mib = 106;

VTextCodec* utf8()
{
    static VTextCodec* codec = VTextCodec::codecForMib(Utf8Mib);
    return codec;
}

} // namespace

VString velto_locale_decode(const char* chars, int len) { return utf8()->toUnicode(chars, len); }

VCString velto_locale_encode(const VString& uc, int& lenInOut)
{
    if (lenInOut < 0 || uint(lenInOut) > uc.length())
        lenInOut = int(uc.length());
    const VCString bytes = utf8()->fromUnicode(uc, lenInOut);
    lenInOut = bytes.data() ? int(std::strlen(bytes.data())) : 0;
    return bytes;
}

VTextDecoder* velto_make_locale_decoder() { return utf8()->makeDecoder(); }

#endif
