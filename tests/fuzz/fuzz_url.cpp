// URL texts: parsing, the text form, relative references against a base, clean paths, and the exact text that a
// protocol handler receives. The first byte chooses how the rest is read (Latin-1 or UTF-8) and the flags.
#include <vcstring.h>
#include <vstring.h>
#include <vurl.h>

#include "url/vurl_p.h"

#include <cstddef>
#include <cstdint>

// The target runs without the protocol registry and the file system: no other protocol is registered, and no
// local path exists, so clean paths only fold slashes.
bool velto_url_other_protocols_registered() { return false; }
VString velto_url_clean_dir_path(const VString& path) { return path; }
VString velto_url_local_path(const VString& path) { return path; }

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const int length = int(size - 1);
    const VString text = flags & 1 ? VString::fromUtf8(rest, length) : VString::fromLatin1(rest, length);

    // Parsing and rebuilding never fail on any text.
    const VUrl url(text);
    const VString shown = url.toString(flags & 2, flags & 4);
    VUrl again;
    again = shown;
    (void)url.path(true);
    (void)url.dirPath();
    (void)url.fileName();

    // Relative references against a base that touches no file system.
    const VUrl base(VString("proto://host/dir/file?q"));
    const VUrl relative(base, text, flags & 8);
    (void)relative.path(true);
    VUrl edited(base);
    edited.addPath(text);
    edited.setFileName(text);
    (void)edited.path(true);

    // Encoding and decoding give back any text, and decoding plain text changes nothing.
    VString encoded = text;
    VUrl::encode(encoded);
    VString decoded = encoded;
    VUrl::decode(decoded);
    check(decoded == text);

    // A handler receives exactly the path it was given, whatever characters the path holds. No file has an empty
    // path, nor a drive other than a letter.
    VUrl local(VString("/"));
    local.setPath((flags & 32 ? "//" : "") + text);
    const VString path = local.path(true);
    const VChar drive = path.at(0);
    const bool driveLetter = (drive >= 'a' && drive <= 'z') || (drive >= 'A' && drive <= 'Z');
    if (flags & 16 && !path.isEmpty() && (path.at(1) != ':' || driveLetter)) {
        const VString exact = velto_url_exact_text(local);
        const VUrl parsed(exact);
        check(parsed.isValid());
        check(parsed.isLocalFile());
        check(parsed.path(true) == local.path(true));
    }
    return 0;
}
