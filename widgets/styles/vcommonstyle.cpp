/*
 * Supplies the defaults that concrete styles inherit: combo box and push button geometry, button
 * labels, tool buttons, triangular tabs, scroll bar hit testing and slider masks. Most of these
 * work by calling back into operations a style defines for itself, such as drawButton(),
 * buttonRect(), drawArrow() and scrollBarMetrics(), so a style that changes one of those also
 * changes the results here. Rectangles for buttons are in the button's own coordinates, starting
 * at zero.
 */
#include <vcommonstyle.h>
#include <vdrawutil.h>
#include <viconset.h>
#include <vfontmetrics.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vpointarray.h>
#include <vscrollbar.h>
#include <vtabbar.h>
#include <vpushbutton.h>
#include <vtoolbutton.h>

#include "../../kernel/paint/vpalette_p.h"
#include "../../tools/win/vwinsystem_p.h"
#include "vstyle_p.h"

using velto_style::SavedPenAndBrush;

namespace {

// The room the combo box keeps for its arrow button, and its focus rectangle inside the edit part.
constexpr int ComboArrowRoom = 21;
constexpr int ComboFocusInset = 2;
constexpr int CommonFrameWidth = 2;
constexpr int SubmenuIndicatorPadding = 6;
constexpr int TabHorizontalFrame = 24;
constexpr int TabOverlap = 3;
constexpr int RoundedTabVerticalFrame = 10;
constexpr int MenuArrowInset = 2;

} // namespace

VCommonStyle::VCommonStyle(GUIStyle style) : VStyle(style) {}

VCommonStyle::~VCommonStyle() = default;

VColorGroup VCommonStyle::maskGroup() { return velto_mask_color_group(); }

void VCommonStyle::drawComboButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken, bool,
                                   bool, const VBrush* fill)
{
    drawButton(p, x, y, w, h, g, sunken, fill);
}

// The edit part is what remains after the arrow's room is taken off the right: a width of 100
// passes 79 to buttonRect().
VRect VCommonStyle::comboButtonRect(int x, int y, int w, int h) { return buttonRect(x, y, w - ComboArrowRoom, h); }

// Insets the edit part on all four sides: a 100 by 24 box passes a width of 75 and a height of 20
// to buttonRect().
VRect VCommonStyle::comboButtonFocusRect(int x, int y, int w, int h)
{
    return buttonRect(x + ComboFocusInset, y + ComboFocusInset, w - ComboArrowRoom - 2 * ComboFocusInset,
                      h - 2 * ComboFocusInset);
}

void VCommonStyle::drawComboButtonMask(VPainter* p, int x, int y, int w, int h) { drawButtonMask(p, x, y, w, h); }

VRect VCommonStyle::pushButtonContentsRect(VPushButton* button)
{
    // An auto-default button gives up the indicator's room even while it is not the default, so
    // its label stays put when it becomes the default. With a width of 3, an 80 by 30 button
    // leaves 74 by 24.
    const int d = (button->isDefault() || button->autoDefault()) ? defaultButtonIndicatorWidth() : 0;
    return buttonRect(d, d, button->width() - 2 * d, button->height() - 2 * d);
}

// Shares out the contents rectangle in order: the menu arrow takes its strip from the right, the
// icon takes its width from the left, and the text or pixmap is centred in what is left. The
// pressed shift is applied first, so all three move together.
void VCommonStyle::drawPushButtonLabel(VPushButton* button, VPainter* p)
{
    VRect r = pushButtonContentsRect(button);
    if (button->isDown() || button->isOn()) {
        int dx = 0;
        int dy = 0;
        getButtonShift(dx, dy);
        r.moveBy(dx, dy);
    }
    int x = r.x();
    int w = r.width();
    const int y = r.y();
    const int h = r.height();
    const VColorGroup& g = button->colorGroup();
    if (button->isMenuButton()) {
        const int d = menuButtonIndicatorWidth(button->height());
        // The arrow is inset by two pixels within its strip of width d, but the whole strip is
        // taken from the label below.
        drawArrow(p, DownArrow, false, x + w - d, y + MenuArrowInset, d - 2 * MenuArrowInset, h - 2 * MenuArrowInset, g,
                  button->isEnabled());
        w -= d;
    }
    const int iconWidth = velto_style::drawButtonIcon(p, button, x, y, h);
    x += iconWidth;
    w -= iconWidth;
    drawItem(p, x, y, w, h, AlignCenter | ShowPrefix, g, button->isEnabled(), button->pixmap(), button->text(), -1,
             &g.buttonText());
}

void VCommonStyle::drawToolButton(VToolButton* button, VPainter* p)
{
    if (!button)
        return;
    const int w = button->width();
    const int h = button->height();
    const VColorGroup& g = button->colorGroup();
    const bool sunken = button->isDown() || button->isOn();
    const bool windows = guiStyle() == WindowsStyle;
    VBrush fill = g.brush(VColorGroup::Button);
    bool onFrame = false;
    if (windows && button->isOn()) {
        // A switched-on button gets a dithered light fill. With flat bevels and a 3D button the
        // plain fill comes back and onFrame is cleared, so the inner frame further down is reached
        // only for a button that does not use 3D.
        fill = VBrush(g.light(), Dense4Pattern);
        onFrame = true;
        if (VWin::hasFlatToolBevels() && button->uses3D()) {
            fill = g.brush(VColorGroup::Button);
            onFrame = false;
        }
    }
    if (windows && VWin::hasFlatToolBevels() && button->autoRaise()) {
        drawPanel(p, 0, 0, w, h, g, sunken, 1, &fill);
        if (onFrame) {
            const SavedPenAndBrush saved(p);
            p->setPen(g.button());
            p->setBrush(NoBrush);
            // One pixel in from the edge, so the frame lies inside the one-pixel panel just drawn
            // instead of over it.
            p->drawRect(1, 1, w - 2, h - 2);
        }
        return;
    }
    drawToolButton(p, 0, 0, w, h, g, sunken, &fill);
}

// No shift by default; both outputs are written, so callers need not initialise them.
void VCommonStyle::getButtonShift(int& dx, int& dy)
{
    dx = 0;
    dy = 0;
}

int VCommonStyle::defaultFrameWidth() const { return CommonFrameWidth; }

void VCommonStyle::tabbarMetrics(const VTabBar* bar, int& horizontalFrame, int& verticalFrame, int& overlap)
{
    horizontalFrame = TabHorizontalFrame;
    overlap = TabOverlap;
    const bool rounded = bar->shape() == VTabBar::RoundedAbove || bar->shape() == VTabBar::RoundedBelow;
    verticalFrame = rounded ? RoundedTabVerticalFrame : 0;
}

// Draws only the triangular shapes and leaves the painter untouched for the others, which a style
// has to draw itself before falling back to this method. The pen is restored at the end, but the
// brush is left as NoBrush.
void VCommonStyle::drawTab(VPainter* p, const VTabBar* bar, VTab* tab, bool selected)
{
    const VTabBar::Shape shape = bar->shape();
    if (shape != VTabBar::TriangularAbove && shape != VTabBar::TriangularBelow)
        return;
    const VRect& r = tab->r;
    // The left half of the outline, mirrored to give the right half; the slanted sides a third of the height.
    const int height = r.bottom() - r.top() - 1;
    const int slant = height / 3;
    // For a tab with bottom - top = 22, height is 21 and slant 7, giving (0, -1), (0, 0), (7, 20),
    // (9, 21), (10, 22). This has the wide side on top, as TriangularBelow needs.
    const int left[5][2] = {{0, -1}, {0, 0}, {slant, height - 1}, {slant + 2, height}, {slant + 3, height + 1}};
    VPointArray a(10);
    const int width = r.right() - r.left();
    for (int i = 0; i < 5; ++i) {
        a.setPoint(uint(i), left[i][0], left[i][1]);
        // Filling from the far end keeps the ten points in outline order: down the left side, then
        // up the right.
        a.setPoint(uint(9 - i), width - left[i][0], left[i][1]);
    }
    if (shape == VTabBar::TriangularAbove) {
        // Turns the outline upside down for tabs above the page; the y values -1 and 22 of the
        // example become 23 and 0.
        for (uint i = 0; i < a.size(); ++i)
            a.setPoint(i, a.point(i).x(), r.bottom() - r.top() - a.point(i).y());
    }
    a.translate(r.left(), r.top());
    const VColorGroup& g = bar->colorGroup();
    const VPen oldPen = p->pen();
    p->setPen(g.foreground());
    p->setBrush(g.brush(selected ? VColorGroup::Base : VColorGroup::Background));
    p->drawPolygon(a);
    p->setBrush(NoBrush);
    p->setPen(oldPen);
}

// Uses the painter's current pen and brush, so the caller must have set them for the mask.
void VCommonStyle::drawTabMask(VPainter* p, const VTabBar*, VTab* tab, bool) { p->drawRect(tab->r); }

// Walks along the bar and returns the first zone whose end lies beyond the point; each zone
// includes its first pixel and excludes its end. The order of the tests matters, since each relies
// on the earlier ones having failed.
VStyle::ScrollControl VCommonStyle::scrollBarPointOver(const VScrollBar* bar, int sliderStart, const VPoint& point)
{
    if (!bar->rect().contains(point))
        return NoScrollControl;
    int sliderMin, sliderMax, sliderLength, buttonSize;
    scrollBarMetrics(bar, sliderMin, sliderMax, sliderLength, buttonSize);
    const int pos = point.along(bar->orientation());
    if (pos < sliderMin)
        return SubLine;
    if (pos < sliderStart)
        return SubPage;
    if (pos < sliderStart + sliderLength)
        return Slider;
    // sliderMax is the largest start of the slider, not its end, so the slider's length is added
    // to reach the far button.
    if (pos < sliderMax + sliderLength)
        return AddPage;
    return AddLine;
}

void VCommonStyle::drawSliderMask(VPainter* p, int x, int y, int w, int h, Orientation, bool, bool)
{
    p->fillRect(x, y, w, h, VBrush(color1));
}

// Draws the ordinary groove with the mask colours, so the mask follows the shape of the style's
// own groove.
void VCommonStyle::drawSliderGrooveMask(VPainter* p, int x, int y, int w, int h, int c, Orientation orientation)
{
    drawSliderGroove(p, x, y, w, h, maskGroup(), c, orientation);
}

int VCommonStyle::maximumSliderDragDistance() const { return -1; }

int VCommonStyle::popupSubmenuIndicatorWidth(const VFontMetrics& fm) { return fm.ascent() + SubmenuIndicatorPadding; }

V_META_OBJECT(VCommonStyle)
