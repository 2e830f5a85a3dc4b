/*
 * Keeps pictures in a reference-counted record and converts them between 1, 8 and 32 bits per
 * pixel. Copying an image shares its record; fill, invert, setText and the colour-table setters
 * call detach() first, which replaces a shared record with a private one. Every picture is built
 * through create(), which drops the old record, sizes the colour table and then allocates the
 * pixels, so a failure leaves a null image. convertDepth() picks the route between depths, and
 * alphaMask() ends in the same one-bit reduction that convertDepth() uses for depth 1.
 */
#include <vimage.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <vmap.h>

#include "vimageformats_p.h"

#include <cstdlib>

// The image record, depth conversion and dithering.

struct VImage::Data {
    Data() = default;
    // The record owns three raw pointers that the destructor releases, so a member-wise copy would
    // release them twice. VImage::copy() is the way to duplicate one.
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data()
    {
        // block comes from calloc and colors from realloc, while text comes from new; each has to
        // go back by the matching route.
        std::free(block);
        std::free(colors);
        delete text;
    }

    // The number of VImage objects pointing at this record. It starts at 1 for the image that
    // creates it, so a new record needs no extra increment.
    int count = 1;
    int w = 0;
    int h = 0;
    int depth = 0;
    // The length of colors in entries. It is 0 exactly when colors is null.
    int numColors = 0;
    // The size of the pixels alone, padding included and line addresses excluded. Lines are padded
    // to 4 bytes, so this is a multiple of 4, and fill() and invert() can work in whole words.
    int nbytes = 0;
    int bitOrder = 0;
    VRgb* colors = nullptr;
    // One block: h line addresses, then the pixels.
    uchar** block = nullptr;
    bool alpha = false;
    int dpmx = 0;
    int dpmy = 0;
    VPoint offset;
    VMap<VImageTextKey, VString>* text = nullptr;

    // The division is exact, because create() sets nbytes to the line size times h; the test on h
    // covers the null image.
    int bytesPerLine() const { return h > 0 ? nbytes / h : 0; }
    // The pointer arithmetic steps over h line addresses. With 8-byte pointers and h = 100, the
    // pixels start 800 bytes into the block. The result is right only once h and block belong
    // together.
    uchar* bits() const { return block ? reinterpret_cast<uchar*>(block + h) : nullptr; }
};

// Reports an index past the end of a line or colour table, naming the accessor that was given it.
void velto_image_index_warning(const char* function, int index)
{
    vWarning("VImage::%s: Index %d out of range", function, index);
}

namespace {

// The bits of the conversion flags that choose the colour and the alpha dithering.
constexpr int ColorDitherMask = 0x30;
// The two masks do not overlap, so one flags value carries both choices: a reduction to 8 bits
// reads the colour bits for its pixels and passes the same value on for the transparency mask.
constexpr int AlphaDitherMask = 0x0c;

bool bitAt(const uchar* line, int x, int order)
{
    // In little-endian order the leftmost pixel is the lowest bit of its byte, otherwise the
    // highest. Pixel 10 lies in byte 1, at bit 2 in the first case and at bit 5 in the second.
    return order == VImage::LittleEndian ? (line[x >> 3] >> (x & 7)) & 1 : (line[x >> 3] >> (7 - (x & 7))) & 1;
}

void setBit(uchar* line, int x, int order, bool on)
{
    const uchar mask = uchar(order == VImage::LittleEndian ? 1 << (x & 7) : 0x80 >> (x & 7));
    line[x >> 3] = uchar(on ? line[x >> 3] | mask : line[x >> 3] & ~mask);
}

// The 16 x 16 ordered-dither matrix, values 0 to 255, built by recursive doubling.
struct Bayer {
    int m[16][16];
    Bayer(int scale, bool monoCorner)
    {
        // The seed is the single 0 in the corner; each pass turns the filled n x n square into one
        // of twice the side. The first gives 0 and 3 in the top row and 2 and 1 below, and after
        // four passes each value from 0 to 255 occurs once.
        int b[16][16] = {{0}};
        for (int n = 1; n < 16; n *= 2) {
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    // The old value has to be read before the next line overwrites it, since all
                    // four quadrants derive from it.
                    const int v = b[i][j];
                    b[i][j] = 4 * v;
                    b[i + n][j] = 4 * v + 2;
                    b[i][j + n] = 4 * v + 3;
                    b[i + n][j + n] = 4 * v + 1;
                }
            }
        }
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j)
                m[i][j] = b[i][j] * scale;
        // A limit of 0 would break both comparisons in velto_image_mono: a grey of 0 would not be
        // below it and so stay white, and an alpha of 0 would reach it and count as opaque.
        // Raising the corner to 1 prevents both.
        if (monoCorner)
            m[0][0] = 1;
    }
};

const Bayer& colorMatrix()
{
    // Scaled by 256, the entries run from 0 to 65280 and act as fractions of 65536, to be added
    // before a shift by 16.
    static const Bayer matrix(256, false);
    return matrix;
}

const Bayer& monoMatrix()
{
    static const Bayer matrix(1, true);
    return matrix;
}

// 32 to 8 bits: an exact palette when the picture has at most 256 colours, else the 6 x 6 x 6 cube.
VImage convert32To8(const VImage& src, int flags)
{
    const int w = src.width();
    const int h = src.height();
    VImage dst;
    // All 256 entries are requested up front so that setColor() accepts every index while colours
    // are being collected; the count is cut down once the number found is known.
    if (!dst.create(w, h, 8, 256))
        return dst;
    // Without an alpha channel the top byte carries no meaning, so it is masked off. Otherwise
    // pixels that differ in that byte alone would use up separate palette entries.
    const VRgb mask = src.hasAlpha() ? 0xffffffffu : 0x00ffffffu;
    dst.setAlpha(src.hasAlpha());
    bool exact = !(flags & VImage::ColorDitherAlways);
    int found = 0;
    if (exact) {
        // Empty slots are marked apart from the colour, since every 32-bit value is a colour.
        constexpr int Slots = 997;
        struct Slot {
            bool used;
            uchar index;
            VRgb color;
        };
        Slot table[Slots];
        for (Slot& s : table)
            s.used = false;
        for (int y = 0; y < h && exact; ++y) {
            const auto* in = reinterpret_cast<const VRgb*>(src.scanLine(y));
            uchar* out = dst.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const VRgb key = in[x] & mask;
                int slot = int(key % Slots);
                // Linear probing from the hashed slot, wrapping at the end. It terminates because
                // at most 256 of the 997 slots are ever filled, so an empty one is always reached.
                while (table[slot].used && table[slot].color != key)
                    slot = slot == Slots - 1 ? 0 : slot + 1;
                if (!table[slot].used) {
                    // The 257th distinct colour ends the attempt. The break leaves just this line;
                    // the outer loop stops on exact. Indices already written do no harm, as the
                    // dithering below rewrites every pixel.
                    if (found == 256) {
                        exact = false;
                        break;
                    }
                    table[slot] = Slot{true, uchar(found), key};
                    dst.setColor(found, key);
                    ++found;
                }
                out[x] = table[slot].index;
            }
        }
    }
    dst.setColorCount(exact ? found : 256);
    if (exact)
        return dst;

    // The cube takes entries 0 to 215, with six levels per component in steps of 51. The pixel
    // formulas below must use the same 36, 6, 1 weighting.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                dst.setColor(36 * r + 6 * g + b, vRgba(51 * r, 51 * g, 51 * b, 255));
    switch (flags & ColorDitherMask) {
    case VImage::ColorDitherThreshold:
        for (int y = 0; y < h; ++y) {
            const auto* in = reinterpret_cast<const VRgb*>(src.scanLine(y));
            uchar* out = dst.scanLine(y);
            for (int x = 0; x < w; ++x) {
                // Rounds to the nearest of the six levels: 25 gives 252 / 255 = 0, 26 gives 257 /
                // 255 = 1, and 255 gives 5.
                auto level = [](int c) { return (5 * c + 127) / 255; };
                out[x] = uchar(36 * level(vRed(in[x])) + 6 * level(vGreen(in[x])) + level(vBlue(in[x])));
            }
        }
        break;
    case VImage::ColorDitherOrdered: {
        const Bayer& bm = colorMatrix();
        for (int y = 0; y < h; ++y) {
            const auto* in = reinterpret_cast<const VRgb*>(src.scanLine(y));
            uchar* out = dst.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const int t = bm.m[y & 15][x & 15];
                // 1286 / 65536 is a little over 5 / 255, so 255 reaches level 5 even with t = 0,
                // and with t = 65280 the sum 393210 still falls short of level 6. A component of
                // 100 gives 128600 and becomes 2 where t is at least 2472, which is 246 of the 256
                // cells, and 1 elsewhere.
                auto level = [t](int c) { return (c * 1286 + t) >> 16; };
                out[x] = uchar(36 * level(vRed(in[x])) + 6 * level(vGreen(in[x])) + level(vBlue(in[x])));
            }
        }
        break;
    }
    default: {
        // Error diffusion, serpentine, with a current and a next line for each component.
        const size_t n = size_t(w);
        int* buffers = static_cast<int*>(std::calloc(6 * n, sizeof(int)));
        if (!buffers)
            return VImage();
        int* line1[3] = {buffers, buffers + n, buffers + 2 * n};
        int* line2[3] = {buffers + 3 * n, buffers + 4 * n, buffers + 5 * n};
        auto load = [&](int* const* dstLines, int y) {
            const auto* in = reinterpret_cast<const VRgb*>(src.scanLine(y));
            for (int x = 0; x < w; ++x) {
                dstLines[0][x] = vRed(in[x]);
                dstLines[1][x] = vGreen(in[x]);
                dstLines[2][x] = vBlue(in[x]);
            }
        };
        load(line2, 0);
        for (int y = 0; y < h; ++y) {
            for (int c = 0; c < 3; ++c)
                std::swap(line1[c], line2[c]);
            // After the last line nothing is loaded. The errors still added to line2 then land in
            // old data that is never read.
            if (y + 1 < h)
                load(line2, y + 1);
            uchar* out = dst.scanLine(y);
            const bool leftToRight = (y & 1) == 1;
            for (int i = 0; i < w; ++i) {
                const int x = leftToRight ? i : w - 1 - i;
                int index = 0;
                for (int c = 0; c < 3; ++c) {
                    int* cur = line1[c];
                    int* next = line2[c];
                    const int v = cur[x];
                    // The clamp is needed because added error can push a component outside 0 to
                    // 255, and a level outside 0 to 5 would spill into another component's part of
                    // the index.
                    const int level = vMax(0, vMin(5, (5 * v + 128) / 255));
                    // A value of 120 takes level 2, which stands for 102, and leaves an error of
                    // 18. Its sixteenths, 7, 5, 3 and 1, come to 7, 5, 3 and 1 after the shifts,
                    // which round down and so drop the remaining 2.
                    const int e = v - 51 * level;
                    if (leftToRight) {
                        if (x + 1 < w) {
                            cur[x + 1] += (7 * e) >> 4;
                            next[x + 1] += e >> 4;
                        }
                        next[x] += (5 * e) >> 4;
                        if (x > 1)
                            next[x - 1] += (3 * e) >> 4;
                    } else {
                        if (x > 0) {
                            cur[x - 1] += (7 * e) >> 4;
                            next[x - 1] += e >> 4;
                        }
                        next[x] += (5 * e) >> 4;
                        if (x + 1 < w)
                            next[x + 1] += (3 * e) >> 4;
                    }
                    // Builds 36 * r + 6 * g + b one component at a time, red first: levels 2, 0
                    // and 5 give 77.
                    index = index * 6 + level;
                }
                out[x] = uchar(index);
            }
        }
        std::free(buffers);
        break;
    }
    }

    if (src.hasAlpha()) {
        // Entry 216 is the first one past the cube and becomes fully transparent. Cube entries are
        // all opaque, so transparency is expressed by this index alone.
        dst.setColor(216, 0);
        VImage mask;
        velto_image_mono(src, mask, flags, true);
        // In the mask a set bit means opaque, so the clear ones move to entry 216. If the mask
        // could not be made, the picture keeps its opaque cube colours.
        if (!mask.isNull()) {
            for (int y = 0; y < h; ++y) {
                const uchar* m = mask.scanLine(y);
                uchar* out = dst.scanLine(y);
                for (int x = 0; x < w; ++x)
                    if (!bitAt(m, x, VImage::BigEndian))
                        out[x] = 216;
            }
        }
    }
    return dst;
}

} // namespace

const uchar* velto_bit_flip_table()
{
    // The table is filled on the first call and shared afterwards. Bit k moves to bit 7 - k, so
    // 0x01 maps to 0x80 and 0x06 to 0x60.
    static const struct Table {
        uchar t[256];
        Table()
        {
            for (int b = 0; b < 256; ++b) {
                int r = 0;
                for (int k = 0; k < 8; ++k)
                    r |= ((b >> k) & 1) << (7 - k);
                t[b] = uchar(r);
            }
        }
    } table;
    return table.t;
}

bool velto_is_gray(VRgb rgb) { return vRed(rgb) == vGreen(rgb) && vGreen(rgb) == vBlue(rgb); }

// Reduces an 8-bit or 32-bit picture to one bit per pixel, by grey value or, in alpha mode, by
// opacity. A set bit means dark or opaque. Pixels are read as bytes or as 32-bit words, so a 1-bit
// source must be converted beforehand. dst must be a different object from src, since create()
// discards its record before src is read.
void velto_image_mono(const VImage& src, VImage& dst, int flags, bool alphaMode)
{
    const int w = src.width();
    const int h = src.height();
    if (!dst.create(w, h, 1, 2, VImage::BigEndian))
        return;
    dst.setColor(0, 0xffffffffu);
    dst.setColor(1, 0xff000000u);
    enum { Threshold, Ordered, Diffuse } method;
    if (alphaMode)
        method = (flags & AlphaDitherMask) == VImage::AlphaDitherDiffuse   ? Diffuse
                 : (flags & AlphaDitherMask) == VImage::AlphaDitherOrdered ? Ordered
                                                                           : Threshold;
    else
        method = (flags & ColorDitherMask) == VImage::ColorDitherThreshold ? Threshold
                 : (flags & ColorDitherMask) == VImage::ColorDitherOrdered ? Ordered
                                                                           : Diffuse;
    const bool wide = src.depth() == 32;
    // The grey value of a pixel; in alpha mode with 32-bit pixels the threshold and ordered methods compare
    // the alpha itself, with the sense of the comparison reversed.
    auto value = [&](const uchar* line, int x) {
        const VRgb c = wide ? reinterpret_cast<const VRgb*>(line)[x] : src.color(line[x]);
        if (!alphaMode)
            return vGray(c);
        if (wide && method != Diffuse)
            return vAlpha(c);
        // Inverting the alpha makes opaque pixels low values, so the tests for darkness used for
        // grey also set the bit for opacity.
        return 255 - vAlpha(c);
    };
    // Matches the case in which value() returns the alpha uninverted. Diffusion always gets the
    // inverted value, but it returns before this flag is used.
    const bool reversed = alphaMode && wide;

    if (method == Diffuse) {
        const size_t n = size_t(w);
        int* buffers = static_cast<int*>(std::calloc(2 * n, sizeof(int)));
        if (!buffers) {
            dst = VImage();
            return;
        }
        int* line1 = buffers;
        int* line2 = buffers + n;
        auto load = [&](int* lineOut, int y) {
            const uchar* in = src.scanLine(y);
            for (int x = 0; x < w; ++x)
                lineOut[x] = value(in, x);
        };
        load(line2, 0);
        for (int y = 0; y < h; ++y) {
            std::swap(line1, line2);
            const bool hasNext = y + 1 < h;
            if (hasNext)
                load(line2, y + 1);
            uchar* out = dst.scanLine(y);
            std::memset(out, 0, size_t(dst.bytesPerLine()));
            for (int x = 0; x < w; ++x) {
                const int v = line1[x];
                int e;
                // The error is the value less the 0 or 255 that was output. In a flat grey of 100,
                // the first pixel turns black with error 100 and passes 700 >> 4 = 43 to the
                // right; that pixel then holds 143, turns white and hands on an error of -112.
                if (v >= 128) {
                    e = v - 255;
                } else {
                    setBit(out, x, VImage::BigEndian, true);
                    e = v;
                }
                if (x + 1 < w)
                    line1[x + 1] += (7 * e) >> 4;
                if (hasNext) {
                    line2[x] += (5 * e) >> 4;
                    if (x > 0)
                        line2[x - 1] += (3 * e) >> 4;
                    if (x + 1 < w)
                        line2[x + 1] += e >> 4;
                }
            }
        }
        std::free(buffers);
        return;
    }
    const Bayer& bm = monoMatrix();
    for (int y = 0; y < h; ++y) {
        const uchar* in = src.scanLine(y);
        uchar* out = dst.scanLine(y);
        std::memset(out, 0, size_t(dst.bytesPerLine()));
        for (int x = 0; x < w; ++x) {
            const int v = value(in, x);
            const int limit = method == Threshold ? 128 : bm.m[x & 15][y & 15];
            if (reversed ? v >= limit : v < limit)
                setBit(out, x, VImage::BigEndian, true);
        }
    }
}

VImage::VImage() : d(new Data) { V_CHECK_PTR(d); }

// The outcome of create() is not reported here; a caller has to test isNull() to learn that the
// picture was refused.
VImage::VImage(int w, int h, int depth, int numColors, int bitOrder) : VImage()
{
    create(w, h, depth, numColors, bitOrder);
}

VImage::VImage(const char* const xpm[]) : VImage() { velto_read_xpm_lines(nullptr, xpm, *this); }

VImage::VImage(const VImage& image) : d(image.d) { ++d->count; }

VImage& VImage::operator=(const VImage& image)
{
    // The incoming record is counted before the old one is let go. In a self-assignment the count
    // goes from 1 to 2 and back, instead of reaching 0 and deleting the record still in use.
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

void VImage::reset()
{
    // A shared record stays with the other copies; this image takes a fresh one.
    if (--d->count == 0)
        delete d;
    d = new Data;
    V_CHECK_PTR(d);
}

// Replaces whatever the image held, even when it then fails, so false always comes with a null
// image. Pixels start as zero. Depth 1 needs an explicit bit order; at other depths the order is
// ignored.
bool VImage::create(int w, int h, int depth, int numColors, int bitOrder)
{
    reset();
    if (w <= 0 || h <= 0 || depth <= 0 || numColors < 0)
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
    // Sizes are computed wide: a picture whose block does not fit an int is refused.
    const VInt64 bpl = (VInt64(w) * depth + 31) / 32 * 4;
    const VInt64 nbytes = bpl * h;
    const VInt64 blockSize = VInt64(h) * VInt64(sizeof(uchar*)) + nbytes;
    if (nbytes > 0x7fffffff || blockSize > 0x7fffffff)
        return false;
    setColorCount(numColors);
    // setColorCount() returns nothing, so a table that could not be allocated shows as a count
    // that differs from the one requested.
    if (d->numColors != numColors)
        return false;
    auto* block = static_cast<uchar**>(std::calloc(size_t(blockSize), 1));
    if (!block) {
        setColorCount(0);
        return false;
    }
    // h and block must both be set before bits() is called below, because it finds the pixels from
    // them.
    d->w = w;
    d->h = h;
    d->depth = depth;
    d->nbytes = int(nbytes);
    d->bitOrder = bitOrder;
    d->block = block;
    uchar* bits = d->bits();
    for (int i = 0; i < h; ++i)
        block[i] = bits + size_t(i) * size_t(bpl);
    return true;
}

// Makes an independent picture with its own pixels, colour table and text map. A null image yields
// a fresh empty one, and so does a failed allocation.
VImage VImage::copy() const
{
    VImage image;
    if (!d->block)
        return image;
    if (!image.create(d->w, d->h, d->depth, d->numColors, d->bitOrder))
        return VImage();
    std::memcpy(image.d->bits(), d->bits(), size_t(d->nbytes));
    if (d->numColors)
        std::memcpy(image.d->colors, d->colors, size_t(d->numColors) * sizeof(VRgb));
    image.d->alpha = d->alpha;
    image.d->dpmx = d->dpmx;
    image.d->dpmy = d->dpmy;
    image.d->offset = d->offset;
    if (d->text) {
        image.d->text = new VMap<VImageTextKey, VString>(*d->text);
        V_CHECK_PTR(image.d->text);
    }
    return image;
}

// Must come before a write to the record, and pointers obtained earlier from scanLine() or
// pixelData() still refer to the old one afterwards. If the copy cannot be allocated, this image
// becomes null.
void VImage::detach()
{
    if (d->count > 1)
        *this = copy();
}

bool VImage::isNull() const { return d->block == nullptr; }
int VImage::width() const { return d->w; }
int VImage::height() const { return d->h; }
int VImage::depth() const { return d->depth; }
int VImage::colorCount() const { return d->numColors; }
int VImage::byteCount() const { return d->nbytes; }
int VImage::bytesPerLine() const { return d->bytesPerLine(); }
int VImage::bitOrder() const { return d->bitOrder; }
bool VImage::hasAlpha() const { return d->alpha; }
void VImage::setAlpha(bool alpha) { d->alpha = alpha; }
uchar* VImage::pixelData() const { return d->bits(); }
uchar** VImage::lineTable() const { return d->block; }
int VImage::resolutionX() const { return d->dpmx; }
int VImage::resolutionY() const { return d->dpmy; }
void VImage::setResolutionX(int dpm) { d->dpmx = dpm; }
void VImage::setResolutionY(int dpm) { d->dpmy = dpm; }
VPoint VImage::offset() const { return d->offset; }
void VImage::setOffset(const VPoint& offset) { d->offset = offset; }

// The pointer leads straight into the record without detaching, so writing through it changes
// every image that shares it; call detach() first if that is not wanted. A line past the end gives
// a warning and null, and a null image gives null.
uchar* VImage::scanLine(int line) const
{
    if (line >= d->h) {
        velto_image_index_warning("scanLine", line);
        return nullptr;
    }
    return d->block ? d->block[line] : nullptr;
}

VRgb VImage::color(int i) const
{
    // Without a table every index reads as opaque white. With one, an index past its end gives a
    // warning and 0.
    if (!d->colors)
        return 0xffffffffu;
    if (i >= d->numColors) {
        velto_image_index_warning("color", i);
        return 0;
    }
    return d->colors[i];
}

void VImage::setColor(int i, VRgb c)
{
    if (i >= d->numColors) {
        velto_image_index_warning("setColor", i);
        return;
    }
    if (!d->colors)
        return;
    detach();
    d->colors[i] = c;
}

void VImage::setColorCount(int n)
{
    if (n == d->numColors)
        return;
    // Needed before the realloc, which may move or free a table that other images still point to.
    detach();
    if (n <= 0) {
        std::free(d->colors);
        d->colors = nullptr;
        d->numColors = 0;
        return;
    }
    // A table that would not fit an int of bytes counts as one that could not be made.
    auto* table = VInt64(n) * VInt64(sizeof(VRgb)) > 0x7fffffff
                      ? nullptr
                      : static_cast<VRgb*>(std::realloc(d->colors, size_t(n) * sizeof(VRgb)));
    if (!table) {
        // The old table stays only when it could not be replaced; it no longer matches the count asked.
        std::free(d->colors);
        d->colors = nullptr;
        d->numColors = 0;
        return;
    }
    // Growing keeps the existing colours and clears the added entries, since realloc leaves new
    // memory unset.
    for (int i = d->numColors; i < n; ++i)
        table[i] = 0;
    d->colors = table;
    d->numColors = n;
}

// The value is a bit at depth 1, a palette index at depth 8 and a colour at depth 32. Line padding
// is overwritten too.
void VImage::fill(uint pixel)
{
    if (!d->block)
        return;
    detach();
    uchar* bits = d->bits();
    if (d->depth == 1 || d->depth == 8) {
        std::memset(bits, d->depth == 1 ? ((pixel & 1) ? 0xff : 0) : int(pixel & 0xff), size_t(d->nbytes));
        return;
    }
    auto* p = reinterpret_cast<VRgb*>(bits);
    const size_t words = size_t(d->nbytes) / 4;
    // With an alpha channel each pixel keeps its own alpha: filling 0x80112233 with 0xff445566
    // gives 0x80445566.
    for (size_t i = 0; i < words; ++i)
        p[i] = d->alpha ? (p[i] & 0xff000000u) | (pixel & 0xffffffu) : pixel;
}

void VImage::invert(bool keepAlpha)
{
    if (!d->block)
        return;
    detach();
    // At depths 1 and 8 the words hold indices, so these are flipped while the colour table stays
    // as it is: index 3 becomes 252. keepAlpha has an effect at depth 32 alone.
    const VRgb mask = keepAlpha && d->depth == 32 ? 0x00ffffffu : 0xffffffffu;
    auto* p = reinterpret_cast<VRgb*>(d->bits());
    const size_t words = size_t(d->nbytes) / 4;
    for (size_t i = 0; i < words; ++i)
        p[i] ^= mask;
}

bool VImage::isGrayscale() const
{
    if (d->depth == 32) {
        for (int y = 0; y < d->h; ++y) {
            const auto* p = reinterpret_cast<const VRgb*>(d->block[y]);
            for (int x = 0; x < d->w; ++x)
                if (!velto_is_gray(p[x]))
                    return false;
        }
        return true;
    }
    // For palette pictures the whole table is judged, including colours that no pixel uses. An
    // empty table counts as grey, and so does a null image without one.
    for (int i = 0; i < d->numColors; ++i)
        if (!velto_is_gray(d->colors[i]))
            return false;
    return true;
}

int VImage::machineByteOrder()
{
    static const int order = [] {
        int wordSize = 0;
        bool bigEndian = false;
        vSysInfo(&wordSize, &bigEndian);
        return bigEndian ? int(BigEndian) : int(LittleEndian);
    }();
    return order;
}

VString VImage::text(const VImageTextKey& key) const
{
    if (!d->text)
        return VString();
    const VMap<VImageTextKey, VString>& map = *d->text;
    const auto it = map.find(key);
    return it == map.end() ? VString() : it.data();
}

VValueList<VImageTextKey> VImage::textKeys() const
{
    VValueList<VImageTextKey> keys;
    if (d->text) {
        const VMap<VImageTextKey, VString>& map = *d->text;
        for (auto it = map.begin(); it != map.end(); ++it)
            keys.append(it.key());
    }
    return keys;
}

void VImage::setText(const char* key, const char* lang, const VString& text)
{
    detach();
    if (!d->text) {
        d->text = new VMap<VImageTextKey, VString>;
        V_CHECK_PTR(d->text);
    }
    d->text->insert(VImageTextKey(key, lang), text);
}

// Returns a shared copy when the depth already matches and a null image when the conversion fails
// or is not supported. Other results begin with a fresh record, so offset, resolution and texts
// are not carried over.
VImage VImage::convertDepth(int depth, int flags) const
{
    if (!d->block) {
        vWarning("VImage::convertDepth: Image is a null image");
        return VImage();
    }
    if (depth == d->depth)
        return *this;
    VImage result;
    if ((d->depth == 8 || d->depth == 32) && depth == 1) {
        velto_image_mono(*this, result, flags, false);
        return result;
    }
    if (d->depth == 32 && depth == 8) {
        result = convert32To8(*this, flags);
    } else if (d->depth == 1 && depth == 8) {
        if (!result.create(d->w, d->h, 8, 2))
            return VImage();
        // A 1-bit picture may have fewer than two colours; the gaps are filled with white for 0
        // and black for 1, the same pair velto_image_mono assigns.
        result.setColor(0, d->numColors >= 1 ? d->colors[0] : 0xffffffffu);
        result.setColor(1, d->numColors >= 2 ? d->colors[1] : 0xff000000u);
        for (int y = 0; y < d->h; ++y) {
            const uchar* in = d->block[y];
            uchar* out = result.scanLine(y);
            for (int x = 0; x < d->w; ++x)
                out[x] = bitAt(in, x, d->bitOrder) ? 1 : 0;
        }
    } else if ((d->depth == 1 || d->depth == 8) && depth == 32) {
        if (!result.create(d->w, d->h, 32))
            return VImage();
        for (int y = 0; y < d->h; ++y) {
            const uchar* in = d->block[y];
            auto* out = reinterpret_cast<VRgb*>(result.scanLine(y));
            for (int x = 0; x < d->w; ++x)
                out[x] = color(d->depth == 1 ? int(bitAt(in, x, d->bitOrder)) : int(in[x]));
        }
    } else {
        vWarning("VImage::convertDepth: Depth %d not supported", depth);
        return VImage();
    }
    if (!result.isNull())
        result.setAlpha(d->alpha);
    return result;
}

VImage VImage::toBitOrder(int order) const
{
    if (isNull() || d->depth != 1 || (order != BigEndian && order != LittleEndian))
        return VImage();
    if (order == d->bitOrder)
        return *this;
    // Same size and depth give the same line layout, so both blocks hold nbytes bytes and can be
    // flipped in one run, padding included.
    VImage result(d->w, d->h, 1, d->numColors, order);
    if (result.isNull())
        return result;
    const uchar* flip = velto_bit_flip_table();
    const uchar* in = d->bits();
    uchar* out = result.d->bits();
    for (int i = 0; i < d->nbytes; ++i)
        out[i] = flip[in[i]];
    if (d->numColors)
        std::memcpy(result.d->colors, d->colors, size_t(d->numColors) * sizeof(VRgb));
    return result;
}

VImage VImage::alphaMask(int flags) const
{
    if (isNull() || !d->alpha)
        return VImage();
    // 1 alone would ask for nothing but a colour mode: it stands for diffused alpha.
    if (flags == 1)
        flags = AlphaDitherDiffuse;
    // velto_image_mono cannot read packed bits, so a 1-bit picture is widened to palette indices
    // first; its colours keep their alpha on the way.
    const VImage source = d->depth == 1 ? convertDepth(8, flags) : *this;
    VImage mask;
    if (!source.isNull())
        velto_image_mono(source, mask, flags, true);
    return mask;
}
