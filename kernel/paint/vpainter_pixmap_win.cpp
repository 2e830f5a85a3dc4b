// Pixmaps in painting: pixmaps as paint devices and copy sources, pattern brushes, drawn and tiled pixmaps,
// and the bitmap text of Windows 95/98 under scaling or rotation.

#include "vgdi_p.h"
#include "vpaintdevice_p.h"
#include "vpainter_p.h"
#include "vpixmap_p.h"

#include "../../tools/win/vwinsystem_p.h"

#include <vbitmap.h>
#include <vfontmetrics.h>
#include <vpixmapcache.h>

#include <algorithm>
#include <cstring>
#include <memory>

// ---- Pixmaps as devices and sources -------------------------------------------------------------------

HBITMAP velto_brush_pattern_bitmap(const VBrush& brush, int* depth)
{
    const VPixmap* pm = brush.pixmap();
    *depth = 0;
    if (!pm || pm->isNull() || pm->isMultiCell())
        return nullptr;
    *depth = pm->depth();
    return pm->hbm();
}

void velto_blt_to_external(VPaintDevice* dst, int dx, int dy, const VPaintDevice* src, int sx, int sy, int sw, int sh)
{
    const VPixmap* pixmap = nullptr;
    VPixmap part;
    if (src->devType() == VPaintDevice::Pixmap) {
        const auto* pm = static_cast<const VPixmap*>(src);
        if (sx == 0 && sy == 0 && sw == pm->width() && sh == pm->height()) {
            pixmap = pm;
        } else {
            part = VPixmap(sw, sh, pm->depth());
            // Transparent pixels of a masked source would otherwise leave whatever the new pixmap held.
            part.fill(white);
            bitBlt(&part, 0, 0, src, sx, sy, sw, sh, CopyROP, false);
            pixmap = &part;
        }
    } else if (src->devType() == VPaintDevice::Widget) {
        part = VPixmap(sw, sh);
        bitBlt(&part, 0, 0, src, sx, sy, sw, sh, CopyROP, false);
        pixmap = &part;
    } else {
        vWarning("bitBlt: Cannot bitBlt from device");
        return;
    }
    const VPoint p(dx, dy);
    VPaintCommandParam param[2];
    param[0].point = &p;
    param[1].pixmap = pixmap;
    dst->cmd(VPaintDevice::CmdDrawPixmap, nullptr, param);
}

void velto_masked_copy_9x(HDC dst, int dx, int dy, const VPaintDevice* src, HDC srcDC, int sx, int sy, int sw, int sh,
                          HBITMAP mask)
{
    const auto* pm = static_cast<const VPixmap*>(src);
    VPixmapAccess::Data* data = VPixmapAccess::data(*pm);

    // The destination rectangle, to be combined off screen.
    const VScopedMemoryDC buffer(dst);
    const VGdiObject<HBITMAP> bufferBitmap(CreateCompatibleBitmap(dst, sw, sh));
    const VScopedSelection bufferSelection(buffer.get(), bufferBitmap.get());
    BitBlt(buffer.get(), 0, 0, sw, sh, dst, dx, dy, SRCCOPY);

    // The source with its transparent pixels black, kept with the pixmap.
    if (!data->maskedCopy) {
        auto masked = std::make_unique<VPixmap>(pm->width(), pm->height(), pm->depth());
        bitBlt(masked.get(), 0, 0, pm, 0, 0, -1, -1, CopyROP, true);
        VBitmap inverted(pm->width(), pm->height());
        bitBlt(&inverted, 0, 0, pm->mask(), 0, 0, -1, -1, NotCopyROP, true);
        bitBlt(masked.get(), 0, 0, &inverted, 0, 0, -1, -1, AndROP, true);
        data->maskedCopy = masked.release();
    }

    // The mask through its own context (a bitmap is selected into one context at a time).
    (void)mask;
    BitBlt(buffer.get(), 0, 0, sw, sh, pm->mask()->handle(), sx, sy, SRCAND);
    BitBlt(buffer.get(), 0, 0, sw, sh, data->maskedCopy->handle(), sx, sy, SRCPAINT);
    BitBlt(dst, dx, dy, sw, sh, buffer.get(), 0, 0, SRCCOPY);
    (void)srcDC;

    if (pm->optimization() != VPixmap::BestOptim) {
        delete data->maskedCopy;
        data->maskedCopy = nullptr;
    }
}

// ---- Drawing pixmaps ----------------------------------------------------------------------------------

void VPainter::drawPixmap(const VPoint& p, const VPixmap& pixmap) { drawPixmap(p.x(), p.y(), pixmap); }

void VPainter::drawPixmap(int x, int y, const VPixmap& pixmap, int sx, int sy, int sw, int sh)
{
    if (!isActive() || pixmap.isNull())
        return;
    if (sw < 0)
        sw = pixmap.width() - sx;
    if (sh < 0)
        sh = pixmap.height() - sy;
    if (sx < 0) {
        x -= sx;
        sw += sx;
        sx = 0;
    }
    if (sy < 0) {
        y -= sy;
        sh += sy;
        sy = 0;
    }
    sw = std::min(sw, pixmap.width() - sx);
    sh = std::min(sh, pixmap.height() - sy);
    if (sw <= 0 || sh <= 0)
        return;

    if (testFlags(ExternalDevice) || (m_transformKind == TransformScale && pixmap.mask()) ||
        m_transformKind == TransformRotateShear) {
        const bool part = sx != 0 || sy != 0 || sw != pixmap.width() || sh != pixmap.height();
        if (part || pixmap.isMultiCell()) {
            VPixmap piece(sw, sh, pixmap.depth());
            bitBlt(&piece, 0, 0, &pixmap, sx, sy, sw, sh, CopyROP, true);
            if (const VBitmap* mask = pixmap.mask()) {
                VBitmap maskPiece(sw, sh);
                bitBlt(&maskPiece, 0, 0, mask, sx, sy, sw, sh, CopyROP, true);
                piece.setMask(maskPiece);
            }
            drawPixmap(x, y, piece);
            return;
        }
        if (testFlags(ExternalDevice)) {
            const VPoint p(x, y);
            VPaintCommandParam param[2];
            param[0].point = &p;
            param[1].pixmap = &pixmap;
            if (!sendCommand(VPaintDevice::CmdDrawPixmap, param) || !m_dc)
                return;
        }
    }
    if (m_transformKind <= TransformTranslate) {
        if (m_transformKind == TransformTranslate)
            map(x, y, &x, &y);
        // A bitmap that is its own mask takes the ink of this painter's pen (bitBlt asks the device for it).
        bitBlt(m_device, x, y, &pixmap, sx, sy, sw, sh, RasterOp(m_rasterOp), false);
        return;
    }
    if (m_transformKind == TransformScale && !pixmap.mask()) {
        int rx, ry, rw, rh;
        map(x, y, sw, sh, &rx, &ry, &rw, &rh);
        int offset = 0;
        HDC source = VPixmapAccess::pictureContext(pixmap, &offset);
        StretchBlt(m_dc, rx, ry, rw, rh, source, sx, sy + offset, sw, sh, SRCCOPY);
        return;
    }
    const VWMatrix mat = VPixmap::trueMatrix(m_combinedMatrix, sw, sh);
    VPixmap turned = pixmap.xForm(mat);
    if (turned.isNull())
        return;
    if (!turned.mask() && m_transformKind == TransformRotateShear) {
        // Keep the corners outside the turned picture untouched.
        VBitmap whole(sw, sh);
        whole.fill(color1);
        turned.setMask(whole.xForm(mat));
    }
    int mx, my;
    map(x, y, &mx, &my);
    double ox, oy;
    mat.map(0.0, 0.0, &ox, &oy);
    bitBlt(m_device, mx - vRound(ox), my - vRound(oy), &turned, 0, 0, -1, -1, CopyROP, false);
}

void VPainter::drawTiledPixmap(const VRect& r, const VPixmap& pixmap)
{
    drawTiledPixmap(r.left(), r.top(), r.width(), r.height(), pixmap, 0, 0);
}

void VPainter::drawTiledPixmap(const VRect& r, const VPixmap& pixmap, const VPoint& offset)
{
    drawTiledPixmap(r.left(), r.top(), r.width(), r.height(), pixmap, offset.x(), offset.y());
}

namespace {

// Fills \a target by copying its top-left \a w x \a h corner to its right and then below, doubling each time.
void spreadTile(VPixmap& target, int w, int h)
{
    for (int covered = w; covered < target.width(); covered *= 2)
        bitBlt(&target, covered, 0, &target, 0, 0, std::min(covered, target.width() - covered), h, CopyROP, true);
    for (int covered = h; covered < target.height(); covered *= 2)
        bitBlt(&target, 0, covered, &target, 0, 0, target.width(), std::min(covered, target.height() - covered),
               CopyROP, true);
}

// Big tiles stay below about this many pixels.
constexpr VInt64 TileLimit = 32678;
// A tile of fewer pixels than this, and of fewer than sixteen times the pixels it is to fill, is first doubled up
// towards TileLimit, so that fewer copies fill the area.
constexpr VInt64 SmallTileArea = 8192;
constexpr int MaxTileToAreaRatio = 16;
// Text under a scaling transform is drawn in a font of the nearest point size within these bounds.
constexpr int ScaledFontMinPoints = 6;
constexpr int ScaledFontMaxPoints = 72;

} // namespace

void VPainter::drawTiledPixmap(int x, int y, int w, int h, const VPixmap& pixmap, int sx, int sy)
{
    if (!isActive())
        return;
    int tw = pixmap.width();
    int th = pixmap.height();
    if (tw == 0 || th == 0)
        return;
    sx = sx >= 0 ? sx % tw : tw - (-sx) % tw;
    sy = sy >= 0 ? sy % th : th - (-sy) % th;

    VPixmap tile = pixmap;
    const VInt64 area = VInt64(tw) * th;
    if (area < SmallTileArea && area < MaxTileToAreaRatio * VInt64(w) * h) {
        const int ow = tw;
        const int oh = th;
        while (VInt64(tw) * th < TileLimit && tw < w / 2)
            tw *= 2;
        if (VInt64(tw) * th < TileLimit) {
            while (th < h / 2) {
                th *= 2;
                if (VInt64(tw) * th >= TileLimit)
                    break;
            }
        }
        VPixmap big(tw, th, pixmap.depth(), VPixmap::BestOptim);
        bitBlt(&big, 0, 0, &pixmap, 0, 0, -1, -1, CopyROP, true);
        spreadTile(big, ow, oh);
        if (const VBitmap* mask = pixmap.mask()) {
            VBitmap bigMask(tw, th);
            bitBlt(&bigMask, 0, 0, mask, 0, 0, -1, -1, CopyROP, true);
            spreadTile(bigMask, ow, oh);
            big.setMask(bigMask);
        }
        tile = big;
    }

    for (int yPos = y, yOff = sy; yPos < y + h; yOff = 0) {
        const int drawH = std::min(th - yOff, y + h - yPos);
        for (int xPos = x, xOff = sx; xPos < x + w; xOff = 0) {
            const int drawW = std::min(tw - xOff, x + w - xPos);
            drawPixmap(xPos, yPos, tile, xOff, yOff, drawW, drawH);
            xPos += drawW;
        }
        yPos += drawH;
    }
}

// ---- Bitmap text before NT ----------------------------------------------------------------------------

void VPainter::drawTextTransformed(int x, int y, const VString& text, int len)
{
    const VFontMetrics fm0(m_font);
    VRect r = fm0.boundingRect(text, len);
    int w = r.width();
    int h = r.height();
    const VWMatrix& M = m_combinedMatrix;
    VFont font = m_font;
    VWMatrix mat;
    const bool printer = m_device->devType() == VPaintDevice::Printer;
    if (printer || m_transformKind == TransformRotateShear) {
        mat = VPixmap::trueMatrix(M, w, h);
    } else {
        // Scaled text is drawn in a font of about the scaled size, then stretched the rest of the way.
        const int size = std::clamp(vRound(m_font.pointSize() * M.m22()) - 1, ScaledFontMinPoints, ScaledFontMaxPoints);
        font.setPointSize(size);
        const VFontMetrics fm(font);
        r = fm.boundingRect(text, len);
        if (r.width() <= 0 || r.height() <= 0)
            return;
        mat = VWMatrix(double(w) * M.m11() / r.width(), 0, 0, double(h) * M.m22() / r.height(), 0, 0);
        w = r.width();
        h = r.height();
    }
    if (w <= 0 || h <= 0)
        return;
    const int ox = -r.left();
    const int oy = -r.top();

    // The cache key: the matrix, a marker, the text and the font.
    const double m[6] = {mat.m11(), mat.m12(), mat.m21(), mat.m22(), mat.dx(), mat.dy()};
    constexpr uint MatrixUnits = sizeof m / (sizeof(VChar));
    VChar units[MatrixUnits];
    std::memcpy(units, m, sizeof m);
    const VString key = VString(units, MatrixUnits) + "$velto$" + text.left(uint(len)) + font.key();

    const VPixmap* cached = VPixmapCache::find(key);
    std::unique_ptr<VBitmap> made;
    if (!cached) {
        VBitmap canvas(w, h, true, VPixmap::NormalOptim);
        {
            VPainter tp(&canvas);
            VFont drawing = font;
            const bool viewScales =
                hasViewXForm() && (m_windowWidth != m_viewportWidth || m_windowHeight != m_viewportHeight);
            if (printer && !viewScales) {
                // The printer's points are finer than the bitmap's: the bitmap gets the printer's size in pixels.
                const VPaintDeviceMetrics target(m_device);
                const VPaintDeviceMetrics bitmap(&canvas);
                if (bitmap.logicalDpiY() > 0)
                    drawing.setPointSizeReal(font.pointSizeReal() * target.logicalDpiY() / bitmap.logicalDpiY());
            }
            tp.setFont(drawing);
            tp.drawText(ox, oy, text, len);
        }
        VBitmap turned = canvas.xForm(mat);
        if (turned.isNull())
            return;
        made = std::make_unique<VBitmap>(turned);
        cached = made.get();
    }

    if (m_backgroundMode == OpaqueMode) {
        const VFontMetrics fm(m_font);
        VPointArray box(VRect(x, y - fm.ascent(), fm0.width(text, len), fm0.height()));
        box = M.map(box);
        const VPen oldPen = m_pen;
        const VBrush oldBrush = m_brush;
        setPen(NoPen);
        setBrush(m_backgroundColor);
        drawPolyInternal(box);
        setBrush(oldBrush);
        setPen(oldPen);
    }

    double mx, my, bx, by;
    M.map(double(x), double(y), &mx, &my);
    mat.map(double(ox), double(oy), &bx, &by);
    const int tx = vRound(mx - bx);
    const int ty = vRound(my - by);
    if (testFlags(ExternalDevice)) {
        const uint saved = m_flags;
        const int savedOp = m_transformKind;
        clearFlags(ViewXForm | WorldXForm);
        m_transformKind = TransformNone;
        drawPixmap(tx, ty, *cached);
        m_flags = saved;
        m_transformKind = savedOp;
    } else {
        int offset = 0;
        HDC source = VPixmapAccess::pictureContext(*cached, &offset);
        velto_paint_ink(m_dc, tx, ty, cached->width(), cached->height(), source, 0, offset, gdiColor(m_pen.color()));
    }
    if (made && VPixmapCache::insert(key, made.get()))
        made.release();
}
