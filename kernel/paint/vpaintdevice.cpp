#include <vpaintdevice.h>

VPaintDevice::VPaintDevice(uint devFlags) : m_devFlags(ushort(devFlags)) {}

VPaintDevice::~VPaintDevice() = default;

bool VPaintDevice::cmd(int, VPainter*, VPaintCommandParam*) { return false; }

int VPaintDevice::metric(int) const { return 0; }

int VPaintDevice::fontMetric(const VFont&, int, const VString*, int) const { return 0; }

int VPaintDevice::fontInfoQuery() const { return 0; }
