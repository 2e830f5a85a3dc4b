#include "vstyle_p.h"

#include <vscrollbar.h>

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

int barLength(const VScrollBar* bar) { return bar->orientation() == Vertical ? bar->height() : bar->width(); }

int barBreadth(const VScrollBar* bar) { return bar->orientation() == Vertical ? bar->width() : bar->height(); }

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

} // namespace velto_style
