/*
 * Converts between UTF-8 bytes and 16-bit characters. The reader is a small state machine whose
 * collected bits, sequence length and count of missing bytes survive between calls, so input may
 * be split anywhere. The caller ends the input with finish(), or an incomplete last sequence
 * leaves no trace in the text.
 */
#include "vutf8_p.h"

#include <cstring>

namespace {

constexpr VUInt16 Replacement = 0xFFFD;

} // namespace

void VUtf8Reader::decode(const char* chars, int len, VCharSink& text)
{
    for (int i = 0; chars && i < len; ++i)
        feed(uchar(chars[i]), text);
}

void VUtf8Reader::finish(VCharSink& text)
{
    if (m_needed > 0)
        text.append(Replacement);
    m_needed = 0;
}

void VUtf8Reader::feed(uchar byte, VCharSink& text)
{
    if (m_needed > 0) {
        if (velto_utf8_is_continuation(byte)) {
            // Each continuation byte adds six bits: E2 82 AC gives 0x02, then 0x82, then 0x20AC.
            m_partial = (m_partial << 6) | (byte & 0x3F);
            if (--m_needed == 0)
                text.append(completed());
            return;
        }
        // The broken sequence is dropped before the byte is read again, so E2 41 gives U+FFFD and
        // then 'A'.
        m_needed = 0;
        text.append(Replacement);
    }
    start(byte, text);
}

void VUtf8Reader::start(uchar byte, VCharSink& text)
{
    if (byte < 0x80) {
        text.append(byte);
    } else if ((byte & 0xE0) == 0xC0) {
        begin(byte & 0x1F, 2);
    } else if ((byte & 0xF0) == 0xE0) {
        begin(byte & 0x0F, 3);
    } else if ((byte & 0xF8) == 0xF0) {
        // Four-byte sequences are still collected, so that their continuation bytes do not each
        // become a U+FFFD.
        begin(byte & 0x07, 4);
    } else {
        text.append(Replacement);
    }
}

void VUtf8Reader::begin(VUInt32 bits, int length)
{
    m_partial = bits;
    m_length = length;
    m_needed = length - 1;
}

VUInt16 VUtf8Reader::completed() const
{
    // Indexed by sequence length: C0 AF collects 0x2F, which is below 0x80 and so overlong.
    static constexpr VUInt32 smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (m_length == 4 || m_partial < smallest[m_length])
        return Replacement;
    return VUInt16(m_partial);
}

VString velto_utf8_decode(const char* chars, int len)
{
    VUtf8Reader reader;
    VCharSink text(len + 1);
    reader.decode(chars, len, text);
    reader.finish(text);
    return text.toString();
}

VCString velto_utf8_encode(const VString& uc, int& lenInOut)
{
    const int n = lenInOut < 0 ? 0 : vMin(lenInOut, int(uc.length()));
    // Three bytes per character is the worst case, plus the final 0. Surrogates are encoded
    // singly, so a pair takes six bytes.
    VCString result(3 * n + 1);
    char* bytes = result.data();
    if (!bytes) {
        lenInOut = 0;
        return result;
    }
    // Zeroed whole, so that nothing after the text is undefined.
    std::memset(bytes, 0, size_t(3 * n + 1));
    uchar* out = reinterpret_cast<uchar*>(bytes);
    for (int i = 0; i < n; ++i) {
        const VUInt16 c = uc.at(uint(i)).code();
        if (c < 0x80) {
            *out++ = uchar(c);
        } else if (c < 0x800) {
            *out++ = uchar(0xC0 | (c >> 6));
            *out++ = uchar(0x80 | (c & 0x3F));
        } else {
            *out++ = uchar(0xE0 | (c >> 12));
            *out++ = uchar(0x80 | ((c >> 6) & 0x3F));
            *out++ = uchar(0x80 | (c & 0x3F));
        }
    }
    lenInOut = int(out - reinterpret_cast<uchar*>(bytes));
    return result;
}
