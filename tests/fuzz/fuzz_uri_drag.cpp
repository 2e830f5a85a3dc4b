// URI lists as a drop or the clipboard offers them: arbitrary bytes under "text/uri-list". The URIs read
// hold no line end and are no comments; written out again they read back the same; and each as a Unicode
// URI escapes and unescapes to itself.
#include <vdragobject.h>
#include <vstrlist.h>
#include <vstring.h>
#include <vstringlist.h>

#include "check.h"
#include "mimesource.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::vector<VCString> uris(const VStrList& list)
{
    std::vector<VCString> result;
    for (VStrListIterator it(list); it.current(); ++it)
        result.emplace_back(it.current());
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OfferedData source;
    source.types.emplace_back("text/uri-list");
    source.data.duplicate(reinterpret_cast<const char*>(data), uint(size));

    VStrList list;
    list.append("kept");
    const bool decoded = VUriDrag::decode(&source, list);
    check(decoded == (size > 0));
    if (!decoded) {
        check(list.count() == 1);
        return 0;
    }
    const std::vector<VCString> read = uris(list);
    std::size_t lineEnds = 0;
    for (std::size_t i = 0; i < size; ++i)
        lineEnds += data[i] == '\n' || data[i] == '\r';
    check(read.size() <= lineEnds + 1);
    for (const VCString& uri : read) {
        // Only a line end at the very start makes an empty first line.
        check(uri.isEmpty() ? &uri == &read.front() && (data[0] == '\r' || data[0] == '\n') : uri.data()[0] != '#');
        check(!std::strpbrk(uri.data(), "\r\n"));
    }

    // Written out again, one a line, they read back the same.
    VByteArray written;
    for (const VCString& uri : read) {
        const uint at = written.size();
        written.resize(at + uri.length() + 2);
        std::memcpy(written.data() + at, uri.data(), uri.length());
        std::memcpy(written.data() + at + uri.length(), "\r\n", 2);
    }
    OfferedData again;
    again.types.emplace_back("text/uri-list");
    again.data = written;
    VStrList reread;
    VUriDrag::decode(&again, reread);
    check(uris(reread) == read);

    VStringList unicode;
    check(VUriDrag::decodeToUnicodeUris(&source, unicode));
    check(unicode.count() == read.size());
    for (const VString& uri : unicode) {
        // A zero byte escaped as "%00" ends the text, as it ends every C string the URI passes through.
        if (uri.find(VChar(ushort(0))) < 0)
            check(VUriDrag::uriToUnicodeUri(VUriDrag::unicodeUriToUri(uri).data()) == uri);
    }

    VStringList files;
    check(VUriDrag::decodeLocalFiles(&source, files));
    check(files.count() <= read.size());
    for (const VString& file : files)
        check(!file.isNull());
    return 0;
}
