// The multi-byte decoders (Korean, Chinese, Japanese) over arbitrary bytes: whole, and fed in pieces
// to one decoder. Neither makes more characters than bytes, and a decoded text encodes back within
// the codec's longest form of a character, with a 0 after it.
#include <vcstring.h>
#include <vstring.h>
#include <vtextcodec.h>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    struct Codec {
        int mib;
        int perChar; // bytes a character may take at most
        int closing; // bytes the encoding may add at the end
    };
    // EUC-KR, GBK, Big5, EUC-JP, Shift_JIS, and JIS7, which may switch sets before each character.
    static const Codec codecs[] = {{38, 2, 0}, {2027, 2, 0}, {2026, 2, 0}, {18, 3, 0}, {17, 2, 0}, {16, 6, 3}};
    const char* bytes = reinterpret_cast<const char*>(data);
    const int len = int(size);
    for (const Codec& c : codecs) {
        VTextCodec* codec = VTextCodec::codecForMib(c.mib);
        const VString whole = codec->toUnicode(bytes, len);
        if (whole.length() > size)
            __builtin_trap();
        const std::unique_ptr<VTextDecoder> decoder(codec->makeDecoder());
        uint pieces = 0;
        for (int at = 0, step = 1; at < len; at += step, ++step) {
            const int n = at + step <= len ? step : len - at;
            pieces += decoder->toUnicode(bytes + at, n).length();
        }
        if (pieces > size)
            __builtin_trap();
        int encodedLength = int(whole.length());
        const VCString encoded = codec->fromUnicode(whole, encodedLength);
        if (encodedLength < 0 || encodedLength > c.perChar * int(whole.length()) + c.closing ||
            encoded.data()[encodedLength] != 0)
            __builtin_trap();
        codec->heuristicContentMatch(bytes, len);
    }
    return 0;
}
