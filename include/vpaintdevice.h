#ifndef VPAINTDEVICE_H
#define VPAINTDEVICE_H

/// VPaintDevice: the base of everything a painter can draw on (widgets, pixmaps, printers).

#include <vglobal.h>
#include <vwindowdefs.h>

class VFont;
class VPainter;
class VString;

/// One slot of a painter command's parameters: an int or a pointer to the command's value.
union VPaintCommandParam {
    int ival;
    const void* ptr;
};

class VPaintDevice {
public:
    /// Device types (the low four bits of devType()); ExternalDevice marks a device that takes painter commands.
    enum DeviceType { Widget = 1, Pixmap = 2, Printer = 3, System = 5, TypeMask = 0x0f, ExternalDevice = 0x10 };
    /// Metric numbers for metric().
    enum Metric {
        MetricWidth = 1,
        MetricHeight = 2,
        MetricWidthMM = 3,
        MetricHeightMM = 4,
        MetricNumColors = 5,
        MetricDepth = 6,
        MetricDpiX = 7,
        MetricDpiY = 8
    };

    virtual ~VPaintDevice();
    VPaintDevice(const VPaintDevice&) = delete;
    VPaintDevice& operator=(const VPaintDevice&) = delete;

    /// The device type word: one of DeviceType, with ExternalDevice for devices that take painter commands.
    int devType() const { return m_devFlags; }
    bool isExtDev() const { return m_devFlags & ExternalDevice; }
    /// True while a painter is begun on the device.
    bool paintingActive() const { return m_painters != 0; }
    /// The device context of the device, or null while it has none.
    HDC handle() const { return m_hdc; }

protected:
    explicit VPaintDevice(uint devFlags);

    /// Receives painter command \a command with its parameters; true lets the painter go on. The base gives false.
    virtual bool cmd(int command, VPainter* painter, VPaintCommandParam* parameters);
    /// The device's metric \a metric (see Metric); the base gives 0.
    virtual int metric(int metric) const;
    /// For devices that size fonts themselves; the base gives 0.
    virtual int fontMetric(const VFont& font, int id, const VString* text = nullptr, int length = 0) const;
    /// For devices that describe fonts themselves; the base gives 0.
    virtual int fontInfoQuery() const;

    HDC m_hdc = nullptr;
    ushort m_devFlags;
    ushort m_painters = 0;

    friend class VPainter;
    friend struct VPaintDeviceAccess;
};

#endif
