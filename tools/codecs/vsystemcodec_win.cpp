#include "vsystemcodec_p.h"

#include <vchar.h>

#include <windows.h>

namespace {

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

bool isLeadByte(uchar byte)
{
    return IsDBCSLeadByte(byte) != FALSE;
}

// The text stream hands the decoder one byte at a time, so under a double-byte code page the lead
// byte has to wait here for its trail byte.
class VLocaleDecoder : public VTextDecoder {
public:
    VString toUnicode(const char* chars, int len) override
    {
        VCharSink text(len + 1);
        int i = 0;
        if (m_hasLead && chars && len > 0) {
            m_hasLead = false;
            if (chars[0] == 0) {
                // A terminator is no trail byte: the lead byte alone is undecodable.
                text.append(0xFFFD);
            } else {
                const char pair[2] = {char(m_lead), chars[0]};
                decodeInto(pair, 2, text);
                i = 1;
            }
        }
        int runStart = i;
        while (chars && i < len) {
            const uchar byte = uchar(chars[i]);
            if (byte == 0) {
                decodeInto(chars + runStart, i - runStart, text);
                text.append(0);
                runStart = ++i;
            } else if (isLeadByte(byte)) {
                if (i + 1 >= len) {
                    decodeInto(chars + runStart, i - runStart, text);
                    m_lead = byte;
                    m_hasLead = true;
                    return text.toString();
                }
                i += chars[i + 1] == 0 ? 1 : 2;
            } else {
                ++i;
            }
        }
        decodeInto(chars + runStart, i - runStart, text);
        return text.toString();
    }

private:
    uchar m_lead = 0;
    bool m_hasLead = false;
};

} // namespace

VString velto_locale_decode(const char* chars, int len)
{
    VCharSink text(len);
    decodeInto(chars, len, text);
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

VTextDecoder* velto_make_locale_decoder()
{
    return new VLocaleDecoder;
}
