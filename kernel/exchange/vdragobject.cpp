// Drag objects: stored bytes, texts and URI lists as MIME sources; images are in vimagedrag.cpp. Their decoders
// are in vdragdecode.cpp.

#include <vdragobject.h>

#include <cctype>
#include <cstring>

#include <vapplication.h>
#include <vtextcodec.h>
#include <vwidget.h>

#include "vdragdecode_p.h"
#include "vdragmanager_p.h"

namespace {

constexpr int Utf16Mib = 1000;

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
    if (!velto_mime_type_begins(mimeType, "text/"))
        return VByteArray();
    VTextCodec* codec = velto_codec_for_text_type(mimeType);
    if (!codec)
        return VByteArray();
    int length = int(m_text.length());
    const VCString encoded = codec->fromUnicode(m_text, length);
    VByteArray result;
    result.duplicate(encoded.data(), uint(std::max(length, 0)));
    if (codec->mibEnum() != Utf16Mib)
        return velto_bytes_before_zero(result);
    return result;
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

V_META_OBJECT(VDragObject)
V_META_OBJECT(VStoredDrag)
V_META_OBJECT(VTextDrag)
V_META_OBJECT(VUriDrag)
