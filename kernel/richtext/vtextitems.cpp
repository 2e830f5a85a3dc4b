// The simple custom items: images, horizontal rules and line breaks that clear floating items.

#include "vrichtext_p.h"

#include <algorithm>

#include <vcstring.h>
#include <vdragobject.h>
#include <vdrawutil.h>
#include <vimage.h>
#include <vmime.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vpen.h>

#include <cstdint>

namespace {

// The size an image without a picture takes.
constexpr int MissingImageSize = 50;
// Pictures are made up to this side and area; larger requests take the path of a missing picture.
constexpr int64_t MaxImageSide = 32767;
// 16777216 pixels, as in a picture of 4096 by 4096.
constexpr int64_t MaxImagePixels = int64_t(1) << 24;
constexpr int RuleHeight = 8;

// A size attribute: absent, or not a number (0), or negative (absent).
int64_t sizeAttribute(const VTextAttributes& attr, const char* name)
{
    if (!attr.contains(name))
        return -1;
    const int value = attr.find(name).data().toInt();
    return value < 0 ? -1 : value;
}

bool makeable(int64_t w, int64_t h)
{
    // Both limits are needed: 32767 by 600 passes the side test but has 19660200 pixels. The
    // 64-bit operands keep the product from overflowing.
    return w > 0 && h > 0 && w <= MaxImageSide && h <= MaxImageSide && w * h <= MaxImagePixels;
}

} // namespace

// Fills r, given in device coordinates, with the paper. The tile origin is the document position
// of r, so a pixmap pattern runs on without a seam between separately painted pieces. Nothing is
// painted on a printer.
void velto_rich_text_paper(VPainter* p, const VRect& r, const VPoint& tileOrigin, const VTextPaintOptions& options)
{
    if (!options.paper || velto_rich_text_on_printer(p) || !r.isValid())
        return;
    if (const VPixmap* pixmap = options.paper->pixmap(); pixmap && !pixmap->isNull())
        p->drawTiledPixmap(r, *pixmap, VPoint(options.offsetX + tileOrigin.x(), options.offsetY + tileOrigin.y()));
    else
        p->fillRect(r, *options.paper);
}

// ---- Images ----

VTextImage::VTextImage(const VTextAttributes& attr, const VString& context, const VMimeSourceFactory& factory)
{
    int64_t w = sizeAttribute(attr, "width");
    int64_t h = sizeAttribute(attr, "height");
    const VString name = attr.contains("src") ? attr.find("src").data()
                                              : (attr.contains("source") ? attr.find("source").data() : VString());
    VImage image;
    if (!name.isEmpty()) {
        const VMimeSource* source = factory.data(name, context);
        if (!source)
            vWarning("VTextImage: no mimesource for %s", name.toUtf8().data());
        else if (!VImageDrag::decode(source, image))
            vWarning("VTextImage: cannot decode %s", name.toUtf8().data());
    }
    if (!image.isNull()) {
        const int64_t iw = image.width();
        const int64_t ih = image.height();
        // A single given side sets the other by the picture's proportions: for a picture of 200 by
        // 100, a height of 50 gives the width 50 * 200 / 100 = 100. With neither side given, the
        // picture keeps its own size.
        if (w < 0)
            w = h < 0 ? iw : (ih > 0 ? h * iw / ih : iw);
        if (h < 0)
            h = w != iw && iw > 0 ? w * ih / iw : ih;
        // A size that cannot be made, zero included, drops the picture, and the item continues as
        // a missing one.
        if (w != iw || h != ih)
            image = makeable(w, h) ? image.smoothScaled(int(w), int(h)) : VImage();
        if (!image.isNull()) {
            w = image.width();
            h = image.height();
            m_pixmap.convertFromImage(image);
            // Keeps the pixels that the mask leaves out, for draw() to hand back as not painted.
            if (const VBitmap* mask = m_pixmap.mask())
                m_transparent.reset(new VRegion(VRegion(0, 0, int(w), int(h)).subtract(VRegion(*mask))));
        }
    }
    if (m_pixmap.isNull()) {
        // An absent side is still -1 here and becomes 0. A missing picture therefore keeps a
        // requested 100 by 20, but a width of 100 alone ends as 50 by 50.
        w = std::clamp<int64_t>(w, 0, MaxImageSide);
        h = std::clamp<int64_t>(h, 0, MaxImageSide);
        if (w == 0 || h == 0)
            w = h = MissingImageSize;
    }
    if (attr.contains("align")) {
        const VString align = attr.find("align").data();
        if (align == "left")
            m_placement = PlaceLeft;
        else if (align == "right")
            m_placement = PlaceRight;
    }
    m_width = int(w);
    height = int(h);
    // Negative means not yet realized; layoutLine() then calls realize(), which sets the width for
    // the device.
    width = -1;
}

VTextImage::~VTextImage() = default;

void VTextImage::realize(VPainter* p)
{
    width = m_width;
    if (velto_rich_text_on_printer(p)) {
        width = int(width * velto_rich_text_scale_x(p));
        height = int(height * velto_rich_text_scale_y(p));
    }
}

// The unpainted region is what still needs background. On screen the image takes its rectangle out
// of it, then puts the transparent pixels back so that the paper shows through them.
void VTextImage::draw(VPainter* p, int x, int y, int offsetX, int offsetY, int, int, int, int, VRegion& unpainted,
                      const VColorGroup& cg, const VTextPaintOptions&)
{
    const int left = x - offsetX;
    const int top = y - offsetY;
    if (m_pixmap.isNull()) {
        p->fillRect(left, top, width, height, cg.brush(VColorGroup::Dark));
        unpainted = unpainted.subtract(VRegion(left, top, width, height));
        return;
    }
    if (velto_rich_text_on_printer(p)) {
        // The pixmap is enlarged through the world matrix, which must be restored or everything
        // painted afterwards would be scaled and shifted too.
        p->saveWorldMatrix();
        p->translate(left, top);
        p->scale(velto_rich_text_scale_x(p), velto_rich_text_scale_y(p));
        p->drawPixmap(0, 0, m_pixmap);
        p->restoreWorldMatrix();
        return;
    }
    p->drawPixmap(left, top, m_pixmap);
    unpainted = unpainted.subtract(VRegion(left, top, width, height));
    if (m_transparent) {
        // Translated as a copy, since m_transparent stays relative to the image's corner for the
        // next call.
        VRegion transparent = *m_transparent;
        transparent.translate(left, top);
        unpainted = unpainted.unite(transparent);
    }
}

// ---- Horizontal rules ----

VTextHorizontalLine::VTextHorizontalLine() { height = RuleHeight; }

void VTextHorizontalLine::realize(VPainter* p)
{
    width = 0;
    // Computed from the constant, so that realizing again does not scale twice. At 300 dpi the
    // scale is 3.125 and the height 25, which makes the pen in draw() 25 / 8 = 3 wide.
    height = velto_rich_text_on_printer(p) ? int(RuleHeight * velto_rich_text_scale_y(p)) : RuleHeight;
}

void VTextHorizontalLine::draw(VPainter* p, int x, int y, int offsetX, int offsetY, int, int, int, int, VRegion&,
                               const VColorGroup& cg, const VTextPaintOptions& options)
{
    const VRect r(x - offsetX, y - offsetY, width, height);
    // The rule lays its own paper first and leaves the unpainted region as it was.
    velto_rich_text_paper(p, r, VPoint(x, y), options);
    const int mid = r.top() + height / 2;
    if (velto_rich_text_on_printer(p)) {
        p->setPen(VPen(cg.text(), uint(height / 8)));
        p->drawLine(r.left() - 1, mid, r.right() + 1, mid);
    } else {
        vDrawShadeLine(p, r.left() - 1, mid, r.right() + 1, mid, cg, true, height / 8, 0);
    }
}

// ---- Line breaks ----

VTextLineBreak::VTextLineBreak(const VTextAttributes& attr) : m_clear(velto_rich_text_clear_mode(attr)) { width = 0; }
