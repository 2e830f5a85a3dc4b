/*
 * Drives a menu bar and its popup menus with mouse and key events sent to real windows, then
 * checks geometry, visibility, focus and emitted signals. The interaction cases share one fixture
 * window, whose constructor returns only after waiting for the window to be placed and for a child
 * to take the keyboard focus. Popup activations are recorded at the bar, so a recorded id shows
 * that the choice travelled from the menu to the bar. Results that depend on the event loop are
 * polled, while those that must hold as soon as a call returns are checked directly. Automatic
 * item ids are kept in variables and compared, never written as constants.
 */
#include "menufixture.h"
#include "vsignalrecorder.h"
#include "vtest.h"

#include <doctest.h>
#include <vapplication.h>
#include <vfontmetrics.h>
#include <vlayout.h>
#include <vmainwindow.h>
#include <vmenubar.h>
#include <vpalette.h>
#include <vpopupmenu.h>
#include <vtoolbar.h>

#include <string>

using menu_test::Bar;
using menu_test::click;
using menu_test::Menu;
using vtest::SignalRecorder;

namespace {

// Polls instead of reading the flag once, because a window may become visible only after events
// have run. The result goes back to the caller, which picks REQUIRE where the rest of the case is
// pointless without the window, or CHECK where it can go on.
bool shown(const VWidget& w)
{
    return vtest::waitUntil([&] { return w.isVisible(); });
}

// A window with a menu bar of File, Edit and Help, and a child that has the keyboard focus.
struct BarWindow {
    // Builds the bar and its menus completely before showing the window. All the widgets get top
    // as parent and are kept as raw pointers that the fixture itself does not delete. The position
    // matters to callers: the defaultUp case uses y to control how much room there is above the
    // bar.
    explicit BarWindow(int x = 100, int y = 100, int w = 300) : top(nullptr, "bar window")
    {
        bar = new Bar(&top);
        file = new Menu(&top, "file menu");
        edit = new Menu(&top, "edit menu");
        help = new Menu(&top, "help menu");
        open = file->insertItem("&Open");
        quit = file->insertItem("&Quit");
        undo = edit->insertItem("&Undo");
        about = help->insertItem("&About");
        fileId = bar->insertItem("&File", file);
        editId = bar->insertItem("&Edit", edit);
        helpId = bar->insertItem("&Help", help);
        focus = new VWidget(&top, "editor");
        focus->setFocusPolicy(VWidget::StrongFocus);
        focus->setGeometry(10, 60, 100, 40);
        top.setGeometry(x, y, w, 150);
        top.show();
        CHECK(shown(top));
        menu_test::releaseHeldButtons();
        // The window manager may still place the window: menus open where the bar is at that moment.
        vtest::waitUntil([&] { return top.geometry() == VRect(x, y, w, 150) && vtest::shownOnScreen(top.winId()); });
        // The window is activated before its child asks for the focus. The keyboard cases need the
        // focus settled here, since they send their first key to this child and later expect the
        // focus to come back to it.
        top.setActiveWindow();
        focus->setFocus();
        CHECK(vtest::waitUntil([&] { return focus->hasFocus(); }));
    }
    // The point is in the bar's own coordinates, so it must be passed together with the bar, as in
    // click(w.bar, w.itemCentre(0)).
    VPoint itemCentre(int index) const { return bar->itemRect(index).center(); }

    // Members are constructed in declaration order, so this one has to stay above top: it is
    // complete before the first widget is created and is destroyed after the last one.
    menu_test::ApplicationReady ready;
    VWidget top;
    Bar* bar;
    Menu* file;
    Menu* edit;
    Menu* help;
    VWidget* focus;
    int open, quit, undo, about, fileId, editId, helpId;
};

// A child with a fixed size hint, for the layout below the bar.
class Block : public VWidget {
public:
    explicit Block(VWidget* parent) : VWidget(parent) {}
    // Both numbers return in the layout case: the height is added to the bar's height, and the
    // width is the one for which the bar's height is asked.
    VSize sizeHint() const override { return VSize(20, 20); }
};

} // namespace

TEST_CASE("the Windows bar lays its items out in rows from (2, 2) and follows its parent's width")
{
    vtest::application();
    VWidget top;
    VWidget* holder = new VWidget(&top);
    Bar* bar = new Bar(holder);
    bar->insertItem("File");
    bar->insertItem("Help");
    top.setGeometry(100, 100, 300, 100);
    // The holder is narrower than the window, 200 against 300, so a bar that took the window's
    // width instead of its parent's would fail the width check.
    holder->setGeometry(0, 0, 200, 100);
    top.show();
    REQUIRE(shown(*bar));
    const VFontMetrics fm = bar->fontMetrics();
    // An item is ten pixels wider than its text's bounding rectangle: a text 25 pixels wide gives
    // 25 - 1 + 11 = 35.
    const int fileWidth = fm.boundingRect("File").width() - 1 + 11;
    const int helpWidth = fm.boundingRect("Help").width() - 1 + 11;
    const int rowHeight = fm.height() + 4;
    CHECK(bar->width() == 200);
    CHECK(bar->itemRect(0) == VRect(2, 2, fileWidth, rowHeight));
    CHECK(bar->itemRect(1) == VRect(2 + fileWidth, 2, helpWidth, rowHeight));
    // Two pixels lie above the row and four below it, so a row 20 pixels high makes a bar of 26.
    CHECK(bar->height() == 2 + rowHeight + 4);
    // An index past the last item yields a default rectangle, not that of a neighbour.
    CHECK(bar->itemRect(2) == VRect());
    CHECK(bar->sizeHint().width() == fileWidth + helpWidth + 4);

    // Too narrow for both: the second item starts a row of its own at x = 4; the first never moves.
    const int twoRows = 2 + rowHeight + 2 + rowHeight + 4;
    // The first item ends at 2 + fileWidth, which leaves two pixels for the second. With rows of
    // 20 pixels the result is 2 + 20 + 2 + 20 + 4 = 48. A negative width cannot give more rows
    // than this, because every item already has its own.
    CHECK(bar->heightForWidth(fileWidth + 4) == twoRows);
    CHECK(bar->heightForWidth(-5) == twoRows);
    // Only the parent is resized; the bar must pick up the new width by itself and then grow to
    // the height for that width.
    holder->resize(fileWidth + 4, 100);
    CHECK(vtest::waitUntil([&] { return bar->size() == VSize(fileWidth + 4, twoRows); }));
    CHECK(bar->itemRect(0).topLeft() == VPoint(2, 2));
    CHECK(bar->itemRect(1).topLeft() == VPoint(4, 2 + rowHeight + 2));
}

TEST_CASE("a bar item without a menu acts on the press")
{
    vtest::application();
    VWidget top;
    Bar* bar = new Bar(&top);
    const int now = bar->insertItem("Now");
    top.setGeometry(100, 100, 200, 80);
    top.show();
    REQUIRE(shown(*bar));
    SignalRecorder activated(bar, SIGNAL(activated(int)));
    const VPoint p = bar->itemRect(0).center();
    menu_test::releaseHeldButtons();
    vtest::mouseMove(bar->winId(), p.x(), p.y());
    vtest::mousePress(bar->winId(), vtest::LeftButton, p.x(), p.y());
    // Counted between press and release, which pins the activation to the press. The count after
    // the release shows that it is not reported a second time.
    REQUIRE(activated.count() == 1);
    CHECK(activated.arguments(0) == SignalRecorder::Arguments{std::to_string(now)});
    vtest::mouseRelease(bar->winId(), vtest::LeftButton, p.x(), p.y());
    CHECK(activated.count() == 1);
}

TEST_CASE("a click opens an item's menu below it, a second click closes it, a choice reaches the bar")
{
    BarWindow w;
    SignalRecorder activated(w.bar, SIGNAL(activated(int)));
    SignalRecorder highlighted(w.bar, SIGNAL(highlighted(int)));
    click(w.bar, w.itemCentre(0));
    REQUIRE(shown(*w.file));
    const VRect r = w.bar->itemRect(0);
    // The menu's top is the pixel row right after the item's last one: an item whose bottom is 21
    // puts it at bar row 22. The point is mapped because the popup's position is in screen
    // coordinates.
    CHECK(w.file->pos() == w.bar->mapToGlobal(VPoint(r.left(), r.bottom() + 1)));
    CHECK(highlighted.count() >= 1);
    click(w.bar, w.itemCentre(0));
    CHECK(vtest::waitUntil([&] { return !w.file->isVisible(); }));

    // Open, slide over to Edit with the menu open, and choose its item.
    click(w.bar, w.itemCentre(0));
    REQUIRE(shown(*w.file));
    // Only the pointer moves here, without a click: while one menu is open, reaching another item
    // is enough to switch menus.
    menu_test::moveTo(w.bar, w.itemCentre(1));
    CHECK(shown(*w.edit));
    CHECK(!w.file->isVisible());
    menu_test::moveTo(w.edit, w.edit->rowCentre(0));
    click(w.edit, w.edit->rowCentre(0));
    CHECK(!w.edit->isVisible());
    // The recorder listens to the bar although the click went to the Edit menu. A count of exactly
    // one also shows that opening and closing menus beforehand activated nothing.
    REQUIRE(activated.count() == 1);
    CHECK(activated.arguments(0) == SignalRecorder::Arguments{std::to_string(w.undo)});
}

TEST_CASE("Alt alone moves the keyboard to the bar, and Escape gives it back")
{
    BarWindow w;
    vtest::keyClick(w.focus->winId(), menu_test::VkAlt);
    CHECK(vtest::waitUntil([&] { return w.bar->hasFocus(); }));
    // Alt mode highlights the first item but leaves its menu closed until Down asks for it.
    CHECK(w.bar->activeItem() == 0);
    CHECK(!w.file->isVisible());
    vtest::keyClick(w.bar->winId(), menu_test::VkRight);
    CHECK(w.bar->activeItem() == 1);
    vtest::keyClick(w.bar->winId(), menu_test::VkLeft);
    // The second Left wraps around: from item 1 the highlight goes to 0, then to the last item, 2.
    vtest::keyClick(w.bar->winId(), menu_test::VkLeft);
    CHECK(w.bar->activeItem() == 2);
    vtest::keyClick(w.bar->winId(), menu_test::VkEscape);
    CHECK(vtest::waitUntil([&] { return w.focus->hasFocus(); }));

    // Alt with another key is no menu key; Down in Alt mode opens the highlighted menu.
    vtest::keyClick(w.focus->winId(), menu_test::VkShift, vtest::AltModifier);
    CHECK(!w.bar->hasFocus());
    vtest::keyClick(w.focus->winId(), menu_test::VkAlt);
    CHECK(vtest::waitUntil([&] { return w.bar->hasFocus(); }));
    vtest::keyClick(w.bar->winId(), menu_test::VkDown);
    CHECK(shown(*w.file));
    vtest::keyClick(w.file->winId(), menu_test::VkEscape);
    CHECK(vtest::waitUntil([&] { return !w.file->isVisible(); }));
    // Escape undoes one level at a time: the first closes the menu and leaves the keyboard on the
    // bar, the second returns it to the editor.
    CHECK(w.bar->hasFocus());
    vtest::keyClick(w.bar->winId(), menu_test::VkEscape);
    CHECK(vtest::waitUntil([&] { return w.focus->hasFocus(); }));
}

TEST_CASE("Alt and a mnemonic open that menu; arrows walk the bar while it is open")
{
    BarWindow w;
    SignalRecorder activated(w.bar, SIGNAL(activated(int)));
    vtest::keyClick(w.focus->winId(), 'F', vtest::AltModifier);
    REQUIRE(shown(*w.file));
    // A menu opened from the keyboard starts with its first item highlighted. That is why a single
    // Down later reaches Quit at index 1.
    CHECK(w.file->activeItem() == 0);
    vtest::keyClick(w.file->winId(), menu_test::VkRight);
    REQUIRE(shown(*w.edit));
    CHECK(!w.file->isVisible());
    vtest::keyClick(w.edit->winId(), menu_test::VkLeft);
    REQUIRE(shown(*w.file));
    vtest::keyClick(w.file->winId(), menu_test::VkDown);
    vtest::keyClick(w.file->winId(), menu_test::VkReturn);
    CHECK(!w.file->isVisible());
    REQUIRE(activated.count() == 1);
    CHECK(activated.arguments(0) == SignalRecorder::Arguments{std::to_string(w.quit)});
    CHECK(vtest::waitUntil([&] { return w.focus->hasFocus(); }));

    // Held Alt, F, then Alt let go over the open menu: the menu stays, and the next Alt alone still works.
    vtest::keyPress(w.focus->winId(), menu_test::VkAlt, vtest::AltModifier);
    vtest::keyClick(w.focus->winId(), 'F', vtest::AltModifier);
    REQUIRE(shown(*w.file));
    // The release goes to the menu because it is now the open window, so the editor that saw the
    // press never sees the matching release.
    vtest::keyRelease(w.file->winId(), menu_test::VkAlt);
    vtest::processEvents();
    CHECK(w.file->isVisible());
    vtest::keyClick(w.file->winId(), menu_test::VkEscape);
    vtest::keyClick(w.bar->winId(), menu_test::VkEscape);
    CHECK(vtest::waitUntil([&] { return w.focus->hasFocus(); }));
    // A bar that still remembered the earlier Alt as held or used up would fail here.
    vtest::keyClick(w.focus->winId(), menu_test::VkAlt);
    CHECK(vtest::waitUntil([&] { return w.bar->hasFocus(); }));
    vtest::keyClick(w.bar->winId(), menu_test::VkEscape);
    CHECK(vtest::waitUntil([&] { return w.focus->hasFocus(); }));

    // An item without a mnemonic gets no Alt key.
    w.bar->changeItem("Tools", w.editId);
    vtest::keyClick(w.focus->winId(), 'T', vtest::AltModifier);
    // Pending events run first, so a menu opened by mistake would have had its chance to appear
    // before the negative check.
    vtest::processEvents();
    CHECK(!w.edit->isVisible());
}

TEST_CASE("an empty bar takes the focus without highlighting; an unknown item repaints nothing")
{
    vtest::application();
    VWidget top;
    Bar* bar = new Bar(&top);
    top.setGeometry(100, 100, 200, 80);
    top.show();
    REQUIRE(shown(top));
    top.setActiveWindow();
    bar->setFocus();
    CHECK(vtest::waitUntil([&] { return bar->hasFocus(); }));
    // Index -1 means that nothing is highlighted; with no items, index 0 would point at nothing.
    CHECK(bar->activeItem() == -1);
    bar->updateItem(4711);
    bar->insertItem("Late");
    // The unknown id is tried again with one item present, so both the empty and the filled list
    // are searched in vain.
    bar->updateItem(4711);
    CHECK(bar->itemRect(-1) == VRect());
}

TEST_CASE("with defaultUp a menu opens above the bar, or below when there is no room above")
{
    BarWindow low(100, 500);
    // With Open and Quit this makes 14 entries, tall enough not to fit above a window placed at
    // the top of the screen.
    for (int i = 0; i < 12; ++i)
        low.file->insertItem("Row");
    low.bar->setDefaultUp(true);
    click(low.bar, low.itemCentre(0));
    REQUIRE(shown(*low.file));
    const VRect r = low.bar->itemRect(0);
    // The menu's lower edge touches the item's top: an item at screen row 530 and a menu 260 high
    // give y = 270.
    CHECK(low.file->y() + low.file->height() == low.bar->mapToGlobal(r.topLeft()).y());
    click(low.bar, low.itemCentre(0));
    CHECK(vtest::waitUntil([&] { return !low.file->isVisible(); }));

    BarWindow high(100, 0);
    for (int i = 0; i < 12; ++i)
        high.file->insertItem("Row");
    high.bar->setDefaultUp(true);
    click(high.bar, high.itemCentre(0));
    REQUIRE(shown(*high.file));
    const VRect hr = high.bar->itemRect(0);
    CHECK(high.file->y() == high.bar->mapToGlobal(VPoint(hr.left(), hr.bottom() + 1)).y());
    click(high.bar, high.itemCentre(0));
}

TEST_CASE("a window's layout keeps the bar's height free above what it manages")
{
    vtest::application();
    VWidget top;
    VHBoxLayout* row = new VHBoxLayout(&top, 0, 0);
    // Set before the children are created. The bar is created under it as well, yet it must end up
    // above the row and not as a cell beside the block.
    row->setAutoAdd(true);
    Bar* bar = new Bar(&top);
    bar->insertItem("File");
    Block* block = new Block(&top);
    top.resize(200, 100);
    top.show();
    REQUIRE(shown(*block));
    const int barHeight = bar->heightForWidth(200);
    // With a bar of 26 pixels the block starts at y = 26 and gets the remaining 74.
    CHECK(vtest::waitUntil([&] { return block->geometry() == VRect(0, barHeight, 200, 100 - barHeight); }));
    CHECK(bar->width() == 200);
    CHECK(row->totalSizeHint().height() == 20 + bar->heightForWidth(20));

    delete bar;
    // Runs the layout at once, so the block's geometry can be checked without waiting for events.
    row->activate();
    CHECK(block->geometry() == VRect(0, 0, 200, 100));
}

TEST_CASE("the bar draws its Windows separator line")
{
    BarWindow w;
    w.bar->setSeparator(VMenuBar::InWindowsStyle);
    // The paint has to reach the screen before the grab, since the pixels are read back from the
    // window.
    w.bar->repaint();
    vtest::processEvents();
    const vtest::Grab grab = vtest::grabWindow(w.bar->winId());
    REQUIRE(!grab.isNull());
    const VColorGroup& g = w.bar->colorGroup();
    CHECK(grab.pixel(100, grab.height - 1) == g.light().rgb());
    CHECK(grab.pixel(100, grab.height - 2) == g.dark().rgb());
    CHECK(grab.pixel(w.bar->width() - 5, 5) == g.button().rgb());
}

TEST_CASE("a menu item of the bar may close and delete the window that holds the bar")
{
    vtest::application();
    menu_test::Step closer;
    // The first pass connects the item straight to the slot, the second goes through the bar's
    // activated signal. In both, the window is deleted while the click that caused it is still
    // being handled, so menu and bar must not touch their own members afterwards.
    for (int through = 0; through < 2; ++through) {
        auto* window = new VWidget(nullptr, "closing window");
        auto* bar = new Bar(window);
        auto* file = new Menu(window, "file menu");
        const int close = through == 0 ? file->insertItem("&Close", &closer, SLOT(run())) : file->insertItem("&Close");
        bar->insertItem("&File", file);
        if (through == 1)
            VObject::connect(bar, SIGNAL(activated(int)), &closer, SLOT(runWith(int)));
        closer.action = [&] { delete window; };
        window->setGeometry(100, 100, 200, 100);
        window->show();
        REQUIRE(shown(*bar));
        // Created before the click, because window itself dangles once the action has run; the
        // guarded pointer turns null instead.
        VGuardedPtr<VWidget> watch(window);
        click(bar, bar->itemRect(0).center());
        REQUIRE(shown(*file));
        menu_test::moveTo(file, file->rowCentre(file->indexOf(close)));
        click(file, file->rowCentre(file->indexOf(close)));
        CHECK(watch.isNull());
        // Events still queued for the deleted widgets get their turn here, within the pass that
        // caused them.
        vtest::processEvents();
    }
    CHECK(closer.calls == 2);
}

TEST_CASE("a main window lays itself out anew when its menu bar needs another row")
{
    vtest::application();
    VMainWindow window;
    VMenuBar* bar = window.menuBar();
    bar->insertItem("&File");
    auto* central = new VWidget(&window);
    window.setCentralWidget(central);
    window.setGeometry(100, 100, 240, 160);
    window.show();
    REQUIRE(shown(*central));
    CHECK(vtest::waitUntil([&] { return central->y() >= bar->height(); }));
    const int oneRow = bar->height();
    const int top = central->y();
    // Eight more labels cannot share one row of a 240 pixel window, so the bar has to wrap.
    for (const char* label : {"&Edit", "&View", "&Insert", "F&ormat", "&Tools", "&Window", "&Help", "&More"})
        bar->insertItem(label);
    CHECK(vtest::waitUntil([&] { return bar->height() > oneRow; }));
    // The central widget moves by exactly the bar's growth: if the bar goes from 26 to 48 pixels,
    // a top of 28 becomes 50.
    CHECK(vtest::waitUntil([&] { return central->y() == top + bar->height() - oneRow; }));
}

TEST_CASE("a menu bar in a tool bar is one of its items, placed by the tool bar's layout after the handle")
{
    vtest::application();
    VMainWindow window;
    auto* toolBar = new VToolBar(&window, "tools");
    auto* bar = new VMenuBar(toolBar, "bar in a tool bar");
    bar->insertItem("&File");
    bar->insertItem("&Edit");
    window.setCentralWidget(new VWidget(&window));
    window.setGeometry(100, 100, 400, 200);
    window.show();
    REQUIRE(shown(*bar));
    // The window's own layout did not take it as its menu bar: nothing is kept free above the tool bar.
    CHECK(vtest::waitUntil([&] { return toolBar->y() <= 2 && bar->x() > 9; }));
    CHECK(bar->minimumSizeHint() == bar->sizeHint());
    CHECK(vtest::waitUntil([&] { return bar->width() == bar->sizeHint().width(); }));
    // A resized tool bar places the bar through its layout, not at the left edge and the tool bar's width.
    const int x = bar->x();
    // Lets the tool bar take the window's full width, so that the resize really changes it and
    // makes its layout run again.
    toolBar->setHorizontalStretchable(true);
    window.resize(500, 200);
    CHECK(vtest::waitUntil([&] { return toolBar->width() == 500; }));
    vtest::processEvents();
    CHECK(bar->x() == x);
    // A bar stretched over the whole tool bar would end at its last pixel column, 499 of 500.
    CHECK(bar->geometry().right() < toolBar->width() - 1);
}
