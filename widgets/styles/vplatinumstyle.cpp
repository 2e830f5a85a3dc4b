/*
 * Paints the Platinum look for buttons, check and radio indicators, combo boxes, scroll bars and
 * sliders. Most frames are data: a table of strokes names tones and edge-relative positions, and
 * drawStrokes plays it over a rectangle with the colours of the group passed in. Drawing methods
 * fill the interior first and then lay the strokes or point tables on top, so that order matters.
 * Scroll-bar painting and hit testing share scrollBarMetrics, and the slider and its mask share
 * sliderHandle, which keeps what is seen and what is hit or masked in step. Apart from the
 * inherited indicator width, the code here keeps no state between calls.
 */
#include <vdrawutil.h>
#include <viconset.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vplatinumstyle.h>
#include <vpushbutton.h>
#include <vscrollbar.h>

#include "vstyle_p.h"

#include <cstdlib>
#include <vector>

using velto_style::drawPolylineTable;
using velto_style::drawSegmentTable;
using velto_style::pointTable;
using velto_style::SavedPenAndBrush;

namespace {

constexpr int PlatinumIndicatorWidth = 3;
constexpr int RadioSize = 18;
constexpr int CheckWidth = 15;
constexpr int CheckHeight = 13;
constexpr int SliderHandleLength = 17;
// Areas from this size on, and no further than this from square, get the deep bevel.
constexpr int LargeBevelArea = 1600;
constexpr int LargeBevelSkew = 10;

// The tones a Platinum bevel uses: colour roles, white, roles darkened and blends of two.
enum Tone {
    Bg,
    Shd,
    Btn,
    Lt,
    Mlt,
    Md,
    Dk,
    Wht,
    Btn2,     // button darkened
    Md2,      // mid darkened
    Dk2,      // dark darkened
    Dk3,      // dark darkened twice
    Dk3AndDk, // blends
    Dk2AndMlt,
    Md2AndBtn,
};

// The mean of two colours in hue, saturation and value.
VColor blend(const VColor& a, const VColor& b)
{
    int h1, s1, v1, h2, s2, v2;
    a.hsv(&h1, &s1, &v1);
    b.hsv(&h2, &s2, &v2);
    VColor c;
    c.setHsv((h1 + h2) / 2, (s1 + s2) / 2, (v1 + v2) / 2);
    return c;
}

// Tones are resolved at paint time, so one constant table serves any colour group, for example the
// altered group used for the ring of a default button.
VColor tone(const VColorGroup& g, Tone t)
{
    switch (t) {
    case Bg:
        return g.background();
    case Shd:
        return g.shadow();
    case Btn:
        return g.button();
    case Lt:
        return g.light();
    case Mlt:
        return g.midlight();
    case Md:
        return g.mid();
    case Dk:
        return g.dark();
    case Wht:
        return white;
    case Btn2:
        return g.button().dark();
    case Md2:
        return g.mid().dark();
    case Dk2:
        return g.dark().dark();
    case Dk3:
        return g.dark().dark().dark();
    case Dk3AndDk:
        return blend(g.dark().dark().dark(), g.dark());
    case Dk2AndMlt:
        return blend(g.dark().dark(), g.midlight());
    case Md2AndBtn:
        return blend(g.mid().dark(), g.button());
    }
    // Each enumerator returns above; this line only serves a value outside the enumeration.
    return g.foreground();
}

// A line or, when both ends are equal, a point. A coordinate k >= 0 counts from the rectangle's left or top
// edge (x + k), a negative one from its right or bottom edge (-1 is the last pixel).
struct Stroke {
    Tone tone;
    // The type limits offsets to -128 to 127; the farthest one used below is -20, in the combo
    // box's arrow button.
    signed char x1, y1, x2, y2;
};

constexpr Stroke dot(Tone t, signed char x, signed char y) { return {t, x, y, x, y}; }

// Strokes are painted in table order, so a later entry wins any pixel it shares with an earlier
// one; reordering a table changes its corners. The pen is left at the last tone, which is why
// callers keep the painter's pen and brush in a SavedPenAndBrush.
template <std::size_t N>
void drawStrokes(VPainter* p, const VRect& r, const VColorGroup& g, const Stroke (&strokes)[N])
{
    // With low = 10 and high = 29, k = 3 gives 13, k = -1 gives 29 and k = -3 gives 27, so one
    // table fits rectangles of different sizes.
    const auto along = [](int k, int low, int high) { return k >= 0 ? low + k : high + 1 + k; };
    for (const Stroke& s : strokes) {
        p->setPen(tone(g, s.tone));
        const int x1 = along(s.x1, r.left(), r.right()), y1 = along(s.y1, r.top(), r.bottom());
        const int x2 = along(s.x2, r.left(), r.right()), y2 = along(s.y2, r.top(), r.bottom());
        if (x1 == x2 && y1 == y2)
            p->drawPoint(x1, y1);
        else
            p->drawLine(x1, y1, x2, y2);
    }
}

// The edges come first, then the dots that correct them. At each corner three pixels go back to
// the background tone and the diagonal neighbour becomes shadow, which rounds the corner: at the
// top left those are (0,0), (1,0), (0,1) and then (1,1). The dots must stay after the lines, or
// the lines would square the corners again.
constexpr Stroke raisedBevel[] = {
    {Shd, 0, 0, -1, 0},   {Shd, 0, 0, 0, -1},   {Btn, 1, 1, -2, 1},  {Btn, 1, 1, 1, -2},  {Lt, 2, 2, 2, -2},
    {Lt, 2, 2, -2, 2},    {Md, 3, -3, -3, -3},  {Md, -3, 3, -3, -3}, {Dk, 2, -2, -2, -2}, {Dk, -2, 2, -2, -2},
    {Shd, 1, -1, -1, -1}, {Shd, -1, 0, -1, -1}, dot(Bg, 0, 0),       dot(Bg, 1, 0),       dot(Bg, 0, 1),
    dot(Shd, 1, 1),       dot(Btn, 2, 2),       dot(Wht, 3, 3),      dot(Bg, 0, -1),      dot(Bg, 1, -1),
    dot(Bg, 0, -2),       dot(Shd, 1, -2),      dot(Dk, 2, -3),      dot(Bg, -1, 0),      dot(Bg, -2, 0),
    dot(Bg, -1, 1),       dot(Shd, -2, 1),      dot(Dk, -3, 2),      dot(Bg, -1, -1),     dot(Bg, -2, -1),
    dot(Bg, -1, -2),      dot(Shd, -2, -2),     dot(Dk, -3, -3),     dot(Md, -4, -4)};

// Same rounded corners as the raised table, but with the darker tones along the top and left. Its
// lines are two pixels deep, not three, so drawButton fills from an inset of 2 here and 3 there.
constexpr Stroke sunkenBevel[] = {{Shd, 0, 0, -1, 0},   {Shd, 0, 0, 0, -1},   {Dk2, 1, 1, -2, 1},  {Dk2, 1, 1, 1, -2},
                                  {Btn, 1, -2, -2, -2}, {Btn, -2, 1, -2, -2}, {Dk, 0, -1, -1, -1}, {Dk, -1, 0, -1, -1},
                                  dot(Bg, 0, 0),        dot(Bg, 1, 0),        dot(Bg, 0, 1),       dot(Shd, 1, 1),
                                  dot(Dk2, 3, 3),       dot(Bg, 0, -1),       dot(Bg, 1, -1),      dot(Bg, 0, -2),
                                  dot(Shd, 1, -2),      dot(Bg, -1, 0),       dot(Bg, -2, 0),      dot(Bg, -1, 1),
                                  dot(Shd, -2, 1),      dot(Bg, -1, -1),      dot(Bg, -2, -1),     dot(Bg, -1, -2),
                                  dot(Shd, -2, -2),     dot(Dk, -3, -3),      dot(Md, -4, -4)};

// Square corners, so no background dots. The lower and right lines start one pixel in, at 1 rather
// than 0, which leaves the top-right and bottom-left corner pixels to the tone of the top and left
// edges.
constexpr Stroke smallRaisedBevel[] = {{Dk, 0, 0, -1, 0},    {Dk, 0, 0, 0, -1},   {Lt, 1, 1, -2, 1},
                                       {Lt, 1, 1, 1, -2},    {Md, 2, -2, -2, -2}, {Md, -2, 2, -2, -3},
                                       {Dk2, 1, -1, -1, -1}, {Dk2, -1, 1, -1, -2}};

// Here the closing bottom and right lines start at 0 and therefore take over the two corners they
// share with the top and left lines.
constexpr Stroke smallSunkenBevel[] = {{Dk2, 0, 0, -1, 0},  {Dk2, 0, 0, 0, -1},   {Md2, 1, 1, -2, 1},
                                       {Md2, 1, 1, 1, -2},  {Btn, 1, -2, -2, -2}, {Btn, -2, 1, -2, -2},
                                       {Dk, 0, -1, -1, -1}, {Dk, -1, 0, -1, -1}};

// Three rings deep, one more than the small bevel, so the fill under it starts at an inset of 3.
constexpr Stroke largeRaisedBevel[] = {{Btn2, 0, 0, -1, 0}, {Btn2, 0, 0, 0, -1},  {Btn, 1, 1, -2, 1},
                                       {Btn, 1, 1, 1, -2},  {Lt, 2, 2, 2, -2},    {Lt, 2, 2, -2, 2},
                                       {Md, 3, -3, -3, -3}, {Md, -3, 3, -3, -3},  {Dk, 2, -2, -2, -2},
                                       {Dk, -2, 2, -2, -2}, {Dk2, 1, -1, -1, -1}, {Dk2, -1, 1, -1, -1}};

// On the bottom-left and top-right diagonals a dark edge meets a lighter one. The six closing dots
// soften those joins, one blended tone per ring: (0,-1) and (-1,0) on the outer ring, (1,-2) and
// (-2,1) on the middle one, (2,-3) and (-3,2) on the inner one.
constexpr Stroke largeSunkenBevel[] = {
    {Dk3, 0, 0, -1, 0},    {Dk3, 0, 0, 0, -1},    {Dk2, 1, 1, -2, 1},   {Dk2, 1, 1, 1, -2},   {Md2, 2, 2, 2, -2},
    {Md2, 2, 2, -2, 2},    {Btn, 2, -3, -3, -3},  {Btn, -3, 3, -3, -3}, {Mlt, 1, -2, -2, -2}, {Mlt, -2, 1, -2, -2},
    {Dk, 0, -1, -1, -1},   {Dk, -1, 0, -1, -1},   dot(Dk3AndDk, 0, -1), dot(Dk3AndDk, -1, 0), dot(Dk2AndMlt, 1, -2),
    dot(Dk2AndMlt, -2, 1), dot(Md2AndBtn, 2, -3), dot(Md2AndBtn, -3, 2)};

// Rounded like the push button, but its lines are only two pixels deep, which matches the inset of
// 2 used for the fill in drawComboButton.
constexpr Stroke comboFrame[] = {{Shd, 0, 0, -1, 0},  {Shd, 0, 0, 0, -1},  {Lt, 1, 1, -2, 1},    {Lt, 1, 1, 1, -2},
                                 {Md, 2, -2, -2, -2}, {Md, -2, 2, -2, -2}, {Shd, 1, -1, -1, -1}, {Shd, -1, 0, -1, -1},
                                 dot(Bg, 0, 0),       dot(Bg, 1, 0),       dot(Bg, 0, 1),        dot(Shd, 1, 1),
                                 dot(Wht, 3, 3),      dot(Bg, 0, -1),      dot(Bg, 1, -1),       dot(Bg, 0, -2),
                                 dot(Shd, 1, -2),     dot(Bg, -1, 0),      dot(Bg, -2, 0),       dot(Bg, -1, 1),
                                 dot(Shd, -2, 1),     dot(Bg, -1, -1),     dot(Bg, -2, -1),      dot(Bg, -1, -2),
                                 dot(Shd, -2, -2),    dot(Dk, -3, -3)};

// The combo box's arrow button at the right end, counted from the widget's right edge.
constexpr Stroke comboArrowButton[] = {
    {Md, -20, 2, -20, -3}, {Btn, -19, 1, -2, 1}, {Btn, -19, 1, -19, -2}, {Lt, -18, 2, -18, -2}, {Lt, -18, 2, -2, 2},
    {Md, -17, -3, -3, -3}, {Md, -3, 3, -3, -3},  {Dk, -18, -2, -2, -2},  {Dk, -2, 2, -2, -2},   {Shd, -19, -1, -1, -1},
    {Shd, -1, 0, -1, -1},  dot(Bg, -1, 0),       dot(Bg, -2, 0),         dot(Bg, -1, 1),        dot(Shd, -2, 1),
    dot(Bg, -1, -1),       dot(Bg, -2, -1),      dot(Bg, -1, -2),        dot(Shd, -2, -2),      dot(Dk, -3, -3),
    dot(Md, -4, -4)};

// The left end is closed by a shadow line while the top and bottom lines run on to the last
// column, leaving the right end without an edge.
constexpr Stroke horizontalTrough[] = {{Dk2, 0, 0, -1, 0}, {Shd, 0, 0, 0, -1},   {Md2, 1, 1, -1, 1},
                                       {Md2, 1, 1, 1, -2}, {Btn, 1, -2, -1, -2}, {Shd, 0, -1, -1, -1}};

// The same trough turned: closed at the top, with the side lines running through to the last row.
constexpr Stroke verticalTrough[] = {{Dk2, 0, 0, -1, 0}, {Shd, 0, 0, 0, -1},   {Md2, 1, 1, -2, 1},
                                     {Md2, 1, 1, 1, -1}, {Btn, -2, 1, -2, -1}, {Shd, -1, 0, -1, -1}};

// Dark and shadow lines at the top and left against light ones on the outer bottom and right make
// the groove look cut in. The dots then round its corners.
constexpr Stroke sliderGroove[] = {
    {Dk, 0, 0, -1, 0},    {Dk, 0, 0, 0, -1},   {Shd, 1, 1, -2, 1},  {Shd, 1, 1, 1, -2}, {Shd, 1, -2, -2, -2},
    {Shd, -2, 1, -2, -2}, {Lt, 0, -1, -1, -1}, {Lt, -1, 0, -1, -1}, dot(Bg, 0, 0),      dot(Bg, 1, 0),
    dot(Bg, 0, 1),        dot(Shd, 1, 1),      dot(Bg, 0, -1),      dot(Bg, 1, -1),     dot(Bg, 0, -2),
    dot(Lt, 1, -2),       dot(Bg, -1, 0),      dot(Bg, -2, 0),      dot(Bg, -1, 1),     dot(Dk, -2, 1),
    dot(Bg, -1, -1),      dot(Bg, -2, -1),     dot(Bg, -1, -2),     dot(Lt, -2, -2),    dot(Dk, -3, -3)};

// The round radio indicator: its outline, the light upper and dark lower arcs (raised and sunken), and the dot.
constexpr int radioOutline[] = {5,  0,  10, 0,  11, 1,  12, 1,  13, 2,  14, 3, 14, 4, 15, 5, 15, 10, 14,
                                11, 14, 12, 13, 13, 12, 14, 11, 14, 10, 15, 5, 15, 4, 14, 3, 14, 2,  13,
                                1,  12, 1,  11, 0,  10, 0,  5,  1,  4,  1,  3, 2,  2, 3,  1, 4,  1};
// Four numbers make one segment, x1, y1, x2, y2, relative to the indicator's corner: the first is
// the row from (5,1) to (10,1). All of them lie inside the outline above, which spans 0 to 15 both
// ways.
constexpr int radioUpper[] = {5, 1, 10, 1, 3, 2, 7, 2, 2, 3, 5, 3, 2, 4, 4, 4, 1, 5, 3, 5, 1, 6, 1, 10, 2, 6, 2, 7};
constexpr int radioLowerRaised[] = {5,  14, 10, 14, 7,  13, 12, 13, 10, 12, 13, 12, 11, 11,
                                    13, 11, 12, 10, 14, 10, 13, 8,  13, 9,  14, 5,  14, 9};
// A thinner arc than the raised one: its second row starts at column 9 instead of 7, so more of
// the dark face stays visible.
constexpr int radioLowerSunken[] = {5,  14, 10, 14, 9,  13, 12, 13, 11, 12, 13, 12,
                                    12, 11, 13, 11, 13, 9,  13, 10, 14, 5,  14, 10};
// Eight polygon points forming an octagon from 4 to 10 in both directions.
constexpr int radioDot[] = {6, 4, 8, 4, 10, 6, 10, 8, 8, 10, 6, 10, 4, 8, 4, 6};
// Four short diagonals lying on the octagon's slanted sides; painted after it in the dark tone,
// they soften its outline.
constexpr int radioDotCorners[] = {4, 5, 5, 4, 9, 4, 10, 5, 10, 9, 9, 10, 5, 10, 4, 9};

// The check mark of 17 segments and the no-change dash.
constexpr int checkOn[] = {3,  5, 5,  5, 4,  6, 5,  6, 5,  7, 6,  7, 5,  8, 6,  8,  6,  9, 9,  9,  6,  10, 8,
                           10, 7, 11, 8, 11, 7, 12, 7, 12, 8, 8,  9, 8,  8, 7,  10, 7,  9, 6,  10, 6,  9,  5,
                           11, 5, 10, 4, 11, 4, 10, 3, 12, 3, 11, 2, 12, 2, 11, 1,  13, 1, 12, 0,  13, 0};
// Two rows from column 3 to 9, giving a dash two pixels thick.
constexpr int checkNoChange[] = {3, 5, 9, 5, 3, 6, 9, 6};

// Both conditions must hold. 40 x 40 is just large enough, and 50 x 40 passes with a difference of
// exactly 10; 51 x 40 fails on shape and 39 x 40, with an area of 1560, on size.
bool isLargeBevel(int w, int h) { return w * h >= LargeBevelArea && std::abs(w - h) <= LargeBevelSkew; }

// The inset is taken off both sides. Callers pass the depth of the lines they draw next, so the
// fill does not show through the rounded corners.
void fillInside(VPainter* p, const VRect& r, int inset, const VBrush& fill)
{
    p->fillRect(r.x() + inset, r.y() + inset, r.width() - 2 * inset, r.height() - 2 * inset, fill);
}

// A section of the scroll-bar trough; the end towards the slider stays open.
void drawTroughSection(VPainter* p, const VRect& r, const VColorGroup& g, Orientation o)
{
    const VBrush& fill = g.brush(VColorGroup::Mid);
    // Below three pixels the inner strokes would cross: in a height of 2, offset 1 lies below
    // offset -2. A plain outlined box stands in for the trough.
    if (r.width() < 3 || r.height() < 3) {
        p->fillRect(r, fill);
        p->setPen(g.shadow());
        p->setBrush(NoBrush);
        p->drawRect(r);
        return;
    }
    if (o == Horizontal) {
        // The fill skips the two pixels covered by strokes at the closed end and along both sides,
        // but reaches the open right end, where no stroke would cover a gap.
        p->fillRect(r.x() + 2, r.y() + 2, r.width() - 2, r.height() - 4, fill);
        drawStrokes(p, r, g, horizontalTrough);
    } else {
        p->fillRect(r.x() + 2, r.y() + 2, r.width() - 4, r.height() - 2, fill);
        drawStrokes(p, r, g, verticalTrough);
    }
}

// Grip lines across the middle of \a r, spread along \a o: at most five pairs of light and dark.
void drawGripLines(VPainter* p, const VRect& r, const VColorGroup& g, Orientation o)
{
    constexpr int MaxSpread = 20;
    constexpr int MinSpread = 9;
    const int extent = r.size().along(o);
    const int start = r.topLeft().along(o);
    const int side = r.topLeft().across(o);
    const int breadth = r.size().across(o);
    const int n = std::min(extent, MaxSpread);
    // Under nine pixels there is no room for a recognisable grip, so nothing is drawn.
    if (n < MinSpread)
        return;
    // Centres the pairs. For an extent of 40 from 0, n is 20 and s = 10 + 10 - 5 = 15, so five
    // pairs cover 15 to 24. For an extent of 12, n is 12 and s = 6 + 0 - 3 = 3, so three pairs
    // cover 3 to 8.
    const int s = n / 2 + (extent <= MaxSpread ? start : start + (extent - MaxSpread) / 2) - n / 4;
    for (int i = 0; i < n / 4; ++i) {
        const int at = s + 2 * i;
        p->setPen(g.light());
        p->drawLine(VPoint::fromAxes(o, at, side + 3), VPoint::fromAxes(o, at, side + breadth - 5));
        p->setPen(g.dark());
        // The dark line sits one pixel further both along and across than its light partner, so
        // each pair reads as a small ridge.
        p->drawLine(VPoint::fromAxes(o, at + 1, side + 4), VPoint::fromAxes(o, at + 1, side + breadth - 4));
    }
}

// The pointed handle's outline: its polygon, then each line with its tone.
struct HandleLine {
    Tone tone;
    int x1, y1, x2, y2;
};

// Geometry without painting, so drawSlider and drawSliderMask can render the same shape with
// different pens. The lines are kept in painting order.
struct Handle {
    VPointArray polygon;
    std::vector<HandleLine> lines;
};

void addLine(Handle& h, Tone t, int x1, int y1, int x2, int y2) { h.lines.push_back({t, x1, y1, x2, y2}); }

// The polygon is the handle's body one pixel inside the rectangle; the lines add the shadow
// outline on the rectangle's edge, then light and dark edges inside it. Dark lines are added last
// and so win the pixels they share with light ones.
Handle sliderHandle(int x, int y, int w, int h, Orientation orientation)
{
    const int R = x + w - 1, B = y + h - 1;
    const int a = h / 2, b = w / 2;
    Handle k;
    if (orientation == Vertical) {
        // Points right.
        const int o = R - a + 2;
        k.polygon.setPoints(6, x + 1, y + 1, o, y + 1, R - 1, y + a - 1, R - 1, B - a + 1, o, y + h - 2, x + 1,
                            y + h - 2);
        addLine(k, Shd, x, y + 1, x, y + h - 2);
        addLine(k, Shd, o, y, R, y + a - 2);
        addLine(k, Shd, o, B, R, y + a + 2);
        addLine(k, Shd, R, y + a - 2, R, y + a + 2);
        addLine(k, Shd, x + 1, y, o, y);
        addLine(k, Shd, x + 1, B, o, B);
        addLine(k, Lt, x + 1, y + 2, x + 1, y + h - 3);
        addLine(k, Lt, x + 1, y + 1, o, y + 1);
        addLine(k, Lt, o, y + 1, R - 1, y + a - 2);
        addLine(k, Dk, R - 1, y + a - 2, R - 1, y + a + 2);
        addLine(k, Dk, o, y + h - 2, R - 1, y + a + 2);
        addLine(k, Dk, x + 1, y + h - 2, o, y + h - 2);
    } else {
        // Points down.
        const int q = B - b + 2;
        k.polygon.setPoints(6, R - 1, y + 1, R - 1, q, R - b + 1, y + h - 2, x + b - 1, y + h - 2, x + 1, q, x + 1,
                            y + 1);
        addLine(k, Shd, x + 1, y, R - 1, y);
        addLine(k, Shd, x, q, x + b - 2, B);
        addLine(k, Shd, R, q, x + b + 2, B);
        addLine(k, Shd, x + b - 2, B, x + b + 2, B);
        addLine(k, Shd, x, y + 1, x, q);
        addLine(k, Shd, R, y + 1, R, q);
        addLine(k, Lt, x + 1, y + 1, R - 1, y + 1);
        addLine(k, Lt, x + 1, y + 1, x + 1, q);
        addLine(k, Dk, R - 1, y + 1, R - 1, q);
        addLine(k, Dk, x + 1, q, x + b - 2, y + h - 2);
        addLine(k, Dk, R - 1, q, x + b + 2, y + h - 2);
        addLine(k, Dk, x + b - 2, y + h - 2, x + b + 2, y + h - 2);
    }
    return k;
}

} // namespace

// drawPushButton reads this width back to decide how far a button's face is set in from its edge.
VPlatinumStyle::VPlatinumStyle() { setDefaultButtonIndicatorWidth(PlatinumIndicatorWidth); }

VPlatinumStyle::~VPlatinumStyle() = default;

// A fill passed by the caller replaces the default face colour in both states, but the bevel
// strokes still take their tones from g.
void VPlatinumStyle::drawButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken,
                                const VBrush* fill)
{
    const SavedPenAndBrush saved(p);
    const VRect r(x, y, w, h);
    // The fill must come before the strokes, because some highlight dots, such as those at (3,3)
    // and (-4,-4), lie on the filled area.
    if (sunken) {
        fillInside(p, r, 2, fill ? *fill : g.brush(VColorGroup::Dark));
        drawStrokes(p, r, g, sunkenBevel);
    } else {
        fillInside(p, r, 3, fill ? *fill : g.brush(VColorGroup::Button));
        drawStrokes(p, r, g, raisedBevel);
    }
}

// Takes one more pixel off each side than the base style does.
VRect VPlatinumStyle::buttonRect(int x, int y, int w, int h)
{
    const VRect r = VStyle::buttonRect(x, y, w, h);
    return VRect(VPoint(r.left() + 1, r.top() + 1), VPoint(r.right() - 1, r.bottom() - 1));
}

// The size alone picks between the two-ring and three-ring bevels, so a control that is resized
// across the limits of isLargeBevel changes its frame. Without a caller's fill, a sunken face uses
// the mid brush and a raised one the button brush.
void VPlatinumStyle::drawBevelButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken,
                                     const VBrush* fill)
{
    const SavedPenAndBrush saved(p);
    const VRect r(x, y, w, h);
    const VBrush& brush = fill ? *fill : g.brush(sunken ? VColorGroup::Mid : VColorGroup::Button);
    if (!isLargeBevel(w, h)) {
        fillInside(p, r, 2, brush);
        if (sunken)
            drawStrokes(p, r, g, smallSunkenBevel);
        else
            drawStrokes(p, r, g, smallRaisedBevel);
        return;
    }
    fillInside(p, r, 3, brush);
    if (sunken)
        drawStrokes(p, r, g, largeSunkenBevel);
    else
        drawStrokes(p, r, g, largeRaisedBevel);
}

VSize VPlatinumStyle::exclusiveIndicatorSize() const { return VSize(RadioSize, RadioSize); }

// Pressing sinks the indicator just as being on does, but the dot appears only when it is on; a
// pressed, unset button is therefore sunken and empty.
void VPlatinumStyle::drawExclusiveIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool on,
                                            bool down, bool)
{
    const SavedPenAndBrush saved(p);
    const bool sunken = on || down;
    // The round shape does not cover the rectangle's corners, so they are cleared to the painter's
    // background first.
    p->fillRect(x, y, w, h, VBrush(p->backgroundColor()));
    p->setPen(NoPen);
    p->setBrush(g.brush(sunken ? VColorGroup::Dark : VColorGroup::Button));
    // The face is painted without a pen, since the pixel tables that follow supply the whole edge.
    p->drawEllipse(x, y, 15, 15);
    p->setBrush(NoBrush);
    drawPolylineTable(p, g.shadow(), radioOutline, x, y);
    drawSegmentTable(p, sunken ? g.dark().dark() : g.light(), radioUpper, x, y);
    if (sunken)
        drawSegmentTable(p, g.light(), radioLowerSunken, x, y);
    else
        drawSegmentTable(p, g.dark(), radioLowerRaised, x, y);
    if (!on)
        return;
    p->setPen(g.foreground());
    p->setBrush(g.foreground());
    // Dot and corner tables take the same shift of one pixel; they must move together to stay
    // aligned.
    p->drawPolygon(pointTable(radioDot, x + 1, y + 1));
    p->setBrush(NoBrush);
    drawSegmentTable(p, g.dark(), radioDotCorners, x + 1, y + 1);
}

// Two columns wider than the 13 x 13 box, which leaves room for the check mark to stick out on the
// right.
VSize VPlatinumStyle::indicatorSize() const { return VSize(CheckWidth, CheckHeight); }

void VPlatinumStyle::drawIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int state, bool down,
                                   bool)
{
    constexpr int Off = 0;
    constexpr int NoChange = 1;
    const SavedPenAndBrush saved(p);
    drawBevelButton(p, x, y, w - 2, h, g, down, &g.brush(down ? VColorGroup::Dark : VColorGroup::Button));
    // The strip beside the box has to be cleared before the mark is drawn. At the default width of
    // 15 the box ends at column 12, while an unpressed check mark reaches column 13 and its shadow
    // column 14.
    p->fillRect(x + w - 2, y, 2, h, g.brush(VColorGroup::Background));
    p->setPen(g.shadow());
    p->setBrush(NoBrush);
    p->drawRect(x, y, w - 2, h);
    if (state == Off)
        return;
    // While pressed, the mark moves one pixel right and down along with its shadow.
    const int ox = down ? x + 1 : x;
    const int oy = down ? y + 1 : y;
    // The mark with its shadow one pixel right and below.
    const int* mark = state == NoChange ? checkNoChange : checkOn;
    const int count = state == NoChange ? velto_style::pointCount(checkNoChange) : velto_style::pointCount(checkOn);
    drawSegmentTable(p, g.dark(), mark, count, ox + 1, oy + 1);
    drawSegmentTable(p, g.foreground(), mark, count, ox, oy);
}

// Covers the box and, unless the state is 0, two thick lines approximating the check mark. At 15 x
// 13 these go from (2,5) to (6,9) and up to (15,0), so the part outside the box is kept in the
// mask.
void VPlatinumStyle::drawIndicatorMask(VPainter* p, int x, int y, int w, int h, int state)
{
    const SavedPenAndBrush saved(p);
    p->fillRect(x, y, w - 2, h, VBrush(color1));
    if (state == 0)
        return;
    p->setPen(VPen(color1, 2));
    p->drawLine(x + 2, y + h / 2 - 1, x + w / 2 - 1, y + h - 4);
    p->drawLine(x + w / 2 - 1, y + h - 4, x + w, y);
}

void VPlatinumStyle::drawComboButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool, bool editable,
                                     bool, const VBrush* fill)
{
    const SavedPenAndBrush saved(p);
    const VRect r(x, y, w, h);
    fillInside(p, r, 2, fill ? *fill : g.brush(VColorGroup::Button));
    drawStrokes(p, r, g, comboFrame);
    // The arrow button is measured from the widget's origin, not from x and y.
    drawStrokes(p, VRect(0, 0, w, h), g, comboArrowButton);

    // Two small triangles, one pointing up above the middle and one pointing down below it.
    p->setPen(g.foreground());
    const int ax = w - 10;
    for (const int dir : {-1, 1}) {
        // For h = 20 the upward triangle has ay = 7, with rows of 7, 5 and 3 pixels at y = 8, 7
        // and 6 and its tip at 5. The downward one has ay = 12, with rows at 11, 12 and 13 and its
        // tip at 14.
        const int ay = dir < 0 ? h / 2 - 3 : h / 2 + 2;
        for (int row = 0; row < 3; ++row)
            p->drawLine(ax - 3 + row, ay - dir * (1 - row), ax + 3 - row, ay - dir * (1 - row));
        p->drawPoint(ax, ay + 2 * dir);
    }

    if (editable) {
        // The sunken frame starts one pixel outside the content rectangle. No brush is passed, so
        // the panel gets no fill of its own.
        const VRect inner = comboButtonRect(x, y, w, h);
        vDrawShadePanel(p,
                        VRect(VPoint(inner.left() - 1, inner.top() - 1), VPoint(inner.right() + 1, inner.bottom() + 1)),
                        g, true, 2, nullptr);
    }
}

// Both corner points belong to the rectangle: for x = 0 and w = 100 it covers columns 3 to 80,
// keeping clear of the arrow button's face.
VRect VPlatinumStyle::comboButtonRect(int x, int y, int w, int h)
{
    return VRect(VPoint(x + 3, y + 3), VPoint(x + w - 20, y + h - 4));
}

// One pixel inside comboButtonRect on each side, so the two need changing together.
VRect VPlatinumStyle::comboButtonFocusRect(int x, int y, int w, int h)
{
    return VRect(VPoint(x + 4, y + 4), VPoint(x + w - 21, y + h - 5));
}

// Paints at most two frames: an outer ring for the default button, then the button itself set
// further in. Being down takes precedence over the toggle state when the face brush is chosen.
void VPlatinumStyle::drawPushButton(VPushButton* button, VPainter* p)
{
    const VColorGroup& g = button->colorGroup();
    const SavedPenAndBrush saved(p);
    p->setPen(g.foreground());
    p->setBrush(VBrush(g.button(), NoBrush));
    VBrush fill = g.brush(VColorGroup::Button);
    if (button->isDown())
        fill = g.brush(VColorGroup::Dark);
    else if (button->toggleState() != VButton::Off)
        fill = VBrush(g.mid(), Dense4Pattern);

    const int w = button->width();
    const int h = button->height();
    // Toggle buttons always take the bevel form. A button with a pixmap takes it when small or
    // nearly square: 48 x 40 does, being 8 apart, while 60 x 40, with an area of 2400 and 20
    // apart, is drawn as a plain button.
    const bool bevel =
        button->isToggleButton() || (button->pixmap() && (w * h < LargeBevelArea || std::abs(w - h) < LargeBevelSkew));
    // Both frames share this fill, so changing the ring's button colour affects its bevel lines,
    // not its interior.
    const auto draw = [&](const VRect& r, const VColorGroup& group, bool sunken) {
        if (bevel)
            drawBevelButton(p, r.x(), r.y(), r.width(), r.height(), group, sunken, &fill);
        else
            drawButton(p, r.x(), r.y(), r.width(), r.height(), group, sunken, &fill);
    };

    VRect r = button->rect();
    if (button->isDefault()) {
        r.setCoords(r.left() + 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
        // The ring around a default button: its plain form takes the mid colour for the button's face.
        VColorGroup ring = g;
        if (!bevel)
            ring.setColor(VColorGroup::Button, g.mid());
        draw(r, ring, false);
    }
    // An auto-default button is set in even without a ring. With an indicator width of 3 and a
    // button 80 wide, its face covers columns 3 to 76; a default button's ring covers 1 to 78 and
    // its face 4 to 75.
    if (button->isDefault() || button->autoDefault()) {
        const int d = defaultButtonIndicatorWidth();
        r.setCoords(r.left() + d, r.top() + d, r.right() - d, r.bottom() - d);
    }
    draw(r, g, button->isDown() || button->toggleState() != VButton::Off);
}

// Space is handed out from the outside in: the menu arrow takes its width from the right, the icon
// from the left, and the text or pixmap is centred in what remains.
void VPlatinumStyle::drawPushButtonLabel(VPushButton* button, VPainter* p)
{
    const VRect r = pushButtonContentsRect(button);
    int x = r.x();
    int w = r.width();
    const int y = r.y();
    const int h = r.height();
    const VColorGroup& g = button->colorGroup();
    const bool pressed = button->isDown() || button->isOn();
    if (button->isMenuButton()) {
        const int d = menuButtonIndicatorWidth(button->height());
        if (!pressed) {
            // A groove between the label and the arrow.
            const VPen oldPen = p->pen();
            // With x = 10, w = 80 and d = 12 the groove occupies columns 74 to 76 and the arrow
            // starts at 77. The pen is put back by hand, as this method keeps no SavedPenAndBrush.
            const int X = x + w - d - 4;
            p->setPen(g.mid());
            p->drawLine(X, y - 1, X, y + h);
            p->setPen(g.button());
            p->drawLine(X + 1, y - 2, X + 1, y + h + 1);
            p->setPen(g.light());
            p->drawLine(X + 2, y - 1, X + 2, y + h + 1);
            p->setPen(oldPen);
        }
        drawArrow(p, DownArrow, false, x + w - d - 1, y + 2, d, h - 4, g, button->isEnabled());
        w -= d;
    }
    const int iconWidth = velto_style::drawButtonIcon(p, button, x, y, h);
    x += iconWidth;
    w -= iconWidth;
    drawItem(p, x, y, w, h, AlignCenter | ShowPrefix, g, button->isEnabled(), button->pixmap(), button->text(), -1,
             pressed ? &g.brightText() : &g.buttonText());
}

// Reports no shift for a pressed button; this style shows pressing through a darker face and
// brighter text.
void VPlatinumStyle::getButtonShift(int& dx, int& dy)
{
    dx = 0;
    dy = 0;
}

// For length 200 and breadth 16 the buttons are 16 each and the slider has 200 - 1 - 32 = 167
// pixels to share. Hence sliderMax + sliderLength is always 168 there, exactly where the first
// arrow button starts. A bar of length 20 is too short for square buttons of full breadth, so they
// shrink to 9.
void VPlatinumStyle::scrollBarMetrics(const VScrollBar* bar, int& sliderMin, int& sliderMax, int& sliderLength,
                                      int& buttonSize)
{
    const int length = bar->size().along(bar->orientation());
    const int breadth = bar->size().across(bar->orientation());
    buttonSize = length > 2 * breadth - 2 ? breadth : length / 2 - 1;
    // Both arrow buttons sit at the far end, so the slider starts right after the frame line.
    sliderMin = 1;
    const int room = length - 1 - 2 * buttonSize;
    sliderLength = velto_style::proportionalSliderLength(bar, room);
    sliderMax = sliderMin + room - sliderLength;
}

// The tests run from the near end to the far end, and each relies on the earlier ones having
// failed. With the 200-pixel bar above, the trough ends at 168, SubLine covers 168 to 183 and
// AddLine the rest. The order must follow the layout in drawScrollBarControls.
VStyle::ScrollControl VPlatinumStyle::scrollBarPointOver(const VScrollBar* bar, int sliderStart, const VPoint& point)
{
    if (!bar->rect().contains(point))
        return NoScrollControl;
    int sliderMin, sliderMax, sliderLength, buttonSize;
    scrollBarMetrics(bar, sliderMin, sliderMax, sliderLength, buttonSize);
    const int pos = point.along(bar->orientation());
    if (pos < sliderStart)
        return SubPage;
    if (pos < sliderStart + sliderLength)
        return Slider;
    if (pos < sliderMax + sliderLength)
        return AddPage;
    if (pos < sliderMax + sliderLength + buttonSize)
        return SubLine;
    return AddLine;
}

// Draws just the parts whose bits are set in controls, so a single part can be repainted;
// activeControl names the one shown pressed.
void VPlatinumStyle::drawScrollBarControls(VPainter* p, const VScrollBar* bar, int sliderStart, uint controls,
                                           uint activeControl)
{
    int sliderMin, sliderMax, sliderLength, buttonSize;
    scrollBarMetrics(bar, sliderMin, sliderMax, sliderLength, buttonSize);
    // A start beyond the maximum would push the slider over the arrow buttons and give the page
    // area after it a negative length.
    if (sliderStart > sliderMax)
        sliderStart = sliderMax;
    const VColorGroup g = bar->colorGroup();
    const Orientation o = bar->orientation();
    const int length = bar->size().along(o);
    const int breadth = bar->size().across(o);
    // Centres buttons that had to shrink: at breadth 16 and size 9 they start 3 pixels in.
    const int buttonAcross = (breadth - buttonSize) / 2;
    const int sliderEnd = sliderStart + sliderLength;
    const VRect subLine = VRect::fromAxes(o, length - 2 * buttonSize, buttonAcross, buttonSize, buttonSize);
    const VRect addLine = VRect::fromAxes(o, length - buttonSize, buttonAcross, buttonSize, buttonSize);
    // The parts meet without gaps. With length 200, breadth 16, a slider of 40 and a start of 50,
    // this section covers 1 to 49, the slider 50 to 89, the next section 90 to 167 and the buttons
    // 168 to 199.
    const VRect subPage = VRect::fromAxes(o, 1, 0, sliderStart - 1, breadth);
    const VRect addPage = VRect::fromAxes(o, sliderEnd, 0, length - 2 * buttonSize - sliderEnd, breadth);
    const VRect slider = VRect::fromAxes(o, sliderStart, 0, sliderLength, breadth);
    // With an empty range there is nothing to scroll, so the arrows are drawn as disabled.
    const bool maxedOut = bar->maxValue() == bar->minValue();

    const SavedPenAndBrush saved(p);
    const auto drawButton = [&](uint control, const VRect& r, int arrow) {
        if (!(controls & control))
            return;
        const bool active = activeControl == control;
        drawBevelButton(p, r.x(), r.y(), r.width(), r.height(), g, active);
        p->setPen(g.shadow());
        p->setBrush(NoBrush);
        // Comes after the bevel, because it replaces the bevel's outermost ring with a uniform
        // shadow line.
        p->drawRect(r);
        const VBrush& fill = g.brush(active ? VColorGroup::Mid : VColorGroup::Button);
        drawArrow(p, arrow, false, r.x() + 2, r.y() + 2, r.width() - 4, r.height() - 4, g, !maxedOut, &fill);
    };
    drawButton(AddLine, addLine, o == Vertical ? DownArrow : RightArrow);
    drawButton(SubLine, subLine, o == Vertical ? UpArrow : LeftArrow);
    if (controls & SubPage)
        drawTroughSection(p, subPage, g, o);
    if (controls & AddPage)
        drawTroughSection(p, addPage, g, o);
    if (controls & Slider) {
        const VPoint origin = p->brushOrigin();
        // Anchoring the brush to the slider makes a patterned fill move with it instead of sliding
        // past underneath. The old origin is restored straight after the bevel.
        p->setBrushOrigin(slider.topLeft());
        drawBevelButton(p, slider.x(), slider.y(), slider.width(), slider.height(), g, false,
                        &g.brush(VColorGroup::Button));
        p->setBrushOrigin(origin);
        drawGripLines(p, slider, g, o);
        p->setPen(g.shadow());
        p->setBrush(NoBrush);
        p->drawRect(slider);
        if (bar->hasFocus())
            p->drawWinFocusRect(slider.x() + 2, slider.y() + 2, slider.width() - 5, slider.height() - 5,
                                bar->backgroundColor());
    }
}

int VPlatinumStyle::sliderLength() const { return SliderHandleLength; }

void VPlatinumStyle::drawSlider(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, Orientation orientation,
                                bool, bool)
{
    const SavedPenAndBrush saved(p);
    const Handle k = sliderHandle(x, y, w, h, orientation);
    p->setPen(NoPen);
    p->setBrush(g.brush(VColorGroup::Button));
    p->drawPolygon(k.polygon);
    p->setBrush(NoBrush);
    // The body was filled without a pen, so these lines supply the complete edge and must be drawn
    // after it.
    for (const HandleLine& l : k.lines) {
        p->setPen(tone(g, l.tone));
        p->drawLine(l.x1, l.y1, l.x2, l.y2);
    }
    // The handle's grip runs across the groove.
    if (orientation == Vertical)
        drawGripLines(p, VRect(x, y + 2, w - 3, h - 4), g, Horizontal);
    else
        drawGripLines(p, VRect(x + 2, y, w - 4, h - 5), g, Vertical);
}

// Uses the same geometry as drawSlider, so the mask follows the painted handle. The lines are
// needed too: the polygon alone stops one pixel short of the outline.
void VPlatinumStyle::drawSliderMask(VPainter* p, int x, int y, int w, int h, Orientation orientation, bool, bool)
{
    const SavedPenAndBrush saved(p);
    const Handle k = sliderHandle(x, y, w, h, orientation);
    velto_style::setMaskPenAndBrush(p);
    p->drawPolygon(k.polygon);
    for (const HandleLine& l : k.lines)
        p->drawLine(l.x1, l.y1, l.x2, l.y2);
}

void VPlatinumStyle::drawSliderGroove(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int c,
                                      Orientation orientation)
{
    const SavedPenAndBrush saved(p);
    p->fillRect(x, y, w, h, g.brush(VColorGroup::Background));
    constexpr int GrooveBreadth = 7;
    const VPoint at(x, y);
    // Centres the seven-pixel groove on c: for c = 10, measured across from the given origin, it
    // covers 7 to 13.
    const VRect groove = VRect::fromAxes(orientation, at.along(orientation), at.across(orientation) + c - 3,
                                         VSize(w, h).along(orientation), GrooveBreadth);
    p->fillRect(groove, g.brush(VColorGroup::Dark));
    drawStrokes(p, groove, g, sliderGroove);
}

int VPlatinumStyle::maximumSliderDragDistance() const { return -1; }

V_META_OBJECT(VPlatinumStyle)
