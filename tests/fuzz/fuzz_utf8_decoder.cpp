// The UTF-8 decoder over arbitrary bytes: whole, and fed in pieces to one decoder. Every decoded text
// must encode and decode back to itself.
#include <vcstring.h>
#include <vstring.h>
#include <vtextcodec.h>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static VTextCodec* const utf8 = VTextCodec::codecForMib(106);
    const char* bytes = reinterpret_cast<const char*>(data);
    const int len = int(size);

    const VString whole = utf8->toUnicode(bytes, len);
    if (whole.length() > size)
        __builtin_trap();

    // Pieces of 1, 2, 3 ... bytes: at most one character more than the bytes given, as a broken
    // sequence gives U+FFFD and then the byte that broke it.
    const std::unique_ptr<VTextDecoder> decoder(utf8->makeDecoder());
    uint pieces = 0;
    for (int at = 0, step = 1; at < len; at += step, ++step) {
        const int n = at + step <= len ? step : len - at;
        const VString piece = decoder->toUnicode(bytes + at, n);
        if (piece.length() > uint(n) + 1)
            __builtin_trap();
        pieces += piece.length();
    }
    // The same text, but for the U+FFFD that ends a whole text cut inside a sequence.
    if (pieces > whole.length() || whole.length() - pieces > 1)
        __builtin_trap();

    int encodedLength = int(whole.length());
    const VCString encoded = utf8->fromUnicode(whole, encodedLength);
    const VString again = utf8->toUnicode(encoded.data(), encodedLength);
    if (again.length() != whole.length())
        __builtin_trap();
    for (uint i = 0; i < whole.length(); ++i) {
        if (again.at(i) != whole.at(i))
            __builtin_trap();
    }
    utf8->heuristicContentMatch(bytes, len);
    return 0;
}
