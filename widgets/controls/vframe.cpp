#include <vbitmap.h>
#include <vdrawutil.h>
#include <vevent.h>
#include <vframe.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vregion.h>
#include <vsizepolicy.h>
#include <vstyle.h>

#include "../../kernel/paint/vpalette_p.h"
#include "vmask_p.h"

namespace {

constexpr int LineBreadth = 3;

} // namespace

VFrame::VFrame(VWidget* parent, const char* name, uint flags, bool) : VWidget(parent, name, flags)
{
    updateFrameWidth();
}

void VFrame::setFrameStyle(int style)
{
    const bool hasShape = (style & MShape) != 0;
    const bool hasShadow = (style & MShadow) != 0;
    if (hasShape != hasShadow)
        vWarning("VFrame::setFrameStyle: (%s) Incomplete frame style", name());
    m_frameStyle = short(style);
    updateFrameWidth();
}

void VFrame::setFrameShape(Shape shape) { setFrameStyle((m_frameStyle & MShadow) | shape); }

void VFrame::setFrameShadow(Shadow shadow) { setFrameStyle((m_frameStyle & MShape) | shadow); }

void VFrame::setLineWidth(int width)
{
    m_lineWidth = short(width);
    updateFrameWidth();
}

void VFrame::setMargin(int margin)
{
    m_margin = short(margin);
    updateFrameWidth();
}

void VFrame::setMidLineWidth(int width)
{
    m_midLineWidth = short(width);
    updateFrameWidth();
}

VRect VFrame::frameRect() const { return (m_frameRect == VRect()) ? rect() : m_frameRect; }

void VFrame::setFrameRect(const VRect& r) { m_frameRect = r.isValid() ? r : rect(); }

VRect VFrame::contentsRect() const
{
    const VRect r = frameRect();
    const int fw = m_frameWidth;
    return VRect(r.left() + fw, r.top() + fw, r.width() - 2 * fw, r.height() - 2 * fw);
}

void VFrame::updateFrameWidth()
{
    const int shadow = m_frameStyle & MShadow;
    const bool knownShadow = shadow == Plain || shadow == Raised || shadow == Sunken;
    int width = 0;
    if (knownShadow) {
        switch (m_frameStyle & MShape) {
        case Box:
        case HLine:
        case VLine:
            width = shadow == Plain ? m_lineWidth : 2 * m_lineWidth + m_midLineWidth;
            break;
        case Panel:
        case StyledPanel:
        case PopupPanel:
            width = m_lineWidth;
            break;
        case WinPanel:
            width = 2;
            break;
        default:
            break;
        }
    }
    m_frameWidth = short(width + m_margin);
    frameChanged();
}

VSize VFrame::sizeHint() const
{
    switch (frameShape()) {
    case HLine:
        return VSize(-1, LineBreadth);
    case VLine:
        return VSize(LineBreadth, -1);
    default:
        return VWidget::sizeHint();
    }
}

VSizePolicy VFrame::sizePolicy() const
{
    switch (frameShape()) {
    case HLine:
        return VSizePolicy(VSizePolicy::Minimum, VSizePolicy::Fixed);
    case VLine:
        return VSizePolicy(VSizePolicy::Fixed, VSizePolicy::Minimum);
    default:
        return VWidget::sizePolicy();
    }
}

// The frame drawn on a widget, or into its mask, where the styled shapes leave nothing.
void VFrame::paintFrame(VPainter* p, const VColorGroup& g, bool forMask)
{
    const VRect r = frameRect();
    const int shadow = m_frameStyle & MShadow;
    const bool plain = shadow == Plain;
    const bool sunken = shadow == Sunken;
    const int lw = m_lineWidth;
    const int mlw = m_midLineWidth;
    const auto drawLine = [&](const VPoint& p1, const VPoint& p2) {
        if (!plain) {
            vDrawShadeLine(p, p1, p2, g, sunken, lw, mlw);
            return;
        }
        const VPen oldPen = p->pen();
        p->setPen(VPen(g.foreground(), uint(lw)));
        p->drawLine(p1, p2);
        p->setPen(oldPen);
    };
    switch (m_frameStyle & MShape) {
    case Box:
        if (plain)
            vDrawPlainRect(p, r, g.foreground(), lw);
        else
            vDrawShadeRect(p, r, g, sunken, lw, mlw);
        break;
    case Panel:
        if (plain)
            vDrawPlainRect(p, r, g.foreground(), lw);
        else
            vDrawShadePanel(p, r, g, sunken, lw);
        break;
    case WinPanel:
        if (plain)
            vDrawPlainRect(p, r, g.foreground(), 2);
        else
            vDrawWinPanel(p, r, g, sunken);
        break;
    case HLine:
        // Both lines are placed from the widget's top, not the frame rectangle's.
        drawLine(VPoint(r.left(), r.height() / 2), VPoint(r.right() + 1, r.height() / 2));
        break;
    case VLine:
        drawLine(VPoint(r.left() + r.width() / 2, 0), VPoint(r.left() + r.width() / 2, r.height()));
        break;
    case StyledPanel:
        if (forMask)
            break;
        if (plain)
            vDrawPlainRect(p, r, g.foreground(), lw);
        else
            style().drawPanel(p, r.x(), r.y(), r.width(), r.height(), g, sunken, lw);
        break;
    case PopupPanel:
        if (forMask)
            break;
        if (plain)
            vDrawPlainRect(p, r, g.foreground(), lw);
        else
            style().drawPopupPanel(p, r.x(), r.y(), r.width(), r.height(), g, lw);
        break;
    default:
        break;
    }
}

void VFrame::drawFrame(VPainter* p) { paintFrame(p, colorGroup(), false); }

void VFrame::drawContents(VPainter*) {}

void VFrame::frameChanged() { update(); }

void VFrame::drawFrameMask(VPainter* p) { paintFrame(p, velto_mask_color_group(), true); }

void VFrame::drawContentsMask(VPainter*) {}

void VFrame::paintEvent(VPaintEvent* event)
{
    VPainter p(this);
    const VRect contents = contentsRect();
    if (!contents.contains(event->rect())) {
        p.save();
        p.setClipRegion(event->region().intersect(VRegion(frameRect())));
        drawFrame(&p);
        p.restore();
    }
    const int shape = m_frameStyle & MShape;
    if (event->rect().intersects(contents) && shape != HLine && shape != VLine) {
        p.setClipRegion(event->region().intersect(VRegion(contents)));
        drawContents(&p);
    }
    p.end();
}

void VFrame::resizeEvent(VResizeEvent* event)
{
    if (!(m_frameRect == VRect())) {
        VRect r = m_frameRect;
        r.setRight(r.right() + event->size().width() - event->oldSize().width());
        r.setBottom(r.bottom() + event->size().height() - event->oldSize().height());
        setFrameRect(r);
    }
    if (autoMask())
        updateMask();
}

void VFrame::updateMask()
{
    velto_paint_mask(this, [this](VPainter& p) {
        drawFrameMask(&p);
        drawContentsMask(&p);
    });
}

// clang-format off
V_META_OBJECT(VFrame,
    V_PROPERTY(int, frameWidth, frameWidth),
    V_PROPERTY(VRect, contentsRect, contentsRect),
    V_PROPERTY(Shape, frameShape, frameShape, setFrameShape),
    V_PROPERTY(Shadow, frameShadow, frameShadow, setFrameShadow),
    V_PROPERTY(int, lineWidth, lineWidth, setLineWidth),
    V_PROPERTY(int, margin, margin, setMargin),
    V_PROPERTY(int, midLineWidth, midLineWidth, setMidLineWidth),
    V_PROPERTY(VRect, frameRect, frameRect, setFrameRect),
    V_ENUM(Shape, NoFrame, Box, Panel, WinPanel, HLine, VLine, StyledPanel, PopupPanel, MShape),
    V_ENUM(Shadow, Plain, Raised, Sunken, MShadow))
// clang-format on
