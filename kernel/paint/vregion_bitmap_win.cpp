#include <vbitmap.h>
#include <vimage.h>
#include <vregion.h>

VRegion::VRegion(const VBitmap& bitmap) : VRegion()
{
    if (bitmap.isNull())
        return;
    // The bitmap's own mask would turn the picture into 8 bits: only its bits count.
    const VImage image = bitmap.copy(true).convertToImage();
    if (image.isNull() || image.depth() != 1)
        return;
    *this = fromBits(image.pixelData(), image.bytesPerLine(), image.width(), image.height());
}
