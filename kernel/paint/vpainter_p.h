#ifndef VPAINTER_P_H
#define VPAINTER_P_H

// The painter's private seams: its saved state, what font metrics, pixmaps and the window procedure may
// reach in it, the text-layout routine, and the process-wide set-up of its GDI caches.

#include <vpainter.h>

#include <vector>

class VFontMetrics;

/// One saved painter state (VPainter::save).
struct VPainterState {
    VFont font;
    VPen pen;
    VBrush brush;
    VColor backgroundColor;
    uchar backgroundMode = 0;
    uchar rasterOp = 0;
    VPoint brushOrigin;
    VRect window;
    VRect viewport;
    VWMatrix worldMatrix;
    bool viewXForm = false;
    bool worldXForm = false;
    VRegion clipRegion;
    bool clipping = false;
    int tabStops = 0;
    std::vector<int> tabArray; // with its final 0, empty when there was no array
    std::vector<VWMatrix> worldMatrixStack;
};

struct VPainterAccess {
    /// Selects a pending font; then the painter's context holds the current font.
    static void applyFont(VPainter* p)
    {
        if (p->testFlags(VPainter::DirtyFont))
            p->updateFont();
    }
    /// The pen colour of the painter working on the destination of a block copy.
    static VColor penColor(const VPainter* p) { return p->m_pen.color(); }
    static const VWMatrix& combinedMatrix(const VPainter* p) { return p->m_combinedMatrix; }
    /// Whether the combined matrix turns, shears or mirrors, so that rectangles stop being rectangles.
    static bool rotatesOrShears(const VPainter* p) { return p->m_transformKind == VPainter::TransformRotateShear; }
    static void deviceDestroyed(VPainter* p) { p->deviceDestroyed(); }
    /// Gives \a p's context the stock objects back in place of the painter's own, for a device about to let go of a
    /// context that may outlive it; the painter's own are then free to be deleted when the device is gone.
    static void handBack(VPainter* p);
    /// Takes \a font out of \a p's context when it is selected there; the painter selects its font again before it
    /// next draws text.
    static void letGoOfFont(VPainter* p, HFONT font);
    /// \a point in device coordinates, rounded as the painter's own drawing rounds.
    static VPoint mapPoint(const VPainter* p, const VPoint& point)
    {
        int x, y;
        p->map(point.x(), point.y(), &x, &y);
        return VPoint(x, y);
    }
    static void mapRect(const VPainter* p, const VRect& r, VRect* result) { *result = p->xForm(r); }
    static VRect mapRect(const VPainter* p, const VRect& r) { return p->xForm(r); }
    /// Puts \a region back as the clip region without selecting it.
    static void setClipRegionQuietly(VPainter* p, const VRegion& region) { p->m_clipRegion = region; }
};

/// Called before the font system deletes \a font, which Windows refuses while it is selected: every painter that has
/// it selected lets go of it.
void velto_painter_font_deleting(HFONT font);

/// Lays out \a len characters of \a text (negative: all) in (x, y, w, h) by the text flags \a tf, with the
/// tab settings given, measuring through \a fm. \a brect receives the covered rectangle. With a painter and
/// without DontPrint the text is drawn. \a internal reuses or receives an encoded layout block.
void velto_format_text(const VFontMetrics& fm, int x, int y, int w, int h, int tf, const VString& text, int len,
                       VRect* brect, int tabstops, int* tabarray, int tabarraylen, char** internal, VPainter* painter);

/// What the painter needs of pixmaps: before a painter begins on \a pixmap (detaching it from its copies and
/// taking it out of shared storage), and after it ends.
void velto_pixmap_prepare_paint(VPaintDevice* pixmap);
void velto_pixmap_painter_ended(VPaintDevice* pixmap);
/// The bitmap of a pattern brush's pixmap and its depth, or null for a brush without a usable pattern. The
/// bitmap belongs to the pixmap.
HBITMAP velto_brush_pattern_bitmap(const VBrush& brush, int* depth);

/// Where a block copy reads a pixmap's pixels: the context (the pixmap's own, or its shared storage's), the
/// row of its cell in that storage, and its mask.
struct VBltSource {
    HDC dc = nullptr;
    int yOffset = 0;
    HBITMAP mask = nullptr; ///< null without a mask, or when the mask is ignored
    bool selfMask = false;  ///< the pixmap is its own mask (and the mask is not ignored)
};
VBltSource velto_pixmap_blt_source(const VPaintDevice* pixmap, bool ignoreMask);
/// Detaches a pixmap that a block copy writes to from its copies.
void velto_pixmap_prepare_copy(VPaintDevice* pixmap);
/// A block copy onto an external device being painted: the source as a pixmap, in command 17.
void velto_blt_to_external(VPaintDevice* dst, int dx, int dy, const VPaintDevice* src, int sx, int sy, int sw, int sh);
/// The masked copy of Windows 95 and 98, which have no MaskBlt.
void velto_masked_copy_9x(HDC dst, int dx, int dy, const VPaintDevice* src, HDC srcDC, int sx, int sy, int sw, int sh,
                          HBITMAP mask);

/// Called once by the platform start-up and clean-up: the stock objects and the pen and brush caches.
void velto_painter_init();
void velto_painter_cleanup();

/// The clip region of the paint event in progress on \a device; painters begun on it clip to it.
void velto_set_paint_event_clipping(VPaintDevice* device, const VRegion& region);
void velto_clear_paint_event_clipping();

#endif
