// The regular-expression compiler and matcher. The first byte chooses the flags and the start index;
// the rest is a Latin-1 pattern, then after a 0xFF byte the text to match.
#include <vregexp.h>
#include <vstring.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const std::size_t restSize = size - 1;
    const void* separator = std::memchr(rest, 0xFF, restSize);
    const std::size_t patternSize = separator ? std::size_t(static_cast<const char*>(separator) - rest) : restSize;

    VString pattern;
    pattern.setLatin1(rest, int(patternSize));
    VString text;
    if (separator)
        text.setLatin1(rest + patternSize + 1, int(restSize - patternSize - 1));

    const VRegExp rx(pattern, flags & 1, flags & 2);
    const VRegExp copy(rx);
    int length = -1;
    const int index = flags >> 4;
    const int pos = copy.match(text, index, &length, flags & 4);
    if (pos < 0 ? length != 0 : (pos < index || length < 0 || uint(pos + length) > text.length()))
        __builtin_trap();
    if (pos >= 0 && !rx.isValid())
        __builtin_trap();
    return 0;
}
