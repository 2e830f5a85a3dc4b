// The window procedure with real windows and messages: paint, geometry, close, minimising, size limits, and modal
// widgets blocking other windows; handlers that delete their widget.

#include <doctest.h>

#include "application/vapplication_p.h"
#include "application/vwinapp_p.h"
#include "vtest.h"
#include "widgetready.h"

#include <vapplication.h>
#include <vevent.h>
#include <vpixmap.h>
#include <vwidget.h>

#include <windows.h>

#include <algorithm>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A top-level widget that records its events; a hook may act on each (and delete the widget).
class Probe : public VWidget {
public:
    explicit Probe(uint flags = 0) : VWidget(nullptr, "probe", flags) {}
    std::vector<int> types;
    // One entry for each show and hide, in the order they arrive, so a hide followed by a show
    // leaves two entries.
    std::vector<bool> spontaneous;
    // Holds the region of the latest paint event only; like the two sizes below, it is overwritten
    // by the next event of its kind.
    VRegion painted;
    VSize resizedTo;
    VSize resizedFrom;
    // Runs after the event has been recorded and before VWidget handles it, so state checked
    // inside the hook is that from before the base class acts.
    std::function<void(VEvent*)> hook;

protected:
    bool event(VEvent* e) override
    {
        types.push_back(e->type());
        if (e->type() == VEvent::Paint)
            painted = static_cast<VPaintEvent*>(e)->region();
        if (e->type() == VEvent::Resize) {
            resizedTo = static_cast<VResizeEvent*>(e)->size();
            resizedFrom = static_cast<VResizeEvent*>(e)->oldSize();
        }
        if (e->type() == VEvent::Show)
            spontaneous.push_back(static_cast<VShowEvent*>(e)->spontaneous());
        if (e->type() == VEvent::Hide)
            spontaneous.push_back(static_cast<VHideEvent*>(e)->spontaneous());
        if (hook) {
            // The hook may delete this widget. The guard then tests false, and the event is
            // reported as handled without calling VWidget::event on a destroyed object.
            const VLifeGuard guard(this);
            hook(e);
            if (!guard)
                return true;
        }
        return VWidget::event(e);
    }
};

bool saw(const Probe& probe, int type)
{
    for (int t : probe.types) {
        if (t == type)
            return true;
    }
    return false;
}

// Returns a visible probe at 100, 100 with a size of 200 by 150, which several tests use as the
// old size. The caller must delete it.
Probe* shownProbe(uint flags = 0)
{
    Probe* probe = new Probe(flags);
    probe->setGeometry(100, 100, 200, 150);
    probe->show();
    // Lets the events caused by showing arrive before the two lists are cleared, so a test sees
    // only what it triggers itself. The recorded region and sizes are not reset.
    vtest::processEvents();
    probe->types.clear();
    probe->spontaneous.clear();
    return probe;
}

} // namespace

TEST_CASE("a paint message becomes a paint event with the invalid region")
{
    widgetsReady();
    Probe* probe = shownProbe();
    // RECT gives its right and bottom edges, VRect a width and height: 10, 20, 30, 40 is therefore
    // the 20 by 20 rectangle at 10, 20 that is expected below.
    RECT r{10, 20, 30, 40};
    InvalidateRect(probe->winId(), &r, FALSE);
    // UpdateWindow sends WM_PAINT straight to the window procedure, so the paint event has been
    // handled when it returns and no event loop is needed.
    UpdateWindow(probe->winId());
    REQUIRE(saw(*probe, VEvent::Paint));
    CHECK(probe->painted.boundingRect() == VRect(10, 20, 20, 20));
    // The in-paint state must not outlast the paint event.
    CHECK_FALSE(probe->testWState(VWidget::StateInPaint));
    delete probe;
}

TEST_CASE("handlers that delete their widget during paint, resize, move and close end the translation safely")
{
    widgetsReady();
    struct Case {
        const char* what;
        int type;
        // Takes the window handle and not the probe, because the probe is destroyed while the
        // trigger is still running.
        std::function<void(HWND)> trigger;
    };
    const std::vector<Case> cases{
        {"paint", VEvent::Paint,
         [](HWND w) {
             InvalidateRect(w, nullptr, TRUE);
             UpdateWindow(w);
         }},
        {"resize", VEvent::Resize, [](HWND w) { SetWindowPos(w, nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER); }},
        {"move", VEvent::Move, [](HWND w) { SetWindowPos(w, nullptr, 150, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
        {"close", VEvent::Close, [](HWND w) { SendMessageW(w, WM_CLOSE, 0, 0); }},
    };
    for (const Case& c : cases) {
        INFO(c.what);
        Probe* probe = shownProbe();
        // The handle and the guard are taken before the trigger; afterwards the probe pointer may
        // dangle, and only these two can tell what happened.
        const HWND window = probe->winId();
        const VLifeGuard guard(probe);
        const int type = c.type;
        probe->hook = [probe, type](VEvent* e) {
            if (e->type() == type)
                delete probe;
        };
        c.trigger(window);
        vtest::processEvents();
        CHECK_FALSE(guard);
        CHECK_FALSE(IsWindow(window));
        // Reached with a live guard only when the deletion did not happen; the probe is then
        // removed so that it does not stay around for the next case.
        if (guard)
            delete probe;
    }
}

TEST_CASE("a visible widget gets its resize at once, with the old and the new size")
{
    widgetsReady();
    Probe* probe = shownProbe();
    SetWindowPos(probe->winId(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    // SetWindowPos sizes the whole window, frame included, so the widget's expected size is read
    // from the client area and not taken as 300 by 200.
    RECT client;
    GetClientRect(probe->winId(), &client);
    CHECK(probe->resizedTo == VSize(int(client.right), int(client.bottom)));
    CHECK(probe->resizedFrom == VSize(200, 150));
    CHECK(probe->size() == probe->resizedTo);
    delete probe;
}

TEST_CASE("minimising gives a spontaneous hide and no resize; restoring a spontaneous show and a resize")
{
    // The messages Windows sends, sent directly: a window manager may minimise and restore in steps of its own.
    widgetsReady();
    Probe* probe = shownProbe();
    const HWND window = probe->winId();
    // The size in this message is 0 by 0. It must not become the widget's size, which is why 200
    // by 150 is checked below.
    SendMessageW(window, WM_SIZE, SIZE_MINIMIZED, 0);
    // Whether the hide also moves the activation depends on whether the window manager has activated
    // the window yet, so only the hide and the missing resize are certain.
    CHECK(saw(*probe, VEvent::Hide));
    CHECK_FALSE(saw(*probe, VEvent::Resize));
    CHECK_FALSE(probe->isVisible());
    CHECK(probe->size() == VSize(200, 150));
    probe->types.clear();
    // The low word is the width and the high word the height. 210 by 160 differs from the size
    // kept while minimised, so a resize event is due as well as the show.
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(210, 160));
    CHECK(saw(*probe, VEvent::Show));
    CHECK(saw(*probe, VEvent::Resize));
    CHECK(probe->isVisible());
    CHECK(probe->size() == VSize(210, 160));
    // Only the types were cleared between the two messages, so this list still holds the hide as
    // well as the show. The next check requires that no entry is false.
    CHECK(probe->spontaneous.size() >= 2);
    CHECK(std::find(probe->spontaneous.begin(), probe->spontaneous.end(), false) == probe->spontaneous.end());
    delete probe;
}

TEST_CASE("the size limits reach Windows' tracking sizes; no maximum leaves them alone")
{
    widgetsReady();
    Probe* probe = shownProbe();
    probe->setMinimumSize(120, 80);
    MINMAXINFO info = {};
    // A value far above the limits used here, so a field left alone can be told from one that was
    // filled in.
    info.ptMaxTrackSize = {5000, 5000};
    SendMessageW(probe->winId(), WM_GETMINMAXINFO, 0, LPARAM(&info));
    const VRect frame = probe->frameGeometry();
    // Windows tracks the whole window while the widget's limits apply to its client area, so the
    // frame is added. If the frame took 16 pixels across, a minimum of 120 would become 136.
    CHECK(info.ptMinTrackSize.x == 120 + frame.width() - probe->width());
    CHECK(info.ptMinTrackSize.y == 80 + frame.height() - probe->height());
    CHECK(info.ptMaxTrackSize.x == 5000);
    probe->setMaximumSize(400, 300);
    // The same structure is sent again with 5000 still in it, so the smaller value must come from
    // the maximum just set.
    SendMessageW(probe->winId(), WM_GETMINMAXINFO, 0, LPARAM(&info));
    CHECK(info.ptMaxTrackSize.x == 400 + frame.width() - probe->width());
    delete probe;
}

TEST_CASE("a modal widget blocks input and closing for other windows, and takes activation from them")
{
    widgetsReady();
    Probe* other = shownProbe();
    Probe* dialog = shownProbe(VWidget::FlagModal);
    REQUIRE(VApplication::activeModalWidget() == dialog);
    CHECK(velto_modal_active);

    // This answer tells Windows neither to activate the window nor to pass on the mouse message.
    CHECK(SendMessageW(other->winId(), WM_MOUSEACTIVATE, WPARAM(other->winId()), 0) == MA_NOACTIVATEANDEAT);
    // SendMessageW calls the window procedure directly, so the missing events can be checked right
    // after the three messages.
    SendMessageW(other->winId(), WM_CLOSE, 0, 0);
    SendMessageW(other->winId(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(other->winId(), WM_KEYDOWN, 'A', 0);
    CHECK_FALSE(saw(*other, VEvent::Close));
    CHECK_FALSE(saw(*other, VEvent::MouseButtonPress));
    CHECK_FALSE(saw(*other, VEvent::KeyPress));
    CHECK(other->isVisible());

    // The dialog's own window is not blocked.
    SendMessageW(dialog->winId(), WM_CLOSE, 0, 0);
    CHECK(saw(*dialog, VEvent::Close));
    // Closing ends the modal state while the dialog object still exists; it is deleted only at the
    // end.
    CHECK_FALSE(velto_modal_active);
    CHECK(VApplication::activeModalWidget() == nullptr);
    other->types.clear();
    SendMessageW(other->winId(), WM_CLOSE, 0, 0);
    CHECK(saw(*other, VEvent::Close));
    delete dialog;
    delete other;
}

TEST_CASE("posted paint events are repainted as two regions, the erasing one first")
{
    widgetsReady();
    Probe* probe = shownProbe();
    std::vector<VRect> paints;
    probe->hook = [&](VEvent* e) {
        if (e->type() == VEvent::Paint)
            paints.push_back(static_cast<VPaintEvent*>(e)->region().boundingRect());
    };
    // The paint without erasing is posted first, so the order checked below cannot come from the
    // order of posting.
    VApplication::postEvent(probe, new VPaintEvent(VRegion(VRect(50, 50, 10, 10)), false));
    VApplication::postEvent(probe, new VPaintEvent(VRegion(VRect(0, 0, 10, 10)), true));
    VApplication::postEvent(probe, new VPaintEvent(VRegion(VRect(20, 0, 10, 10)), true));
    VApplication::sendPostedEvents();
    // Three posted events give two paints. The erasing rectangles at x 0 and x 20, each 10 wide,
    // merge into one region whose bounds run from 0 to 30.
    REQUIRE(paints.size() == 2);
    CHECK(paints[0] == VRect(0, 0, 30, 10));
    CHECK(paints[1] == VRect(50, 50, 10, 10));
    delete probe;
}

TEST_CASE("the active window changes with a deactivation before the activation")
{
    widgetsReady();
    Probe* one = shownProbe();
    Probe* two = shownProbe();
    VApplication::setActiveWindow(one);
    REQUIRE(VApplication::activeWindow() == one);
    one->types.clear();
    std::vector<int> order;
    one->hook = [&](VEvent* e) {
        if (e->type() == VEvent::WindowDeactivate) {
            order.push_back(e->type());
            // During the deactivation no window is active: the old one is already cleared and the
            // new one not yet set.
            CHECK(VApplication::activeWindow() == nullptr);
        }
    };
    two->hook = [&](VEvent* e) {
        if (e->type() == VEvent::WindowActivate)
            order.push_back(e->type());
    };
    VApplication::setActiveWindow(two);
    CHECK(order == std::vector<int>{VEvent::WindowDeactivate, VEvent::WindowActivate});
    CHECK(VApplication::activeWindow() == two);
    VApplication::setActiveWindow(nullptr);
    CHECK(VApplication::activeWindow() == nullptr);
    delete one;
    delete two;
}

TEST_CASE("deactivating the application closes its popups and gives the opener back")
{
    widgetsReady();
    Probe* window = shownProbe();
    VApplication::setActiveWindow(window);
    Probe* popup = new Probe(VWidget::FlagPopup);
    popup->setGeometry(120, 120, 50, 50);
    popup->show();
    REQUIRE(VApplication::activePopupWidget() == popup);
    // WA_INACTIVE with a zero last parameter names no window that takes over the activation. The
    // popup is expected to be closed when the call returns.
    SendMessageW(window->winId(), WM_ACTIVATE, WA_INACTIVE, 0);
    CHECK(VApplication::activePopupWidget() == nullptr);
    CHECK_FALSE(popup->isVisible());
    // Closing only hid the popup; the object still belongs to the test.
    delete popup;
    delete window;
}

TEST_CASE("the mouse leaving the application's windows gives a leave event within the system timer's period")
{
    widgetsReady();
    Probe* probe = shownProbe();
    vtest::mouseMove(probe->winId(), 20, 20);
    REQUIRE(velto_cursor_window() == probe->winId());
    probe->types.clear();
    // The window starts at 100, 100, so this screen position lies outside it.
    SetCursorPos(1, 1);
    // Waits with a time limit, since the leave event comes later and not from the call that moves
    // the cursor.
    CHECK(vtest::waitUntil([&] { return saw(*probe, VEvent::Leave); }, 2000));
    CHECK(velto_cursor_window() == nullptr);
    delete probe;
}

TEST_CASE("a small pixmap fills a rectangle tiled from its offset, by brush on NT and by copies on Windows 95")
{
    widgetsReady();
    VPixmap pixmap(2, 2);
    // Indexed by row and then column. All four colours differ, so a shift along either axis shows.
    const COLORREF colours[2][2] = {{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(255, 255, 0)}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x)
            SetPixel(pixmap.handle(), x, y, colours[y][x]);
    }
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context: a new memory context holds a monochrome bitmap, and one
    // compatible with it would lose the colours.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 60);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    for (const int version : {VWinVersion::NT5, VWinVersion::Windows95}) {
        INFO(version);
        const vtest::WindowsVersionOverride override(version);
        // Blackened in each pass, so pixels left by the first version cannot satisfy the checks
        // for the second.
        PatBlt(dc, 0, 0, 120, 60, BLACKNESS);
        // The brush is aligned to the context's origin, the copies to the rectangle's: they agree on even places.
        velto_fill_tiled(dc, 4, 2, 100, 50, &pixmap, 1, 0);
        bool matches = true;
        // The offset of 1 shifts the columns: at x 4, y 2 the expected colour is row 0, column 1,
        // which is green. The loops cover the filled rectangle, x 4 to 103 and y 2 to 51.
        for (int y = 2; y < 52 && matches; ++y) {
            for (int x = 4; x < 104 && matches; ++x)
                matches = GetPixel(dc, x, y) == colours[y % 2][(x + 1) % 2];
        }
        CHECK(matches);
        // Column 104 and row 52 are the first ones outside the rectangle and must still be black.
        CHECK(GetPixel(dc, 104, 10) == RGB(0, 0, 0));
        CHECK(GetPixel(dc, 10, 52) == RGB(0, 0, 0));
    }
    // The bitmap must be out of the context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_CASE("mouse events skip disabled widgets, and moves without a button need mouse tracking")
{
    VApplication& app = widgetsReady();
    Probe* probe = shownProbe();
    VMouseEvent press(VEvent::MouseButtonPress, VPoint(5, 5), LeftButton, 0);
    VMouseEvent move(VEvent::MouseMove, VPoint(6, 6), NoButton, 0);
    // The last argument says the left button is held, which makes this move count as a drag.
    VMouseEvent drag(VEvent::MouseMove, VPoint(7, 7), NoButton, LeftButton);
    probe->setEnabled(false);
    probe->types.clear();
    CHECK_FALSE(app.notify(probe, &press));
    probe->setEnabled(true);
    probe->types.clear();
    // A move dropped for lack of tracking still returns true, unlike the press on the disabled
    // widget; only the empty list shows that it was not delivered.
    CHECK(app.notify(probe, &move));
    CHECK(probe->types.empty());
    CHECK(app.notify(probe, &drag));
    probe->setMouseTracking(true);
    app.notify(probe, &move);
    // The two entries are the drag, delivered without tracking, and the second plain move,
    // delivered once tracking is on.
    CHECK(probe->types == std::vector<int>{VEvent::MouseMove, VEvent::MouseMove});
    delete probe;
}

TEST_CASE("a geometry request made while Windows reports a resize is carried out after the message")
{
    VApplication& app = widgetsReady();
    Probe* probe = shownProbe();
    const VPoint start = probe->pos();
    // Limits the hook to one request, even if further resize events follow.
    bool moved = false;
    probe->hook = [&](VEvent* e) {
        if (e->type() == VEvent::Resize && !moved) {
            moved = true;
            probe->move(start.x() + 30, start.y() + 20);
        }
    };
    SetWindowPos(probe->winId(), nullptr, 0, 0, 260, 180, SWP_NOMOVE | SWP_NOZORDER);
    REQUIRE(moved);
    // SetWindowPos has returned, yet the move is only queued; the position changes when the
    // requests are carried out below.
    CHECK(probe->pos() == start);
    CHECK(velto_has_configure_requests());
    // A message that does nothing, posted so that processEvents has one to handle.
    PostMessageW(probe->winId(), WM_NULL, 0, 0);
    app.processEvents(0);
    CHECK_FALSE(velto_has_configure_requests());
    CHECK(probe->pos() == VPoint(start.x() + 30, start.y() + 20));
    delete probe;
}

TEST_CASE("a click on a modal window under a stacked widget that is not modal is eaten without a modal widget")
{
    widgetsReady();
    Probe* dialog = shownProbe(VWidget::FlagModal);
    Probe* plain = shownProbe();
    // Puts a widget without the modal flag on top of the dialog. The active modal widget is then
    // null and not the dialog beneath, yet clicks must still be blocked.
    velto_enter_modal(plain);
    CHECK(VApplication::activeModalWidget() == nullptr);
    CHECK(SendMessageW(dialog->winId(), WM_MOUSEACTIVATE, WPARAM(dialog->winId()), 0) == MA_NOACTIVATEANDEAT);
    velto_leave_modal(plain);
    // The dialog kept its place underneath and is the active modal widget again.
    CHECK(VApplication::activeModalWidget() == dialog);
    delete plain;
    delete dialog;
    // The dialog was deleted without being closed first; that too must end the modal state.
    CHECK_FALSE(velto_modal_active);
}
