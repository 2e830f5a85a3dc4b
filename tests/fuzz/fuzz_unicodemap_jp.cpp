// The UNICODEMAP_JP variable over arbitrary values: whatever rule and flags it selects, every JIS X 0201,
// JIS X 0208 and JIS X 0212 code that gives a character is given back for that character, by a code that
// gives the same character.
#include <vcstring.h>

#include "codecs/vjpunicode_p.h"
#include "check.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr uint FirstCell = 0x21;
constexpr uint LastCell = 0x7e;

using Decode = uint (VJpUnicodeConv::*)(uint, uint) const;

void checkSet(const VJpUnicodeConv& conv, Decode toUnicode, Decode fromUnicode)
{
    for (uint h = FirstCell; h <= LastCell; ++h) {
        for (uint l = FirstCell; l <= LastCell; ++l) {
            const uint code = (conv.*toUnicode)(h, l);
            if (!code)
                continue;
            const uint jis = (conv.*fromUnicode)(code >> 8, code & 0xff);
            check(jis && (conv.*toUnicode)(jis >> 8, jis & 0xff) == code);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string value(reinterpret_cast<const char*>(data), size);
    setenv("UNICODEMAP_JP", value.c_str(), 1);
    const std::unique_ptr<VJpUnicodeConv> conv(VJpUnicodeConv::newConverter(0));
    unsetenv("UNICODEMAP_JP");

    checkSet(*conv, &VJpUnicodeConv::jisx0208ToUnicode, &VJpUnicodeConv::unicodeToJisx0208);
    checkSet(*conv, &VJpUnicodeConv::jisx0212ToUnicode, &VJpUnicodeConv::unicodeToJisx0212);
    for (uint byte = 0; byte < 0x100; ++byte) {
        const uint code = conv->jisx0201ToUnicode(0, byte);
        if (code)
            check(conv->unicodeToJisx0201(code >> 8, code & 0xff) == byte);
    }
    return 0;
}
