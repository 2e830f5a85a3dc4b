#include <vimage.h>

#include <algorithm>
#include <cstring>
#include <vector>

// The image record and the conversions pixmaps need.

struct VImage::Data {
    int count = 1;
    int w = 0;
    int h = 0;
    int depth = 0;
    int bitOrder = 0;
    int bytesPerLine = 0;
    bool alpha = false;
    std::vector<VRgb> colors;
    std::vector<uchar> bits;
};

namespace {

bool bitAt(const uchar* line, int x, int order)
{
    return order == VImage::LittleEndian ? (line[x >> 3] >> (x & 7)) & 1 : (line[x >> 3] >> (7 - (x & 7))) & 1;
}

void setBit(uchar* line, int x, int order, bool on)
{
    const uchar mask = uchar(order == VImage::LittleEndian ? 1 << (x & 7) : 0x80 >> (x & 7));
    line[x >> 3] = uchar(on ? line[x >> 3] | mask : line[x >> 3] & ~mask);
}

// The colour of pixel (x, y) of any depth.
VRgb pixelAt(const VImage& image, int x, int y)
{
    const uchar* line = image.scanLine(y);
    switch (image.depth()) {
    case 1:
        return image.color(bitAt(line, x, image.bitOrder()) ? 1 : 0);
    case 8:
        return line[x] < image.colorCount() ? image.color(line[x]) : 0xff000000u;
    default:
        return reinterpret_cast<const VRgb*>(line)[x];
    }
}

} // namespace

VImage::VImage() : d(new Data) { V_CHECK_PTR(d); }

VImage::VImage(int w, int h, int depth, int numColors, int bitOrder) : VImage()
{
    create(w, h, depth, numColors, bitOrder);
}

VImage::VImage(const VImage& image) : d(image.d) { ++d->count; }

VImage& VImage::operator=(const VImage& image)
{
    ++image.d->count;
    if (--d->count == 0)
        delete d;
    d = image.d;
    return *this;
}

VImage::~VImage()
{
    if (--d->count == 0)
        delete d;
}

bool VImage::create(int w, int h, int depth, int numColors, int bitOrder)
{
    detach();
    const int count = d->count;
    *d = Data();
    d->count = count;
    if (w <= 0 || h <= 0 || numColors < 0)
        return false;
    if (depth != 1)
        bitOrder = IgnoreEndian;
    if (depth == 24)
        vWarning("VImage::create: 24-bpp images no longer supported, use 32-bpp instead");
    if (depth == 1 && bitOrder == IgnoreEndian) {
        vWarning("VImage::create: Bit order is required for 1 bpp images");
        return false;
    }
    if (depth != 1 && depth != 8 && depth != 32)
        return false;
    d->w = w;
    d->h = h;
    d->depth = depth;
    d->bitOrder = bitOrder;
    d->bytesPerLine = int((VInt64(w) * depth + 31) / 32 * 4);
    d->colors.assign(size_t(numColors), 0);
    d->bits.assign(size_t(d->bytesPerLine) * size_t(h), 0);
    return true;
}

VImage VImage::copy() const
{
    VImage image;
    *image.d = *d;
    image.d->count = 1;
    return image;
}

void VImage::detach()
{
    if (d->count == 1)
        return;
    Data* own = new Data(*d);
    V_CHECK_PTR(own);
    own->count = 1;
    --d->count;
    d = own;
}

bool VImage::isNull() const { return d->bits.empty(); }
int VImage::width() const { return d->w; }
int VImage::height() const { return d->h; }
int VImage::depth() const { return d->depth; }
int VImage::colorCount() const { return int(d->colors.size()); }
int VImage::byteCount() const { return int(d->bits.size()); }
int VImage::bytesPerLine() const { return d->bytesPerLine; }
int VImage::bitOrder() const { return d->bitOrder; }
bool VImage::hasAlpha() const { return d->alpha; }
void VImage::setAlpha(bool alpha) { d->alpha = alpha; }
uchar* VImage::pixelData() const { return d->bits.empty() ? nullptr : d->bits.data(); }

uchar* VImage::scanLine(int line) const
{
    if (line >= d->h) {
        vWarning("VImage::%s: Index %d out of range", "scanLine", line);
        return nullptr;
    }
    return d->bits.empty() ? nullptr : d->bits.data() + size_t(line) * size_t(d->bytesPerLine);
}

VRgb VImage::color(int i) const
{
    if (d->colors.empty())
        return 0xffffffffu;
    if (i >= colorCount()) {
        vWarning("VImage::%s: Index %d out of range", "color", i);
        return 0;
    }
    return d->colors[size_t(i)];
}

void VImage::setColor(int i, VRgb c)
{
    if (i >= colorCount()) {
        vWarning("VImage::%s: Index %d out of range", "setColor", i);
        return;
    }
    d->colors[size_t(i)] = c;
}

void VImage::setColorCount(int n) { d->colors.resize(size_t(vMax(n, 0)), 0); }

void VImage::fill(uint pixel)
{
    if (d->depth == 1 || d->depth == 8) {
        std::memset(d->bits.data(), d->depth == 1 ? ((pixel & 1) ? 0xff : 0) : int(pixel & 0xff), d->bits.size());
        return;
    }
    for (int y = 0; y < d->h; ++y) {
        auto* p = reinterpret_cast<VRgb*>(scanLine(y));
        for (int x = 0; x < d->w; ++x)
            p[x] = d->alpha ? (p[x] & 0xff000000u) | (pixel & 0xffffffu) : pixel;
    }
}

VImage VImage::convertDepth(int depth, int) const
{
    if (isNull() || depth == d->depth)
        return *this;
    VImage result;
    if (depth == 32) {
        result.create(d->w, d->h, 32);
        for (int y = 0; y < d->h; ++y) {
            auto* out = reinterpret_cast<VRgb*>(result.scanLine(y));
            for (int x = 0; x < d->w; ++x)
                out[x] = pixelAt(*this, x, y);
        }
    } else if (depth == 8) {
        // An exact table when there are few colours, else the nearest entry of a 6 x 6 x 6 cube.
        std::vector<VRgb> table;
        bool exact = true;
        for (int y = 0; y < d->h && exact; ++y) {
            for (int x = 0; x < d->w && exact; ++x) {
                const VRgb c = pixelAt(*this, x, y);
                if (std::find(table.begin(), table.end(), c) == table.end()) {
                    if (table.size() == 256)
                        exact = false;
                    else
                        table.push_back(c);
                }
            }
        }
        if (!exact) {
            table.clear();
            for (int r = 0; r < 6; ++r)
                for (int g = 0; g < 6; ++g)
                    for (int b = 0; b < 6; ++b)
                        table.push_back(0xff000000u | VRgb(51 * r) << 16 | VRgb(51 * g) << 8 | VRgb(51 * b));
        }
        result.create(d->w, d->h, 8, int(table.size()));
        for (int i = 0; i < int(table.size()); ++i)
            result.setColor(i, table[size_t(i)]);
        for (int y = 0; y < d->h; ++y) {
            uchar* out = result.scanLine(y);
            for (int x = 0; x < d->w; ++x) {
                const VRgb c = pixelAt(*this, x, y);
                if (exact) {
                    out[x] = uchar(std::find(table.begin(), table.end(), c) - table.begin());
                } else {
                    out[x] = uchar(36 * ((vRed(c) + 25) / 51) + 6 * ((vGreen(c) + 25) / 51) + (vBlue(c) + 25) / 51);
                }
            }
        }
    } else if (depth == 1) {
        // By threshold on the grey level: dark pixels become bit 1, black.
        result.create(d->w, d->h, 1, 2, BigEndian);
        result.setColor(0, 0xffffffffu);
        result.setColor(1, 0xff000000u);
        for (int y = 0; y < d->h; ++y) {
            uchar* out = result.scanLine(y);
            for (int x = 0; x < d->w; ++x)
                setBit(out, x, BigEndian, vGray(pixelAt(*this, x, y)) < 128);
        }
    }
    result.setAlpha(d->alpha && depth != 1);
    return result;
}

VImage VImage::toBitOrder(int order) const
{
    if (isNull() || d->depth != 1 || (order != BigEndian && order != LittleEndian))
        return VImage();
    if (order == d->bitOrder)
        return *this;
    VImage result = copy();
    result.d->bitOrder = order;
    for (uchar& b : result.d->bits) {
        uchar r = 0;
        for (int k = 0; k < 8; ++k)
            r = uchar(r | (((b >> k) & 1) << (7 - k)));
        b = r;
    }
    return result;
}

VImage VImage::alphaMask(int) const
{
    if (isNull() || !d->alpha)
        return VImage();
    VImage mask(d->w, d->h, 1, 2, BigEndian);
    mask.setColor(0, 0xffffffffu);
    mask.setColor(1, 0xff000000u);
    for (int y = 0; y < d->h; ++y) {
        uchar* out = mask.scanLine(y);
        for (int x = 0; x < d->w; ++x)
            setBit(out, x, BigEndian, vAlpha(pixelAt(*this, x, y)) >= 128);
    }
    return mask;
}

VImage VImage::backgroundMask(bool clipTight) const
{
    if (isNull())
        return VImage();
    const VImage image = d->depth == 32 ? *this : convertDepth(32);
    const int w = d->w;
    const int h = d->h;
    auto rgb = [&](int x, int y) { return reinterpret_cast<const VRgb*>(image.scanLine(y))[x] & 0xffffffu; };
    const VRgb background = rgb(0, 0);
    std::vector<uchar> isBackground(size_t(w) * size_t(h), 0);
    if (clipTight) {
        // Background grows from the edges through pixels of the corner colour.
        std::vector<int> stack;
        auto push = [&](int x, int y) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (!isBackground[i] && rgb(x, y) == background) {
                isBackground[i] = 1;
                stack.push_back(int(i));
            }
        };
        for (int x = 0; x < w; ++x) {
            push(x, 0);
            push(x, h - 1);
        }
        for (int y = 0; y < h; ++y) {
            push(0, y);
            push(w - 1, y);
        }
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w;
            const int y = i / w;
            if (x > 0)
                push(x - 1, y);
            if (x + 1 < w)
                push(x + 1, y);
            if (y > 0)
                push(x, y - 1);
            if (y + 1 < h)
                push(x, y + 1);
        }
    } else {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                isBackground[size_t(y) * size_t(w) + size_t(x)] = rgb(x, y) == background;
    }
    VImage mask(w, h, 1, 2, LittleEndian);
    mask.setColor(0, 0x00ffffffu);
    mask.setColor(1, 0x00000000u);
    for (int y = 0; y < h; ++y) {
        uchar* out = mask.scanLine(y);
        for (int x = 0; x < w; ++x)
            setBit(out, x, LittleEndian, !isBackground[size_t(y) * size_t(w) + size_t(x)]);
    }
    return mask;
}

VImage VImage::smoothScaled(int w, int h) const
{
    if (isNull() || w <= 0 || h <= 0)
        return VImage();
    const VImage source = d->depth == 32 ? *this : convertDepth(32);
    VImage result(w, h, 32);
    result.setAlpha(d->alpha);
    for (int y = 0; y < h; ++y) {
        const int y0 = int(VInt64(y) * d->h / h);
        const int y1 = vMax(y0 + 1, int(VInt64(y + 1) * d->h / h));
        auto* out = reinterpret_cast<VRgb*>(result.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int x0 = int(VInt64(x) * d->w / w);
            const int x1 = vMax(x0 + 1, int(VInt64(x + 1) * d->w / w));
            uint a = 0, r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const auto* in = reinterpret_cast<const VRgb*>(source.scanLine(sy));
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    a += uint(vAlpha(in[sx]));
                    r += uint(vRed(in[sx]));
                    g += uint(vGreen(in[sx]));
                    b += uint(vBlue(in[sx]));
                }
            }
            out[x] = VRgb((a + n / 2) / n) << 24 | VRgb((r + n / 2) / n) << 16 | VRgb((g + n / 2) / n) << 8 |
                     VRgb((b + n / 2) / n);
        }
    }
    return result;
}
