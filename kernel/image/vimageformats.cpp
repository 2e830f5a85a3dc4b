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
