#include "vsystemcodec_p.h"

#include <vchar.h>

#include <windows.h>

namespace {

constexpr VUInt16 Replacement = 0xFFFD;

// Converts whole characters only; a lead byte at the end of \a len bytes must not be passed.
void decodeInto(const char* chars, int len, VCharSink& text)
{
    if (len <= 0)
        return;
    std::vector<wchar_t> wide(static_cast<size_t>(len));
    const int count = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, chars, len, wide.data(), len);
    for (int i = 0; i < count; ++i)
        text.append(VUInt16(wide[size_t(i)]));
}

bool isLeadByte(uchar byte) { return IsDBCSLeadByte(byte) != FALSE; }

// Every double-byte code page of Windows has its trail bytes at 0x40 and above; a smaller byte after a
// lead byte (a line feed, say) is a character of its own and must not vanish into a broken pair.
constexpr uchar SmallestTrailByte = 0x40;

// The text stream hands the decoder one byte at a time, so under a double-byte code page the lead
// byte has to wait here for its trail byte. Runs of whole characters go to the system in one call.
class VLocaleDecoder : public VTextDecoder {
public:
    VString toUnicode(const char* chars, int len) override
    {
        VCharSink text(len + 1);
        decode(chars, len, text);
        return text.toString();
    }

    void decode(const char* chars, int len, VCharSink& text)
    {
        int i = 0;
        if (m_hasLead && chars && len > 0) {
            m_hasLead = false;
            if (uchar(chars[0]) >= SmallestTrailByte) {
                const char pair[2] = {char(m_lead), chars[0]};
                decodeInto(pair, 2, text);
                i = 1;
            } else {
                text.append(Replacement);
            }
        }
        int runStart = i;
        while (chars && i < len) {
            const uchar byte = uchar(chars[i]);
            if (byte == 0) {
                // Zero-terminated conversions would drop it; it is a character here.
                decodeInto(chars + runStart, i - runStart, text);
                text.append(0);
                runStart = ++i;
            } else if (!isLeadByte(byte)) {
                ++i;
            } else if (i + 1 >= len) {
                decodeInto(chars + runStart, i - runStart, text);
                m_lead = byte;
                m_hasLead = true;
                return;
            } else if (uchar(chars[i + 1]) < SmallestTrailByte) {
                decodeInto(chars + runStart, i - runStart, text);
                text.append(Replacement);
                runStart = ++i;
            } else {
                i += 2;
            }
        }
        decodeInto(chars + runStart, i - runStart, text);
    }

    /// Ends the input: a lead byte still waiting is undecodable.
    void finish(VCharSink& text)
    {
        if (m_hasLead)
            text.append(Replacement);
        m_hasLead = false;
    }

private:
    uchar m_lead = 0;
    bool m_hasLead = false;
};

} // namespace

VString velto_locale_decode(const char* chars, int len)
{
    VLocaleDecoder decoder;
    VCharSink text(len);
    decoder.decode(chars, len, text);
    decoder.finish(text);
    return text.toString();
}

VCString velto_locale_encode(const VString& uc, int& lenInOut)
{
    if (lenInOut < 0 || uint(lenInOut) > uc.length())
        lenInOut = int(uc.length());
    const VCString bytes = velto_win_to_multibyte(uc, lenInOut);
    lenInOut = bytes.data() ? int(strnlen(bytes.data(), bytes.size())) : 0;
    return bytes;
}

VTextDecoder* velto_make_locale_decoder() { return new VLocaleDecoder; }
