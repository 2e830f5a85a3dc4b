// The geometry of widgets: positions and sizes, size limits and hints, and the states of windows (minimised,
// maximised, full screen).

#include "vwidget_p.h"

#include "../application/vapplication_p.h"

#include <vapplication.h>
#include <vlayout.h>
#include <vsizepolicy.h>

#include <algorithm>

// Works with two rectangles: m_clientRect for the widget's own area, and a frame at m_framePos
// whose size is kept in the top-level extra data. move() takes a frame position, while resize()
// and setGeometry() take client values; all of them end in internalSetGeometry. setOuterRect and
// setClientRect store one new rectangle and derive the other from it. New size limits resize the
// widget to fit and post a layout hint to the parent. showFullScreen() sets the normal geometry
// aside and showNormal() brings it back.
VRect VWidget::frameGeometry() const { return VRect(m_framePos, frameSize()); }

// Without top-level extra data there is no separate frame, and the frame is as large as the client
// area.
VSize VWidget::frameSize() const
{
    if (m_extra && m_extra->topExtra)
        return VSize(m_extra->topExtra->frameWidth, m_extra->topExtra->frameHeight);
    return size();
}

// The union starts from an empty rectangle and takes in hidden child widgets too. With no child
// widgets it stays empty, which adjustSize() tests for.
VRect VWidget::childrenRect() const
{
    VRect r;
    for (VObject* child : children()) {
        if (child->isWidgetType())
            r = r.unite(static_cast<VWidget*>(child)->geometry());
    }
    return r;
}

VRegion VWidget::childrenRegion() const
{
    VRegion r;
    for (VObject* child : children()) {
        if (child->isWidgetType())
            r = r.unite(VRegion(static_cast<VWidget*>(child)->geometry()));
    }
    return r;
}

// A widget whose client area starts at (10, 20) in its parent maps (3, 4) to (13, 24).
VPoint VWidget::mapToParent(const VPoint& p) const { return p + m_clientRect.topLeft(); }

VPoint VWidget::mapFromParent(const VPoint& p) const { return p - m_clientRect.topLeft(); }

// The geometry the widget will have once its queued requests are carried out.
VRect VWidget::requestedGeometry() const
{
    if (m_extra && m_extra->hasQueuedGeometry)
        return m_extra->queuedGeometry;
    return m_clientRect;
}

void VWidget::move(int x, int y)
{
    const VRect r = requestedGeometry();
    // Turns the frame position into a client position by adding the frame's margin. With the frame
    // at x 100 and the client at 104, move(200, y) asks for a client left of 204. The size comes
    // from the queued request, so a resize still waiting is not lost.
    internalSetGeometry(x + m_clientRect.left() - m_framePos.x(), y + m_clientRect.top() - m_framePos.y(), r.width(),
                        r.height(), true);
}

void VWidget::resize(int w, int h)
{
    const VRect r = requestedGeometry();
    const VLifeGuard guard(this);
    internalSetGeometry(r.left(), r.top(), w, h, false);
    // Marks the size as chosen by the program; resizeWithinLimits takes the mark off again for
    // resizes forced by limits. The guard is needed as the resize may delete the widget.
    if (guard)
        setWidgetState(StateExplicitSize);
}

void VWidget::setGeometry(int x, int y, int w, int h)
{
    const VLifeGuard guard(this);
    internalSetGeometry(x, y, w, h, true);
    if (guard)
        setWidgetState(StateExplicitSize);
}

void VWidget::setGeometry(const VRect& r) { setGeometry(r.left(), r.top(), r.width(), r.height()); }

void VWidget::setOuterRect(const VRect& r)
{
    if (m_extra && m_extra->topExtra) {
        const VRect fr = frameGeometry();
        // Each client edge moves as far as its frame edge, so the margins stay. With a frame from
        // 0 to 207 and a client from 4 to 203, a new frame from 50 to 307 gives a client from 54
        // to 303. The old frame has to be read before any member changes.
        m_clientRect.setCoords(m_clientRect.left() + r.left() - fr.left(), m_clientRect.top() + r.top() - fr.top(),
                               m_clientRect.right() + r.right() - fr.right(),
                               m_clientRect.bottom() + r.bottom() - fr.bottom());
        m_framePos = r.topLeft();
        m_extra->topExtra->frameWidth = r.width();
        m_extra->topExtra->frameHeight = r.height();
        return;
    }
    m_framePos = r.topLeft();
    m_clientRect = r;
}

void VWidget::setClientRect(const VRect& r)
{
    if (m_extra && m_extra->topExtra) {
        const VRect fr = frameGeometry();
        const int left = fr.left() + r.left() - m_clientRect.left();
        const int top = fr.top() + r.top() - m_clientRect.top();
        // The reverse of setOuterRect. With a frame from 0 to 207 and a client from 4 to 203, a
        // new client from 10 to 109 puts the frame at 6 to 113, and 113 - 6 + 1 gives a width of
        // 108. The 1 is there because right and bottom are inclusive.
        m_extra->topExtra->frameWidth = fr.right() + r.right() - m_clientRect.right() - left + 1;
        m_extra->topExtra->frameHeight = fr.bottom() + r.bottom() - m_clientRect.bottom() - top + 1;
        m_framePos = VPoint(left, top);
        m_clientRect = r;
        return;
    }
    m_framePos = r.topLeft();
    m_clientRect = r;
}

// ---- Size limits ----

VSize VWidget::minimumSize() const { return m_extra ? VSize(m_extra->minWidth, m_extra->minHeight) : VSize(0, 0); }

VSize VWidget::maximumSize() const
{
    return m_extra ? VSize(m_extra->maxWidth, m_extra->maxHeight) : VSize(VSize::NoLimit, VSize::NoLimit);
}

// Resizes to fit new limits without counting the size as set by the program.
void VWidget::resizeWithinLimits(int w, int h)
{
    // Read before resize(), which sets the mark; it is cleared afterwards only if it was not there
    // before.
    const bool explicitSize = testWState(StateExplicitSize);
    const VLifeGuard guard(this);
    resize(w, h);
    if (guard && !explicitSize)
        clearWidgetState(StateExplicitSize);
}

void VWidget::setMinimumSize(int w, int h)
{
    // Negative values are raised to 0 after the warning, so (-5, 20) sets (0, 20).
    if (w < 0 || h < 0) {
        vWarning("VWidget::setMinimumSize: The smallest allowed size is (0,0)");
        w = std::max(w, 0);
        h = std::max(h, 0);
    }
    // The limits are kept in 16 bits.
    w = std::min(w, VSize::NoLimit);
    h = std::min(h, VSize::NoLimit);
    createExtra();
    // Unchanged limits cause neither a resize nor a layout hint.
    if (m_extra->minWidth == w && m_extra->minHeight == h)
        return;
    m_extra->minWidth = short(w);
    m_extra->minHeight = short(h);
    const VLifeGuard guard(this);
    if (width() < w || height() < h) {
        // Grows just the side that is too small: a minimum of 120 by 30 turns 100 by 50 into 120
        // by 50.
        resizeWithinLimits(std::max(width(), w), std::max(height(), h));
        if (!guard)
            return;
    }
    updateGeometry();
}

void VWidget::setMaximumSize(int w, int h)
{
    if (w > VSize::NoLimit || h > VSize::NoLimit) {
        vWarning("VWidget::setMaximumSize: The largest allowed size is (%d,%d)", VSize::NoLimit, VSize::NoLimit);
        w = std::min(w, VSize::NoLimit);
        h = std::min(h, VSize::NoLimit);
    }
    if (w < 0 || h < 0) {
        vWarning("VWidget::setMaximumSize: (%s/%s) Negative sizes (%d,%d) are not possible", name(), className(), w, h);
        w = std::max(w, 0);
        h = std::max(h, 0);
    }
    createExtra();
    if (m_extra->maxWidth == w && m_extra->maxHeight == h)
        return;
    m_extra->maxWidth = short(w);
    m_extra->maxHeight = short(h);
    const VLifeGuard guard(this);
    if (width() > w || height() > h) {
        // Shrinks just the side that is too large: a maximum of 80 by 200 turns 100 by 50 into 80
        // by 50.
        resizeWithinLimits(std::min(width(), w), std::min(height(), h));
        if (!guard)
            return;
    }
    updateGeometry();
}

void VWidget::setMinimumWidth(int w) { setMinimumSize(w, minimumHeight()); }

void VWidget::setMinimumHeight(int h) { setMinimumSize(minimumWidth(), h); }

void VWidget::setMaximumWidth(int w) { setMaximumSize(w, maximumHeight()); }

void VWidget::setMaximumHeight(int h) { setMaximumSize(maximumWidth(), h); }

void VWidget::setFixedSize(int w, int h)
{
    // Either limit may resize the widget and so delete it, hence the test before each step. The
    // final resize() also marks the size as explicit, which the limits alone do not.
    const VLifeGuard guard(this);
    setMinimumSize(w, h);
    if (guard)
        setMaximumSize(w, h);
    if (guard)
        resize(w, h);
}

// The width limits are passed back unchanged. There is no resize() of its own: a height of 50
// fixed at 30 is brought down by the new maximum.
void VWidget::setFixedHeight(int h)
{
    const VLifeGuard guard(this);
    setMinimumSize(minimumWidth(), h);
    if (guard)
        setMaximumSize(maximumWidth(), h);
}

VSize VWidget::sizeIncrement() const
{
    if (m_extra && m_extra->topExtra)
        return VSize(m_extra->topExtra->incrementWidth, m_extra->topExtra->incrementHeight);
    return VSize(0, 0);
}

void VWidget::setSizeIncrement(int w, int h)
{
    VTopLevelExtra* top = topData();
    top->incrementWidth = short(w);
    top->incrementHeight = short(h);
}

VSize VWidget::baseSize() const
{
    if (m_extra && m_extra->topExtra)
        return VSize(m_extra->topExtra->baseWidth, m_extra->topExtra->baseHeight);
    return VSize(0, 0);
}

void VWidget::setBaseSize(int w, int h)
{
    VTopLevelExtra* top = topData();
    top->baseWidth = short(w);
    top->baseHeight = short(h);
}

// ---- Hints ----

VSize VWidget::sizeHint() const
{
    if (m_layout)
        return m_layout->totalSizeHint();
    constPolish();
    // An invalid size means no preference; adjustSize() then measures the children instead.
    return VSize(-1, -1);
}

VSize VWidget::minimumSizeHint() const
{
    if (m_layout)
        return m_layout->totalMinimumSize();
    constPolish();
    return VSize(-1, -1);
}

VSizePolicy VWidget::sizePolicy() const { return VSizePolicy(VSizePolicy::Preferred, VSizePolicy::Preferred); }

int VWidget::heightForWidth(int) const { return 0; }

void VWidget::adjustSize()
{
    const VLifeGuard guard(this);
    // Polished before the hint is asked for, so that the hint is taken from the finished widget.
    if (!testWState(StatePolished)) {
        polish();
        if (!guard)
            return;
    }
    const VSize s = sizeHint();
    if (s.width() >= 0 && s.height() >= 0) {
        resize(s);
        return;
    }
    const VRect r = childrenRect();
    // An empty rectangle has its right edge one less than its left, so this catches a widget
    // without children to measure.
    if (r.left() == r.right() + 1 && r.top() == r.bottom() + 1)
        return;
    // Leaves the same margin after the children as before them: children from 10 to 89 give 10 +
    // 89 + 1 = 100, with 10 free on both sides.
    resize(r.left() + r.right() + 1, r.top() + r.bottom() + 1);
}

void VWidget::updateGeometry()
{
    // Posted rather than sent, so the parent handles the hint later and not inside this call. A
    // top-level widget has no layout above it to tell.
    if (!isTopLevel() && parentWidget())
        VApplication::postEvent(parentWidget(), new VEvent(VEvent::LayoutHint));
}

// ---- Window states ----

void VWidget::showMinimized()
{
    const VLifeGuard guard(this);
    if (isTopLevel()) {
        if (isVisible()) {
            showNativeState(NativeMinimized);
        } else {
            // A hidden window gets no native state here; the mode is noted first, so it is already
            // in place when show() runs.
            topData()->setPendingShowMode(VTopLevelExtra::PendingMinimized);
            show();
        }
        if (!guard)
            return;
    }
    VEvent event(VEvent::ShowMinimized);
    velto_notify(this, &event);
}

void VWidget::showMaximized()
{
    const VLifeGuard guard(this);
    if (!isTopLevel()) {
        show();
    } else if (isVisible()) {
        showNativeState(NativeMaximized);
    } else {
        topData()->setPendingShowMode(VTopLevelExtra::PendingMaximized);
        show();
    }
    if (!guard)
        return;
    VDataEvent event(VEvent::Reparent);
    velto_notify(this, &event);
}

void VWidget::showNormal()
{
    const VLifeGuard guard(this);
    if (isTopLevel()) {
        VTopLevelExtra* top = topData();
        // Full-screen mode is left first, so the saved geometry is applied to the window with its
        // own flags and parent restored. The top-level data is fetched again after the
        // reparenting.
        if (top->showMode & VTopLevelExtra::FullScreenBit) {
            leaveFullScreen();
            if (!guard)
                return;
            top = topData();
        }
        const VRect normal = top->normalGeometry;
        if (normal.isValid()) {
            // Cleared before the resize, whose handlers could otherwise find a geometry that is
            // already being used up.
            top->normalGeometry = VRect();
            resize(normal.size());
            if (guard)
                move(normal.topLeft());
            if (!guard)
                return;
        }
    }
    if (isTopLevel() && isVisible())
        showNativeState(NativeNormal);
    else
        show();
    if (!guard)
        return;
    VEvent event(VEvent::ShowNormal);
    velto_notify(this, &event);
}

// Full-screen mode replaces the window by an undecorated one that stays on top; leaving it gives back the
// flags, the parent and the icon that the window had.
void VWidget::showFullScreen()
{
    if (!isTopLevel())
        return;
    VTopLevelExtra* top = topData();
    const VLifeGuard guard(this);
    if (top->showMode & VTopLevelExtra::FullScreenBit) {
        show();
        if (guard)
            raise();
        return;
    }
    // Pairs the frame position with the client size, which is what move() and resize() take in
    // showNormal(). A valid geometry saved earlier is kept.
    if (!top->normalGeometry.isValid())
        top->normalGeometry = VRect(m_framePos, size());
    // Flags and parent are saved before reparent() replaces them. The guard on the parent lets
    // leaveFullScreen() tell whether it still exists.
    top->savedFlags = m_flags;
    top->savedParent = parentWidget();
    top->savedParentGuard = std::make_unique<VLifeGuard>(parentWidget());
    reparent(nullptr, FlagTopLevel | FlagCustomize | FlagStaysOnTop, VPoint(0, 0), false);
    if (!guard)
        return;
    topData()->showMode |= VTopLevelExtra::FullScreenBit;
    const VWidget* desktop = VApplication::desktop();
    resize(desktop->size());
    if (guard)
        raise();
    if (guard)
        show();
    if (guard)
        setActiveWindow();
}

void VWidget::leaveFullScreen()
{
    VTopLevelExtra* top = topData();
    const uint flags = top->savedFlags ? top->savedFlags : uint(FlagTopLevel);
    // A parent deleted in the meantime is replaced by none, so the window comes back without a
    // parent.
    VWidget* parent = top->savedParentGuard && top->savedParentGuard->isAlive() ? top->savedParent : nullptr;
    top->savedParentGuard.reset();
    top->savedParent = nullptr;
    top->savedFlags = 0;
    const VLifeGuard guard(this);
    reparent(parent, flags, VPoint(0, 0), false);
    if (!guard)
        return;
    top = topData();
    top->showMode &= ~uint(VTopLevelExtra::FullScreenBit);
    applyWindowIcon();
}
