// The image side of the clipboard and drag and drop: bitmaps in the clipboard's own format to and from every
// format of the image registry. The registry hands these to the "Image" converter.

#include "vmimeconverter_p.h"

#include <vbuffer.h>
#include <vdatastream.h>
#include <vimage.h>
#include <vimageio.h>

#include "../image/vimageformats_p.h"

namespace {

bool isOutputFormat(const char* name)
{
    VStrList formats = VImageIO::outputFormats();
    for (const char* f = formats.first(); f; f = formats.next()) {
        if (vstricmp(f, name) == 0)
            return true;
    }
    return false;
}

VByteArray dibToFormat(const VByteArray& dib, const char* format)
{
    VImage image;
    VBuffer in(dib);
    in.open(IoModeRead);
    VDataStream stream(&in);
    stream.setByteOrder(VDataStream::ByteOrderLittleEndian);
    if (!velto_read_dib(stream, image))
        return VByteArray();
    VByteArray out;
    VBuffer buffer(out);
    buffer.open(IoModeWrite);
    VImageIO io(&buffer, format);
    io.setImage(image);
    if (!io.write())
        return VByteArray();
    buffer.close();
    return out;
}

VByteArray imageToDib(const VByteArray& data)
{
    VImage image;
    if (!image.readFromData(data) || image.isNull())
        return VByteArray();
    VByteArray out;
    VBuffer buffer(out);
    buffer.open(IoModeWrite);
    VDataStream stream(&buffer);
    stream.setByteOrder(VDataStream::ByteOrderLittleEndian);
    if (!velto_write_dib(stream, image))
        return VByteArray();
    buffer.close();
    return out;
}

} // namespace

VImageExchangeCalls velto_image_exchange_calls() { return {isOutputFormat, dibToFormat, imageToDib}; }
