// The front end through which widgets show markup: one document, laid out at a width and painted.

#include <vsimplerichtext.h>

#include <vapplication.h>
#include <vbrush.h>
#include <vpainter.h>
#include <vregion.h>
#include <vwidget.h>

#include "vrichtext_p.h"

#include <cstdint>

// The link colour and underline are kept here and handed over at each draw.
struct VSimpleRichTextData {
    std::unique_ptr<VRichTextDocument> doc;
    VColor linkColor{0, 0, 255};
    bool linkUnderline = true;
};

unsigned velto_int_sqrt(unsigned n)
{
    if (n >= 1073741824U)
        vWarning("ASSERT: \"%s\" in %s (%d)", "n < 1073741824U", "kernel/vsimplerichtext", 276);
    if (n == 0)
        return 0;
    // The bitwise method, in 64 bits so that it ends for every 32-bit value.
    uint64_t rest = n;
    uint64_t a = 1;
    // Finds the first power of four above n, which is 16 for 10. The loop below then takes 4 off
    // 10 and sets r to 4; with a at 1 it takes 5 off the remaining 6 and ends with r 3, the root
    // rounded down.
    while (rest >= a)
        a *= 4;
    uint64_t r = 0;
    while (a != 1) {
        a /= 4;
        if (rest >= r + a) {
            rest -= r + a;
            r = r / 2 + a;
        } else {
            r /= 2;
        }
    }
    return unsigned(r);
}

VSimpleRichText::VSimpleRichText(const VString& text, const VFont& font, const VString& context,
                                 const VStyleSheet* sheet)
    : d(new VSimpleRichTextData)
{
    d->doc.reset(new VRichTextDocument(text, font, context, 0, nullptr, sheet));
}

VSimpleRichText::~VSimpleRichText() = default;

void VSimpleRichText::setWidth(int w) { d->doc->doLayout(nullptr, w); }

void VSimpleRichText::setWidth(VPainter* p, int w) { d->doc->doLayout(p, w); }

// This, widthUsed and height report what the last layout left in the flow.
int VSimpleRichText::width() const { return d->doc->textFlow()->width; }

int VSimpleRichText::widthUsed() const { return d->doc->textFlow()->widthUsed; }

int VSimpleRichText::height() const { return d->doc->textFlow()->height; }

void VSimpleRichText::adjustSize()
{
    const VRect screen = VApplication::desktop()->geometry();
    setWidth(screen.right() - screen.left() + 1);
    const int64_t h = d->doc->height;
    const int64_t used = widthUsed();
    // An empty text uses no width; it gets none.
    int w = used > 0 ? int(velto_int_sqrt(unsigned(std::min<int64_t>(5 * h / (3 * used), UINT32_MAX)))) : 0;
    setWidth(w);
    // A width under five thirds of the height gets one more try, from twice the area in use:
    // height 300 and used width 200 give 120000 and so a width of 346. The result is not tested
    // again.
    if (3 * int64_t(w) < 5 * int64_t(height())) {
        const int64_t area = (int64_t(height()) * 6 / 3) * widthUsed();
        w = int(velto_int_sqrt(unsigned(std::min<int64_t>(area, UINT32_MAX))));
        setWidth(w);
    }
}

void VSimpleRichText::draw(VPainter* p, int x, int y, const VRegion& clipRegion, const VColorGroup& cg,
                           const VBrush* paper) const
{
    const VRect r = clipRegion.boundingRect();
    // The document gets this copy by reference, and what it leaves in it is the part the paper
    // still has to fill; the caller's region stays as it was.
    VRegion unpainted = clipRegion;
    VTextPaintOptions options;
    options.paper = paper;
    options.linkColor = d->linkColor;
    options.linkUnderline = d->linkUnderline;
    d->doc->draw(p, x, y, 0, 0, r.left(), r.top(), r.width(), r.height(), unpainted, cg, options);
    if (!paper)
        return;
    p->setClipRegion(unpainted);
    if (const VPixmap* pixmap = paper->pixmap(); pixmap && !pixmap->isNull())
        p->drawTiledPixmap(r, *pixmap, VPoint(0, 0));
    else
        p->fillRect(r, *paper);
    // A clip the caller had set on the painter is not restored after painting with paper.
    p->setClipping(false);
}
