/*
 * Converts pixmaps to images and back through GDI's device-independent bitmaps. Reading picks an
 * image depth, fetches pixels and colours with GetDIBits, then works the mask into the image's
 * alpha. Writing first brings the image to a depth that suits the pixmap, then reuses or replaces
 * the pixmap, draws the pixels and finally sets a mask from the source image's alpha.
 */
#include "vpixmap_p.h"

#include <vimage.h>

#include <cstring>
#include <vector>

namespace {

// The header for the pixels of \a image, with room for its colours.
VDibInfo headerFor(const VImage& image)
{
    return VDibInfo(image.width(), image.height(), image.depth(), image.colorCount(), image.byteCount());
}

// RGBQUAD carries no alpha, so the colour is made opaque: red 0x12, green 0x34 and blue 0x56 give
// 0xff123456.
VRgb fromQuad(const RGBQUAD& q) { return 0xff000000u | VRgb(q.rgbRed) << 16 | VRgb(q.rgbGreen) << 8 | VRgb(q.rgbBlue); }

// Bits are read most significant first: x = 10 lies in byte 1 and is shifted down by 5, which
// tests 0x20.
bool maskBit(const VImage& mask, int x, int y) { return (mask.scanLine(y)[x >> 3] >> (7 - (x & 7))) & 1; }

// The index used for transparent pixels: the first that no pixel uses, else the least used.
int transparentIndex(const VImage& image)
{
    std::vector<int> uses(256, 0);
    const uchar* p = image.pixelData();
    for (int i = 0; i < image.byteCount(); ++i)
        ++uses[p[i]];
    int best = 0;
    for (int i = 0; i < 256; ++i) {
        if (uses[size_t(i)] == 0)
            return i;
        if (uses[size_t(i)] < uses[size_t(best)])
            best = i;
    }
    return best;
}

void applyMask(VImage* image, const VBitmap& mask)
{
    const VImage bits = mask.convertToImage();
    // A null mask or one of another size leaves the image as it was, without alpha.
    if (bits.isNull() || bits.width() != image->width() || bits.height() != image->height())
        return;
    image->setAlpha(true);
    if (image->depth() == 8) {
        const int index = transparentIndex(*image);
        // Only the alpha is cleared, so 0xff123456 becomes 0x00123456; the pixels outside the mask
        // are then pointed at this entry.
        image->setColor(index, image->color(index) & 0x00ffffffu);
        for (int y = 0; y < image->height(); ++y) {
            uchar* line = image->scanLine(y);
            for (int x = 0; x < image->width(); ++x) {
                if (!maskBit(bits, x, y))
                    line[x] = uchar(index);
            }
        }
    } else if (image->depth() == 32) {
        for (int y = 0; y < image->height(); ++y) {
            auto* line = reinterpret_cast<VRgb*>(image->scanLine(y));
            for (int x = 0; x < image->width(); ++x)
                line[x] = (line[x] & 0x00ffffffu) | (maskBit(bits, x, y) ? 0xff000000u : 0);
        }
    }
}

} // namespace

VImage VPixmap::convertToImage() const
{
    if (isNull()) {
        vWarning("VPixmap::convertToImage: Cannot convert a null pixmap");
        return VImage();
    }
    const int d = depth();
    int imageDepth = 32;
    int colors = 0;
    // A 1-bit picture with a mask is read at 8 bits, since two colours leave no index free for
    // transparency. Depths above 8 stay at 32 with no colour table.
    if ((d > 1 && d <= 8) || (d == 1 && data->mask)) {
        imageDepth = 8;
        colors = 256;
    } else if (d == 1) {
        imageDepth = 1;
        colors = 2;
    }
    VImage image;
    if (!image.create(width(), height(), imageDepth, colors, VImage::BigEndian))
        return VImage();
    VDibInfo info = headerFor(image);
    {
        const VScopedOwnBitmap own(this);
        if (!GetDIBits(velto_display_dc(), data->picture.bitmap(), 0, UINT(height()), image.pixelData(),
                       reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS))
            return VImage();
    }
    // GetDIBits has filled the colour table in info by now; at 32 bits colors is 0 and the loop
    // does nothing.
    for (int i = 0; i < colors; ++i)
        image.setColor(i, fromQuad(info.colors[i]));
    if (data->mask) {
        applyMask(&image, *data->mask);
    } else if (imageDepth == 1) {
        // GDI's set bit is white; the image's bit 1 is the former bit 0 with its colour.
        uchar* p = image.pixelData();
        for (int i = 0; i < image.byteCount(); ++i)
            p[i] = uchar(~p[i]);
        // Inverting the bits and swapping the two colours cancel out on screen: a byte 0xa0
        // becomes 0x5f, yet each pixel keeps its colour.
        const VRgb c0 = image.color(0);
        image.setColor(0, image.color(1));
        image.setColor(1, c0);
    }
    return image;
}

VImage& VImage::operator=(const VPixmap& pixmap) { return *this = pixmap.convertToImage(); }

bool VPixmap::convertFromImage(const VImage& img, ColorMode mode)
{
    const int flags = mode == Color ? VImage::ColorOnly : mode == Mono ? VImage::MonoOnly : VImage::AutoColor;
    return convertFromImage(img, flags);
}

bool VPixmap::convertFromImage(const VImage& img, int flags)
{
    if (img.isNull()) {
        vWarning("VPixmap::convertFromImage: Cannot convert a null image");
        return false;
    }
    const int colorMode = flags & 3;
    const int displayDepth = defaultDepth();
    // The conversions below work on this copy; img stays untouched because its alpha is needed at
    // the end.
    VImage image = img;
    if (displayDepth == 1 || data->bitmap || colorMode == VImage::MonoOnly) {
        if (image.depth() != 1)
            image = image.convertDepth(1, flags);
        // X bitmaps and background masks come least significant bit first.
        image = image.toBitOrder(VImage::BigEndian);
    } else if (image.depth() > 8 && displayDepth <= 8) {
        // Dithering is only a default here: if either bit of 0xc0 is already set, the caller's
        // flags stand.
        if ((flags & 0xc0) == 0)
            flags |= VImage::ColorDitherAlways;
        image = image.convertDepth(8, flags);
    } else if (image.depth() == 1) {
        // Black and white may come in either order. Such an image stays at 1 bit unless ColorOnly
        // is asked for; other 1-bit images go to 8 bits to keep their colours.
        const bool blackAndWhite =
            image.colorCount() == 2 && ((image.color(0) == 0xff000000u && image.color(1) == 0xffffffffu) ||
                                        (image.color(0) == 0xffffffffu && image.color(1) == 0xff000000u));
        if (colorMode == VImage::ColorOnly || !blackAndWhite)
            image = image.convertDepth(8, flags);
        else
            image = image.toBitOrder(VImage::BigEndian);
    }
    if (image.isNull())
        return false;

    const int w = image.width();
    const int h = image.height();
    const bool mono = image.depth() == 1;
    // A pixmap of the right size and kind is reused, detached first so that others sharing its
    // data keep their picture. Otherwise a new one takes over, with the old bitmap flag and
    // optimization.
    if (w == width() && h == height() && mono == (depth() == 1)) {
        detach();
        setMask(VBitmap());
    } else {
        VPixmap pm(w, h, mono ? 1 : -1, data->bitmap, Optimization(data->optimization));
        if (pm.isNull())
            return false;
        *this = pm;
    }
    VDibInfo info = headerFor(image);
    info.header.biClrImportant = DWORD(image.colorCount());
    info.setColors(image);
    // pictureContext may report where the picture starts in its context, and that value becomes
    // the destination y when drawing.
    int offset = 0;
    HDC dc = VPixmapAccess::pictureContext(*this, &offset);
    if (!dc)
        return false;
    SetDIBitsToDevice(dc, 0, offset, DWORD(w), DWORD(h), 0, 0, 0, UINT(h), image.pixelData(),
                      reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    data->uninitialised = false;
    // The mask comes last, since the reuse path above clears it, and from img because image may
    // have lost its alpha in conversion.
    if (img.hasAlpha()) {
        VBitmap m;
        if (m.convertFromImage(img.alphaMask(flags), flags))
            setMask(m);
    }
    return true;
}

// Works on an image copy and returns the mask without setting it on this pixmap.
VBitmap VPixmap::createHeuristicMask(bool clipTight) const
{
    VBitmap m;
    m = convertToImage().backgroundMask(clipTight);
    return m;
}
