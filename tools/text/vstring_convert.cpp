/*
 * Builds strings from byte containers and from Latin-1 text of bounded length, stopping at the
 * first zero byte. The stop is found here because setLatin1 would take zero bytes within its count
 * as characters; null data gives a null string.
 */
#include "vstring_p.h"

#include <vcstring.h>

#include <cstring>

VString::VString(const VByteArray& bytes) : d(VStringPrivate::sharedNull())
{
    ++d->count;
    const char* data = bytes.data();
    if (!data)
        return;
    const uint size = bytes.size();
    const void* zero = std::memchr(data, 0, size);
    // Five bytes with a zero at index 2 give n = 2; without a zero the whole size counts.
    const uint n = zero ? uint(static_cast<const char*>(zero) - data) : size;
    setLatin1(data, int(n));
}

VString& VString::operator=(const VCString& latin1)
{
    const char* data = latin1.data();
    if (!data)
        return setLatin1(nullptr);
    // The bytes need not hold a terminator inside their size.
    const void* zero = std::memchr(data, 0, latin1.size());
    const uint n = zero ? uint(static_cast<const char*>(zero) - data) : latin1.size();
    return setLatin1(data, int(n));
}

VString VString::fromLatin1(const char* latin1, int len)
{
    if (!latin1)
        return VString();
    std::size_t n;
    if (len < 0) {
        n = std::strlen(latin1);
    } else {
        const void* zero = std::memchr(latin1, 0, std::size_t(len));
        n = zero ? std::size_t(static_cast<const char*>(zero) - latin1) : std::size_t(len);
    }
    VString result;
    // Checked while n is still a size_t, before it is narrowed to int.
    if (n > VStringPrivate::MaxLength) {
        VStringPrivate::outOfMemory(__LINE__);
        return result;
    }
    result.setLatin1(latin1, int(n));
    return result;
}
