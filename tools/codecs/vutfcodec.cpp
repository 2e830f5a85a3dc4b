/*
 * Provides the UTF-8 and UTF-16 codecs together with the stateful decoders and encoder behind
 * them. UTF-8 converts whole strings directly and uses its decoder only for input that arrives in
 * pieces. UTF-16 overrides just the factory methods, so the base class runs whole strings through
 * a new decoder or encoder each time. The byte order and the header flag therefore belong to one
 * stream, not to the codec.
 */
#include "vutfcodec_p.h"

#include "vtextcodec_p.h"
#include "vutf8_p.h"

#include <vchar.h>

#include <cstring>

namespace {

constexpr VUInt16 ByteOrderMark = 0xFEFF;
constexpr VUInt16 SwappedByteOrderMark = 0xFFFE;

// Reads UTF-8 across calls, through the reader that VString's own conversions use.
class VUtf8Decoder : public VTextDecoder {
public:
    VString toUnicode(const char* chars, int len) override
    {
        // One more than the byte count, because the first byte may cut short a sequence left from
        // the previous call and then yield a character of its own.
        VCharSink text(len + 1);
        m_reader.decode(chars, len, text);
        return text.toString();
    }

private:
    VUtf8Reader m_reader;
};

// Pairs up bytes across calls, holding an odd one in m_pending. Units are read big-endian until a
// mark says otherwise: FF FE reads as 0xFFFE, turns m_swap on, and a following 41 00 then gives
// U+0041.
class VUtf16Decoder : public VTextDecoder {
public:
    VString toUnicode(const char* chars, int len) override
    {
        VCharSink text(len / 2 + 1);
        for (int i = 0; chars && i < len; ++i) {
            const uchar byte = uchar(chars[i]);
            if (!m_hasPending) {
                m_pending = byte;
                m_hasPending = true;
                continue;
            }
            m_hasPending = false;
            const VUInt16 code = m_swap ? VUInt16(byte << 8 | m_pending) : VUInt16(m_pending << 8 | byte);
            // Only the first unit of the stream can be a mark; a later U+FEFF is kept as text.
            if (!m_headerDone) {
                m_headerDone = true;
                if (code == SwappedByteOrderMark) {
                    m_swap = !m_swap;
                    continue;
                }
                if (code == ByteOrderMark)
                    continue;
            }
            text.append(code);
        }
        return text.toString();
    }

private:
    uchar m_pending = 0;
    bool m_hasPending = false;
    bool m_swap = false;
    bool m_headerDone = false;
};

class VUtf16Encoder : public VTextEncoder {
public:
    // Always the whole string, whatever lenInOut asks.
    VCString fromUnicode(const VString& uc, int& lenInOut) override
    {
        const int length = int(uc.length());
        // The mark is written once per encoder: "AB" takes six bytes in the first call and four in
        // the next. No terminating 0 is added.
        const int header = m_headerWritten ? 0 : 2;
        lenInOut = header + 2 * length;
        VCString result(lenInOut);
        uchar* out = reinterpret_cast<uchar*>(result.data());
        if (!out)
            return result;
        if (header) {
            *out++ = 0xFF;
            *out++ = 0xFE;
        }
        for (int i = 0; i < length; ++i) {
            const VUInt16 code = uc.at(uint(i)).code();
            *out++ = uchar(code & 0xFF);
            *out++ = uchar(code >> 8);
        }
        m_headerWritten = true;
        return result;
    }

private:
    bool m_headerWritten = false;
};

} // namespace

const char* VUtf8Codec::name() const { return "utf8"; }

// The locale functions used outside Windows look this codec up by 106, so the two numbers must
// agree.
int VUtf8Codec::mibEnum() const { return 106; }

VTextDecoder* VUtf8Codec::makeDecoder() const { return new VUtf8Decoder; }

VString VUtf8Codec::toUnicode(const char* chars, int len) const { return velto_utf8_decode(chars, len); }

VCString VUtf8Codec::fromUnicode(const VString& uc, int& lenInOut) const { return velto_utf8_encode(uc, lenInOut); }

// An ASCII byte scores 1, a two-byte lead 3 and a three-byte lead 2. A zero byte, or a lead
// without a continuation byte after it, rejects the sample.
int VUtf8Codec::heuristicContentMatch(const char* chars, int len) const
{
    int score = 0;
    for (int i = 0; chars && i < len; ++i) {
        const uchar byte = uchar(chars[i]);
        if (byte == 0)
            return -1;
        if (byte < 0x80) {
            ++score;
        } else if ((byte & 0xE0) == 0xC0 || (byte & 0xF0) == 0xE0) {
            // A lead byte at the very end scores nothing but does not reject, so a sample cut
            // inside a character can still match.
            if (i + 1 >= len)
                continue;
            if (!velto_utf8_is_continuation(uchar(chars[i + 1])))
                return -1;
            score += (byte & 0xE0) == 0xC0 ? 3 : 2;
            ++i;
        }
    }
    return score;
}

const char* VUtf16Codec::name() const { return "utf16"; }

int VUtf16Codec::mibEnum() const { return 1000; }

VTextDecoder* VUtf16Codec::makeDecoder() const { return new VUtf16Decoder; }

VTextEncoder* VUtf16Codec::makeEncoder() const { return new VUtf16Encoder; }

int VUtf16Codec::heuristicContentMatch(const char* chars, int len) const
{
    if (!chars || len < 2)
        return 0;
    const uchar first = uchar(chars[0]);
    const uchar second = uchar(chars[1]);
    if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF))
        return len;
    return 0;
}
