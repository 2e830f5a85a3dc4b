// Drag objects: stored bytes, texts, images and URI lists as MIME sources, and their decoders.

#include <vdragobject.h>

#include <cctype>
#include <cstring>

#include <vapplication.h>
#include <vbuffer.h>
#include <vimageio.h>
#include <vtextcodec.h>
#include <vwidget.h>

#include "vdragmanager_p.h"
#include "../../tools/text/vhexdigit_p.h"

namespace {

constexpr int Utf16Mib = 1000;

bool startsWithNoCase(const char* text, const char* prefix)
{
    return text && vstrnicmp(text, prefix, uint(std::strlen(prefix))) == 0;
}

// The locale codec's name in lower case without blanks, worked out once.
const VCString& localeCharset()
{
    static const VCString name = [] {
        VCString result;
        if (VTextCodec* codec = VTextCodec::codecForLocale()) {
            for (const char* c = codec->name(); c && *c; ++c) {
                if (*c != ' ')
                    result += char(std::tolower(uchar(*c)));
            }
        }
        return result;
    }();
    return name;
}

// The codec a text type names with "charset=", or the locale's codec without one.
VTextCodec* codecForType(const char* mimeType)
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

// The part of a text type between "text/" and the first ';', lower-cased.
VCString subtypeOf(const char* mimeType)
{
    VCString subtype;
    for (const char* c = mimeType + 5; *c && *c != ';'; ++c)
        subtype += char(std::tolower(uchar(*c)));
    return subtype;
}

VByteArray bytesBeforeZero(const VByteArray& data)
{
    const char* begin = data.data();
    const char* end = begin ? static_cast<const char*>(std::memchr(begin, 0, data.size())) : nullptr;
    const uint length = end ? uint(end - begin) : data.size();
    VByteArray result;
    result.duplicate(begin, length);
    return result;
}

bool isKeptUriByte(uchar c) { return std::isalnum(c) || std::strchr("/-_.!~*()'#;?:@&=+$,", c) != nullptr; }

} // namespace

// ---- The drag object ----

struct VDragObject::Data {
    VPixmap pixmap;
    VPoint hotSpot;
};

VDragObject::VDragObject(VWidget* dragSource, const char* name) : VObject(dragSource, name), d(new Data)
{
    VDragManager::make();
}

VDragObject::~VDragObject()
{
    VDragManager* manager = VDragManager::instance();
    if (manager && manager->object() == this)
        manager->cancel(false);
    delete d;
}

void VDragObject::setPixmap(VPixmap pixmap, const VPoint& hotSpot)
{
    d->pixmap = pixmap;
    d->hotSpot = hotSpot;
    VDragManager* manager = VDragManager::instance();
    if (manager && manager->object() == this)
        manager->updatePixmap();
}

void VDragObject::setPixmap(VPixmap pixmap) { setPixmap(pixmap, VPoint(-10, -10)); }

VPixmap VDragObject::pixmap() const { return d->pixmap; }

VPoint VDragObject::pixmapHotSpot() const { return d->hotSpot; }

bool VDragObject::drag() { return drag(DragDefault); }

void VDragObject::dragCopy() { drag(DragCopy); }

bool VDragObject::drag(int mode)
{
    VDragManager* manager = VDragManager::instance();
    return manager ? manager->drag(this, mode) : false;
}

// ---- Stored bytes ----

VStoredDrag::VStoredDrag(const char* mimeType, VWidget* dragSource, const char* name)
    : VDragObject(dragSource, name)
    , m_type(VCString(mimeType).copy())
{}

VStoredDrag::~VStoredDrag() = default;

void VStoredDrag::setEncodedData(const VByteArray& data) { m_data = data.copy(); }

const char* VStoredDrag::format(int n) const { return n == 0 ? m_type.data() : nullptr; }

VByteArray VStoredDrag::encodedData(const char* mimeType) const
{
    if (mimeType && vstricmp(mimeType, m_type.data()) == 0)
        return m_data;
    return VByteArray();
}

// ---- Text ----

VTextDrag::VTextDrag(const VString& text, VWidget* dragSource, const char* name) : VDragObject(dragSource, name)
{
    setSubtype("plain");
    setText(text);
}

VTextDrag::~VTextDrag() = default;

void VTextDrag::setText(const VString& text) { m_text = text; }

void VTextDrag::setSubtype(const VCString& subtype)
{
    m_subtype = subtype.lower();
    const VCString charsets[4] = {"utf8", localeCharset(), "utf16", VCString()};
    for (int i = 0; i < 4; ++i) {
        VCString format("text/");
        format += m_subtype.data();
        if (!charsets[i].isEmpty()) {
            format += ";charset=";
            format += charsets[i].data();
        }
        m_formats[i] = format;
    }
}

const char* VTextDrag::format(int n) const { return n >= 0 && n < 4 ? m_formats[n].data() : nullptr; }

VByteArray VTextDrag::encodedData(const char* mimeType) const
{
    if (!startsWithNoCase(mimeType, "text/"))
        return VByteArray();
    VTextCodec* codec = codecForType(mimeType);
    if (!codec)
        return VByteArray();
    int length = int(m_text.length());
    const VCString encoded = codec->fromUnicode(m_text, length);
    VByteArray result;
    result.duplicate(encoded.data(), uint(std::max(length, 0)));
    if (codec->mibEnum() != Utf16Mib)
        return bytesBeforeZero(result);
    return result;
}

bool VTextDrag::canDecode(const VMimeSource* source)
{
    if (!source)
        return false;
    for (int i = 0; const char* type = source->format(i); ++i) {
        if (startsWithNoCase(type, "text/") && codecForType(type))
            return true;
    }
    return false;
}

bool VTextDrag::decode(const VMimeSource* source, VString& text, VCString& subtype)
{
    if (!source)
        return false;
    for (int i = 0; const char* type = source->format(i); ++i) {
        if (!startsWithNoCase(type, "text/"))
            continue;
        const VCString found = subtypeOf(type);
        if (!subtype.isEmpty() && found != subtype.lower())
            continue;
        VTextCodec* codec = codecForType(type);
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
            const VByteArray bytes = bytesBeforeZero(data);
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

// ---- Images ----

VImageDrag::VImageDrag(VImage image, VWidget* dragSource, const char* name) : VDragObject(dragSource, name)
{
    setImage(image);
}

VImageDrag::~VImageDrag() = default;

void VImageDrag::setImage(VImage image)
{
    m_image = image;
    std::vector<VCString> names;
    VStrList formats = VImageIO::outputFormats();
    for (const char* f = formats.first(); f; f = formats.next()) {
        if (std::strcmp(f, "PBM") != 0)
            names.emplace_back(f);
    }
    auto moveToFront = [&names](const char* name) {
        for (auto it = names.begin(); it != names.end(); ++it) {
            if (*it == name) {
                VCString kept = *it;
                names.erase(it);
                names.insert(names.begin(), kept);
                return;
            }
        }
    };
    if (image.depth() != 32)
        moveToFront("BMP");
    moveToFront("PNG");
    m_formats.clear();
    for (const VCString& f : names) {
        const VCString lower = f.lower();
        VCString type("image/");
        type += lower == "pbmraw" ? "ppm" : lower.data();
        m_formats.push_back(type);
    }
}

const char* VImageDrag::format(int n) const
{
    return n >= 0 && n < int(m_formats.size()) ? m_formats[std::size_t(n)].data() : nullptr;
}

VByteArray VImageDrag::encodedData(const char* mimeType) const
{
    if (!startsWithNoCase(mimeType, "image/"))
        return VByteArray();
    const VCString format = VCString(mimeType + 6).upper();
    VByteArray bytes;
    VBuffer buffer(bytes);
    buffer.open(IoModeWrite);
    VImageIO io(&buffer, format.data());
    io.setImage(m_image);
    if (!io.write())
        return VByteArray();
    buffer.close();
    return bytes;
}

bool VImageDrag::decode(const VMimeSource* source, VImage& image)
{
    if (!source)
        return false;
    VStrList formats = VImageIO::inputFormats();
    std::vector<VCString> names;
    for (const char* f = formats.first(); f; f = formats.next()) {
        if (std::strcmp(f, "PNG") == 0)
            names.insert(names.begin(), VCString(f));
        else
            names.emplace_back(f);
    }
    for (const VCString& f : names) {
        VCString type("image/");
        type += f.lower().data();
        const VByteArray data = source->encodedData(type.data());
        if (data.isEmpty())
            continue;
        image.readFromData(data);
        return !image.isNull();
    }
    return false;
}

// ---- URI lists ----

VUriDrag::VUriDrag(VWidget* dragSource, const char* name) : VStoredDrag("text/uri-list", dragSource, name) {}

VUriDrag::~VUriDrag() = default;

void VUriDrag::setUris(VStrList uris)
{
    VByteArray bytes;
    uint size = 0;
    for (const char* uri = uris.first(); uri; uri = uris.next()) {
        const uint length = uint(std::strlen(uri));
        bytes.resize(size + length + 2);
        std::memcpy(bytes.data() + size, uri, length);
        bytes.data()[size + length] = '\r';
        bytes.data()[size + length + 1] = '\n';
        size += length + 2;
    }
    setEncodedData(bytes);
}

void VUriDrag::setUnicodeUris(const VStringList& uris)
{
    VStrList list(true);
    for (const VString& uri : uris) {
        const VCString encoded = unicodeUriToUri(uri);
        list.append(encoded.data() ? encoded.data() : "");
    }
    setUris(list);
}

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
    if (!startsWithNoCase(uri, "file:/"))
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

V_META_OBJECT(VDragObject)
V_META_OBJECT(VStoredDrag)
V_META_OBJECT(VTextDrag)
V_META_OBJECT(VImageDrag)
V_META_OBJECT(VUriDrag)
