#include <vdatastream.h>
#include <viodevice.h>
#include <vimage.h>
#include <vimageio.h>

#include <cstdlib>
#include <cstring>

#include "vimageformats_p.h"

// Windows bitmaps: the file header, then the information header, the colour table and the rows, last line
// first. All integers are little-endian.

namespace {

bool readBytes(VIODevice* dev, uchar* buf, int n) { return dev->readBlock(reinterpret_cast<char*>(buf), uint(n)) == n; }

// Positions come from sizes and offsets in the file, so they are worked out in 64 bits; one that no device
// position can be fails.
bool seek(VIODevice* dev, VInt64 position) { return position >= 0 && position <= 0x7fffffff && dev->at(int(position)); }

uint le16(const uchar* p) { return uint(p[0]) | uint(p[1]) << 8; }
int le32(const uchar* p) { return int(uint(p[0]) | uint(p[1]) << 8 | uint(p[2]) << 16 | uint(p[3]) << 24); }

void put16(uchar* p, uint v)
{
    p[0] = uchar(v);
    p[1] = uchar(v >> 8);
}

void put32(uchar* p, int v)
{
    const uint u = uint(v);
    for (int i = 0; i < 4; ++i)
        p[i] = uchar(u >> (8 * i));
}

bool writeBytes(VIODevice* dev, const void* data, int n)
{
    return n == 0 || dev->writeBlock(static_cast<const char*>(data), uint(n)) == n;
}

// Whether the \a left bytes after the header, \a table of them the colour table's, could fill a picture of
// this size: raw rows take their pixels' bytes each, and a two-byte code gives at most 255 pixels. Only a
// large picture must pass: a smaller one is read from a file cut short, or from end-of-line and end-of-bitmap
// codes that leave rows blank, whose few bytes would otherwise make a picture of any size. Bytes not known
// (-1) could describe any picture.
bool describable(int w, int h, int bits, bool compressed, VInt64 left, VInt64 table)
{
    if (left < 0 || w <= 0 || h <= 0)
        return true;
    if (!compressed)
        return VInt64(h) * ((VInt64(w) * bits + 7) / 8) <= left;
    // The table is no run: runs that could fill rows many times over must not pass on its bytes.
    left -= table;
    constexpr VInt64 MostRun = 255;
    return VInt64(w) * h <= left / 2 * MostRun;
}

// Run-length data of 8 (nibbles false) or 4 bits a pixel. Pixels that would fall outside the image are
// dropped; the end of the data ends the read.
void readRle(VIODevice* dev, VImage& image, bool nibbles)
{
    const int w = image.width();
    const int h = image.height();
    int x = 0;
    int row = 0; // counted from the bottom line
    auto put = [&](int value) {
        if (x < w && row < h)
            image.scanLine(h - 1 - row)[x] = uchar(value);
        ++x;
    };
    while (row < h) {
        const int count = dev->getch();
        if (count < 0)
            return;
        if (count > 0) {
            const int value = dev->getch();
            if (value < 0)
                return;
            for (int i = 0; i < count && x < w; ++i)
                put(nibbles ? (i & 1 ? value & 15 : value >> 4) : value);
            continue;
        }
        const int code = dev->getch();
        if (code < 0 || code == 1)
            return;
        if (code == 0) {
            x = 0;
            ++row;
        } else if (code == 2) {
            const int dx = dev->getch();
            const int dy = dev->getch();
            if (dx < 0 || dy < 0)
                return;
            x += dx;
            row += dy;
        } else if (!nibbles) {
            for (int i = 0; i < code; ++i) {
                const int value = dev->getch();
                if (value < 0)
                    return;
                put(value);
            }
            if (code & 1)
                dev->getch();
        } else {
            int value = 0;
            for (int i = 0; i < code; ++i) {
                if ((i & 1) == 0) {
                    value = dev->getch();
                    if (value < 0)
                        return;
                    put(value >> 4);
                } else {
                    put(value & 15);
                }
            }
            if ((code & 3) == 1 || (code & 3) == 2)
                dev->getch();
        }
    }
}

// Reads the information header, colour table and rows. \a offset is the position of the rows from \a start,
// or 0 when they follow the colour table.
bool readDib(VIODevice* dev, VImage& image, int offset, int start)
{
    uchar head[40];
    if (!readBytes(dev, head, 4))
        return false;
    const int headerSize = le32(head);
    int w, h, planes, bits, compression = 0, colorsUsed = 0;
    const bool core = headerSize != 40 && headerSize != 64;
    if (!core) {
        if (!readBytes(dev, head + 4, 36))
            return false;
        w = le32(head + 4);
        h = le32(head + 8);
        planes = int(le16(head + 12));
        bits = int(le16(head + 14));
        compression = le32(head + 16);
        colorsUsed = le32(head + 32);
    } else {
        if (!readBytes(dev, head + 4, 8))
            return false;
        w = int(le16(head + 4));
        h = int(le16(head + 6));
        planes = int(le16(head + 8));
        bits = int(le16(head + 10));
    }
    if (dev->atEnd())
        return false;
    if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 24) || compression < 0 || compression > 2)
        return false;
    if (compression != 0 && !(bits == 4 && compression == 2) && !(bits == 8 && compression == 1))
        return false;
    const int depth = bits == 1 ? 1 : bits == 24 ? 32 : 8;
    // A colour count beyond what a table of this kind may hold is damage.
    if (colorsUsed < 0 || colorsUsed > 256)
        return false;
    const int numColors = bits == 24 ? 0 : colorsUsed ? colorsUsed : 1 << bits;
    const int entrySize = core ? 3 : 4;
    if (!velto_image_costs_little(w, h, depth) &&
        !describable(w, h, bits, compression != 0, velto_image_bytes_left(dev), VInt64(numColors) * entrySize))
        return false;
    if (!image.create(w, h, depth, numColors, bits == 1 ? VImage::BigEndian : VImage::IgnoreEndian))
        return false;

    if (!seek(dev, VInt64(start) + 14 + headerSize))
        return false;
    for (int i = 0; i < numColors; ++i) {
        uchar rgb[4];
        if (!readBytes(dev, rgb, entrySize))
            return false;
        image.setColor(i, vRgba(rgb[2], rgb[1], rgb[0], 255));
        if (dev->atEnd() && i + 1 < numColors)
            return false;
    }
    if (offset && !seek(dev, VInt64(start) + offset))
        return false;

    const int bpl = image.bytesPerLine();
    if (compression != 0) {
        readRle(dev, image, compression == 2);
        return true;
    }
    if (bits == 1 || bits == 8) {
        for (int y = h - 1; y >= 0; --y)
            if (!readBytes(dev, image.scanLine(y), bpl))
                break;
        if (bits == 1 && numColors == 2 && vGray(image.color(0)) < vGray(image.color(1))) {
            // The lighter colour comes first.
            image.invert(false);
            const VRgb c0 = image.color(0);
            image.setColor(0, image.color(1));
            image.setColor(1, c0);
        }
        return true;
    }
    const int rowSize = bits == 4 ? (w + 7) / 8 * 4 : int((VInt64(w) * 24 + 31) / 32 * 4);
    auto* row = static_cast<uchar*>(std::malloc(size_t(rowSize)));
    if (!row)
        return false;
    for (int y = h - 1; y >= 0; --y) {
        if (!readBytes(dev, row, rowSize))
            break;
        uchar* line = image.scanLine(y);
        if (bits == 4) {
            for (int x = 0; x < w; ++x)
                line[x] = uchar(x & 1 ? row[x >> 1] & 15 : row[x >> 1] >> 4);
        } else {
            auto* out = reinterpret_cast<VRgb*>(line);
            for (int x = 0; x < w; ++x)
                out[x] = vRgba(row[3 * x + 2], row[3 * x + 1], row[3 * x], 255);
        }
    }
    std::free(row);
    return true;
}

int bitCountOf(const VImage& image)
{
    if (image.depth() == 8 && image.colorCount() <= 16)
        return 4;
    return image.depth() == 32 ? 24 : image.depth();
}

int rowSizeOf(const VImage& image) { return int((VInt64(image.width()) * bitCountOf(image) + 31) / 32 * 4); }

bool writeDib(VIODevice* dev, const VImage& source)
{
    const VImage image = source.depth() == 1 && source.bitOrder() == VImage::LittleEndian
                             ? source.toBitOrder(VImage::BigEndian)
                             : source;
    if (image.isNull())
        return false;
    const int bits = bitCountOf(image);
    const int rowSize = rowSizeOf(image);
    const int w = image.width();
    const int h = image.height();
    const int numColors = image.depth() == 32 ? 0 : image.colorCount();
    uchar head[40] = {0};
    put32(head, 40);
    put32(head + 4, w);
    put32(head + 8, h);
    put16(head + 12, 1);
    put16(head + 14, uint(bits));
    put32(head + 20, int(VInt64(rowSize) * h));
    put32(head + 24, 2834);
    put32(head + 28, 2834);
    put32(head + 32, numColors);
    put32(head + 36, numColors);
    if (!writeBytes(dev, head, 40))
        return false;
    for (int i = 0; i < numColors; ++i) {
        const VRgb c = image.color(i);
        const uchar entry[4] = {uchar(vBlue(c)), uchar(vGreen(c)), uchar(vRed(c)), 0};
        if (!writeBytes(dev, entry, 4))
            return false;
    }
    if (bits == 1 || bits == 8) {
        for (int y = h - 1; y >= 0; --y)
            if (!writeBytes(dev, image.scanLine(y), rowSize))
                return false;
        return true;
    }
    auto* row = static_cast<uchar*>(std::calloc(size_t(rowSize), 1));
    if (!row)
        return false;
    bool ok = true;
    for (int y = h - 1; y >= 0 && ok; --y) {
        const uchar* line = image.scanLine(y);
        if (bits == 4) {
            std::memset(row, 0, size_t(rowSize));
            for (int x = 0; x < w; ++x)
                row[x >> 1] = uchar(row[x >> 1] | (x & 1 ? line[x] & 15 : (line[x] & 15) << 4));
        } else {
            const auto* in = reinterpret_cast<const VRgb*>(line);
            for (int x = 0; x < w; ++x) {
                row[3 * x] = uchar(vBlue(in[x]));
                row[3 * x + 1] = uchar(vGreen(in[x]));
                row[3 * x + 2] = uchar(vRed(in[x]));
            }
        }
        ok = writeBytes(dev, row, rowSize);
    }
    std::free(row);
    return ok;
}

} // namespace

bool velto_read_dib(VDataStream& stream, VImage& image)
{
    VIODevice* dev = stream.device();
    if (!dev || !readDib(dev, image, 0, -14)) {
        image = VImage();
        return false;
    }
    return true;
}

bool velto_write_dib(VDataStream& stream, const VImage& image)
{
    VIODevice* dev = stream.device();
    return dev && writeDib(dev, image);
}

void velto_read_bmp(VImageIO* io)
{
    VIODevice* dev = io->ioDevice();
    const int start = dev->at();
    uchar head[14];
    if (!readBytes(dev, head, 14) || head[0] != 'B' || head[1] != 'M')
        return;
    VImage image;
    if (readDib(dev, image, le32(head + 10), start)) {
        io->setImage(image);
        io->setStatus(0);
    }
}

void velto_write_bmp(VImageIO* io)
{
    VIODevice* dev = io->ioDevice();
    const VImage& image = io->image();
    const int numColors = image.depth() == 32 ? 0 : image.colorCount();
    const int dataOffset = numColors * 4 + 54;
    uchar head[14] = {'B', 'M'};
    put32(head + 2, int(VInt64(rowSizeOf(image)) * image.height() + dataOffset));
    put32(head + 10, dataOffset);
    io->setStatus(writeBytes(dev, head, 14) && writeDib(dev, image) ? 0 : 1);
}
