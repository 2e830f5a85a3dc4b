// VWidget::event hands each event type to its virtual handler; the default handlers.

#include "vwidget_p.h"

#include "../application/vapplication_p.h"

#include <vapplication.h>
#include <vkeycode.h>

namespace {

// A popup whose close() does not take it off the popup list would otherwise keep this loop going for ever.
constexpr int PopupCloseLimit = 1024;

} // namespace

// Runs an event through the widget's filters and then, by its type, hands it to a virtual handler,
// cast to the event class which that handler takes. Key presses and releases go through
// deliverKeyPress and deliverKeyRelease, which climb to the parents while the event stays ignored;
// font and palette changes go through followSettingsChange. For close and wheel events the result
// is the event's accept flag, so a handler answers with accept() or ignore(). A handler may delete
// the widget, so code that still needs the widget after such a call tests a VLifeGuard first.
bool VWidget::event(VEvent* e)
{
    // A filter may delete the widget; then no handler of it runs.
    const VLifeGuard guard(this);
    if (activateFilters(e) || !guard)
        return true;

    switch (e->type()) {
    case VEvent::Timer:
        timerEvent(static_cast<VTimerEvent*>(e));
        return true;
    case VEvent::MouseButtonPress:
        mousePressEvent(static_cast<VMouseEvent*>(e));
        return true;
    case VEvent::MouseButtonRelease:
        mouseReleaseEvent(static_cast<VMouseEvent*>(e));
        return true;
    case VEvent::MouseButtonDblClick:
        mouseDoubleClickEvent(static_cast<VMouseEvent*>(e));
        return true;
    case VEvent::MouseMove:
        mouseMoveEvent(static_cast<VMouseEvent*>(e));
        return true;
    case VEvent::KeyPress:
        deliverKeyPress(static_cast<VKeyEvent*>(e));
        return true;
    case VEvent::KeyRelease:
        deliverKeyRelease(static_cast<VKeyEvent*>(e));
        return true;
    case VEvent::FocusIn: {
        // velto_set_ime_font comes first, so it has run by the time the default focusInEvent sets
        // the micro focus hint. The guard keeps the handler from being called on a widget that
        // went away during that call.
        const VLifeGuard guard(this);
        velto_set_ime_font(this);
        if (guard)
            focusInEvent(static_cast<VFocusEvent*>(e));
        return true;
    }
    case VEvent::FocusOut:
        focusOutEvent(static_cast<VFocusEvent*>(e));
        return true;
    case VEvent::Enter:
        enterEvent(e);
        return true;
    case VEvent::Leave:
        leaveEvent(e);
        return true;
    case VEvent::Paint:
        paintEvent(static_cast<VPaintEvent*>(e));
        return true;
    case VEvent::Move:
        moveEvent(static_cast<VMoveEvent*>(e));
        return true;
    case VEvent::Resize:
        resizeEvent(static_cast<VResizeEvent*>(e));
        return true;
    case VEvent::Show:
        showEvent(static_cast<VShowEvent*>(e));
        return true;
    case VEvent::Hide:
        hideEvent(static_cast<VHideEvent*>(e));
        return true;
    case VEvent::Close: {
        VCloseEvent* close = static_cast<VCloseEvent*>(e);
        closeEvent(close);
        // The default closeEvent accepts; an override that ignores the event makes this false,
        // which tells the sender that the close was refused.
        return close->isAccepted();
    }
    case VEvent::Wheel: {
        VWheelEvent* wheel = static_cast<VWheelEvent*>(e);
        wheelEvent(wheel);
        return wheel->isAccepted();
    }
    case VEvent::FontChange:
    case VEvent::ApplicationFontChange:
    case VEvent::PaletteChange:
    case VEvent::ApplicationPaletteChange:
        followSettingsChange(e->type());
        return true;
    case VEvent::DragEnter:
        dragEnterEvent(static_cast<VDragEnterEvent*>(e));
        return true;
    case VEvent::DragMove:
        dragMoveEvent(static_cast<VDragMoveEvent*>(e));
        return true;
    case VEvent::DragLeave:
        dragLeaveEvent(static_cast<VDragLeaveEvent*>(e));
        return true;
    case VEvent::Drop:
        dropEvent(static_cast<VDropEvent*>(e));
        return true;
    case VEvent::ChildInserted:
    case VEvent::ChildRemoved:
        childEvent(static_cast<VChildEvent*>(e));
        return true;
    default:
        // Types without a case of their own, such as the ShowNormal that showNormal() sends, end
        // up here. Below VEvent::User they give false, and no handler has run for them.
        if (e->type() >= VEvent::User) {
            customEvent(e);
            return true;
        }
        return false;
    }
}

// A widget's own font change (FontChange) reaches only its children, which follow as for an application-wide
// change; palettes likewise. A top-level widget ignores its parent's changes.
void VWidget::followSettingsChange(int type)
{
    const VLifeGuard guard(this);
    switch (type) {
    case VEvent::FontChange:
        if (isTopLevel())
            return;
        [[fallthrough]];
    case VEvent::ApplicationFontChange:
        followParentFont();
        // A top-level widget stops after its font, while a child falls through and follows its
        // parent's palette as well.
        if (!guard || isTopLevel())
            return;
        [[fallthrough]];
    case VEvent::PaletteChange:
        // The font cases fall through to here, so the type is tested again; they have already
        // turned top-level widgets away.
        if (type == VEvent::PaletteChange && isTopLevel())
            return;
        [[fallthrough]];
    case VEvent::ApplicationPaletteChange:
        followParentPalette();
        return;
    default:
        return;
    }
}

void VWidget::deliverKeyPress(VKeyEvent* e)
{
    const bool tab = e->key() == Key_Tab && !(e->state() & ShiftButton);
    // Shift+Tab may come as Key_Backtab or as Key_Tab with ShiftButton set. Both leave tab false,
    // so focusNextPrevChild walks backwards.
    const bool backtab = e->key() == Key_Backtab || (e->key() == Key_Tab && (e->state() & ShiftButton));
    if (tab || backtab) {
        // The reason is static state that lasts until resetReason(), so the two calls have to
        // enclose the one in which setFocus makes its focus events.
        VFocusEvent::setReason(VFocusEvent::Tab);
        const bool moved = focusNextPrevChild(tab);
        VFocusEvent::resetReason();
        // If no other widget takes the focus, Tab goes on as an ordinary key and a keyPressEvent
        // override still gets it.
        if (moved)
            return;
    }
    // An ignored key press travels up to the window.
    for (VWidget* w = this; w;) {
        const VLifeGuard guard(w);
        w->keyPressEvent(e);
        if (!guard || e->isAccepted() || w->isTopLevel())
            return;
        // The handler has ignored the key, so the flag is set back before the parent's turn; a
        // parent that uses the key need not call accept() itself.
        e->accept();
        w = w->parentWidget();
    }
}

void VWidget::deliverKeyRelease(VKeyEvent* e)
{
    for (VWidget* w = this; w;) {
        const VLifeGuard guard(w);
        // Accepted anew for each widget: a handler that simply uses the key ends the climb, while
        // the default one ignores it and so passes it on.
        e->accept();
        w->keyReleaseEvent(e);
        if (!guard || e->isAccepted() || w->isTopLevel())
            return;
        w = w->parentWidget();
    }
}

// ---- Default handlers ----

void VWidget::mousePressEvent(VMouseEvent* e)
{
    if (!isPopup())
        return;
    const VLifeGuard guard(this);
    // Closes the popups opened above this one. With B and then C on top of it, the first turn
    // closes C, the second closes B, and the third finds this popup active and stops.
    for (int turn = 0; turn < PopupCloseLimit; ++turn) {
        VWidget* popup = VApplication::activePopupWidget();
        if (!popup || popup == this)
            break;
        const VLifeGuard popupGuard(popup);
        popup->close(false);
        if (!guard)
            return;
        // A popup whose closeEvent refuses is still the active one after close(), so it is hidden
        // instead.
        if (popupGuard && VApplication::activePopupWidget() == popup)
            popup->hide();
        if (!guard)
            return;
    }
    // The position is relative to this widget, as rect() is, so a press outside the popup closes
    // it.
    if (!rect().contains(e->pos()))
        close(false);
}

void VWidget::mouseReleaseEvent(VMouseEvent*) {}

// A subclass that overrides just mousePressEvent thus gets the second press of a double click too.
void VWidget::mouseDoubleClickEvent(VMouseEvent* e) { mousePressEvent(e); }

void VWidget::mouseMoveEvent(VMouseEvent*) {}

void VWidget::wheelEvent(VWheelEvent* e) { e->ignore(); }

void VWidget::keyPressEvent(VKeyEvent* e)
{
    if (isPopup() && e->key() == Key_Escape) {
        // Accepted before closing, so the climb in deliverKeyPress ends here even if the popup
        // lives on.
        e->accept();
        close(false);
        return;
    }
    e->ignore();
}

void VWidget::keyReleaseEvent(VKeyEvent* e) { e->ignore(); }

void VWidget::focusInEvent(VFocusEvent*)
{
    // A false result also covers a widget deleted during the repaint, so width() is not read then.
    // The hint is a line one pixel wide at the middle: 80 by 20 gives (40, 0, 1, 20).
    if (showFocusChange())
        setMicroFocusHint(width() / 2, 0, 1, height(), false);
}

void VWidget::focusOutEvent(VFocusEvent*) { showFocusChange(); }

// Repaints for a gained or lost focus; false when there is nothing to show or the widget is gone.
bool VWidget::showFocusChange()
{
    if (isTopLevel() && focusPolicy() == NoFocus)
        return false;
    const VLifeGuard guard(this);
    update();
    if (guard && autoMask())
        updateMask();
    return guard.isAlive();
}

void VWidget::enterEvent(VEvent*) {}

void VWidget::leaveEvent(VEvent*) {}

void VWidget::paintEvent(VPaintEvent*) {}

void VWidget::moveEvent(VMoveEvent*) {}

void VWidget::resizeEvent(VResizeEvent*)
{
    // An automatic mask has to match the new size. updateMask() does nothing until a subclass
    // overrides it.
    if (autoMask())
        updateMask();
}

void VWidget::closeEvent(VCloseEvent* e) { e->accept(); }

void VWidget::dragEnterEvent(VDragEnterEvent*) {}

void VWidget::dragMoveEvent(VDragMoveEvent*) {}

void VWidget::dragLeaveEvent(VDragLeaveEvent*) {}

void VWidget::dropEvent(VDropEvent*) {}

void VWidget::showEvent(VShowEvent*)
{
    // focusWidget() puts an unset chain on its first entry, so a window that already lists focus
    // widgets keeps its choice.
    if (focusWidget())
        return;
    if (focusPolicy() != NoFocus)
        setFocus();
    else
        focusNextPrevChild(true);
}

void VWidget::hideEvent(VHideEvent*) {}

void VWidget::customEvent(VEvent*) {}

bool VWidget::winEvent(tagMSG*) { return false; }

void VWidget::updateMask() {}

bool VWidget::customWhatsThis() const { return false; }
