// Texts as a drop or the clipboard offers them: a list of MIME types from the input (before its first 0
// byte, one a line, any "charset=" in them), each offering the rest of the input. Decoding makes no more
// characters than there are bytes and says which subtype it read; what it reads, offered again as UTF-8,
// reads back as itself.
#include <vdragobject.h>
#include <vmime.h>
#include <vstring.h>

#include "check.h"
#include "mimesource.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MaxTypes = 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* zero = std::memchr(bytes, 0, size);
    const std::size_t listSize = zero ? std::size_t(static_cast<const char*>(zero) - bytes) : size;

    OfferedData source;
    for (std::size_t at = 0; at < listSize && source.types.size() < MaxTypes;) {
        const void* lineEnd = std::memchr(bytes + at, '\n', listSize - at);
        const std::size_t end = lineEnd ? std::size_t(static_cast<const char*>(lineEnd) - bytes) : listSize;
        source.types.emplace_back(std::string(bytes + at, end - at).c_str());
        at = end + 1;
    }
    if (zero)
        source.data.duplicate(bytes + listSize + 1, uint(size - listSize - 1));

    VString text;
    VCString subtype;
    const bool decoded = VTextDrag::decode(&source, text, subtype);
    const bool decodable = VTextDrag::canDecode(&source);
    check(decoded ? decodable : source.data.isEmpty() || !decodable);
    if (!decoded)
        return 0;
    check(text.length() <= source.data.size());
    check(subtype == subtype.lower());

    // Asking for that subtype reads the same; asking for another leaves the name asked for as it was.
    VString same;
    VCString asked = subtype.upper();
    check(VTextDrag::decode(&source, same, asked) && same == text);
    VString other;
    VCString otherSubtype = subtype;
    otherSubtype += "x";
    VTextDrag::decode(&source, other, otherSubtype);
    check(otherSubtype.length() == subtype.length() + 1);

    // Offered again as UTF-8, which carries every character but U+0000 (the end of a C string), under the
    // subtype read, it reads back as itself; unless the subtype itself names a charset, which comes first.
    // An empty text (data that starts with a 0 byte) is offered as nothing at all.
    if (text.isEmpty() || text.find(VChar(ushort(0))) >= 0 || subtype.find("charset=") >= 0)
        return 0;
    OfferedData utf8;
    VCString type("text/");
    type += subtype.data();
    type += ";charset=utf8";
    utf8.types.push_back(type);
    const VCString encoded = text.toUtf8();
    utf8.data.duplicate(encoded.data(), encoded.length());
    VString back;
    VCString backSubtype;
    check(VTextDrag::decode(&utf8, back, backSubtype) && back == text && backSubtype == subtype);
    return 0;
}
