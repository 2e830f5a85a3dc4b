#ifndef VPAINTER_H
#define VPAINTER_H

#include <vbrush.h>
#include <vcolor.h>
#include <vfont.h>
#include <vobjectdefs.h>
#include <vpaintdevice.h>
#include <vpen.h>
#include <vpoint.h>
#include <vpointarray.h>
#include <vrect.h>
#include <vregion.h>
#include <vstring.h>
#include <vwindowdefs.h>
#include <vwmatrix.h>

#include <memory>
#include <vector>

class VFontInfo;
class VFontMetrics;
class VPixmap;
class VWidget;
struct VPainterAccess;
struct VPainterState;

/// Whether text and patterns paint their background.
enum BGMode { TransparentMode = 0, OpaqueMode = 1 };

/// Text flags besides the alignment ones of Alignment; all of them combine in drawText's \a tf. Plain ints, so
/// that they mix with the alignment values.
inline constexpr int SingleLine = 0x0040; ///< line feeds count as blanks
inline constexpr int DontClip = 0x0080;   ///< the text is not clipped to its rectangle
inline constexpr int ExpandTabs = 0x0100; ///< tab characters move to the next tab stop
inline constexpr int ShowPrefix = 0x0200; ///< '&' underlines the next character; "&&" shows one '&'
inline constexpr int DontPrint = 0x1000;  ///< measure only, draw nothing

/// Draws on a VPaintDevice between begin() and end(): lines, shapes, pixmaps and text, with a pen, a brush,
/// a font, a raster operation, clipping in device coordinates, and two transformations (window to
/// viewport, and a world matrix). An external device (the printer) receives each operation as a command
/// first.
class VPainter {
public:
    VPainter();
    /// Begins at once on \a device.
    explicit VPainter(const VPaintDevice* device);
    /// Begins at once on \a device with the pen colour, background and font of \a copyAttributes.
    VPainter(const VPaintDevice* device, const VWidget* copyAttributes);
    VPainter(const VPainter&) = delete;
    VPainter& operator=(const VPainter&) = delete;
    /// Ends an active painter.
    ~VPainter();

    /// Binds the painter to \a device. False, with a warning, for a null device, a device that another
    /// painter works on, an already active painter or a null pixmap.
    bool begin(const VPaintDevice* device);
    /// begin(), then takes the foreground colour (as a solid pen), background colour and font of \a copyAttributes.
    bool begin(const VPaintDevice* device, const VWidget* copyAttributes);
    /// Releases the device; false when the painter was not active.
    bool end();
    bool isActive() const { return (m_flags & IsActive) != 0; }
    /// The device being painted, or null.
    VPaintDevice* device() const { return m_device; }
    /// The device context the painter draws on, or null.
    HDC handle() const { return m_dc; }

    /// Pushes font, pen, brush, background, raster operation, brush origin, transformations, clipping and
    /// tab settings; restore() pops them.
    void save();
    void restore();

    /// Measures of the current font, bound to this painter until it ends.
    VFontMetrics fontMetrics() const;
    VFontInfo fontInfo() const;

    const VFont& font() const { return m_font; }
    void setFont(const VFont& font);
    const VPen& pen() const { return m_pen; }
    void setPen(const VPen& pen);
    /// A black pen of width 0 in \a style.
    void setPen(PenStyle style);
    /// A solid pen of width 0 in \a color.
    void setPen(const VColor& color);
    const VBrush& brush() const { return m_brush; }
    void setBrush(const VBrush& brush);
    /// A black brush of \a style.
    void setBrush(BrushStyle style);
    /// A solid brush of \a color.
    void setBrush(const VColor& color);
    /// The brush origin, in device coordinates.
    VPoint brushOrigin() const { return VPoint(m_brushOriginX, m_brushOriginY); }
    void setBrushOrigin(int x, int y);
    void setBrushOrigin(const VPoint& p) { setBrushOrigin(p.x(), p.y()); }

    const VColor& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const VColor& color);
    BGMode backgroundMode() const { return BGMode(m_backgroundMode); }
    void setBackgroundMode(BGMode mode);
    RasterOp rasterOp() const { return RasterOp(m_rasterOp); }
    void setRasterOp(RasterOp rop);

    /// Tab stops every \a distance pixels; 0 is eight times the width of 'x'.
    int tabStops() const { return m_tabStops; }
    void setTabStops(int distance);
    /// Tab positions in pixels, ending with a 0 entry; copied. Null for none.
    int* tabArray() const { return m_tabArray; }
    void setTabArray(int* tabs);

    bool hasViewXForm() const { return (m_flags & ViewXForm) != 0; }
    bool hasWorldXForm() const { return (m_flags & WorldXForm) != 0; }
    void setViewXForm(bool on);
    void setWorldXForm(bool on);
    /// The logical rectangle that maps onto the viewport.
    VRect window() const;
    void setWindow(const VRect& r) { setWindow(r.left(), r.top(), r.width(), r.height()); }
    void setWindow(int x, int y, int w, int h);
    VRect viewport() const;
    void setViewport(const VRect& r) { setViewport(r.left(), r.top(), r.width(), r.height()); }
    void setViewport(int x, int y, int w, int h);
    const VWMatrix& worldMatrix() const { return m_worldMatrix; }
    /// With \a combine, \a m is applied before the current matrix.
    void setWorldMatrix(const VWMatrix& m, bool combine = false);
    void saveWorldMatrix();
    void restoreWorldMatrix();
    void translate(double dx, double dy);
    void scale(double sx, double sy);

    bool hasClipping() const { return (m_flags & ClipOn) != 0; }
    void setClipping(bool on);
    /// The clip region, in device coordinates (it is not transformed).
    const VRegion& clipRegion() const { return m_clipRegion; }
    void setClipRect(const VRect& r);
    void setClipRect(int x, int y, int w, int h) { setClipRect(VRect(x, y, w, h)); }
    /// Selects \a region and switches clipping on.
    void setClipRegion(const VRegion& region);

    void drawPoint(int x, int y);
    void drawPoint(const VPoint& p) { drawPoint(p.x(), p.y()); }
    /// A negative \a npoints reaches the end of the array.
    void drawPoints(const VPointArray& points, int index = 0, int npoints = -1);
    /// Both end points are drawn.
    void drawLine(int x1, int y1, int x2, int y2);
    void drawLine(const VPoint& p1, const VPoint& p2) { drawLine(p1.x(), p1.y(), p2.x(), p2.y()); }
    /// Outline with the pen, inside with the brush; negative sizes extend left and up.
    void drawRect(int x, int y, int w, int h);
    void drawRect(const VRect& r);
    /// The platform's dotted focus rectangle.
    void drawWinFocusRect(int x, int y, int w, int h);
    /// As above; \a background is not used.
    void drawWinFocusRect(int x, int y, int w, int h, const VColor& background);
    void drawWinFocusRect(const VRect& r);
    void drawWinFocusRect(const VRect& r, const VColor& background);
    void drawEllipse(int x, int y, int w, int h);
    void drawEllipse(const VRect& r) { drawEllipse(r.left(), r.top(), r.width(), r.height()); }
    /// Lines between consecutive pairs of points; a negative \a nlines draws every pair from \a index.
    void drawLineSegments(const VPointArray& points, int index = 0, int nlines = -1);
    /// The last point is drawn.
    void drawPolyline(const VPointArray& points, int index = 0, int npoints = -1);
    /// Filled with the brush by the winding rule (\a winding) or the alternating one.
    void drawPolygon(const VPointArray& points, bool winding = false, int index = 0, int npoints = -1);
    /// The part (sx, sy, sw, sh) of \a pixmap at (x, y); negative sizes reach the pixmap's edge. The
    /// pixmap's mask leaves transparent pixels alone.
    void drawPixmap(int x, int y, const VPixmap& pixmap, int sx = 0, int sy = 0, int sw = -1, int sh = -1);
    void drawPixmap(const VPoint& p, const VPixmap& pixmap);
    /// Fills (x, y, w, h) with copies of \a pixmap, the first one taken from (sx, sy) of it.
    void drawTiledPixmap(int x, int y, int w, int h, const VPixmap& pixmap, int sx = 0, int sy = 0);
    void drawTiledPixmap(const VRect& r, const VPixmap& pixmap);
    void drawTiledPixmap(const VRect& r, const VPixmap& pixmap, const VPoint& offset);

    /// Fills without an outline; pen and brush stay as they were.
    void fillRect(int x, int y, int w, int h, const VBrush& brush);
    void fillRect(const VRect& r, const VBrush& brush);
    /// Fills with the background colour.
    void eraseRect(int x, int y, int w, int h);
    void eraseRect(const VRect& r);

    /// One line of text with its baseline at y; a negative \a len draws the whole string.
    void drawText(int x, int y, const VString& text, int len = -1);
    void drawText(const VPoint& p, const VString& text, int len = -1) { drawText(p.x(), p.y(), text, len); }
    /// Text laid out in (x, y, w, h) by the alignment and text flags \a tf. \a brect receives the
    /// rectangle the text covers. \a internal, when given, receives a block (owned by the caller, freed with
    /// delete[]) that later calls with the same rectangle size, flags and length reuse.
    void drawText(int x, int y, int w, int h, int tf, const VString& text, int len = -1, VRect* brect = nullptr,
                  char** internal = nullptr);
    void drawText(const VRect& r, int tf, const VString& text, int len = -1, VRect* brect = nullptr,
                  char** internal = nullptr);
    /// The rectangle that drawText would cover, drawing nothing.
    VRect boundingRect(int x, int y, int w, int h, int tf, const VString& text, int len = -1,
                       char** internal = nullptr);
    VRect boundingRect(const VRect& r, int tf, const VString& text, int len = -1, char** internal = nullptr);

private:
    friend struct VPainterAccess;

    // Flag bits of m_flags.
    enum : uint {
        IsActive = 0x1,
        ExternalDevice = 0x2,
        IsStartingUp = 0x4,
        ViewXForm = 0x10,
        WorldXForm = 0x20,
        ClipOn = 0x40,
        DirtyFont = 0x200,
        RGBColor = 0x1000,
        FontMetricsBound = 0x2000,
        FontInfoBound = 0x4000,
        BegunInConstructor = 0x8000,
        VolatileDC = 0x20000
    };

    // Bits of m_gdiFlags.
    enum : uint { PatternOfPixmap = 0x1, MonochromeBrush = 0x2, OwnFont = 0x4 };

    bool testFlags(uint bits) const { return (m_flags & bits) != 0; }
    void setFlags(uint bits) { m_flags |= bits; }
    void clearFlags(uint bits) { m_flags &= ~bits; }
    void setFlags(uint bits, bool on) { on ? setFlags(bits) : clearFlags(bits); }

    void init();
    void initPlatform();
    bool openDevice(VPaintDevice* device, bool reinit);
    void startDrawingState(const VPaintDevice* device);
    void updateFont();
    void updatePen();
    void updateBrush();
    void updateXForm();
    void releasePen();
    void releaseBrush();
    void releaseFont();
    void deviceDestroyed();
    void unbindFontObjects();
    uint gdiColor(const VColor& color) const;
    void selectClip();
    void nativeXForm(bool enable);
    bool sendCommand(int command, VPaintCommandParam* params);
    /// Sends a shape's rectangle to an external device; false when the painter stops there.
    bool sendShape(int command, int x, int y, int w, int h);
    /// Sends a shape's rectangle to an external device, maps and normalises it; false when nothing is left to draw.
    bool prepareRect(int command, int* x, int* y, int* w, int* h);

    // Mapping from logical to device coordinates (the combined matrix).
    void map(int x, int y, int* rx, int* ry) const;
    void map(int x, int y, int w, int h, int* rx, int* ry, int* rw, int* rh) const;
    VRect xForm(const VRect& r) const;
    VPointArray xForm(const VPointArray& a) const;
    VPointArray xForm(const VPointArray& a, int index, int npoints) const;

    void drawPolyInternal(const VPointArray& points);
    void drawTextTransformed(int x, int y, const VString& text, int len);
    bool thinSolidPen() const;

    uint m_flags = IsStartingUp;
    VPaintDevice* m_device = nullptr;
    VColor m_backgroundColor;
    uchar m_backgroundMode = TransparentMode;
    uchar m_rasterOp = CopyROP;
    int m_brushOriginX = 0;
    int m_brushOriginY = 0;
    VFont m_font;
    VPen m_pen;
    VBrush m_brush;
    VRegion m_clipRegion;
    int m_tabStops = 0;
    int* m_tabArray = nullptr;
    int m_tabArrayLength = 0;
    int m_windowX = 0, m_windowY = 0, m_windowWidth = 0, m_windowHeight = 0;
    int m_viewportX = 0, m_viewportY = 0, m_viewportWidth = 0, m_viewportHeight = 0;
    VWMatrix m_worldMatrix;
    VWMatrix m_combinedMatrix;
    // How m_combinedMatrix moves points: not at all, by an offset, by scaling along the axes, or with a rotation, shear
    // or mirroring as well. Each kind includes the ones before it.
    enum TransformKind { TransformNone, TransformTranslate, TransformScale, TransformRotateShear };
    int m_transformKind = TransformNone;
    std::unique_ptr<std::vector<VPainterState>> m_stateStack;
    std::vector<VWMatrix> m_worldMatrixStack;

    // The GDI side.
    HDC m_dc = nullptr;
    HPEN m_penHandle = nullptr;
    HBRUSH m_brushHandle = nullptr;
    HBITMAP m_brushBitmap = nullptr;
    HFONT m_fontHandle = nullptr;
    HPALETTE m_oldPalette = nullptr;
    uint m_gdiFlags = 0;
    void* m_penRef = nullptr;
    void* m_brushRef = nullptr;
};

#endif
