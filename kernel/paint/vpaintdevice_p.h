#ifndef VPAINTDEVICE_P_H
#define VPAINTDEVICE_P_H

// What the painter, the block copy and the window procedure may change in a paint device.

#include <vpaintdevice.h>

struct VPaintDeviceAccess {
    static void setHandle(VPaintDevice* device, HDC dc) { device->m_hdc = dc; }
    static int painters(const VPaintDevice* device) { return device->m_painters; }
    /// Registers \a painter as the one working on the device; the count is given back for the check.
    static int attach(VPaintDevice* device, VPainter* painter)
    {
        device->m_painter = painter;
        return ++device->m_painters;
    }
    static void detach(VPaintDevice* device)
    {
        if (device->m_painters > 0)
            --device->m_painters;
        if (device->m_painters == 0)
            device->m_painter = nullptr;
    }
    /// The painter working on the device, or null.
    static VPainter* painter(const VPaintDevice* device) { return device->m_painter; }
};

#endif
