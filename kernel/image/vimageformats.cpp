#include <viodevice.h>

#include "vimageformats_p.h"

// What the format readers share.

VInt64 velto_image_bytes_left(VIODevice* device)
{
    const VInt64 size = device->size();
    // A sequential device's position says nothing about how much of its size is still to come.
    if (device->isSequentialAccess())
        return size > 0 ? size : -1;
    const VInt64 at = device->at();
    return size > at ? size - at : 0;
}

bool velto_image_costs_little(int width, int height, int depth)
{
    if (width <= 0 || height <= 0)
        return true;
    // A line costs its pointer and the work of starting it as much as some bytes of pixels, so that a picture
    // one pixel wide and millions of lines tall is no cheaper than its bytes make it look.
    constexpr VInt64 LineCost = 64;
    const VInt64 bytesPerLine = (VInt64(width) * depth + 31) / 32 * 4;
    return bytesPerLine + LineCost <= AnyPictureBytes / height;
}
