// The visual Hebrew and Arabic decoders over arbitrary bytes. A decoded text has one character for
// each byte but the direction bytes at the start, and encodes to as many bytes as it has characters.
#include <vcstring.h>
#include <vstring.h>
#include <vtextcodec.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static VTextCodec* const codecs[] = {VTextCodec::codecForMib(11), VTextCodec::codecForMib(9)};
    const char* bytes = reinterpret_cast<const char*>(data);
    const int len = int(size);
    for (VTextCodec* codec : codecs) {
        const VString text = codec->toUnicode(bytes, len);
        if (text.length() > size || text.length() + 2 < size)
            __builtin_trap();
        int encodedLength = int(text.length());
        const VCString encoded = codec->fromUnicode(text, encodedLength);
        if (encodedLength < 0 || encodedLength > int(text.length()) + 1 || encoded.data()[encodedLength] != 0)
            __builtin_trap();
        codec->toUnicode(encoded.data(), encodedLength);
        codec->heuristicContentMatch(bytes, len);
        text.visual();
    }
    return 0;
}
