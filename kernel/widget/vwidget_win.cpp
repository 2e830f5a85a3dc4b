// Native windows of widgets: creating, destroying and re-creating them, applying geometry, showing and hiding
// them, and the painting requests.

#include "vwidget_p.h"

#include "../application/vapplication_p.h"
#include "../object/vobject_p.h"
#include "../paint/vpainter_p.h"
#include "../../tools/win/vwincalls_p.h"
#include "../../tools/win/vwinhandle_p.h"

#include <vapplication.h>
#include <vmain.h>

#include <windows.h>

// Declared here because makeWindow() puts its address into adopted windows, which come with a
// procedure of their own.
LRESULT CALLBACK velto_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

// Zero until readScreenSize() has run; the size is read once and then kept. It gives the desktop
// widget its geometry and new top-level windows their default place.
int screenWidth = 0;
int screenHeight = 0;

// The size a window is made with, until its widget's geometry applies: square for a top-level window.
constexpr int NewWindowWidth = 100;
constexpr int NewChildHeight = 30;

void readScreenSize()
{
    if (screenWidth)
        return;
    screenWidth = GetSystemMetrics(SM_CXSCREEN);
    screenHeight = GetSystemMetrics(SM_CYSCREEN);
}

VWidget* asWidget(VObject* object)
{
    return object && object->isWidgetType() ? static_cast<VWidget*>(object) : nullptr;
}

} // namespace

// ---- Creating and destroying the native window ----

void VWidget::create(HWND adopted, bool initializeWindow, bool destroyOldWindow)
{
    // A widget that has its window already is left alone, unless it is to adopt another one.
    if (testWState(StateCreated) && !adopted)
        return;
    setWidgetState(StateCreated);
    if (!parentWidget())
        setWidgetFlags(FlagTopLevel);

    // The class follows the flags the widget was made with, before the ones its kind implies below.
    const char* windowClass = velto_register_window_class(int(m_flags));
    if (!adopted)
        initializeWindow = true;
    if (isPopup())
        setWidgetFlags(FlagStaysOnTop);
    if (isModal())
        setWidgetFlags(FlagDialog);
    readScreenSize();
    // An adopted window starts with a white background.
    if (adopted)
        m_background = white;
    if (isModal() || isPopup() || isDesktop())
        setWidgetFlags(FlagTopLevel);
    // The desktop widget skips takeWindowGeometry() below, so its geometry is set here: the whole
    // screen from (0, 0).
    if (isDesktop()) {
        m_framePos = VPoint(0, 0);
        m_clientRect = VRect(0, 0, screenWidth, screenHeight);
    }

    unsigned long style = 0;
    unsigned long exStyle = 0;
    chooseWindowStyles(adopted, style, exStyle);

    // The bit stays off while the window is made, since the system sends messages during that
    // call. It is set again only after takeWindowGeometry() has succeeded, so a failure leaves the
    // widget uncreated.
    clearWidgetState(StateCreated);
    // Saved before makeWindow() replaces the widget's handle; the old window is destroyed near the
    // end, once the new one is in place.
    HWND oldWindow = adopted && destroyOldWindow ? m_window : nullptr;
    HWND window = makeWindow(adopted, windowClass, style, exStyle);
    if (!isDesktop() && !takeWindowGeometry(window, initializeWindow))
        return;

    setWidgetState(StateCreated);
    m_hdc = nullptr;
    // An adopted window may be on the screen already or not, so the widget's state follows the
    // window.
    if (adopted && IsWindowVisible(adopted))
        setWidgetState(StateVisible);
    else if (adopted)
        clearWidgetState(StateVisible);
    if (oldWindow)
        DestroyWindow(oldWindow);
    velto_set_ime_font(this);
}

// The window styles of the widget's kind and flags; an adopted window keeps the styles it has. A top-level
// window that asks for no decoration of its own gets the usual set of its kind.
void VWidget::chooseWindowStyles(HWND adopted, unsigned long& style, unsigned long& exStyle)
{
    // Child windows are the default case. The desktop widget passes through with this value too,
    // but makeWindow() creates no window for it.
    style = WS_CHILD;
    exStyle = 0;
    if (adopted) {
        style = DWORD(GetWindowLongA(adopted, GWL_STYLE));
    } else if (isPopup()) {
        style = WS_POPUP;
    } else if (isTopLevel() && !isDesktop()) {
        if (testWFlags(FlagCustomize)) {
            // A custom window without a border must be WS_POPUP, as Windows gives an overlapped
            // window a title bar whether asked or not.
            style = testWFlags(FlagNormalBorder | FlagDialogBorder) ? WS_OVERLAPPED : WS_POPUP;
        } else {
            // Zero is the plain overlapped style. The flags set below are kept in the widget, and
            // the code further down turns them into style bits.
            style = 0;
            if (testWFlags(FlagDialog))
                setWidgetFlags(FlagNormalBorder | FlagTitle | FlagSysMenu | FlagContextHelp);
            else
                setWidgetFlags(FlagNormalBorder | FlagTitle | FlagSysMenu | FlagMinimizeButton | FlagMaximizeButton);
        }
        // Windows does not combine the help button with the minimise and maximise buttons, so the
        // help button gives way.
        if (testWFlags(FlagMinimizeButton | FlagMaximizeButton))
            clearWidgetFlags(FlagContextHelp);
    }
    // These keep a window from painting over its siblings and children. An adopted window gets
    // them too: makeWindow() writes the style back to it.
    if (!isDesktop())
        style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (!isTopLevel() || isDesktop() || adopted)
        return;
    if (testWFlags(FlagNormalBorder))
        style |= WS_THICKFRAME;
    else if (testWFlags(FlagDialogBorder))
        style |= WS_POPUP | WS_DLGFRAME;
    if (testWFlags(FlagTitle))
        style |= WS_CAPTION;
    // A system menu needs a title bar to sit in, so WS_CAPTION comes with it even without
    // FlagTitle.
    if (testWFlags(FlagSysMenu))
        style |= WS_CAPTION | WS_SYSMENU;
    if (testWFlags(FlagMinimizeButton))
        style |= WS_MINIMIZEBOX;
    if (testWFlags(FlagMaximizeButton))
        style |= WS_MAXIMIZEBOX;
    if (testWFlags(FlagTool | FlagPopup))
        exStyle |= WS_EX_TOOLWINDOW;
    if (testWFlags(FlagContextHelp))
        exStyle |= WS_EX_CONTEXTHELP;
}

// Takes over \a adopted, shares the desktop's window, or makes a new top-level or child window; null where
// the system could not make one.
HWND VWidget::makeWindow(HWND adopted, const char* windowClass, unsigned long style, unsigned long exStyle)
{
    const char* title = testWFlags(FlagTitle) ? velto_application_name() : nullptr;
    HINSTANCE instance = velto_instance_handle();
    HWND parentWindow = parentWidget() ? parentWidget()->winId() : nullptr;
    if (adopted) {
        // The handle is set before the procedure is exchanged, so the widget can already be found
        // when velto_window_proc gets its first message.
        setWinId(adopted);
        VWin::setWindowLongPtr(adopted, GWL_STYLE, LONG_PTR(style));
        VWin::setWindowLongPtr(adopted, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&velto_window_proc));
        return adopted;
    }
    if (isDesktop()) {
        HWND window = GetDesktopWindow();
        // Two widgets can share the desktop's handle: the desktop widget and one that paints on
        // the desktop.
        VWidget* painter = VWidget::find(window);
        if (painter && painter->testWFlags(FlagPaintDesktop)) {
            // Both keep the handle; look-ups find the older widget.
            painter->setWinId(nullptr);
            setWinId(window);
            painter->setWinId(window);
        } else {
            setWinId(window);
        }
        setWidgetState(StateVisible);
        return window;
    }
    if (isTopLevel()) {
        // An owned window stays above its owner and is minimised with it. A popup gets no owner,
        // even if it has a parent widget.
        HWND owner = isPopup() ? nullptr : parentWindow;
        // With CW_USEDEFAULT a WS_POPUP window comes out with no size at all; takeWindowGeometry()
        // finds the empty client area and applies the default geometry.
        HWND window = CreateWindowExA(exStyle, windowClass, title, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                      CW_USEDEFAULT, owner, nullptr, instance, nullptr);
        setWinId(window);
        // Without SWP_NOSIZE this also moves the window to (0, 0) and makes it 100 by 100, so a
        // popup does not arrive empty at takeWindowGeometry().
        if (window && testWFlags(FlagStaysOnTop))
            SetWindowPos(window, HWND_TOPMOST, 0, 0, NewWindowWidth, NewWindowWidth, SWP_NOACTIVATE);
        return window;
    }
    HWND window = CreateWindowExA(0, windowClass, title, style, 0, 0, NewWindowWidth, NewChildHeight, parentWindow,
                                  nullptr, instance, nullptr);
    // A new child goes above its siblings, in step with raise(), where the last child in the list
    // is the topmost.
    if (window)
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    setWinId(window);
    return window;
}

// Reads the frame and client rectangles of the new \a window, first giving one without a size the default
// geometry where \a initializeWindow. False where there is no window: it keeps the empty geometry and stays
// uncreated.
bool VWidget::takeWindowGeometry(HWND window, bool initializeWindow)
{
    // Both stay zero when there is no window, which gives the widget its empty geometry below.
    RECT fr = {};
    RECT cr = {};
    if (window) {
        GetWindowRect(window, &fr);
        GetClientRect(window, &cr);
        // Only a client area empty both ways gets the default. On a screen of 1920 by 1080 a
        // top-level window goes to (480, 324) with 960 by 432 pixels. The rectangles are read
        // again afterwards, since the move changed them.
        if (cr.left == cr.right && cr.top == cr.bottom && initializeWindow) {
            // A top-level window starts in the middle half of the screen's width, its height four tenths of the
            // screen's and three tenths down.
            if (isTopLevel())
                MoveWindow(window, screenWidth / 4, 3 * screenHeight / 10, screenWidth / 2, 4 * screenHeight / 10,
                           TRUE);
            else
                MoveWindow(window, 0, 0, NewWindowWidth, NewChildHeight, TRUE);
            GetWindowRect(window, &fr);
            GetClientRect(window, &cr);
        }
    }
    // GetClientRect counts from the client area's own corner, so right and bottom are its width
    // and height, and ClientToScreen supplies the corner's place on the screen. The frame is kept
    // separately, as internalSetGeometry() works from the distance between the two.
    if (isTopLevel()) {
        POINT p = {0, 0};
        if (window)
            ClientToScreen(window, &p);
        m_framePos = VPoint(fr.left, fr.top);
        m_clientRect = VRect(p.x, p.y, cr.right, cr.bottom);
        VTopLevelExtra* top = topData();
        top->frameWidth = fr.right - fr.left;
        top->frameHeight = fr.bottom - fr.top;
    } else {
        // The corner is always (0, 0) here, so a child starts at its parent's origin until a
        // geometry is set.
        m_framePos = VPoint(cr.left, cr.top);
        m_clientRect = VRect(cr.left, cr.top, cr.right - cr.left, cr.bottom - cr.top);
        if (m_extra && m_extra->topExtra) {
            m_extra->topExtra->frameWidth = cr.right - cr.left;
            m_extra->topExtra->frameHeight = cr.bottom - cr.top;
        }
    }
    return window != nullptr;
}

void VWidget::destroy(bool destroyWindow, bool destroySubWindows)
{
    // Done even for a widget without a window, so that no record of the active window or the
    // pressed widget is left pointing to it.
    velto_deactivate_widget_cleanup(this);
    if (!testWState(StateCreated))
        return;
    // Cleared first, so a nested call from a handler returns above and does not destroy twice.
    clearWidgetState(StateCreated);
    for (VObject* child : children()) {
        // The children let go of their handles before the parent's window goes, because
        // DestroyWindow takes the child windows with it and would leave the widgets with dead
        // handles.
        if (VWidget* w = asWidget(child))
            w->destroy(destroySubWindows, destroySubWindows);
    }
    leaveModalOrPopup();
    // The desktop's window belongs to the system and is never destroyed here. With destroyWindow
    // false the widget only gives up its handle.
    if (destroyWindow && !isDesktop() && m_window)
        DestroyWindow(m_window);
    setWinId(nullptr);
}

// Takes the widget off the modal stack or the popup list, where a widget with another window or other flags
// would dangle.
void VWidget::leaveModalOrPopup()
{
    if (m_modalEntered) {
        // Cleared before the call, so that nothing run by it can leave the same modal state again.
        m_modalEntered = false;
        velto_leave_modal(this);
    } else if (isPopup()) {
        VApplication::closePopup(this);
    }
}

void velto_destroy_all_windows()
{
    VWidgetMapper* mapper = velto_widget_mapper;
    if (!mapper)
        return;
    // The global is cleared first, so code run during the destruction sees that there is no mapper
    // any more. The local pointer keeps the mapper alive for the list and is deleted last.
    velto_widget_mapper = nullptr;
    VWidgetList* list = velto_widget_list(mapper, false);
    for (VWidgetListIterator it(*list); it.current(); ++it) {
        VWidget* w = it.current();
        // Only widgets without a parent are destroyed directly; destroy() goes down to their
        // children. The widget objects themselves are not deleted.
        if (!w->parentWidget())
            VWidgetAccess::destroy(w);
    }
    delete list;
    delete mapper;
}

// Gives the widget a new native window under the new parent and carries its children, size,
// caption and settings over. The old window lives on until the children's windows have been moved,
// as destroying it earlier would destroy them as well.
void VWidget::reparent(VWidget* parent, uint flags, const VPoint& p, bool showIt)
{
    // Found before the parent changes, since afterwards the climb would end at the new top-level
    // widget.
    VWidget* oldTopLevel = topLevelWidget();
    HWND oldWindow = isDesktop() ? nullptr : m_window;
    const bool accepted = acceptDrops();
    const VLifeGuard guard(this);
    // The drop target is tied to the old window, so it is revoked now and registered again for the
    // new one at the end.
    if (accepted)
        setAcceptDrops(false);
    if (m_modalEntered || (isPopup() && isVisible()))
        leaveModalOrPopup();

    // The widget gives up its handle here; oldWindow keeps it for the DestroyWindow call below.
    setWinId(nullptr);
    if (VObject* old = VObject::parent())
        old->removeChild(this);
    if (parent)
        parent->insertChild(this);

    // These are saved ahead of the change of state and flags and applied again once the new window
    // exists.
    const bool enabled = isEnabled();
    const FocusPolicy policy = focusPolicy();
    const VSize oldSize = size();
    const VString oldCaption = caption();
    // With StateCreated off, create() below makes a new window instead of returning at once.
    clearWidgetState(StateCreated | StateVisible | StateExplicitlyHidden);
    m_flags = flags;
    // Under a visible parent the widget waits for a show() of its own. Under a hidden one the mark
    // stays off, so the widget appears together with its parent.
    if (parent && parent->isVisibleTo(nullptr))
        setWidgetState(StateExplicitlyHidden);

    create(nullptr, true, true);

    for (VObject* child : children()) {
        VWidget* w = asWidget(child);
        if (!w || w->isPopup() || !w->winId())
            continue;
        // Windows of their own (dialogs, tool windows) are owned by the new window, not embedded in it.
        if (w->isTopLevel())
            VWin::setWindowLongPtr(w->winId(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_window));
        else
            SetParent(w->winId(), m_window);
    }

    setGeometry(p.x(), p.y(), oldSize.width(), oldSize.height());
    if (guard)
        setEnabled(enabled);
    if (guard)
        setFocusPolicy(policy);
    if (guard && !oldCaption.isNull()) {
        // Blanked because setCaption() ignores a text equal to the present one, and the new window
        // would otherwise not get it.
        topData()->caption = VString();
        setCaption(oldCaption);
    }
    if (guard && showIt)
        show();
    // Runs whether or not the widget survived, since the handle is held in a local variable and
    // nothing else would destroy the window.
    if (oldWindow)
        DestroyWindow(oldWindow);
    if (!guard)
        return;
    // Takes the old top-level widget, as the focus records have to move from that window to the
    // present one.
    reparentFocusWidgets(oldTopLevel);
    if (guard && accepted)
        setAcceptDrops(true);
    if (!guard)
        return;
    VDataEvent event(VEvent::Reparent);
    velto_notify(this, &event);
}

void VWidget::reparent(VWidget* parent, const VPoint& p, bool showIt)
{
    // Replaces only the type bits, by none; the other flags stay. A widget without a parent still
    // becomes top-level in create().
    reparent(parent, m_flags & ~uint(TypeMask), p, showIt);
}

// ---- Geometry ----

void VWidget::internalSetGeometry(int x, int y, int w, int h, bool isMove)
{
    // The minimum is applied last, so it wins over a smaller maximum.
    if (m_extra) {
        w = std::max(int(m_extra->minWidth), std::min(w, int(m_extra->maxWidth)));
        h = std::max(int(m_extra->minHeight), std::min(h, int(m_extra->maxHeight)));
    }
    // A width or height of zero or less becomes one pixel.
    w = std::max(w, 1);
    h = std::max(h, 1);
    const VRect requested = requestedGeometry();
    // Only a pure resize can end here. A move goes on even when the size is the same.
    if (!isMove && w == requested.width() && h == requested.height())
        return;
    if (testWState(StateApplyingGeometry)) {
        // Windows is delivering a move or size message to this widget: the event loop carries the request out
        // once that message has been handled, and the widget's later requests start from this one.
        velto_add_configure_request(m_window, 2, x, y, w, h);
        createExtra();
        m_extra->hasQueuedGeometry = true;
        m_extra->queuedGeometry = VRect(x, y, w, h);
        return;
    }
    if (m_extra)
        m_extra->hasQueuedGeometry = false;
    // MoveWindow delivers its move and size messages before it returns. A handler that sets the
    // geometry again then finds this bit and queues its request instead of starting a nested move.
    setWidgetState(StateApplyingGeometry);
    const VLifeGuard guard(this);
    if (isTopLevel()) {
        const VRect fr = frameGeometry();
        // The request is for the client area, so each edge of the frame moves as far as the
        // client's edge does. With a client from 104 to 303 and a frame from 100 to 307, a request
        // for x = 154 and w = 300 gives left 150 and right 457: 308 pixels, the 8 of the border
        // kept. Right and bottom are inclusive, hence the -1 here and the +1 in the call.
        const int left = fr.left() + x - m_clientRect.left();
        const int top = fr.top() + y - m_clientRect.top();
        const int right = fr.right() + x + w - 1 - m_clientRect.right();
        const int bottom = fr.bottom() + y + h - 1 - m_clientRect.bottom();
        MoveWindow(m_window, left, top, right - left + 1, bottom - top + 1, TRUE);
    } else {
        // A child has no frame to allow for, so the request goes to the window as it is and is
        // then recorded as the client rectangle.
        MoveWindow(m_window, x, y, w, h, TRUE);
        if (guard)
            setClientRect(VRect(x, y, w, h));
    }
    if (guard)
        clearWidgetState(StateApplyingGeometry);
}

VPoint VWidget::mapToGlobal(const VPoint& p) const
{
    POINT point = {p.x(), p.y()};
    ClientToScreen(m_window, &point);
    return VPoint(point.x, point.y);
}

VPoint VWidget::mapFromGlobal(const VPoint& p) const
{
    POINT point = {p.x(), p.y()};
    ScreenToClient(m_window, &point);
    return VPoint(point.x, point.y);
}

bool VWidget::isMinimized() const { return IsIconic(m_window); }

// ---- Showing and hiding the window ----

void VWidget::showWindow()
{
    // Tool windows and popups appear on top without being activated, so the window in use keeps
    // its activation.
    if (testWFlags(FlagTool) || isPopup()) {
        const VSize fs = frameSize();
        SetWindowPos(m_window, HWND_TOP, m_framePos.x(), m_framePos.y(), fs.width(), fs.height(),
                     SWP_SHOWWINDOW | SWP_NOACTIVATE);
    } else {
        int command = SW_SHOW;
        if (isTopLevel()) {
            VTopLevelExtra* top = topData();
            if (top->pendingShowMode() == VTopLevelExtra::PendingMinimized)
                command = SW_SHOWMINIMIZED;
            else if (top->pendingShowMode() == VTopLevelExtra::PendingMaximized)
                command = SW_SHOWMAXIMIZED;
            // A pending minimise or maximise applies to one showing only; the next one uses plain
            // SW_SHOW again.
            top->setPendingShowMode(0);
        }
        ShowWindow(m_window, command);
    }
    // Paints at once; otherwise the window would stay unpainted until the message loop got round
    // to WM_PAINT.
    UpdateWindow(m_window);
}

void VWidget::hideWindow()
{
    // Forgets the widget as the active window and mouse target before it vanishes, so that neither
    // record refers to a hidden window.
    velto_deactivate_widget_cleanup(this);
    ShowWindow(m_window, SW_HIDE);
}

void VWidget::showNativeState(NativeState state)
{
    switch (state) {
    case NativeMinimized:
        ShowWindow(m_window, SW_SHOWMINIMIZED);
        break;
    case NativeMaximized:
        ShowWindow(m_window, SW_SHOWMAXIMIZED);
        break;
    case NativeNormal:
        ShowWindow(m_window, SW_SHOWNORMAL);
        break;
    }
}

namespace {

// Puts \a widget's window at the top (or bottom) of its siblings; popups and tool windows are not activated.
void stackWindow(VWidget* widget, HWND window, HWND position)
{
    // Only the stacking order changes: with these flags the zero position and size in the call are
    // ignored.
    UINT flags = SWP_NOMOVE | SWP_NOSIZE;
    if (widget->isPopup() || widget->testWFlags(VWidget::FlagTool))
        flags |= SWP_NOACTIVATE;
    SetWindowPos(window, position, 0, 0, 0, 0, flags);
}

} // namespace

void VWidget::raise()
{
    VObject* p = VObject::parent();
    // The parent's child list is kept in stacking order, the topmost child last, so the list and
    // the native windows must change together. lower() does the same towards the front.
    if (p && p->isWidgetType())
        VObjectAccess::moveToEnd(this);
    stackWindow(this, m_window, HWND_TOP);
}

void VWidget::lower()
{
    VObject* p = VObject::parent();
    if (p && p->isWidgetType())
        VObjectAccess::moveToFront(this);
    stackWindow(this, m_window, HWND_BOTTOM);
}

// Activation belongs to top-level windows, so a child passes the request on to the window it sits
// in.
void VWidget::setActiveWindow() { SetActiveWindow(topLevelWidget()->winId()); }

void VWidget::releaseMouse()
{
    velto_clear_button_down();
    // The capture is released only if this window holds it; another window's capture is left
    // alone.
    if (m_window && GetCapture() == m_window)
        ReleaseCapture();
}

// ---- Painting requests ----

bool VWidget::mayPaint() const { return testWState(StateVisible) && !testWState(StateUpdatesBlocked); }

// Only marks the area as invalid. The painting follows with a later WM_PAINT, and Windows joins
// several requests into one. repaint() paints before it returns.
void VWidget::update()
{
    if (!mayPaint())
        return;
    InvalidateRect(m_window, nullptr, !testWFlags(FlagUpdateNoErase));
}

void VWidget::update(int x, int y, int w, int h)
{
    if (!mayPaint() || w == 0 || h == 0)
        return;
    // A negative width or height means up to the widget's edge. In a widget 200 wide, x = 50 with
    // w = -1 gives a right edge of 200, which RECT does not count as part of the area.
    const RECT r = {x, y, w < 0 ? width() : x + w, h < 0 ? height() : y + h};
    InvalidateRect(m_window, &r, !testWFlags(FlagUpdateNoErase));
}

void VWidget::repaint(bool erase) { repaint(0, 0, width(), height(), erase); }

void VWidget::repaint(int x, int y, int w, int h, bool erase)
{
    if (!mayPaint())
        return;
    if (w < 0)
        w = width() - x;
    if (h < 0)
        h = height() - y;
    const VRect r(x, y, w, h);
    if (r.isEmpty())
        return;
    const VRegion region(r);
    // The area is painted right here, so it is taken out of the window's invalid region; otherwise
    // a WM_PAINT would paint it again.
    ValidateRgn(m_window, region.handle());
    VPaintEvent event(region, erase);
    // Painting the whole widget needs no clipping, so it is set for a part only.
    if (r != rect())
        velto_set_paint_event_clipping(this, region);
    const VLifeGuard guard(this);
    if (erase)
        this->erase(x, y, w, h);
    if (guard)
        velto_notify(this, &event);
    // Runs even if a handler deleted the widget: the clipping is not kept in the widget and would
    // otherwise affect the next painting.
    velto_clear_paint_event_clipping();
}

void VWidget::repaint(const VRegion& region, bool erase)
{
    if (!mayPaint())
        return;
    ValidateRgn(m_window, region.handle());
    VPaintEvent event(region, true);
    // Set before the erasing and the event, so painting done by the handler stays inside the
    // region.
    velto_set_paint_event_clipping(this, region);
    const VLifeGuard guard(this);
    if (erase)
        this->erase(region);
    if (guard)
        velto_notify(this, &event);
    velto_clear_paint_event_clipping();
}

void VWidget::erase(int x, int y, int w, int h)
{
    if (backgroundMode() == NoBackground)
        return;
    if (w < 0)
        w = width() - x;
    if (h < 0)
        h = height() - y;
    // If the widget holds a device context in m_hdc, that one is used. Otherwise one is borrowed
    // from the window and given back when the function ends.
    const VScopedWindowDC borrowed = m_hdc ? VScopedWindowDC() : VScopedWindowDC(m_window);
    velto_erase_background(m_hdc ? m_hdc : borrowed.get(), x, y, w, h, m_background, backgroundPixmap(), 0, 0);
}

void VWidget::erase(const VRegion& region)
{
    if (backgroundMode() == NoBackground)
        return;
    const VScopedWindowDC borrowed = m_hdc ? VScopedWindowDC() : VScopedWindowDC(m_window);
    const HDC dc = m_hdc ? m_hdc : borrowed.get();
    // The erasing covers the whole client area, and the clip region limits it to the part asked
    // for. The clip is taken off afterwards, because a context from m_hdc stays in use after this
    // call.
    SelectClipRgn(dc, region.handle());
    velto_erase_background(dc, 0, 0, width(), height(), m_background, backgroundPixmap(), 0, 0);
    SelectClipRgn(dc, nullptr);
}

void VWidget::scroll(int dx, int dy)
{
    if (testWState(StateUpdatesBlocked))
        return;
    // Without a rectangle ScrollWindow moves the child windows along with the contents. The
    // uncovered strip becomes invalid, and UpdateWindow paints it at once.
    ScrollWindow(m_window, dx, dy, nullptr, nullptr);
    UpdateWindow(m_window);
}

void VWidget::scroll(int dx, int dy, const VRect& r)
{
    if (testWState(StateUpdatesBlocked))
        return;
    // RECT leaves out its right and bottom edges while VRect includes them, hence the +1. As the
    // same rectangle is also the clip, nothing outside it changes, and child windows stay in
    // place.
    const RECT area = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    ScrollWindow(m_window, dx, dy, &area, &area);
    UpdateWindow(m_window);
}
