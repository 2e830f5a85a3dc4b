// Device-independent bitmaps as the clipboard and drops deliver them: arbitrary bytes read as a BMP without
// its file header. A read fails cleanly or gives an image whose every line and colour can be walked; written
// as a bitmap again, it reads back with the same size and, for every pixel, the same colour.
#include <vbuffer.h>
#include <vbytearray.h>
#include <vdatastream.h>
#include <vimage.h>

#include "check.h"
#include "image/vimageformats_p.h"
#include "walkimage.h"

#include <cstddef>
#include <cstdint>

namespace {

// Past this many pixels only the size is compared: the walk has read every line already. Past this many bytes
// the picture is not written again: a few bytes may describe a picture of 16 MB, which a second's fuzzing
// could not write and read again a pixel at a time.
constexpr VInt64 ComparedPixels = 1 << 16;
constexpr VInt64 RewrittenBytes = 1 << 22;

bool readDib(const VByteArray& bytes, VImage& image)
{
    VBuffer buffer(bytes);
    buffer.open(IoModeRead);
    VDataStream stream(&buffer);
    stream.setByteOrder(VDataStream::ByteOrderLittleEndian);
    return velto_read_dib(stream, image);
}

// The colour of a pixel without its alpha, or -1 for an index outside the colour table.
VInt64 colourAt(const VImage& image, int x, int y)
{
    const uchar* line = image.scanLine(y);
    int index;
    switch (image.depth()) {
    case 32:
        return reinterpret_cast<const VRgb*>(line)[x] & 0xffffff;
    case 8:
        index = line[x];
        break;
    default:
        index = image.bitOrder() == VImage::BigEndian ? line[x >> 3] >> (7 - (x & 7)) & 1 : line[x >> 3] >> (x & 7) & 1;
    }
    return index < image.colorCount() ? VInt64(image.color(index) & 0xffffff) : -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    VByteArray bytes;
    bytes.duplicate(reinterpret_cast<const char*>(data), uint(size));
    VImage image;
    if (!readDib(bytes, image)) {
        check(image.isNull());
        return 0;
    }
    walkImage(image);
    if (VInt64(image.bytesPerLine()) * image.height() > RewrittenBytes)
        return 0;

    VByteArray written;
    {
        VBuffer buffer(written);
        buffer.open(IoModeWrite);
        VDataStream stream(&buffer);
        stream.setByteOrder(VDataStream::ByteOrderLittleEndian);
        check(velto_write_dib(stream, image));
    }
    VImage again;
    check(readDib(written, again));
    check(again.width() == image.width() && again.height() == image.height());
    if (VInt64(image.width()) * image.height() > ComparedPixels)
        return 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const VInt64 colour = colourAt(image, x, y);
            check(colour < 0 || colourAt(again, x, y) == colour);
        }
    }
    return 0;
}
