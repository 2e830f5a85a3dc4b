/*
 * Makes a transformed copy of a pixmap. Plain scaling by factors that are not negative goes
 * through StretchBlt; rotation, shearing and mirroring read the source into a buffer, look up a
 * source pixel for each target pixel through the inverse matrix, and write the result out. The
 * matrix is first shifted by trueMatrix() so that the result begins near 0, 0. A mask is put
 * through the same transformation and so keeps fitting the picture.
 */
#include "vpixmap_p.h"

#include <vpointarray.h>
#include <vwmatrix.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The largest picture buffer xForm makes; a transformation asking for more gives a null pixmap.
constexpr VInt64 MaxBufferBytes = VInt64(1) << 30;

// Rounds half away from zero; sizes far beyond any buffer stop at 2^40.
VInt64 roundAway(double v)
{
    // Converting a double beyond the range of the integer type is undefined, so the value is
    // limited first.
    const double limit = double(VInt64(1) << 40);
    v = v > limit ? limit : v < -limit ? -limit : v;
    return VInt64(v >= 0 ? v + 0.5 : v - 0.5);
}

// Fixed point with 16 fraction bits: 1.5 becomes 98304. An int holds whole parts of up to 32767
// this way.
int fixed(double v) { return int(roundAway(v * 65536.0)); }

VPixmap nullResult(bool bitmap) { return VPixmapAccess::make(0, 0, 0, bitmap, VPixmap::NormalOptim); }

void setTransformedMask(const VPixmap& source, VPixmap& result, const VWMatrix& matrix)
{
    if (source.selfMask())
        result.setMask(*static_cast<const VBitmap*>(&result));
    else if (const VBitmap* m = source.mask())
        result.setMask(m->xForm(matrix));
}

} // namespace

VWMatrix VPixmap::trueMatrix(const VWMatrix& matrix, int w, int h)
{
    const float e = 0.0001f;
    const double xs[4] = {e, double(w - 1), double(w - 1), e};
    const double ys[4] = {e, e, double(h - 1), double(h - 1)};
    double xmin = 0;
    double ymin = 0;
    for (int i = 0; i < 4; ++i) {
        double x = 0;
        double y = 0;
        matrix.map(xs[i], ys[i], &x, &y);
        // The first corner sets the minimum, so a result lying wholly to the right of or below 0
        // is moved back too.
        if (i == 0 || x < xmin)
            xmin = x;
        if (i == 0 || y < ymin)
            ymin = y;
    }
    VWMatrix m = matrix;
    // Mirroring a width of 10 with m11 = -1 maps the corners to about 0 and -9. Subtracting -9
    // moves the result to 0 to 9.
    m.setMatrix(m.m11(), m.m12(), m.m21(), m.m22(), m.dx() - xmin, m.dy() - ymin);
    return m;
}

VPixmap VPixmap::xForm(const VWMatrix& matrix) const
{
    const int w = width();
    const int h = height();
    if (isNull())
        return copy();
    // Mirroring needs the general path, so negative factors are kept out. Translation plays no
    // part here, and a factor of 0 ends in a null pixmap.
    if (matrix.m12() == 0 && matrix.m21() == 0 && matrix.m11() >= 0 && matrix.m22() >= 0) {
        if (matrix.m11() == 1 && matrix.m22() == 1)
            return *this;
        const VInt64 tw = vAbs(roundAway(matrix.m11() * w));
        const VInt64 th = vAbs(roundAway(matrix.m22() * h));
        // Four bytes for each pixel are assumed, whatever the depth.
        if (tw == 0 || th == 0 || tw * th * 4 > MaxBufferBytes)
            return nullResult(isBitmap());
        VPixmap pm = VPixmapAccess::make(int(tw), int(th), depth(), isBitmap(), NormalOptim);
        int so = 0;
        int to = 0;
        HDC from = VPixmapAccess::pictureContext(*this, &so);
        HDC into = VPixmapAccess::pictureContext(pm, &to);
        if (from && into) {
            SetStretchBltMode(into, COLORONCOLOR);
            StretchBlt(into, 0, to, int(tw), int(th), from, 0, so, w, h, SRCCOPY);
        }
        // The picture is drawn: a later resize must keep it.
        VPixmapAccess::setUninitialised(pm, false);
        setTransformedMask(*this, pm, matrix);
        return pm;
    }

    const VWMatrix mat = trueMatrix(matrix, w, h);
    const VRect bounds = mat.map(VPointArray(VRect(0, 0, w, h))).boundingRect();
    const VInt64 tw = bounds.width();
    const VInt64 th = bounds.height();
    bool invertible = false;
    const VWMatrix inv = mat.invert(&invertible);
    if (tw <= 0 || th <= 0 || !invertible)
        return nullResult(isBitmap());

    // The copying loop knows single bits and whole bytes only, so depths between 1 and 8 are read
    // as 8.
    int bpp = depth();
    if (bpp > 1 && bpp < 8)
        bpp = 8;
    // DIB rows end on 32-bit boundaries: 5 pixels of 24 bits are 120 bits and take 16 bytes.
    const VInt64 sbpl = (VInt64(bpp) * w + 31) / 32 * 4;
    const VInt64 dbpl = (VInt64(bpp) * tw + 31) / 32 * 4;
    if (dbpl * th > MaxBufferBytes || sbpl * h > MaxBufferBytes)
        return nullResult(isBitmap());
    if (bpp != 1 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        vWarning("VPixmap::xForm: Display not supported (bpp=%d)", bpp);
        return nullResult(isBitmap());
    }

    VDibInfo info(w, h, bpp, bpp <= 8 ? 1 << bpp : 0);
    std::vector<uchar> sptr(size_t(sbpl * h));
    {
        // GetDIBits wants a bitmap handle, and a stored picture has none of its own. The scope
        // ends right after the read, so the picture goes back at once.
        const VScopedOwnBitmap own(this);
        if (!GetDIBits(velto_display_dc(), hbm(), 0, UINT(h), sptr.data(), reinterpret_cast<BITMAPINFO*>(&info),
                       DIB_RGB_COLORS))
            return nullResult(isBitmap());
    }

    // Target pixels without a source keep this value. All bits set is white for direct colours and
    // for depth 1, but with a colour table white has to be looked up.
    uchar background = 0xff;
    if (bpp == 8) {
        // The index of white in the table GDI gave.
        for (int i = 0; i < 256; ++i) {
            const RGBQUAD& c = info.colors[i];
            if (c.rgbRed == 255 && c.rgbGreen == 255 && c.rgbBlue == 255) {
                background = uchar(i);
                break;
            }
        }
    }
    std::vector<uchar> dptr(size_t(dbpl * th), background);

    const int m11 = fixed(inv.m11());
    const int m12 = fixed(inv.m12());
    const int m21 = fixed(inv.m21());
    const int m22 = fixed(inv.m22());
    const int dx = fixed(inv.dx());
    const int dy = fixed(inv.dy());
    const uint maxX = uint(w) * 65536u;
    const uint maxY = uint(h) * 65536u;
    const int bytes = bpp / 8;
    for (int line = 0; line < int(th); ++line) {
        // A step down the target adds m21 and m22, a step to the right m11 and m12. With an
        // inverse m11 of 0.5, columns 0 to 3 read source columns 0, 0, 1 and 1.
        int x = dx + line * m21;
        int y = dy + line * m22;
        uchar* out = dptr.data() + size_t(line) * size_t(dbpl);
        for (int col = 0; col < int(tw); ++col, x += m11, y += m12) {
            // As unsigned numbers, negative coordinates become huge, so one comparison catches
            // both ends.
            if (uint(x) >= maxX || uint(y) >= maxY)
                continue;
            const int sx = x >> 16;
            const uchar* in = sptr.data() + size_t(y >> 16) * size_t(sbpl);
            if (bpp == 1) {
                // The target starts with all bits set, so only clear source bits need writing.
                // Column 10 is mask 0x20 in byte 1.
                if (!(in[sx >> 3] & (0x80 >> (sx & 7))))
                    out[col >> 3] = uchar(out[col >> 3] & ~(0x80 >> (col & 7)));
            } else {
                std::memcpy(out + size_t(col) * size_t(bytes), in + size_t(sx) * size_t(bytes), size_t(bytes));
            }
        }
    }

    VPixmap pm = VPixmapAccess::make(int(tw), int(th), depth(), isBitmap(), NormalOptim);
    if (pm.isNull())
        return pm;
    VPixmapAccess::setUninitialised(pm, false);
    int to = 0;
    HDC into = VPixmapAccess::pictureContext(pm, &to);
    // The header is reused for the target's size, with the colour table GetDIBits filled in, so
    // copied indices keep their colours. The negative height marks the rows as top-down.
    info.header.biWidth = int(tw);
    info.header.biHeight = -int(th);
    SetDIBitsToDevice(into, 0, to, DWORD(tw), DWORD(th), 0, 0, 0, UINT(th), dptr.data(),
                      reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    // The mask gets the matrix as it was passed in: having the picture's size, it works out the
    // same shift itself.
    setTransformedMask(*this, pm, matrix);
    return pm;
}
