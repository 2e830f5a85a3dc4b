// The single-byte table codecs over arbitrary bytes, and over arbitrary UTF-16 text. Decoding gives one
// character per byte up to the first 0, ASCII as it is; encoding gives those bytes back but for the
// unmapped ones, which come back as '?'; every character is encoded as itself or as '?'.
#include <vcstring.h>
#include <vstring.h>
#include <vtextcodec.h>

#include "check.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr ushort Replacement = 0xfffd;

const std::vector<VTextCodec*>& codecs()
{
    static const std::vector<VTextCodec*> list = [] {
        static const char* const names[] = {"KOI8-R",       "ISO 8859-1",  "ISO 8859-2",   "ISO 8859-3",
                                            "ISO 8859-4",   "ISO 8859-5",  "ISO 8859-6-I", "ISO 8859-7",
                                            "ISO 8859-8-I", "ISO 8859-15", "ISO 8859-9"};
        std::vector<VTextCodec*> found;
        for (const char* name : names) {
            VTextCodec* codec = VTextCodec::codecForName(name);
            check(codec && std::strcmp(codec->name(), name) == 0);
            found.push_back(codec);
        }
        return found;
    }();
    return list;
}

void checkBytes(const VTextCodec* codec, const char* bytes, int len)
{
    const VString text = codec->toUnicode(bytes, len);
    const void* zero = std::memchr(bytes, 0, std::size_t(len));
    const int decoded = zero ? int(static_cast<const char*>(zero) - bytes) : len;
    check(int(text.length()) == decoded);
    bool unmapped = false;
    for (int i = 0; i < decoded; ++i) {
        const uchar byte = uchar(bytes[i]);
        const ushort code = text.at(uint(i)).code();
        check(byte < 0x80 ? code == byte : code >= 0x80);
        unmapped = unmapped || code == Replacement;
    }

    int encodedLength = -1;
    const VCString encoded = codec->fromUnicode(text, encodedLength);
    check(encodedLength == decoded && encoded.data()[encodedLength] == 0);
    for (int i = 0; i < decoded; ++i)
        check(encoded.data()[i] == (text.at(uint(i)).code() == Replacement ? '?' : bytes[i]));
    check(codec->canEncode(text) == !unmapped);

    const int score = codec->heuristicContentMatch(bytes, len);
    check(unmapped ? score == -1 : score <= decoded + 1);
}

void checkText(const VTextCodec* codec, const VString& text)
{
    int encodedLength = int(text.length());
    const VCString encoded = codec->fromUnicode(text, encodedLength);
    check(encodedLength == int(text.length()) && encoded.data()[encodedLength] == 0);
    for (uint i = 0; i < text.length(); ++i) {
        const char byte = encoded.data()[i];
        const VString back = codec->toUnicode(&byte, 1);
        check(byte == '?' || (back.isEmpty() ? text.at(i).code() == 0 : back.at(0) == text.at(i)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    std::vector<VChar> characters;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        characters.emplace_back(uchar(bytes[i]), uchar(bytes[i + 1]));
    const VString text(characters.data(), uint(characters.size()));
    // One codec after another, so that each rebuilds the reverse map that the one before made its own.
    for (const VTextCodec* codec : codecs()) {
        checkBytes(codec, bytes, int(size));
        checkText(codec, text);
    }
    return 0;
}
