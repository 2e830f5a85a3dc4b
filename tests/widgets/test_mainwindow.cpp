/*
 * Exercises a main window's tool bar docks through simulated mouse and key input, and reads the
 * outcome back as widget geometry, signals, menu texts and grabbed pixels. Each test builds its
 * own Window fixture, adds tool bars of known size before or after showing it, and then acts on
 * them by calls or by mouse. Layout runs from posted events, so a result is polled for or read
 * after settle(), and reading it straight after a move can give the old place. Popup menus run
 * their own event loop, so a MenuAnswer has to exist before the press that opens one. Tool bars
 * are children of the window, which is why the tests create them with new and seldom delete them.
 */
#include <vapplication.h>
#include <vbuttongroup.h>
#include <vcursor.h>
#include <vlabel.h>
#include <vguardedptr.h>
#include <vmainwindow.h>
#include <vmenubar.h>
#include <vobjectlist.h>
#include <vpalette.h>
#include <vpopupmenu.h>
#include <vscrollview.h>
#include <vstatusbar.h>
#include <vtimer.h>
#include <vtoolbar.h>
#include <vtoolbutton.h>
#include <vtooltip.h>

#include "vsignalrecorder.h"
#include "vtest.h"
#include "vtooltip_p.h"

#include <doctest.h>

#include <windows.h>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <string>
#include <memory>
#include <vector>

namespace {

// Margins of 2 and the 9-pixel handle zone around a tool bar's contents.
constexpr int ToolBarFrame = 2 + 9 + 2;
// Together with the frame of 13 this fixes the numbers used below: a horizontal bar made for
// length 100 holds content of 87 by 20.
constexpr int ContentHeight = 20;
// The 4 is the margin of 2 on both sides across the bar; the handle zone adds nothing in this
// direction, so a line is 24 high.
constexpr int LineHeight = ContentHeight + 4;

// A tool bar whose size hint is \a length along by 24 across, from one fixed-size child.
VToolBar* makeBar(VMainWindow* window, int length, const char* name, const char* label = nullptr)
{
    auto* bar = new VToolBar(window, name);
    auto* content = new VWidget(bar, "content");
    // The frame is taken off so that the whole bar, not its content, has the requested length: 100
    // - 13 = 87. The length therefore has to be larger than 13.
    content->setFixedSize(length - ToolBarFrame, ContentHeight);
    // A bar without a label is left out of the dock menu, which the dock menu test relies on.
    if (label)
        bar->setLabel(label);
    return bar;
}

// The application comes before any widget.
struct WithApplication {
    // Being a base class, this is constructed before the members of the struct that derives from
    // it, so the application exists by the time Window builds its VMainWindow member.
    WithApplication() { vtest::application(); }
};

// A main window with a central widget at a known client size, shown and laid out.
struct Window : WithApplication {
    // Held by value, so the end of a test destroys the window together with the children it still
    // owns.
    VMainWindow window;
    // Not updated when a test deletes or replaces the central widget, so it must not be used after
    // such a step.
    VWidget* central;

    explicit Window(int w = 400, int h = 300) : window(nullptr, "main")
    {
        central = new VWidget(&window, "central");
        window.setCentralWidget(central);
        window.setGeometry(80, 80, w, h);
    }
    void show()
    {
        window.show();
        // The wait pumps events until the window is up; the fixed rounds in settle() then cover
        // the layout work that showing it leaves behind.
        CHECK(vtest::waitUntil([&] { return window.isVisible(); }));
        settle();
    }
    // Lets the posted layout hints and geometry changes run.
    void settle()
    {
        // Handling one round of events can post more, such as a geometry change that follows a
        // layout hint, so one round is not enough.
        for (int i = 0; i < 3; ++i)
            vtest::processEvents();
    }
    // Window coordinates of a point of \a widget.
    VPoint inWindow(VWidget* widget, const VPoint& p) const { return window.mapFromGlobal(widget->mapToGlobal(p)); }
};

// Where \a bar is once the layout has placed it at \a r, or where it is after waiting for that in vain.
VRect placement(VToolBar* bar, const VRect& r)
{
    // The result of the wait is dropped on purpose of reporting: the caller compares the returned
    // rectangle itself, so a timeout shows where the bar really ended up.
    vtest::waitUntil([&] { return bar->geometry() == r; }, 2000);
    return bar->geometry();
}
std::string describe(const VRect& r)
{
    // Four ints of at most 11 characters, 9 characters of punctuation and the terminator come to
    // 54, so the text fits.
    char text[64];
    snprintf(text, sizeof text, "(%d, %d, %d x %d)", r.x(), r.y(), r.width(), r.height());
    return text;
}
// The expected rectangle is evaluated once, before the wait. An argument such as a->y() is thus
// read from the layout as it was at that moment and does not follow later changes.
#define CHECK_PLACED(bar, r)                                                                                           \
    do {                                                                                                               \
        const VRect expected = (r);                                                                                    \
        const VRect got = placement(bar, expected);                                                                    \
        INFO("placed at ", describe(got), ", expected ", describe(expected));                                          \
        CHECK(got == expected);                                                                                        \
    } while (false)

// Drags \a bar by its handle to window point \a to, in a few steps, and lets go there.
void drag(Window& w, VToolBar* bar, const VPoint& to, const std::function<void()>& midway = {})
{
    // Lies in the handle zone of a horizontal bar and of a vertical one, so a bar in a side dock
    // can be dragged with the same grip.
    const VPoint grip(5, 5);
    vtest::mousePress(bar->winId(), vtest::LeftButton, grip.x(), grip.y());
    const VPoint from = w.inWindow(bar, grip);
    constexpr int Steps = 6;
    for (int i = 1; i <= Steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target. From (105,
        // 6) to (8, 150), step 1 is (105 - 16, 6 + 24) = (89, 30) and step 6 is (8, 150).
        const VPoint at = from + VPoint((to.x() - from.x()) * i / Steps, (to.y() - from.y()) * i / Steps);
        // Mouse positions are sent relative to the bar, and with opaque moving the bar itself
        // travels during the drag. Mapping again at each step keeps the path fixed in window
        // coordinates.
        const VPoint local = bar->mapFromGlobal(w.window.mapToGlobal(at));
        vtest::mouseMove(bar->winId(), local.x(), local.y(), 0);
    }
    // Runs with the button still down, the only time the band, the forbidden cursor or an opaque
    // move in progress can be observed.
    if (midway)
        midway();
    // Mapped afresh because midway may have processed events and so moved the bar since the last
    // step.
    const VPoint local = bar->mapFromGlobal(w.window.mapToGlobal(to));
    vtest::mouseRelease(bar->winId(), vtest::LeftButton, local.x(), local.y());
    w.settle();
}

// Answers the popup menu that opens next, from the event loop that runs it: highlights the item \a choice (none
// when null) and presses \a keys.
class MenuAnswer : public VObject {
    V_OBJECT(MenuAnswer, VObject)
public:
    // The choice is kept as a pointer, not copied, so the string has to outlive this object; the
    // callers pass literals.
    explicit MenuAnswer(std::vector<int> keys, const char* choice = nullptr) : m_keys(std::move(keys)), m_choice(choice)
    {
        connect(&m_timer, SIGNAL(timeout()), this, SLOT(poll()));
        // The timer repeats, and its timeouts are also delivered by the menu's own event loop.
        // That is how the answer gets in while the press that opened the menu has not yet
        // returned.
        m_timer.start(20);
    }
    bool answered = false;
    // Item texts in menu order, filled whether or not there is a choice. A separator shows up as
    // VString().
    std::vector<VString> texts;

    void poll()
    {
        // The popup found may be some other widget; the inherits() test below decides whether it
        // is treated as a menu. Until a visible menu is there, each timeout just returns and the
        // next one tries again.
        auto* menu = static_cast<VPopupMenu*>(VApplication::activePopupWidget());
        if (answered || !menu || !menu->inherits("VPopupMenu") || !menu->isVisible())
            return;
        // Set before any key is sent, because a key can run further events and let the timer fire
        // again; a second pass would record the texts twice and repeat the keys.
        answered = true;
        for (uint i = 0; i < menu->count(); ++i) {
            texts.push_back(menu->text(menu->idAt(int(i))));
            // The comparison is with the full text, ampersand included, so a choice has to be
            // written as "&Left". The item is activated by its index, while its text is looked up
            // through its id.
            if (m_choice && texts.back() == m_choice)
                menu->setActiveItem(int(i));
        }
        // Sent only after the loop, since a key such as Return closes the menu and its items must
        // have been read by then.
        for (int key : m_keys)
            vtest::keyClick(menu->winId(), key);
    }

private:
    std::vector<int> m_keys;
    const char* m_choice;
    VTimer m_timer;
};

// clang-format off
V_META_OBJECT(MenuAnswer, V_SLOT(poll, ()))
// clang-format on

// Records which tool bars the window's moving signals name.
class MoveWatcher : public VObject {
    V_OBJECT(MoveWatcher, VObject)
public:
    explicit MoveWatcher(VMainWindow* window)
    {
        // Only signals sent after construction are recorded, so a test creates the watcher once
        // its setup moves are done.
        connect(window, SIGNAL(startMovingToolBar(VToolBar*)), this, SLOT(started(VToolBar*)));
        connect(window, SIGNAL(endMovingToolBar(VToolBar*)), this, SLOT(ended(VToolBar*)));
        connect(window, SIGNAL(toolBarPositionChanged(VToolBar*)), this, SLOT(placed(VToolBar*)));
    }
    // The pointers are kept for comparison and are not dereferenced here, so an entry may outlive
    // the tool bar it names.
    std::vector<VToolBar*> starts, ends, moves;
    VMainWindow* deleteOnStart = nullptr;

    void started(VToolBar* bar)
    {
        starts.push_back(bar);
        // Deletes the window from inside its own signal, while the press that started the move is
        // still being handled. With no window set this is a delete of null and does nothing;
        // clearing the pointer keeps a later start from deleting twice.
        delete deleteOnStart;
        deleteOnStart = nullptr;
    }
    void ended(VToolBar* bar) { ends.push_back(bar); }
    void placed(VToolBar* bar) { moves.push_back(bar); }
};

// clang-format off
V_META_OBJECT(MoveWatcher,
    V_SLOT(started, (VToolBar*)),
    V_SLOT(ended, (VToolBar*)),
    V_SLOT(placed, (VToolBar*)))
// clang-format on

// Deletes its victim when its slot is called.
class Deleter : public VObject {
    V_OBJECT(Deleter, VObject)
public:
    VObject* victim = nullptr;
    void kill()
    {
        delete victim;
        // Clearing the pointer makes a further call harmless, since deleting null does nothing.
        victim = nullptr;
    }
};

// clang-format off
V_META_OBJECT(Deleter, V_SLOT(kill, ()))
// clang-format on

// A tool bar of six 40-pixel tool buttons, "Tool 0" to "Tool 5".
VToolBar* makeButtonBar(VMainWindow* window, std::vector<VToolButton*>* buttons)
{
    auto* bar = new VToolBar(window, "tools");
    for (int i = 0; i < 6; ++i) {
        auto* button = new VToolButton(bar, "tool");
        button->setTextLabel(VString("Tool ") + VString::number(i));
        // Fixed sizes make the overflow predictable: six buttons take 240 pixels and the frame 13,
        // so the bar needs 253 to show them all.
        button->setFixedSize(40, 24);
        buttons->push_back(button);
    }
    return bar;
}

// The extension arrow of \a bar once it shows: its tool button that is none of \a buttons.
VToolButton* extensionArrow(VToolBar* bar, const std::vector<VToolButton*>& buttons)
{
    // The arrow has no name to look for, so it is found by elimination, which works only while the
    // caller's list holds every other tool button of the bar.
    VToolButton* arrow = nullptr;
    vtest::waitUntil([&] {
        // Queried anew on each poll, because the arrow may be created only after the bar has been
        // laid out too narrow.
        VObjectList* list = bar->queryList("VToolButton", nullptr, false, false);
        arrow = nullptr;
        for (VObject* o = list->first(); o; o = list->next()) {
            if (std::find(buttons.begin(), buttons.end(), o) == buttons.end())
                arrow = static_cast<VToolButton*>(o);
        }
        // Frees the list alone; the buttons it pointed to stay alive, and arrow is used right
        // after.
        delete list;
        return arrow && arrow->isVisible();
    });
    // A timeout can leave an arrow that exists but is hidden. That counts as none, so callers can
    // guard with a single REQUIRE.
    return arrow && arrow->isVisible() ? arrow : nullptr;
}

// Holds the mouse on the extension arrow until its menu opens, answers the menu (see MenuAnswer) and lets go; the
// menu's texts.
std::vector<VString> chooseFromExtension(VToolButton* arrow, std::vector<int> keys, const char* choice)
{
    // Takes effect before the press, so that its timer is already running when the menu opens.
    MenuAnswer answer(std::move(keys), choice);
    vtest::mousePress(arrow->winId(), vtest::LeftButton, 5, 5);
    // Waiting for the popup to be gone as well keeps the release from being sent while the menu
    // still has the mouse.
    CHECK(vtest::waitUntil([&] { return answer.answered && !VApplication::activePopupWidget(); }));
    vtest::mouseRelease(arrow->winId(), vtest::LeftButton, 5, 5);
    return answer.texts;
}

std::vector<VToolBar*> byPosition(std::vector<VToolBar*> bars)
{
    // Bars on one line share their y, so this sorts by line and then along the line. The vector is
    // taken by value, which leaves the caller's order alone.
    std::sort(bars.begin(), bars.end(),
              [](VToolBar* a, VToolBar* b) { return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x(); });
    return bars;
}

} // namespace

// ---- Docks and lines ----

TEST_CASE("top tool bars fill lines, wrap when the dock is narrow and share the room when justified")
{
    // The lengths 200 and 150 add up to 350, more than the 300 available, so the second bar has to
    // wrap. The lines start at y 1 and 25, and the central widget at 49.
    Window w(300, 200);
    VToolBar* first = makeBar(&w.window, 200, "first");
    VToolBar* second = makeBar(&w.window, 150, "second");
    w.show();
    // One pixel of spacing under the (absent) menu bar, then two lines.
    CHECK_PLACED(first, VRect(0, 1, 200, LineHeight));
    CHECK_PLACED(second, VRect(0, 1 + LineHeight, 150, LineHeight));
    CHECK(w.central->geometry().top() == 1 + 2 * LineHeight);

    // Each bar is alone on its line, so each takes the full 300 rather than a share of it.
    w.window.setRightJustification(true);
    CHECK_PLACED(first, VRect(0, 1, 300, LineHeight));
    CHECK_PLACED(second, VRect(0, 1 + LineHeight, 300, LineHeight));
}

// The last argument of moveToolBar is the offset, with -1 asking for none. The window is 300 wide
// and both bars are 100 long, so 200 is the largest offset that still fits.
TEST_CASE("an offset along the line moves a tool bar, widens a stretchable predecessor and stops at the edge")
{
    Window w(300, 200);
    VToolBar* first = makeBar(&w.window, 100, "first");
    VToolBar* second = makeBar(&w.window, 100, "second");
    w.show();
    CHECK_PLACED(second, VRect(100, 1, 100, LineHeight));

    w.window.moveToolBar(second, VMainWindow::Top, false, 1, 200);
    CHECK_PLACED(second, VRect(200, 1, 100, LineHeight));
    CHECK(first->width() == 100);

    // The gap goes to a stretchable predecessor.
    first->setHorizontalStretchable(true);
    CHECK_PLACED(first, VRect(0, 1, 200, LineHeight));

    // Pulled back so that its end meets the edge.
    first->setHorizontalStretchable(false);
    // An offset of 250 would end at 350, which is 50 past the edge, so the bar is expected at 200.
    w.window.moveToolBar(second, VMainWindow::Top, false, 1, 250);
    CHECK_PLACED(second, VRect(200, 1, 100, LineHeight));

    // A hidden tool bar takes no room, even when it could stretch.
    first->setHorizontalStretchable(true);
    first->hide();
    // Were the hidden bar still counted, the second one would start at 100 or later instead of 0.
    w.window.moveToolBar(second, VMainWindow::Top, false, 1, -1);
    CHECK_PLACED(second, VRect(0, 1, 100, LineHeight));
}

TEST_CASE("tool bars are put at list positions, next to others, or at the end when the place does not exist")
{
    // Wide enough for all three top bars on one line, so a change of line in this test comes from
    // a request and not from wrapping.
    Window w(600, 200);
    VToolBar* a = makeBar(&w.window, 100, "a");
    VToolBar* b = makeBar(&w.window, 100, "b");
    VToolBar* c = makeBar(&w.window, 100, "c");
    VToolBar* side = makeBar(&w.window, 60, "side");
    w.window.moveToolBar(side, VMainWindow::Left);
    w.show();
    const std::vector<VToolBar*> top = {a, b, c};
    auto order = [&] {
        // The calls change the dock's list, but the positions sorted here follow only when the
        // layout has run.
        w.settle();
        return byPosition(top);
    };
    MoveWatcher watcher(&w.window);

    w.window.moveToolBar(c, VMainWindow::Top, false, 0, -1);
    CHECK(order() == std::vector<VToolBar*>{c, a, b});
    // The index counts the list as it stands with c still in it. In {c, a, b} position 2 is just
    // before b, and taking c out of the front then gives {a, c, b}.
    w.window.moveToolBar(c, VMainWindow::Top, false, 2, -1);
    CHECK(order() == std::vector<VToolBar*>{a, c, b});
    const struct {
        int index;
    } outOfRange[] = {{-1}, {3}, {99}};
    for (const auto& k : outOfRange) {
        CAPTURE(k.index);
        // Brings a to the front first, so that ending up last is a real move for each index. With
        // three bars in the dock, 3 is already out of range.
        w.window.moveToolBar(a, VMainWindow::Top, false, 0, -1);
        w.window.moveToolBar(a, VMainWindow::Top, false, k.index, -1);
        CHECK(order().back() == a);
    }
    // A relative tool bar from another dock gives no place there: the end.
    w.window.moveToolBar(c, VMainWindow::Top, side, VMainWindow::Before);
    CHECK(order().back() == c);
    CHECK(side->orientation() == Vertical);
    CHECK(side->x() == 0);

    w.window.moveToolBar(b, VMainWindow::Top, a, VMainWindow::Below);
    w.settle();
    CHECK(b->y() > a->y());
    CHECK(watcher.moves.back() == b);

    // Passing false joins the lines, so the line that Below opened for b goes away and it returns
    // to the y of a.
    w.window.lineUpToolBars(false);
    CHECK(vtest::waitUntil([&] { return b->y() == a->y(); }));
}

TEST_CASE("hidden tool bars come back between their neighbours and with their line start")
{
    Window w(600, 200);
    VToolBar* a = makeBar(&w.window, 100, "a");
    VToolBar* b = makeBar(&w.window, 100, "b");
    VToolBar* c = makeBar(&w.window, 100, "c");
    VToolBar* d = makeBar(&w.window, 100, "d");
    // The true puts d on a line of its own, which gives the test a bar whose line start has to
    // survive hiding.
    w.window.moveToolBar(d, VMainWindow::Top, true, 3, -1);
    VToolBar* e = makeBar(&w.window, 100, "e");
    // Hidden before it was ever in a dock, so e has no earlier place to return to.
    w.window.addToolBar(e, VMainWindow::Hidden);
    w.show();
    CHECK(vtest::waitUntil([&] { return d->y() > a->y() && d->x() == 0; }));

    // In the middle of a line.
    w.window.moveToolBar(b, VMainWindow::Hidden);
    CHECK(vtest::waitUntil([&] { return c->x() == 100; }));
    w.window.moveToolBar(b, VMainWindow::Top);
    CHECK_PLACED(b, VRect(100, a->y(), 100, LineHeight));
    CHECK(c->x() == 200);

    // The first of a line.
    const int secondLine = d->y();
    // Both line starts are away at the same time and return in the opposite order, so neither can
    // lean on the other being in place when it comes back.
    w.window.moveToolBar(a, VMainWindow::Hidden);
    w.window.moveToolBar(d, VMainWindow::Hidden);
    w.settle();
    w.window.moveToolBar(d, VMainWindow::Top);
    w.window.moveToolBar(a, VMainWindow::Top);
    w.settle();
    CHECK(byPosition({a, b, c}) == std::vector<VToolBar*>{a, b, c});
    CHECK(a->y() == b->y());
    CHECK_PLACED(d, VRect(0, secondLine, 100, LineHeight));

    // A tool bar put away from the start goes to the top dock.
    w.window.moveToolBar(e, VMainWindow::Top, false, 0, -1);
    w.settle();
    CHECK(e->parentWidget() == &w.window);
    // The two lines end at 1 + 2 * 24 = 49, so any y below 60 is still in the top dock.
    CHECK(e->y() < 60);
}

TEST_CASE("a tool bar knows its window after removal and re-adding, and changes windows with its parent")
{
    Window w;
    Window other;
    VToolBar* bar = makeBar(&w.window, 100, "bar");
    CHECK(bar->mainWindow() == &w.window);
    CHECK(w.window.isDockEnabled(bar, VMainWindow::Top));

    // Removing only ends the window's management of the bar; the object stays alive and is used
    // again below.
    w.window.removeToolBar(bar);
    CHECK(bar->mainWindow() == nullptr);
    CHECK_FALSE(w.window.isDockEnabled(bar, VMainWindow::Top));
    // A removed or unmanaged tool bar shows and hides without a window to ask.
    bar->hide();
    bar->show();
    w.window.addToolBar(bar, VMainWindow::Bottom);
    CHECK(bar->mainWindow() == &w.window);

    // Adding the bar to a second window also takes it away from the first, and this overload sets
    // the label as well.
    other.window.addToolBar(bar, "moved", VMainWindow::Left);
    CHECK(bar->mainWindow() == &other.window);
    CHECK(bar->parentWidget() == &other.window);
    CHECK(bar->label() == "moved");
    CHECK_FALSE(w.window.isDockEnabled(bar, VMainWindow::Bottom));
    other.show();
    CHECK(vtest::waitUntil([&] { return bar->x() == 0 && bar->orientation() == Vertical; }));
    // Pending repaints have to be finished before the first grab, or the comparison of the three
    // images would pick up unrelated changes.
    other.settle();
    // Moved by its new window, its handle lights up, and goes back when the move ends.
    const vtest::Grab still = vtest::grabWindow(bar->winId());
    other.window.startMovingToolBar(bar);
    const vtest::Grab lit = vtest::grabWindow(bar->winId());
    other.window.endMovingToolBar(bar);
    const vtest::Grab after = vtest::grabWindow(bar->winId());
    CHECK(still.pixels != lit.pixels);
    CHECK(still.pixels == after.pixels);

    // Without a window a tool bar warns and stands alone.
    {
        // Declared before the tool bar, so the expectation covers its constructor and stays in
        // force until the bar has been destroyed.
        const vtest::ExpectWarning warning("VToolBar::VToolBar main window cannot be 0.");
        VToolBar alone(nullptr, "alone");
        CHECK(alone.mainWindow() == nullptr);
        alone.setHorizontalStretchable(true);
        alone.show();
        alone.hide();
    }

    // An unknown dock unmanages it, without a position signal.
    MoveWatcher watcher(&other.window);
    other.window.moveToolBar(bar, VMainWindow::ToolBarDock(9));
    CHECK(watcher.moves.empty());
    CHECK_FALSE(other.window.isDockEnabled(bar, VMainWindow::Left));
    CHECK_FALSE(other.window.isDockEnabled(VMainWindow::ToolBarDock(9)));
}

TEST_CASE("deleting tool bars and relayouts of a hidden window leave nothing dangling")
{
    Window w;
    VToolBar* a = makeBar(&w.window, 100, "a");
    VToolBar* b = makeBar(&w.window, 100, "b");
    VToolBar* c = makeBar(&w.window, 100, "c");
    // Each relayout of the hidden window frees its layouts; showing and hiding must not reach them.
    w.window.setRightJustification(true);
    a->hide();
    a->show();
    a->setHorizontalStretchable(true);

    // b is remembered by c as the place to come back to; then b goes.
    w.window.moveToolBar(b, VMainWindow::Hidden);
    delete b;
    w.show();
    w.window.setRightJustification(false);
    a->setHorizontalStretchable(false);
    w.window.moveToolBar(c, VMainWindow::Hidden);
    // The neighbour c remembered is gone, and c has to find its place from what is left: behind a,
    // at x 100.
    w.window.moveToolBar(c, VMainWindow::Top);
    CHECK_PLACED(c, VRect(100, 1, 100, LineHeight));

    // A tool bar of another window that dies there.
    {
        Window other;
        // Here a becomes a child of the other window and is destroyed with it at the end of the
        // block. The pointer must not be used after that, and the first window must have let go of
        // it too.
        other.window.addToolBar(a, VMainWindow::Top);
        CHECK(a->parentWidget() == &other.window);
    }
    w.window.lineUpToolBars();
    w.settle();
    CHECK_PLACED(c, VRect(0, 1, 100, LineHeight));

    // Parts that go are forgotten.
    VStatusBar* status = w.window.statusBar();
    delete status;
    CHECK(w.window.statusBar() != status);
    delete w.window.toolTipGroup();
    CHECK(w.window.toolTipGroup() != nullptr);
    // The central widget is reported as null afterwards and, unlike the status bar and the tip
    // group, is not made again on demand.
    delete w.central;
    CHECK(w.window.centralWidget() == nullptr);
}

TEST_CASE("docks are enabled for the window and for each tool bar, and moving by program enables them")
{
    Window w;
    VToolBar* bar = makeBar(&w.window, 100, "bar");
    w.window.setDockEnabled(VMainWindow::Left, false);
    CHECK_FALSE(w.window.isDockEnabled(VMainWindow::Left));
    w.window.setDockEnabled(bar, VMainWindow::Right, false);
    // Disabled twice and enabled once: the single enable has to be enough, so repeated disabling
    // must not pile up.
    w.window.setDockEnabled(bar, VMainWindow::Right, false);
    CHECK_FALSE(w.window.isDockEnabled(bar, VMainWindow::Right));
    w.window.setDockEnabled(bar, VMainWindow::Right, true);
    CHECK(w.window.isDockEnabled(bar, VMainWindow::Right));

    w.window.setDockEnabled(bar, VMainWindow::Left, false);
    // The dock is closed at both levels, for the window and for this bar, and the move by program
    // has to open both.
    w.window.moveToolBar(bar, VMainWindow::Left);
    CHECK(w.window.isDockEnabled(VMainWindow::Left));
    CHECK(w.window.isDockEnabled(bar, VMainWindow::Left));
}

TEST_CASE("the window's parts are made on demand and the tip group speaks through the status bar")
{
    Window w;
    // A menu bar that is already a child of the window is taken up by menuBar(), and no automatic
    // one is made.
    auto* ownBar = new VMenuBar(&w.window, "own bar");
    CHECK(w.window.menuBar() == ownBar);
    VStatusBar* status = w.window.statusBar();
    CHECK(VString(status->name()) == "automatic status bar");
    CHECK(VString(w.window.toolTipGroup()->name()) == "automatic tool tip group");
    w.window.toolTipGroup()->showTip("Opens a file");
    CHECK(status->currentMessage() == "Opens a file");
    w.window.toolTipGroup()->removeTip();
    CHECK(status->currentMessage().isEmpty());

    // A group put in place of the automatic one has to be connected to the status bar in the same
    // way, which the message below shows.
    auto* group = new VToolTipGroup(&w.window, "mine");
    w.window.setToolTipGroup(group);
    group->showTip("Saves");
    CHECK(status->currentMessage() == "Saves");

    // A window without a menu bar child of its own is needed to see the automatic one; the window
    // above already has its own.
    VMainWindow plain;
    CHECK(VString(plain.menuBar()->name()) == "automatic menu bar");
}

TEST_CASE("a side dock grows with its tool bars and stretched side tool bars stay inside it")
{
    Window w(400, 300);
    VToolBar* top = makeBar(&w.window, 100, "top");
    VToolBar* left = makeBar(&w.window, 60, "left");
    VObjectList* found = left->queryList("VWidget", "content");
    // Read before the list is freed; the content widget belongs to the bar and outlives the list.
    auto* content = static_cast<VWidget*>(found->first());
    delete found;
    // Turned for a side dock: 20 wide and 47 high, which with margins and handle gives a bar of 24
    // by 60.
    content->setFixedSize(ContentHeight, 60 - ToolBarFrame);
    w.window.moveToolBar(left, VMainWindow::Left);
    w.show();
    CHECK_PLACED(left, VRect(0, top->y() + LineHeight, LineHeight, 60));

    content->setFixedSize(40, 60 - ToolBarFrame);
    CHECK(vtest::waitUntil([&] { return left->width() == 40 + 4; }));
    CHECK(w.central->x() == 44);

    // Two stretchable tool bars share the room below the top dock and end at its bottom.
    VToolBar* second = makeBar(&w.window, 60, "second");
    w.window.moveToolBar(second, VMainWindow::Left, left, VMainWindow::After);
    second->show();
    left->setVerticalStretchable(true);
    second->setVerticalStretchable(true);
    // The bottom of a rectangle is its last pixel, so in a window 300 high it is 299. The next bar
    // starts at bottom() + 1 for the same reason.
    const int bottom = w.window.height() - 1;
    CHECK(vtest::waitUntil([&] { return second->geometry().bottom() == bottom && left->height() > 60; }));
    CHECK(second->y() == left->geometry().bottom() + 1);
    // The free room is shared evenly: the first one keeps its half, not more.
    const int room = bottom + 1 - left->y() - 60 - second->sizeHint().height();
    CHECK(left->height() == 60 + room / 2);
}

// ---- The mouse ----

TEST_CASE("a press on a tool bar's handle starts a move; a click there puts the tool bar away and back")
{
    Window w;
    VToolBar* a = makeBar(&w.window, 100, "a");
    VToolBar* b = makeBar(&w.window, 100, "b");
    w.show();
    MoveWatcher watcher(&w.window);
    CHECK_PLACED(b, VRect(100, 1, 100, LineHeight));

    // Outside the handle zone the press is eaten and starts nothing.
    vtest::mouseClick(b->winId(), vtest::LeftButton, 11, 5);
    w.settle();
    CHECK(watcher.starts.empty());

    vtest::mouseClick(b->winId(), vtest::LeftButton, 10, 5);
    w.settle();
    CHECK(watcher.starts == std::vector<VToolBar*>{b});
    CHECK(watcher.ends == std::vector<VToolBar*>{b});
    // A hidden bar is recognised by its negative x, where it is parked outside the window.
    CHECK(vtest::waitUntil([&] { return b->x() < 0; }));

    // Its handle in the strip under the menu bar brings it back.
    VWidget* strip = nullptr;
    // The strip is found by elimination among the window's children. This holds only while no menu
    // bar or status bar has been made, since either would match as well.
    for (VObject* child : w.window.children()) {
        if (child->isWidgetType() && child != w.central && !child->inherits("VToolBar"))
            strip = static_cast<VWidget*>(child);
    }
    REQUIRE(strip);
    CHECK(vtest::waitUntil([&] { return strip->isVisible(); }));
    vtest::mouseClick(strip->winId(), vtest::LeftButton, 5, 5);
    CHECK_PLACED(b, VRect(100, 1, 100, LineHeight));
    CHECK(a->y() == 1);
    CHECK_FALSE(strip->isVisible());
}

TEST_CASE("a hidden tool bar's handle tells its label and offers the docks and its old place")
{
    Window w(400, 300);
    VToolBar* a = makeBar(&w.window, 100, "a");
    VToolBar* b = makeBar(&w.window, 100, "b", "Formats");
    w.central->setFocusPolicy(VWidget::StrongFocus);
    w.show();
    w.window.setActiveWindow();
    w.central->setFocus();
    // Activation and focus arrive through events, so they are waited for before the mouse steps
    // begin.
    CHECK(vtest::waitUntil([&] { return w.central->hasFocus(); }));
    w.window.moveToolBar(b, VMainWindow::Hidden);
    VWidget* strip = nullptr;
    for (VObject* child : w.window.children()) {
        if (child->isWidgetType() && child != w.central && !child->inherits("VToolBar"))
            strip = static_cast<VWidget*>(child);
    }
    REQUIRE(strip);
    CHECK(vtest::waitUntil([&] { return strip->isVisible(); }));

    // Starts the pointer outside the strip, so the next move brings it in from another widget.
    vtest::mouseMove(w.central->winId(), 50, 50);
    vtest::mouseMove(strip->winId(), 10, 5);
    // Gives an empty text as long as no manager, label or visible tip exists, so it can be polled
    // from before the first tip is made.
    auto tipText = [] {
        VTipManager* manager = VTipManager::existing();
        VLabel* label = manager ? manager->label() : nullptr;
        return label && label->isVisible() ? label->text() : VString();
    };
    CHECK(vtest::waitUntil([&] { return tipText() == "Formats"; }));
    if (VTipManager* manager = VTipManager::existing())
        manager->hideTip();

    {
        MenuAnswer answer({VK_RETURN}, "&Left");
        vtest::mousePress(strip->winId(), vtest::RightButton, 10, 5);
        // No wait is needed: the menu's event loop runs inside the press, so by the time the press
        // returns the menu has been answered.
        CHECK(answer.answered);
        CHECK(answer.texts == std::vector<VString>{"&Left", "&Right", "&Top", "&Bottom", VString(), "R&estore"});
        vtest::mouseRelease(strip->winId(), vtest::RightButton, 10, 5);
    }
    CHECK(vtest::waitUntil([&] { return b->orientation() == Vertical && b->x() == 0 && b->isVisible(); }));
    w.window.moveToolBar(b, VMainWindow::Hidden);
    CHECK(vtest::waitUntil([&] { return strip->isVisible(); }));
    {
        // The bar was last in the left dock, so restoring brings it back there and not to the top
        // dock it started in.
        MenuAnswer answer({VK_RETURN}, "R&estore");
        vtest::mousePress(strip->winId(), vtest::RightButton, 10, 5);
        CHECK(answer.answered);
        vtest::mouseRelease(strip->winId(), vtest::RightButton, 10, 5);
    }
    CHECK(vtest::waitUntil([&] { return b->orientation() == Vertical && b->x() == 0 && !strip->isVisible(); }));
    (void)a;
}

TEST_CASE("dragging a tool bar by its handle moves it to another dock, shows a band and a forbidden cursor")
{
    Window w(400, 300);
    VToolBar* a = makeBar(&w.window, 100, "a");
    VToolBar* b = makeBar(&w.window, 100, "b");
    w.show();
    CHECK_PLACED(b, VRect(100, 1, 100, LineHeight));

    // Into the left dock: the band turns, and the tool bar with it.
    const VColor before = w.central->backgroundColor();
    vtest::Grab duringDrag;
    // The window is grabbed before the release because the band exists only while the drag is
    // going on.
    drag(w, b, VPoint(8, 150), [&] { duringDrag = vtest::grabWindow(w.window.winId()); });
    CHECK(vtest::waitUntil([&] { return b->orientation() == Vertical && b->x() == 0; }));
    REQUIRE(!duringDrag.isNull());
    // The band is drawn by inverting: somewhere on the screen the central widget's colour was turned round.
    bool inverted = false;
    // The mask drops the alpha byte, which inverting would also change. For a background of c0c0c0
    // the colour looked for is 3f3f3f.
    const unsigned invertedColour = ~before.rgb() & 0xffffff;
    for (unsigned pixel : duringDrag.pixels)
        inverted = inverted || pixel == invertedColour;
    CHECK(inverted);
    // Updates of the central widget are switched off during a move, so this shows that the end of
    // the drag turned them on again.
    CHECK(w.central->isUpdatesEnabled());

    // Nowhere to go: the band slides back, the tool bar stays and the cursor said no meanwhile.
    const VRect left = b->geometry();
    int shape = -1;
    // The middle of the central widget belongs to no dock. The shape starts at -1, so the check
    // also fails if the step during the drag did not run.
    drag(w, b, VPoint(200, 150), [&] { shape = b->cursor().shape(); });
    CHECK(shape == ForbiddenCursor);
    CHECK(b->geometry() == left);
    CHECK(b->cursor().shape() != ForbiddenCursor);

    // Back to the top, onto the lower quarter of its line: a new line below it.
    drag(w, b, VPoint(20, 1 + LineHeight - 3));
    CHECK(vtest::waitUntil([&] { return b->orientation() == Horizontal && b->y() == 1 + LineHeight; }));
    // Into the line, past the middle of a: behind it.
    drag(w, b, VPoint(70, 8));
    CHECK_PLACED(b, VRect(a->geometry().right() + 1, 1, 100, LineHeight));
}

TEST_CASE("opaque moving follows the mouse and never enters a dock that is not allowed")
{
    Window w(400, 300);
    VToolBar* a = makeBar(&w.window, 100, "a");
    VToolBar* b = makeBar(&w.window, 100, "b");
    w.window.setOpaqueMoving(true);
    w.window.setDockEnabled(VMainWindow::Left, false);
    w.show();
    CHECK_PLACED(b, VRect(100, 1, 100, LineHeight));

    // The same target docks a bar on the left in the test before; here that dock is closed. Unlike
    // a move by program, a drag must not open it.
    drag(w, b, VPoint(8, 150));
    CHECK(b->orientation() == Horizontal);
    CHECK_FALSE(w.window.isDockEnabled(VMainWindow::Left));

    bool followed = false;
    drag(w, b, VPoint(20, w.window.height() - 10), [&] {
        // With opaque moving the bar is placed during the drag, but it still takes the layout's
        // events to get there, so they are run with the button held. The top dock ends far above y
        // 100.
        w.settle();
        followed = b->y() > 100;
    });
    CHECK(followed);
    CHECK(vtest::waitUntil([&] { return b->y() > 200; }));
    (void)a;
}

TEST_CASE("a tool bar or window deleted during a move ends the move")
{
    Window w(400, 300);
    VToolBar* a = makeBar(&w.window, 100, "a");
    VToolBar* b = makeBar(&w.window, 100, "b");
    w.show();
    MoveWatcher watcher(&w.window);
    vtest::mousePress(a->winId(), vtest::LeftButton, 5, 5);
    vtest::mouseMove(a->winId(), 30, 60);
    // Disabled updates on the central widget serve as the sign that a move is under way; they are
    // checked in both directions throughout this test.
    CHECK_FALSE(w.central->isUpdatesEnabled());
    delete a;
    // Ended at once, not only by the next press on some other tool bar.
    CHECK(w.central->isUpdatesEnabled());
    // The pressed bar no longer exists, so the release goes to the other one, where no press
    // preceded it; it must neither start nor end anything.
    vtest::mouseRelease(b->winId(), vtest::LeftButton, 5, 5);
    CHECK(w.central->isUpdatesEnabled());
    vtest::mousePress(b->winId(), vtest::LeftButton, 5, 5);
    // One start for each of the two presses. The first entry names the deleted bar, so only the
    // last one is compared.
    CHECK(watcher.starts.size() == 2);
    CHECK(watcher.starts.back() == b);
    vtest::mouseMove(b->winId(), 30, 60);
    CHECK_FALSE(w.central->isUpdatesEnabled());
    // Taken out by program while dragged: the move ends once, for that tool bar.
    w.window.removeToolBar(b);
    CHECK(w.central->isUpdatesEnabled());
    // Holds b alone, so the move cut short by deleting a sent no end signal, while taking b out of
    // the window did.
    CHECK(watcher.ends == std::vector<VToolBar*>{b});
    vtest::mouseRelease(b->winId(), vtest::LeftButton, 5, 5);
    CHECK(watcher.ends.size() == 1);
    w.settle();

    // A slot of the start signal that deletes the window.
    auto* doomed = new VMainWindow(nullptr, "doomed");
    VToolBar* bar = makeBar(doomed, 100, "bar");
    doomed->setGeometry(80, 80, 300, 200);
    doomed->show();
    CHECK(vtest::waitUntil([&] { return bar->isVisible(); }));
    VGuardedPtr<VMainWindow> guard(doomed);
    MoveWatcher killer(doomed);
    killer.deleteOnStart = doomed;
    // The window and the pressed bar are both gone when the start signal returns, so the press
    // handler must not touch either of them afterwards.
    vtest::mousePress(bar->winId(), vtest::LeftButton, 5, 5);
    CHECK(guard.isNull());
}

TEST_CASE("a scrolled central widget keeps its frame drawing but not its contents while a tool bar is dragged")
{
    Window w(400, 300);
    VToolBar* bar = makeBar(&w.window, 100, "bar");
    auto* view = new VScrollView(&w.window, "view");
    // The fixture's central pointer still names the plain widget, so the checks below go through
    // view.
    w.window.setCentralWidget(view);
    w.show();
    vtest::mousePress(bar->winId(), vtest::LeftButton, 5, 5);
    vtest::mouseMove(bar->winId(), 30, 60);
    CHECK_FALSE(view->viewport()->isUpdatesEnabled());
    CHECK(view->isUpdatesEnabled());
    vtest::mouseRelease(bar->winId(), vtest::LeftButton, 30, 60);
    w.settle();
    CHECK(view->viewport()->isUpdatesEnabled());
    CHECK(view->isUpdatesEnabled());
}

// ---- Menus ----

TEST_CASE("the handle's menu moves a tool bar to the dock chosen, and offers only allowed docks")
{
    Window w(400, 300);
    VToolBar* a = makeBar(&w.window, 100, "a");
    VToolBar* b = makeBar(&w.window, 100, "b");
    // Closed for this bar alone; the dock itself stays open for the window.
    w.window.setDockEnabled(b, VMainWindow::Right, false);
    w.show();
    CHECK_PLACED(b, VRect(100, 1, 100, LineHeight));
    {
        // Without a choice nothing is highlighted, and the key picks the item by its accelerator,
        // the L of "&Left".
        MenuAnswer answer({'L'});
        vtest::mouseClick(b->winId(), vtest::RightButton, 5, 5);
        CHECK(answer.answered);
        CHECK(answer.texts == std::vector<VString>{"&Left", "&Right", "&Top", "&Bottom", VString(), "&Hide"});
    }
    CHECK(vtest::waitUntil([&] { return b->orientation() == Vertical && b->x() == 0; }));
    {
        // The right dock is still listed in the menu, as the texts above show, but choosing it
        // must have no effect.
        MenuAnswer answer({'R'});
        vtest::mouseClick(b->winId(), vtest::RightButton, 5, 5);
        CHECK(answer.answered);
    }
    // There is no change to wait for, so the events are run to give a wrong move the time to show
    // up.
    w.settle();
    CHECK(b->x() == 0);
    (void)a;
}

TEST_CASE("the dock menu lists labelled tool bars, hides and shows them, and lines them up")
{
    Window w(600, 300);
    VToolBar* a = makeBar(&w.window, 100, "a", "Files");
    VToolBar* b = makeBar(&w.window, 100, "b");
    VToolBar* c = makeBar(&w.window, 100, "c", "Edit");
    // On a line of its own with an offset of 300, so that lining up has both a line break and a
    // gap to remove.
    w.window.moveToolBar(c, VMainWindow::Top, true, 2, 300);
    w.show();
    CHECK(vtest::waitUntil([&] { return c->y() > a->y() && c->x() >= 299; }));
    {
        MenuAnswer answer({VK_RETURN}, "Files");
        vtest::mouseClick(w.window.winId(), vtest::RightButton, 300, 200);
        CHECK(answer.answered);
        // The bar b has no label and is missing from the list. Visible bars come first; once one
        // is hidden, it is listed after a separator of its own, as the next menu shows.
        CHECK(answer.texts == std::vector<VString>{"Files", "Edit", VString(), "Line Up Toolbars (compact)",
                                                   "Line Up Toolbars (normal)"});
    }
    CHECK(vtest::waitUntil([&] { return a->x() < 0; }));
    {
        MenuAnswer answer({VK_RETURN}, "Line Up Toolbars (compact)");
        vtest::mouseClick(w.window.winId(), vtest::RightButton, 300, 200);
        CHECK(answer.answered);
        CHECK(answer.texts == std::vector<VString>{"Edit", VString(), "Files", VString(), "Line Up Toolbars (compact)",
                                                   "Line Up Toolbars (normal)"});
    }
    // With a hidden, b leads the line and c follows directly behind it: the line break and the
    // offset are both gone.
    CHECK(vtest::waitUntil([&] { return c->y() == b->y() && c->x() == b->geometry().right() + 1; }));
    {
        // A hidden tool bar's item shows it again at its place.
        MenuAnswer answer({VK_RETURN}, "Files");
        vtest::mouseClick(w.window.winId(), vtest::RightButton, 300, 200);
        CHECK(answer.answered);
    }
    CHECK_PLACED(a, VRect(0, 1, 100, LineHeight));
}

// ---- The extension menu ----

TEST_CASE("an overflowing tool bar offers the buttons that do not fit and clicks the one chosen")
{
    Window w(400, 200);
    std::vector<VToolButton*> buttons;
    VToolBar* bar = makeButtonBar(&w.window, &buttons);
    buttons[5]->setToggleButton(true);
    w.show();
    // Waits for the full 13 + 240 = 253 pixels, so that the arrow found later is the result of the
    // resize.
    CHECK(vtest::waitUntil([&] { return bar->width() >= ToolBarFrame + 6 * 40; }));

    w.window.resize(150, 200);
    VToolButton* arrow = extensionArrow(bar, buttons);
    REQUIRE(arrow);
    CHECK(vtest::waitUntil([&] { return arrow->x() == bar->width() - 14; }));
    vtest::SignalRecorder clicked(buttons[5], SIGNAL(clicked()));
    // The buttons that reach into the last 20 pixels or beyond.
    const std::vector<VString> texts = chooseFromExtension(arrow, {VK_RETURN}, "Tool 5");
    CHECK(texts == std::vector<VString>{"Tool 2", "Tool 3", "Tool 4", "Tool 5"});
    CHECK(vtest::waitUntil([&] { return clicked.count() == 1; }));
    CHECK(buttons[5]->isOn());

    w.window.resize(400, 200);
    // Buttons that do not fit are parked at negative coordinates, so a positive x means the last
    // one is back in the row.
    CHECK(vtest::waitUntil([&] { return !arrow->isVisible() && buttons[5]->x() > 0; }));

    // Turned upright, the arrow that pointed along the row goes with its cover.
    const VGuardedPtr<VToolButton> oldArrow(arrow);
    w.window.moveToolBar(bar, VMainWindow::Left);
    // Checked without running events, so the arrow has to be gone when the move returns. The plain
    // pointer must not be used from here on.
    CHECK(oldArrow.isNull());
}

TEST_CASE("a button added to an overflowing tool bar is taken into its extension menu in the turn of the loop")
{
    Window w(400, 200);
    std::vector<VToolButton*> buttons;
    VToolBar* bar = makeButtonBar(&w.window, &buttons);
    w.show();
    w.window.resize(150, 200);
    // Makes sure the bar already overflows, so the button added next meets an existing extension
    // rather than causing the first one.
    REQUIRE(extensionArrow(bar, buttons));
    w.settle();

    auto* added = new VToolButton(bar, "tool");
    added->setTextLabel("Tool 6");
    added->setFixedSize(40, 24);
    // No waiting: the loop's own turns, run until no message is left, lay the tool bar out and park the button
    // that does not fit, long before Windows' minimum timer interval.
    vtest::application().processEvents();
    // Parked at minus its own size of 40 by 24, which puts it just outside the bar's top left
    // corner.
    CHECK(added->x() == -40);
    CHECK(added->y() == -24);
}

TEST_CASE("the extension menu leaves an exclusive toggle on and survives a button that deletes its tool bar")
{
    Window w(400, 200);
    std::vector<VToolButton*> buttons;
    VToolBar* bar = makeButtonBar(&w.window, &buttons);
    // Declared after the window, so the group is destroyed first, while any buttons still left
    // exist.
    VButtonGroup group;
    group.setExclusive(true);
    for (int i : {4, 5}) {
        buttons[size_t(i)]->setToggleButton(true);
        group.insert(buttons[size_t(i)]);
    }
    // Already on before it is chosen. In an exclusive group a click must leave it on, whereas an
    // ordinary toggle button would go off.
    buttons[5]->setOn(true);
    w.show();
    w.window.resize(150, 200);
    VToolButton* arrow = extensionArrow(bar, buttons);
    REQUIRE(arrow);

    vtest::SignalRecorder clicked(buttons[5], SIGNAL(clicked()));
    chooseFromExtension(arrow, {VK_RETURN}, "Tool 5");
    CHECK(vtest::waitUntil([&] { return clicked.count() == 1; }));
    CHECK(buttons[5]->isOn());
    CHECK_FALSE(buttons[4]->isOn());

    Deleter deleter;
    deleter.victim = bar;
    // The slot runs while the button's own click is being carried out and deletes the bar with all
    // its buttons, so the code that clicks has to cope with its target vanishing halfway.
    VObject::connect(buttons[3], SIGNAL(pressed()), &deleter, SLOT(kill()));
    VGuardedPtr<VToolBar> guard(bar);
    chooseFromExtension(arrow, {VK_RETURN}, "Tool 3");
    CHECK(vtest::waitUntil([&] { return guard.isNull(); }));
    w.settle();
    // A relayout after the deletion would reach the dead bar if the window still kept it in a
    // dock.
    w.window.lineUpToolBars();
    w.settle();
}

TEST_CASE("tool bars that may not move draw neither panel nor handle")
{
    Window w(300, 200);
    VToolBar* bar = makeBar(&w.window, 100, "bar");
    w.show();
    CHECK_PLACED(bar, VRect(0, 1, 100, LineHeight));
    vtest::processEvents();
    const VColorGroup& g = bar->colorGroup();
    auto handlePixel = [&] {
        // The point (4, 12) is inside the handle zone at half the line height, where a movable bar
        // paints something other than the plain button colour.
        const vtest::Grab grab = vtest::grabWindow(bar->winId());
        return grab.isNull() ? 0u : grab.pixel(4, LineHeight / 2);
    };
    // Establishes that the handle is drawn at first; without this the check after switching it off
    // would prove nothing.
    CHECK(vtest::waitUntil([&] { return handlePixel() != g.button().rgb(); }));
    w.window.setToolBarsMovable(false);
    CHECK(vtest::waitUntil([&] { return handlePixel() == g.button().rgb(); }));
    MoveWatcher watcher(&w.window);
    // A press at (5, 5) would start a move on a movable bar, so the empty list shows that the
    // handle is inactive as well as undrawn.
    vtest::mouseClick(bar->winId(), vtest::LeftButton, 5, 5);
    CHECK(watcher.starts.empty());
}

TEST_CASE("a tool bar switch that cannot list the tool bars is reported and changes the flag alone")
{
    Window w(300, 200);
    makeBar(&w.window, 100, "bar");
    {
        // Declared before the failing allocations and therefore destroyed after them, so memory
        // can be allocated again by the time this expectation ends.
        const vtest::ExpectFatal fatal("In file ", vtest::ExpectMessage::AnyNumber);
        const vtest::FailingAllocations failing;
        w.window.setToolBarsMovable(false);
    }
    // The flag has changed although the switch could not get the list of tool bars it needs to
    // update them.
    CHECK_FALSE(w.window.toolBarsMovable());
}
