/*
 * Gives paint devices their base behaviour: construction demands an application object,
 * destruction cuts off a painter still at work, and the default commands and metrics warn and
 * decline.
 */
#include "vpaintdevice_p.h"
#include "vpainter_p.h"

#include "../application/vapplication_p.h"

VPaintDevice::VPaintDevice(uint devFlags) : m_devFlags(ushort(devFlags))
{
    if (!velto_app)
        vFatal("VPaintDevice: Must construct a VApplication before a VPaintDevice");
}

VPaintDevice::~VPaintDevice()
{
    // VPaintDeviceAccess::attach and detach keep this count, so zero means there is no painter to
    // cut off.
    if (m_painters == 0)
        return;
    vWarning("VPaintDevice: Cannot destroy paint device that is being painted.  Be sure to VPainter::end() painters!");
    // The painter's own end would otherwise write to this device after it is gone.
    if (m_painter)
        VPainterAccess::deviceDestroyed(m_painter);
    m_painters = 0;
    m_painter = nullptr;
}

bool VPaintDevice::cmd(int, VPainter*, VPaintCommandParam*)
{
    vWarning("VPaintDevice::cmd: Device has no command interface");
    return false;
}

int VPaintDevice::metric(int) const
{
    vWarning("VPaintDevice::metrics: Device has no metric information");
    return 0;
}

int VPaintDevice::fontMetric(const VFont&, int, const VString*, int) const { return 0; }

int VPaintDevice::fontInfoQuery() const { return 0; }
