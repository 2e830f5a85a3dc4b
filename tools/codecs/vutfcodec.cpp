#include "vutfcodec_p.h"

#include "vtextcodec_p.h"

#include <vchar.h>

#include <cstring>

namespace {

constexpr VUInt16 Replacement = 0xFFFD;
constexpr VUInt16 ByteOrderMark = 0xFEFF;
constexpr VUInt16 SwappedByteOrderMark = 0xFFFE;

bool isContinuation(uchar byte) { return (byte & 0xC0) == 0x80; }

// Reads UTF-8 one byte at a time, across calls. Whatever cannot be a character of the 16-bit range
// becomes one U+FFFD: a stray continuation byte, a lead byte that no sequence of ours starts, a whole
// four-byte sequence, a sequence cut short (the byte that cut it is then read afresh), and an
// overlong form, which would otherwise smuggle in characters such as '/' or U+0000.
class VUtf8Decoder : public VTextDecoder {
public:
    VString toUnicode(const char* chars, int len) override
    {
        VCharSink text(len + 1);
        decode(chars, len, text);
        return text.toString();
    }

    void decode(const char* chars, int len, VCharSink& text)
    {
        for (int i = 0; chars && i < len; ++i)
            feed(uchar(chars[i]), text);
    }

    /// Ends the input: a sequence still waiting for bytes is undecodable.
    void finish(VCharSink& text)
    {
        if (m_needed > 0)
            text.append(Replacement);
        m_needed = 0;
    }

private:
    void feed(uchar byte, VCharSink& text)
    {
        if (m_needed > 0) {
            if (isContinuation(byte)) {
                m_partial = (m_partial << 6) | (byte & 0x3F);
                if (--m_needed == 0)
                    text.append(completed());
                return;
            }
            m_needed = 0;
            text.append(Replacement);
        }
        start(byte, text);
    }

    void start(uchar byte, VCharSink& text)
    {
        if (byte < 0x80) {
            text.append(byte);
        } else if ((byte & 0xE0) == 0xC0) {
            begin(byte & 0x1F, 2);
        } else if ((byte & 0xF0) == 0xE0) {
            begin(byte & 0x0F, 3);
        } else if ((byte & 0xF8) == 0xF0) {
            begin(byte & 0x07, 4);
        } else {
            text.append(Replacement);
        }
    }

    void begin(VUInt32 bits, int length)
    {
        m_partial = bits;
        m_length = length;
        m_needed = length - 1;
    }

    VUInt16 completed() const
    {
        static constexpr VUInt32 smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (m_length == 4 || m_partial < smallest[m_length])
            return Replacement;
        return VUInt16(m_partial);
    }

    VUInt32 m_partial = 0;
    int m_length = 0;
    int m_needed = 0;
};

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

int VUtf8Codec::mibEnum() const { return 106; }

VTextDecoder* VUtf8Codec::makeDecoder() const { return new VUtf8Decoder; }

VString VUtf8Codec::toUnicode(const char* chars, int len) const
{
    // No more bytes will come: a sequence cut off by the end is undecodable input too.
    VUtf8Decoder decoder;
    VCharSink text(len + 1);
    decoder.decode(chars, len, text);
    decoder.finish(text);
    return text.toString();
}

VCString VUtf8Codec::fromUnicode(const VString& uc, int& lenInOut) const
{
    const int n = lenInOut < 0 ? 0 : vMin(lenInOut, int(uc.length()));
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
            if (i + 1 >= len)
                continue;
            if (!isContinuation(uchar(chars[i + 1])))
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
