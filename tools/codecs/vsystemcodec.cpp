/*
 * Presents the locale conversion functions as a codec. Decoding first cuts the input at a zero
 * byte, encoding passes straight through, and the content score runs both in turn to see how much
 * of the input comes back unchanged.
 */
#include "vsystemcodec_p.h"

#include <cstring>

namespace {

class VSystemCodec : public VTextCodec {
public:
    using VTextCodec::fromUnicode;
    using VTextCodec::toUnicode;

    const char* name() const override { return "System"; }
    int mibEnum() const override { return 0; }
    VTextDecoder* makeDecoder() const override { return velto_make_locale_decoder(); }

    // The text ends at the first 0 byte, as for every zero-terminated system string.
    VString toUnicode(const char* chars, int len) const override
    {
        if (!chars)
            return VString();
        // A negative length means zero-terminated input; otherwise the search for a 0 stays within
        // len bytes.
        const size_t limit = len < 0 ? std::strlen(chars) : size_t(len);
        const void* end = std::memchr(chars, 0, limit);
        const int n = end ? int(static_cast<const char*>(end) - chars) : int(limit);
        return velto_locale_decode(chars, n);
    }

    VCString fromUnicode(const VString& uc, int& lenInOut) const override { return velto_locale_encode(uc, lenInOut); }

    // The number of leading bytes that survive decoding and encoding again.
    int heuristicContentMatch(const char* chars, int len) const override
    {
        if (!chars || len <= 0)
            return -1;
        int encodedLength = -1;
        const VCString again = fromUnicode(toUnicode(chars, len), encodedLength);
        const char* bytes = again.data();
        int same = 0;
        // Counting stops at the first difference or at the shorter length. Bytes after an embedded
        // 0 are not decoded, since toUnicode drops them.
        while (bytes && same < len && same < encodedLength && bytes[same] == chars[same])
            ++same;
        return same;
    }
};

} // namespace

VTextCodec* velto_make_system_codec() { return new VSystemCodec; }
