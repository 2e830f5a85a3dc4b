// The window procedure: the one way Windows messages enter the toolkit. It finds the widget of the window, keeps
// input away from windows that a modal widget blocks, and turns the messages it knows into events.
//
// Every event sent here may delete the widget (a close handler, a paint handler that reparents...). Each step
// that follows a send checks that the widget still lives before it touches it again.

#include "vapplication_internal_p.h"

#include "../vkernel_p.h"
#include "../widget/vwidget_p.h"
#include "../../tools/win/vwinhandle_p.h"

#include <vapplication.h>
#include <vcursor.h>
#include <vmain.h>
#include <vevent.h>
#include <vwidget.h>

namespace {

// A popup that will not hide cannot hold the procedure for ever.
constexpr int MaxPopupCloses = 1024;

bool isToolkitWindow(HWND window) { return window && VWidget::find(window); }

void sendLeave(VWidget* widget)
{
    VEvent leave(VEvent::Leave);
    velto_notify(widget, &leave);
}

bool isMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK; }

bool isButtonPress(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

bool isKeyMessage(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_IME_CHAR:
    case WM_IME_KEYDOWN:
        return true;
    default:
        return false;
    }
}

LRESULT translateMouse(VWidget* widget, const MSG& message)
{
    VWidget* receiver = widget;
    if (VApplication::activePopupWidget()) {
        POINT cursor;
        GetCursorPos(&cursor);
        VWidget* under = VApplication::widgetAt(int(cursor.x), int(cursor.y), false);
        if (under && under->isPopup())
            receiver = under;
    }
    if (receiver->isEnabled() && isButtonPress(message.message)) {
        const VLifeGuard guard(receiver);
        velto_give_click_focus(receiver);
        if (!guard)
            return 0;
    }
    velto_translate_mouse_event(receiver, message);
    return 0;
}

LRESULT translateKey(VWidget* widget, const MSG& message)
{
    VWidget* receiver = velto_focus_widget ? velto_focus_widget : widget->topLevelWidget();
    if (!receiver->isEnabled())
        return 0;
    if (velto_translate_key_event(receiver, message, false))
        return 0;
    return VWin::defWindowProc(message.hwnd, message.message, message.wParam, message.lParam);
}

void closePopupsOnDeactivation(LPARAM activated)
{
    if (!VApplication::activePopupWidget() || isToolkitWindow(reinterpret_cast<HWND>(activated)))
        return;
    for (int i = 0; i < MaxPopupCloses; ++i) {
        VWidget* popup = VApplication::activePopupWidget();
        if (!popup)
            break;
        popup->hide();
    }
}

void limitTracking(VWidget* widget, MINMAXINFO* info)
{
    const VRect frame = widget->frameGeometry();
    const int extraWidth = frame.width() - widget->width();
    const int extraHeight = frame.height() - widget->height();
    const VSize minimum = widget->minimumSize();
    const VSize maximum = widget->maximumSize();
    if (minimum.width() > 0)
        info->ptMinTrackSize.x = minimum.width() + extraWidth;
    if (minimum.height() > 0)
        info->ptMinTrackSize.y = minimum.height() + extraHeight;
    if (maximum.width() < VSize::NoLimit)
        info->ptMaxTrackSize.x = maximum.width() + extraWidth;
    if (maximum.height() < VSize::NoLimit)
        info->ptMaxTrackSize.y = maximum.height() + extraHeight;
}

// A visible widget hears of its new geometry at once; a hidden one when it is next shown.
template <class Event>
void sendOrPost(VWidget* widget, Event event)
{
    if (widget->isVisible())
        velto_notify(widget, &event);
    else
        velto_post_event(widget, new Event(event));
}

// The toolkit's two window classes, each registered when the first window of its kind is made.
struct WindowClass {
    const char* name;
    UINT style;
    const char* icon;
    bool registered;
};

WindowClass windowClasses[] = {
    {"VWidget", CS_DBLCLKS, "IDI_ICON1", false},
    {"VPopup", CS_DBLCLKS | CS_SAVEBITS, nullptr, false},
};

} // namespace

const char* velto_register_window_class(int widgetFlags)
{
    const bool popup = widgetFlags & (VWidget::FlagPopup | VWidget::FlagTool);
    WindowClass& windowClass = windowClasses[popup ? 1 : 0];
    if (!windowClass.registered) {
        VWin::registerWindowClass(windowClass.name, windowClass.style, velto_window_proc, velto_instance_handle(),
                                  windowClass.icon);
        windowClass.registered = true;
    }
    return windowClass.name;
}

void velto_unregister_window_classes()
{
    const HINSTANCE instance = velto_instance_handle();
    for (WindowClass& windowClass : windowClasses) {
        if (!windowClass.registered)
            continue;
        VWin::unregisterWindowClass(windowClass.name, instance);
        windowClass.registered = false;
    }
}

void VApplication::Internal::translatePaint(VWidget* widget)
{
    const HWND window = widget->winId();
    const VLifeGuard guard(widget);
    {
        const VGdiObject<HRGN> update(CreateRectRgn(0, 0, 0, 0));
        const int regionType = GetUpdateRgn(window, update.get(), FALSE);
        VWidgetAccess::setState(widget, VWidget::StateInPaint);
        const VScopedPaint paint(window);
        VWidgetAccess::setHdc(widget, paint.get());
        VRegion region;
        if (regionType == COMPLEXREGION) {
            // A fresh region of our own, whose GDI region takes the update region's shape.
            region = VRegion(0, 0, 1, 1);
            CombineRgn(region.handle(), update.get(), nullptr, RGN_COPY);
        } else {
            const RECT& r = paint.area();
            region = VRegion(VRect(int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)));
        }
        if (paint.get()) {
            VPaintEvent event(region, true);
            velto_notify(widget, &event);
        }
    }
    if (!guard)
        return;
    VWidgetAccess::setHdc(widget, nullptr);
    VWidgetAccess::clearState(widget, VWidget::StateInPaint);
}

void VApplication::Internal::translateGeometry(VWidget* widget, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!widget->testWState(VWidget::StateCreated))
        return;
    const VLifeGuard guard(widget);
    VWidgetAccess::setState(widget, VWidget::StateApplyingGeometry);
    VRect client = widget->geometry();
    if (message == WM_SIZE) {
        const VSize newSize(int(LOWORD(lParam)), int(HIWORD(lParam)));
        const VSize oldSize = client.size();
        const bool minimized = wParam == SIZE_MINIMIZED;
        if (!minimized) {
            client.setSize(newSize);
            VWidgetAccess::setClientRect(widget, client);
        }
        if (widget->isTopLevel())
            followMinimizedState(widget, minimized);
        if (!guard)
            return;
        if (!minimized) {
            sendOrPost(widget, VResizeEvent(newSize, oldSize));
            if (!guard)
                return;
            if (!widget->testWFlags(VWidget::FlagNoRepaintOnResize))
                widget->repaint(widget->visibleRect(), !widget->testWFlags(VWidget::FlagResizeNoErase));
            if (!guard)
                return;
        }
    } else {
        const VPoint newPos(int(short(LOWORD(lParam))), int(short(HIWORD(lParam))));
        const VPoint oldPos = client.topLeft();
        client.moveTopLeft(newPos);
        VWidgetAccess::setClientRect(widget, client);
        sendOrPost(widget, VMoveEvent(newPos, oldPos));
        if (!guard)
            return;
    }
    VWidgetAccess::clearState(widget, VWidget::StateApplyingGeometry);
}

LRESULT CALLBACK velto_window_proc(HWND window, UINT messageId, WPARAM wParam, LPARAM lParam)
{
    if (!velto_app)
        return VWin::defWindowProc(window, messageId, wParam, lParam);
    MSG message = {};
    message.hwnd = window;
    message.message = messageId;
    message.wParam = wParam;
    message.lParam = lParam;
    if (velto_win_event_filter(&message))
        return 0;

    switch (messageId) {
    case WM_QUERYENDSESSION:
        return velto_query_end_session() ? TRUE : FALSE;
    case WM_ENDSESSION:
        velto_end_session(wParam != 0);
        return 0;
    case WM_SYSCOLORCHANGE:
    case WM_WININICHANGE:
        velto_set_windows_resources();
        break;
    default:
        break;
    }

    VWidget* widget = VWidget::find(window);
    if (!widget)
        return VWin::defWindowProc(window, messageId, wParam, lParam);
    if (velto_modal_active) {
        LRESULT refused = 0;
        if (!velto_try_modal(widget, &message, refused))
            return refused;
    }
    {
        const VLifeGuard guard(widget);
        if (VWidgetAccess::winEvent(widget, &message) || !guard)
            return 0;
    }

    if (isMouseMessage(messageId))
        return translateMouse(widget, message);
    if (isKeyMessage(messageId))
        return translateKey(widget, message);

    switch (messageId) {
    case WM_MOUSEWHEEL:
        if (velto_translate_wheel_event(widget, message))
            return 0;
        break;
    case WM_SYSCHAR:
        // Swallowed, so that Windows neither beeps nor opens the system menu.
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xfff0) == SC_CONTEXTHELP && velto_upward.whatsThis.enterWhatsThisMode) {
            velto_upward.whatsThis.enterWhatsThisMode();
            VWin::defWindowProc(window, WM_NCPAINT, 1, 0);
            return 0;
        }
        break;
    case WM_PAINT:
        VApplication::Internal::translatePaint(widget);
        return 0;
    case WM_MOVE:
    case WM_SIZE:
        VApplication::Internal::translateGeometry(widget, messageId, wParam, lParam);
        return 0;
    case WM_CLOSE:
        widget->close(false);
        return 0;
    case WM_ACTIVATE: {
        const VLifeGuard guard(widget);
        if (LOWORD(wParam) == WA_INACTIVE)
            closePopupsOnDeactivation(lParam);
        if (guard)
            velto_app->winFocus(widget, LOWORD(wParam) != WA_INACTIVE);
        return 0;
    }
    case WM_DESTROY:
        if (window == velto_cursor_window()) {
            velto_set_cursor_window(nullptr);
            sendLeave(widget);
        }
        break;
    case WM_NCMOUSEMOVE: {
        const VCursor* override = VApplication::overrideCursor();
        if (override)
            SetCursor(override->handle());
        if (const HWND cursorWindow = velto_cursor_window()) {
            VWidget* under = VWidget::find(cursorWindow);
            velto_set_cursor_window(nullptr);
            if (under)
                sendLeave(under);
        }
        if (override)
            return 0;
        break;
    }
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(window, &r);
        velto_erase_background(reinterpret_cast<HDC>(wParam), int(r.left), int(r.top), int(r.right - r.left),
                               int(r.bottom - r.top), widget->backgroundColor(), widget->backgroundPixmap(), 0, 0);
        return 1;
    }
    case WM_GETMINMAXINFO:
        if (VWidgetAccess::extra(widget)) {
            limitTracking(widget, reinterpret_cast<MINMAXINFO*>(lParam));
            return 0;
        }
        break;
    case WM_RENDERFORMAT:
    case WM_RENDERALLFORMATS:
    case WM_DRAWCLIPBOARD:
    case WM_CHANGECBCHAIN:
        if (VObject* clipboard = velto_upward.existingClipboard ? velto_upward.existingClipboard() : nullptr) {
            VDataEvent event(VEvent::Clipboard, &message);
            velto_notify(clipboard, &event);
            return 0;
        }
        break;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
        // No GDI palette is ever realised.
        return 0;
    default:
        break;
    }
    return VWin::defWindowProc(window, messageId, wParam, lParam);
}
