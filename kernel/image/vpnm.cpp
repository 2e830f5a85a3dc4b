#include <viodevice.h>
#include <vimage.h>
#include <vimageio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vimageformats_p.h"

// The portable bit, grey and pixel maps: "P" and a type digit, a text header of width, height and maximum
// value, then the samples as numbers (types 1 to 3) or bytes (types 4 to 6).

namespace {

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

void skipLine(VIODevice* dev)
{
    int c;
    do
        c = dev->getch();
    while (c >= 0 && c != '\n');
}

// Skips white space and comments; the first other character, or -1 at the end.
int nextSignificant(VIODevice* dev)
{
    for (;;) {
        const int c = dev->getch();
        if (c == '#')
            skipLine(dev);
        else if (c < 0 || !isSpace(c))
            return c;
    }
}

bool readFull(VIODevice* dev, uchar* buf, int n) { return dev->readBlock(reinterpret_cast<char*>(buf), uint(n)) == n; }

bool writeFull(VIODevice* dev, const void* buf, int n)
{
    return dev->writeBlock(static_cast<const char*>(buf), uint(n)) == n;
}

int depthOf(int type) { return type == 1 || type == 4 ? 1 : type == 2 || type == 5 ? 8 : 32; }

// Whether the \a left bytes after the header could hold the samples of a map of this type and size: raw
// rows their bytes, bit digits one byte each, numbers a digit and a separator each but the last. Bytes not
// known (-1) could hold any. A raw map cut short keeps the rows it holds, so a picture that costs little is
// read from any bytes; text maps end at their last number.
bool describable(int type, int w, int h, VInt64 left)
{
    if (left < 0 || (type >= 4 && velto_image_costs_little(w, h, depthOf(type))))
        return true;
    const VInt64 pixels = VInt64(w) * h;
    switch (type) {
    case 1:
        return pixels <= left;
    case 2:
        return 2 * pixels - 1 <= left;
    case 3:
        return 6 * pixels - 1 <= left;
    case 4:
        return VInt64(h) * ((w + 7) / 8) <= left;
    case 5:
        return pixels <= left;
    default:
        return 3 * pixels <= left;
    }
}

} // namespace

// One header integer: -1 when something other than a digit comes first, at the end of the data, or when
// the number does not fit an int.
int velto_read_pnm_int(VIODevice* dev)
{
    int c = nextSignificant(dev);
    if (!isDigit(c))
        return -1;
    VInt64 value = 0;
    while (isDigit(c)) {
        value = value * 10 + (c - '0');
        if (value > 0x7fffffff)
            return -1;
        c = dev->getch();
    }
    if (c == '#')
        skipLine(dev);
    return int(value);
}

void velto_read_pnm(VImageIO* io)
{
    VIODevice* dev = io->ioDevice();
    uchar head[3];
    if (!readFull(dev, head, 3) || head[0] != 'P' || !isSpace(head[2]) || head[1] < '1' || head[1] > '6')
        return;
    const int type = head[1] - '0';
    const int w = velto_read_pnm_int(dev);
    const int h = velto_read_pnm_int(dev);
    int maxValue = 1;
    if (type != 1 && type != 4)
        maxValue = velto_read_pnm_int(dev);
    if (w < 1 || w > 32767 || h < 1 || h > 32767 || maxValue < 0 || maxValue > 32767)
        return;
    // Raw maps of more than one byte a sample are not read.
    if ((type == 5 || type == 6) && maxValue > 255)
        return;
    maxValue = vMin(maxValue, 255);
    if (!describable(type, w, h, velto_image_bytes_left(dev)))
        return;
    const int depth = depthOf(type);
    VImage image;
    if (!image.create(w, h, depth, 0, depth == 1 ? VImage::BigEndian : VImage::IgnoreEndian))
        return;

    if (type >= 4) {
        // A file cut short keeps the rows it holds; the rows after them stay 0.
        if (type == 6) {
            auto* row = static_cast<uchar*>(std::malloc(size_t(w) * 3));
            if (!row)
                return;
            for (int y = 0; y < h && readFull(dev, row, w * 3); ++y) {
                auto* out = reinterpret_cast<VRgb*>(image.scanLine(y));
                for (int x = 0; x < w; ++x)
                    out[x] = vRgba(row[3 * x], row[3 * x + 1], row[3 * x + 2], 255);
            }
            std::free(row);
        } else {
            const int n = (w * depth + 7) / 8;
            for (int y = 0; y < h && readFull(dev, image.scanLine(y), n); ++y) {}
        }
    } else if (type == 1) {
        // Each digit is a pixel, with or without white space between them.
        for (int y = 0; y < h; ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const int c = nextSignificant(dev);
                if (c != '0' && c != '1')
                    return;
                if (c == '1')
                    line[x >> 3] = uchar(line[x >> 3] | (0x80 >> (x & 7)));
            }
        }
    } else {
        for (int y = 0; y < h; ++y) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < w; ++x) {
                if (type == 2) {
                    const int v = velto_read_pnm_int(dev);
                    if (v < 0)
                        return;
                    line[x] = uchar(v);
                } else {
                    int rgb[3];
                    for (int& v : rgb)
                        if ((v = velto_read_pnm_int(dev)) < 0)
                            return;
                    reinterpret_cast<VRgb*>(line)[x] = vRgba(rgb[0], rgb[1], rgb[2], 255);
                }
            }
        }
    }

    if (depth == 1) {
        image.setColorCount(2);
        image.setColor(0, 0xffffffffu);
        image.setColor(1, 0xff000000u);
    } else if (depth == 8) {
        image.setColorCount(maxValue + 1);
        for (int i = 0; i <= maxValue; ++i) {
            const int g = maxValue ? i * 255 / maxValue : 0;
            image.setColor(i, vRgba(g, g, g, 255));
        }
    }
    io->setImage(image);
    io->setStatus(0);
}

void velto_write_pnm(VImageIO* io)
{
    VIODevice* dev = io->ioDevice();
    const char* format = io->format();
    const bool pbm = std::strncmp(format, "PBM", 3) == 0;
    const bool pgm = std::strncmp(format, "PGM", 3) == 0;
    io->setStatus(1);
    VImage image = io->image();
    if (pbm) {
        if (image.depth() != 1)
            image = image.convertDepth(1, 0);
        if (image.bitOrder() == VImage::LittleEndian)
            image = image.toBitOrder(VImage::BigEndian);
    } else if (image.depth() == 1) {
        image = image.convertDepth(8);
    }
    if (image.isNull())
        return;
    if (image.depth() == 1 && image.colorCount() == 2 && vGray(image.color(0)) < vGray(image.color(1))) {
        image.detach();
        uchar* p = image.pixelData();
        for (int i = 0; i < image.byteCount(); ++i)
            p[i] = uchar(~p[i]);
    }
    const int w = image.width();
    const int h = image.height();
    const int depth = image.depth();
    const char type = depth == 1 ? '4' : depth == 8 && pgm ? '5' : '6';
    char header[64];
    int n = std::snprintf(header, sizeof header, "P%c\n%d %d\n%s", type, w, h, depth == 1 ? "" : "255\n");
    if (!writeFull(dev, header, n))
        return;

    const int rowSize = depth == 1 ? (w + 7) / 8 : type == '5' ? w : 3 * w;
    auto* row = static_cast<uchar*>(std::malloc(size_t(rowSize)));
    if (!row)
        return;
    bool ok = true;
    for (int y = 0; y < h && ok; ++y) {
        const uchar* line = image.scanLine(y);
        if (depth == 1) {
            std::memcpy(row, line, size_t(rowSize));
        } else {
            for (int x = 0; x < w; ++x) {
                // Indexes beyond the table take the colour the table gives them, never memory beyond it.
                const VRgb c = depth == 8 ? (line[x] < image.colorCount() ? image.color(line[x]) : 0xff000000u)
                                          : reinterpret_cast<const VRgb*>(line)[x];
                if (type == '5') {
                    row[x] = uchar(vGray(c));
                } else if (pgm) {
                    row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = uchar(vGray(c));
                } else {
                    row[3 * x] = uchar(vRed(c));
                    row[3 * x + 1] = uchar(vGreen(c));
                    row[3 * x + 2] = uchar(vBlue(c));
                }
            }
        }
        ok = writeFull(dev, row, rowSize);
    }
    std::free(row);
    if (ok)
        io->setStatus(0);
}
