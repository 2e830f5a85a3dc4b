// UTF-16 over arbitrary bytes, after no byte-order mark, the little-endian one or the big-endian one (the
// first byte chooses). The text has one character for each pair of bytes but a leading mark, in the order the
// mark says; fed in pieces it comes out the same; and it encodes and decodes back to itself.
#include <vcstring.h>
#include <vstring.h>
#include <vtextcodec.h>

#include "check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int Utf16Mib = 1000;

VString decode(const VTextCodec* codec, const std::string& bytes)
{
    return codec->toUnicode(bytes.data(), int(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const VTextCodec* const utf16 = VTextCodec::codecForMib(Utf16Mib);
    if (size == 0)
        return 0;
    static const char* const marks[] = {"", "\xff\xfe", "\xfe\xff"};
    std::string bytes(marks[data[0] % 3]);
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);

    const VString text = decode(utf16, bytes);
    const std::size_t pairs = bytes.size() / 2;
    const uchar first = pairs ? uchar(bytes[0]) : 0;
    const uchar second = pairs ? uchar(bytes[1]) : 0;
    const bool marked = (first == 0xff && second == 0xfe) || (first == 0xfe && second == 0xff);
    const bool littleEndian = first == 0xff && second == 0xfe;
    check(text.length() == pairs - (marked ? 1 : 0));
    for (uint i = 0; i < text.length(); ++i) {
        const std::size_t at = 2 * (i + (marked ? 1 : 0));
        const uchar high = uchar(bytes[littleEndian ? at + 1 : at]);
        const uchar low = uchar(bytes[littleEndian ? at : at + 1]);
        check(text.at(i).row() == high && text.at(i).cell() == low);
    }
    check(utf16->heuristicContentMatch(bytes.data(), int(bytes.size())) == (marked ? int(bytes.size()) : 0));

    // Pieces of 1, 2, 3 ... bytes through one decoder, which keeps the odd byte and the order between calls.
    const std::unique_ptr<VTextDecoder> decoder(utf16->makeDecoder());
    VString pieces;
    for (std::size_t at = 0, step = 1; at < bytes.size(); at += step, ++step)
        pieces += decoder->toUnicode(bytes.data() + at, int(std::min(step, bytes.size() - at)));
    check(pieces == text);

    // The encoder writes the little-endian mark once, then the characters.
    const std::unique_ptr<VTextEncoder> encoder(utf16->makeEncoder());
    int length = 0;
    const VCString encoded = encoder->fromUnicode(text, length);
    check(length == 2 * int(text.length()) + 2);
    check(decode(utf16, std::string(encoded.data() ? encoded.data() : "", std::size_t(length))) == text);
    encoder->fromUnicode(text, length);
    check(length == 2 * int(text.length()));

    return 0;
}
