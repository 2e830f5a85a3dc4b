// Widgets on real windows: construction and destruction, visibility, inherited settings, geometry, closing and
// focus, with handlers that delete things on the way.

#include "widgetfixture.h"

#include <kernel/vkernel_p.h>

#include <doctest.h>
#include <vapplication.h>
#include <vbitmap.h>
#include <vcstring.h>
#include <vcursor.h>
#include <vpixmap.h>
#include <vfocusdata.h>
#include <vregion.h>
#include <vkeycode.h>
#include <vmetaobject.h>
#include <vtest.h>
#include <vwidget.h>

#include <windows.h>

#include <functional>
#include <string>
#include <cstring>
#include <vector>

using widgettest::application;
using widgettest::EventLog;
using widgettest::settle;

namespace {

// A widget whose handlers run what a test gives them.
class Probe : public VWidget {
public:
    explicit Probe(VWidget* parent = nullptr, const char* name = nullptr, uint flags = 0) : VWidget(parent, name, flags)
    {}
    // The handler runs in this destructor's body, before the VWidget part is torn down, so it can
    // still use the widget, its name and its children.
    ~Probe() override
    {
        if (onDelete)
            onDelete(this);
    }
    // Any of these functions may be left empty, and each override tests its function before
    // calling it. The call is the last thing an override does, so a handler may delete the widget
    // without a member being touched afterwards.
    std::function<void(VWidget*)> onDelete;
    std::function<void(VCloseEvent*)> onClose;
    std::function<void()> onMove;
    std::function<void()> onShow;
    std::function<void()> onHide;
    std::function<void()> onEnabledChange;
    std::function<void()> onFocusOut;
    // Keys in the order in which the presses arrived, including presses that a child ignored and
    // passed up.
    std::vector<int> keys;

    using VWidget::focusNextPrevChild;
    using VWidget::metric;
    using VWidget::setWinId;

protected:
    // With no handler the close is accepted, so a plain Probe closes normally. A handler that is
    // set takes over the whole decision and calls accept or ignore itself.
    void closeEvent(VCloseEvent* e) override
    {
        if (onClose)
            onClose(e);
        else
            e->accept();
    }
    void moveEvent(VMoveEvent*) override
    {
        if (onMove)
            onMove();
    }
    void showEvent(VShowEvent* e) override
    {
        VWidget::showEvent(e);
        if (onShow)
            onShow();
    }
    void hideEvent(VHideEvent*) override
    {
        if (onHide)
            onHide();
    }
    void enabledChange(bool old) override
    {
        VWidget::enabledChange(old);
        if (onEnabledChange)
            onEnabledChange();
    }
    // The base class goes first because the handler may delete this widget or others, after which
    // the base call could no longer be made.
    void focusOutEvent(VFocusEvent* e) override
    {
        VWidget::focusOutEvent(e);
        if (onFocusOut)
            onFocusOut();
    }
    // Ignoring the event after noting the key is what lets the press travel on to the parent, so
    // one press leaves an entry in every Probe on the way up.
    void keyPressEvent(VKeyEvent* e) override
    {
        keys.push_back(e->key());
        e->ignore();
    }
};

// Counts calls of its slot.
class Counter : public VObject {
    V_OBJECT(Counter, VObject)
public:
    int hits = 0;
    void hit() { ++hits; }
};

// Windows counts a window as visible only if all its ancestors are visible too. The tests use this
// to compare the real window with what the widget says of itself.
bool nativelyVisible(const VWidget* w) { return IsWindowVisible(w->winId()) != 0; }

} // namespace

V_META_OBJECT(Counter, V_SLOT(hit, ()))

TEST_CASE("a filter that deletes its widget ends the event there")
{
    vtest::application();
    struct Deleter : VObject {
        // Returning false normally means that the event goes on to the watched object. Here that
        // object is already gone, so the caller has to notice the deletion by itself and not rely
        // on the return value.
        bool eventFilter(VObject* watched, VEvent*) override
        {
            delete watched;
            return false;
        }
    };
    Deleter deleter;
    auto* widget = new Probe;
    bool deleted = false;
    widget->onDelete = [&](VWidget*) { deleted = true; };
    widget->installEventFilter(&deleter);
    VKeyEvent key(VEvent::KeyPress, Key_A, 'a', 0);
    // notify has to report the event as handled although the filter returned false, because
    // nothing is left to deliver it to.
    CHECK(velto_app->notify(widget, &key));
    CHECK(deleted);
}

TEST_CASE("a child window is 100 by 30 at its parent's corner and is found from its handle until deleted")
{
    application();
    // Both widgets are on the heap so that the test can delete the window while it is running and
    // then look at what is left of the handles.
    VWidget* window = new VWidget;
    VWidget* child = new VWidget(window, "child");
    CHECK(window->isTopLevel());
    CHECK_FALSE(child->isTopLevel());
    CHECK(child->geometry() == VRect(0, 0, 100, 30));
    CHECK(child->pos() == VPoint(0, 0));
    CHECK(child->rect() == VRect(0, 0, 100, 30));
    // The handle is kept in a variable because the child cannot be asked for it once it is
    // deleted, and the last two checks need it.
    HWND handle = child->winId();
    REQUIRE(IsWindow(handle));
    CHECK(GetParent(handle) == window->winId());
    CHECK(VWidget::find(handle) == child);
    CHECK(VWidget::find(handle) == child); // the cached answer
    CHECK(VWidget::find(window->winId()) == window);
    CHECK(child->topLevelWidget() == window);

    Probe* probe = new Probe(window);
    HWND probeHandle = probe->winId();
    CHECK(VWidget::find(probeHandle) == probe);
    // Clearing the id must take the handle out of the lookup, and setting the same handle again
    // must put it back. Otherwise find would go on answering with a widget that no longer claims
    // the handle.
    probe->setWinId(nullptr);
    CHECK(VWidget::find(probeHandle) == nullptr);
    probe->setWinId(probeHandle);
    CHECK(VWidget::find(probeHandle) == probe);
    // This deletes the child and the probe along with the window, so the child's native window and
    // its entry in the lookup must both be gone.
    delete window;
    CHECK_FALSE(IsWindow(handle));
    CHECK(VWidget::find(handle) == nullptr);
}

TEST_CASE("a window's client rectangle has the size Windows reports")
{
    application();
    VWidget window;
    RECT client;
    GetClientRect(window.winId(), &client);
    // A client rectangle starts at (0, 0), so its right and bottom are the width and the height.
    CHECK(window.width() == client.right);
    CHECK(window.height() == client.bottom);
    RECT frame;
    GetWindowRect(window.winId(), &frame);
    // GetWindowRect answers in screen coordinates, so the frame's size is the difference between
    // its edges.
    CHECK(window.frameSize() == VSize(frame.right - frame.left, frame.bottom - frame.top));
    settle();
    // The log starts only after the window has settled, so that events from its creation are not
    // counted as the result of the resize below.
    EventLog log(&window);
    // A resize to the present size must send no event. The next one, 10 pixels wider, is there to
    // show that a real change does get through.
    window.resize(window.width(), window.height());
    settle();
    CHECK(log.count(VEvent::Resize) == 0);
    window.resize(window.width() + 10, window.height());
    settle();
    CHECK(window.width() == client.right + 10);
}

TEST_CASE("deleting a window deletes its children first to last, each once")
{
    application();
    std::vector<std::string> order;
    Probe* window = new Probe(nullptr, "window");
    for (const char* name : {"a", "b", "c"}) {
        Probe* child = new Probe(window, name);
        // The name can still be read here because onDelete runs before the base class destructor.
        child->onDelete = [&order](VWidget* w) { order.push_back(w->name()); };
    }
    window->onDelete = [&order](VWidget*) { order.push_back("window"); };
    delete window;
    // The window comes first because its own handler runs in the Probe destructor, while the
    // children are deleted later, when the VWidget part is destroyed.
    CHECK(order == std::vector<std::string>{"window", "a", "b", "c"});
}

TEST_CASE("a child deleting its next sibling during the parent's destruction is deleted once")
{
    application();
    int deletions = 0;
    Probe* window = new Probe;
    Probe* first = new Probe(window);
    Probe* last = new Probe(window);
    // While the window is working through its children, the first one removes the next from under
    // it. The walk must not keep a pointer to that next child: last would then be deleted a second
    // time.
    first->onDelete = [&](VWidget*) {
        ++deletions;
        delete last;
    };
    last->onDelete = [&](VWidget*) { ++deletions; };
    delete window;
    // One deletion for each child. The count is a local variable, so it can be read after all
    // three widgets are gone.
    CHECK(deletions == 2);
}

TEST_CASE("a child made in a shown window waits for its own show; one made in a hidden window shows with it")
{
    application();
    VWidget window;
    // Made while the window is still hidden, so it is not marked as explicitly hidden and appears
    // together with the window.
    VWidget early(&window);
    window.show();
    settle();
    CHECK(early.isVisible());
    CHECK(nativelyVisible(&early));

    // Made when the window is already on screen, so it starts out explicitly hidden and needs its
    // own show call.
    VWidget late(&window);
    CHECK_FALSE(late.isVisible());
    CHECK(late.testWState(VWidget::StateExplicitlyHidden));
    late.show();
    CHECK(late.isVisible());
    CHECK(nativelyVisible(&late));

    // The test case runs again from the top for each subcase, so each one starts with the window,
    // early and late all visible.
    SUBCASE("hiding the window hides the children without making them explicitly hidden")
    {
        window.hide();
        CHECK_FALSE(early.isVisible());
        // The flag tells a child that is merely out of sight with its parent from one that was
        // hidden itself. If it were set here, showing the window again would leave early hidden.
        CHECK_FALSE(early.testWState(VWidget::StateExplicitlyHidden));
        window.show();
        CHECK(early.isVisible());
        CHECK(late.isVisible());
    }
    SUBCASE("a child hidden on its own stays hidden when the window is shown again")
    {
        // Hiding late before the window gives it the explicit mark, which the window's own hide
        // and show must leave alone.
        late.hide();
        window.hide();
        window.show();
        CHECK(early.isVisible());
        CHECK_FALSE(late.isVisible());
    }
    SUBCASE("show on a child of a hidden parent only clears its hidden state")
    {
        VWidget container(&window);
        VWidget inner(&container);
        container.hide();
        // This sets the explicit mark, so that the show call on the next line has something to
        // clear while the container is still hidden.
        inner.hide();
        inner.show();
        CHECK_FALSE(inner.isVisible());
        CHECK_FALSE(inner.testWState(VWidget::StateExplicitlyHidden));
        // With its mark cleared, inner needs no further show call and appears as soon as its
        // container does.
        container.show();
        CHECK(inner.isVisible());
    }
}

TEST_CASE("show and hide send one show and one hide event each")
{
    application();
    VWidget window;
    VWidget child(&window);
    EventLog log;
    log.watch(&window);
    log.watch(&child);
    window.show();
    // The second call finds the window already shown and must send nothing, neither to the window
    // nor to the child.
    window.show();
    CHECK(log.count(VEvent::Show, &window) == 1);
    CHECK(log.count(VEvent::Show, &child) == 1);
    window.hide();
    window.hide();
    CHECK(log.count(VEvent::Hide, &window) == 1);
    CHECK(log.count(VEvent::Hide, &child) == 1);
}

TEST_CASE("handlers that delete a sibling or the window during show and hide")
{
    application();
    SUBCASE("a child's show handler deletes its next sibling")
    {
        VWidget window;
        Probe* first = new Probe(&window);
        Probe* second = new Probe(&window);
        int deleted = 0;
        second->onDelete = [&](VWidget*) { ++deleted; };
        // The handler runs while the window is still showing its children, and second would be
        // next. The walk has to cope with an entry that disappears before its turn.
        first->onShow = [&] { delete second; };
        window.show();
        CHECK(deleted == 1);
        CHECK(first->isVisible());
    }
    SUBCASE("a child's hide handler deletes the window")
    {
        Probe* window = new Probe;
        Probe* child = new Probe(window);
        window->show();
        bool windowGone = false;
        window->onDelete = [&](VWidget*) { windowGone = true; };
        // This deletes the window while its own hide call is still running, and with it the child
        // whose handler this is. Nothing in that call may use either widget afterwards.
        child->onHide = [&] { delete window; };
        window->hide();
        // Only the local flag is read here, since both widgets are gone by now.
        CHECK(windowGone);
    }
}

TEST_CASE("children follow their parent's enabled state unless disabled on their own")
{
    application();
    VWidget window;
    VWidget a(&window);
    VWidget b(&window);
    VWidget grandchild(&a);
    // Disabled on its own before the window is, so that the test can tell this state from one
    // taken over from the parent.
    b.setEnabled(false);
    CHECK(b.testWState(VWidget::StateDisabledOwn));

    window.setEnabled(false);
    CHECK_FALSE(a.isEnabled());
    CHECK_FALSE(grandchild.isEnabled());
    // The child is disabled only through its parent. As its own flag is clear, it can come back
    // when the window is enabled again.
    CHECK_FALSE(a.testWState(VWidget::StateDisabledOwn));
    // A child made in a disabled window starts disabled, but without the flag of its own, so
    // enabling the window enables it as well.
    VWidget born(&window);
    CHECK_FALSE(born.isEnabled());

    window.setEnabled(true);
    CHECK(a.isEnabled());
    CHECK(grandchild.isEnabled());
    CHECK(born.isEnabled());
    // Enabling the window must not override the child's own setting, which was made before the
    // window was disabled.
    CHECK_FALSE(b.isEnabled());

    a.setEnabled(true); // already enabled: nothing changes
    CHECK(a.isEnabled());
}

TEST_CASE("a child whose enabled handler deletes its sibling stops nothing else")
{
    application();
    VWidget window;
    Probe* first = new Probe(&window);
    Probe* second = new Probe(&window);
    VWidget* third = new VWidget(&window);
    // The handler removes the widget that is next in line for the change. The check on third shows
    // that the walk goes on past the gap.
    first->onEnabledChange = [&] { delete second; };
    window.setEnabled(false);
    CHECK_FALSE(first->isEnabled());
    CHECK_FALSE(third->isEnabled());
}

TEST_CASE("palette and font changes reach the children through events, and own settings stop them")
{
    application();
    VWidget window;
    VWidget child(&window);
    VWidget own(&window);
    VWidget grandchild(&child);
    EventLog log;
    for (VWidget* w : {&child, &own, &grandchild})
        log.watch(w);

    // Only the Active background differs between the two palettes and the original: (10, 20, 30)
    // for the window and (200, 0, 0) for the child that has its own.
    VPalette palette = window.palette().copy();
    palette.setColor(VPalette::Active, VColorGroup::Background, VColor(10, 20, 30));
    VPalette ownPalette = window.palette().copy();
    ownPalette.setColor(VPalette::Active, VColorGroup::Background, VColor(200, 0, 0));
    own.setPalette(ownPalette);
    window.setPalette(palette);
    CHECK(log.count(VEvent::PaletteChange, &child) == 1);
    CHECK(log.count(VEvent::PaletteChange, &grandchild) == 1);
    // The one event comes from the child's own setPalette call above. The window's change must not
    // add a second.
    CHECK(log.count(VEvent::PaletteChange, &own) == 1);
    CHECK(child.palette() == palette);
    CHECK(grandchild.palette() == palette);
    CHECK(own.palette() == ownPalette);
    // Taking over the parent's palette does not count as having one's own, so later changes in the
    // window still reach this child.
    CHECK_FALSE(child.ownPalette());

    log.clear();
    // Setting an equal palette again must not send events down the tree, but the window still
    // counts as having its own palette.
    window.setPalette(palette);
    CHECK(log.entries.empty());
    CHECK(window.ownPalette());

    const VFont font("Courier New", 17);
    window.setFont(font);
    CHECK(log.count(VEvent::FontChange, &child) == 1);
    CHECK(child.font() == font);
    CHECK(grandchild.font() == font);
    CHECK_FALSE(child.ownFont());

    // The child has no font of its own here, so unsetting it changes nothing and the window's font
    // stays.
    child.unsetFont();
    CHECK(child.font() == font);
    // Once its own setting is dropped, the widget takes the palette the window has now, not the
    // one the window had when the setting was made.
    own.unsetPalette();
    CHECK(own.palette() == palette);
    CHECK_FALSE(own.ownPalette());
}

TEST_CASE("the background follows the palette and the background mode")
{
    application();
    VWidget window;
    CHECK(window.backgroundMode() == VWidget::PaletteBackground);
    CHECK(window.backgroundColor() == window.palette().active().background());
    {
        // The block ends the expected warning right after the call it belongs to. The refused call
        // must leave the mode as it was.
        vtest::ExpectWarning warning("May not pass FixedColor or FixedPixmap to setBackgroundMode()");
        window.setBackgroundMode(VWidget::FixedColor);
    }
    CHECK(window.backgroundMode() == VWidget::PaletteBackground);
    window.setBackgroundMode(VWidget::PaletteBase);
    CHECK(window.backgroundColor() == window.colorGroup().base());
    // This is the way to get to FixedColor: the mode follows from setting a colour and cannot be
    // asked for directly.
    window.setBackgroundColor(VColor(1, 2, 3));
    CHECK(window.backgroundMode() == VWidget::FixedColor);
    CHECK(window.backgroundColor() == VColor(1, 2, 3));
    window.setBackgroundMode(VWidget::NoBackground);
    CHECK(window.backgroundMode() == VWidget::NoBackground);
}

TEST_CASE("sizes are at least 1 by 1 and kept within the minimum and maximum sizes")
{
    application();
    VWidget window;
    VWidget child(&window);
    child.resize(0, 0);
    CHECK(child.size() == VSize(1, 1));
    // A resize call counts as an explicit size even when the size asked for had to be corrected.
    CHECK(child.testWState(VWidget::StateExplicitSize));

    {
        vtest::ExpectWarning warning("VWidget::setMinimumSize: The smallest allowed size is (0,0)");
        // Each side is corrected separately: -5 becomes 0 while 10 stays. The child is 1 by 1 at
        // this point, so its height then grows to 10.
        child.setMinimumSize(-5, 10);
    }
    CHECK(child.minimumSize() == VSize(0, 10));
    CHECK(child.height() == 10);

    // Both values are above the limit and are cut to 32767.
    child.setMinimumSize(40000, 40000);
    CHECK(child.minimumSize() == VSize(32767, 32767));
    // The minimum has to be lifted again, or it would stand in the way of the small maximum sizes
    // that follow.
    child.setMinimumSize(0, 0);

    {
        vtest::ExpectWarning warning("VWidget::setMaximumSize: The largest allowed size is (32767,32767)");
        child.setMaximumSize(40000, 50000);
    }
    CHECK(child.maximumSize() == VSize(32767, 32767));
    {
        vtest::ExpectWarning warning("Negative sizes (-1,5) are not possible");
        child.setMaximumSize(-1, 5);
    }
    CHECK(child.maximumSize() == VSize(0, 5));
    // The maximum is now 0 by 5, but a widget is never narrower than 1, so the width stops at 1
    // and the height at 5.
    CHECK(child.size() == VSize(1, 5));
    child.setMaximumSize(32767, 32767);

    VWidget shrinking(&window);
    shrinking.setMaximumSize(50, 20);
    // From the initial 100 by 30 the new maximum cuts the child down to 50 by 20. Being cut down
    // is not a size that was asked for, so the explicit size flag stays clear.
    CHECK(shrinking.size() == VSize(50, 20));
    CHECK_FALSE(shrinking.testWState(VWidget::StateExplicitSize));

    shrinking.setFixedSize(33, 44);
    CHECK(shrinking.minimumSize() == VSize(33, 44));
    CHECK(shrinking.maximumSize() == VSize(33, 44));
    CHECK(shrinking.size() == VSize(33, 44));
    // With the minimum equal to the maximum there is only one possible size, and a resize is
    // pulled back to it.
    shrinking.resize(100, 100);
    CHECK(shrinking.size() == VSize(33, 44));
}

TEST_CASE("moving and resizing a child moves its native window")
{
    application();
    VWidget window;
    VWidget child(&window);
    child.setGeometry(10, 20, 70, 40);
    CHECK(child.geometry() == VRect(10, 20, 70, 40));
    RECT r;
    GetWindowRect(child.winId(), &r);
    // GetWindowRect gives screen coordinates, while the widget's geometry is relative to its
    // parent. The corner has to be converted to the parent's client area before the two can be
    // compared.
    POINT corner = {r.left, r.top};
    ScreenToClient(window.winId(), &corner);
    CHECK(corner.x == 10);
    CHECK(corner.y == 20);
    CHECK(r.right - r.left == 70);
    child.move(5, 6);
    CHECK(child.pos() == VPoint(5, 6));
    CHECK(child.size() == VSize(70, 40));
    // The child sits at (5, 6), so its point (1, 1) is (6, 7) in the parent.
    CHECK(child.mapToParent(VPoint(1, 1)) == VPoint(6, 7));
    CHECK(child.mapFromGlobal(child.mapToGlobal(VPoint(3, 4))) == VPoint(3, 4));
    child.adjustSize(); // no layout and no children: nothing happens
    CHECK(child.size() == VSize(70, 40));
    VWidget grandchild(&child);
    grandchild.setGeometry(5, 5, 10, 10);
    child.adjustSize();
    // The 10 by 10 grandchild at (5, 5) needs 15 pixels each way, and the same distance of 5 is
    // left free on the far side, which gives 20 by 20.
    CHECK(child.size() == VSize(20, 20));
}

TEST_CASE("a move or resize asked for inside the move handler is carried out after the handler")
{
    application();
    Probe window;
    window.show();
    settle();
    const VPoint target = window.pos() + VPoint(7, 9);
    bool inHandler = false;
    int moves = 0;
    window.onMove = [&] {
        // Only the first move makes requests. The moves that result from them come through here
        // too and must not ask again.
        if (++moves != 1)
            return;
        inHandler = true;
        window.move(target);
        window.resize(211, 133);
        inHandler = false;
    };
    window.move(window.pos() + VPoint(3, 3));
    // The handler has run once and has already asked for the target, yet the window is only where
    // the outer move put it. The requests are stored and not carried out in the middle of the
    // move.
    CHECK(moves == 1);
    CHECK(window.pos() != target);
    // The requests wait for the end of the message being handled: here the next one the loop dispatches.
    CHECK(vtest::waitUntil([&] {
        // WM_NULL does nothing in itself. It gives the loop a message to dispatch, at the end of
        // which the stored move and resize are carried out.
        PostMessageW(window.winId(), WM_NULL, 0, 0);
        application().processEvents();
        return window.pos() == target && window.size() == VSize(211, 133);
    }));
    CHECK_FALSE(inHandler);
    CHECK(moves >= 2);
}

TEST_CASE("closing windows: destructive close, refusals and the last window")
{
    application();
    Counter lastClosed;
    VObject::connect(&application(), SIGNAL(lastWindowClosed()), &lastClosed, SLOT(hit()));

    Probe* first = new Probe;
    Probe* second = new Probe(nullptr, "second", VWidget::FlagDestructiveClose);
    Probe* dialog = new Probe(nullptr, "dialog", VWidget::FlagDialog);
    first->show();
    second->show();
    dialog->show();
    bool secondDeleted = false;
    second->onDelete = [&](VWidget*) { secondDeleted = true; };

    first->onClose = [](VCloseEvent* e) { e->ignore(); };
    // The handler ignores the event, so close reports the refusal and the window stays on screen.
    CHECK_FALSE(first->close());
    CHECK(first->isVisible());

    // With no handler set the close is accepted, and the destructive flag then deletes the widget.
    // The pointer must not be used after this line.
    CHECK(second->close());
    CHECK(secondDeleted);
    // The first window is still open, so this was not the last one. The same holds after the
    // dialog is closed.
    CHECK(lastClosed.hits == 0);

    CHECK(dialog->close());
    CHECK_FALSE(dialog->isVisible());
    CHECK(lastClosed.hits == 0);

    // Without its handler the window accepts a close again. Nothing else is visible by then, so
    // this close is the one that sends the signal.
    first->onClose = nullptr;
    CHECK(first->close(false));
    CHECK_FALSE(first->isVisible());
    CHECK(lastClosed.hits == 1);

    // Neither of these has the destructive flag: closing only hid them, so the test has to delete
    // them.
    delete first;
    delete dialog;
    VObject::disconnect(&application(), SIGNAL(lastWindowClosed()), &lastClosed, SLOT(hit()));
}

TEST_CASE("a close handler that deletes or reparents the widget")
{
    application();
    SUBCASE("deleting it: close reports success and leaves the widget alone")
    {
        Probe* window = new Probe;
        window->show();
        // The pointer is captured by value, so the closure does not depend on the test's variable.
        // The widget disappears inside its own close call, which may no longer hide or delete it.
        window->onClose = [window](VCloseEvent*) { delete window; };
        CHECK(window->close());
    }
    SUBCASE("reparenting it and refusing: close reports the refusal")
    {
        VWidget host;
        Probe* window = new Probe;
        window->show();
        window->onClose = [&](VCloseEvent* e) {
            // The window turns into a child of host in the middle of being closed. The refusal
            // must still come back, and the new parent must be kept.
            window->reparent(&host, VPoint(0, 0));
            e->ignore();
        };
        CHECK_FALSE(window->close());
        CHECK(window->parentWidget() == &host);
        delete window;
    }
}

TEST_CASE("focus moves with setFocus and Tab through the window's chain, skipping what cannot take it")
{
    application();
    Probe window;
    // The chain follows the order of creation: p, q, hidden, r, disabled. The expected steps below
    // rest on this order.
    Probe p(&window, "p");
    Probe q(&window, "q");
    Probe hidden(&window, "hidden");
    Probe r(&window, "r");
    Probe disabled(&window, "disabled");
    for (Probe* w : {&p, &q, &hidden, &r, &disabled})
        w->setFocusPolicy(VWidget::StrongFocus);
    disabled.setEnabled(false);
    window.show();
    hidden.hide();
    window.setActiveWindow();
    // Windows does not have to activate the window at once. Until it is active no child can really
    // hold the focus, so the rest of the test depends on this wait.
    REQUIRE(vtest::waitUntil([&] {
        settle();
        return VApplication::activeWindow() == &window;
    }));

    EventLog log;
    log.watch(&p);
    log.watch(&q);
    q.setFocus();
    CHECK(q.hasFocus());
    CHECK(VApplication::focusWidget() == &q);
    CHECK(window.focusWidget() == &q);
    CHECK(log.count(VEvent::FocusIn, &q) == 1);

    // The step from q passes over the hidden widget and lands on r. The next one passes over the
    // disabled widget and wraps round to p, and one step back wraps round to r again.
    CHECK(window.focusNextPrevChild(true));
    CHECK(r.hasFocus());
    CHECK(log.count(VEvent::FocusOut, &q) == 1);
    CHECK(window.focusNextPrevChild(true));
    CHECK(p.hasFocus());
    CHECK(window.focusNextPrevChild(false));
    CHECK(r.hasFocus());

    // Each subcase begins with the focus on r, where the steps above left it.
    SUBCASE("Tab and Shift+Tab as key messages")
    {
        vtest::keyClick(r.winId(), VK_TAB);
        settle();
        CHECK(p.hasFocus());
        vtest::keyClick(p.winId(), VK_TAB, vtest::ShiftModifier);
        settle();
        CHECK(r.hasFocus());
    }
    SUBCASE("setTabOrder puts a widget right after another")
    {
        // This moves p from the front to the place after r: q, hidden, r, p, disabled. One step
        // back from p then reaches r.
        VWidget::setTabOrder(&r, &p);
        p.setFocus();
        CHECK(window.focusNextPrevChild(false));
        CHECK(r.hasFocus());
    }
    SUBCASE("hiding the focus widget moves the focus on")
    {
        // A hidden widget cannot keep the focus. The next one that can take it is p, since the
        // widget after r is disabled and the chain wraps round.
        r.hide();
        CHECK(p.hasFocus());
    }
    SUBCASE("disabling the focus widget moves the focus on")
    {
        r.setEnabled(false);
        CHECK(p.hasFocus());
    }
}

TEST_CASE("focus in an inactive window, proxies and deletion of the focus widget")
{
    application();
    VWidget active;
    VWidget inactive;
    VWidget a(&active);
    Probe* b = new Probe(&active);
    VWidget c(&inactive);
    // The cast gives the three pointers one common type, which the list in the loop needs.
    for (VWidget* w : {&a, static_cast<VWidget*>(b), &c})
        w->setFocusPolicy(VWidget::StrongFocus);
    inactive.show();
    active.show();
    REQUIRE(vtest::waitUntil([&] {
        settle();
        if (VApplication::activeWindow() == &active)
            return true;
        // The request is repeated on every round until the window is active, because a single one
        // may have no effect.
        active.setActiveWindow();
        return false;
    }));

    EventLog log(&c);
    // In an inactive window this only records which child is to have the focus there. The
    // application's focus stays where it is and the child gets no event.
    c.setFocus();
    CHECK(inactive.focusWidget() == &c);
    CHECK_FALSE(c.hasFocus());
    CHECK(log.entries.empty());

    // A widget cannot stand in for itself. The attempt at b below is refused for the same reason:
    // a already points to b, and the two together would form an endless loop.
    a.setFocusProxy(&a);
    CHECK(a.focusProxy() == nullptr);
    a.setFocusProxy(b);
    b->setFocusProxy(&a);
    CHECK(b->focusProxy() == nullptr);
    a.setFocus();
    CHECK(b->hasFocus());
    // The focus is really on b, but a widget with a proxy answers for the proxy, so both report
    // that they have it.
    CHECK(a.hasFocus());

    EventLog outs(b);
    // Deleting the proxy does three things: b gets one focus-out, the application is left without
    // a focus widget, and a loses both the proxy and its focus policy.
    delete b;
    CHECK(outs.count(VEvent::FocusOut) == 1);
    CHECK(VApplication::focusWidget() == nullptr);
    CHECK(a.focusProxy() == nullptr);
    CHECK(a.focusPolicy() == VWidget::NoFocus);
}

TEST_CASE("a focus-out handler that deletes the widget taking the focus")
{
    application();
    VWidget window;
    Probe* from = new Probe(&window);
    Probe* to = new Probe(&window);
    from->setFocusPolicy(VWidget::StrongFocus);
    to->setFocusPolicy(VWidget::StrongFocus);
    window.show();
    window.setActiveWindow();
    REQUIRE(vtest::waitUntil([&] {
        settle();
        return VApplication::activeWindow() == &window;
    }));
    from->setFocus();
    REQUIRE(from->hasFocus());
    // The widget that is about to receive the focus is deleted while its own setFocus call is
    // still running. That call has to find this out before it records the widget as the holder of
    // the focus.
    from->onFocusOut = [&] { delete to; };
    to->setFocus();
    // Only the old address is compared, and the deleted widget is not used.
    CHECK(VApplication::focusWidget() != to);
}

TEST_CASE("key presses a child ignores travel up to its window")
{
    application();
    Probe window;
    Probe child(&window);
    Probe grandchild(&child);
    VKeyEvent press(VEvent::KeyPress, 'A', 'a', 0, VString("a"));
    // The press goes straight to the innermost widget, past the application. Each Probe notes it
    // and ignores it, so the same event object climbs to the window and every level ends up with
    // exactly one key.
    grandchild.event(&press);
    CHECK(grandchild.keys.size() == 1);
    CHECK(child.keys.size() == 1);
    CHECK(window.keys.size() == 1);
}

TEST_CASE("event types without a handler are not handled")
{
    application();
    VWidget w;
    for (int type : {15, 16, 20, 21, 30, 32, 34, 39, 59, 64, 69, 72, 999}) {
        VEvent e(type);
        // Adds the type to the message of a failed check, which would otherwise not say which
        // round of the loop it came from.
        CAPTURE(type);
        CHECK_FALSE(w.event(&e));
    }
    // Types in the user range count as handled even when the widget does nothing special with
    // them, in contrast to the types in the loop.
    VEvent custom(VEvent::User + 5);
    CHECK(w.event(&custom));
}

TEST_CASE("captions set the window text and send one caption event")
{
    application();
    VWidget window;
    EventLog log(&window);
    window.setCaption(VString("Document 1"));
    // The text is the same as before, so the second call must not send another event.
    window.setCaption(VString("Document 1"));
    CHECK(log.count(VEvent::CaptionChange) == 1);
    wchar_t text[32] = {};
    GetWindowTextW(window.winId(), text, 32);
    CHECK(std::wstring(text) == L"Document 1");
    CHECK(window.caption() == VString("Document 1"));
    window.setIconText(VString("doc"));
    CHECK(window.iconText() == VString("doc"));
}

TEST_CASE("the micro focus hint and the widget's metrics")
{
    application();
    VWidget window;
    VWidget child(&window);
    child.resize(101, 20);
    // With a width of 101 and a height of 20 the default is a line one pixel wide in the middle
    // column, x = 50, from y = 0 to y = 19. Both corner points belong to the rectangle.
    CHECK(child.microFocusHint() == VRect(VPoint(50, 0), VPoint(50, 19)));
    child.setMicroFocusHint(3, 4, 5, 6, false);
    CHECK(child.microFocusHint() == VRect(3, 4, 5, 6));
    Probe probe(&window);
    probe.resize(64, 48);
    CHECK(probe.metric(VPaintDevice::MetricWidth) == 64);
    CHECK(probe.metric(VPaintDevice::MetricHeight) == 48);
    CHECK(probe.metric(VPaintDevice::MetricDepth) > 0);
    // Created only now, so that the valid queries above run without an expected warning. The
    // unknown metric must give this warning and the value 0.
    vtest::ExpectWarning warning("VWidget::metric: Invalid metric command");
    CHECK(probe.metric(9) == 0);
}

TEST_CASE("a window icon is opaque without a mask and transparent where its mask is clear")
{
    application();
    VWidget window;
    // The icon's AND plane, one 16-pixel row: a set bit lets the screen through.
    const auto andRow = [&window](int row) {
        // The icon is fetched from the window by message, so the check covers what Windows is
        // really given. The window goes on owning it, and it is not destroyed here.
        const auto icon = reinterpret_cast<HICON>(SendMessageW(window.winId(), WM_GETICON, ICON_BIG, 0));
        ICONINFO info = {};
        // GetIconInfo makes new bitmaps for the caller, which is why both are deleted below. The
        // colour bitmap can be missing, so it is tested first.
        REQUIRE(GetIconInfo(icon, &info));
        // A row of 16 pixels at one bit each takes 2 bytes, and there are 16 rows.
        uchar bits[16 * 2] = {};
        GetBitmapBits(info.hbmMask, sizeof(bits), bits);
        DeleteObject(info.hbmMask);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        // The first byte holds the left eight pixels and goes into the high half: the bytes 00 and
        // ff give 0x00ff, which is transparent on the right.
        return (bits[row * 2] << 8) | bits[row * 2 + 1];
    };
    VPixmap picture(16, 16);
    picture.fill(VColor(255, 0, 0));
    window.setIcon(picture);
    // A picture without a mask is opaque everywhere, so no bit is set in the first or the last
    // row.
    CHECK(andRow(0) == 0x0000);
    CHECK(andRow(15) == 0x0000);

    uchar leftHalf[16 * 2];
    for (int i = 0; i < 16 * 2; i += 2) {
        // In the mask a set bit means opaque, so the left eight pixels of each row are kept. The
        // icon's plane has the opposite sense, and the expected row is therefore 0x00ff and not
        // 0xff00.
        leftHalf[i] = 0xff;
        leftHalf[i + 1] = 0x00;
    }
    picture.setMask(VBitmap(16, 16, leftHalf));
    window.setIcon(picture);
    CHECK(andRow(0) == 0x00ff);
    CHECK(andRow(15) == 0x00ff);
}

TEST_CASE("a window mask is placed on the client area; an empty mask shows nothing and clearing shows it all")
{
    application();
    VWidget window;
    window.setGeometry(100, 100, 80, 60);
    const HWND w = window.winId();
    // Windows measures a window region from the corner of the frame, while the mask is given
    // relative to the client area. These two offsets are the difference between them.
    const int left = window.geometry().left() - window.frameGeometry().left();
    const int top = window.geometry().top() - window.frameGeometry().top();

    window.setMask(VRegion(VRect(0, 0, 10, 20)));
    // GetWindowRgn copies into a region that must already exist, so an empty one is made first. It
    // belongs to the test and is deleted at the end.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    REQUIRE(GetWindowRgn(w, shape) == SIMPLEREGION);
    RECT box = {};
    GetRgnBox(shape, &box);
    CHECK(box.left == left);
    CHECK(box.top == top);
    // The right and bottom edges of a RECT lie just outside the area, so a mask 10 wide ends at
    // left + 10.
    CHECK(box.right == left + 10);
    CHECK(box.bottom == top + 20);

    // An empty region is still a region: the window has a shape, but one without any pixels. A
    // null bitmap must lead to the same result.
    window.setMask(VRegion());
    CHECK(GetWindowRgn(w, shape) == NULLREGION);
    window.setMask(VBitmap());
    CHECK(GetWindowRgn(w, shape) == NULLREGION);

    window.clearMask();
    // ERROR is the answer for a window that has no region at all, so here it is the wanted result
    // and means that the whole window shows.
    CHECK(GetWindowRgn(w, shape) == ERROR);
    DeleteObject(shape);
}

TEST_CASE("full screen and back restores the frame, the size and the flags")
{
    application();
    VWidget window(nullptr, "window", VWidget::FlagDestructiveClose);
    window.setGeometry(120, 110, 300, 200);
    window.show();
    // The position and size to compare with later are only taken once the window is really on the
    // screen.
    REQUIRE(vtest::waitUntil([&] { return vtest::shownOnScreen(window.winId()); }));
    const VPoint position = window.pos();
    const VSize size = window.size();
    window.showFullScreen();
    settle();
    CHECK(window.size() == VApplication::desktop()->size());
    window.showNormal();
    // The window manager may place the new window in more than one step: wait for it to settle.
    INFO("first at ", position.x(), ",", position.y(), "; now at ", window.pos().x(), ",", window.pos().y());
    CHECK(vtest::waitUntil([&] {
        settle();
        return window.pos() == position && window.size() == size;
    }));
    // The flag given to the constructor must survive both changes of the window.
    CHECK(window.testWFlags(VWidget::FlagDestructiveClose));
    // A second round shows that the way back left the widget in a state from which full screen
    // works again.
    window.showFullScreen();
    settle();
    CHECK(window.size() == VApplication::desktop()->size());
    window.showNormal();
}

TEST_CASE("reparenting a shown child into a shown window with show false leaves it hidden")
{
    application();
    VWidget from;
    VWidget to;
    // Made before its parent is shown, so it appears together with it and is visible when it is
    // moved.
    VWidget* child = new VWidget(&from);
    from.show();
    to.show();
    REQUIRE(child->isVisible());
    HWND old = child->winId();
    // Reparenting gives the child a new native window and destroys the old one, so handles taken
    // before this call are no longer valid.
    child->reparent(&to, VPoint(4, 5), false);
    CHECK(child->parentWidget() == &to);
    CHECK_FALSE(IsWindow(old));
    CHECK(GetParent(child->winId()) == to.winId());
    CHECK_FALSE(child->isVisible());
    // The new parent is already on screen. The child therefore needs the explicit mark, or the
    // next time that window is shown the child would appear with it.
    CHECK(child->testWState(VWidget::StateExplicitlyHidden));
    CHECK(child->pos() == VPoint(4, 5));
    CHECK(VWidget::find(child->winId()) == child);
}

TEST_CASE("the widget meta-object lists its slots, properties and enumerations")
{
    VMetaObject* meta = VWidget::staticMetaObject();
    CHECK(std::string(meta->className()) == "VWidget");
    CHECK(std::string(meta->superClassName()) == "VObject");
    // The counts and the positions used below are fixed values: adding, removing or reordering
    // slots or properties of VWidget means changing them here as well.
    CHECK(meta->numSlots() == 35);
    CHECK(meta->numSignals() == 0);
    CHECK(meta->numProperties() == 52);
    CHECK(meta->numEnumerators() == 3);
    CHECK(std::string(meta->slotAt(25)->name) == "close()");
    CHECK(meta->slot("close()") == meta->slotAt(25));
    CHECK(meta->slot("close(bool)") == nullptr);
    CHECK(std::string(meta->propertyAt(43)->name) == "visibleToTLW");

    application();
    VWidget parent;
    VWidget window(&parent);
    const VMetaProperty* visible = meta->property("visible");
    const VMetaProperty* visibleToTLW = meta->property("visibleToTLW");
    // The two variables start out different, so the comparison below cannot succeed if neither of
    // the reads stores anything.
    bool a = true;
    bool b = false;
    REQUIRE(visible->read(&window, &a));
    REQUIRE(visibleToTLW->read(&window, &b));
    CHECK(a == b);
    VSize size(17, 19);
    REQUIRE(meta->property("size")->write(&window, size));
    CHECK(window.size() == size);
}

TEST_CASE("an immediate repaint sends one paint event for a non-empty rectangle of a shown widget")
{
    application();
    VWidget window;
    VWidget child(&window);
    EventLog log(&child);
    // The window has not been shown yet, so there is nothing to paint on and no event may be sent.
    child.repaint(0, 0, 10, 10, false);
    CHECK(log.count(VEvent::Paint) == 0); // not shown yet
    window.show();
    settle();
    // Showing the window causes paint events of its own, which must not be counted with those of
    // the repaint calls below.
    log.clear();
    // This rectangle has no width and the next one no height. Either is enough to make it empty.
    child.repaint(0, 0, 0, 10, false);
    child.repaint(VRect(0, 0, 10, 0), true);
    CHECK(log.count(VEvent::Paint) == 0);
    child.repaint(2, 3, 10, 10, false);
    CHECK(log.count(VEvent::Paint) == 1);
    child.setUpdatesEnabled(false);
    child.repaint(false);
    // Still the one event from before: a repaint is dropped while updates are disabled.
    CHECK(log.count(VEvent::Paint) == 1);
}

TEST_CASE("accepting drops registers one drop target, which goes with the widget")
{
    application();
    // The variables are static so that the functions below can use them without capturing
    // anything.
    static int registered = 0;
    static int revoked = 0;
    static int target = 0;
    // Static variables keep their values if the test case runs more than once, so they are reset
    // here.
    registered = revoked = 0;
    // The table of calls is shared by the whole program. It is saved here and put back at the end,
    // so that later tests do not get these counting functions.
    const VUpwardCalls saved = velto_upward;
    velto_upward.registerDropTarget = [](VWidget*) {
        ++registered;
        // The address is used only as a recognisable value: revoke has to hand back the same
        // pointer, and it is never followed.
        return reinterpret_cast<VOleDropTarget*>(&target);
    };
    velto_upward.revokeDropTarget = [](VWidget*, VOleDropTarget* t) {
        CHECK(t == reinterpret_cast<VOleDropTarget*>(&target));
        ++revoked;
    };
    VWidget* window = new VWidget;
    CHECK_FALSE(window->acceptDrops());
    window->setAcceptDrops(true);
    // Drops are already accepted, so this must not register a second target.
    window->setAcceptDrops(true);
    CHECK(registered == 1);
    CHECK(window->acceptDrops());
    window->setAcceptDrops(false);
    CHECK(revoked == 1);
    CHECK_FALSE(window->acceptDrops());
    window->setAcceptDrops(true);
    // The widget still accepts drops when it is deleted, and its destructor has to revoke the
    // target. That makes two of each.
    delete window;
    CHECK(registered == 2);
    CHECK(revoked == 2);
    velto_upward = saved;
}

TEST_CASE("setting a widget's own cursor, background pixmap or icon again from itself keeps it")
{
    application();
    VWidget window;
    VWidget child(&window);
    child.setCursor(VCursor(CrossCursor));
    child.setCursor(child.cursor());
    CHECK(child.cursor().shape() == CrossCursor);
    VWidget grandchild(&child);
    CHECK(grandchild.cursor().shape() == CrossCursor);
    // Without its own cursor the child goes back to the one from the window, and so does the
    // grandchild, which took its cursor from the child.
    child.unsetCursor();
    CHECK(grandchild.cursor().shape() == ArrowCursor);
    window.unsetCursor(); // a window keeps its cursor
    window.setCursor(VCursor(IbeamCursor));
    window.unsetCursor();
    CHECK(window.cursor().shape() == IbeamCursor);

    VPixmap tile(8, 6);
    tile.fill(VColor(0, 128, 255));
    child.setBackgroundPixmap(tile);
    // The argument is the very pixmap the widget already holds. The setter must take hold of it
    // before letting go of the old one, or it would read a deleted object. The same holds for the
    // icon below.
    child.setBackgroundPixmap(*child.backgroundPixmap());
    REQUIRE(child.backgroundPixmap());
    CHECK(child.backgroundPixmap()->width() == 8);
    CHECK(child.backgroundMode() == VWidget::FixedPixmap);
    child.setBackgroundMode(VWidget::NoBackground);
    CHECK(child.backgroundMode() == VWidget::NoBackground);
    // In this mode the widget returns a pointer to a null pixmap and not a null pointer, so a
    // caller has to test both.
    REQUIRE(child.backgroundPixmap());
    CHECK(child.backgroundPixmap()->isNull());

    EventLog log(&window);
    window.setIcon(tile);
    window.setIcon(*window.icon());
    REQUIRE(window.icon());
    CHECK(window.icon()->height() == 6);
    CHECK(SendMessageW(window.winId(), WM_GETICON, ICON_BIG, 0) != 0);
    // A null pixmap removes the icon, both from the widget and from the native window.
    window.setIcon(VPixmap());
    CHECK(window.icon() == nullptr);
    CHECK(SendMessageW(window.winId(), WM_GETICON, ICON_BIG, 0) == 0);
    // One event for each of the three setIcon calls, including the one that sets the same icon
    // again and the one that removes it.
    CHECK(log.count(VEvent::IconChange) == 3);
}

TEST_CASE("a modal window leaves modality when hidden, also after it was minimised, and when reparented")
{
    application();
    VWidget* modal = new VWidget(nullptr, "modal", VWidget::FlagModal);
    // Only the modal flag was given; the dialog flag is added to it.
    CHECK(modal->testWFlags(VWidget::FlagDialog));
    modal->show();
    CHECK(VApplication::activeModalWidget() == modal);
    modal->showMinimized();
    settle();
    // The window is minimised at this moment, but it must still be taken off the list of modal
    // windows. Otherwise it would go on blocking the others while out of sight.
    modal->hide();
    CHECK(VApplication::activeModalWidget() == nullptr);

    modal->show();
    CHECK(VApplication::activeModalWidget() == modal);
    // The new flags no longer include the modal one, so the window must leave modality although it
    // was never hidden by the caller.
    modal->reparent(nullptr, VWidget::FlagTopLevel, VPoint(10, 10));
    CHECK(VApplication::activeModalWidget() == nullptr);
    delete modal;
}

TEST_CASE("a focus widget moved into another window loses the focus with one focus-out")
{
    application();
    VWidget window;
    VWidget* panel = new VWidget(&window);
    VWidget* field = new VWidget(panel);
    field->setFocusPolicy(VWidget::StrongFocus);
    window.show();
    REQUIRE(vtest::waitUntil([&] {
        settle();
        if (VApplication::activeWindow() == &window)
            return true;
        window.setActiveWindow();
        return false;
    }));
    field->setFocus();
    REQUIRE(VApplication::focusWidget() == field);

    EventLog outs(field);
    // The panel becomes a window of its own and takes the field along. The field held the focus in
    // the old window and must give it up exactly once.
    panel->reparent(nullptr, VPoint(30, 30));
    CHECK(VApplication::focusWidget() != field);
    CHECK(outs.count(VEvent::FocusOut) == 1);
    delete panel;
}

TEST_CASE("reparenting keeps the tab order of the widgets that move, and dialogs owned rather than embedded")
{
    application();
    VWidget window;
    VWidget* panel = new VWidget(&window);
    VWidget* field = new VWidget(panel);
    field->setFocusPolicy(VWidget::StrongFocus);
    // For the widget tree this dialog is a child of the panel, but it is a top-level window for
    // Windows.
    VWidget* dialog = new VWidget(panel, "dialog", VWidget::FlagTopLevel | VWidget::FlagDialog);
    CHECK(window.focusData()->focusWidgets.containsRef(field));

    panel->reparent(nullptr, VPoint(30, 30));
    CHECK(panel->isTopLevel());
    // Each window keeps its own chain. The field has to leave the old one, where it would
    // otherwise be reached by Tab, and enter that of the panel.
    CHECK_FALSE(window.focusData()->focusWidgets.containsRef(field));
    CHECK(panel->focusData()->focusWidgets.containsRef(field));
    CHECK(GetParent(field->winId()) == panel->winId());
    // The dialog must follow the panel's new native window as its owner, but must not be embedded
    // in it, so its real parent is still the desktop.
    CHECK(GetWindow(dialog->winId(), GW_OWNER) == panel->winId());
    // GetParent would return the owner for such a window, so GetAncestor is used to ask for the
    // real parent.
    CHECK(GetAncestor(dialog->winId(), GA_PARENT) == GetDesktopWindow());
    delete panel;
}

TEST_CASE("a palette whose background brush has a pattern gives the widget a background pixmap")
{
    application();
    VWidget window;
    VPixmap pattern(4, 4);
    pattern.fill(VColor(255, 255, 0));
    VPalette palette = window.palette().copy();
    // The brush goes into all three groups, so the result does not depend on which of them the
    // window is using at the moment.
    for (VPalette::ColorGroup group : {VPalette::Active, VPalette::Inactive, VPalette::Disabled})
        palette.setBrush(group, VColorGroup::Background, VBrush(VColor(255, 255, 0), pattern));
    window.setPalette(palette);
    REQUIRE(window.backgroundPixmap());
    CHECK(window.backgroundPixmap()->width() == 4);
    window.setBackgroundMode(VWidget::PaletteBase);
    // The pixmap came from the palette's Background brush. With the base colour as background it
    // no longer applies and the pointer is null.
    CHECK(window.backgroundPixmap() == nullptr);
    CHECK(window.backgroundColor() == window.colorGroup().base());
}

// Windows 95 and 98 take captions in the ANSI code page.
VTEST_CHILD("caption on Windows 98")
{
    // This has to be in force before the application object is made, which is why the check runs
    // in a child process with an application of its own.
    const vtest::WindowsVersionOverride windows98(3);
    int argc = 0;
    VApplication app(argc, nullptr);
    VWidget window;
    // The second and fourth characters lie outside ASCII, so a caption that is not converted to
    // the local encoding would not match.
    const VChar text[] = {VChar(ushort('D')), VChar(ushort(0xe9)), VChar(ushort('j')), VChar(ushort(0xe0))};
    window.setCaption(VString(text, 4));
    char caption[16] = {};
    GetWindowTextA(window.winId(), caption, sizeof(caption));
    // The expected bytes come from the same code page as the window text, so the check does not
    // depend on one particular code page.
    const VCString expected = window.caption().toLocal8Bit();
    // Both conditions must hold for exit code 0: the same bytes in the window, and a stored
    // caption that still has its four characters.
    return std::strcmp(caption, expected.data()) == 0 && window.caption().length() == 4 ? 0 : 1;
}

TEST_CASE("on Windows 98 a caption reaches the window in the local 8-bit encoding")
{
    CHECK(vtest::runChild("caption on Windows 98").exitCode == 0);
}

TEST_CASE("a close request from Windows deletes a window with the destructive flag, as the last window")
{
    application();
    Counter lastClosed;
    VObject::connect(&application(), SIGNAL(lastWindowClosed()), &lastClosed, SLOT(hit()));
    Probe* window = new Probe(nullptr, "window", VWidget::FlagDestructiveClose);
    bool deleted = false;
    window->onDelete = [&](VWidget*) { deleted = true; };
    window->show();
    settle();
    // Taken before the close, because the widget is deleted by it and cannot be asked afterwards.
    HWND handle = window->winId();
    // This takes the route of a user's close, through the window procedure and not through a call
    // of close().
    SendMessageW(handle, WM_CLOSE, 0, 0);
    settle();
    CHECK(deleted);
    CHECK_FALSE(IsWindow(handle));
    CHECK(lastClosed.hits == 1);
    VObject::disconnect(&application(), SIGNAL(lastWindowClosed()), &lastClosed, SLOT(hit()));
}

TEST_CASE("handlers that delete the widget during a move or a change of enabled state")
{
    application();
    SUBCASE("a child's move handler deletes it")
    {
        VWidget window;
        Probe* child = new Probe(&window);
        window.show();
        settle();
        bool deleted = false;
        child->onDelete = [&](VWidget*) { deleted = true; };
        // The child is deleted while its own move call is still running, so that call must not use
        // it once the handler returns.
        child->onMove = [&] { delete child; };
        child->move(20, 20);
        CHECK(deleted);
        CHECK(window.childCount() == 0);
    }
    SUBCASE("a child's enabled handler deletes the window")
    {
        Probe* window = new Probe;
        Probe* child = new Probe(window);
        // A second child gives the window something left to do after the first one's handler. The
        // loop over the children must stop there, since the window itself is gone.
        new VWidget(window);
        bool deleted = false;
        window->onDelete = [&](VWidget*) { deleted = true; };
        child->onEnabledChange = [&] { delete window; };
        window->setEnabled(false);
        CHECK(deleted);
    }
}

TEST_CASE("a widget whose window cannot be made has no geometry and stays uncreated")
{
    application();
    VWidget* parent = new VWidget;
    HWND gone = parent->winId();
    // The native window is destroyed behind the widget's back. The parent then holds a handle that
    // is no longer valid, and no child window can be made in it.
    DestroyWindow(gone);
    REQUIRE_FALSE(IsWindow(gone));
    VWidget* child = new VWidget(parent);
    CHECK(child->winId() == nullptr);
    CHECK_FALSE(child->testWState(VWidget::StateCreated));
    // Without a native window the child does not get the usual 100 by 30.
    CHECK(child->size() == VSize(0, 0));
    // Deleting must also work for a widget that never had a window and for one whose window is
    // already gone.
    delete child;
    delete parent;
}

TEST_CASE("a window's focus chain wraps around in both directions")
{
    application();
    VWidget window;
    VWidget a(&window);
    VWidget b(&window);
    VWidget c(&window);
    // This chain is separate from the one the window keeps, so its contents and position are set
    // entirely by the test.
    VFocusData chain;
    for (VWidget* w : {&a, &b, &c})
        chain.focusWidgets.append(w);
    // The position starts at the last entry, c. home reports it without moving, next wraps round
    // to a, and the two steps back wrap round to c and then reach b.
    chain.it.toLast();
    CHECK(chain.home() == &c);
    CHECK(chain.next() == &a);
    CHECK(chain.prev() == &c);
    CHECK(chain.prev() == &b);
    chain.focusWidgets.removeRef(&c);
    CHECK(chain.count() == 2);
}
