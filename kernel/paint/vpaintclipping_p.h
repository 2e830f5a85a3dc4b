#ifndef VPAINTCLIPPING_P_H
#define VPAINTCLIPPING_P_H

// The clipping of an immediate repaint: while a widget's paint event is sent outside a paint message, painters
// opened on that widget clip to the region being repainted.

#include <vregion.h>

class VPaintDevice;

/// Keeps a copy of \a region for \a device (replacing one held already).
void velto_set_paint_event_clipping(VPaintDevice* device, const VRegion& region);
/// Forgets the region and the device.
void velto_clear_paint_event_clipping();
/// The region held for \a device, or null.
const VRegion* velto_paint_event_clipping(const VPaintDevice* device);

#endif
