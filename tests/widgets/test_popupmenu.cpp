/*
 * Puts popup menus on a real screen, feeds them synthetic mouse and key input, and checks their
 * placement, row sizes, colours, signals, accelerators and answers. Since exec() does not return
 * until its menu is done, such a test first queues its input with Step::later(); the queued lambda
 * then runs while exec() waits, checks that the menu is up, and clicks or types. Tests built on
 * popup() go on directly and wait with shown() before they send input. The What's This record and
 * the result of the closing-down test live at namespace scope, because the code that writes them
 * cannot hand a value back. That closing-down test deletes the application object, so it runs in a
 * child process and reports through its exit code.
 */
#include "menufixture.h"
#include "vsignalrecorder.h"
#include "vkernel_p.h"
#include "vtest.h"

#include <doctest.h>
#include <vapplication.h>
#include <vfontmetrics.h>
#include <vkeycode.h>
#include <vpalette.h>
#include <vpopupmenu.h>
#include <vstyle.h>

#include <string>

using menu_test::click;
using menu_test::Menu;
using menu_test::moveTo;
using menu_test::Step;
using vtest::SignalRecorder;

namespace {

// A null string becomes a visible word, so a comparison can tell it from an empty one.
std::string text(const VString& s) { return s.isNull() ? "(null)" : s.toLatin1(); }

// Polls rather than asking once, since a window may become visible some time after show() or
// popup() returns. A false result means the wait ended without it; callers use REQUIRE where the
// later steps need the window on the screen.
bool shown(const VWidget& w)
{
    return vtest::waitUntil([&] { return w.isVisible(); });
}

// A shown window that menus can belong to: their accelerators watch it.
struct Window {
    Window() : top(nullptr, "menu owner")
    {
        top.setGeometry(100, 100, 200, 120);
        top.show();
        CHECK(shown(top));
        menu_test::releaseHeldButtons();
        // The accelerator tests send their keys to this window and not to the menu, which stays
        // hidden.
        top.setActiveWindow();
    }
    // Must stay above top: members are constructed in the order they are declared, so this one is
    // ready before the first widget exists. Tests that use Window rely on it and do not call
    // vtest::application() themselves.
    menu_test::ApplicationReady ready;
    VWidget top;
};

// A stand-in for the "What's This" facility, behind the kernel's seam for it.
struct HelpRecord {
    bool mode = false;
    int shown = 0;
    VString text;
    VPoint position;
};
// At namespace scope because the lambdas in FakeHelp capture nothing and so can reach only static
// data.
HelpRecord help;

// Replaces the kernel's three What's This calls for as long as the object lives. The destructor
// puts the old ones back, also when a failed REQUIRE leaves the test by an exception, so later
// tests do not meet the fakes.
struct FakeHelp {
    FakeHelp()
    {
        // Has to come before the assignments below, or the destructor would restore the fakes.
        saved = velto_upward.whatsThis;
        help = HelpRecord();
        velto_upward.whatsThis.enterWhatsThisMode = [] { help.mode = true; };
        velto_upward.whatsThis.inWhatsThisMode = [] { return help.mode; };
        // Leaving ends the mode, so a test that wants help for a second item must set help.mode
        // again.
        velto_upward.whatsThis.leaveWhatsThisMode = [](const VString& text, const VPoint& position) {
            help.mode = false;
            ++help.shown;
            help.text = text;
            help.position = position;
        };
    }
    ~FakeHelp() { velto_upward.whatsThis = saved; }
    VWhatsThisCalls saved;
};

// Returns the last top-level widget with this name, or null if there is none. Hidden windows are
// not filtered out.
VWidget* findTopLevel(const char* name)
{
    VWidgetList* list = VApplication::topLevelWidgets();
    VWidget* found = nullptr;
    for (VWidgetListIterator it(*list); VWidget* w = it.current(); ++it) {
        // The name may be null, and a std::string must not be built from a null pointer.
        if (w->name() && std::string(w->name()) == name)
            found = w;
    }
    // The caller has to free the list, but the widgets in it are not freed with it, so found stays
    // usable.
    delete list;
    return found;
}

} // namespace

TEST_CASE("popup keeps the menu on the screen and puts the chosen row under the point")
{
    vtest::application();
    Menu menu;
    for (const char* label : {"One", "Two", "Three", "Four"})
        menu.insertItem(label);
    const VWidget* desktop = VApplication::desktop();
    const int screenWidth = desktop->width();
    const int screenHeight = desktop->height();

    // Only 10 pixels are left to the right of and below this point, so the menu has to be moved
    // back until its right and bottom edges touch those of the screen.
    menu.popup(VPoint(screenWidth - 10, screenHeight - 10));
    REQUIRE(shown(menu));
    CHECK(menu.pos() == VPoint(screenWidth - menu.width(), screenHeight - menu.height()));
    menu.hide();

    // The second argument is a row index. Row 2 is to start at y = 300, so the menu itself starts
    // higher, by the height of what lies above that row.
    menu.popup(VPoint(120, 300), 2);
    REQUIRE(shown(menu));
    CHECK(menu.y() + menu.itemGeometry(2).top() == 300);
    CHECK(menu.x() == 120);
    menu.hide();

    menu.popup(VPoint(-50, -50));
    REQUIRE(shown(menu));
    CHECK(menu.pos() == VPoint(0, 0));
    menu.hide();

    // An empty menu still has to appear; popup() gives it a single separator, which is why the
    // count is 1 afterwards.
    Menu empty;
    empty.popup(VPoint(10, 10));
    CHECK(shown(empty));
    CHECK(empty.count() == 1);
    CHECK(empty.findItem(empty.idAt(0))->isSeparator());
}

TEST_CASE("items beyond the screen's height go into further columns, all of them inside the menu")
{
    vtest::application();
    Menu menu;
    const int screenHeight = VApplication::desktop()->height();
    menu.insertItem("Row");
    const int rowHeight = menu.itemHeight(0);
    // Three rows more than fit in one column. With a screen height of 768 and rows of 20, for
    // example, 768 / 20 + 3 = 41 rows, which would need 820 pixels.
    const int rows = screenHeight / rowHeight + 3;
    for (int i = 1; i < rows; ++i)
        menu.insertItem("Row");
    const VSize size = menu.sizeHint();
    CHECK(size.height() == screenHeight);
    const VRect first = menu.itemGeometry(0);
    const VRect last = menu.itemGeometry(rows - 1);
    CHECK(last.left() > first.left());
    const VRect inside(0, 0, size.width(), size.height());
    CHECK(inside.contains(last));
    // The way back from a point to a row must agree with itemGeometry() in the later columns too,
    // or a click there would choose a wrong item.
    CHECK(menu.itemAtPos(last.center()) == rows - 1);
}

TEST_CASE("labels are measured without their mnemonic marks and with the accelerator column")
{
    vtest::application();
    const auto widthOf = [](const char* label) {
        Menu menu;
        menu.insertItem(label);
        return menu.sizeHint().width();
    };
    Menu probe;
    const VFontMetrics fm = probe.fontMetrics();
    const int amp = fm.width('&');
    // Frame and margins are the same in both menus and cancel out, leaving the difference between
    // the labels. The label is measured whole and one ampersand's width is taken off, so the
    // result can differ slightly from the width of "Open" if the font's widths do not simply add
    // up.
    CHECK(widthOf("&Open") - widthOf("Open") == fm.width("&Open") - amp - fm.width("Open"));
    // A doubled mark stands for one literal ampersand, so just one of the two is taken off and the
    // row stays wider than "AB".
    CHECK(widthOf("A&&B") - widthOf("AB") == fm.width("A&&B") - amp - fm.width("AB"));

    // A checkable Windows menu without icons gives a text with a tab 48 pixels besides its parts.
    const int fw = probe.frameWidth();
    // The accelerator column comes first, widened by the font's right bearing where that is
    // negative; then the label without its mark plus 48, and the frame on both sides.
    const int expected = (fm.width("Ctrl+O") - fm.minRightBearing()) + (fm.width("&Open") - amp + 48) + 2 * fw;
    CHECK(widthOf("&Open\tCtrl+O") == expected);
}

TEST_CASE("the Windows look measures menu rows")
{
    vtest::application();
    Menu menu;
    const int item = menu.insertItem("Save\tCtrl+S");
    const int plain = menu.insertItem("Plain");
    const int separator = menu.insertSeparator();
    VStyle& style = menu.style();
    const VFontMetrics fm = menu.fontMetrics();
    CHECK(style.extraPopupMenuItemWidth(true, 0, menu.findItem(item), fm) == 48);
    CHECK(style.extraPopupMenuItemWidth(false, 0, menu.findItem(plain), fm) == 22);
    // Giving 20 instead of 0 as the second argument raises the same plain row from 22 to 50
    // pixels.
    CHECK(style.extraPopupMenuItemWidth(false, 20, menu.findItem(plain), fm) == 10 + 26 + 14);
    CHECK(style.extraPopupMenuItemWidth(true, 0, menu.findItem(separator), fm) == 10);
    CHECK(style.popupMenuItemHeight(true, menu.findItem(plain), fm) == fm.height() + 8);
    // Independent of the font: two pixels, one for each of the lines whose colours the next test
    // reads.
    CHECK(style.popupMenuItemHeight(true, menu.findItem(separator), fm) == 2);
}

TEST_CASE("the active row is drawn highlighted and a separator as a dark and a light line")
{
    vtest::application();
    Menu menu;
    menu.insertItem("First");
    menu.insertSeparator();
    menu.insertItem("Third");
    menu.popup(VPoint(200, 200));
    REQUIRE(shown(menu));
    menu.setActiveItem(2);
    // Lets the repaint caused by the new active row happen before the window's pixels are read.
    vtest::processEvents();
    const vtest::Grab grab = vtest::grabWindow(menu.winId());
    REQUIRE(!grab.isNull());
    const VColorGroup& g = menu.palette().active();
    const VRect first = menu.itemGeometry(0);
    const VRect line = menu.itemGeometry(1);
    const VRect third = menu.itemGeometry(2);
    // One pixel inside the row's corner shows the background, clear of the label's text.
    CHECK(grab.pixel(first.left() + 1, first.top() + 1) == g.button().rgb());
    CHECK(grab.pixel(third.left() + 1, third.top() + 1) == g.highlight().rgb());
    CHECK(grab.pixel(line.left() + 3, line.top()) == g.dark().rgb());
    CHECK(grab.pixel(line.left() + 3, line.top() + 1) == g.light().rgb());
    menu.hide();
}

TEST_CASE("accelerator keys show in their item and act in the menu's window")
{
    Window window;
    // Owned by the window, which deletes it at the end of the test. The recorder and the step are
    // declared later and so are gone before that.
    auto* menu = new Menu(&window.top);
    Step step;
    const int save = menu->insertItem("Save", &step, SLOT(run()));
    menu->setAccel(AccelControl | Key_S, save);
    CHECK(text(menu->text(save)) == "Save\tCtrl+S");
    SignalRecorder activated(menu, SIGNAL(activated(int)));
    vtest::keyClick(window.top.winId(), 'S', vtest::ControlModifier);
    CHECK(step.calls == 1);
    CHECK(activated.count() == 1);
    // Key 0 removes the accelerator. The text after the tab goes with it, and the same key press
    // below must leave the count at 1.
    menu->setAccel(0, save);
    CHECK(text(menu->text(save)) == "Save");
    vtest::keyClick(window.top.winId(), 'S', vtest::ControlModifier);
    CHECK(step.calls == 1);

    // A text after a tab is dropped when the item has no key.
    const int stale = menu->insertItem("Print\tCtrl+P");
    CHECK(text(menu->text(stale)) == "Print");
}

TEST_CASE("a disabled submenu item keeps the submenu's accelerators off until it is enabled")
{
    Window window;
    auto* menu = new Menu(&window.top);
    auto* sub = new Menu(menu);
    Step step;
    const int leaf = sub->insertItem("Leaf", &step, SLOT(run()), AccelControl | Key_K);
    const int opener = menu->insertItem("Sub", sub);
    menu->setItemEnabled(opener, false);
    // The leaf has to show its key text even while the disabled opener keeps the key from acting.
    menu->updateAccel(&window.top);
    CHECK(text(sub->text(leaf)) == "Leaf\tCtrl+K");
    vtest::keyClick(window.top.winId(), 'K', vtest::ControlModifier);
    CHECK(step.calls == 0);
    menu->setItemEnabled(opener, true);
    vtest::keyClick(window.top.winId(), 'K', vtest::ControlModifier);
    CHECK(step.calls == 1);
}

TEST_CASE("the release that ends the opening click chooses nothing; a deliberate one chooses")
{
    vtest::application();
    Menu menu;
    const int first = menu.insertItem("First");
    menu.insertItem("Second");
    SignalRecorder activated(&menu, SIGNAL(activated(int)));
    menu.popup(VPoint(300, 300));
    REQUIRE(shown(menu));
    const VPoint row = menu.rowCentre(0);
    // The pointer has not moved over the menu since it opened, so this release counts as the end
    // of the opening click: the menu stays up and nothing is announced.
    vtest::mouseRelease(menu.winId(), vtest::LeftButton, row.x(), row.y());
    CHECK(activated.isEmpty());
    CHECK(menu.isVisible());

    // Moving onto the row makes it active, and from then on the same release is a choice.
    moveTo(&menu, row);
    CHECK(menu.activeItem() == 0);
    vtest::mouseRelease(menu.winId(), vtest::LeftButton, row.x(), row.y());
    REQUIRE(activated.count() == 1);
    CHECK(activated.arguments(0) == SignalRecorder::Arguments{std::to_string(first)});
    CHECK(!menu.isVisible());
}

TEST_CASE("exec answers the chosen id, from a submenu too, or -1")
{
    vtest::application();
    Menu menu;
    Menu sub(&menu);
    menu.insertItem("Alpha");
    const int beta = menu.insertItem("Beta");
    const int opener = menu.insertItem("More", &sub);
    const int deep = sub.insertItem("Deep");
    Step step;
    SignalRecorder redirected(&menu, SIGNAL(activatedRedirect(int)));

    // Must be queued before exec() is called, because the next statement does not return until the
    // menu closes.
    step.later([&] {
        REQUIRE(shown(menu));
        click(&menu, menu.rowCentre(menu.indexOf(beta)));
    });
    CHECK(menu.exec(VPoint(300, 200)) == beta);
    CHECK(!menu.isVisible());

    step.later([&] {
        REQUIRE(shown(menu));
        vtest::keyClick(menu.winId(), menu_test::VkEscape);
    });
    CHECK(menu.exec(VPoint(300, 200)) == -1);

    step.later([&] {
        REQUIRE(shown(menu));
        // Menu coordinates: a point left of and above the menu. A click outside closes it without
        // a choice.
        click(&menu, VPoint(-30, -30));
    });
    CHECK(menu.exec(VPoint(300, 200)) == -1);

    // Forgets what the earlier choice of "Beta" may have recorded, so the count below belongs to
    // the submenu's item alone.
    redirected.clear();
    step.later([&] {
        REQUIRE(shown(menu));
        moveTo(&menu, menu.rowCentre(menu.indexOf(opener)));
        REQUIRE(shown(sub));
        moveTo(&sub, sub.rowCentre(0));
        click(&sub, sub.rowCentre(0));
    });
    // The outer menu's exec() answers with the id of an item it does not hold itself, and
    // announces that choice once through its own activatedRedirect(int).
    CHECK(menu.exec(VPoint(300, 200)) == deep);
    CHECK(!sub.isVisible());
    CHECK(redirected.count() == 1);

    // A menu that cannot appear does not wait.
    menu.setEnabled(false);
    CHECK(menu.exec(VPoint(300, 200)) == -1);
}

TEST_CASE("arrow keys and Tab move the highlight; Windows lands on disabled items, not on separators")
{
    vtest::application();
    Menu menu;
    menu.insertItem("One");
    menu.insertSeparator();
    const int off = menu.insertItem("Off");
    menu.insertItem("Four");
    menu.setItemEnabled(off, false);
    SignalRecorder highlighted(&menu, SIGNAL(highlighted(int)));
    menu.popup(VPoint(300, 300));
    REQUIRE(shown(menu));
    // Row 1 is the separator, so Down goes from 0 to 2, which is the disabled row, then to 3 and
    // round to 0. Up from 0 goes round to 3, and Tab acts like Down. The steps depend on each
    // other, each starting where the one before ended.
    const struct {
        int key;
        int active;
    } steps[] = {
        {menu_test::VkDown, 0}, {menu_test::VkDown, 2}, {menu_test::VkDown, 3}, {menu_test::VkDown, 0},
        {menu_test::VkUp, 3},   {menu_test::VkTab, 0},  {menu_test::VkUp, 3},
    };
    for (const auto& s : steps) {
        vtest::keyClick(menu.winId(), s.key);
        CHECK(menu.activeItem() == s.active);
    }
    CHECK(menu.isVisible());
    CHECK(menu.hasFocus());
    // One announcement for each of the seven steps, the disabled row included.
    CHECK(highlighted.count() == int(std::size(steps)));
    menu.hide();

    // Id 0 is highlighted but never announced.
    Menu zero;
    zero.insertItem("Zero", 0);
    SignalRecorder zeroHighlighted(&zero, SIGNAL(highlighted(int)));
    zero.setActiveItem(0);
    CHECK(zero.activeItem() == 0);
    CHECK(zeroHighlighted.isEmpty());

    Menu lines;
    lines.insertSeparator();
    lines.insertSeparator();
    lines.popup(VPoint(300, 300));
    REQUIRE(shown(lines));
    lines.setActiveItem(1);
    // With nothing but separators the search for another row finds none. It has to give up after
    // going round and leave the active row as it was.
    vtest::keyClick(lines.winId(), menu_test::VkDown);
    CHECK(lines.activeItem() == 1);
}

TEST_CASE("mnemonics choose items and open submenus with their first item highlighted")
{
    vtest::application();
    Menu menu;
    Menu sub(&menu);
    const int exit = menu.insertItem("E&xit");
    const int saveAs = menu.insertItem("Save &As");
    menu.insertItem("&Recent", &sub);
    sub.insertItem("First file");
    // Typed characters: x and X both match "E&xit".
    const struct {
        const char16_t* typed;
        int result;
    } cases[] = {{u"x", exit}, {u"X", exit}, {u"a", saveAs}};
    Step step;
    for (const auto& c : cases) {
        step.later([&] {
            REQUIRE(shown(menu));
            vtest::typeText(menu.winId(), c.typed);
            // If the character chose nothing, the menu is still up and exec() would go on waiting.
            // Escape turns that into an answer of -1, which fails the check below.
            if (menu.isVisible())
                vtest::keyClick(menu.winId(), menu_test::VkEscape);
        });
        CHECK(menu.exec(VPoint(300, 300)) == c.result);
    }

    step.later([&] {
        REQUIRE(shown(menu));
        vtest::keyClick(menu.winId(), 'R');
        CHECK(shown(sub));
        CHECK(sub.activeItem() == 0);
        // Escape closes only the submenu that gets it; the parent needs an Escape of its own
        // before its exec() can answer.
        vtest::keyClick(sub.winId(), menu_test::VkEscape);
        CHECK(!sub.isVisible());
        CHECK(menu.isVisible());
        vtest::keyClick(menu.winId(), menu_test::VkEscape);
    });
    CHECK(menu.exec(VPoint(300, 300)) == -1);
}

TEST_CASE("Right opens a submenu, Left closes it, and near the bottom it opens upwards")
{
    vtest::application();
    Menu menu;
    Menu sub(&menu);
    menu.insertItem("Top");
    menu.insertItem("Sub", &sub);
    for (const char* label : {"A", "B", "C", "D"})
        sub.insertItem(label);
    const int screenHeight = VApplication::desktop()->height();
    // The bottom of the screen as the wanted point pushes the menu up against that edge, leaving
    // no room below its last row for a submenu of four.
    menu.popup(VPoint(200, screenHeight));
    REQUIRE(shown(menu));
    menu.setActiveItem(1);
    vtest::keyClick(menu.winId(), menu_test::VkRight);
    REQUIRE(shown(sub));
    CHECK(sub.activeItem() == 0);
    const VRect row = menu.itemGeometry(1);
    const int rowTop = menu.mapToGlobal(row.topLeft()).y();
    // The submenu's last row lines up with the opening row, two pixels lower. With rowTop 700, a
    // submenu 90 high and a last row of 20, its y is 700 + 2 - 90 + 20 = 632.
    CHECK(sub.y() == rowTop + 2 - sub.height() + sub.itemHeight(3));
    // The submenu overlaps its parent, starting six pixels left of the row's right edge.
    CHECK(sub.x() == menu.mapToGlobal(VPoint(row.right() - 6, 0)).x());
    vtest::keyClick(sub.winId(), menu_test::VkLeft);
    CHECK(vtest::waitUntil([&] { return !sub.isVisible(); }));
    CHECK(menu.isVisible());
    menu.hide();
}

TEST_CASE("an item's slot may delete the window that owns the menu, or the menu")
{
    vtest::application();
    Step step;
    auto* window = new VWidget(nullptr, "doomed");
    auto* menu = new Menu(window);
    const int close = menu->insertItem("Close window", &step, SLOT(run()));
    // Deleting the window deletes the menu as its child, while the menu is still announcing the
    // choice and its exec() has not returned. The lambda holds window by reference.
    step.action = [&] { delete window; };
    Step driver;
    VGuardedPtr<VWidget> watch(window);
    driver.later([&] {
        REQUIRE(shown(*menu));
        click(menu, menu->rowCentre(0));
    });
    // The menu no longer exists when exec() returns, so the answer must not be read from it at
    // that point.
    CHECK(menu->exec(VPoint(300, 300)) == close);
    CHECK(watch.isNull());

    // The same through popup(): the menu goes while it handles the release.
    window = new VWidget(nullptr, "doomed too");
    menu = new Menu(window);
    // The same step serves again: its action refers to the variable, which now points to the new
    // window.
    menu->insertItem("Close window", &step, SLOT(run()));
    watch = window;
    menu->popup(VPoint(300, 300));
    REQUIRE(shown(*menu));
    click(menu, menu->rowCentre(0));
    CHECK(watch.isNull());

    // A menu that deletes itself from its own activated(int) ends its exec with the answer.
    auto* self = new Menu;
    const int only = self->insertItem("Only");
    Step deleter;
    deleter.action = [&] { delete self; };
    VObject::connect(self, SIGNAL(activated(int)), &deleter, SLOT(runWith(int)));
    VGuardedPtr<VWidget> selfWatch(self);
    driver.later([&] {
        REQUIRE(shown(*self));
        click(self, self->rowCentre(0));
    });
    CHECK(self->exec(VPoint(300, 300)) == only);
    CHECK(selfWatch.isNull());
}

TEST_CASE("an exec inside an item's slot keeps its own answer apart from the outer one")
{
    vtest::application();
    Menu outer;
    Menu inner;
    Step step;
    const int open = outer.insertItem("Open inner", &step, SLOT(run()));
    inner.insertItem("Inner one");
    const int two = inner.insertItem("Inner two");
    int innerAnswer = 0;
    Step driver;
    // Runs inside the outer menu's slot, when "Open inner" has been chosen but the outer exec()
    // has not yet answered. The inner exec() waits and answers in between; a result shared by both
    // would make the outer one return the inner id.
    step.action = [&] {
        driver.later([&] {
            REQUIRE(shown(inner));
            click(&inner, inner.rowCentre(1));
        });
        innerAnswer = inner.exec(VPoint(400, 300));
    };
    Step first;
    first.later([&] {
        REQUIRE(shown(outer));
        click(&outer, outer.rowCentre(0));
    });
    CHECK(outer.exec(VPoint(300, 300)) == open);
    CHECK(innerAnswer == two);
}

TEST_CASE("a menu deleted while a later exec waits inside its own ends its exec too" * doctest::timeout(20))
{
    vtest::application();
    auto* outer = new Menu;
    outer->insertItem("Outer");
    Menu inner;
    const int pick = inner.insertItem("Inner");
    VGuardedPtr<VWidget> outerWatch(outer);
    int innerAnswer = 0;
    Step outerDriver;
    Step innerDriver;
    // Runs in the outer menu's loop and starts the inner exec() there, so two loops are stacked
    // and the outer one cannot return before the inner one does.
    outerDriver.later([&] {
        REQUIRE(shown(*outer));
        innerDriver.later([&] {
            REQUIRE(shown(inner));
            // Happens in the inner loop. The click then ends that loop with its own answer, and
            // the outer loop, whose menu is gone, must notice this and answer -1.
            delete outer;
            click(&inner, inner.rowCentre(0));
        });
        innerAnswer = inner.exec(VPoint(400, 300));
    });
    // Without its end the outer loop would wait for ever.
    CHECK(outer->exec(VPoint(300, 300)) == -1);
    CHECK(outerWatch.isNull());
    CHECK(innerAnswer == pick);
}

TEST_CASE("a tear-off handle copies the menu into a window of its own, which follows the menu")
{
    vtest::application();
    Menu menu;
    menu.insertTearOffHandle();
    menu.insertItem("Kept");
    const int goes = menu.insertItem("Goes");
    menu.popup(VPoint(300, 300));
    REQUIRE(shown(menu));
    // Row 0 is the tear-off handle; clicking it makes the copy.
    click(&menu, menu.rowCentre(0));
    VWidget* copyWidget = nullptr;
    CHECK(vtest::waitUntil([&] { return (copyWidget = findTopLevel("tear off menu")) != nullptr; }));
    REQUIRE(copyWidget);
    // The cast relies on the window's name, as findTopLevel() knows it just as a widget.
    auto* copy = static_cast<VPopupMenu*>(copyWidget);
    CHECK(shown(*copy));
    CHECK(!copy->isPopup());
    // The handle itself is not copied: three rows in the menu give two in the copy.
    CHECK(copy->count() == 2);

    // A hidden copy is refilled as well: it must not keep the item deleted below.
    copy->hide();
    menu.removeItem(menu.indexOf(goes));
    CHECK(copy->count() == 1);
    CHECK(text(copy->text(copy->idAt(0))) == "Kept");
    vtest::processEvents();
}

namespace {

// Outlives the witness, which is destroyed with the application before the child process returns
// this value. It stays -1 if the witness never ran.
int closingResult = -1;

// A child of the application, so deleted while it closes down: it takes items out of a menu whose copy is torn
// off, and records whether the copy let go of them.
class ClosingWitness : public VObject {
public:
    ClosingWitness(VObject* app, VPopupMenu* menu, VPopupMenu* copy)
        : VObject(app, "closing witness")
        , m_menu(menu)
        , m_copy(copy)
    {}
    ~ClosingWitness() override
    {
        closingResult = run();
        // The copy goes with its menu, and must not reach into the items deleted above.
        delete m_menu;
    }

private:
    // Returns 0 when the copy followed its menu, and otherwise a number that names the failed
    // step: 10 for running outside the closing down, 11 for a wrong copy after one removal, 12 for
    // a copy not emptied by clear().
    int run()
    {
        if (!VApplication::closingDown())
            return 10;
        // The last row is "Goes", after the handle and "Kept", so the copy must be left with
        // "Kept" alone.
        m_menu->removeItem(m_menu->count() - 1);
        if (m_copy->count() != 1 || text(m_copy->text(m_copy->idAt(0))) != "Kept")
            return 11;
        m_menu->clear();
        return m_copy->count() == 0 ? 0 : 12;
    }
    VPopupMenu* m_menu;
    VPopupMenu* m_copy;
};

} // namespace

// Needs a process of its own, because it creates and deletes the application object that the other
// tests share. Codes 1 to 3 report a failed preparation and do not collide with those of the
// witness.
VTEST_CHILD("torn-off menu copy while the application closes down")
{
    int argc = 0;
    auto* app = new VApplication(argc, nullptr);
    auto* menu = new Menu;
    menu->insertTearOffHandle();
    menu->insertItem("Kept");
    menu->insertItem("Goes");
    menu->popup(VPoint(300, 300));
    if (!shown(*menu))
        return 1;
    click(menu, menu->rowCentre(0));
    VWidget* copy = nullptr;
    if (!vtest::waitUntil([&] { return (copy = findTopLevel("tear off menu")) != nullptr; }))
        return 2;
    if (static_cast<VPopupMenu*>(copy)->count() != 2)
        return 3;
    // The application owns the witness as its child, so there is no delete for it here; the next
    // line destroys both and thereby runs the checks.
    new ClosingWitness(app, menu, static_cast<VPopupMenu*>(copy));
    delete app;
    return closingResult;
}

TEST_CASE("a torn-off copy lets go of the items its menu deletes while the application closes down")
{
    const vtest::ProcessResult result = vtest::runChild("torn-off menu copy while the application closes down");
    // The child's output is printed only if the check below fails.
    INFO(result.out);
    CHECK(result.exitCode == 0);
}

TEST_CASE("in What's This mode a chosen item shows its help instead of acting")
{
    vtest::application();
    const FakeHelp fake;
    Menu menu;
    Step step;
    const int cut = menu.insertItem("Cut", &step, SLOT(run()));
    const int paste = menu.insertItem("Paste");
    menu.setWhatsThis(cut, "Cuts the selection.");
    menu.setWhatsThis(paste, "Pastes the clipboard.");
    menu.setItemEnabled(paste, false);
    SignalRecorder activated(&menu, SIGNAL(activated(int)));
    SignalRecorder redirected(&menu, SIGNAL(activatedRedirect(int)));

    const struct {
        int row;
        const char* text;
    } cases[] = {{0, "Cuts the selection."}, {1, "Pastes the clipboard."}};
    for (const auto& c : cases) {
        // Set anew in each round, since showing the help ends the mode.
        help.mode = true;
        menu.popup(VPoint(300, 300));
        REQUIRE(shown(menu));
        // The help is expected at the lower left corner of the row, in screen coordinates. The
        // position is taken while the menu is still up, as the release below hides it.
        const VPoint corner = menu.mapToGlobal(menu.itemGeometry(c.row).bottomLeft());
        menu_test::moveTo(&menu, menu.rowCentre(c.row));
        const VPoint row = menu.rowCentre(c.row);
        vtest::mouseRelease(menu.winId(), vtest::LeftButton, row.x(), row.y());
        CHECK(!menu.isVisible());
        CHECK(text(help.text) == c.text);
        CHECK(help.position == corner);
    }
    CHECK(help.shown == 2);
    CHECK(activated.isEmpty());
    CHECK(step.calls == 0);
    // activatedRedirect(int) still comes once per round, for the disabled item too, while
    // activated(int) and the item's slot stay silent.
    CHECK(redirected.count() == 2);

    // Shift+F1 on a highlighted item asks for its help without choosing it.
    menu.popup(VPoint(300, 300));
    REQUIRE(shown(menu));
    menu.setActiveItem(0);
    // 0x70 is the Windows virtual key code of F1. The mode is off at this point, so the key itself
    // has to bring up the help, and the menu stays open.
    vtest::keyClick(menu.winId(), 0x70, vtest::ShiftModifier);
    CHECK(help.shown == 3);
    CHECK(text(help.text) == "Cuts the selection.");
    CHECK(!help.mode);
    CHECK(menu.isVisible());
    menu.hide();
}
