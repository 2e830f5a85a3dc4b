// The parts of the application that ask Windows or work on widgets: settings, the mouse-leave timer, deferred
// geometry, delivery rules for widgets, minimising, background filling and the session's close requests.

#include "vapplication_internal_p.h"

#include <vapplication.h>
#include <vcolor.h>
#include <vcstring.h>
#include <vstyle.h>
#include <vevent.h>
#include <vlist.h>
#include <vwidget.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

namespace {

struct ConfigureRequest {
    HWND window;
    int kind;
    int x, y, width, height;
};

std::deque<ConfigureRequest>* configureRequests = nullptr;

} // namespace

// ---- Settings ----

void VApplication::beep() { MessageBeep(MB_OK); }

int VApplication::cursorFlashTime()
{
    const UINT blink = GetCaretBlinkTime();
    return blink == 0 ? 1000 : int(blink) * 2;
}

int VApplication::doubleClickInterval()
{
    const UINT interval = GetDoubleClickTime();
    return interval == 0 ? 400 : int(interval);
}

// ---- Widgets under the mouse ----

VWidget* VApplication::widgetAt(int x, int y, bool child)
{
    const POINT point{x, y};
    const HWND window = WindowFromPoint(point);
    VWidget* widget = window ? VWidget::find(window) : nullptr;
    if (!widget || !child)
        return widget;
    POINT inWindow = point;
    ScreenToClient(window, &inWindow);
    const HWND childWindow = ChildWindowFromPoint(window, inWindow);
    VWidget* inner = childWindow && childWindow != window ? VWidget::find(childWindow) : nullptr;
    return inner ? inner : widget;
}

VWidget* VApplication::widgetAt(const VPoint& position, bool child)
{
    return widgetAt(position.x(), position.y(), child);
}

void velto_system_timer_expired()
{
    if (!velto_cursor_window || !velto_app)
        return;
    POINT cursor;
    if (!GetCursorPos(&cursor))
        return;
    const HWND under = WindowFromPoint(cursor);
    if (under == velto_cursor_window || (under && VWidget::find(under)))
        return;
    VWidget* left = VWidget::find(velto_cursor_window);
    velto_cursor_window = nullptr;
    if (left) {
        VEvent leave(VEvent::Leave);
        velto_notify(left, &leave);
    }
}

// ---- Deferred geometry ----

void velto_add_configure_request(HWND window, int kind, int x, int y, int width, int height)
{
    if (!configureRequests)
        configureRequests = new std::deque<ConfigureRequest>;
    configureRequests->push_back({window, kind, x, y, width, height});
}

bool velto_has_configure_requests() { return configureRequests && !configureRequests->empty(); }

void velto_replay_configure_requests()
{
    while (configureRequests && !configureRequests->empty()) {
        const ConfigureRequest request = configureRequests->front();
        VWidget* widget = VWidget::find(request.window);
        if (widget && widget->testWState(VWidget::StateApplyingGeometry))
            return; // the widget is still inside its move or size message
        configureRequests->pop_front();
        if (widget)
            widget->setGeometry(request.x, request.y, request.width, request.height);
    }
    delete configureRequests;
    configureRequests = nullptr;
}

// ---- Posted paint events and styles ----

void velto_repaint_posted(VObject* receiver, const VRegion& erase, const VRegion& noErase)
{
    if (!receiver->isWidgetType())
        return;
    VWidget* widget = static_cast<VWidget*>(receiver);
    if (!widget->testWState(VWidget::StateVisible))
        return;
    const VLifeGuard guard(widget);
    if (!erase.isEmpty())
        widget->repaint(erase, true);
    if (guard && !noErase.isEmpty())
        widget->repaint(noErase, false);
}

// ---- Minimising ----

void VApplication::Internal::followMinimizedState(VWidget* widget, bool minimized)
{
    const VLifeGuard guard(widget);
    VTopLevelExtra* top = VWidgetAccess::topData(widget);
    if (minimized) {
        top->showMode |= VTopLevelExtra::MinimizedBit;
        if (widget->isVisible()) {
            VWidgetAccess::clearState(widget, VWidget::StateVisible);
            VHideEvent hidden(true);
            velto_notify(widget, &hidden);
            if (!guard)
                return;
            VWidgetAccess::hideChildren(widget, true);
        }
    } else if (top->showMode & VTopLevelExtra::MinimizedBit) {
        top->showMode &= ~uint(VTopLevelExtra::MinimizedBit);
        if (!widget->isVisible()) {
            VWidgetAccess::setState(widget, VWidget::StateVisible);
            VWidgetAccess::clearState(widget, VWidget::StateExplicitlyHidden);
            VWidgetAccess::showChildren(widget, true);
            if (!guard)
                return;
            VShowEvent shown(true);
            velto_notify(widget, &shown);
        }
    }
    if (!guard)
        return;
    const VString iconText = widget->iconText();
    const VString caption = widget->caption();
    const VString& title = IsIconic(widget->winId()) && !iconText.isEmpty() ? iconText : caption;
    if (title.isEmpty())
        return;
    if (velto_win_unicode()) {
        const std::wstring wide(reinterpret_cast<const wchar_t*>(title.unicode()), std::size_t(title.length()));
        SetWindowTextW(widget->winId(), wide.c_str());
    } else {
        SetWindowTextA(widget->winId(), title.toLocal8Bit().data());
    }
}

// ---- Background ----

void velto_erase_background(HDC dc, int x, int y, int w, int h, const VColor& color, const VPixmap* pixmap, int ox,
                            int oy)
{
    // Tiling a background pixmap arrives with the pixmaps; until then no widget has one.
    (void)pixmap;
    (void)ox;
    (void)oy;
    const HBRUSH brush = CreateSolidBrush(color.pixel());
    const HGDIOBJ old = SelectObject(dc, brush);
    PatBlt(dc, x, y, w, h, PATCOPY);
    SelectObject(dc, old);
    DeleteObject(brush);
}

void velto_style_changed(VStyle* old, VStyle* style)
{
    VWidgetSnapshot(false).forEach([style, old](VWidget* w) {
        if (w->isDesktop())
            return;
        if (w->testWState(VWidget::StatePolished))
            style->polish(w);
        const VLifeGuard guard(w);
        VApplication::Internal::styleChange(w, *old);
        if (guard && w->isVisible())
            w->update();
    });
}

// ---- The desktop ----

VWidget* VApplication::desktop()
{
    if (!velto_desktop_widget)
        velto_desktop_widget = new VWidget(nullptr, "desktop", VWidget::FlagDesktop);
    return velto_desktop_widget;
}
