#ifndef VIMAGE_H
#define VIMAGE_H

/// VImage: a device-independent picture of depth 1, 8 (indexes into a colour table) or 32 (VRgb words), with
/// lines 32-bit aligned. Copies share one record until one of them changes.

#include <vcolor.h>
#include <vglobal.h>
#include <vsize.h>

class VImage {
public:
    /// Bit orders of 1-bit images.
    enum Endian { IgnoreEndian = 0, BigEndian = 1, LittleEndian = 2 };
    /// Conversion flags (one int): colour mode in bits 0-1, alpha dithering in bits 2-3, colour dithering in
    /// bits 4-5, and ColorDitherAlways.
    enum ConversionFlags {
        AutoColor = 0,
        MonoOnly = 2,
        ColorOnly = 3,
        AlphaDitherThreshold = 0x00,
        AlphaDitherOrdered = 0x04,
        AlphaDitherDiffuse = 0x08,
        ColorDitherDiffuse = 0x00,
        ColorDitherOrdered = 0x10,
        ColorDitherThreshold = 0x20,
        ColorDitherAlways = 0x40
    };

    /// The null image.
    VImage();
    VImage(int w, int h, int depth, int numColors = 0, int bitOrder = IgnoreEndian);
    VImage(const VImage& image);
    VImage& operator=(const VImage& image);
    ~VImage();

    /// Makes a new, uninitialised picture; false (and a null image) for sizes of 0 or less, a depth other
    /// than 1, 8 and 32, or a 1-bit image without a bit order.
    bool create(int w, int h, int depth, int numColors = 0, int bitOrder = IgnoreEndian);
    /// A deep copy.
    VImage copy() const;
    void detach();

    bool isNull() const;
    int width() const;
    int height() const;
    VSize size() const { return VSize(width(), height()); }
    int depth() const;
    int colorCount() const;
    int byteCount() const;
    int bytesPerLine() const;
    int bitOrder() const;
    bool hasAlpha() const;
    void setAlpha(bool alpha);
    uchar* pixelData() const;
    uchar* scanLine(int line) const;
    VRgb color(int i) const;
    void setColor(int i, VRgb color);
    void setColorCount(int n);
    void fill(uint pixel);

    /// The picture at another depth (1, 8 or 32).
    VImage convertDepth(int depth, int flags = 0) const;
    /// A 1-bit image in the other bit order; a null image for other depths.
    VImage toBitOrder(int order) const;
    /// A 1-bit mask (most significant bit first) whose set bits are the opaque pixels; null without alpha.
    VImage alphaMask(int flags = 0) const;
    /// A 1-bit mask (least significant bit first) whose set bits are the pixels not of the corner colour;
    /// with \a clipTight only background pixels connected to the edge count as background.
    VImage backgroundMask(bool clipTight = true) const;
    /// The picture scaled to \a w x \a h by averaging the source pixels each target pixel covers.
    VImage smoothScaled(int w, int h) const;

private:
    struct Data;
    Data* d;
};

#endif
