/*
 * Keeps one device and one region copy for the whole program, so a second set replaces the first,
 * whichever device that was for.
 */
#include "vpaintclipping_p.h"

namespace {

struct PaintEventClipping {
    VPaintDevice* device = nullptr;
    VRegion* region = nullptr;
};

PaintEventClipping paintEventClipping;

} // namespace

void velto_set_paint_event_clipping(VPaintDevice* device, const VRegion& region)
{
    // An existing region object is assigned to, so a pointer handed out earlier stays valid and
    // shows the new region.
    if (paintEventClipping.region)
        *paintEventClipping.region = region;
    else
        paintEventClipping.region = new VRegion(region);
    paintEventClipping.device = device;
}

void velto_clear_paint_event_clipping()
{
    delete paintEventClipping.region;
    paintEventClipping.region = nullptr;
    paintEventClipping.device = nullptr;
}

const VRegion* velto_paint_event_clipping(const VPaintDevice* device)
{
    return device && device == paintEventClipping.device ? paintEventClipping.region : nullptr;
}
