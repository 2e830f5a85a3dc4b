// Outside Windows (the native fuzzing builds) the system codec is the C library's locale encoding.
#ifndef _WIN32

#include "vsystemcodec_p.h"

#include <vchar.h>

#include <climits>
#include <cstring>
#include <cwchar>

namespace {

constexpr VUInt16 Replacement = 0xFFFD;

VUInt16 toCode(wchar_t c)
{
    return c >= 0 && c <= 0xFFFF ? VUInt16(c) : Replacement;
}

class VLocaleDecoder : public VTextDecoder {
public:
    VString toUnicode(const char* chars, int len) override
    {
        VCharSink text(len + 1);
        for (int i = 0; chars && i < len; ++i) {
            wchar_t c = 0;
            const size_t result = std::mbrtowc(&c, chars + i, 1, &m_state);
            if (result == size_t(-2))
                continue;
            if (result == size_t(-1)) {
                m_state = std::mbstate_t();
                text.append(Replacement);
                continue;
            }
            text.append(toCode(c));
        }
        return text.toString();
    }

private:
    std::mbstate_t m_state = std::mbstate_t();
};

} // namespace

VString velto_locale_decode(const char* chars, int len)
{
    VLocaleDecoder decoder;
    VString text = decoder.toUnicode(chars, len);
    return text;
}

VCString velto_locale_encode(const VString& uc, int& lenInOut)
{
    const int length = int(uc.length());
    const int n = lenInOut < 0 || lenInOut > length ? length : lenInOut;
    std::vector<char> bytes;
    std::mbstate_t state = std::mbstate_t();
    char buffer[MB_LEN_MAX];
    for (int i = 0; i < n; ++i) {
        const size_t count = std::wcrtomb(buffer, wchar_t(uc.at(uint(i)).code()), &state);
        if (count == size_t(-1)) {
            state = std::mbstate_t();
            bytes.push_back('?');
        } else {
            bytes.insert(bytes.end(), buffer, buffer + count);
        }
    }
    bytes.push_back(0);
    lenInOut = int(std::strlen(bytes.data()));
    return lenInOut ? VCString(bytes.data()) : VCString();
}

VTextDecoder* velto_make_locale_decoder()
{
    return new VLocaleDecoder;
}

#endif
