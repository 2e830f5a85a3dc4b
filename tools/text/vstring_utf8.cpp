#include <vstring.h>

#include <vcstring.h>
#include <vtextcodec.h>

#include <cstring>

namespace {

constexpr int Utf8Mib = 106;

// Looked up once; the registry keeps its codecs for the whole process.
VTextCodec* utf8Codec()
{
    static VTextCodec* codec = VTextCodec::codecForMib(Utf8Mib);
    return codec;
}

} // namespace

VCString VString::toUtf8() const
{
    if (VTextCodec* codec = utf8Codec())
        return codec->fromUnicode(*this);
    return VCString(toLatin1());
}

VString VString::fromUtf8(const char* utf8, int len)
{
    if (len < 0)
        len = utf8 ? int(std::strlen(utf8)) : 0;
    if (VTextCodec* codec = utf8Codec())
        return codec->toUnicode(utf8, len);
    return fromLatin1(utf8, len);
}
