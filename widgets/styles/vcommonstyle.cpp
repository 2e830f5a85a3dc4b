#include <vcommonstyle.h>
#include <vfontmetrics.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vscrollbar.h>

namespace {

// The room the combo box keeps for its arrow button, and its focus rectangle inside the edit part.
constexpr int ComboArrowRoom = 21;
constexpr int ComboFocusInset = 2;
constexpr int CommonFrameWidth = 2;
constexpr int SubmenuIndicatorPadding = 6;

} // namespace

VCommonStyle::VCommonStyle(GUIStyle style) : VStyle(style) {}

VCommonStyle::~VCommonStyle() = default;

VColorGroup VCommonStyle::maskGroup()
{
    const VBrush one(color1);
    return VColorGroup(one, one, one, one, one, one, one, one, VBrush(color0));
}

void VCommonStyle::drawComboButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken, bool,
                                   bool, const VBrush* fill)
{
    drawButton(p, x, y, w, h, g, sunken, fill);
}

VRect VCommonStyle::comboButtonRect(int x, int y, int w, int h) { return buttonRect(x, y, w - ComboArrowRoom, h); }

VRect VCommonStyle::comboButtonFocusRect(int x, int y, int w, int h)
{
    return buttonRect(x + ComboFocusInset, y + ComboFocusInset, w - ComboArrowRoom - 2 * ComboFocusInset,
                      h - 2 * ComboFocusInset);
}

void VCommonStyle::drawComboButtonMask(VPainter* p, int x, int y, int w, int h) { drawButtonMask(p, x, y, w, h); }

void VCommonStyle::getButtonShift(int& dx, int& dy)
{
    dx = 0;
    dy = 0;
}

int VCommonStyle::defaultFrameWidth() const { return CommonFrameWidth; }

VStyle::ScrollControl VCommonStyle::scrollBarPointOver(const VScrollBar* bar, int sliderStart, const VPoint& point)
{
    if (!bar->rect().contains(point))
        return NoScrollControl;
    int sliderMin, sliderMax, sliderLength, buttonSize;
    scrollBarMetrics(bar, sliderMin, sliderMax, sliderLength, buttonSize);
    const int pos = bar->orientation() == Vertical ? point.y() : point.x();
    if (pos < sliderMin)
        return SubLine;
    if (pos < sliderStart)
        return SubPage;
    if (pos < sliderStart + sliderLength)
        return Slider;
    if (pos < sliderMax + sliderLength)
        return AddPage;
    return AddLine;
}

void VCommonStyle::drawSliderMask(VPainter* p, int x, int y, int w, int h, Orientation, bool, bool)
{
    p->fillRect(x, y, w, h, VBrush(color1));
}

void VCommonStyle::drawSliderGrooveMask(VPainter* p, int x, int y, int w, int h, int c, Orientation orientation)
{
    drawSliderGroove(p, x, y, w, h, maskGroup(), c, orientation);
}

int VCommonStyle::maximumSliderDragDistance() const { return -1; }

int VCommonStyle::popupSubmenuIndicatorWidth(const VFontMetrics& fm) { return fm.ascent() + SubmenuIndicatorPadding; }

V_META_OBJECT(VCommonStyle)
