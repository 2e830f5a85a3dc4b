#include <vapplication.h>
#include <vdrawutil.h>
#include <vstyle.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

// What each style object keeps outside itself, so that the object's layout stays that of its interface.
struct VStyleData {
    int extentWidth = 16;
    int extentHeight = 16;
    int defaultButtonIndicatorWidth = 0;
};

using StyleDataMap = std::unordered_map<const VStyle*, VStyleData>;
StyleDataMap* styleData = nullptr;

void deleteStyleData()
{
    delete styleData;
    styleData = nullptr;
}

VStyleData& dataOf(const VStyle* style)
{
    if (!styleData) {
        styleData = new StyleDataMap;
        vAddPostRoutine(deleteStyleData);
    }
    return (*styleData)[style];
}

constexpr int ToolBarHandleExtentMotif = 9;
constexpr int ToolBarHandleExtentOther = 11;
constexpr int MenuButtonIndicatorMinimum = 12;

} // namespace

VStyle::VStyle(GUIStyle style) : m_guiStyle(style) {}

VStyle::~VStyle()
{
    if (styleData)
        styleData->erase(this);
}

void VStyle::polish(VPalette&) {}

void VStyle::polish(VApplication*) {}

void VStyle::polish(VWidget*) {}

void VStyle::unPolish(VApplication*) {}

void VStyle::unPolish(VWidget*) {}

VRect VStyle::itemRect(VPainter* p, int x, int y, int w, int h, int flags, bool enabled, const VPixmap* pixmap,
                       const VString& text, int len)
{
    return vItemRect(p, m_guiStyle, x, y, w, h, flags, enabled, pixmap, text, len);
}

void VStyle::drawItem(VPainter* p, int x, int y, int w, int h, int flags, const VColorGroup& g, bool enabled,
                      const VPixmap* pixmap, const VString& text, int len, const VColor* penColor)
{
    vDrawItem(p, m_guiStyle, x, y, w, h, flags, g, enabled, pixmap, text, len, penColor);
}

void VStyle::drawSeparator(VPainter* p, int x1, int y1, int x2, int y2, const VColorGroup& g, bool sunken,
                           int lineWidth, int midLineWidth)
{
    vDrawShadeLine(p, x1, y1, x2, y2, g, sunken, lineWidth, midLineWidth);
}

void VStyle::drawRect(VPainter* p, int x, int y, int w, int h, const VColor& color, int lineWidth, const VBrush* fill)
{
    vDrawPlainRect(p, x, y, w, h, color, lineWidth, fill);
}

void VStyle::drawShadedRect(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken, int lineWidth,
                            int midLineWidth, const VBrush* fill)
{
    vDrawShadeRect(p, x, y, w, h, g, sunken, lineWidth, midLineWidth, fill);
}

VRect VStyle::buttonRect(int x, int y, int w, int h)
{
    const int d = defaultFrameWidth();
    return VRect(VPoint(x + d, y + d), VPoint(x + w - 1 - d, y + h - 1 - d));
}

void VStyle::drawButtonMask(VPainter*, int, int, int, int) {}

void VStyle::drawToolButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken,
                            const VBrush* fill)
{
    drawBevelButton(p, x, y, w, h, g, sunken, fill);
}

void VStyle::drawPanel(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken, int lineWidth,
                       const VBrush* fill)
{
    if (w == 0 || h == 0)
        return;
    if (w < 0 || h < 0 || lineWidth < 0)
        vWarning("ASSERT: \"%s\" in %s (%d)", "w > 0 && h > 0 && lineWidth >= 0", "kernel/vstyle", 449);
    const VPen oldPen = p->pen();
    const int n = std::max(0, lineWidth);
    VPointArray a(4 * n);
    int i = 0;
    for (int k = 0; k < n; ++k) {
        a.setPoint(uint(i++), x, y + k);
        a.setPoint(uint(i++), x + w - 2 - k, y + k);
        a.setPoint(uint(i++), x + k, y + h - 2);
        a.setPoint(uint(i++), x + k, y + n - k);
    }
    if (n > 0) {
        p->setPen(sunken ? g.dark() : g.light());
        p->drawLineSegments(a);
    }
    i = 0;
    for (int k = 0; k < n; ++k) {
        a.setPoint(uint(i++), x + k, y + h - 1 - k);
        a.setPoint(uint(i++), x + w - 1, y + h - 1 - k);
        a.setPoint(uint(i++), x + w - 1 - k, y + k);
        a.setPoint(uint(i++), x + w - 1 - k, y + h - 1 - n);
    }
    if (n > 0) {
        p->setPen(sunken ? g.light() : g.dark());
        p->drawLineSegments(a);
    }
    if (fill) {
        const VBrush oldBrush = p->brush();
        p->setPen(NoPen);
        p->setBrush(*fill);
        p->drawRect(x + n, y + n, w - 2 * n, h - 2 * n);
        p->setBrush(oldBrush);
    }
    p->setPen(oldPen);
}

void VStyle::drawPopupPanel(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int lineWidth,
                            const VBrush* fill)
{
    drawPanel(p, x, y, w, h, g, false, lineWidth, fill);
}

void VStyle::drawExclusiveIndicatorMask(VPainter* p, int x, int y, int w, int h, bool)
{
    p->fillRect(x, y, w, h, VBrush(color1));
}

void VStyle::drawIndicatorMask(VPainter* p, int x, int y, int w, int h, int)
{
    p->fillRect(x, y, w, h, VBrush(color1));
}

VSize VStyle::scrollBarExtent()
{
    const VStyleData& data = dataOf(this);
    return VSize(data.extentWidth, data.extentHeight);
}

int VStyle::defaultButtonIndicatorWidth() const { return dataOf(this).defaultButtonIndicatorWidth; }

void VStyle::setDefaultButtonIndicatorWidth(int width) { dataOf(this).defaultButtonIndicatorWidth = width; }

int VStyle::menuButtonIndicatorWidth(int h) { return std::max((h - 4) / 3, MenuButtonIndicatorMinimum); }

VRect VStyle::toolButtonRect(int x, int y, int w, int h) { return VStyle::buttonRect(x, y, w, h); }

int VStyle::toolBarHandleExtent() const
{
    return m_guiStyle == MotifStyle ? ToolBarHandleExtentMotif : ToolBarHandleExtentOther;
}

namespace {

// The Motif grip: a line and a row of dots in dark, the same one pixel further in light. Coordinates are given
// for a strip across the top; \a across swaps them for a strip down the left.
void drawMotifGrip(VPainter* p, int length, bool highlight, const VColorGroup& g, bool drawBorder, bool across)
{
    const auto point = [&](int along, int breadth) {
        if (across)
            p->drawPoint(breadth, along);
        else
            p->drawPoint(along, breadth);
    };
    const auto line = [&](int a1, int b1, int a2, int b2) {
        if (across)
            p->drawLine(b1, a1, b2, a2);
        else
            p->drawLine(a1, b1, a2, b2);
    };
    if (highlight) {
        if (across)
            p->fillRect(1, 1, 8, length - 2, g.brush(VColorGroup::Highlight));
        else
            p->fillRect(1, 1, length - 2, 9, g.brush(VColorGroup::Highlight));
    }
    const int m = 2 * ((length - 6) / 3);
    const int o = ((length % 3) / 2) + 3;
    p->setPen(g.dark());
    line(1, 8, length - 2, 8);
    for (int k = 0; 2 * k < m; ++k) {
        point(o + 1 + 3 * k, across ? 5 : 6);
        point(o + 2 + 3 * k, across ? 2 : 3);
    }
    p->setPen(g.light());
    line(1, 9, length - 2, 9);
    for (int k = 0; 2 * k < m; ++k) {
        point(o + 3 * k, across ? 4 : 5);
        point(o + 1 + 3 * k, across ? 1 : 2);
    }
    if (drawBorder) {
        p->setPen(VPen(VColor(128, 128, 128), 0, SolidLine));
        line(length - 1, 0, length - 1, 9);
    }
}

} // namespace

void VStyle::drawToolBarHandle(VPainter* p, const VRect& r, Orientation orientation, bool highlight,
                               const VColorGroup& g, bool drawBorder)
{
    p->save();
    p->translate(r.left(), r.top());
    const int w = r.width();
    const int h = r.height();
    if (m_guiStyle == MotifStyle) {
        if (orientation == Vertical && w > 6)
            drawMotifGrip(p, w, highlight, g, drawBorder, false);
        else if (orientation == Horizontal && h > 6)
            drawMotifGrip(p, h, highlight, g, drawBorder, true);
    } else if (orientation == Vertical && w > 4) {
        vDrawShadePanel(p, 2, 4, w - 4, 3, g, highlight, 1, nullptr);
        vDrawShadePanel(p, 2, 7, w - 4, 3, g, highlight, 1, nullptr);
    } else if (orientation == Horizontal && h > 4) {
        vDrawShadePanel(p, 4, 2, 3, h - 4, g, highlight, 1, nullptr);
        vDrawShadePanel(p, 7, 2, 3, h - 4, g, highlight, 1, nullptr);
    }
    p->restore();
}

V_META_OBJECT(VStyle)
