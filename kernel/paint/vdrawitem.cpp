// Aligned pixmap-or-text items, with the disabled look of the GUI styles.

#include "vpainter_p.h"

#include <vbitmap.h>
#include <vdrawutil.h>
#include <vpixmap.h>
#include <vpixmapcache.h>

#include <cstdio>
#include <memory>

namespace {

// Places a \a w x \a h box in (x, y, rw, rh) by the alignment flags.
VPoint place(int x, int y, int rw, int rh, int flags, int w, int h)
{
    // Vertical centring wins over bottom, and right over horizontal centring. Both sizes are
    // halved separately: 20 and 11 give 10 - 5 = 5. A box larger than the area gets a negative
    // offset and sticks out on both sides.
    if (flags & AlignVCenter)
        y += rh / 2 - h / 2;
    else if (flags & AlignBottom)
        y += rh - h;
    if (flags & AlignRight)
        x += rw - w;
    else if (flags & AlignHCenter)
        x += rw / 2 - w / 2;
    return VPoint(x, y);
}

// The picture of a disabled item: the pixmap's shape, a bitmap that is its own mask.
VPixmap disabledShape(const VPixmap& pm)
{
    if (const VBitmap* mask = pm.mask()) {
        if (pm.selfMask())
            return pm;
        VBitmap shape(*mask);
        // With itself as mask, the bitmap paints just its set bits in the current pen colour,
        // which lets the caller choose the colour of the disabled look.
        shape.setMask(shape);
        return shape;
    }
    if (pm.depth() == 1) {
        VBitmap shape;
        shape = pm;
        shape.setMask(shape);
        return shape;
    }
    // The heuristic mask is the costly case, so it is cached under the pixmap's serial number. The
    // buffer holds the 16-character prefix, eight hexadecimal digits and the terminator with room
    // to spare.
    char key[40];
    std::snprintf(key, sizeof key, "$velto-drawitem-%x", unsigned(pm.serialNumber()));
    if (const VPixmap* cached = VPixmapCache::find(key))
        return *cached;
    auto shape = std::make_unique<VBitmap>(pm.createHeuristicMask(true));
    shape->setMask(*shape);
    // The result is copied before the cache is offered the bitmap. If insert() succeeds the cache
    // owns the object and release() gives it up; otherwise the unique_ptr deletes it.
    const VPixmap result = *shape;
    if (VPixmapCache::insert(key, shape.get()))
        shape.release();
    return result;
}

} // namespace

VRect vItemRect(VPainter* p, int guiStyle, int x, int y, int w, int h, int flags, bool enabled, const VPixmap* pixmap,
                const VString& text, int len)
{
    // A pixmap takes precedence over text and keeps its full size even when it is larger than the
    // given area.
    if (pixmap)
        return VRect(place(x, y, w, h, flags, pixmap->width(), pixmap->height()), pixmap->size());
    if (!text.isNull() && p) {
        VRect r = p->boundingRect(x, y, w, h, flags, text, len);
        // One extra pixel each way makes room for the light copy that the disabled Windows look
        // draws one pixel down and right.
        if (guiStyle == WindowsStyle && !enabled) {
            r.setWidth(r.width() + 1);
            r.setHeight(r.height() + 1);
        }
        return r;
    }
    return VRect(x, y, w, h);
}

namespace {

void drawItemContents(VPainter* p, int guiStyle, int x, int y, int w, int h, int flags, const VColorGroup& g,
                      bool enabled, const VPixmap* pixmap, const VString& text, int len, const VColor* penColor)
{
    p->setPen(penColor ? *penColor : g.foreground());
    if (pixmap) {
        VPixmap pm = *pixmap;
        // Clip to the item's rectangle within the caller's clip, and give the caller's clip back afterwards.
        const bool clip = !(flags & DontClip) && (pm.width() >= w || pm.height() >= h);
        const VRegion savedRegion = p->clipRegion();
        const bool savedClipping = p->hasClipping();
        if (clip) {
            VRegion region(VPainterAccess::mapRect(p, VRect(x, y, w, h)));
            if (savedClipping)
                region = region.intersect(savedRegion);
            p->setClipRegion(region);
        }
        const VPoint at = place(x, y, w, h, flags, pm.width(), pm.height());
        if (!enabled) {
            pm = disabledShape(pm);
            // The light copy has to come first, so that the shape in the text colour covers all
            // but its lower right rim. Other styles draw the shape once, in the pen set at the
            // start.
            if (guiStyle == WindowsStyle) {
                p->setPen(g.light());
                p->drawPixmap(at.x() + 1, at.y() + 1, pm);
                p->setPen(g.text());
            }
        }
        p->drawPixmap(at, pm);
        if (clip) {
            if (savedClipping) {
                p->setClipRegion(savedRegion);
            } else {
                // With clipping off before, both the region and the off state have to be put back.
                VPainterAccess::setClipRegionQuietly(p, savedRegion);
                p->setClipping(false);
            }
        }
        return;
    }
    if (text.isNull())
        return;
    if (guiStyle == WindowsStyle && !enabled) {
        // The disabled Windows look uses the group's light and text colours, so a given penColor
        // has no effect here.
        p->setPen(g.light());
        p->drawText(x + 1, y + 1, w, h, flags, text, len);
        p->setPen(g.text());
    }
    p->drawText(x, y, w, h, flags, text, len);
}

} // namespace

void vDrawItem(VPainter* p, int guiStyle, int x, int y, int w, int h, int flags, const VColorGroup& g, bool enabled,
               const VPixmap* pixmap, const VString& text, int len, const VColor* penColor)
{
    // The contents function changes the pen and has several exits, so the pen is saved and
    // restored around it. The painter must not be null here, unlike in vItemRect.
    const VPen pen = p->pen();
    drawItemContents(p, guiStyle, x, y, w, h, flags, g, enabled, pixmap, text, len, penColor);
    p->setPen(pen);
}
