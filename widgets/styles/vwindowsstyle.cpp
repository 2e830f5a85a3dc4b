#include <vdrawutil.h>
#include <vpalette.h>
#include <vscrollbar.h>
#include <vtabbar.h>
#include <vpushbutton.h>
#include <vwindowsstyle.h>

#include "vstyle_p.h"

using velto_style::drawCheckColumns;
using velto_style::drawPolylineTable;
using velto_style::drawShades;
using velto_style::SavedPenAndBrush;
using velto_style::Shades;

namespace {

constexpr int DefaultIndicatorWidth = 1;
constexpr int PanelLineWidth = 2;
constexpr int RadioSize = 12;
constexpr int CheckSize = 13;
constexpr int SliderHandleLength = 11;
constexpr int SliderSnapBackDistance = 20;
constexpr int SplitterBreadth = 6;

// Three segments and a tip around the arrow's centre, per ArrowType.
constexpr int arrowPoints[4][14] = {
    {-4, 1, 2, 1, -3, 0, 1, 0, -2, -1, 0, -1, -1, -2},
    {-4, -2, 2, -2, -3, -1, 1, -1, -2, 0, 0, 0, -1, 1},
    {1, -3, 1, 3, 0, -2, 0, 2, -1, -1, -1, 1, -2, 0},
    {-1, -3, -1, 3, 0, -2, 0, 2, 1, -1, 1, 1, 2, 0},
};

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

void drawArrowAt(VPainter* p, int type, int cx, int cy, const VColor& color)
{
    VPointArray a(7, arrowPoints[type]);
    a.translate(cx, cy);
    p->setPen(color);
    p->drawLineSegments(a, 0, 3);
    p->drawPoint(a.point(6));
}

// The round radio indicator: four arcs of shading (the outer two shared) and the well inside them.
constexpr int radioShadow[] = {2, 8, 1, 7, 1, 4, 2, 3, 2, 2, 3, 2, 4, 1, 7, 1, 8, 2, 9, 2};
constexpr int radioMidlight[] = {2, 9, 3, 9, 4, 10, 7, 10, 8, 9, 9, 9, 9, 8, 10, 7, 10, 4, 9, 3};

} // namespace

VWindowsStyle::VWindowsStyle() : VCommonStyle(WindowsStyle) { setDefaultButtonIndicatorWidth(DefaultIndicatorWidth); }

VWindowsStyle::~VWindowsStyle() = default;

void VWindowsStyle::drawButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken,
                               const VBrush* fill)
{
    const VBrush* brush = fill ? fill : &g.brush(VColorGroup::Button);
    if (sunken)
        drawShades(p, x, y, w, h, {g.shadow(), g.light(), g.dark(), g.button()}, brush);
    else
        drawShades(p, x, y, w, h, {g.light(), g.shadow(), g.button(), g.dark()}, brush);
}

void VWindowsStyle::drawBevelButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken,
                                    const VBrush* fill)
{
    drawButton(p, x, y, w, h, g, sunken, fill);
}

void VWindowsStyle::drawPanel(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken, int lineWidth,
                              const VBrush* fill)
{
    if (lineWidth != PanelLineWidth) {
        VStyle::drawPanel(p, x, y, w, h, g, sunken, lineWidth, fill);
        return;
    }
    if (sunken)
        drawShades(p, x, y, w, h, {g.dark(), g.light(), g.shadow(), g.midlight()}, fill);
    else
        drawShades(p, x, y, w, h, {g.light(), g.shadow(), g.midlight(), g.dark()}, fill);
}

void VWindowsStyle::drawPopupPanel(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int,
                                   const VBrush* fill)
{
    vDrawWinPanel(p, x, y, w, h, g, false, fill);
}

void VWindowsStyle::drawArrow(VPainter* p, int type, bool down, int x, int y, int w, int h, const VColorGroup& g,
                              bool enabled, const VBrush* fill)
{
    if (type < UpArrow || type > RightArrow)
        return;
    if (down) {
        ++x;
        ++y;
    }
    const VPen oldPen = p->pen();
    if (fill) {
        const VPoint origin = p->brushOrigin();
        if (down)
            p->setBrushOrigin(origin.x() + 1, origin.y() + 1);
        p->fillRect(x, y, w, h, *fill);
        p->setBrushOrigin(origin);
    }
    const int cx = x + w / 2;
    const int cy = y + h / 2;
    if (enabled) {
        drawArrowAt(p, type, cx, cy, g.buttonText());
    } else {
        drawArrowAt(p, type, cx + 1, cy + 1, g.light());
        drawArrowAt(p, type, cx, cy, g.mid());
    }
    p->setPen(oldPen);
}

VSize VWindowsStyle::exclusiveIndicatorSize() const { return VSize(RadioSize, RadioSize); }

void VWindowsStyle::drawExclusiveIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool on,
                                           bool down, bool)
{
    p->fillRect(x, y, w, h, VBrush(p->backgroundColor()));
    drawPolylineTable(p, g.dark(), velto_style::roundRadioUpperArc, x, y);
    drawPolylineTable(p, g.shadow(), radioShadow, x, y);
    drawPolylineTable(p, g.midlight(), radioMidlight, x, y);
    drawPolylineTable(p, g.light(), velto_style::roundRadioLowerArc, x, y);
    const VColor& well = down ? g.button() : g.base();
    p->setPen(well);
    p->setBrush(well);
    p->drawPolygon(velto_style::pointTable(velto_style::roundRadioOctagon, x, y));
    if (on) {
        p->setPen(NoPen);
        p->setBrush(g.text());
        p->drawRect(x + 5, y + 4, 2, 4);
        p->drawRect(x + 4, y + 5, 4, 2);
    }
}

void VWindowsStyle::drawExclusiveIndicatorMask(VPainter* p, int x, int y, int w, int h, bool)
{
    drawExclusiveIndicator(p, x, y, w, h, maskGroup(), false, false, false);
}

VSize VWindowsStyle::indicatorSize() const { return VSize(CheckSize, CheckSize); }

void VWindowsStyle::drawIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int state, bool down,
                                  bool)
{
    constexpr int NoChange = 1;
    VBrush fill;
    if (state == NoChange) {
        fill = VBrush(g.base(), Dense4Pattern);
        p->setBackgroundMode(TransparentMode);
    } else {
        fill = g.brush(down ? VColorGroup::Button : VColorGroup::Base);
    }
    vDrawWinPanel(p, x, y, w, h, g, true, &fill);
    if (state != 0)
        drawCheckColumns(p, x + 3, y + 5, state == NoChange ? g.dark() : g.text());
}

void VWindowsStyle::drawFocusRect(VPainter* p, const VRect& r, const VColorGroup&, const VColor*, bool)
{
    p->drawWinFocusRect(r.left(), r.top(), r.width(), r.height());
}

void VWindowsStyle::drawComboButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken, bool,
                                    bool enabled, const VBrush* fill)
{
    const VBrush& face = fill ? *fill : g.brush(enabled ? VColorGroup::Base : VColorGroup::Background);
    vDrawWinPanel(p, x, y, w, h, g, sunken, &face);
    // The arrow button sits at the widget's right edge, measured from its origin rather than from x and y.
    const VBrush& buttonFill = fill ? *fill : g.brush(VColorGroup::Button);
    if (sunken)
        drawShades(p, w - 18, 2, 16, h - 4, {g.dark(), g.dark(), g.button(), g.button()}, &buttonFill);
    else
        drawShades(p, w - 18, 2, 16, h - 4, {g.midlight(), g.shadow(), g.light(), g.dark()}, &buttonFill);
    drawArrow(p, DownArrow, sunken, w - 16, 4, 12, h - 8, g, enabled, &buttonFill);
}

VRect VWindowsStyle::comboButtonRect(int x, int y, int w, int h)
{
    return VRect(VPoint(x + 2, y + 2), VPoint(x + w - 19, y + h - 3));
}

VRect VWindowsStyle::comboButtonFocusRect(int x, int y, int w, int h)
{
    return VRect(VPoint(x + 3, y + 3), VPoint(x + w - 20, y + h - 4));
}

void VWindowsStyle::drawPushButton(VPushButton* button, VPainter* p)
{
    const VColorGroup& g = button->colorGroup();
    const SavedPenAndBrush saved(p);
    p->setPen(g.foreground());
    p->setBrush(NoBrush);
    VRect r = button->rect();
    const int d = defaultButtonIndicatorWidth();
    if (button->isDefault() || button->autoDefault()) {
        if (button->isDefault()) {
            p->setPen(g.shadow());
            p->drawRect(r);
        }
        r.setCoords(r.left() + d, r.top() + d, r.right() - d, r.bottom() - d);
    }
    const VBrush& buttonFill = g.brush(VColorGroup::Button);
    if (button->isDown()) {
        if (button->isDefault()) {
            p->setPen(g.dark());
            p->drawRect(r);
        } else {
            drawButton(p, r.x(), r.y(), r.width(), r.height(), g, true, &buttonFill);
        }
    } else if (button->isToggleButton() && button->isOn() && button->isEnabled()) {
        // A switched-on button shows the checked pattern inside its sunken bevel, so its interior stays.
        const VBrush checked(g.light(), Dense4Pattern);
        drawButton(p, r.x(), r.y(), r.width(), r.height(), g, true, &checked);
        return;
    } else {
        drawButton(p, r.x(), r.y(), r.width(), r.height(), g, button->isOn(), &buttonFill);
    }
    const VPoint origin = p->brushOrigin();
    if (button->isDown())
        p->setBrushOrigin(origin.x() + 1, origin.y() + 1);
    p->fillRect(r.left() + 2, r.top() + 2, r.width() - 4, r.height() - 4, buttonFill);
    p->setBrushOrigin(origin);
}

void VWindowsStyle::getButtonShift(int& dx, int& dy)
{
    dx = 1;
    dy = 1;
}

void VWindowsStyle::scrollBarMetrics(const VScrollBar* bar, int& sliderMin, int& sliderMax, int& sliderLength,
                                     int& buttonSize)
{
    const int length = bar->size().along(bar->orientation());
    const int breadth = bar->size().across(bar->orientation());
    // A bar too short for two square buttons shares its length between them.
    buttonSize = length > 2 * breadth - 2 ? breadth : length / 2 - 1;
    sliderMin = buttonSize;
    const int room = length - 2 * buttonSize;
    sliderLength = velto_style::proportionalSliderLength(bar, room);
    sliderMax = sliderMin + room - sliderLength;
}

void VWindowsStyle::drawScrollBarControls(VPainter* p, const VScrollBar* bar, int sliderStart, uint controls,
                                          uint activeControl)
{
    int sliderMin, sliderMax, sliderLength, buttonSize;
    scrollBarMetrics(bar, sliderMin, sliderMax, sliderLength, buttonSize);
    const VColorGroup g = bar->colorGroup();
    if (sliderStart > sliderMax)
        sliderStart = sliderMax;
    const Orientation o = bar->orientation();
    const int length = bar->size().along(o);
    const int breadth = bar->size().across(o);
    const int buttonAcross = (breadth - buttonSize) / 2;
    const int sliderEnd = sliderStart + sliderLength;
    const VRect subLine = VRect::fromAxes(o, 0, buttonAcross, buttonSize, buttonSize);
    const VRect addLine = VRect::fromAxes(o, length - buttonSize, buttonAcross, buttonSize, buttonSize);
    const VRect subPage = VRect::fromAxes(o, buttonSize, 0, sliderStart - buttonSize, breadth);
    const VRect addPage = VRect::fromAxes(o, sliderEnd, 0, length - buttonSize - sliderEnd, breadth);
    const VRect slider = VRect::fromAxes(o, sliderStart, 0, sliderLength, breadth);
    const bool maxedOut = bar->maxValue() == bar->minValue();

    const SavedPenAndBrush saved(p);
    const VBrush& buttonBrush = g.brush(VColorGroup::Button);
    const auto drawButton = [&](uint control, const VRect& r, int arrow) {
        if (!(controls & control))
            return;
        const bool sunken = activeControl == control;
        vDrawWinPanel(p, r, g, sunken, &buttonBrush);
        drawArrow(p, arrow, sunken, r.x() + 2, r.y() + 2, r.width() - 4, r.height() - 4, g, !maxedOut);
    };
    drawButton(AddLine, addLine, o == Vertical ? DownArrow : RightArrow);
    drawButton(SubLine, subLine, o == Vertical ? UpArrow : LeftArrow);

    const VBrush trough =
        g.brush(VColorGroup::Light).pixmap() ? g.brush(VColorGroup::Light) : VBrush(g.light(), Dense4Pattern);
    const BGMode oldMode = p->backgroundMode();
    p->setPen(NoPen);
    p->setBrush(trough);
    p->setBackgroundMode(OpaqueMode);
    if (maxedOut) {
        if (controls & (AddPage | SubPage | Slider))
            p->drawRect(slider);
    } else {
        const auto drawPage = [&](uint control, const VRect& r) {
            if (!(controls & control))
                return;
            if (activeControl != control) {
                p->drawRect(r);
                return;
            }
            const VColor oldBackground = p->backgroundColor();
            p->setBackgroundColor(g.dark());
            p->setBrush(VBrush(g.shadow(), Dense4Pattern));
            p->drawRect(r);
            p->setBrush(trough);
            p->setBackgroundColor(oldBackground);
        };
        drawPage(SubPage, subPage);
        drawPage(AddPage, addPage);
        if (controls & Slider) {
            const VPoint origin = p->brushOrigin();
            p->setBrushOrigin(slider.topLeft());
            vDrawWinPanel(p, slider, g, false, &buttonBrush);
            p->setBrushOrigin(origin);
        }
    }
    p->setBackgroundMode(oldMode);
    if (bar->hasFocus() && (controls & Slider)) {
        const VRect focus(slider.x() + 2, slider.y() + 2, slider.width() - 4, slider.height() - 4);
        drawFocusRect(p, focus, g, &bar->backgroundColor(), false);
    }
}

int VWindowsStyle::sliderLength() const { return SliderHandleLength; }

namespace {

// A rounded tab standing on the pages below it: light left and top edges, dark and shadow right edges, and a
// base line that the selected tab breaks to open into its page.
void drawTabAbove(VPainter* p, const VTabBar* bar, VRect r, const VColorGroup& g, bool selected)
{
    int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
    line(p, g.midlight(), x1, y2, x2, y2);
    line(p, g.light(), x1, y2 - 1, x2, y2 - 1);
    if (x1 == bar->rect().left())
        point(p, g.light(), bar->rect().left(), bar->rect().bottom());
    else
        line(p, g.midlight(), x1, y2, x2, y2);
    if (selected) {
        p->fillRect(VRect(VPoint(x1 + 1, y2 - 1), VPoint(x2 - 2, y2)), g.brush(VColorGroup::Background));
        line(p, g.background(), x1 + 1, y2, x1 + 1, y1 + 2);
    } else {
        x1 += 2;
        y1 += 2;
        x2 -= 2;
    }
    line(p, g.light(), x1, y2 - 1, x1, y1 + 2);
    point(p, g.light(), x1 + 1, y1 + 1);
    line(p, g.light(), x1 + 2, y1, x2 - 2, y1);
    line(p, g.midlight(), x1 + 1, y2, x1 + 1, y1 + 2);
    line(p, g.midlight(), x1 + 2, y1 + 1, x2 - 2, y1 + 1);
    line(p, g.dark(), x2 - 1, y1 + 2, x2 - 1, selected ? y2 : y2 - 2);
    point(p, g.shadow(), x2 - 1, y1 + 1);
    line(p, g.shadow(), x2, y1 + 2, x2, selected ? y2 - 1 : y2 - 2);
}

} // namespace

void VWindowsStyle::drawTab(VPainter* p, const VTabBar* bar, VTab* tab, bool selected)
{
    const VColorGroup& g = bar->colorGroup();
    const VPen oldPen = p->pen();
    switch (bar->shape()) {
    case VTabBar::RoundedAbove:
        drawTabAbove(p, bar, tab->r, g, selected);
        break;
    case VTabBar::RoundedBelow:
        velto_style::drawRoundedTabBelow(p, tab->r, g, selected, &g.shadow());
        break;
    default:
        VCommonStyle::drawTab(p, bar, tab, selected);
        break;
    }
    p->setPen(oldPen);
}

namespace {

// A slider handle pointing towards its tick marks.
enum Point { PointsUp = 0, PointsDown = 1, PointsLeft = 2, PointsRight = 3 };

Point handleDirection(Orientation orientation, bool tickAbove)
{
    return Point((tickAbove ? 0 : 1) + (orientation == Vertical ? 2 : 0));
}

// The handle's rectangle less half its breadth on the pointed side.
VRect handleBody(Point d, int x, int y, int w, int h)
{
    int x1 = x, y1 = y, x2 = x + w - 1, y2 = y + h - 1;
    switch (d) {
    case PointsUp:
        y1 = y + w / 2;
        break;
    case PointsDown:
        y2 = y2 - w / 2;
        break;
    case PointsLeft:
        x1 = x + h / 2;
        break;
    case PointsRight:
        x2 = x2 - h / 2;
        break;
    }
    return VRect(VPoint(x1, y1), VPoint(x2, y2));
}

} // namespace

void VWindowsStyle::drawSlider(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, Orientation orientation,
                               bool tickAbove, bool tickBelow)
{
    p->fillRect(x, y, w, h, g.brush(VColorGroup::Background));
    if (tickAbove == tickBelow) {
        const VBrush& face = g.brush(VColorGroup::Button);
        vDrawWinButton(p, x, y, w, h, g, false, &face);
        return;
    }
    const Point d = handleDirection(orientation, tickAbove);
    const int t = (d == PointsUp || d == PointsDown) ? (w + 1) / 2 - 1 : (h + 1) / 2 - 1;
    const VRect body = handleBody(d, x, y, w, h);
    const int x1 = body.left(), y1 = body.top(), x2 = body.right(), y2 = body.bottom();

    const SavedPenAndBrush saved(p);
    VPointArray tip;
    switch (d) {
    case PointsUp:
        tip.setPoints(5, x1, y1, x1, y2, x2, y2, x2, y1, x1 + t, y1 - t);
        break;
    case PointsDown:
        tip.setPoints(5, x1, y1, x1, y2, x1 + t, y2 + t, x2, y2, x2, y1);
        break;
    case PointsLeft:
        tip.setPoints(5, x1, y1, x1 - t, y1 + t, x1, y2, x2, y2, x2, y1);
        break;
    case PointsRight:
        tip.setPoints(5, x1, y1, x1, y2, x2, y2, x2 + t, y1 + t, x2, y1);
        break;
    }
    p->setPen(NoPen);
    p->setBrush(g.brush(VColorGroup::Button));
    p->drawRect(body);
    p->drawPolygon(tip);

    if (d != PointsUp) {
        line(p, g.light(), x1, y1, x2, y1);
        line(p, g.midlight(), x1, y1 + 1, x2, y1 + 1);
    }
    if (d != PointsLeft) {
        line(p, g.midlight(), x1 + 1, y1 + 1, x1 + 1, y2);
        line(p, g.light(), x1, y1, x1, y2);
    }
    if (d != PointsRight) {
        line(p, g.shadow(), x2, y1, x2, y2);
        line(p, g.dark(), x2 - 1, y1 + 1, x2 - 1, y2 - 1);
    }
    if (d != PointsDown) {
        line(p, g.shadow(), x1, y2, x2, y2);
        line(p, g.dark(), x1 + 1, y2 - 1, x2 - 1, y2 - 1);
    }

    const int e1 = w - t - 1;
    const int e2 = w - t - 2;
    const int e3 = h - t - 1;
    switch (d) {
    case PointsUp:
        line(p, g.light(), x1, y1, x1 + t, y1 - t);
        line(p, g.shadow(), x2, y1, x2 - e1, y1 - e1);
        line(p, g.midlight(), x1 + 1, y1, x1 + e1, y1 - e2);
        line(p, g.dark(), x2 - 1, y1, x2 - e2 - 1, y1 - e2);
        break;
    case PointsDown:
        line(p, g.light(), x1, y2, x1 + t, y2 + t);
        line(p, g.shadow(), x2, y2, x2 - e1, y2 + e1);
        line(p, g.midlight(), x1 + 1, y2, x1 + e1, y2 + e2);
        line(p, g.dark(), x2 - 1, y2, x2 - e2 - 1, y2 + e2);
        break;
    case PointsLeft:
        line(p, g.light(), x1, y1, x1 - t, y1 + t);
        line(p, g.shadow(), x1, y2, x1 - e3, y2 - e3);
        line(p, g.midlight(), x1, y1 + 1, x1 + t - h + 2, y1 + e3);
        line(p, g.dark(), x1, y2 - 1, x1 + t - h + 2, y2 - e3);
        break;
    case PointsRight:
        line(p, g.light(), x2, y1, x2 + t, y1 + t);
        line(p, g.shadow(), x2, y2, x2 + e3, y2 - e3);
        line(p, g.midlight(), x2, y1 + 1, x2 + h - t - 2, y1 + e3);
        line(p, g.dark(), x2, y2 - 1, x2 + h - t - 2, y2 - e3);
        break;
    }
}

void VWindowsStyle::drawSliderMask(VPainter* p, int x, int y, int w, int h, Orientation orientation, bool tickAbove,
                                   bool tickBelow)
{
    if (tickAbove == tickBelow) {
        p->fillRect(x, y, w, h, VBrush(color1));
        return;
    }
    const Point d = handleDirection(orientation, tickAbove);
    const VRect body = handleBody(d, x, y, w, h);
    const int x2 = x + w - 1, y2 = y + h - 1;
    VPointArray a;
    switch (d) {
    case PointsUp:
        a.setPoints(5, x, body.top(), x + w / 2, body.top() - w / 2, x2, body.top(), x2, y2, x, y2);
        break;
    case PointsDown:
        a.setPoints(5, x, y, x2, y, x2, body.bottom(), x + w / 2, body.bottom() + w / 2, x, body.bottom());
        break;
    case PointsLeft:
        a.setPoints(5, body.left(), y, x2, y, x2, y2, body.left(), y2, x, y + h / 2);
        break;
    case PointsRight:
        a.setPoints(5, x, y, body.right(), y, x2, y + h / 2, body.right(), y2, x, y2);
        break;
    }
    const SavedPenAndBrush saved(p);
    p->setPen(color1);
    p->setBrush(color1);
    p->drawPolygon(a);
}

void VWindowsStyle::drawSliderGroove(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int c,
                                     Orientation orientation)
{
    const VPen oldPen = p->pen();
    p->setPen(g.shadow());
    const Orientation o = orientation;
    const int start = VPoint(x, y).along(o);
    const int side = VPoint(x, y).across(o);
    const int length = VSize(w, h).along(o);
    vDrawWinPanel(p, VRect::fromAxes(o, start, side + c - 2, length, 4), g, true, nullptr);
    p->drawLine(VPoint::fromAxes(o, start + 1, side + c - 1), VPoint::fromAxes(o, start + length - 3, side + c - 1));
    p->setPen(oldPen);
}

int VWindowsStyle::maximumSliderDragDistance() const { return SliderSnapBackDistance; }

int VWindowsStyle::splitterWidth() const { return SplitterBreadth; }

void VWindowsStyle::drawSplitter(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, Orientation)
{
    vDrawWinPanel(p, x, y, w, h, g, false, nullptr);
}

void VWindowsStyle::drawCheckMark(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool active,
                                  bool disabled)
{
    const VPen oldPen = p->pen();
    const int xx = x + (w - 7) / 2 - 1;
    const int yy = y + (h - 7) / 2 + 3;
    if (disabled && !active)
        drawCheckColumns(p, xx + 1, yy + 1, g.highlightedText());
    drawCheckColumns(p, xx, yy, g.text());
    p->setPen(oldPen);
}

V_META_OBJECT(VWindowsStyle)
