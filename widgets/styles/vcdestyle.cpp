/*
 * Draws the CDE variant of the Motif look by replacing the arrows, the two button indicators and
 * the frame width, and leaving everything else to VMotifStyle. The inherited code asks
 * defaultFrameWidth() for the bevel width, so the value of one given here also steers it into its
 * thin branches, as in drawTab() and drawCheckMark(). Arrow shapes are described once, pointing
 * right, and drawTurnedArrow() is handed the function that builds them.
 */
#include <vcdestyle.h>
#include <vdrawutil.h>
#include <vpainter.h>
#include <vpalette.h>

#include "../../kernel/paint/vdrawutil_p.h"
#include "vstyle_p.h"

using velto_style::drawPolylineTable;
using velto_style::SavedPenAndBrush;

namespace {

constexpr int CdeFrameWidth = 1;

// Appends one line as two points, so an array holds independent pairs; a single pixel is a segment
// whose two ends coincide.
void addSegment(VPointArray& a, int x1, int y1, int x2, int y2)
{
    const uint n = a.size();
    a.resize(n + 2);
    a.setPoint(n, x1, y1);
    a.setPoint(n + 1, x2, y2);
}

// The arrow of side s pointing right: one-pixel edges, and a fill inside them from s = 7 on.
VMotifArrowShape cdeArrowShape(int s)
{
    VMotifArrowShape arrow;
    const int half = s / 2;
    // The general formula would let the upper and lower edges share pixel (1, 1) at this size, so
    // each edge gets its own pixel here.
    if (s == 2) {
        addSegment(arrow.base, 0, 0, 0, 1);
        addSegment(arrow.upper, 1, 0, 1, 0);
        addSegment(arrow.lower, 1, 1, 1, 1);
        return arrow;
    }
    if (s == 3) {
        addSegment(arrow.base, 0, 0, 0, 2);
        addSegment(arrow.base, 1, 1, 1, 1);
        addSegment(arrow.upper, 1, 0, 1, 0);
        addSegment(arrow.lower, 1, 2, 2, 1);
        return arrow;
    }
    addSegment(arrow.base, 0, 0, 0, s - 1);
    addSegment(arrow.upper, 1, 0, s - 1, half);
    addSegment(arrow.lower, 1, s - 1, s - 1, half);
    if (s > 6) {
        // An odd side has one middle row, so the fill is a triangle: s = 7 gives (1, 6), (1, 1),
        // (5, 3). An even side has two, so the tip is blunt: s = 8 ends in (6, 3), (6, 4).
        if (s % 2 != 0)
            arrow.fill.setPoints(3, 1, s - 1, 1, 1, s - 2, half);
        else
            arrow.fill.setPoints(4, 1, s - 1, 1, 1, s - 2, half - 1, s - 2, half);
    }
    return arrow;
}

} // namespace

VCDEStyle::VCDEStyle(bool useHighlightColors) : VMotifStyle(useHighlightColors) {}

VCDEStyle::~VCDEStyle() = default;

int VCDEStyle::defaultFrameWidth() const { return CdeFrameWidth; }

void VCDEStyle::drawArrow(VPainter* p, int type, bool down, int x, int y, int w, int h, const VColorGroup& g,
                          bool enabled, const VBrush*)
{
    velto_style::drawTurnedArrow(p, type, down, x, y, w, h, g, enabled, cdeArrowShape);
}

void VCDEStyle::drawExclusiveIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool on,
                                       bool down, bool)
{
    const SavedPenAndBrush saved(p);
    p->fillRect(x, y, w, h, VBrush(p->backgroundColor()));
    const bool sunken = on || down;
    // The outer arcs of the round radio indicator, and its octagon as the dot.
    drawPolylineTable(p, sunken ? g.dark() : g.light(), velto_style::roundRadioUpperArc, x, y);
    drawPolylineTable(p, sunken ? g.light() : g.dark(), velto_style::roundRadioLowerArc, x, y);
    // The octagon is drawn in both states; when off it takes the background colour, which leaves
    // the ring empty.
    const VColor& dot = on ? g.dark() : p->backgroundColor();
    p->setPen(dot);
    p->setBrush(dot);
    p->drawPolygon(velto_style::pointTable(velto_style::roundRadioOctagon, x, y));
}

void VCDEStyle::drawIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int state, bool down, bool)
{
    constexpr int Off = 0;
    constexpr int NoChange = 1;
    // Only an unpressed, unchecked box is raised, so pressing a checked box does not lift it as it
    // does in VMotifStyle.
    const bool raised = !down && state == Off;
    const VBrush& fill = g.brush(down ? VColorGroup::Mid : VColorGroup::Button);
    vDrawShadePanel(p, x, y, w, h, g, !raised, defaultFrameWidth(), &fill);
    if (state == Off)
        return;
    const VPen oldPen = p->pen();
    velto_style::drawCheckColumns(p, x + 3, y + 5, state == NoChange ? g.dark() : g.foreground());
    p->setPen(oldPen);
}

V_META_OBJECT(VCDEStyle)
