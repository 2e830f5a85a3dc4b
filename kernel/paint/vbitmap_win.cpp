/*
 * Builds pixmaps of depth 1 on top of VPixmap and turns other pictures into them. Assignment from
 * a pixmap chooses its route by the source: null, deeper than one bit, already a bitmap, or one
 * bit deep without the bitmap flag. Deeper sources go through an image and the image assignment.
 */
#include "vpixmap_p.h"

#include <vimage.h>
#include <vwmatrix.h>

VBitmap::VBitmap() : VPixmap(0, 0, 1, true, DefaultOptim) {}

VBitmap::VBitmap(int w, int h, bool clear, Optimization optimization) : VPixmap(w, h, 1, true, optimization)
{
    if (clear)
        fill(color0);
}

VBitmap::VBitmap(const VSize& size, bool clear, Optimization optimization)
    : VBitmap(size.width(), size.height(), clear, optimization)
{}

VBitmap::VBitmap(int w, int h, const uchar* bits, bool xbitmapOrder) : VPixmap(w, h, bits, xbitmapOrder)
{
    data->bitmap = true;
}

VBitmap::VBitmap(const VBitmap& bitmap) : VPixmap(bitmap) {}

VBitmap& VBitmap::operator=(const VBitmap& bitmap)
{
    VPixmap::operator=(bitmap);
    V_ASSERT(data->bitmap);
    return *this;
}

VBitmap& VBitmap::operator=(const VPixmap& pixmap)
{
    if (pixmap.isNull()) {
        VPixmap::operator=(VPixmap(0, 0, 1, true, pixmap.optimization()));
    } else if (pixmap.depth() != 1) {
        *this = pixmap.convertToImage();
    } else if (pixmap.isBitmap()) {
        VPixmap::operator=(pixmap);
    } else {
        // A depth-1 pixmap without the bitmap flag cannot simply be shared, so its picture is
        // drawn into a new bitmap, and its mask is folded into the bits.
        VBitmap bm(pixmap.width(), pixmap.height(), false, pixmap.optimization());
        // Start from color0 so that what the mask leaves out is defined.
        bm.fill(color0);
        VPixmapAccess::copyPicture(pixmap, 0, 0, bm, 0, 0, pixmap.width(), pixmap.height());
        if (const VBitmap* m = pixmap.mask()) {
            // A 0 bit (color1) of the mask keeps the picture; a 1 bit (color0) clears it to color0, a 1 bit.
            int maskOffset = 0;
            int offset = 0;
            HDC maskDC = VPixmapAccess::pictureContext(*m, &maskOffset);
            HDC dc = VPixmapAccess::pictureContext(bm, &offset);
            // SRCPAINT ORs the mask into the picture: picture 0 with mask 1 gives 1, while mask 0
            // leaves the picture bit as it was.
            if (maskDC && dc)
                BitBlt(dc, 0, offset, bm.width(), bm.height(), maskDC, 0, maskOffset, SRCPAINT);
        }
        VPixmap::operator=(bm);
    }
    return *this;
}

VBitmap& VBitmap::operator=(const VImage& image)
{
    convertFromImage(image, 0);
    return *this;
}

VBitmap VBitmap::xForm(const VWMatrix& matrix) const
{
    VPixmap pm = VPixmap::xForm(matrix);
    VBitmap bm;
    VPixmapAccess::data(pm)->bitmap = true;
    // The cast picks the base class assignment, so bm takes the data just flagged as a bitmap
    // without the case selection above.
    static_cast<VPixmap&>(bm) = pm;
    return bm;
}
