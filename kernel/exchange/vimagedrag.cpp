// Images as drag objects, in every format the image registry can write. A file of its own: a program that
// exchanges only text does not link the image formats.

#include <vdragobject.h>

#include <cstring>
#include <vector>

#include <vbuffer.h>
#include <vimageio.h>

#include "vdragdecode_p.h"

// Offers one image under MIME types built from the writable formats and encodes it only when a
// type is asked for; the static decoder goes the other way, from a source to an image. Setting an
// image rebuilds the list of types, because their order depends on the image's depth. That list
// only announces types: encoding goes by the type it is given and does not consult the list.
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
    // BMP moves up first and PNG after it, so PNG ends in front: an 8-bit image lists PNG, BMP,
    // then the rest, while a 32-bit one leaves BMP at its place in the registry's order.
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
    if (!velto_mime_type_begins(mimeType, "image/"))
        return VByteArray();
    // Skips the six characters of "image/", so "image/png" asks for the writer named "PNG".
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
        // The first type that yields bytes settles the result: if they do not decode, false is
        // returned and no later type is tried.
        image.readFromData(data);
        return !image.isNull();
    }
    return false;
}

V_META_OBJECT(VImageDrag)
