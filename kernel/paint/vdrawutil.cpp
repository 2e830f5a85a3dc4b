/*
 * Draws the bevels, frames, separator lines and arrows of the Windows and Motif looks with plain
 * painter calls. Three-dimensional effects come from pairing a light and a dark colour, and sunken
 * or pressed shapes exchange or replace those colours. The overloads for points and rectangles
 * only unpack their arguments and forward them. Helpers change the painter's pen freely, so the
 * public functions or the routines they call hold a SavedPen that puts it back. Motif arrows are
 * built once as a shape pointing right and turned by the world matrix.
 */
#include <vdrawutil.h>

#include "vdrawutil_p.h"

#include <algorithm>

namespace {

// Puts the painter's pen (and, when asked, its brush) back at the end of a drawing function.
class SavedPen {
public:
    explicit SavedPen(VPainter* p, bool withBrush = false)
        : m_painter(p)
        , m_pen(p->pen())
        , m_brush(p->brush())
        , m_withBrush(withBrush)
    {}
    ~SavedPen()
    {
        // The brush is put back only on request; other callers use fillWithoutOutline, which
        // restores it by itself.
        if (m_withBrush)
            m_painter->setBrush(m_brush);
        m_painter->setPen(m_pen);
    }
    // Copying is disabled because two objects would restore the same painter, the second perhaps
    // after later drawing had set a new pen.
    SavedPen(const SavedPen&) = delete;
    SavedPen& operator=(const SavedPen&) = delete;

private:
    VPainter* m_painter;
    VPen m_pen;
    VBrush m_brush;
    bool m_withBrush;
};

struct Segment {
    int x1, y1, x2, y2;
};

// Packs the segments into one point array, two points each, so that a single call draws them all.
// The pen is left at the given colour.
void drawSegments(VPainter* p, const VColor& color, const Segment* segments, int count)
{
    VPointArray a(count * 2);
    for (int i = 0; i < count; ++i) {
        a.setPoint(uint(2 * i), segments[i].x1, segments[i].y1);
        a.setPoint(uint(2 * i + 1), segments[i].x2, segments[i].y2);
    }
    p->setPen(color);
    p->drawLineSegments(a);
}

void drawPolyline3(VPainter* p, const VColor& color, int x1, int y1, int x2, int y2, int x3, int y3)
{
    VPointArray a(3);
    a.setPoint(0, x1, y1);
    a.setPoint(1, x2, y2);
    a.setPoint(2, x3, y3);
    p->setPen(color);
    p->drawPolyline(a);
}

// NoPen keeps an outline from being drawn around the filled area. The brush is restored but the
// pen stays at NoPen, so callers need a SavedPen or must set the pen again.
void fillWithoutOutline(VPainter* p, int x, int y, int w, int h, const VBrush& fill)
{
    const VBrush old = p->brush();
    p->setPen(NoPen);
    p->setBrush(fill);
    p->drawRect(x, y, w, h);
    p->setBrush(old);
}

// The Windows bevel: an outer pair of polylines (c1 top-left, c2 bottom-right) and an inner pair.
void vDrawWinBevel(VPainter* p, int x, int y, int w, int h, const VColor& c1, const VColor& c2, const VColor& c3,
                   const VColor& c4, const VBrush* fill)
{
    // A bevel needs at least two pixels each way, since its two outer lines lie on opposite sides.
    if (w <= 1 || h <= 1)
        return;
    const SavedPen saved(p);
    // The first line stops one pixel short at both ends, leaving the bottom row and right column
    // to c2. For a 10 by 6 box at (0, 0), c1 runs (0, 4), (0, 0), (8, 0) and c2 runs (0, 5), (9,
    // 5), (9, 0).
    drawPolyline3(p, c1, x, y + h - 2, x, y, x + w - 2, y);
    drawPolyline3(p, c2, x, y + h - 1, x + w - 1, y + h - 1, x + w - 1, y);
    // The two rings take two pixels on each side, so a box of 4 or less in either direction gets
    // the outer ring alone and no fill.
    if (w > 4 && h > 4) {
        drawPolyline3(p, c3, x + 1, y + h - 3, x + 1, y + 1, x + w - 3, y + 1);
        drawPolyline3(p, c4, x + 1, y + h - 2, x + w - 2, y + h - 2, x + w - 2, y + 1);
        if (fill)
            fillWithoutOutline(p, x + 2, y + 2, w - 4, h - 4, *fill);
    }
}

} // namespace

void vDrawShadeLine(VPainter* p, int x1, int y1, int x2, int y2, const VColorGroup& g, bool sunken, int lineWidth,
                    int midLineWidth)
{
    // A null painter is accepted here and ends in the warning, before anything uses it.
    if (!p || lineWidth < 0 || midLineWidth < 0) {
        vWarning("vDrawShadeLine invalid parameters.");
        return;
    }
    // The full thickness is two shaded bands with the middle band between them; a lineWidth of 1
    // and a midLineWidth of 2 give 4 pixels.
    const int t = midLineWidth + 2 * lineWidth;
    const int lw = lineWidth;
    const VColor& first = sunken ? g.dark() : g.light();
    const VColor& second = sunken ? g.light() : g.dark();
    const SavedPen saved(p);
    // Equal y values mean a horizontal line and equal x values a vertical one. A slanted line
    // matches neither branch and draws nothing.
    if (y1 == y2) {
        if (x1 > x2)
            std::swap(x1, x2);
        // The band is centred on the given coordinate: with t = 2 and y1 = 10 it covers rows 9 and
        // 10. The end points may come in either order, but the larger one is not drawn, hence the
        // step back by 1.
        const int y = y1 - t / 2;
        x2 -= 1;
        for (int i = 0; i < lw; ++i)
            drawPolyline3(p, first, x1 + i, y + t - 1, x1 + i, y + i, x2, y + i);
        p->setPen(g.mid());
        for (int i = 0; i < midLineWidth; ++i)
            p->drawLine(x1 + lw, y + lw + i, x2 - lw, y + lw + i);
        // The second colour starts lw pixels in from the left, so the left end keeps the first
        // colour while the lower edge and right end take the second.
        for (int i = 0; i < lw; ++i)
            drawPolyline3(p, second, x1 + lw, y + t - i - 1, x2 - i, y + t - i - 1, x2 - i, y + lw);
    } else if (x1 == x2) {
        if (y1 > y2)
            std::swap(y1, y2);
        const int x = x1 - t / 2;
        y2 -= 1;
        for (int i = 0; i < lw; ++i)
            drawPolyline3(p, first, x + i, y2, x + i, y1 + i, x + t - 1, y1 + i);
        p->setPen(g.mid());
        for (int i = 0; i < midLineWidth; ++i)
            p->drawLine(x + lw + i, y1 + lw, x + lw + i, y2);
        // These lines must follow the middle ones, which run down to y2; the second colour then
        // covers their lower ends.
        for (int i = 0; i < lw; ++i)
            drawPolyline3(p, second, x + lw, y2 - i, x + t - i - 1, y2 - i, x + t - i - 1, y1 + lw);
    }
}

void vDrawShadeLine(VPainter* p, const VPoint& p1, const VPoint& p2, const VColorGroup& g, bool sunken, int lineWidth,
                    int midLineWidth)
{
    vDrawShadeLine(p, p1.x(), p1.y(), p2.x(), p2.y(), g, sunken, lineWidth, midLineWidth);
}

void vDrawShadeRect(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken, int lineWidth,
                    int midLineWidth, const VBrush* fill)
{
    // An empty rectangle is a normal case and returns quietly, whereas negative sizes or widths
    // give a warning.
    if (w == 0 || h == 0)
        return;
    if (w < 1 || h < 1 || lineWidth < 0 || midLineWidth < 0) {
        vWarning("vDrawShadeRect() Invalid parameters.");
        return;
    }
    const int x2 = x + w - 1;
    const int y2 = y + h - 1;
    const VColor& first = sunken ? g.dark() : g.light();
    const VColor& second = sunken ? g.light() : g.dark();
    const SavedPen saved(p);
    // The thinnest frame is two one-pixel rectangles shifted diagonally by one: the first colour
    // spans x to x2 - 1 and the second x + 1 to x2. Drawing them as segments takes only two calls.
    if (lineWidth == 1 && midLineWidth == 0) {
        const Segment outer[] = {
            {x, y, x2, y}, {x, y + 1, x, y2}, {x + 2, y2 - 1, x2 - 1, y2 - 1}, {x2 - 1, y + 2, x2 - 1, y2 - 2}};
        drawSegments(p, first, outer, 4);
        const Segment inner[] = {
            {x + 1, y + 1, x2, y + 1}, {x + 1, y + 2, x + 1, y2 - 1}, {x + 1, y2, x2, y2}, {x2, y + 2, x2, y2 - 1}};
        drawSegments(p, second, inner, 4);
    } else {
        // The offset from the outer to the inner band is m. With lineWidth 2 and midLineWidth 1
        // the outer band takes offsets 0 and 1, the middle 2, and the inner 3 and 4.
        const int m = lineWidth + midLineWidth;
        p->setPen(first);
        for (int i = 0; i < lineWidth; ++i) {
            p->drawLine(x + i, y2 - i, x + i, y + i);
            p->drawLine(x + i, y + i, x2 - i, y + i);
            // The inner band has the colours the other way round: the first colour, used at the
            // top and left outside, goes to the bottom and right inside. That makes the frame look
            // like a groove or a ridge.
            p->drawLine(x + m + i, y2 - m - i, x2 - m - i, y2 - m - i);
            p->drawLine(x2 - m - i, y2 - m - i, x2 - m - i, y + m + i);
        }
        p->setPen(g.mid());
        for (int j = 0; j < midLineWidth; ++j)
            p->drawRect(x + lineWidth + j, y + lineWidth + j, w - 2 * lineWidth - 2 * j, h - 2 * lineWidth - 2 * j);
        p->setPen(second);
        for (int i = 0; i < lineWidth; ++i) {
            p->drawLine(x + 1 + i, y2 - i, x2 - i, y2 - i);
            p->drawLine(x2 - i, y2 - i, x2 - i, y + 1 + i);
            p->drawLine(x + m + i, y2 - m - i, x + m + i, y + m + i);
            p->drawLine(x + m + i, y + m + i, x2 - m - i, y + m + i);
        }
    }
    if (fill) {
        const int m = lineWidth + midLineWidth;
        fillWithoutOutline(p, x + m, y + m, w - 2 * m, h - 2 * m, *fill);
    }
}

void vDrawShadeRect(VPainter* p, const VRect& r, const VColorGroup& g, bool sunken, int lineWidth, int midLineWidth,
                    const VBrush* fill)
{
    vDrawShadeRect(p, r.left(), r.top(), r.width(), r.height(), g, sunken, lineWidth, midLineWidth, fill);
}

void vDrawShadePanel(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken, int lineWidth,
                     const VBrush* fill)
{
    if (w == 0 || h == 0)
        return;
    if (w < 1 || h < 1 || lineWidth < 0)
        vWarning("vDrawShadePanel() Invalid parameters.");
    const int lw = lineWidth;
    const VColor& first = sunken ? g.dark() : g.light();
    const VColor& second = sunken ? g.light() : g.dark();
    const SavedPen saved(p);
    // Each pixel of line width needs two segments per colour, so four points. The same array
    // serves both colours, because the second pass overwrites each point. The lower bound of 0
    // keeps the size valid for a negative width.
    VPointArray a(std::max(0, lw) * 4);
    int n = 0;
    // Each further row ends one pixel earlier, which slants the corner. With lw = 2 and w = 10 at
    // x = 0, the rows end at 8 and 7.
    for (int k = 0; k < lw; ++k) {
        a.setPoint(uint(n++), x, y + k);
        a.setPoint(uint(n++), x + w - 2 - k, y + k);
    }
    for (int k = 0; k < lw; ++k) {
        a.setPoint(uint(n++), x + k, y + h - 2);
        a.setPoint(uint(n++), x + k, y + lw - k);
    }
    p->setPen(first);
    p->drawLineSegments(a);
    n = 0;
    for (int k = 0; k < lw; ++k) {
        a.setPoint(uint(n++), x + k, y + h - 1 - k);
        a.setPoint(uint(n++), x + w - 1, y + h - 1 - k);
    }
    for (int k = 0; k < lw; ++k) {
        a.setPoint(uint(n++), x + w - 1 - k, y + k);
        a.setPoint(uint(n++), x + w - 1 - k, y + h - 1 - lw);
    }
    // The second colour is drawn after the first and so wins where they overlap near the bottom
    // left corner: with lw = 2, h = 8 and the origin at (0, 0), both passes set (1, 6).
    p->setPen(second);
    p->drawLineSegments(a);
    if (fill)
        fillWithoutOutline(p, x + lw, y + lw, w - 2 * lw, h - 2 * lw, *fill);
}

void vDrawShadePanel(VPainter* p, const VRect& r, const VColorGroup& g, bool sunken, int lineWidth, const VBrush* fill)
{
    vDrawShadePanel(p, r.left(), r.top(), r.width(), r.height(), g, sunken, lineWidth, fill);
}

void vDrawWinButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken, const VBrush* fill)
{
    // Sunken puts the dark shades at the top left and the light ones at the bottom right, so the
    // light still seems to come from the top left.
    if (sunken)
        vDrawWinBevel(p, x, y, w, h, g.shadow(), g.light(), g.dark(), g.button(), fill);
    else
        vDrawWinBevel(p, x, y, w, h, g.light(), g.shadow(), g.midlight(), g.dark(), fill);
}

void vDrawWinButton(VPainter* p, const VRect& r, const VColorGroup& g, bool sunken, const VBrush* fill)
{
    vDrawWinButton(p, r.left(), r.top(), r.width(), r.height(), g, sunken, fill);
}

void vDrawWinPanel(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken, const VBrush* fill)
{
    // A panel differs from a button in the order of its shades: raised, it has midlight outside
    // and light inside at the top left, where a button has light outside and midlight inside.
    if (sunken)
        vDrawWinBevel(p, x, y, w, h, g.dark(), g.light(), g.shadow(), g.midlight(), fill);
    else
        vDrawWinBevel(p, x, y, w, h, g.midlight(), g.shadow(), g.light(), g.dark(), fill);
}

void vDrawWinPanel(VPainter* p, const VRect& r, const VColorGroup& g, bool sunken, const VBrush* fill)
{
    vDrawWinPanel(p, r.left(), r.top(), r.width(), r.height(), g, sunken, fill);
}

void vDrawPlainRect(VPainter* p, int x, int y, int w, int h, const VColor& c, int lineWidth, const VBrush* fill)
{
    if (w == 0 || h == 0)
        return;
    if (w < 1 || h < 1 || lineWidth < 0)
        vWarning("vDrawPlainRect() Invalid parameters.");
    const SavedPen saved(p, true);
    p->setPen(c);
    // Without NoBrush each drawRect would also fill its inside with the painter's current brush.
    p->setBrush(NoBrush);
    // Each outline lies one pixel inside the last. A 20 by 10 rectangle with lineWidth 2 gets
    // outlines of 20 by 10 and 18 by 8, then a fill of 16 by 6.
    for (int i = 0; i < lineWidth; ++i)
        p->drawRect(x + i, y + i, w - 2 * i, h - 2 * i);
    if (fill)
        fillWithoutOutline(p, x + lineWidth, y + lineWidth, w - 2 * lineWidth, h - 2 * lineWidth, *fill);
}

void vDrawPlainRect(VPainter* p, const VRect& r, const VColor& c, int lineWidth, const VBrush* fill)
{
    vDrawPlainRect(p, r.left(), r.top(), r.width(), r.height(), c, lineWidth, fill);
}

// ---- Arrows -------------------------------------------------------------------------------------------

namespace {

// The seven points of a Windows arrow around its centre: three lines and a tip.
constexpr int windowsArrows[4][14] = {
    {-3, 1, 3, 1, -2, 0, 2, 0, -1, -1, 1, -1, 0, -2}, // up
    {-3, -1, 3, -1, -2, 0, 2, 0, -1, 1, 1, 1, 0, 2},  // down
    {1, -3, 1, 3, 0, -2, 0, 2, -1, -1, -1, 1, -2, 0}, // left
    {-1, -3, -1, 3, 0, -2, 0, 2, 1, -1, 1, 1, 2, 0},  // right
};

// The type is used directly as a row index, so it must be 0 to 3 in the order up, down, left,
// right; vDrawArrow checks this before the call.
void drawWindowsArrowAt(VPainter* p, int type, int cx, int cy, const VColor& color)
{
    VPointArray a(7);
    for (int i = 0; i < 7; ++i)
        a.setPoint(uint(i), windowsArrows[type][2 * i] + cx, windowsArrows[type][2 * i + 1] + cy);
    p->setPen(color);
    // The first six points form three lines, 7, 5 and 3 pixels long; the seventh is the single
    // pixel at the tip.
    p->drawLineSegments(a, 0, 3);
    p->drawPoint(a.point(6));
}

void drawWindowsArrow(VPainter* p, int type, bool down, int x, int y, int w, int h, const VColorGroup& g, bool enabled)
{
    const SavedPen saved(p, true);
    if (down) {
        // A pressed arrow moves one pixel down and right. The brush origin moves with it, so that
        // a patterned button background shifts too. SavedPen does not cover the origin, so it is
        // put back by hand.
        const VPoint origin = p->brushOrigin();
        p->setBrushOrigin(origin.x() + 1, origin.y() + 1);
        p->fillRect(x + 1, y + 1, w, h, g.brush(VColorGroup::Button));
        p->setBrushOrigin(origin);
    } else {
        p->fillRect(x, y, w, h, g.brush(VColorGroup::Button));
    }
    int cx = x + w / 2;
    int cy = y + h / 2;
    if (down) {
        ++cx;
        ++cy;
    }
    if (enabled) {
        drawWindowsArrowAt(p, type, cx, cy, g.foreground());
    } else {
        // The light copy goes first, one pixel down and right, so that the mid-coloured arrow on
        // top leaves only its rim visible and looks engraved.
        drawWindowsArrowAt(p, type, cx + 1, cy + 1, g.light());
        drawWindowsArrowAt(p, type, cx, cy, g.mid());
    }
}

// Grows the array by one pair of points, which suits drawLineSegments. Start and end may be equal,
// giving a segment of a single pixel.
void addSegment(VPointArray& a, int x1, int y1, int x2, int y2)
{
    const uint n = a.size();
    a.resize(n + 2);
    a.setPoint(n, x1, y1);
    a.setPoint(n + 1, x2, y2);
}

void drawMotifArrow(VPainter* p, int type, bool down, int x, int y, int w, int h, const VColorGroup& g)
{
    // The arrow is built in a square of the shorter side; at 1 or less there is no room for one.
    const int d = std::min(w, h);
    if (d <= 1)
        return;
    const VMotifArrowShape arrow = velto_motif_arrow_shape(d);

    // Each step applies before those already in the matrix: the shape is turned first, then moved.
    VWMatrix m;
    m.translate(x, y);
    switch (type) {
    case UpArrow:
        // Turned by -90 degrees, the shape's (px, py) lands at (py, -px), so the base would lie on
        // row 0 with the tip above it. Moving down by h - 1 puts the base on the bottom row. The
        // other turns need similar shifts to bring the shape back into the area.
        m.translate(0, h - 1);
        m.rotate(-90);
        break;
    case LeftArrow:
        m.translate(w - 1, h - 1);
        m.rotate(180);
        break;
    case DownArrow:
        m.translate(w - 1, 0);
        m.rotate(90);
        break;
    default:
        break;
    }

    const VMotifArrowRoles roles = velto_motif_arrow_roles(type, down);

    const SavedPen saved(p, true);
    const VWMatrix old = p->worldMatrix();
    // Passing true combines the matrix with the one already set, so the caller's own
    // transformation still applies to the arrow. The restore below passes false, because the saved
    // matrix must replace the combined one.
    p->setWorldMatrix(m, true);
    // The fill comes before the edges so that the edge lines stay on top. Small arrows have no
    // fill polygon.
    if (arrow.fill.size() > 0) {
        p->setPen(NoPen);
        p->setBrush(g.brush(VColorGroup::Button));
        p->drawPolygon(arrow.fill);
    }
    p->setBrush(NoBrush);
    p->setPen(g.color(roles.base));
    p->drawLineSegments(arrow.base);
    p->setPen(g.color(roles.upper));
    p->drawLineSegments(arrow.upper);
    p->setPen(g.color(roles.lower));
    p->drawLineSegments(arrow.lower);
    p->setWorldMatrix(old, false);
}

} // namespace

// Builds the edges row by row from the base at x = 0. For d = 7 the upper edge has rows 1 and 2,
// the lower edge rows 5 and 4, and row 3 ends in the tip at x = 6.
VMotifArrowShape velto_motif_arrow_shape(int d)
{
    VMotifArrowShape arrow;
    const int half = d / 2;
    const bool odd = d % 2 != 0;
    // Sides 2 and 3 are too small for the general pattern, whose edges reach x = 3, so their
    // pixels are set out one by one.
    if (d == 2) {
        addSegment(arrow.base, 0, 0, 0, 1);
        addSegment(arrow.upper, 1, 0, 1, 0);
        addSegment(arrow.lower, 1, 1, 1, 1);
    } else if (d == 3) {
        addSegment(arrow.base, 0, 0, 0, 2);
        addSegment(arrow.base, 1, 1, 1, 1);
        addSegment(arrow.upper, 1, 0, 1, 0);
        addSegment(arrow.lower, 1, 2, 2, 1);
    } else {
        addSegment(arrow.base, 0, 0, 0, d - 1);
        // At d = 4 this segment would run from row 2 back to row 1, over pixels that belong to the
        // upper and lower edges.
        if (d > 4)
            addSegment(arrow.base, 1, 2, 1, d - 3);
        addSegment(arrow.upper, 1, 0, 1, 1);
        addSegment(arrow.upper, 2, 1, 3, 1);
        addSegment(arrow.lower, 1, d - 1, 1, d - 2);
        addSegment(arrow.lower, 2, d - 2, 3, d - 2);
        // Each row nearer the middle starts and ends two pixels further right. For d = 8, k = 2
        // covers x from 2 to 5 and k = 3 covers 4 to 7, so the tip reaches d - 1.
        for (int k = 2; k <= half - 1; ++k) {
            addSegment(arrow.upper, 2 * k - 2, k, 2 * k + 1, k);
            addSegment(arrow.lower, 2 * k - 2, d - 1 - k, 2 * k + 1, d - 1 - k);
        }
        // An odd side has one middle row, with no partner to mirror it; it goes to the lower edge
        // and carries the tip.
        if (odd)
            addSegment(arrow.lower, d - 3, half, d - 1, half);
    }
    if (d > 6) {
        if (odd) {
            arrow.fill.resize(3);
            arrow.fill.setPoint(0, 1, d - 3);
            arrow.fill.setPoint(1, 1, 2);
            arrow.fill.setPoint(2, d - 3, half);
        } else {
            arrow.fill.resize(4);
            arrow.fill.setPoint(0, 1, d - 3);
            arrow.fill.setPoint(1, 1, 2);
            // An even side has two middle rows, so the polygon ends in two corners instead of one.
            // For d = 8 they are (4, 3) and (4, 4).
            arrow.fill.setPoint(2, d - 4, half - 1);
            arrow.fill.setPoint(3, d - 4, half);
        }
    }
    return arrow;
}

VMotifArrowRoles velto_motif_arrow_roles(int type, bool down)
{
    constexpr VColorGroup::ColorRole L = VColorGroup::Light;
    constexpr VColorGroup::ColorRole D = VColorGroup::Dark;
    // Base, upper and lower edge per ArrowType, released and pressed: light falls from the top left.
    constexpr VMotifArrowRoles roles[4][2] = {{{D, L, D}, {L, D, L}},  // up
                                              {{L, D, L}, {D, L, D}},  // down
                                              {{D, D, L}, {L, L, D}},  // left
                                              {{L, L, D}, {D, D, L}}}; // right
    // The roles name edges of the unturned shape, so the turn decides where they end up. For the
    // up arrow the upper edge becomes the left side and is light, while the base becomes the
    // bottom and is dark. The type is not checked here and must be 0 to 3.
    return roles[type][down ? 1 : 0];
}

void vDrawArrow(VPainter* p, int type, int guiStyle, bool down, int x, int y, int w, int h, const VColorGroup& g,
                bool enabled)
{
    if (guiStyle != WindowsStyle && guiStyle != MotifStyle) {
        vWarning("vDrawArrow: Requested GUI style not supported");
        return;
    }
    // Both styles use the type as a table index, so an unknown one ends here without a warning.
    // The enabled flag reaches only the Windows arrow; the Motif one looks the same either way.
    if (type < UpArrow || type > RightArrow)
        return;
    if (guiStyle == WindowsStyle)
        drawWindowsArrow(p, type, down, x, y, w, h, g, enabled);
    else
        drawMotifArrow(p, type, down, x, y, w, h, g);
}
