// Modality, popups and the active window.

#include "vapplication_internal_p.h"

#include <vapplication.h>
#include <vevent.h>
#include <vguardedptr.h>
#include <vwidget.h>

#include <algorithm>
#include <vector>

namespace {

// Decides where input may go while a modal widget or popups are open, and which window counts as
// active. velto_enter_modal and velto_leave_modal keep the stack that velto_try_modal consults for
// a message, while openPopup and closePopup keep the popup list together with its mouse capture.
// Both lists are deleted as soon as they run empty, so a non-null popups already means that a
// popup is open. An open popup suspends the modal blocking and also the activation changes that
// winFocus would make.
std::vector<VWidget*>* modalStack = nullptr; // the most recently entered first
std::vector<VWidget*>* popups = nullptr;     // in opening order
VGuardedPtr<VWidget>* popupOpener = nullptr;

// The reason is shared state read by the focus change, so it is set before setFocus and reset
// afterwards; otherwise later focus changes would carry it too.
void focusWithReason(VWidget* window, int reason)
{
    VFocusEvent::setReason(reason);
    if (VWidget* focus = window->focusWidget())
        focus->setFocus();
    else
        window->setFocus();
    VFocusEvent::resetReason();
}

VWidget* widgetUnderCursor(bool child)
{
    POINT cursor;
    if (!GetCursorPos(&cursor))
        return nullptr;
    return VApplication::widgetAt(int(cursor.x), int(cursor.y), child);
}

// Schedules a repaint of the widgets of \a window whose active and inactive colours differ.
void updateActiveLook(VWidget* widget)
{
    const VPalette& palette = widget->palette();
    if (palette.active() != palette.inactive())
        widget->update();
    // A top-level child is a window with an activation of its own, so the recursion leaves it and
    // everything below it out.
    for (VObject* child = widget->firstChild(); child; child = VObject::nextSiblingOf(child)) {
        if (child->isWidgetType() && !static_cast<VWidget*>(child)->isTopLevel())
            updateActiveLook(static_cast<VWidget*>(child));
    }
}

} // namespace

// ---- Modality ----

VWidget* VApplication::activeModalWidget()
{
    if (!modalStack || modalStack->empty())
        return nullptr;
    // Just the front entry counts: if it is not marked modal the result is null, even when a modal
    // widget lies further down the stack.
    VWidget* first = modalStack->front();
    return first->testWState(VWidget::StateModal) ? first : nullptr;
}

void velto_enter_modal(VWidget* widget)
{
    if (!modalStack)
        modalStack = new std::vector<VWidget*>;
    // A capture still held for a pressed button or a popup would keep drawing the mouse to the old
    // window, past the new modal widget.
    velto_release_auto_capture();
    modalStack->insert(modalStack->begin(), widget);
    velto_modal_active = true;
    if (VWidget* under = velto_cursor_window() ? VWidget::find(velto_cursor_window()) : nullptr) {
        VEvent leave(VEvent::Leave);
        velto_notify(under, &leave);
    }
}

void velto_leave_modal(VWidget* widget)
{
    if (!modalStack) {
        velto_modal_active = false;
        return;
    }
    // Removes the widget wherever it stands, so modal widgets may be left in any order. With B
    // entered over A the stack is B, A; leaving A first keeps B in front, and the modal flag stays
    // true until B has left too.
    modalStack->erase(std::remove(modalStack->begin(), modalStack->end(), widget), modalStack->end());
    if (!modalStack->empty())
        return;
    delete modalStack;
    modalStack = nullptr;
    velto_modal_active = false;
    if (VWidget* under = widgetUnderCursor(true)) {
        // Recording the window before the enter event keeps trackCursorWindow from sending a
        // second one on the next mouse move over the same widget.
        velto_set_cursor_window(under->winId());
        VEvent enter(VEvent::Enter);
        velto_notify(under, &enter);
    }
}

// True lets the message go on to the widget. False means it is blocked, and only then is result
// set, to the value that answers the message.
bool velto_try_modal(VWidget* widget, MSG* message, LRESULT& result)
{
    VWidget* top = widget->topLevelWidget();
    VWidget* modal = VApplication::activeModalWidget();
    // Top-level windows are compared, so the children of the modal widget receive their input as
    // usual.
    if (popups || widget->testWFlags(VWidget::FlagTool) || top == modal ||
        (!modal && !top->testWState(VWidget::StateModal)))
        return true;
    const UINT id = message->message;
    if (id == WM_MOUSEACTIVATE) {
        // With no modal widget shown (only a stacked one that is not marked modal), refuse without one.
        if (modal) {
            if (modal->isMinimized())
                VApplication::beep();
            else
                modal->setActiveWindow();
        }
        result = MA_NOACTIVATEANDEAT;
        return false;
    }
    // Covers the keyboard and the press, release and double click of the three main buttons. Wheel
    // messages lie beyond this range; velto_translate_wheel_event makes its own modal check.
    if ((id >= WM_KEYFIRST && id <= WM_SYSDEADCHAR) || (id >= WM_LBUTTONDOWN && id <= WM_MBUTTONDBLCLK)) {
        result = 0;
        return false;
    }
    if (id == WM_NCMOUSEMOVE || id == WM_MOUSEMOVE) {
        SetCursor(VWin::loadSystemCursor(IDC_ARROW));
        result = 0;
        return false;
    }
    // A blocked window must not be closed, and perhaps deleted, under the dialog that blocks it.
    if (id == WM_CLOSE) {
        result = 0;
        return false;
    }
    return true;
}

// ---- Popups ----

VWidget* VApplication::activePopupWidget() { return popups && !popups->empty() ? popups->back() : nullptr; }

void VApplication::openPopup(VWidget* popup)
{
    // The first popup alone records the opener; a submenu opened later must not replace it. The
    // pointer is guarded because the opener may be deleted while popups are open.
    if (!popups) {
        popups = new std::vector<VWidget*>;
        if (!popupOpener)
            popupOpener = new VGuardedPtr<VWidget>;
        *popupOpener = velto_active_window;
    }
    popups->push_back(popup);
    // One capture serves the whole chain of popups: translateWithPopup passes mouse events on to
    // the popup opened last where needed.
    if (popups->size() == 1)
        velto_set_auto_capture(popup->winId());
    focusWithReason(popup, VFocusEvent::Popup);
}

void VApplication::closePopup(VWidget* popup)
{
    // Closing a popup that is not open changes nothing: not the focus, nor where the next press goes.
    if (!popups || std::find(popups->begin(), popups->end(), popup) == popups->end())
        return;
    popups->erase(std::remove(popups->begin(), popups->end(), popup), popups->end());
    POINT cursor;
    // translateWithPopup reads this flag after a press has closed the popup. A press outside the
    // popup's rectangle is sent again to the widget below it, one inside is not. If the cursor
    // position can't be read, the earlier setting stays.
    if (GetCursorPos(&cursor))
        velto_set_replay_popup_mouse(!popup->geometry().contains(VPoint(int(cursor.x), int(cursor.y))));
    if (!popups->empty()) {
        focusWithReason(popups->back(), VFocusEvent::Popup);
        return;
    }
    delete popups;
    popups = nullptr;
    velto_release_auto_capture();
    // The window that was active before the first popup becomes active again, without activation events.
    VWidget* opener = popupOpener ? popupOpener->get() : nullptr;
    velto_active_window = opener;
    if (opener)
        focusWithReason(opener, VFocusEvent::Popup);
}

// A later openPopup allocates the pointer again, so this may be called at any time no popup is
// open.
void velto_forget_popup_opener()
{
    delete popupOpener;
    popupOpener = nullptr;
}

// ---- Activation ----

void VApplication::setActiveWindow(VWidget* widget)
{
    VWidget* window = widget ? widget->topLevelWidget() : nullptr;
    VWidget* old = velto_active_window;
    if (window == old)
        return;
    // The handlers notified below may delete either window, so both are watched before the first
    // event goes out.
    const VLifeGuard oldGuard(old);
    const VLifeGuard newGuard(window);
    if (old) {
        // While the old window handles its deactivation there is no active window at all; the new
        // one is recorded only afterwards, and only if it survived.
        velto_active_window = nullptr;
        VEvent deactivated(VEvent::WindowDeactivate);
        velto_notify(old, &deactivated);
    }
    if (window && !newGuard)
        window = nullptr;
    velto_active_window = window;
    if (window) {
        VEvent activated(VEvent::WindowActivate);
        velto_notify(window, &activated);
    }
    // Widgets whose active and inactive looks differ are painted again.
    if (oldGuard)
        updateActiveLook(old);
    if (window && newGuard)
        updateActiveLook(window);
    VFocusEvent::setReason(VFocusEvent::ActiveWindow);
    // The active window is read afresh, because a handler may have changed it since it was set
    // above.
    if (velto_active_window) {
        VWidget* active = velto_active_window;
        if (VWidget* focus = active->focusWidget())
            focus->setFocus();
        else
            VWidgetAccess::focusNextPrevChild(active, true);
    } else if (VWidget* focus = velto_focus_widget) {
        // Cleared before the event is sent, so that a handler asking for the focus widget no
        // longer finds the one losing it.
        velto_focus_widget = nullptr;
        VFocusEvent out(VEvent::FocusOut);
        velto_notify(focus, &out);
    }
    VFocusEvent::resetReason();
}

void VApplication::winFocus(VWidget* widget, bool gotFocus)
{
    // Windows focus messages are ignored while a popup is open, which keeps the opener active
    // behind it.
    if (popups)
        return;
    if (!gotFocus) {
        setActiveWindow(nullptr);
        return;
    }
    setActiveWindow(widget);
    VWidget* active = velto_active_window;
    if (!active || !active->testWFlags(VWidget::FlagDialog))
        return;
    // Keep the window a dialog belongs to right behind it.
    VWidget* owner = active;
    // Climbs through nested dialogs to the first window that is not a dialog or has no parent. For
    // a dialog opened from another dialog of a main window, that is the main window.
    while (owner->testWFlags(VWidget::FlagDialog) && owner->parentWidget())
        owner = owner->parentWidget()->topLevelWidget();
    if (owner != active)
        SetWindowPos(owner->winId(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

// ---- The widget kernel's notes ----

void velto_set_focus_widget(VWidget* widget) { velto_focus_widget = widget; }

// Clears the references to the widget without sending deactivation events. If it was also the
// press target, the automatic mouse capture is released with it.
void velto_deactivate_widget_cleanup(VWidget* widget)
{
    if (velto_active_window == widget)
        velto_active_window = nullptr;
    velto_forget_press_target(widget);
}
