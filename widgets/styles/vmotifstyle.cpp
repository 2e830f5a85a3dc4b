/*
 * Draws the Motif look: shaded panels for buttons, diamond radio indicators, combo boxes with an
 * arrow over a bar, rounded tabs, scroll bars and splitters. Geometry is computed in one place and
 * shared, so what is drawn agrees with what is reported: comboGeometry() serves both drawing and
 * the edit and focus rectangles, and scrollBarMetrics() serves both drawing and the inherited hit
 * testing. defaultFrameWidth() selects between a thick and a thin look in several methods, so a
 * subclass can switch looks by overriding it. Painter state is saved around the drawing that
 * changes the pen or brush directly.
 */
#include <vdrawutil.h>
#include <vmotifstyle.h>
#include <vpalette.h>
#include <vpixmap.h>
#include <vpushbutton.h>
#include <vscrollbar.h>
#include <vtabbar.h>

#include "../../kernel/paint/vdrawutil_p.h"
#include "vstyle_p.h"

using velto_style::drawPolylineTable;
using velto_style::SavedPenAndBrush;

namespace {

// The room kept around a default or auto-default push button; the constructor stores it, and
// drawPushButton() and the inherited label code both read it back.
constexpr int MotifIndicatorWidth = 3;
// The diamond tables below use coordinates 0 to 12 and so exactly fill a square of this side; they
// are not scaled, so the two must change together.
constexpr int IndicatorSize = 13;
constexpr int SliderHandleLength = 30;
constexpr int SplitterBreadth = 10;
// The splitter knob's distance from the end of the handle it sits near.
constexpr int KnobMargin = 10;
// The thick look's check mark is a sunken square; the thin look's mark stands in a sunken frame.
constexpr int CheckSquare = 6;
constexpr int CheckFrameInset = 2;
constexpr int CheckFrameWidth = 10;
constexpr int CheckFrameHeight = 12;
// A light colour equal to the base colour would vanish on it; this much darker it shows.
constexpr int LightOnBaseFactor = 108;
// HSV values from here on count as a light background.
constexpr int LightValue = 128;

// The diamond of the radio indicator: its well, and the upper and lower edges two pixels thick.
constexpr int diamondWell[] = {2, 6, 6, 2, 10, 6, 6, 10};
// Each edge is one continuous line of x, y pairs that runs along the outside, turns and comes back
// further in: (0, 6) to (11, 5), back from (10, 5) to (1, 6), then (2, 6) to (9, 5).
constexpr int diamondUpper[] = {0, 6, 6, 0, 11, 5, 10, 5, 6, 1, 1, 6, 2, 6, 6, 2, 9, 5};
constexpr int diamondLower[] = {1, 7, 6, 12, 12, 6, 11, 6, 6, 11, 2, 7, 3, 7, 6, 10, 10, 6};
// Touches the outermost pixels of both edges, so the mask covers the whole diamond.
constexpr int diamondMask[] = {0, 6, 6, 0, 12, 6, 6, 12};

// Leaves the painter's pen set to the given colour; callers save the old pen and put it back. The
// same holds for point().
void line(VPainter* p, const VColor& color, int x1, int y1, int x2, int y2)
{
    p->setPen(color);
    p->drawLine(x1, y1, x2, y2);
}

void point(VPainter* p, const VColor& color, int x, int y)
{
    p->setPen(color);
    p->drawPoint(x, y);
}

// Where a combo box's arrow and the bar under it go, inside the button rectangle r.
struct ComboGeometry {
    int ax, ay;     // the arrow's top-left corner
    int ah, aw;     // the arrow's side and the width of the area kept for it
    int barTop, sh; // the bar under the arrow: its top and its height
    int barBottom() const { return barTop + sh - 1; }
};

// Stacks arrow, gap and bar, and centres the stack vertically. For a height of 20 the arrow's side
// is 10, the area kept for it 15, the bar 3 high and the gap 2; the arrow then starts at r.top() +
// 2 and the bar covers r.top() + 14 to r.top() + 16.
ComboGeometry comboGeometry(const VRect& r)
{
    const int H = r.height();
    ComboGeometry c;
    // The side does not grow steadily with the height: up to 7 it is 6, a height of 13 gives 11,
    // and 14 gives 7.
    c.ah = H <= 7 ? 6 : H > 13 ? H / 2 : H - 2;
    c.aw = c.ah * 3 / 2;
    // The bar is about a quarter of the arrow's side, but at least 3 pixels, which leaves a row
    // between its light top and dark bottom.
    c.sh = std::max((c.ah + 3) / 4, 3);
    const int gap = c.sh / 2 + 1;
    c.ay = r.top() + (H - c.ah - c.sh - gap) / 2;
    if (c.ay < 0) {
        c.ay = 0;
        // When the stack does not fit, the bar is set against the bottom instead of following the
        // arrow, so barBottom() equals r.bottom().
        c.barTop = r.bottom() - c.sh + 1;
    } else {
        c.barTop = c.ay + c.ah + gap;
    }
    // Centres the arrow in the area of width aw at the right end. With a side of 10 and an area of
    // 15 it covers r.right() - 12 to r.right() - 3.
    c.ax = (c.aw - c.ah) / 2 + r.right() - c.aw + 1;
    return c;
}

} // namespace

VMotifStyle::VMotifStyle(bool useHighlightColors) : VCommonStyle(MotifStyle), m_useHighlightColors(useHighlightColors)
{
    setDefaultButtonIndicatorWidth(MotifIndicatorWidth);
}

VMotifStyle::~VMotifStyle() = default;

// Adjusts the palette in two independent steps: the first keeps light edges visible, the second
// runs only when highlight colours are not wanted.
void VMotifStyle::polish(VPalette& palette)
{
    const VPalette::ColorGroup groups[] = {VPalette::Active, VPalette::Disabled, VPalette::Inactive};
    // Only the normal group is tested, but all three groups receive the darkened colour, so bevels
    // match across states.
    if (palette.normal().light() == palette.normal().base()) {
        const VColor light = palette.normal().light().dark(LightOnBaseFactor);
        for (const VPalette::ColorGroup group : groups)
            palette.setColor(group, VColorGroup::Light, light);
    }
    if (m_useHighlightColors)
        return;
    // Inverse video: each group's selections take the text colour of a group, and its base colour as their text.
    const VColorGroup sources[] = {palette.normal(), palette.disabled(), palette.active()};
    // groups and sources are matched by index, so their orders belong together: Active reads
    // normal(), Disabled reads disabled() and Inactive reads active(). An inactive window
    // therefore keeps the selection colours of an active one.
    for (int i = 0; i < 3; ++i) {
        palette.setColor(groups[i], VColorGroup::Highlight, sources[i].text());
        palette.setColor(groups[i], VColorGroup::HighlightedText, sources[i].base());
    }
}

void VMotifStyle::drawButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken,
                             const VBrush* fill)
{
    // Without a fill the face itself shows the state, darker when sunken; a caller that passes a
    // fill keeps it in both states.
    const VBrush& brush = fill ? *fill : g.brush(sunken ? VColorGroup::Mid : VColorGroup::Button);
    vDrawShadePanel(p, x, y, w, h, g, sunken, defaultFrameWidth(), &brush);
}

void VMotifStyle::drawBevelButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken,
                                  const VBrush* fill)
{
    drawButton(p, x, y, w, h, g, sunken, fill);
}

void VMotifStyle::drawArrow(VPainter* p, int type, bool down, int x, int y, int w, int h, const VColorGroup& g,
                            bool enabled, const VBrush*)
{
    velto_style::drawTurnedArrow(p, type, down, x, y, w, h, g, enabled, velto_motif_arrow_shape);
}

VSize VMotifStyle::exclusiveIndicatorSize() const { return VSize(IndicatorSize, IndicatorSize); }

void VMotifStyle::drawExclusiveIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool on,
                                         bool down, bool)
{
    const SavedPenAndBrush saved(p);
    // The diamond leaves the corners of the rectangle uncovered, so they are cleared first.
    p->fillRect(x, y, w, h, VBrush(p->backgroundColor()));
    // Pressing previews the result of the click: an unselected button sinks while held, and a
    // selected one rises.
    const bool sunken = on != down;
    // Without a pen the polygon lays down only the well's fill; the edges drawn afterwards supply
    // the outline.
    p->setPen(NoPen);
    p->setBrush(g.brush(sunken ? VColorGroup::Mid : VColorGroup::Button));
    p->drawPolygon(velto_style::pointTable(diamondWell, x, y));
    p->setBrush(NoBrush);
    drawPolylineTable(p, sunken ? g.dark() : g.light(), diamondUpper, x, y);
    drawPolylineTable(p, sunken ? g.light() : g.dark(), diamondLower, x, y);
}

void VMotifStyle::drawExclusiveIndicatorMask(VPainter* p, int x, int y, int, int, bool)
{
    const SavedPenAndBrush saved(p);
    velto_style::setMaskPenAndBrush(p);
    p->drawPolygon(velto_style::pointTable(diamondMask, x, y));
}

VSize VMotifStyle::indicatorSize() const { return VSize(IndicatorSize, IndicatorSize); }

void VMotifStyle::drawIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int state, bool down,
                                bool)
{
    constexpr int Off = 0;
    constexpr int NoChange = 1;
    // Raised when off and released, or when checked and held down; the other two combinations are
    // sunken.
    const bool raised = (state != Off) == down;
    const VBrush& fill = g.brush(!raised && state != NoChange ? VColorGroup::Mid : VColorGroup::Button);
    if (state == NoChange) {
        // The undecided state is a flat box with a diagonal from top right to bottom left. It does
        // not use raised at all, so it looks the same pressed or released.
        vDrawPlainRect(p, x, y, w, h, g.text(), 1, &fill);
        const VPen oldPen = p->pen();
        p->setPen(g.text());
        p->drawLine(x + w - 1, y, x, y + h - 1);
        p->setPen(oldPen);
        return;
    }
    vDrawShadePanel(p, x, y, w, h, g, !raised, defaultFrameWidth(), &fill);
}

void VMotifStyle::drawFocusRect(VPainter* p, const VRect& r, const VColorGroup& g, const VColor* background,
                                bool atBorder)
{
    // The foreground is only the fallback for an unknown background. A known one gives black from
    // a value of 128 on and white up to 127, whatever the colour group says.
    VColor color = g.foreground();
    if (background) {
        int hue, saturation, value;
        background->hsv(&hue, &saturation, &value);
        color = value >= LightValue ? black : white;
    }
    const SavedPenAndBrush saved(p);
    p->setPen(color);
    p->setBrush(NoBrush);
    if (atBorder)
        p->drawRect(r.x() + 1, r.y() + 1, r.width() - 2, r.height() - 2);
    else
        p->drawRect(r);
}

// The sunken argument is ignored, so the button is drawn raised in every state. The chosen face
// fills both the button and the edit part of an editable box, which keeps the two alike.
void VMotifStyle::drawComboButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool, bool editable,
                                  bool, const VBrush* fill)
{
    const VBrush& face = fill ? *fill : g.brush(VColorGroup::Button);
    drawButton(p, x, y, w, h, g, false, &face);
    const ComboGeometry c = comboGeometry(buttonRect(x, y, w, h));
    vDrawArrow(p, DownArrow, MotifStyle, false, c.ax, c.ay, c.ah, c.ah, g, true);

    // The bar under the arrow, as wide as the arrow.
    const VPen oldPen = p->pen();
    const int right = c.ax + c.ah - 1;
    const int bottom = c.barBottom();
    // Light on the top and left and dark on the bottom and right make the bar look raised. The
    // dark lines start one pixel in, so they do not overwrite the ends of the light ones.
    line(p, g.light(), c.ax, c.barTop, right, c.barTop);
    line(p, g.light(), c.ax, c.barTop, c.ax, bottom);
    line(p, g.dark(), c.ax + 1, bottom, right, bottom);
    line(p, g.dark(), right, c.barTop + 1, right, bottom - 1);
    p->setPen(oldPen);

    if (editable) {
        // Asks for the edit rectangle of a box one pixel larger on each side, which offsets the
        // one-pixel inset in comboButtonRect() and leaves room for the sunken frame around the
        // edit area.
        const VRect r = comboButtonRect(x - 1, y - 1, w + 2, h + 2);
        vDrawShadePanel(p, r, g, true, 1, &face);
    }
}

VRect VMotifStyle::comboButtonRect(int x, int y, int w, int h)
{
    const VRect r = buttonRect(x, y, w, h);
    const ComboGeometry c = comboGeometry(r);
    // Stops short of the area kept for the arrow: for a button rectangle 20 high that area is 15
    // wide, so the right edge lies at r.right() - 16.
    return VRect(VPoint(r.left() + 1, r.top() + 1), VPoint(r.right() - c.aw - 1, r.bottom() - 1));
}

VRect VMotifStyle::comboButtonFocusRect(int x, int y, int w, int h)
{
    const ComboGeometry c = comboGeometry(buttonRect(x, y, w, h));
    // Around the arrow and its bar; ending at the arrow's own width keeps it inside the button.
    return VRect(VPoint(c.ax - 2, c.ay - 2), VPoint(c.ax + c.ah + 1, c.barBottom() + 1));
}

// Works from the outside in: the room for the default ring is taken off first, then the ring or
// outline is drawn, and last the button itself in the rectangle that remains. The label is not
// drawn here.
void VMotifStyle::drawPushButton(VPushButton* button, VPainter* p)
{
    const VColorGroup& g = button->colorGroup();
    const SavedPenAndBrush saved(p);
    p->setPen(g.foreground());
    p->setBrush(NoBrush);
    VRect r = button->rect();
    const int d = defaultButtonIndicatorWidth();
    // An auto-default button is inset as well, though only the actual default button gets a ring,
    // so the face keeps its size when the default moves between buttons.
    if (button->isDefault() || button->autoDefault())
        r.setCoords(r.left() + d, r.top() + d, r.right() - d, r.bottom() - d);
    VBrush fill = g.brush(VColorGroup::Button);
    // Being pressed takes precedence over being on, so a switched-on button loses its dither while
    // held down.
    if (button->isDown())
        fill = g.brush(VColorGroup::Mid);
    else if (button->isOn())
        fill = VBrush(g.mid(), Dense4Pattern);
    if (button->isDefault()) {
        if (d != 0) {
            vDrawShadePanel(p, button->rect(), g, true, 1, nullptr);
        } else {
            // Without room for a sunken ring, a double outline marks the default button.
            const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
            VPointArray a;
            // One polyline goes round twice: the first four points trace the outer rectangle, and
            // the fifth starts the inner one a pixel further in.
            a.setPoints(9, x1, y1, x2, y1, x2, y2, x1, y2, x1, y1 + 1, x2 - 1, y1 + 1, x2 - 1, y2 - 1, x1 + 1, y2 - 1,
                        x1 + 1, y1 + 1);
            p->setPen(g.shadow());
            p->drawPolyline(a);
            // Shrinks by the two pixels of the outline, which the button would otherwise paint
            // over.
            r.setCoords(x1 + 2, y1 + 2, x2 - 2, y2 - 2);
        }
    }
    drawButton(p, r.x(), r.y(), r.width(), r.height(), g, button->isOn() || button->isDown(), &fill);
}

// Draws rounded tabs itself and leaves the triangular ones to VCommonStyle. For tabs above the
// page the order matters: the base line comes first across the full width, a selected tab then
// opens it, and the sides and top are drawn last.
void VMotifStyle::drawTab(VPainter* p, const VTabBar* bar, VTab* tab, bool selected)
{
    const VTabBar::Shape shape = bar->shape();
    if (shape != VTabBar::RoundedAbove && shape != VTabBar::RoundedBelow) {
        VCommonStyle::drawTab(p, bar, tab, selected);
        return;
    }
    const VColorGroup& g = bar->colorGroup();
    // The thick look doubles the inner edges; one-pixel bevels keep a single line.
    const int d = defaultFrameWidth() > 1 ? 1 : 0;
    const VPen oldPen = p->pen();
    if (shape == VTabBar::RoundedBelow) {
        velto_style::drawRoundedTabBelow(p, tab->r, g, selected, d ? &g.dark() : nullptr);
        p->setPen(oldPen);
        return;
    }
    int x1 = tab->r.left(), y1 = tab->r.top(), x2 = tab->r.right(), y2 = tab->r.bottom();
    line(p, g.light(), x1, y2, x2, y2);
    if (d) {
        line(p, g.light(), x1, y2 - 1, x2, y2 - 1);
        if (x1 == bar->rect().left())
            point(p, g.light(), bar->rect().left(), bar->rect().bottom());
    }
    if (selected) {
        // Erases the base line under the selected tab so that it joins the page. With d = 1 this
        // clears rows y2 - 1 and y2, with d = 0 rows y2 and y2 + 1.
        p->fillRect(VRect(VPoint(x1 + 1, y2 - d), VPoint(x2 - 2, y2 - d + 1)), g.brush(VColorGroup::Background));
        line(p, g.background(), x1 + 1, y2, x1 + 1, y1 + 2);
    } else {
        // Unselected tabs are two pixels smaller at the left, top and right, so the selected one
        // stands out. The base line was drawn before this and keeps its full width.
        x1 += 2;
        y1 += 2;
        x2 -= 2;
    }
    line(p, g.light(), x1, y2 - 1, x1, y1 + 2);
    point(p, g.light(), x1 + 1, y1 + 1);
    line(p, g.light(), x1 + 2, y1, x2 - 2, y1);
    point(p, g.light(), x1, y2);
    if (d) {
        line(p, g.light(), x1 + 1, y2, x1 + 1, y1 + 2);
        line(p, g.light(), x1 + 2, y1 + 1, x2 - 2, y1 + 1);
    }
    // In the thick look a selected tab's right side runs down to y2, while an unselected one stops
    // at y2 - 2, above the doubled base line. In the thin look both end at y2 - 1.
    line(p, g.dark(), x2 - 1, y1 + 2, x2 - 1, selected ? y2 - 1 + d : y2 - 1 - d);
    if (d) {
        point(p, g.dark(), x2 - 1, y1 + 1);
        line(p, g.dark(), x2, y1 + 2, x2, selected ? y2 - 1 : y2 - 2);
    }
    p->setPen(oldPen);
}

// sliderMin and sliderMax are the first and last start positions of the slider, measured along the
// bar. A bar 200 long and 16 wide with a frame of 2 has buttons of 12, sliderMin 14 and room 172;
// a slider of 40 then gives sliderMax 146.
void VMotifStyle::scrollBarMetrics(const VScrollBar* bar, int& sliderMin, int& sliderMax, int& sliderLength,
                                   int& buttonSize)
{
    const int f = defaultFrameWidth();
    const int length = bar->size().along(bar->orientation());
    const int breadth = bar->size().across(bar->orientation());
    // The buttons sit inside the frame; a bar too short for two square ones shares its length between them.
    buttonSize = length > 2 * (breadth - 1) - 2 * f ? breadth - 2 * f : (length - 2 * f) / 2 - 1;
    sliderMin = f + buttonSize;
    const int room = length - 2 * (f + buttonSize);
    sliderLength = velto_style::proportionalSliderLength(bar, room);
    sliderMax = sliderMin + room - sliderLength;
}

void VMotifStyle::drawScrollBarControls(VPainter* p, const VScrollBar* bar, int sliderStart, uint controls,
                                        uint activeControl)
{
    int sliderMin, sliderMax, sliderLength, buttonSize;
    scrollBarMetrics(bar, sliderMin, sliderMax, sliderLength, buttonSize);
    // A start beyond the range would push the slider over the far button and give the page area
    // after it a negative length.
    if (sliderStart > sliderMax)
        sliderStart = sliderMax;
    const VColorGroup g = bar->colorGroup();
    const Orientation o = bar->orientation();
    const int f = defaultFrameWidth();
    const int length = bar->size().along(o);
    const int breadth = bar->size().across(o);
    const int inside = breadth - 2 * f;
    const int sliderEnd = sliderStart + sliderLength;
    // These five rectangles meet without gaps and use the same limits as scrollBarPointOver(), so
    // a change here must be matched there. With a length of 200, buttons of 12 and a slider of 40
    // starting at 50, the page areas cover 14 to 49 and 90 to 185.
    const VRect subLine = VRect::fromAxes(o, f, f, buttonSize, buttonSize);
    const VRect addLine = VRect::fromAxes(o, length - f - buttonSize, f, buttonSize, buttonSize);
    const VRect subPage = VRect::fromAxes(o, sliderMin, f, sliderStart - sliderMin, inside);
    const VRect addPage = VRect::fromAxes(o, sliderEnd, f, length - f - buttonSize - sliderEnd, inside);
    const VRect slider = VRect::fromAxes(o, sliderStart, f, sliderLength, inside);

    // The frame is drawn only on a full repaint; a partial one touches just the requested
    // controls.
    if (controls == AllScrollControls)
        vDrawShadePanel(p, bar->rect(), g, true, 1, nullptr);
    // Within this method the lambda hides the member drawButton(), which is why the slider below
    // goes through drawBevelButton().
    const auto drawButton = [&](uint control, const VRect& r, int arrow) {
        if (controls & control)
            drawArrow(p, arrow, activeControl == control, r.x(), r.y(), r.width(), r.height(), g, true);
    };
    drawButton(AddLine, addLine, o == Vertical ? DownArrow : RightArrow);
    drawButton(SubLine, subLine, o == Vertical ? UpArrow : LeftArrow);

    const VPixmap* pattern = bar->backgroundPixmap();
    const VBrush trough = pattern ? VBrush(g.mid(), *pattern) : g.brush(VColorGroup::Mid);
    if (controls & SubPage)
        p->fillRect(subPage, trough);
    if (controls & AddPage)
        p->fillRect(addPage, trough);
    if (controls & Slider) {
        const VPoint origin = p->brushOrigin();
        // Ties a patterned brush to the slider's corner, so the pattern travels with the slider;
        // the old origin is put back afterwards.
        p->setBrushOrigin(slider.topLeft());
        drawBevelButton(p, slider.x(), slider.y(), slider.width(), slider.height(), g, false,
                        &g.brush(VColorGroup::Button));
        p->setBrushOrigin(origin);
    }
}

int VMotifStyle::sliderLength() const { return SliderHandleLength; }

void VMotifStyle::drawSlider(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, Orientation orientation,
                             bool, bool)
{
    drawBevelButton(p, x, y, w, h, g, false, &g.brush(VColorGroup::Button));
    // The sunken line crosses the middle of the handle at right angles to the direction it moves
    // in.
    if (orientation == Vertical)
        vDrawShadeLine(p, x, y + h / 2, x + w - 2, y + h / 2, g, true, 1, 0);
    else
        vDrawShadeLine(p, x + w / 2, y, x + w / 2, y + h - 2, g, true, 1, 0);
}

void VMotifStyle::drawSliderGroove(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int, Orientation)
{
    vDrawShadePanel(p, x, y, w, h, g, true, 1, nullptr);
}

int VMotifStyle::splitterWidth() const { return SplitterBreadth; }

void VMotifStyle::drawSplitter(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, Orientation orientation)
{
    const int sw = splitterWidth();
    const int knob = sw - 2;
    const VBrush& face = g.brush(VColorGroup::Button);
    // A groove across the handle with a raised knob near one end: the right end of a vertical splitter's
    // handle, the top of a horizontal one's. The groove runs up to the knob's first and from its last pixel.
    if (orientation == Vertical) {
        const int middle = y + h / 2;
        // For a width of 200, sw is 10 and the knob 8, so the knob starts at 180 and ends at 187.
        // The grooves run from 0 to 180 and from 187 to 200.
        const int knobStart = w - sw - KnobMargin;
        const int knobEnd = knobStart + knob - 1;
        vDrawShadeLine(p, 0, middle, knobStart, middle, g);
        // Centres the knob across the handle: it starts four pixels before the middle, which
        // leaves one pixel free on each side of a handle ten pixels high.
        vDrawShadePanel(p, knobStart, middle - sw / 2 + 1, knob, knob, g, false, 1, &face);
        vDrawShadeLine(p, knobEnd, middle, w, middle, g);
    } else {
        const int middle = x + w / 2;
        const int knobStart = KnobMargin;
        const int knobEnd = knobStart + knob - 1;
        vDrawShadeLine(p, middle, knobEnd, middle, h, g);
        vDrawShadePanel(p, middle - sw / 2 + 1, knobStart, knob, knob, g, false, 1, &face);
        vDrawShadeLine(p, middle, 0, middle, knobStart, g);
    }
}

void VMotifStyle::drawCheckMark(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool active,
                                bool disabled)
{
    // For a width of 16 the mark starts at x + 4, one pixel left of the exact centre.
    const int xx = x + (w - CheckSquare) / 2 - 1;
    const int yy = y + (h - CheckSquare) / 2;
    const int frame = defaultFrameWidth();
    if (frame >= 2) {
        vDrawShadePanel(p, xx, yy, CheckSquare, CheckSquare, g, true, frame, &g.brush(VColorGroup::Mid));
        return;
    }
    // One-pixel bevels show a real mark in a sunken frame.
    const VPen oldPen = p->pen();
    // The offset copy must come first: the text-coloured mark is then drawn over it, one pixel up
    // and to the left, which gives a disabled item its etched look.
    if (disabled && !active)
        velto_style::drawCheckColumns(p, xx + 1, yy + 4, g.highlightedText());
    velto_style::drawCheckColumns(p, xx, yy + 3, g.text());
    p->setPen(oldPen);
    // The panel has no fill because the mark is already painted inside it; a brush here would
    // cover it.
    vDrawShadePanel(p, xx - CheckFrameInset, yy - CheckFrameInset, CheckFrameWidth, CheckFrameHeight, g, true, 1,
                    nullptr);
}

V_META_OBJECT(VMotifStyle)
