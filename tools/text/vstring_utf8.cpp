#include <vstring.h>

#include <vcstring.h>

#include <cstring>

#include "../codecs/vutf8_p.h"

// Straight through the UTF-8 conversion, not through the codec registry: these are called by nearly every program,
// and the registry would bring every codec with its tables.

VCString VString::toUtf8() const
{
    int length = int(this->length());
    return velto_utf8_encode(*this, length);
}

VString VString::fromUtf8(const char* utf8, int len)
{
    if (len < 0)
        len = utf8 ? int(std::strlen(utf8)) : 0;
    return velto_utf8_decode(utf8, len);
}
