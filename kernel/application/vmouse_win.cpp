// Mouse and wheel translation: Windows mouse messages become mouse, enter, leave and wheel events. While buttons
// are held, the widget that took the press keeps receiving the mouse (backed by Windows mouse capture); an open
// popup takes every mouse event; the wheel goes to the widget under the cursor, then up its parents.

#include "vapplication_p.h"

#include "../widget/vwidget_p.h"

#include <vapplication.h>
#include <vcursor.h>
#include <vevent.h>
#include <vguardedptr.h>
#include <vwidget.h>

#include <windows.h>

namespace {

struct MouseMessage {
    UINT message;
    int type;
    int button;
};

constexpr MouseMessage mouseMessages[] = {
    {WM_MOUSEMOVE, VEvent::MouseMove, NoButton},
    {WM_LBUTTONDOWN, VEvent::MouseButtonPress, LeftButton},
    {WM_LBUTTONUP, VEvent::MouseButtonRelease, LeftButton},
    {WM_LBUTTONDBLCLK, VEvent::MouseButtonDblClick, LeftButton},
    {WM_RBUTTONDOWN, VEvent::MouseButtonPress, RightButton},
    {WM_RBUTTONUP, VEvent::MouseButtonRelease, RightButton},
    {WM_RBUTTONDBLCLK, VEvent::MouseButtonDblClick, RightButton},
    {WM_MBUTTONDOWN, VEvent::MouseButtonPress, MidButton},
    {WM_MBUTTONUP, VEvent::MouseButtonRelease, MidButton},
    {WM_MBUTTONDBLCLK, VEvent::MouseButtonDblClick, MidButton},
};

VPoint lastGlobalPos(-1, -1);
// The widget that receives the mouse while buttons are held; guarded, as it may die meanwhile.
VGuardedPtr<VWidget>* pressTarget = nullptr;
// The same inside an open popup, with the popup it was pressed in: it counts only while that popup is the active
// one, so that closing the popup forgets it.
VGuardedPtr<VWidget>* popupPressTarget = nullptr;
VGuardedPtr<VWidget>* popupPressPopup = nullptr;
HWND autoCaptureWindow = nullptr;
HWND cursorWindow = nullptr;
int globalMouseTracking = 0;
bool replayPopupMouse = false;

void freeTargets()
{
    delete pressTarget;
    delete popupPressTarget;
    delete popupPressPopup;
    pressTarget = popupPressTarget = popupPressPopup = nullptr;
}

VGuardedPtr<VWidget>& guarded(VGuardedPtr<VWidget>*& pointer)
{
    if (!pressTarget) {
        pressTarget = new VGuardedPtr<VWidget>;
        popupPressTarget = new VGuardedPtr<VWidget>;
        popupPressPopup = new VGuardedPtr<VWidget>;
        vAddPostRoutine(freeTargets);
    }
    return *pointer;
}

VWidget* currentPressTarget() { return pressTarget ? pressTarget->get() : nullptr; }

void setPressTarget(VWidget* widget)
{
    if (widget || pressTarget)
        guarded(pressTarget) = widget;
}

VWidget* currentPopupPressTarget()
{
    if (!popupPressTarget || !popupPressPopup->get() || popupPressPopup->get() != VApplication::activePopupWidget())
        return nullptr;
    return popupPressTarget->get();
}

void setPopupPressTarget(VWidget* widget)
{
    if (!widget && !popupPressTarget)
        return;
    guarded(popupPressTarget) = widget;
    guarded(popupPressPopup) = widget ? VApplication::activePopupWidget() : nullptr;
}

VPoint cursorPos()
{
    POINT p{0, 0};
    GetCursorPos(&p);
    return VPoint(int(p.x), int(p.y));
}

bool isPressType(int type) { return type == VEvent::MouseButtonPress || type == VEvent::MouseButtonDblClick; }

// Sends an enter event to the widget under the mouse, after a leave event to the one it left. False when a
// handler deleted \a widget.
bool trackCursorWindow(VWidget* widget)
{
    if (widget->winId() == cursorWindow)
        return true;
    const VLifeGuard guard(widget);
    if (VWidget* left = cursorWindow ? VWidget::find(cursorWindow) : nullptr) {
        VEvent leave(VEvent::Leave);
        velto_notify(left, &leave);
        if (!guard)
            return false;
    }
    cursorWindow = widget->winId();
    VEvent enter(VEvent::Enter);
    velto_notify(widget, &enter);
    return bool(guard);
}

void sendMouseEvent(VWidget* receiver, int type, const VPoint& pos, int button, int state)
{
    VMouseEvent event(type, pos, button, state);
    velto_notify(receiver, &event);
}

// The press that closed a popup goes on to the widget under the cursor, as if the popup had not been there.
void replayPress(int button, int state)
{
    VWidget* w = VApplication::widgetAt(lastGlobalPos, false);
    if (!w || velto_is_blocked_by_modal(w))
        return;
    const VLifeGuard guard(w);
    if (w->isEnabled()) {
        velto_give_click_focus(w);
        if (!guard)
            return;
    }
    velto_set_auto_capture(w->winId());
    VApplication::postEvent(w,
                            new VMouseEvent(VEvent::MouseButtonPress, w->mapFromGlobal(lastGlobalPos), button, state));
}

bool translateWithPopup(VWidget* widget, int type, VPoint local, int button, int state)
{
    VWidget* popup = VApplication::activePopupWidget();
    VWidget* receiver = widget;
    if (widget != popup && !(widget->isPopup() && widget->rect().contains(local))) {
        receiver = popup;
        local = popup->mapFromGlobal(lastGlobalPos);
    }
    const bool release = type == VEvent::MouseButtonRelease;
    if (isPressType(type))
        setPopupPressTarget(velto_child_at(receiver, local));

    VWidget* target = currentPopupPressTarget();
    if (target) {
        if (release)
            setPopupPressTarget(nullptr);
        sendMouseEvent(target, type, target->mapFromGlobal(lastGlobalPos), button, state);
    } else {
        sendMouseEvent(receiver, type, local, button, state);
    }
    if (release)
        setPressTarget(nullptr);
    if (type == VEvent::MouseButtonPress && popup != VApplication::activePopupWidget() && replayPopupMouse)
        replayPress(button, state);
    return true;
}

} // namespace

int velto_mouse_button_state(int keyFlags, int type, int button)
{
    int state = 0;
    if (keyFlags & MK_LBUTTON)
        state |= LeftButton;
    if (keyFlags & MK_RBUTTON)
        state |= RightButton;
    if (keyFlags & MK_MBUTTON)
        state |= MidButton;
    if (keyFlags & MK_SHIFT)
        state |= ShiftButton;
    if (keyFlags & MK_CONTROL)
        state |= ControlButton;
    if (GetKeyState(VK_MENU) < 0)
        state |= AltButton;
    // The flags tell the state after the event; the event reports the one before it.
    if (isPressType(type))
        state &= ~button;
    else if (type == VEvent::MouseButtonRelease)
        state |= button;
    return state;
}

VWidget* velto_child_at(VWidget* widget, const VPoint& p)
{
    // The child added last is on top. A top-level child (a dialog, a submenu) is a window of its own, whose
    // geometry is on the screen, not in this widget.
    for (VObject* object : widget->childrenBackward()) {
        if (!object->isWidgetType())
            continue;
        auto* child = static_cast<VWidget*>(object);
        if (child->isTopLevel() || !child->isVisible() || !child->geometry().contains(p))
            continue;
        VWidget* deeper = velto_child_at(child, p - child->geometry().topLeft());
        return deeper ? deeper : child;
    }
    return nullptr;
}

bool velto_is_blocked_by_modal(VWidget* widget)
{
    VWidget* modal = VApplication::activeModalWidget();
    if (!modal || VApplication::activePopupWidget() || widget->testWFlags(VWidget::FlagTool))
        return false;
    return widget->topLevelWidget() != modal;
}

void velto_set_auto_capture(HWND window)
{
    velto_release_auto_capture();
    autoCaptureWindow = window;
    SetCapture(window);
}

void velto_release_auto_capture()
{
    if (!autoCaptureWindow)
        return;
    ReleaseCapture();
    autoCaptureWindow = nullptr;
}

void velto_clear_button_down()
{
    setPressTarget(nullptr);
    velto_release_auto_capture();
}

void velto_forget_press_target(VWidget* widget)
{
    if (widget && currentPressTarget() == widget)
        velto_clear_button_down();
}

HWND velto_cursor_window() { return cursorWindow; }

void velto_set_cursor_window(HWND window) { cursorWindow = window; }

void velto_set_replay_popup_mouse(bool replay) { replayPopupMouse = replay; }

bool velto_translate_mouse_event(VWidget* widget, const tagMSG& msg)
{
    if (velto_session_query_in_progress())
        return true;
    const MouseMessage* entry = nullptr;
    for (const MouseMessage& m : mouseMessages) {
        if (m.message == msg.message)
            entry = &m;
    }
    if (!entry)
        return false;
    const int type = entry->type;
    const int button = entry->button;
    const int state = velto_mouse_button_state(int(msg.wParam), type, button);
    const bool buttonsDown = state & MouseButtonMask;

    VPoint local;
    if (type == VEvent::MouseMove) {
        if (!buttonsDown)
            setPressTarget(nullptr);
        const VCursor* override = VApplication::overrideCursor();
        SetCursor(override ? override->handle() : widget->cursor().handle());
        if (!trackCursorWindow(widget))
            return true;
        const VPoint global = cursorPos();
        if (global == lastGlobalPos)
            return true;
        lastGlobalPos = global;
        if (!state && !autoCaptureWindow && !widget->hasMouseTracking() && globalMouseTracking <= 0)
            return true;
        POINT p{global.x(), global.y()};
        ScreenToClient(widget->winId(), &p);
        local = VPoint(int(short(p.x)), int(short(p.y)));
    } else {
        lastGlobalPos = cursorPos();
        local = widget->mapFromGlobal(lastGlobalPos);
        if (type == VEvent::MouseButtonPress) {
            VWidget* child = velto_child_at(widget, local);
            setPressTarget(child && child->testWFlags(VWidget::FlagPressToChild) ? child : widget);
        }
    }

    if (VApplication::activePopupWidget())
        return translateWithPopup(widget, type, local, button, state);

    if (isPressType(type) && !buttonsDown)
        velto_set_auto_capture(widget->winId());
    else if (type == VEvent::MouseButtonRelease && (state & MouseButtonMask) == button)
        velto_release_auto_capture();
    VWidget* receiver = currentPressTarget() ? currentPressTarget() : widget;
    if (receiver != widget)
        local = receiver->mapFromGlobal(lastGlobalPos);
    if (type == VEvent::MouseButtonRelease && !(state & MouseButtonMask & ~button))
        setPressTarget(nullptr);
    sendMouseEvent(receiver, type, local, button, state);
    return true;
}

namespace {

// Offers \a event to \a widget and then to its parents up to its top-level widget; true when one accepted it.
// Widgets that a modal widget blocks are passed over.
bool sendWheelUp(VWidget* widget, VWheelEvent& event, const VPoint& global)
{
    while (widget) {
        if (!velto_is_blocked_by_modal(widget)) {
            VWheelEvent copy(widget->mapFromGlobal(global), event.delta(), event.state());
            copy.ignore();
            const VLifeGuard guard(widget);
            velto_notify(widget, &copy);
            if (copy.isAccepted())
                return true;
            if (!guard)
                return false;
        }
        if (widget->isTopLevel())
            break;
        widget = widget->parentWidget();
    }
    return false;
}

} // namespace

bool velto_translate_wheel_event(VWidget* widget, const tagMSG& msg)
{
    if (velto_session_query_in_progress())
        return true;
    const int state = velto_modifier_state();
    // Screen coordinates, negative on monitors left of or above the main one.
    const VPoint global(int(short(LOWORD(msg.lParam))), int(short(HIWORD(msg.lParam))));
    const int delta = int(short(HIWORD(msg.wParam)));
    VWheelEvent event(global, delta, state);
    event.ignore();

    VWidget* first = VApplication::widgetAt(global, true);
    if (!first)
        first = widget;
    if (first && velto_is_blocked_by_modal(first))
        first = nullptr;
    if (first) {
        first = velto_focus_proxy_end(first);
        if (first->focusPolicy() == VWidget::WheelFocus) {
            const VLifeGuard guard(first);
            velto_focus_by_mouse(first);
            if (!guard)
                first = nullptr;
        }
    }
    if (first && sendWheelUp(first, event, global))
        return true;
    if (VWidget* focus = VApplication::focusWidget())
        sendWheelUp(focus, event, global);
    return true;
}

// ---- The application's side ----

VWidget* VApplication::widgetAt(int x, int y, bool child)
{
    const POINT point{x, y};
    const HWND window = WindowFromPoint(point);
    VWidget* widget = window ? VWidget::find(window) : nullptr;
    if (!widget || !child)
        return widget;
    POINT local = point;
    ScreenToClient(window, &local);
    const HWND inner = ChildWindowFromPoint(window, local);
    VWidget* innerWidget = inner && inner != window ? VWidget::find(inner) : nullptr;
    return innerWidget ? innerWidget : widget;
}

VWidget* VApplication::widgetAt(const VPoint& position, bool child)
{
    return widgetAt(position.x(), position.y(), child);
}

void VApplication::setGlobalMouseTracking(bool enable)
{
    if (enable)
        ++globalMouseTracking;
    else
        --globalMouseTracking;
}

bool VApplication::hasGlobalMouseTracking() { return globalMouseTracking > 0; }
