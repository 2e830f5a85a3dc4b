#ifndef VBITMAP_H
#define VBITMAP_H

/// VBitmap: a pixmap of depth 1, used as mask, stencil and cursor shape. color0 clears a pixel and color1
/// sets it.

#include <vpixmap.h>

class VBitmap : public VPixmap {
public:
    /// The null bitmap.
    VBitmap();
    /// A bitmap all color0 when \a clear is true, else of undefined contents.
    VBitmap(int w, int h, bool clear = false, Optimization optimization = DefaultOptim);
    VBitmap(const VSize& size, bool clear = false, Optimization optimization = DefaultOptim);
    /// A bitmap from packed rows of bits, each row starting on a byte; a set bit is color1. \a xbitmapOrder
    /// reads the least significant bit of each byte first, as X bitmap files store them.
    VBitmap(int w, int h, const uchar* bits, bool xbitmapOrder = false);
    VBitmap(const VBitmap& bitmap);

    VBitmap& operator=(const VBitmap& bitmap);
    /// A monochrome form of \a pixmap: shared when it is a bitmap, else drawn through its mask or converted.
    VBitmap& operator=(const VPixmap& pixmap);
    /// A monochrome form of \a image.
    VBitmap& operator=(const VImage& image);

    /// The bitmap under \a matrix (see VPixmap::xForm).
    VBitmap xForm(const VWMatrix& matrix) const;
};

#endif
