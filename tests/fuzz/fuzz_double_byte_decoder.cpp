// The double-byte decoders over arbitrary bytes: whole, and fed in pieces to one decoder. Neither
// makes more characters than bytes, and a decoded text encodes back within two bytes a character.
#include <vcstring.h>
#include <vstring.h>
#include <vtextcodec.h>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const int mibs[] = {38, 2027};
    const char* bytes = reinterpret_cast<const char*>(data);
    const int len = int(size);
    for (const int mib : mibs) {
        VTextCodec* codec = VTextCodec::codecForMib(mib);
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
        if (encodedLength < 0 || encodedLength > 2 * int(whole.length()) || encoded.data()[encodedLength] != 0)
            __builtin_trap();
        codec->heuristicContentMatch(bytes, len);
    }
    return 0;
}
