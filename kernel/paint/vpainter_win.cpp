// The painter on a GDI device context: begin and end, the context's pen, brush, font, colours, mode,
// raster operation, brush origin and clip region, and the process-wide caches of solid pens and brushes.

#include "vgdi_p.h"
#include "../../tools/win/vntgdi_p.h"
#include "vpaintdevice_p.h"
#include "vpainter_p.h"

#include "../font/vfont_p.h"
#include "../font/vplatformfont_p.h"

#include "../../tools/win/vwincalls_p.h"
#include "../../tools/win/vwinsystem_p.h"

#include <vbrush.h>
#include <vprinter.h>
#include <vwidget.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

HPEN stockNullPen = nullptr;
HBRUSH stockNullBrush = nullptr;
HFONT stockSystemFont = nullptr;

// The window and viewport of a device that gives no size of its own.
constexpr int UnknownDeviceExtent = 1024;

// One cached solid pen or brush.
struct CacheEntry {
    VGdiObject<HGDIOBJ> handle;
    COLORREF color = 0;
    int use = 0;  // painters holding it now
    int hits = 0; // look-ups that found it
};

constexpr int CacheBuckets = 29;
constexpr int CacheSlots = 4;
constexpr int CacheSize = CacheBuckets * CacheSlots;

// Slots with more hits move forward in their bucket; the table holds the order, the entries stay put.
struct Cache {
    CacheEntry entries[CacheSize];
    CacheEntry* table[CacheSize];
    Cache()
    {
        for (int i = 0; i < CacheSize; ++i)
            table[i] = &entries[i];
    }
};

std::unique_ptr<Cache> penCache;
std::unique_ptr<Cache> brushCache;

// Stands for the stock null pen and null brush, which are never deleted.
CacheEntry placeholder;

// The painters between begin and end, whose contexts may hold a font that the font system is about to delete.
std::vector<VPainter*> activePainters;

struct PaintEventClip {
    VPaintDevice* device = nullptr;
    std::unique_ptr<VRegion> region;
};
PaintEventClip paintEventClip;

constexpr int mixModes[16] = {
    R2_COPYPEN, R2_MERGEPEN, R2_XORPEN, R2_MASKNOTPEN, R2_NOTCOPYPEN, R2_MERGENOTPEN, R2_NOTXORPEN,  R2_MASKPEN,
    R2_NOT,     R2_BLACK,    R2_WHITE,  R2_NOP,        R2_MASKPENNOT, R2_MERGEPENNOT, R2_NOTMASKPEN, R2_NOTMERGEPEN};

void createCaches()
{
    if (!penCache)
        penCache = std::make_unique<Cache>();
    if (!brushCache)
        brushCache = std::make_unique<Cache>();
}

VGdiObject<HGDIOBJ> createSolid(COLORREF color, bool pen)
{
    return VGdiObject<HGDIOBJ>(pen ? HGDIOBJ(CreatePen(PS_SOLID, 0, color)) : HGDIOBJ(CreateSolidBrush(color)));
}

// Finds or makes the solid object of \a color for the painter drawing on \a dc; null when the colour's bucket is
// full of objects in use.
CacheEntry* cacheLookup(COLORREF color, Cache& cache, bool pen, HDC dc)
{
    CacheEntry** bucket = cache.table + int(color % CacheBuckets) * CacheSlots;
    for (int i = 0; i < CacheSlots; ++i) {
        CacheEntry* e = bucket[i];
        if (e->handle && e->color == color) {
            ++e->use;
            ++e->hits;
            if (i > 0 && e->hits > bucket[i - 1]->hits)
                std::swap(bucket[i], bucket[i - 1]);
            return e;
        }
        if (!e->handle) {
            e->handle = createSolid(color, pen);
            e->color = color;
            e->use = 1;
            e->hits = 1;
            return e;
        }
    }
    CacheEntry* last = bucket[CacheSlots - 1];
    if (last->use != 0)
        return nullptr;
    // The object making room may be the one this painter has just given back and still has selected. Windows does
    // not delete a selected object, which would leak it, so the stock one takes its place first.
    SelectObject(dc, pen ? HGDIOBJ(stockNullPen) : HGDIOBJ(stockNullBrush));
    // The old object is deleted before its successor is made, so that the process holds one object fewer at the
    // peak; on Windows 95 and 98 every one of them comes out of a small heap that all programs share.
    last->handle = VGdiObject<HGDIOBJ>();
    last->handle = createSolid(color, pen);
    last->color = color;
    last->use = 1;
    last->hits = 1;
    std::swap(bucket[CacheSlots - 1], bucket[CacheSlots - 2]);
    return last;
}

void releaseEntry(void* ref)
{
    auto* e = static_cast<CacheEntry*>(ref);
    if (e && e != &placeholder && e->use > 0)
        --e->use;
}

// The context a widget is painted through: the one of the paint event under way, the whole window's (its origin at
// the client area's corner) for a widget that paints its frame too, or the client area's.
HDC widgetDC(VWidget* w)
{
    if (w->testWState(VWidget::StateInPaint) && w->handle())
        return w->handle();
    if (!w->testWFlags(VWidget::FlagPaintWholeWindow))
        return GetDC(w->winId());
    HDC dc = GetWindowDC(w->winId());
    if (w->isTopLevel()) {
        RECT frame;
        GetWindowRect(w->winId(), &frame);
        POINT client = {0, 0};
        ClientToScreen(w->winId(), &client);
        SetWindowOrgEx(dc, frame.left - client.x, frame.top - client.y, nullptr);
    }
    return dc;
}

// Gives \a dc back as the painter found it: the stock objects in place of the painter's own, which Windows does not
// delete while they are selected, and no clip or brush origin of the painter's for the next painter, fill or copy.
void handBackContext(HDC dc)
{
    SelectObject(dc, stockNullPen);
    SelectObject(dc, stockNullBrush);
    SelectObject(dc, stockSystemFont);
    SelectClipRgn(dc, nullptr);
    SetBrushOrgEx(dc, 0, 0, nullptr);
}

} // namespace

void velto_painter_init()
{
    stockNullPen = static_cast<HPEN>(GetStockObject(NULL_PEN));
    stockNullBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    stockSystemFont = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    createCaches();
}

void velto_painter_cleanup()
{
    penCache.reset();
    brushCache.reset();
}

void velto_set_paint_event_clipping(VPaintDevice* device, const VRegion& region)
{
    if (paintEventClip.region)
        *paintEventClip.region = region;
    else
        paintEventClip.region = std::make_unique<VRegion>(region);
    paintEventClip.device = device;
}

void velto_clear_paint_event_clipping()
{
    paintEventClip.region.reset();
    paintEventClip.device = nullptr;
}

uint VPainter::gdiColor(const VColor& color) const
{
    if (testFlags(RGBColor))
        return RGB(color.red(), color.green(), color.blue());
    return color.pixel();
}

// ---- Begin and end ------------------------------------------------------------------------------------

bool VPainter::begin(const VPaintDevice* constDevice)
{
    if (isActive()) {
        vWarning("VPainter::begin: Painter is already active.\n\tYou must end() the painter before a second begin()");
        return false;
    }
    if (!constDevice) {
        vWarning("VPainter::begin: Paint device cannot be null");
        return false;
    }
    auto* device = const_cast<VPaintDevice*>(constDevice);
    if (VPaintDeviceAccess::painters(device) != 0) {
        vWarning("VPainter::begin: Another VPainter is already painting this device;\n\tA paint device can only "
                 "be painted by one VPainter at a time");
        return false;
    }
    if (!stockNullPen)
        velto_painter_init();

    const bool reinit = m_flags != IsStartingUp;
    m_flags = IsActive;
    if (device->isExtDev())
        setFlags(ExternalDevice);
    const int type = device->devType();
    m_device = device;
    m_dc = nullptr;
    m_oldPalette = nullptr;

    if (testFlags(ExternalDevice)) {
        if (!sendCommand(VPaintDevice::CmdBegin, nullptr)) {
            m_device = nullptr;
            m_flags = 0;
            return false;
        }
        if (m_tabStops)
            setTabStops(m_tabStops);
        if (m_tabArray)
            setTabArray(m_tabArray);
    }

    if (VPaintDeviceAccess::attach(device, this) != 1)
        velto_assert_failed("pdev->painters==1", __FILE__, __LINE__);
    activePainters.push_back(this);

    m_brushOriginX = m_brushOriginY = 0;
    if (reinit) {
        m_backgroundMode = TransparentMode;
        m_rasterOp = CopyROP;
        m_worldMatrix = VWMatrix();
        m_combinedMatrix = VWMatrix();
        m_transformKind = TransformNone;
        if (type != VPaintDevice::Widget) {
            m_font = VFont();
            m_pen = VPen();
            m_brush = VBrush();
            m_backgroundColor = white;
        }
    }
    m_windowX = m_windowY = m_viewportX = m_viewportY = 0;
    m_windowWidth = 0;

    if (!openDevice(device, reinit))
        return false;
    if (testFlags(ExternalDevice)) {
        m_windowWidth = m_viewportWidth = device->metric(VPaintDevice::MetricWidth);
        m_windowHeight = m_viewportHeight = device->metric(VPaintDevice::MetricHeight);
    }
    if (m_windowWidth == 0) {
        m_windowWidth = m_windowHeight = UnknownDeviceExtent;
        m_viewportWidth = m_viewportHeight = UnknownDeviceExtent;
    }

    startDrawingState(device);
    return true;
}

// Gives the context the painter's background, raster operation and text alignment, selects its pen and brush, and
// clips to the paint event under way on \a device; an external device without a context hears the same as
// commands. The font is selected when first drawn with.
void VPainter::startDrawingState(const VPaintDevice* device)
{
    if (testFlags(ExternalDevice) && !m_dc) {
        setBackgroundColor(m_backgroundColor);
        setBackgroundMode(TransparentMode);
        setRasterOp(CopyROP);
    }
    if (m_dc) {
        SetBkColor(m_dc, gdiColor(m_backgroundColor));
        SetBkMode(m_dc, TRANSPARENT);
        SetROP2(m_dc, R2_COPYPEN);
        SetTextAlign(m_dc, TA_BASELINE);
        SetStretchBltMode(m_dc, COLORONCOLOR);
    }
    updatePen();
    updateBrush();
    if (m_dc && paintEventClip.device == device && paintEventClip.region)
        SelectClipRgn(m_dc, paintEventClip.region->handle());
    setFlags(DirtyFont);
}

// Takes the device's context and the window and viewport of its size, each kind of device its own way. False for
// a null pixmap, which ends the painter.
bool VPainter::openDevice(VPaintDevice* device, bool reinit)
{
    switch (device->devType()) {
    case VPaintDevice::Widget: {
        auto* w = static_cast<VWidget*>(device);
        m_font = w->font();
        m_pen = VPen(w->foregroundColor());
        if (reinit)
            m_brush = VBrush();
        m_backgroundColor = w->backgroundColor();
        m_windowWidth = m_viewportWidth = w->width();
        m_windowHeight = m_viewportHeight = w->height();
        m_dc = widgetDC(w);
        VPaintDeviceAccess::setHandle(device, m_dc);
        break;
    }
    case VPaintDevice::Pixmap: {
        if (device->metric(VPaintDevice::MetricWidth) == 0) {
            vWarning("VPainter::begin: Cannot paint null pixmap");
            end();
            return false;
        }
        velto_pixmap_prepare_paint(device);
        m_dc = device->handle();
        m_windowWidth = m_viewportWidth = device->metric(VPaintDevice::MetricWidth);
        m_windowHeight = m_viewportHeight = device->metric(VPaintDevice::MetricHeight);
        if (device->metric(VPaintDevice::MetricDepth) == 1) {
            m_backgroundColor = color0;
            m_pen.setColor(color1);
        }
        break;
    }
    case VPaintDevice::Printer:
        m_dc = device->handle();
        setFlags(RGBColor);
        if (!VWin::keepsPrinterContextAcrossPages())
            setFlags(VolatileDC);
        break;
    case VPaintDevice::System:
        m_dc = device->handle();
        if (m_dc) {
            SIZE extent;
            GetWindowExtEx(m_dc, &extent);
            m_windowWidth = m_viewportWidth = extent.cx;
            m_windowHeight = m_viewportHeight = extent.cy;
        }
        break;
    default:
        break;
    }
    return true;
}

void VPainter::releasePen()
{
    releaseEntry(m_penRef);
    if (!m_penRef && m_penHandle)
        DeleteObject(m_penHandle);
    m_penRef = nullptr;
    m_penHandle = nullptr;
}

void VPainter::releaseBrush()
{
    releaseEntry(m_brushRef);
    if (!m_brushRef && m_brushHandle) {
        DeleteObject(m_brushHandle);
        if (m_brushBitmap && !(m_gdiFlags & PatternOfPixmap))
            DeleteObject(m_brushBitmap);
    }
    m_brushRef = nullptr;
    m_brushHandle = nullptr;
    m_brushBitmap = nullptr;
    m_gdiFlags &= ~(PatternOfPixmap | MonochromeBrush);
}

void VPainter::releaseFont()
{
    std::erase(activePainters, this);
    if ((m_gdiFlags & OwnFont) && m_fontHandle)
        DeleteObject(m_fontHandle);
    m_gdiFlags &= ~OwnFont;
    m_fontHandle = nullptr;
}

bool VPainter::end()
{
    if (!isActive()) {
        vWarning("VPainter::end: Missing begin() or begin() failed");
        return false;
    }
    unbindFontObjects();
    if (m_dc)
        handBackContext(m_dc);
    releasePen();
    releaseBrush();
    releaseFont();

    bool ok = true;
    if (testFlags(ExternalDevice))
        ok = sendCommand(VPaintDevice::CmdEnd, nullptr);

    switch (m_device->devType()) {
    case VPaintDevice::Widget: {
        auto* w = static_cast<VWidget*>(m_device);
        if (!w->testWState(VWidget::StateInPaint) || m_dc != m_device->handle()) {
            if (m_dc)
                ReleaseDC(w->winId(), m_dc);
            VPaintDeviceAccess::setHandle(m_device, nullptr);
        }
        break;
    }
    case VPaintDevice::Pixmap:
        velto_pixmap_painter_ended(m_device);
        break;
    default:
        break;
    }
    m_flags = 0;
    VPaintDeviceAccess::detach(m_device);
    m_device = nullptr;
    m_dc = nullptr;
    return ok;
}

void VPainter::deviceDestroyed()
{
    // The device is being destroyed: give back what we own without touching it. Windows would not delete our
    // objects while they are selected into a context that lives on. One the device borrowed does, and gets the stock
    // objects back here. A pixmap's lives on while a copy shares the picture, and the pixmap gave the stock objects
    // back itself before it let go of the picture. The rest are gone: a pixmap's that no copy held and a printer's
    // were deleted, which let go of everything selected, and a window's is the window's no more. Such a handle may
    // by now name another program's context (on Windows 95 and 98 all programs' contexts share one heap), so
    // nothing is selected into it here.
    unbindFontObjects();
    if (m_dc && m_device->devType() == VPaintDevice::System)
        handBackContext(m_dc);
    releasePen();
    releaseBrush();
    releaseFont();
    m_flags = 0;
    m_device = nullptr;
    m_dc = nullptr;
}

// ---- Attributes on the context ------------------------------------------------------------------------

void VPainter::setBackgroundColor(const VColor& color)
{
    if (!isActive()) {
        vWarning("VPainter::setBackgroundColor: Call begin() first");
        return;
    }
    m_backgroundColor = color;
    if (testFlags(ExternalDevice)) {
        VPaintCommandParam param[1];
        param[0].color = &m_backgroundColor;
        if (!sendCommand(VPaintDevice::CmdSetBackgroundColor, param) || !m_dc)
            return;
    }
    if (m_dc)
        SetBkColor(m_dc, gdiColor(color));
}

void VPainter::setBackgroundMode(BGMode mode)
{
    if (!isActive()) {
        vWarning("VPainter::setBackgroundMode: Call begin() first");
        return;
    }
    if (mode != TransparentMode && mode != OpaqueMode) {
        vWarning("VPainter::setBackgroundMode: Invalid mode");
        return;
    }
    m_backgroundMode = uchar(mode);
    if (testFlags(ExternalDevice)) {
        VPaintCommandParam param[1];
        param[0].ival = mode;
        if (!sendCommand(VPaintDevice::CmdSetBackgroundMode, param) || !m_dc)
            return;
    }
    if (m_dc)
        SetBkMode(m_dc, mode == OpaqueMode ? OPAQUE : TRANSPARENT);
}

void VPainter::setRasterOp(RasterOp rop)
{
    if (!isActive()) {
        vWarning("VPainter::setRasterOp: Call begin() first");
        return;
    }
    if (uint(rop) > uint(LastROP)) {
        vWarning("VPainter::setRasterOp: Invalid ROP code");
        return;
    }
    m_rasterOp = uchar(rop);
    if (testFlags(ExternalDevice)) {
        VPaintCommandParam param[1];
        param[0].ival = rop;
        if (!sendCommand(VPaintDevice::CmdSetRasterOp, param) || !m_dc)
            return;
    }
    if (m_dc)
        SetROP2(m_dc, mixModes[rop]);
}

void VPainter::setBrushOrigin(int x, int y)
{
    if (!isActive()) {
        vWarning("VPainter::setBrushOrigin: Call begin() first");
        return;
    }
    m_brushOriginX = x;
    m_brushOriginY = y;
    if (testFlags(ExternalDevice)) {
        const VPoint p(x, y);
        VPaintCommandParam param[1];
        param[0].point = &p;
        if (!sendCommand(VPaintDevice::CmdSetBrushOrigin, param) || !m_dc)
            return;
    }
    if (m_dc)
        SetBrushOrgEx(m_dc, x, y, nullptr);
}

void VPainter::setFont(const VFont& font)
{
    if (!isActive())
        vWarning("VPainter::setFont: Will be reset by begin()");
    if (font != m_font || testFlags(VolatileDC)) {
        m_font = font;
        setFlags(DirtyFont);
    }
}

void VPainter::setClipping(bool on)
{
    if (!isActive()) {
        vWarning("VPainter::setClipping: Will be reset by begin()");
        return;
    }
    if (on == hasClipping())
        return;
    setFlags(ClipOn, on);
    if (testFlags(ExternalDevice)) {
        VPaintCommandParam param[1];
        param[0].ival = on;
        if (!sendCommand(VPaintDevice::CmdSetClip, param) || !m_dc)
            return;
    }
    if (m_dc)
        selectClip();
}

void VPainter::selectClip()
{
    const bool eventDevice = paintEventClip.device == m_device && paintEventClip.region;
    if (!hasClipping()) {
        SelectClipRgn(m_dc, eventDevice ? paintEventClip.region->handle() : nullptr);
        return;
    }
    VRegion region = m_clipRegion;
    if (eventDevice)
        region = region.intersect(*paintEventClip.region);
    if (m_device->devType() == VPaintDevice::Printer && static_cast<const VPrinter*>(m_device)->fullPage()) {
        // Full-page coordinates start at the paper's corner, the context's at the printable area's.
        region = region.copy();
        region.translate(-GetDeviceCaps(m_dc, PHYSICALOFFSETX), -GetDeviceCaps(m_dc, PHYSICALOFFSETY));
    }
    if (region.isNull()) {
        // A null region clips everything away, not nothing.
        VGdiObject<HRGN> empty(CreateRectRgn(0, 0, 0, 0));
        SelectClipRgn(m_dc, empty.get());
        return;
    }
    SelectClipRgn(m_dc, region.handle());
}

void VPainter::setClipRect(const VRect& r) { setClipRegion(VRegion(r)); }

void VPainter::setClipRegion(const VRegion& region)
{
    if (!isActive())
        vWarning("VPainter::setClipRegion: Will be reset by begin()");
    m_clipRegion = region;
    if (isActive() && testFlags(ExternalDevice)) {
        VPaintCommandParam param[1];
        param[0].rgn = &m_clipRegion;
        if (!sendCommand(VPaintDevice::CmdSetClipRegion, param))
            return;
    }
    clearFlags(ClipOn);
    setClipping(true);
}

// ---- Pen, brush and font ------------------------------------------------------------------------------

void VPainter::updatePen()
{
    if (testFlags(ExternalDevice)) {
        VPaintCommandParam param[1];
        param[0].pen = &m_pen;
        if (!sendCommand(VPaintDevice::CmdSetPen, param) || !m_dc)
            return;
    }
    if (!m_dc)
        return;
    const COLORREF color = gdiColor(m_pen.color());
    // A private pen is deleted only once its successor is selected.
    const auto previous = VGdiObject<HPEN>::orNone(m_penRef ? nullptr : m_penHandle);
    releaseEntry(m_penRef);
    m_penRef = nullptr;
    m_penHandle = nullptr;

    const int style = m_pen.style();
    if (style == NoPen) {
        m_penHandle = stockNullPen;
        m_penRef = &placeholder;
    } else {
        if (style == SolidLine && m_pen.width() == 0) {
            createCaches();
            if (CacheEntry* e = cacheLookup(color, *penCache, true, m_dc)) {
                m_penHandle = static_cast<HPEN>(e->handle.get());
                m_penRef = e;
            }
        }
        if (!m_penHandle) {
            int gdiStyle = PS_SOLID;
            switch (style) {
            case SolidLine:
                gdiStyle = PS_SOLID;
                break;
            case DashLine:
                gdiStyle = PS_DASH;
                break;
            case DotLine:
                gdiStyle = PS_DOT;
                break;
            case DashDotLine:
                gdiStyle = PS_DASHDOT;
                break;
            case DashDotDotLine:
                gdiStyle = PS_DASHDOTDOT;
                break;
            default:
                vWarning("VPainter::updatePen: Invalid pen style");
                break;
            }
            if (VWin::hasStyledGeometricPens() && m_pen.width() != 0) {
                const int cap = m_pen.capStyle() == SquareCap  ? PS_ENDCAP_SQUARE
                                : m_pen.capStyle() == RoundCap ? PS_ENDCAP_ROUND
                                                               : PS_ENDCAP_FLAT;
                const int join = m_pen.joinStyle() == BevelJoin   ? PS_JOIN_BEVEL
                                 : m_pen.joinStyle() == RoundJoin ? PS_JOIN_ROUND
                                                                  : PS_JOIN_MITER;
                LOGBRUSH lb = {BS_SOLID, color, 0};
                m_penHandle = ExtCreatePen(PS_GEOMETRIC | gdiStyle | cap | join, m_pen.width(), &lb, 0, nullptr);
            } else {
                m_penHandle = CreatePen(gdiStyle, int(m_pen.width()), color);
            }
        }
    }
    SetTextColor(m_dc, color);
    SelectObject(m_dc, m_penHandle);
}

void VPainter::updateBrush()
{
    if (testFlags(ExternalDevice)) {
        VPaintCommandParam param[1];
        param[0].brush = &m_brush;
        if (!sendCommand(VPaintDevice::CmdSetBrush, param) || !m_dc)
            return;
    }
    if (!m_dc)
        return;
    const COLORREF color = gdiColor(m_brush.color());
    // The old private brush and its own pattern go once the new brush is selected.
    const auto previous = VGdiObject<HBRUSH>::orNone(m_brushRef ? nullptr : m_brushHandle);
    const auto previousPattern =
        VGdiObject<HBITMAP>::orNone(!m_brushRef && !(m_gdiFlags & PatternOfPixmap) ? m_brushBitmap : nullptr);
    releaseEntry(m_brushRef);
    m_brushRef = nullptr;
    m_brushHandle = nullptr;
    m_brushBitmap = nullptr;
    m_gdiFlags &= ~(PatternOfPixmap | MonochromeBrush);

    const int style = m_brush.style();
    if (style == NoBrush) {
        m_brushHandle = stockNullBrush;
        m_brushRef = &placeholder;
    } else if (style == SolidPattern) {
        createCaches();
        if (CacheEntry* e = cacheLookup(color, *brushCache, false, m_dc)) {
            m_brushHandle = static_cast<HBRUSH>(e->handle.get());
            m_brushRef = e;
        } else {
            m_brushHandle = CreateSolidBrush(color);
        }
    } else if (style >= Dense1Pattern && style <= Dense7Pattern) {
        const uchar* rows = velto_dense_pattern(BrushStyle(style));
        WORD bits[8];
        for (int i = 0; i < 8; ++i)
            bits[i] = WORD(rows[i]);
        m_brushBitmap = CreateBitmap(8, 8, 1, 1, bits);
        m_gdiFlags |= MonochromeBrush;
        m_brushHandle = CreatePatternBrush(m_brushBitmap);
    } else if (style == CustomPattern) {
        int depth = 0;
        HBITMAP bitmap = velto_brush_pattern_bitmap(m_brush, &depth);
        if (bitmap) {
            m_brushBitmap = bitmap;
            m_gdiFlags |= PatternOfPixmap;
            if (depth == 1)
                m_gdiFlags |= MonochromeBrush;
            m_brushHandle = CreatePatternBrush(bitmap);
        } else {
            // A pattern brush without a pattern fills nothing.
            m_brushHandle = stockNullBrush;
            m_brushRef = &placeholder;
        }
    } else {
        int hatch = HS_HORIZONTAL;
        switch (style) {
        case VerPattern:
            hatch = HS_VERTICAL;
            break;
        case CrossPattern:
            hatch = HS_CROSS;
            break;
        case BDiagPattern:
            hatch = HS_BDIAGONAL;
            break;
        case FDiagPattern:
            hatch = HS_FDIAGONAL;
            break;
        case DiagCrossPattern:
            hatch = HS_DIAGCROSS;
            break;
        default:
            break;
        }
        m_brushHandle = CreateHatchBrush(hatch, color);
    }
    SelectObject(m_dc, m_brushHandle);
}

void VPainter::updateFont()
{
    clearFlags(DirtyFont);
    if (testFlags(ExternalDevice)) {
        VPaintCommandParam param[1];
        param[0].font = &m_font;
        if (!sendCommand(VPaintDevice::CmdSetFont, param) || !m_dc)
            return;
    }
    if (!m_dc)
        return;
    HFONT font = nullptr;
    bool owned = false;
    if (m_device->devType() == VPaintDevice::Printer) {
        const bool screenResolution =
            hasViewXForm() && (m_windowWidth != m_device->metric(VPaintDevice::MetricWidth) ||
                               m_windowHeight != m_device->metric(VPaintDevice::MetricHeight) ||
                               m_viewportWidth != m_device->metric(VPaintDevice::MetricWidth) ||
                               m_viewportHeight != m_device->metric(VPaintDevice::MetricHeight));
        bool stock = false;
        font = velto_font_create_handle(m_font, &stock, m_dc, screenResolution);
        owned = !stock;
    } else {
        font = m_font.handle();
    }
    const auto previous = VGdiObject<HFONT>::orNone((m_gdiFlags & OwnFont) ? m_fontHandle : nullptr);
    SelectObject(m_dc, font);
    m_fontHandle = font;
    m_gdiFlags = owned ? (m_gdiFlags | OwnFont) : (m_gdiFlags & ~OwnFont);
}

void VPainterAccess::letGoOfFont(VPainter* p, HFONT font)
{
    if (p->m_fontHandle != font || !p->m_dc)
        return;
    SelectObject(p->m_dc, stockSystemFont);
    p->m_fontHandle = nullptr;
    p->setFlags(VPainter::DirtyFont);
}

void VPainterAccess::handBack(VPainter* p)
{
    if (p->m_dc)
        handBackContext(p->m_dc);
}

void velto_painter_font_deleting(HFONT font)
{
    for (VPainter* painter : activePainters)
        VPainterAccess::letGoOfFont(painter, font);
}

HDC velto_painter_font_dc(const VPainter* painter)
{
    if (!painter->isActive())
        return nullptr;
    VPainterAccess::applyFont(const_cast<VPainter*>(painter));
    return painter->handle();
}

void VPainter::nativeXForm(bool enable)
{
    if (enable) {
        const XFORM x = {FLOAT(m_combinedMatrix.m11()), FLOAT(m_combinedMatrix.m12()), FLOAT(m_combinedMatrix.m21()),
                         FLOAT(m_combinedMatrix.m22()), FLOAT(m_combinedMatrix.dx()),  FLOAT(m_combinedMatrix.dy())};
        velto_gdi_set_world_transform(m_dc, &x);
    } else {
        velto_gdi_set_world_transform(m_dc, nullptr);
    }
}
