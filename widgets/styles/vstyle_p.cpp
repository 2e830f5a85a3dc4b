#include "vstyle_p.h"

#include <vdrawutil.h>
#include <vfontmetrics.h>
#include <viconset.h>
#include <vmenudata.h>
#include <vpalette.h>
#include <vpixmap.h>
#include <vpushbutton.h>
#include <vscrollbar.h>
#include <vwmatrix.h>

#include "../../kernel/paint/vdrawutil_p.h"

#include <algorithm>

#include <cstdint>

namespace velto_style {

void drawShades(VPainter* p, int x, int y, int w, int h, const Shades& shades, const VBrush* fill)
{
    if (w < 2 || h < 2)
        return;
    const SavedPenAndBrush saved(p);
    const int outer[] = {x, y + h - 2, x, y, x + w - 2, y, x, y + h - 1, x + w - 1, y + h - 1, x + w - 1, y};
    drawPolylineTable(p, shades.outerTopLeft, outer, 3, 0, 0);
    drawPolylineTable(p, shades.outerBottomRight, outer + 6, 3, 0, 0);
    if (w <= 4 || h <= 4)
        return;
    const int inner[] = {x + 1, y + h - 3, x + 1,     y + 1,     x + w - 3, y + 1,
                         x + 1, y + h - 2, x + w - 2, y + h - 2, x + w - 2, y + 1};
    drawPolylineTable(p, shades.innerTopLeft, inner, 3, 0, 0);
    drawPolylineTable(p, shades.innerBottomRight, inner + 6, 3, 0, 0);
    if (fill) {
        p->setPen(NoPen);
        p->setBrush(*fill);
        p->drawRect(x + 2, y + 2, w - 4, h - 4);
    }
}

void drawPolylineTable(VPainter* p, const VColor& color, const int* xy, int count, int dx, int dy)
{
    VPointArray a(count, xy);
    a.translate(dx, dy);
    p->setPen(color);
    p->drawPolyline(a);
}

void drawSegmentTable(VPainter* p, const VColor& color, const int* xy, int count, int dx, int dy)
{
    VPointArray a(count, xy);
    a.translate(dx, dy);
    p->setPen(color);
    p->drawLineSegments(a);
}

void drawCheckColumns(VPainter* p, int x, int y, const VColor& color)
{
    VPointArray a(14);
    for (int k = 0; k < 3; ++k) {
        a.setPoint(uint(2 * k), x + k, y + k);
        a.setPoint(uint(2 * k + 1), x + k, y + k + 2);
    }
    for (int j = 0; j < 4; ++j) {
        a.setPoint(uint(6 + 2 * j), x + 3 + j, y + 1 - j);
        a.setPoint(uint(7 + 2 * j), x + 3 + j, y + 3 - j);
    }
    p->setPen(color);
    p->drawLineSegments(a);
}

int proportionalSliderLength(const VScrollBar* bar, int room)
{
    constexpr int MinimumSliderLength = 9;
    // Beyond this span a proportional slider would be too thin to grab anyway.
    constexpr std::uint32_t HugeRange = 0x3fffffff;
    if (bar->maxValue() == bar->minValue())
        return room;
    // In 64 bits: the span of the whole int range plus a page overflows an int, and with page step 1 it is 2^32.
    const std::int64_t span = std::int64_t(bar->maxValue()) - bar->minValue();
    int length = int(std::int64_t(room) * bar->pageStep() / (span + bar->pageStep()));
    if (length < MinimumSliderLength || std::uint32_t(span) > HugeRange)
        length = MinimumSliderLength;
    return length > room ? room : length;
}

void drawTurnedArrow(VPainter* p, int type, bool down, int x, int y, int w, int h, const VColorGroup& g, bool enabled,
                     VMotifArrowShape (*shape)(int s))
{
    if (type < UpArrow || type > RightArrow)
        return;
    const int s = std::min(w, h);
    if (s < 2)
        return;
    const int x0 = s < w ? x + (w - s) / 2 : x;
    const int y0 = s < h ? y + (h - s) / 2 : y;
    const VMotifArrowShape arrow = shape(s);

    // The shape is turned first, then moved into its square; each step applies before those already made.
    VWMatrix m;
    switch (type) {
    case UpArrow:
        m.translate(x0, y0 + s - 1);
        m.rotate(-90);
        break;
    case DownArrow:
        m.translate(x0 + s - 1, y0);
        m.rotate(90);
        break;
    case LeftArrow:
        m.translate(x0 + s - 1, y0 + s - 1);
        m.rotate(180);
        break;
    default:
        m.translate(x0, y0);
        break;
    }

    const SavedPenAndBrush saved(p);
    const VWMatrix old = p->worldMatrix();
    p->setWorldMatrix(m, true);
    if (arrow.fill.size() > 0) {
        p->setPen(NoPen);
        p->setBrush(g.brush(enabled ? VColorGroup::Button : VColorGroup::Mid));
        p->drawPolygon(arrow.fill);
    }
    p->setBrush(NoBrush);
    const VMotifArrowRoles roles = velto_motif_arrow_roles(type, down);
    const auto edge = [&](const VPointArray& segments, VColorGroup::ColorRole role) {
        p->setPen(enabled ? g.color(role) : g.button());
        p->drawLineSegments(segments);
    };
    edge(arrow.base, roles.base);
    edge(arrow.upper, roles.upper);
    edge(arrow.lower, roles.lower);
    p->setWorldMatrix(old, false);
}

void drawRoundedTabBelow(VPainter* p, const VRect& r, const VColorGroup& g, bool selected, const VColor* outer)
{
    int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
    const auto line = [p](const VColor& color, int ax, int ay, int bx, int by) {
        p->setPen(color);
        p->drawLine(ax, ay, bx, by);
    };
    const auto dot = [p](const VColor& color, int ax, int ay) {
        p->setPen(color);
        p->drawPoint(ax, ay);
    };
    if (selected) {
        p->fillRect(VRect(VPoint(x1 + 1, y1), VPoint(x2 - 2, y1)), g.brush(VColorGroup::Background));
        line(g.background(), x1 + 1, y1, x1 + 1, y2 - 2);
    } else {
        line(g.dark(), x1, y1, x2, y1);
        x1 += 2;
        x2 -= 2;
        y2 -= 2;
    }
    line(g.dark(), x2 - 1, y1, x2 - 1, y2 - 2);
    dot(g.dark(), x2 - 2, y2 - 2);
    line(g.dark(), x2 - 2, y2 - 1, x1 + 1, y2 - 1);
    dot(g.dark(), x1 + 1, y2 - 2);
    if (outer) {
        line(*outer, x2, y1, x2, y2 - 1);
        dot(*outer, x2 - 1, y2 - 1);
        line(*outer, x2 - 1, y2, x1 + 2, y2);
    }
    line(g.light(), x1, y1, x1, y2 - 2);
}

int menuItemHeight(VMenuItem* item, const VFontMetrics& fm)
{
    constexpr int SeparatorHeight = 2;
    constexpr int TextPadding = 8;
    constexpr int PixmapPadding = 4;
    int h = SeparatorHeight;
    if (!item->isSeparator()) {
        h = item->pixmap() ? item->pixmap()->height() + PixmapPadding : fm.height() + TextPadding;
        if (item->iconSet()) {
            const int iconHeight = item->iconSet()->pixmap(VIconSet::Small, VIconSet::Normal).height() + PixmapPadding;
            h = std::max(h, iconHeight);
        }
    }
    if (item->custom()) {
        const int customHeight = item->custom()->sizeHint().height() + TextPadding;
        h = std::max(h, customHeight);
    }
    return h;
}

SplitLabel splitAtTab(const VString& text)
{
    const int tab = text.find(VChar('\t'));
    if (tab < 0)
        return {text, VString()};
    return {text.left(tab), text.mid(tab + 1)};
}

int menuItemBaseWidth(VMenuItem* item)
{
    constexpr int ItemMargin = 10;
    constexpr int TabGap = 12;
    int w = ItemMargin;
    if (item->isSeparator())
        return w;
    if (item->pixmap())
        w += item->pixmap()->width();
    if (!item->text().isNull() && item->text().find(VChar('\t')) >= 0)
        w += TabGap;
    return w;
}

void drawMenuSeparator(VPainter* p, const VColorGroup& g, int x, int y, int w)
{
    p->setPen(g.dark());
    p->drawLine(x, y, x + w, y);
    p->setPen(g.light());
    p->drawLine(x, y + 1, x + w, y + 1);
}

void drawMenuPixmap(VPainter* p, const VPixmap& pixmap, int x, int y)
{
    const BGMode mode = p->backgroundMode();
    if (pixmap.depth() == 1)
        p->setBackgroundMode(OpaqueMode);
    p->drawPixmap(x, y, pixmap);
    p->setBackgroundMode(mode);
}

int drawButtonIcon(VPainter* p, const VPushButton* button, int x, int y, int h)
{
    constexpr int IconLeftMargin = 2;
    constexpr int IconLabelGap = 4;
    const VIconSet* icons = button->iconSet();
    if (!icons || icons->isNull())
        return 0;
    VIconSet::Mode mode = VIconSet::Normal;
    if (!button->isEnabled())
        mode = VIconSet::Disabled;
    else if (button->hasFocus())
        mode = VIconSet::Active;
    const VPixmap icon = icons->pixmap(VIconSet::Small, mode);
    p->drawPixmap(x + IconLeftMargin, y + h / 2 - icon.height() / 2, icon);
    return icon.width() + IconLabelGap;
}

void setMaskPenAndBrush(VPainter* p)
{
    p->setPen(color1);
    p->setBrush(color1);
}

} // namespace velto_style
