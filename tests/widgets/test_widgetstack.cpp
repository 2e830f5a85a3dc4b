/*
 * Puts a widget stack into real windows and checks which page shows, where the focus goes, and
 * what is left after pages are removed or deleted. Most tests build a StackWindow, add pages as
 * children of the stack under ids, show the window and then raise pages by id or by pointer. Pages
 * stay hidden until raised, so visibility tells which raise took effect. The focus tests first put
 * the focus on a known field and wait for it, since what a page remembers depends on where the
 * focus was when it was left. The size hint test needs no shown window.
 */
#include <vapplication.h>
#include <vbuttongroup.h>
#include <vframe.h>
#include <vpushbutton.h>
#include <vwidgetstack.h>

#include "vsignalrecorder.h"
#include "vtest.h"
#include "widgettest.h"

#include <doctest.h>

#include <string>

namespace {

// A stack 200 x 120 in a shown window, with a sunken panel two pixels wide around its pages.
struct StackWindow {
    StackWindow() : window(nullptr, "stack window")
    {
        window.setGeometry(100, 100, 300, 200);
        stack = new VWidgetStack(&window, "stack");
        stack->setFrameStyle(VFrame::Panel | VFrame::Sunken);
        stack->setLineWidth(2);
        stack->setGeometry(10, 10, 200, 120);
    }
    // Makes the page a child of the stack, which owns it, and registers it. An id may be used
    // twice, and a page may be given more ids with addWidget().
    VWidget* page(int id, const char* name)
    {
        auto* w = new VWidget(stack, name);
        stack->addWidget(w, id);
        return w;
    }
    /// A child of \a page that takes the focus with Tab and clicks.
    static VWidget* field(VWidget* page, const char* name, int x)
    {
        auto* w = new VWidget(page, name);
        w->setFocusPolicy(VWidget::StrongFocus);
        w->setGeometry(x, 5, 40, 20);
        return w;
    }
    void show()
    {
        window.show();
        window.setActiveWindow();
        vtest::waitUntil([&] { return stack->isVisible(); });
        vtest::processEvents();
    }
    // Asks this window for its focus widget, where VApplication::focusWidget() would answer for
    // the whole program.
    VWidget* focus() const { return window.focusWidget(); }

    VWidget window;
    VWidgetStack* stack;
};

} // namespace

TEST_CASE("a widget stack shows the page raised last, filling its contents, and says so first")
{
    vtest::application();
    StackWindow w;
    VWidget* pages[] = {w.page(0, "zero"), w.page(1, "one"), w.page(2, "two")};
    w.show();
    for (VWidget* page : pages)
        CHECK_FALSE(page->isVisible());
    CHECK(w.stack->id(pages[2]) == 2);

    vtest::SignalRecorder byPage(w.stack, SIGNAL(aboutToShow(VWidget*)));
    vtest::SignalRecorder byId(w.stack, SIGNAL(aboutToShow(int)));
    w.stack->raiseWidget(1);
    CHECK(pages[1]->isVisible());
    CHECK_FALSE(pages[0]->isVisible());
    // The frame takes 2 pixels on each side, so 200 x 120 leaves 196 x 116, starting at (2, 2).
    CHECK(pages[1]->geometry() == VRect(2, 2, 196, 116));
    REQUIRE(byPage.count() == 1);
    REQUIRE(byId.count() == 1);
    CHECK(byPage.arguments(0) == vtest::SignalRecorder::Arguments{vtest::SignalRecorder::text(pages[1])});
    CHECK(byId.arguments(0) == vtest::SignalRecorder::Arguments{"1"});
    // Both signals come from one raise; the serials show that the one with the page is sent before
    // the one with the id.
    CHECK(byPage.at(0).serial < byId.at(0).serial);

    w.stack->raiseWidget(pages[2]);
    CHECK(pages[2]->isVisible());
    CHECK_FALSE(pages[1]->isVisible());

    // The page follows the stack's size.
    w.stack->resize(250, 150);
    CHECK(vtest::waitUntil([&] { return pages[2]->geometry() == VRect(2, 2, 246, 146); }));

    // Neither a stranger nor an unknown id is raised.
    VWidget stranger(&w.window, "stranger");
    w.stack->raiseWidget(&stranger);
    w.stack->raiseWidget(7);
    w.stack->raiseWidget(-1);
    CHECK(pages[2]->isVisible());
    // One for page 1 and one for page 2: the three calls above must not announce anything. As id()
    // answers -1 for a stranger, -1 must not work as an id to raise either.
    CHECK(byPage.count() == 2);
    CHECK(w.stack->id(&stranger) == -1);
}

TEST_CASE("raising a page carries the focus over and brings it back")
{
    vtest::application();
    StackWindow w;
    VWidget* a = w.page(0, "a");
    VWidget* b = w.page(1, "b");
    VWidget* c = w.page(2, "c");
    VWidget* aFirst = StackWindow::field(a, "a first", 0);
    VWidget* aSecond = StackWindow::field(a, "a second", 50);
    // Made before the field and without a focus policy, so it is the first child but no place for
    // the focus.
    VWidget* bPlain = new VWidget(b, "b plain");
    VWidget* bField = StackWindow::field(b, "b field", 50);
    c->setFocusPolicy(VWidget::StrongFocus);
    w.show();
    w.stack->raiseWidget(a);
    // The second field, not the first: coming back to it later proves that the page remembered it,
    // as a fresh search would stop at the first.
    aSecond->setFocus();
    REQUIRE(vtest::waitUntil([&] { return w.focus() == aSecond; }));

    // The first widget reached with Tab, not the first child.
    w.stack->raiseWidget(b);
    CHECK(w.focus() == bField);
    CHECK(bPlain->focusPolicy() == VWidget::NoFocus);
    w.stack->raiseWidget(a);
    CHECK(w.focus() == aSecond);
    // A page that takes the focus itself gets it.
    w.stack->raiseWidget(c);
    CHECK(w.focus() == c);
    w.stack->raiseWidget(a);
    CHECK(w.focus() == aSecond);

    // The remembered widget may die while its page is hidden.
    w.stack->raiseWidget(b);
    delete aSecond;
    w.stack->raiseWidget(a);
    // With the remembered field gone, the page falls back to the first one that takes the focus. A
    // pointer kept to the deleted widget would show up here.
    CHECK(w.focus() == aFirst);
}

TEST_CASE("a raised page gives the focus to the switched-on button of an exclusive group that comes first")
{
    vtest::application();
    StackWindow w;
    VWidget* start = w.page(0, "start");
    VWidget* field = StackWindow::field(start, "start field", 0);
    // Two toggle buttons of an exclusive group, the second one on, then a field.
    VWidget* radios = w.page(1, "radios");
    const auto toggle = [](VWidget* page, const char* text, bool on) {
        auto* b = new VPushButton(text, page);
        b->setToggleButton(true);
        b->setOn(on);
        return b;
    };
    // The button that is off is made first, so plain order would choose it. Only the group's rule
    // leads to the second one.
    VPushButton* off = toggle(radios, "Off", false);
    VPushButton* on = toggle(radios, "On", true);
    StackWindow::field(radios, "radios field", 100);
    auto* group = new VButtonGroup(radios);
    group->setExclusive(true);
    group->insert(off);
    group->insert(on);
    // The group is a widget on the page itself; it is there to tie the buttons together, not to be
    // seen.
    group->hide();
    // A field first, then a switched-on button of an exclusive group: the field wins.
    VWidget* mixed = w.page(2, "mixed");
    VWidget* mixedField = StackWindow::field(mixed, "mixed field", 0);
    VPushButton* mixedOn = toggle(mixed, "On", true);
    auto* mixedGroup = new VButtonGroup(mixed);
    mixedGroup->setExclusive(true);
    mixedGroup->insert(mixedOn);
    mixedGroup->hide();
    w.show();
    w.stack->raiseWidget(start);
    field->setFocus();
    REQUIRE(vtest::waitUntil([&] { return w.focus() == field; }));

    w.stack->raiseWidget(radios);
    CHECK(w.focus() == on);
    w.stack->raiseWidget(mixed);
    CHECK(w.focus() == mixedField);
}

TEST_CASE("removing pages takes out exactly their registrations")
{
    vtest::application();
    StackWindow w;
    VWidget* first = w.page(5, "first five");
    VWidget* second = w.page(5, "second five");
    VWidget* twice = w.page(3, "twice");
    // One page under two ids, 3 and 4. The single removeWidget() below must drop both.
    w.stack->addWidget(twice, 4);
    w.show();

    // The later page under an id shadows the earlier one until it goes.
    w.stack->raiseWidget(5);
    CHECK(second->isVisible());
    w.stack->removeWidget(second);
    // With the second page gone, id 5 leads to the first again, so removing by page must not clear
    // the whole id.
    w.stack->raiseWidget(5);
    CHECK(first->isVisible());

    w.stack->removeWidget(twice);
    CHECK(w.stack->id(twice) == -1);
    // These ids lead nowhere now, so raising them must leave the first page showing.
    w.stack->raiseWidget(4);
    w.stack->raiseWidget(3);
    CHECK(first->isVisible());
    CHECK_FALSE(twice->isVisible());
    w.stack->removeWidget(nullptr);

    // A deleted page is forgotten, under every id it had.
    VWidget* doomed = w.page(8, "doomed");
    w.stack->addWidget(doomed, 9);
    delete doomed;
    w.stack->raiseWidget(8);
    w.stack->raiseWidget(9);
    CHECK(first->isVisible());
}

TEST_CASE("deleting the raised page clears it, and the last page takes the background with it")
{
    vtest::application();
    StackWindow w;
    VWidget* page = w.page(0, "only");
    w.show();
    w.stack->raiseWidget(0);
    VWidget* background = nullptr;
    // The background's class is private to the stack, so it is found by its class name among the
    // children.
    for (VObject* child : w.stack->children()) {
        if (std::string(child->className()) == "VWidgetStackPrivate::Invisible")
            background = static_cast<VWidget*>(child);
    }
    REQUIRE(background);
    CHECK(background->isVisible());
    CHECK(background->backgroundMode() == VWidget::NoBackground);
    CHECK(background->geometry() == page->geometry());
    delete page;
    CHECK_FALSE(background->isVisible());
    // Nothing is raised any more: a new page stays hidden until it is.
    VWidget* next = w.page(1, "next");
    // A resize lays the stack out again, which must not bring up a page that was never raised.
    w.stack->resize(220, 130);
    vtest::processEvents();
    CHECK_FALSE(next->isVisible());
}

TEST_CASE("a widget stack's size hint covers its pages")
{
    vtest::application();
    VWidget host;
    VWidgetStack stack(&host);
    stack.setFrameStyle(VFrame::Box | VFrame::Plain);
    stack.setLineWidth(3);
    // An empty stack asks for 100 x 50, while its minimum is just the frame, 3 pixels on each
    // side.
    CHECK(stack.sizeHint() == VSize(100, 50));
    CHECK(stack.minimumSizeHint() == VSize(6, 6));
    auto* page = new VWidget(&stack);
    stack.addWidget(page, 0);
    // Set after the page was added, so the hints must follow later changes. The page's 80 x 30
    // plus 6 for the frame gives 86 x 36, and the 100 x 50 of the empty stack no longer counts.
    page->setMinimumSize(80, 30);
    CHECK(stack.sizeHint() == VSize(86, 36));
    CHECK(stack.minimumSizeHint() == VSize(86, 36));
}
