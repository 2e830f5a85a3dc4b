// Cursors drawn from a bitmap and a mask.

#include "vcursor_p.h"

#include <vbitmap.h>
#include <vcolor.h>
#include <vcursor.h>
#include <vimage.h>

namespace {

// The picture of a bitmap as a 1-bit image, most significant bit leftmost, and whether its colour 1 is the
// lighter one (then a set bit means white, and the bits are read the other way round).
struct Bits {
    VImage image;
    bool inverted = false;

    explicit Bits(const VBitmap& bitmap)
    {
        image = bitmap.convertToImage();
        if (image.depth() != 1)
            image = image.convertDepth(1);
        if (image.bitOrder() != VImage::BigEndian)
            image = image.toBitOrder(VImage::BigEndian);
        inverted = image.colorCount() >= 2 && vGray(image.color(1)) > vGray(image.color(0));
    }

    bool at(int x, int y) const
    {
        const bool set = image.scanLine(y)[x / 8] & (0x80 >> (x % 8));
        return set != inverted;
    }
};

} // namespace

VCursor::VCursor(const VBitmap& bitmap, const VBitmap& mask, int hotX, int hotY) : d(nullptr)
{
    initializeStandard();
    const bool valid = !bitmap.isNull() && bitmap.depth() == 1 && mask.depth() == 1 && bitmap.width() == mask.width() &&
                       bitmap.height() == mask.height();
    if (!valid) {
        vWarning("VCursor: Cannot create bitmap cursor; invalid bitmap(s)");
        *this = arrowCursor;
        return;
    }
    const Bits b(bitmap);
    const Bits m(mask);
    VCursorData* data = velto_new_cursor_data(BitmapCursor);
    const int w = bitmap.width();
    const int h = bitmap.height();
    data->hotSpot = VPoint(hotX < 0 ? w / 2 : hotX, hotY < 0 ? h / 2 : hotY);
    // Inside the mask a set bitmap pixel is black and a clear one white; outside, a set one inverts the screen.
    data->planes = VCursorPlanes(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inMask = m.at(x, y);
            const bool set = b.at(x, y);
            if (inMask)
                data->planes.set(x, y, set ? VCursorPlanes::Black : VCursorPlanes::White);
            else if (set)
                data->planes.set(x, y, VCursorPlanes::Inverted);
        }
    }
    velto_adopt_cursor_data(*this, data);
}
