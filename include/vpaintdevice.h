#ifndef VPAINTDEVICE_H
#define VPAINTDEVICE_H

#include <vglobal.h>
#include <vwindowdefs.h>

class VBrush;
class VColor;
class VFont;
class VImage;
class VPainter;
class VPen;
class VPixmap;
class VPoint;
class VPointArray;
class VRect;
class VRegion;
class VString;
class VWMatrix;

/// How a block copy or a drawing operation combines the source S with the destination D.
enum RasterOp {
    CopyROP = 0,    ///< S
    OrROP = 1,      ///< S or D
    XorROP = 2,     ///< S xor D
    NotAndROP = 3,  ///< D and not S
    NotCopyROP = 4, ///< not S
    NotOrROP = 5,   ///< D or not S
    NotXorROP = 6,  ///< not (S xor D)
    AndROP = 7,     ///< S and D
    NotROP = 8,     ///< not D
    ClearROP = 9,   ///< 0
    SetROP = 10,    ///< 1
    NopROP = 11,    ///< D
    AndNotROP = 12, ///< S and not D
    OrNotROP = 13,  ///< S or not D
    NandROP = 14,   ///< not (S and D)
    NorROP = 15,    ///< not (S or D)
    LastROP = NorROP
};

/// One slot of a painter command's parameters: an int or a pointer to the value the command is about.
/// The number and meaning of the slots are fixed per command (see VPaintDevice::Command).
union VPaintCommandParam {
    int ival;
    const int* ivec;
    const VPoint* point;
    const VRect* rect;
    const VPointArray* ptarr;
    const VPixmap* pixmap;
    const VImage* image;
    const VString* str;
    const VColor* color;
    const VFont* font;
    const VPen* pen;
    const VBrush* brush;
    const VRegion* rgn;
    const VWMatrix* matrix;
};

/// The base of everything a VPainter draws on: widgets, pixmaps, bitmaps, the printer and the system
/// device. It holds the device's drawing context, its type and the count of painters working on it.
/// An external device (the printer) receives every painter operation as a command through cmd() before
/// the painter draws it.
class VPaintDevice {
public:
    /// The device types (low four bits of the type word), and the flag of a device that takes painter
    /// commands through cmd().
    enum DeviceType {
        Widget = 1,
        Pixmap = 2,
        Printer = 3,
        /// No class of the toolkit has this type; painters on it measure text with the font alone.
        Measure = 4,
        System = 5,
        TypeMask = 0x0f,
        ExternalDevice = 0x10
    };

    /// The numbers of metric().
    enum Metric {
        MetricWidth = 1,     ///< width in pixels
        MetricHeight = 2,    ///< height in pixels
        MetricWidthMM = 3,   ///< width in millimetres
        MetricHeightMM = 4,  ///< height in millimetres
        MetricNumColors = 5, ///< number of colours
        MetricDepth = 6,     ///< bits per pixel
        MetricDpiX = 7,      ///< horizontal dots per inch
        MetricDpiY = 8       ///< vertical dots per inch
    };

    /// The commands an external device receives, with their parameter slots.
    enum Command {
        CmdDrawPoint = 1,          ///< point
        CmdDrawLine = 4,           ///< first point, second point
        CmdDrawRect = 5,           ///< rectangle
        CmdDrawEllipse = 7,        ///< rectangle
        CmdDrawLineSegments = 11,  ///< point array
        CmdDrawPolyline = 12,      ///< point array
        CmdDrawPolygon = 13,       ///< point array, winding flag
        CmdDrawPixmap = 17,        ///< point, pixmap
        CmdDrawImage = 18,         ///< point, image
        CmdDrawText = 19,          ///< point, string (already cut to its length)
        CmdDrawTextFormatted = 20, ///< rectangle, text flags, string
        CmdBegin = 30,
        CmdEnd = 31,
        CmdSave = 32,
        CmdRestore = 33,
        CmdSetBackgroundColor = 40, ///< colour
        CmdSetBackgroundMode = 41,  ///< mode
        CmdSetRasterOp = 42,        ///< raster operation
        CmdSetBrushOrigin = 43,     ///< point
        CmdSetFont = 45,            ///< font
        CmdSetPen = 46,             ///< pen
        CmdSetBrush = 47,           ///< brush
        CmdSetTabStops = 48,        ///< distance
        CmdSetTabArray = 49,        ///< entry count, int array
        CmdSetViewXForm = 51,       ///< on/off
        CmdSetWindow = 52,          ///< rectangle
        CmdSetViewport = 53,        ///< rectangle
        CmdSetWorldXForm = 54,      ///< on/off
        CmdSetWorldMatrix = 55,     ///< matrix, combine flag
        CmdSetClip = 60,            ///< on/off
        CmdSetClipRegion = 61       ///< region
    };

    VPaintDevice(const VPaintDevice&) = delete;
    VPaintDevice& operator=(const VPaintDevice&) = delete;
    /// Destroying a device that is being painted warns, and leaves its painter inactive.
    virtual ~VPaintDevice();

    /// The whole type word: device type and the external flag.
    uint deviceFlags() const { return m_devFlags; }
    /// The device type (DeviceType).
    int devType() const { return int(m_devFlags & TypeMask); }
    /// True for a device that takes painter commands.
    bool isExtDev() const { return (m_devFlags & ExternalDevice) != 0; }
    /// True while a painter is begun on the device.
    bool paintingActive() const { return m_painters != 0; }
    /// The device's drawing context, or null when it has none now.
    HDC handle() const { return m_hdc; }

    /// Takes a painter command; true asks the painter to go on and draw it itself. The base warns and
    /// answers false.
    virtual bool cmd(int command, VPainter* painter, VPaintCommandParam* params);
    /// Answers one of the Metric numbers; the base warns and answers 0.
    virtual int metric(int m) const;
    /// For devices that size fonts themselves; the base answers 0.
    virtual int fontMetric(const VFont& font, int id, const VString* text = nullptr, int len = 0) const;
    /// The base answers 0.
    virtual int fontInfoQuery() const;

protected:
    /// \a devFlags is the type word (DeviceType, or ExternalDevice). An application object must exist.
    explicit VPaintDevice(uint devFlags);

    HDC m_hdc = nullptr;

private:
    friend class VPainter;
    friend struct VPaintDeviceAccess;

    ushort m_devFlags;
    ushort m_painters = 0;
    VPainter* m_painter = nullptr;
};

/// Copies the rectangle (sx, sy, sw, sh) of \a src to (dx, dy) of \a dst with the raster operation \a rop.
/// A negative \a sw or \a sh reaches the source's right or bottom edge. A pixmap source with a mask leaves
/// the destination alone where the mask is transparent, unless \a ignoreMask is set.
void bitBlt(VPaintDevice* dst, int dx, int dy, const VPaintDevice* src, int sx = 0, int sy = 0, int sw = -1,
            int sh = -1, RasterOp rop = CopyROP, bool ignoreMask = false);

/// Asks one device for its metrics.
class VPaintDeviceMetrics {
public:
    explicit VPaintDeviceMetrics(const VPaintDevice* device) : m_device(device) {}

    int width() const { return m_device->metric(VPaintDevice::MetricWidth); }
    int height() const { return m_device->metric(VPaintDevice::MetricHeight); }
    int widthMM() const { return m_device->metric(VPaintDevice::MetricWidthMM); }
    int heightMM() const { return m_device->metric(VPaintDevice::MetricHeightMM); }
    int numColors() const { return m_device->metric(VPaintDevice::MetricNumColors); }
    int depth() const { return m_device->metric(VPaintDevice::MetricDepth); }
    int logicalDpiX() const { return m_device->metric(VPaintDevice::MetricDpiX); }
    int logicalDpiY() const { return m_device->metric(VPaintDevice::MetricDpiY); }

private:
    const VPaintDevice* m_device;
};

#endif
