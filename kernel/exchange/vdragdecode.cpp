// The decoders of the drag objects: texts in their charsets and URI lists, read from any MIME source (a drop, the
// clipboard). Nothing here needs a drag object or the platform, so that the parsing of dropped and pasted data
// compiles everywhere.

#include <vdragobject.h>

#include <cctype>
#include <cstring>

#include <vstrlist.h>
#include <vstringlist.h>
#include <vtextcodec.h>

#include "vdragdecode_p.h"
#include "../../tools/text/vhexdigit_p.h"

namespace {

constexpr int Utf16Mib = 1000;

// The part of a text type between "text/" and the first ';', lower-cased.
VCString subtypeOf(const char* mimeType)
{
    VCString subtype;
    for (const char* c = mimeType + 5; *c && *c != ';'; ++c)
        subtype += char(std::tolower(uchar(*c)));
    return subtype;
}

bool isKeptUriByte(uchar c) { return std::isalnum(c) || std::strchr("/-_.!~*()'#;?:@&=+$,", c) != nullptr; }

} // namespace

bool velto_mime_type_begins(const char* text, const char* prefix)
{
    return text && vstrnicmp(text, prefix, uint(std::strlen(prefix))) == 0;
}

VTextCodec* velto_codec_for_text_type(const char* mimeType)
{
    const VCString type = VCString(mimeType).lower();
    const int at = type.find("charset=");
    if (at < 0)
        return VTextCodec::codecForLocale();
    VCString name;
    for (const char* c = type.data() + at + 8; *c && *c != ';'; ++c) {
        if (*c != ' ')
            name += *c;
    }
    const int length = int(name.length());
    return VTextCodec::codecForName(name.data(), 3 * length / 4);
}

VByteArray velto_bytes_before_zero(const VByteArray& data)
{
    const char* begin = data.data();
    const char* end = begin ? static_cast<const char*>(std::memchr(begin, 0, data.size())) : nullptr;
    const uint length = end ? uint(end - begin) : data.size();
    VByteArray result;
    result.duplicate(begin, length);
    return result;
}

// ---- Text ----

bool VTextDrag::canDecode(const VMimeSource* source)
{
    if (!source)
        return false;
    for (int i = 0; const char* type = source->format(i); ++i) {
        if (velto_mime_type_begins(type, "text/") && velto_codec_for_text_type(type))
            return true;
    }
    return false;
}

bool VTextDrag::decode(const VMimeSource* source, VString& text, VCString& subtype)
{
    if (!source)
        return false;
    for (int i = 0; const char* type = source->format(i); ++i) {
        if (!velto_mime_type_begins(type, "text/"))
            continue;
        const VCString found = subtypeOf(type);
        if (!subtype.isEmpty() && found != subtype.lower())
            continue;
        VTextCodec* codec = velto_codec_for_text_type(type);
        if (!codec)
            continue;
        // The source may reuse the text of its format() for the next call.
        const VCString typeCopy(type);
        const VByteArray data = source->encodedData(typeCopy.data());
        if (data.isEmpty())
            continue;
        if (codec->mibEnum() == Utf16Mib) {
            text = codec->toUnicode(data.data(), int(data.size()));
        } else {
            const VByteArray bytes = velto_bytes_before_zero(data);
            text = codec->toUnicode(bytes.data(), int(bytes.size()));
        }
        if (subtype.isEmpty())
            subtype = found;
        return true;
    }
    return false;
}

bool VTextDrag::decode(const VMimeSource* source, VString& text)
{
    VCString subtype;
    return decode(source, text, subtype);
}

// ---- URI lists ----

VCString VUriDrag::unicodeUriToUri(const VString& uri)
{
    const VCString utf8 = uri.toUtf8();
    VCString result("");
    for (const char* c = utf8.data(); c && *c; ++c) {
        if (isKeptUriByte(uchar(*c))) {
            result += *c;
        } else {
            VCString escaped;
            escaped.sprintf("%%%02x", uint(uchar(*c)));
            result += escaped.data();
        }
    }
    return result;
}

VString VUriDrag::uriToUnicodeUri(const char* uri)
{
    VCString bytes("");
    for (const char* c = uri; c && *c; ++c) {
        if (*c != '%') {
            bytes += *c;
            continue;
        }
        // A '%' not followed by two hexadecimal digits is kept as it is.
        const int high = velto_hex_value(uchar(c[1]));
        const int low = high >= 0 ? velto_hex_value(uchar(c[2])) : -1;
        if (high < 0 || low < 0) {
            bytes += '%';
            continue;
        }
        bytes += char(high * 16 + low);
        c += 2;
    }
    return VString::fromUtf8(bytes.data());
}

VCString VUriDrag::localFileToUri(const VString& fileName)
{
    VString name = fileName;
    for (uint i = 0; i < name.length(); ++i) {
        if (name.at(i) == '\\')
            name[int(i)] = VChar('/');
    }
    if (name.at(0) != '/') {
        const int colon = name.find(':');
        if (colon >= 0) {
            name[colon] = VChar('|');
            if (name.at(uint(colon + 1)) != '/')
                name.insert(uint(colon + 1), VString("/"));
        }
        name.insert(0, VString("/"));
    }
    return unicodeUriToUri(VString("file://") + name);
}

VString VUriDrag::uriToLocalFile(const char* uri)
{
    if (!velto_mime_type_begins(uri, "file:/"))
        return VString();
    const char* rest = uri + 6;
    // "file://host/..." names another machine; "file:///..." and "file:/..." are local.
    if (rest[0] == '/' && rest[1] != '/')
        return VString();
    const bool tripleSlash = rest[0] == '/';
    VString name = uriToUnicodeUri(rest);
    if (tripleSlash)
        name.remove(0, 1);
    else
        name.insert(0, VString("/"));
    if (name.length() > 2 && name.at(0) == '/' && name.at(2) == '|') {
        name[2] = VChar(':');
        name.remove(0, 1);
    }
    return name;
}

bool VUriDrag::canDecode(const VMimeSource* source) { return source && source->provides("text/uri-list"); }

bool VUriDrag::decode(const VMimeSource* source, VStrList& uris)
{
    if (!source)
        return false;
    const VByteArray data = source->encodedData("text/uri-list");
    if (data.isEmpty())
        return false;
    uris.setAutoDelete(true);
    uris.clear();
    const char* c = data.data();
    const char* const end = c + data.size();
    while (c < end && *c) {
        const char* start = c;
        while (c < end && *c && *c != '\r' && *c != '\n')
            ++c;
        const VCString line(start, uint(c - start) + 1);
        if (line.data() && line.data()[0] != '#')
            uris.append(line.data());
        while (c < end && (*c == '\r' || *c == '\n'))
            ++c;
    }
    return true;
}

bool VUriDrag::decodeToUnicodeUris(const VMimeSource* source, VStringList& uris)
{
    VStrList list;
    if (!decode(source, list))
        return false;
    uris.clear();
    for (const char* uri = list.first(); uri; uri = list.next())
        uris.append(uriToUnicodeUri(uri));
    return true;
}

bool VUriDrag::decodeLocalFiles(const VMimeSource* source, VStringList& files)
{
    VStrList list;
    if (!decode(source, list))
        return false;
    files.clear();
    for (const char* uri = list.first(); uri; uri = list.next()) {
        const VString file = uriToLocalFile(uri);
        if (!file.isNull())
            files.append(file);
    }
    return true;
}
