// Keyboard focus inside a top-level window: focus policies, focus proxies, the window's focus chain and Tab.

#include "vwidget_p.h"

#include "../application/vapplication_p.h"

#include <vapplication.h>
#include <vfocusdata.h>

#include <vector>

// Keeps, for a top-level window, a list of widgets that can take the focus and an iterator on the
// current one; both live in the VFocusData of the window's extra data. setFocus moves the iterator
// and, if the window is active, switches the application's focus widget and sends FocusOut and
// FocusIn. Tab walks the same list in focusNextPrevChild, setTabOrder reorders it, and
// reparentFocusWidgets carries entries over when a widget changes windows. A chain of focus
// proxies has an end because setFocusProxy refuses loops.
VWidget* velto_focus_proxy_end(const VWidget* widget)
{
    VWidget* w = const_cast<VWidget*>(widget);
    while (VWidget* proxy = w->focusProxy())
        w = proxy;
    return w;
}

void velto_focus_by_mouse(VWidget* widget)
{
    // setFocus builds its focus events while this reason is in force. The widget is not touched
    // afterwards, as a focus handler may have deleted it.
    VFocusEvent::setReason(VFocusEvent::Mouse);
    widget->setFocus();
    VFocusEvent::resetReason();
}

void velto_give_click_focus(VWidget* widget)
{
    VWidget* target = velto_focus_proxy_end(widget);
    // The policy that counts is the one at the end of the proxies, since that widget would receive
    // the focus.
    if (target->focusPolicy() & VWidget::ClickFocus)
        velto_focus_by_mouse(target);
}

namespace {

bool isAncestorOrSelf(const VWidget* ancestor, const VWidget* widget)
{
    for (const VWidget* w = widget; w; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

// Leaves the iterator past the end when the widget is null or not listed; focusWidget() then falls
// back to the first entry.
void positionOn(VFocusData* chain, const VWidget* widget)
{
    for (chain->it.toFirst(); chain->it.current() && chain->it.current() != widget; ++chain->it) {}
}

// Looks without creating, so a query such as focusWidget() adds no chain to the window;
// focusData() is what makes one.
VFocusData* existingChain(const VWidget* window)
{
    VWidgetExtra* extra = VWidgetAccess::extra(window);
    return extra && extra->topExtra ? extra->topExtra->focusData.get() : nullptr;
}

} // namespace

void VWidget::setFocusPolicy(FocusPolicy policy)
{
    if (VWidget* proxy = focusProxy())
        proxy->setFocusPolicy(policy);
    // A widget joins the chain with its first policy other than NoFocus. It stays listed if the
    // policy goes back to NoFocus, and focusNextPrevChild then passes over it.
    if (policy != NoFocus) {
        VFocusData* chain = focusData();
        if (!chain->focusWidgets.containsRef(this))
            chain->focusWidgets.append(this);
    }
    // The policy sits four bits up in m_focusWord, so a value of 3 is stored as 0x30; the bits
    // outside FocusPolicyMask are kept.
    m_focusWord = ushort((m_focusWord & ~uint(FocusPolicyMask)) | (uint(policy) << 4));
}

VWidget* VWidget::focusProxy() const { return m_extra ? m_extra->focusProxy : nullptr; }

void VWidget::setFocusProxy(VWidget* proxy)
{
    if (!proxy && !m_extra)
        return;
    // A proxy chain that led back here would make hasFocus and setFocus run for ever.
    for (const VWidget* w = proxy; w; w = w->focusProxy()) {
        if (w == this)
            return;
    }
    createExtra();
    // The old link is cut before setFocusPolicy below, which would otherwise hand the new proxy's
    // policy on to the old proxy.
    if (VWidget* old = m_extra->focusProxy) {
        disconnect(old, SIGNAL(destroyed()), this, SLOT(focusProxyDestroyed()));
        m_extra->focusProxy = nullptr;
    }
    if (proxy) {
        setFocusPolicy(proxy->focusPolicy());
        connect(proxy, SIGNAL(destroyed()), this, SLOT(focusProxyDestroyed()));
    }
    // Stored last for the same reason: until here setFocusPolicy changes this widget alone.
    m_extra->focusProxy = proxy;
}

void VWidget::focusProxyDestroyed()
{
    // Cleared before setFocusPolicy, which would otherwise follow the link into the destroyed
    // widget.
    if (m_extra)
        m_extra->focusProxy = nullptr;
    setFocusPolicy(NoFocus);
}

bool VWidget::hasFocus() const { return VApplication::focusWidget() == velto_focus_proxy_end(this); }

void VWidget::setFocus()
{
    if (!isEnabled())
        return;
    if (VWidget* proxy = focusProxy()) {
        proxy->setFocus();
        return;
    }
    VFocusData* chain = focusData();
    if (chain->it.current() == this && VApplication::focusWidget() == this)
        return;
    if (!chain->focusWidgets.containsRef(this))
        chain->focusWidgets.append(this);
    // The position is recorded even when the window is inactive and the function stops below;
    // focusWidget() then names this widget although the application's focus has not moved.
    positionOn(chain, this);

    if (!isActiveWindow())
        return;
    VWidget* previous = VApplication::focusWidget();
    if (previous == this)
        return;
    // Switched before the events go out, so hasFocus() is already true here while the previous
    // widget handles its FocusOut.
    velto_set_focus_widget(this);
    const VLifeGuard guard(this);
    if (previous) {
        VFocusEvent out(VEvent::FocusOut);
        velto_notify(previous, &out);
    }
    // The focus-out handler may have deleted this widget or moved the focus on.
    if (!guard || VApplication::focusWidget() != this)
        return;
    VFocusEvent in(VEvent::FocusIn);
    velto_notify(this, &in);
}

void VWidget::clearFocus()
{
    VWidget* w = velto_focus_proxy_end(this);
    VWidget* focus = VApplication::focusWidget();
    if (!focus)
        return;
    // Nothing happens unless this widget, or the end of its proxies, is current in the chain of
    // the window that has the focus. The iterator is left in place, so focusWidget() still names
    // the widget afterwards.
    VFocusData* chain = existingChain(focus->topLevelWidget());
    if (!chain || chain->it.current() != w)
        return;
    velto_set_focus_widget(nullptr);
    VFocusEvent out(VEvent::FocusOut);
    velto_notify(focus, &out);
}

VWidget* VWidget::focusWidget() const
{
    VFocusData* chain = existingChain(topLevelWidget());
    if (!chain)
        return nullptr;
    if (!chain->it.current() && !chain->focusWidgets.isEmpty())
        chain->it.toFirst();
    return chain->it.current();
}

VFocusData* VWidget::focusData()
{
    VTopLevelExtra* top = topLevelWidget()->topData();
    if (!top->focusData)
        top->focusData = std::make_unique<VFocusData>();
    return top->focusData.get();
}

bool VWidget::focusNextPrevChild(bool next)
{
    if (!isTopLevel() && parentWidget())
        return parentWidget()->focusNextPrevChild(next);

    VFocusData* chain = focusData();
    const VWidget* current = chain->it.current();
    const auto qualifies = [current](const VWidget* w) {
        // A widget with a proxy is passed over because setFocus on it would land on the proxy
        // instead.
        return w != current && (w->focusPolicy() & TabFocus) && !w->focusProxy() && w->isVisible() && w->isEnabled();
    };
    // Walking towards the current widget from the far end leaves the nearest qualifying widget after it (before
    // it, going back) remembered; when none lies on that side the walk runs on and wraps around.
    VWidget* found = nullptr;
    // With A B C D and B current, going forward starts at D, remembers D and then C, and stops at
    // B: C gets the focus. With D current nothing is remembered yet at D, so the walk runs on
    // through C and B to A, the wrapped result.
    VWidgetListIterator it(chain->focusWidgets);
    for (next ? it.toLast() : it.toFirst(); VWidget* w = it.current(); next ? --it : ++it) {
        if (w == current && found)
            break;
        if (qualifies(w))
            found = w;
    }
    if (!found)
        return false;
    found->setFocus();
    return true;
}

void VWidget::setTabOrder(VWidget* first, VWidget* second)
{
    if (!first || !second)
        return;
    first = velto_focus_proxy_end(first);
    second = velto_focus_proxy_end(second);
    VFocusData* chain = first->focusData();
    // Read before the list changes; positionOn finds the widget again at the end, wherever the
    // iterator was left by the removal.
    const bool secondWasCurrent = chain->it.current() == second;
    VWidget* current = chain->it.current();
    VWidgetList& list = chain->focusWidgets;
    list.removeRef(second);
    // For the chain A B C D, setTabOrder(A, D) takes D out, finds A at 0 and inserts at 1, giving
    // A D B C.
    const int at = list.findRef(first);
    if (at < 0)
        list.append(second);
    else
        list.insertAt(uint(at + 1), second);
    positionOn(chain, secondWasCurrent ? second : current);
}

void VWidget::reparentFocusWidgets(VWidget* oldTopLevel)
{
    if (oldTopLevel == topLevelWidget())
        return;
    // A focus-out handler below may delete any of them.
    std::vector<std::unique_ptr<VLifeGuard>> moving;
    if (VFocusData* old = oldTopLevel ? existingChain(oldTopLevel) : nullptr) {
        // Collected before anything moves, since the loop below removes entries from the list that
        // is walked here.
        for (VWidgetListIterator it(old->focusWidgets); it.current(); ++it) {
            if (isAncestorOrSelf(this, it.current()))
                moving.push_back(std::make_unique<VLifeGuard>(it.current()));
        }
    }
    const VLifeGuard guard(this);
    const VLifeGuard oldGuard(oldTopLevel);
    for (const std::unique_ptr<VLifeGuard>& entry : moving) {
        VWidget* w = static_cast<VWidget*>(entry->object());
        // Looked up again on each turn, because a focus-out handler may have deleted the old
        // window and its chain.
        VFocusData* old = oldGuard ? existingChain(oldTopLevel) : nullptr;
        if (!old)
            break;
        if (!w)
            continue;
        const bool wasCurrent = old->it.current() == w;
        old->focusWidgets.removeRef(w);
        // clearFocus would look for the widget in its new window's chain, where it is not yet: clear the
        // application's focus here.
        if (wasCurrent && w->hasFocus()) {
            const VLifeGuard widgetGuard(w);
            VWidget* focus = VApplication::focusWidget();
            velto_set_focus_widget(nullptr);
            VFocusEvent out(VEvent::FocusOut);
            velto_notify(focus, &out);
            if (!guard)
                return;
            if (!widgetGuard)
                continue;
        }
        // Also when this widget became a window itself: otherwise Tab would never reach them again.
        VFocusData* chain = focusData();
        if (!chain->focusWidgets.containsRef(w))
            chain->focusWidgets.append(w);
    }
    VFocusData* chain = focusData();
    if (!chain->focusWidgets.containsRef(this))
        chain->focusWidgets.append(this);
    // A former window that is now a child no longer uses its own chain. This comes last because
    // oldTopLevel may be this very widget, whose chain is then the one emptied above.
    if (!isTopLevel() && m_extra && m_extra->topExtra && m_extra->topExtra->focusData)
        m_extra->topExtra->focusData.reset();
}

bool VWidget::isActiveWindow() const
{
    const VWidget* window = topLevelWidget();
    // A visible widget in a popup counts as active even while VApplication names another window,
    // so setFocus works inside popups.
    return window == VApplication::activeWindow() || (isVisible() && window->isPopup());
}
