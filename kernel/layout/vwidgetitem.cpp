/*
 * Turns a widget's hints, limits, policy and own layout into the sizes a layout item reports, and
 * places the widget inside the cell it is given. An explicitly hidden widget counts as empty: it
 * reports zero sizes, expands nowhere and is not moved. If the widget has a layout, that layout
 * answers for minimum size, expansion and height for width in place of the widget's own values.
 * Alignment lifts the reported maximum and stops expansion in its direction, and setGeometry()
 * then holds the widget to its hint within the larger cell.
 */
#include <vlayout.h>
#include <vwidget.h>

#include "vlayout_p.h"

#include <algorithm>

using namespace velto_layout;

namespace {

// The largest size that makes sense for \a w in a cell with \a alignment: no limit in an aligned direction (the
// widget keeps its own size there); otherwise its maximum size, or its hint when it may not grow beyond that.
VSize smartMaxSize(const VWidget* w, int alignment)
{
    const bool alignedH = alignment & HorizontalAlignment;
    const bool alignedV = alignment & VerticalAlignment;
    if (alignedH && alignedV)
        return VSize(VSize::NoLimit, VSize::NoLimit);
    const VSizePolicy policy = w->sizePolicy();
    VSize s = w->maximumSize();
    // Only a missing maximum gives way to the hint; a set maximum of 300 stands even where the
    // policy forbids growth.
    if (s.width() == VSize::NoLimit && !alignedH && !policy.mayGrowHorizontally())
        s.setWidth(w->sizeHint().width());
    if (s.height() == VSize::NoLimit && !alignedV && !policy.mayGrowVertically())
        s.setHeight(w->sizeHint().height());
    // The minimum beats the maximum: a minimum width of 120 with a maximum of 80 gives 120.
    const VSize minimum = w->minimumSize();
    return VSize(alignedH ? VSize::NoLimit : std::max(minimum.width(), s.width()),
                 alignedV ? VSize::NoLimit : std::max(minimum.height(), s.height()));
}

// The smallest size for \a w: its own layout's, or its minimum size hint where it may shrink below its hint; a set
// minimum size wins. Never below 1 x 1.
VSize smartMinSize(const VWidget* w)
{
    VSize s;
    if (w->layout()) {
        s = w->layout()->totalMinimumSize();
    } else {
        const VSizePolicy policy = w->sizePolicy();
        const VSize hint = w->sizeHint();
        const VSize minimumHint = w->minimumSizeHint();
        s = VSize(policy.mayShrinkHorizontally() ? minimumHint.width() : hint.width(),
                  policy.mayShrinkVertically() ? minimumHint.height() : hint.height());
    }
    const VSize minimum = w->minimumSize();
    const VSize maximum = w->maximumSize();
    // A minimum above 0 is taken as it is, even past the maximum. Without one, the computed size
    // is capped: a hint of 90 with a maximum of 60 gives 60.
    const int width = minimum.width() > 0 ? minimum.width() : std::min(s.width(), maximum.width());
    const int height = minimum.height() > 0 ? minimum.height() : std::min(s.height(), maximum.height());
    return VSize(std::max(width, 1), std::max(height, 1));
}

} // namespace

bool VWidgetItem::isEmpty() const { return m_widget->testWState(VWidget::StateExplicitlyHidden); }

VWidget* VWidgetItem::widget() { return m_widget; }

VRect VWidgetItem::geometry() const { return m_widget->geometry(); }

VSize VWidgetItem::sizeHint() const
{
    if (isEmpty())
        return VSize(0, 0);
    const VSize hint = m_widget->sizeHint();
    const VSize minimum = m_widget->minimumSize();
    const VSize maximum = m_widget->maximumSize();
    // The hint is capped by the maximum first and raised to the minimum last. The floor of 1 keeps
    // a shown widget from reporting the 0 x 0 of an empty item.
    return VSize(std::max(std::max(minimum.width(), std::min(hint.width(), maximum.width())), 1),
                 std::max(std::max(minimum.height(), std::min(hint.height(), maximum.height())), 1));
}

VSize VWidgetItem::minimumSize() const { return isEmpty() ? VSize(0, 0) : smartMinSize(m_widget); }

VSize VWidgetItem::maximumSize() const { return isEmpty() ? VSize(0, 0) : smartMaxSize(m_widget, m_alignment); }

int VWidgetItem::expanding() const
{
    if (isEmpty())
        return VSizePolicy::NoDirection;
    const bool alignedH = m_alignment & HorizontalAlignment;
    const bool alignedV = m_alignment & VerticalAlignment;
    if (alignedH && alignedV)
        return VSizePolicy::NoDirection;
    int directions = m_widget->layout() ? m_widget->layout()->expanding() : m_widget->sizePolicy().expanding();
    if (alignedH)
        directions &= ~int(VSizePolicy::Horizontally);
    else if (alignedV)
        directions &= ~int(VSizePolicy::Vertically);
    return directions;
}

bool VWidgetItem::hasHeightForWidth() const
{
    if (isEmpty())
        return false;
    if (m_widget->layout())
        return m_widget->layout()->hasHeightForWidth();
    return m_widget->sizePolicy().hasHeightForWidth();
}

int VWidgetItem::heightForWidth(int w) const
{
    if (isEmpty())
        return 0;
    if (m_widget->layout())
        return m_widget->layout()->totalHeightForWidth(w);
    return m_widget->heightForWidth(w);
}

void VWidgetItem::setGeometry(const VRect& r)
{
    if (isEmpty())
        return;
    // Alignment 0 asks for the widget's real limit; passing m_alignment would lift it in the
    // aligned directions.
    const VSize limit = smartMaxSize(m_widget, 0);
    int w = std::min(r.width(), limit.width());
    int h = std::min(r.height(), limit.height());
    if (m_alignment & (HorizontalAlignment | VerticalAlignment)) {
        const VSize hint = m_widget->sizeHint();
        const VSize minimum = m_widget->minimumSize();
        if (m_alignment & HorizontalAlignment)
            w = std::min(w, std::max(minimum.width(), hint.width()));
        // The width must be settled by now, because a height for width is computed from it.
        if (m_alignment & VerticalAlignment) {
            if (hasHeightForWidth())
                h = std::min(h, heightForWidth(w));
            else
                h = std::min(h, std::max(minimum.height(), hint.height()));
        }
    }
    // Space left over is shared when no side is given: a widget 60 wide in a cell 100 wide at 10
    // starts at 10 + 40 / 2 = 30.
    const int x = alignedStart(r.left(), r.width(), w, m_alignment, AlignRight, AlignLeft);
    const int y = alignedStart(r.top(), r.height(), h, m_alignment, AlignBottom, AlignTop);
    m_widget->setGeometry(x, y, w, h);
}
