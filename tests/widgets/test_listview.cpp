/*
 * Drives a list view from outside and checks its row order, selection, signals, painted pixels and
 * behaviour when rows or the whole view vanish in mid-operation. Tests of the row tree use a bare,
 * unshown view, while tests of input and painting show a window, mostly through Fixture, and send
 * mouse and key events to its native handles. rows() and selected() turn the view's state into
 * strings, SignalRecorder keeps what was emitted, and Wrecker and Entangled delete things from
 * inside slots and destructors. Each test case calls vtest::application() before it makes a view.
 * Window work happens later than the call that asks for it, so the tests wait for a state before
 * they read it.
 */
#include <vapplication.h>
#include <vfontmetrics.h>
#include <vheader.h>
#include <vlistview.h>
#include <vscrollbar.h>

#include "vsignalrecorder.h"
#include "vtest.h"
#include "widgettest.h"

#include <doctest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using Args = vtest::SignalRecorder::Arguments;
using vtest::SignalRecorder;

// Makes a top-level row that belongs to the view, so callers keep the pointer only to refer to it.
// With sorting off, each new row lands above the earlier ones. Without a second text, column 1 is
// not set at all.
VListViewItem* addItem(VListView* view, const char* text, const char* second = nullptr)
{
    auto* item = new VListViewItem(view);
    item->setText(0, VString(text));
    if (second)
        item->setText(1, VString(second));
    return item;
}

// A child of \a parent: items are made in the view and then moved under their parent.
VListViewItem* addChild(VListViewItem* parent, const char* text)
{
    // The parent must already be in a view, since the row starts as a top-level row there and
    // insertItem() then moves it. Unsorted children are newest first too: adding "b2" and then
    // "b1" shows b1 above b2.
    auto* item = new VListViewItem(parent->listView());
    item->setText(0, VString(text));
    parent->insertItem(item);
    return item;
}

// The texts of column 0 in the order the view shows its rows.
std::string rows(VListView* view)
{
    std::string out;
    // itemBelow() steps to the next row on display, so children of a closed item are left out. A
    // closed "c" with two children above "a" and "B" gives "c a B"; opened, it gives "c c2 c1 a
    // B".
    for (VListViewItem* item = view->firstChild(); item; item = item->itemBelow()) {
        if (!out.empty())
            out += ' ';
        out += item->text(0).toLatin1();
    }
    return out;
}

// Walks with the iterator and not with itemBelow(), so selected rows hidden inside closed items
// are reported as well. The texts come in tree order, separated by one space; no selection gives
// an empty string.
std::string selected(VListView* view)
{
    std::string out;
    for (VListViewItemIterator it(view); it.current(); ++it) {
        if (it.current()->isSelected()) {
            if (!out.empty())
                out += ' ';
            out += it.current()->text(0).toLatin1();
        }
    }
    return out;
}

// A shown view with two columns and items "a" to "f" in that order from the top.
struct Fixture {
    // Owns the window and, through it, the rows. A test whose slot deletes the view must take it
    // out with release() first, or this pointer would delete it a second time.
    std::unique_ptr<VListView> view = std::make_unique<VListView>(nullptr, "list");
    // Index 0 is "a" and index 5 is "f". The pointers own nothing and are not updated: sorting the
    // view leaves this order as it is, and an entry dangles once its row has been deleted.
    std::vector<VListViewItem*> items;

    Fixture()
    {
        view->addColumn(VString("Name"), 120);
        view->addColumn(VString("Size"), 80);
        view->setSorting(-1);
        // The texts go in backwards because an unsorted view puts the newest row on top. Filling
        // the vector from its front as well makes items[0] the top row, "a".
        for (const char* text : {"f", "e", "d", "c", "b", "a"})
            items.insert(items.begin(), addItem(view.get(), text, "1"));
        view->setGeometry(100, 100, 260, 220);
        view->show();
        // Showing, activating and focusing take effect only as window messages are handled. Each
        // request is therefore waited for before the next one, as later clicks and keys need a
        // window that is on screen and has the focus.
        vtest::waitUntil([&] { return vtest::shownOnScreen(view->winId()); });
        view->setActiveWindow();
        vtest::waitUntil([&] { return view->isActiveWindow(); });
        view->setFocus();
        vtest::waitUntil([&] { return view->hasFocus(); });
        vtest::processEvents();
    }
    // Mouse input on rows goes to the viewport's window and is given in its coordinates; keys go
    // to the window of the view itself, which has the focus.
    HWND viewport() const { return view->viewport()->winId(); }
    HWND focus() const { return view->winId(); }
    // The middle of the row's text in viewport coordinates.
    VPoint at(const VListViewItem* item) const
    {
        // 40 is inside the first column, which spans 0 to 120. The rectangle reflects the rows as
        // they are now, so a point must be asked for again after rows were removed, opened or
        // scrolled.
        const VRect r = view->itemRect(item);
        return VPoint(40, r.y() + r.height() / 2);
    }
    // Sends press and release together. Tests that look at the state between the two call
    // mousePress() and mouseRelease() themselves.
    void click(const VListViewItem* item, int modifiers = vtest::NoModifier)
    {
        const VPoint p = at(item);
        vtest::mouseClick(viewport(), vtest::LeftButton, p.x(), p.y(), modifiers);
    }
};

// How many pixels of the rectangle (x, y, w, h) of \a grab are not in the base colour.
int notBase(const vtest::Grab& grab, int x, int y, int w, int h)
{
    // The map holds only colours that occur, so a missing entry for the base colour means that not
    // one pixel has it and the full area is returned. A rectangle of 40 by 16 with 600 base pixels
    // gives 640 - 600 = 40.
    const std::map<unsigned, int> counts = wtest::colours(grab, x, y, w, h);
    const auto base = counts.find(wtest::Base);
    return w * h - (base == counts.end() ? 0 : base->second);
}

// Deletes an item, or clears a view, when a signal reaches it.
class Wrecker : public VObject {
    V_OBJECT(Wrecker, VObject)
public:
    // Needed by clearView() and deleteView() and to be set before either can be called; the other
    // slots do not use it.
    VListView* view = nullptr;
    int calls = 0;
    // The row is the one the signal carries. A null row deletes nothing but is still counted.
    void deleteItem(VListViewItem* item)
    {
        ++calls;
        delete item;
    }
    void clearView()
    {
        ++calls;
        view->clear();
    }
    // Nothing else may own the view when this runs. The pointer is set to null afterwards, which
    // is how a test sees that the slot ran and that the view is gone.
    void deleteView()
    {
        ++calls;
        delete view;
        view = nullptr;
    }
    // Deletes the item in \a target the first time it is called.
    VListViewItem* target = nullptr;
    // May run many times but deletes once: later calls find a null target, delete nothing and only
    // raise the count. That makes a null target, and not the count, the proof that the deletion
    // took place.
    void deleteTarget()
    {
        ++calls;
        // Forgotten first: deleting it may call this again.
        VListViewItem* item = target;
        target = nullptr;
        delete item;
    }
};

} // namespace

// clang-format off
V_META_OBJECT(Wrecker,
    V_SLOT(deleteItem, (VListViewItem*)),
    V_SLOT(clearView, ()),
    V_SLOT(deleteView, ()),
    V_SLOT(deleteTarget, ()))
// clang-format on

TEST_CASE("list view items form a tree that is walked in display order and sorted on demand")
{
    vtest::application();
    VListView view;
    view.addColumn(VString("Name"));
    view.setSorting(-1);
    VListViewItem* b = addItem(&view, "B");
    VListViewItem* a = addItem(&view, "a");
    VListViewItem* c = addItem(&view, "c");
    CHECK(rows(&view) == "c a B"); // newest first while unsorted
    // Two children are needed to tell the orders apart: unsorted, c2 comes before c1, and
    // ascending order turns them round.
    VListViewItem* c1 = addChild(c, "c1");
    VListViewItem* c2 = addChild(c, "c2");
    CHECK(c->childCount() == 2);
    CHECK(c1->parent() == c);
    CHECK(c1->depth() == 1);
    CHECK(a->parent() == nullptr);
    CHECK(a->depth() == 0);
    CHECK(rows(&view) == "c a B"); // c is closed
    c->setOpen(true);
    CHECK(rows(&view) == "c c2 c1 a B");
    // itemAbove() is the reverse of the display walk. Above "a" is c1, the last shown child of the
    // open row before it, and not c, its sibling; the top row has nothing above it.
    CHECK(b->itemAbove() == a);
    CHECK(a->itemAbove() == c1);
    CHECK(c2->itemAbove() == c);
    CHECK(c->itemAbove() == nullptr);

    view.setSorting(0);
    CHECK(rows(&view) == "B a c c1 c2"); // by character code
    // Descending order applies at every level, so the children turn round together with the
    // top-level rows.
    view.setSorting(0, false);
    CHECK(rows(&view) == "c c2 c1 a B");
    a->setText(0, VString("z")); // a changed text does not move its row
    CHECK(rows(&view) == "c c2 c1 z B");

    // The iterator walks in pre-order into closed items too.
    c->setOpen(false);
    std::string walked;
    // No separator is added here, so the texts run together: c, c2, c1, z and B make "cc2c1zB".
    // The children appear although c has just been closed.
    for (VListViewItemIterator it(&view); it.current(); ++it)
        walked += it.current()->text(0).toLatin1();
    CHECK(walked == "cc2c1zB");

    // Taking a row out hands it to the caller: it no longer names a view, and nobody but this test
    // deletes it. That holds for a top-level row and for a child alike, hence the two deletes at
    // the end.
    view.takeItem(a);
    CHECK(view.childCount() == 2);
    CHECK(a->listView() == nullptr);
    c->takeItem(c1);
    CHECK(c->childCount() == 1);
    delete a;
    delete c1;
}

namespace {

// A row that counts its deletions and, when deleted, deletes its partner or puts a new row into its view.
class Entangled : public VListViewItem {
public:
    Entangled(VListView* view, const char* text, int* deleted) : VListViewItem(view), m_deleted(deleted)
    {
        setText(0, VString(text));
    }
    ~Entangled() override
    {
        // Counted first, so that a row is registered before its partner or a newcomer comes into
        // play.
        ++*m_deleted;
        // The partner's link back is cut before the partner is deleted. Otherwise its destructor
        // would find this row, which is already being destroyed, and delete it again.
        if (Entangled* other = partner) {
            other->partner = nullptr;
            delete other;
        }
        // The new row enters the view while the view may be in the middle of clearing itself. It
        // has no newcomer of its own, so this ends after one round.
        if (newcomerIn)
            new Entangled(newcomerIn, "n", m_deleted);
    }
    // Partners name each other.
    Entangled* partner = nullptr;
    // Null for most rows. When set, it names the view that receives one more row as this one dies.
    VListView* newcomerIn = nullptr;

private:
    // The count belongs to the test and is shared by all its entangled rows, newcomers included,
    // so one number covers them all.
    int* m_deleted;
};

} // namespace

// clear() has to cope with a row list that changes under it: deleting one row can remove another
// that is still to come, or add one that was not there at the start.
TEST_CASE("clearing a sorted view deletes every row, also rows whose deletion takes or brings others")
{
    vtest::application();
    VListView view;
    view.addColumn(VString("Name"));
    int deleted = 0;
    std::vector<Entangled*> made;
    for (int i = 0; i < 200; ++i) {
        // Both letters depend on i modulo 26, so only 26 texts exist and many rows sort as equals.
        // For i = 3 the text is "vd": 3 * 7 = 21 gives 'v' and 3 gives 'd'.
        const char text[] = {char('a' + (i * 7) % 26), char('a' + i % 26), 0};
        made.push_back(new Entangled(&view, text, &deleted));
        // Plain rows between them.
        addItem(&view, text);
    }
    // Sorted, the rows show in an order far from the one they were made in.
    view.setSorting(0);
    // The result is dropped. Rows are sorted on demand, and asking for the first one brings that
    // about before clear() starts.
    view.firstChild();
    // Both directions are set, so whichever of the two is deleted first takes the other with it.
    const auto pair = [&](int a, int b) {
        made[std::size_t(a)]->partner = made[std::size_t(b)];
        made[std::size_t(b)]->partner = made[std::size_t(a)];
    };
    // The partners were made far apart, one pair linked from later to earlier and the other the
    // opposite way, so a partner's place in the list is no neighbour's place.
    pair(150, 3);
    pair(40, 199);
    made[77]->newcomerIn = &view;
    view.clear();
    CHECK(view.childCount() == 0);
    // 200 entangled rows and the one newcomer from row 77 make 201. The plain rows are not
    // counted, and a row deleted twice or left over would change the sum.
    CHECK(view.firstChild() == nullptr);
    // The newcomer went too; every row was deleted once.
    CHECK(deleted == 201);
    // The view must still take rows after such a clearing; a single child shows that nothing of
    // the old list is left.
    new Entangled(&view, "after", &deleted);
    CHECK(view.childCount() == 1);
}

TEST_CASE("rows, a subclass's too, are made with the nothrow and placement forms of new as well")
{
    vtest::application();
    // The inherited constructors let the subclass be made with the same arguments as the plain
    // row, including the one that takes the row to follow.
    struct Tagged : VListViewItem {
        using VListViewItem::VListViewItem;
        int tag[6] = {1, 2, 3, 4, 5, 6}; // of another size than the pooled rows
    };
    VListView view;
    view.addColumn(VString("Name"));
    // The nothrow form reports failure by returning null, so the pointer is checked before it is
    // used.
    auto* pooled = new (std::nothrow) VListViewItem(&view);
    REQUIRE(pooled);
    pooled->setText(0, VString("pooled"));
    (new (std::nothrow) Tagged(&view, pooled))->setText(0, VString("tagged"));
    // Raw storage has no alignment beyond that of a byte, so alignas is needed before an object
    // may be built in it.
    alignas(Tagged) unsigned char place[sizeof(Tagged)];
    auto* placed = new (place) Tagged(&view, pooled->nextSibling());
    placed->setText(0, VString("placed"));
    CHECK(view.childCount() == 3);
    CHECK(rows(&view) == "placed pooled tagged"); // sorted
    // A placed row is destroyed, not deleted; its destructor takes it out of the view.
    placed->~Tagged();
    CHECK(view.childCount() == 2);
    // With the placed row gone, the sibling after "pooled" is the tagged row, which is deleted
    // here through a pointer to its base class.
    delete pooled->nextSibling();
    CHECK(rows(&view) == "pooled");
    {
        // The guard makes allocations fail for the length of this block. A nothrow new that gets
        // no memory returns null without running the constructor, so no row enters the view and
        // the count stays at 1.
        const vtest::FailingAllocations noMemory;
        CHECK(new (std::nothrow) VListViewItem(&view) == nullptr);
    }
    CHECK(view.childCount() == 1);
}

TEST_CASE("iterators on removed items move on")
{
    vtest::application();
    VListView view;
    view.addColumn(VString("Name"));
    view.setSorting(-1);
    VListViewItem* second = addItem(&view, "second");
    VListViewItem* first = addItem(&view, "first");
    VListViewItem* child = addChild(first, "child");
    VListViewItem* grandchild = addChild(child, "grandchild");

    // Three iterators stand on three levels of one branch, so that a single deletion hits one
    // directly, one through its parent and one not at all.
    VListViewItemIterator onChild(child);
    VListViewItemIterator onGrandchild(grandchild);
    VListViewItemIterator onFirst(first);
    delete child; // the iterator on its child goes where that on the item goes: to the parent
    CHECK(onChild.current() == first);
    CHECK(onGrandchild.current() == first);
    // Two iterators stand on this row by now, onChild having moved here from the deleted child.
    // Both must move on, so an iterator that was moved once has to be known to its new row as
    // well.
    delete first; // a top-level item has no parent: the next sibling
    CHECK(onChild.current() == second);
    CHECK(onFirst.current() == second);
    // This row has neither a parent nor a next sibling, so the iterator has nowhere to go and ends
    // up on null.
    VListViewItemIterator last(second);
    delete second;
    CHECK(last.current() == nullptr);
}

TEST_CASE("rows are of even height and automatic columns grow to their widest text")
{
    vtest::application();
    VListView view;
    // Without a width the column sizes itself to its texts; the one with an explicit width of 30
    // keeps it, although its text is far longer.
    const int name = view.addColumn(VString("N"));
    const int fixed = view.addColumn(VString("Fixed"), 30);
    VListViewItem* item = addItem(&view, "a fairly long text", "another long text");
    const VFontMetrics fm = view.fontMetrics();
    int expected = fm.height() + 2 * view.itemMargin();
    // Rounds an odd height up to the next even number: 17 becomes 18, and 18 stays 18.
    expected += expected % 2;
    CHECK(item->height() == expected);
    CHECK(view.columnWidth(name) >= fm.width(VString("a fairly long text")));
    CHECK(view.columnWidth(fixed) == 30);
    const int wide = view.columnWidth(name);
    item->setText(0, VString("x"));
    CHECK(view.columnWidth(name) == wide); // never narrows

    // Columns outside the view are ignored.
    view.setColumnWidth(-1, 500);
    view.setColumnWidth(7, 500);
    CHECK(view.columnWidth(fixed) == 30);
    {
        // Unlike setColumnWidth(), which ignores a bad column silently, setting the mode of a
        // missing column warns. The warning is expected only within this block.
        vtest::ExpectWarning warning("out of range");
        view.setColumnWidthMode(5, VListView::Maximum);
    }

    item->setSelected(true);
    // The row is selected at this point. For the last check to hold, making it unselectable has to
    // drop that selection as well as refuse the next one.
    item->setSelectable(false);
    item->setSelected(true);
    CHECK_FALSE(item->isSelected());
}

TEST_CASE("an empty list view asks for the header's height and 140 pixels")
{
    vtest::application();
    VListView view;
    view.addColumn(VString("Name"), 200);
    const VSize hint = view.sizeHint();
    // The width leaves room for a vertical scroll bar even though an empty view needs none: the
    // column, the scroll bar and the frame on both sides.
    CHECK(hint.width() == 200 + view.style().scrollBarExtent().width() + 2 * view.frameWidth());
    CHECK(hint.height() == view.header()->sizeHint().height() + 2 * view.frameWidth() + 140);
}

TEST_CASE("clicking a column header sorts by it, and again reverses the order")
{
    vtest::application();
    Fixture f;
    VListView* view = f.view.get();
    // The sizes belong to a to f in that order, and no two are equal. Ascending they give b (1), c
    // (2), a (3), d, e, f, an order that sorting by name could not produce.
    const char* sizes[] = {"3", "1", "2", "4", "5", "6"};
    for (size_t i = 0; i < f.items.size(); ++i)
        f.items[i]->setText(1, VString(sizes[i]));
    view->setSorting(0);
    HWND header = view->header()->winId();
    // The second column starts at 120, so this is 140: well inside the cell and away from the
    // border, where a press would resize the column.
    const int sizeX = view->header()->cellPos(1) + 20;

    vtest::mouseClick(header, vtest::LeftButton, sizeX, 5);
    CHECK(rows(view) == "b c a d e f");
    vtest::mouseClick(header, vtest::LeftButton, sizeX, 5);
    CHECK(rows(view) == "f e d a c b");
    // Changing to another column starts in ascending order again, although the last sort was
    // descending.
    vtest::mouseClick(header, vtest::LeftButton, 20, 5);
    CHECK(rows(view) == "a b c d e f");

    // With sorting off a click leaves the order alone.
    view->setSorting(-1);
    vtest::mouseClick(header, vtest::LeftButton, 20, 5);
    CHECK(rows(view) == "a b c d e f");

    // Dragging the border of a column resizes it and the contents with it.
    const int border = view->header()->cellPos(1);
    vtest::mousePress(header, vtest::LeftButton, border - 1, 5);
    vtest::mouseMove(header, border + 30, 5);
    vtest::mouseRelease(header, vtest::LeftButton, border + 30, 5);
    CHECK(view->columnWidth(0) == 150);
    // The contents are 150 + 80 = 230 wide. That size may follow the header's change later, so it
    // is waited for while the column width is read at once.
    CHECK(vtest::waitUntil([&] { return view->contentsWidth() == 230; }));
}

TEST_CASE("mouse selection in each selection mode")
{
    vtest::application();
    enum Step { Plain, Control, Shift };
    struct Case {
        const char* name;
        VListView::SelectionMode mode;
        // Each click is a row index, 0 for "a", with the modifier held. In the toggling case b and
        // d go on and b goes off again, which leaves "d".
        std::vector<std::pair<int, Step>> clicks;
        const char* selected;
    } cases[] = {
        {"single keeps the last", VListView::Single, {{1, Plain}, {3, Plain}}, "d"},
        {"single ignores modifiers", VListView::Single, {{1, Plain}, {3, Control}}, "d"},
        {"multi toggles", VListView::Multi, {{1, Plain}, {3, Plain}, {1, Plain}}, "d"},
        {"extended replaces", VListView::Extended, {{1, Plain}, {3, Plain}}, "d"},
        {"extended adds with control", VListView::Extended, {{1, Plain}, {3, Control}, {4, Control}}, "b d e"},
        {"extended removes with control", VListView::Extended, {{1, Plain}, {3, Control}, {1, Control}}, "d"},
        {"extended ranges with shift", VListView::Extended, {{1, Plain}, {4, Shift}}, "b c d e"},
        {"extended ranges upwards", VListView::Extended, {{4, Plain}, {2, Shift}}, "c d e"},
        {"no selection", VListView::NoSelection, {{1, Plain}, {3, Control}}, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // A new view for each case keeps selection, current row and range anchor from leaking into
        // the next one.
        Fixture f;
        f.view->setSelectionMode(c.mode);
        for (const auto& [row, step] : c.clicks)
            f.click(f.items[size_t(row)], step == Control ? vtest::ControlModifier
                                          : step == Shift ? vtest::ShiftModifier
                                                          : vtest::NoModifier);
        CHECK(selected(f.view.get()) == c.selected);
        // The last row clicked becomes current even when the click deselects it or the mode allows
        // no selection at all, so current and selected are checked apart.
        CHECK(f.view->currentItem() == f.items[size_t(c.clicks.back().first)]);
    }
}

TEST_CASE("in extended mode a press on a selected row keeps the selection until the release")
{
    vtest::application();
    Fixture f;
    f.view->setSelectionMode(VListView::Extended);
    // The plain click sets the anchor at b, and the Shift click extends from there to d, so that c
    // lies in the middle of the selection.
    f.click(f.items[1]);
    f.click(f.items[3], vtest::ShiftModifier);
    CHECK(selected(f.view.get()) == "b c d");
    const VPoint p = f.at(f.items[2]);
    vtest::mousePress(f.viewport(), vtest::LeftButton, p.x(), p.y());
    CHECK(selected(f.view.get()) == "b c d");
    // Only the release, with no movement since the press, reduces the selection to the row
    // clicked.
    vtest::mouseRelease(f.viewport(), vtest::LeftButton, p.x(), p.y());
    CHECK(selected(f.view.get()) == "c");

    // Dragging from a row selects the rows passed.
    const VPoint from = f.at(f.items[0]);
    const VPoint to = f.at(f.items[2]);
    vtest::mousePress(f.viewport(), vtest::LeftButton, from.x(), from.y());
    // One move jumps from row a to row c without an event over b. The view has to fill in the rows
    // between the two positions itself.
    vtest::mouseMove(f.viewport(), to.x(), to.y());
    vtest::mouseRelease(f.viewport(), vtest::LeftButton, to.x(), to.y());
    CHECK(selected(f.view.get()) == "a b c");
    CHECK(f.view->currentItem() == f.items[2]);
}

TEST_CASE("keys move the current item and select in each mode")
{
    vtest::application();
    struct Case {
        const char* name;
        VListView::SelectionMode mode;
        // Every case starts with "a" as the current row. Shift and Down twice in multi mode flips
        // b and c, the rows arrived at, and leaves a alone, hence "b c".
        std::vector<std::pair<int, int>> keys; // virtual key and modifiers
        const char* current;
        const char* selected;
    } cases[] = {
        {"single follows the current item", VListView::Single, {{VK_DOWN, 0}, {VK_DOWN, 0}}, "c", "c"},
        {"end and home", VListView::Single, {{VK_END, 0}, {VK_HOME, 0}}, "a", "a"},
        {"multi shift flips what it passes",
         VListView::Multi,
         {{VK_DOWN, vtest::ShiftModifier}, {VK_DOWN, vtest::ShiftModifier}},
         "c",
         "b c"},
        {"multi shift home on the first row flips nothing",
         VListView::Multi,
         {{VK_HOME, vtest::ShiftModifier}},
         "a",
         ""},
        {"multi space toggles", VListView::Multi, {{VK_DOWN, 0}, {VK_SPACE, 0}, {VK_DOWN, 0}}, "c", "b"},
        {"extended moves the selection", VListView::Extended, {{VK_DOWN, 0}, {VK_DOWN, 0}}, "c", "c"},
        {"extended shift ranges from the anchor",
         VListView::Extended,
         {{VK_DOWN, 0}, {VK_DOWN, vtest::ShiftModifier}, {VK_DOWN, vtest::ShiftModifier}},
         "d",
         "b c d"},
        {"control A selects every row", VListView::Multi, {{'A', vtest::ControlModifier}}, "a", "a b c d e f"},
        {"no selection: no key selects",
         VListView::NoSelection,
         {{VK_SPACE, 0}, {'A', vtest::ControlModifier}, {VK_DOWN, vtest::ShiftModifier}},
         "b",
         ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Fixture f;
        f.view->setSelectionMode(c.mode);
        f.view->setCurrentItem(f.items[0]);
        // Making a row current is separate from selecting it. In single mode the start row is
        // selected as well, so the keys have to move a selection and not merely create one.
        if (c.mode == VListView::Single)
            f.view->setSelected(f.items[0], true);
        for (const auto& [key, modifiers] : c.keys)
            vtest::keyClick(f.focus(), key, modifiers);
        REQUIRE(f.view->currentItem());
        CHECK(f.view->currentItem()->text(0).toLatin1() == std::string(c.current));
        // The current row can move while nothing is selected, as in the last case: Shift and Down
        // reaches b with an empty selection.
        CHECK(selected(f.view.get()) == c.selected);
    }
}

TEST_CASE("typing finds rows by the start of their text")
{
    vtest::application();
    Fixture f;
    // "abc" in the last row also starts with "ab". Typing "ab" from the first row must stop at
    // "abacus", the nearer match below it.
    const char* texts[] = {"alpha", "abacus", "abbey", "beta", "cedar", "abc"};
    for (size_t i = 0; i < f.items.size(); ++i)
        f.items[i]->setText(0, VString(texts[i]));
    f.view->setCurrentItem(f.items[0]);
    vtest::typeText(f.focus(), u"ab");
    CHECK(f.view->currentItem() == f.items[1]);
    // The letter joins those typed before, so "abb" is searched for and "abacus" no longer fits.
    vtest::typeText(f.focus(), u"b");
    CHECK(f.view->currentItem() == f.items[2]);
    // "abbc" matches nothing, and without a pause the search does not start again.
    vtest::typeText(f.focus(), u"c");
    CHECK(f.view->currentItem() == f.items[2]);
    vtest::waitUntil([] { return false; }, 1600); // a pause, not a wait for the window system
    vtest::typeText(f.focus(), u"c");
    // The same letter that found nothing before now begins a new search and finds "cedar". The row
    // would have been reached earlier had the failed "abbc" been cut back to "c".
    CHECK(f.view->currentItem() == f.items[4]);
}

TEST_CASE("the open box toggles a row without press signals and swallows the double click")
{
    vtest::application();
    Fixture f;
    f.view->setRootIsDecorated(true);
    VListViewItem* parent = f.items[0];
    addChild(parent, "child");
    vtest::processEvents();
    SignalRecorder pressed(f.view.get(), SIGNAL(pressed(VListViewItem*)));
    SignalRecorder clicked(f.view.get(), SIGNAL(clicked(VListViewItem*)));
    SignalRecorder expanded(f.view.get(), SIGNAL(expanded(VListViewItem*)));
    SignalRecorder doubleClicked(f.view.get(), SIGNAL(doubleClicked(VListViewItem*)));
    // Half a tree step from the left is the middle of a top-level row's open box. The height is
    // that of the row's text.
    const VPoint box(f.view->treeStepSize() / 2, f.at(parent).y());
    vtest::mouseDoubleClick(f.viewport(), vtest::LeftButton, box.x(), box.y());
    CHECK(parent->isOpen());
    // The double click holds two presses. Had the second one toggled too, the row would be closed
    // again, so one expanded signal and an open row together show that it was swallowed.
    CHECK(expanded.count() == 1);
    CHECK(pressed.isEmpty());
    CHECK(clicked.isEmpty());
    CHECK(doubleClicked.isEmpty());

    // A press in the indentation left of the text selects the row but reports no item.
    VListViewItem* child = parent->firstChild();
    vtest::processEvents();
    // The child is one level deeper, so its text starts further right. A point just past the first
    // step is on its row but still in front of the text.
    const VPoint indent(f.view->treeStepSize() + 4, f.at(child).y());
    vtest::mouseClick(f.viewport(), vtest::LeftButton, indent.x(), indent.y());
    CHECK(child->isSelected());
    REQUIRE(pressed.count() == 1);
    CHECK(pressed.arguments(0) == Args{SignalRecorder::text(nullptr)});
    REQUIRE(clicked.count() == 1);
    CHECK(clicked.arguments(0) == Args{SignalRecorder::text(nullptr)});

    // A double click on the text opens and closes too, and is reported.
    vtest::mouseDoubleClick(f.viewport(), vtest::LeftButton, 60, f.at(parent).y());
    CHECK_FALSE(parent->isOpen());
    CHECK(doubleClicked.count() == 1);
}

TEST_CASE("a slot that deletes the pressed row or clears the view ends the signals about it")
{
    vtest::application();
    {
        Fixture f;
        Wrecker wrecker;
        // Connected before the recorders, so the row is deleted at the first signal of the press
        // and the signals that follow it can be observed.
        VObject::connect(f.view.get(), SIGNAL(pressed(VListViewItem*)), &wrecker, SLOT(deleteItem(VListViewItem*)));
        SignalRecorder later(f.view.get(), SIGNAL(mouseButtonPressed(int, VListViewItem*, const VPoint&, int)));
        SignalRecorder clicked(f.view.get(), SIGNAL(clicked(VListViewItem*)));
        f.click(f.items[2]);
        CHECK(wrecker.calls == 1);
        REQUIRE(later.count() == 1);
        CHECK(later.arguments(0)[1] == SignalRecorder::text(nullptr));
        CHECK(rows(f.view.get()) == "a b d e f");
        // The deleted row was current, so its next sibling takes over.
        CHECK(f.view->currentItem() == f.items[3]);
        // The row under the mouse went too; moving on reports the next row.
        SignalRecorder onItem(f.view.get(), SIGNAL(onItem(VListViewItem*)));
        // Computed after the deletion, when "e" has already moved up by one row.
        const VPoint p = f.at(f.items[4]);
        vtest::mouseMove(f.viewport(), p.x(), p.y());
        CHECK(onItem.count() == 1);
    }
    {
        Fixture f;
        Wrecker wrecker;
        wrecker.view = f.view.get();
        // The view is cleared in the middle of the click's signals. The signal that follows is
        // still sent, but with a null row in place of the deleted one.
        VObject::connect(f.view.get(), SIGNAL(clicked(VListViewItem*)), &wrecker, SLOT(clearView()));
        SignalRecorder later(f.view.get(), SIGNAL(mouseButtonClicked(int, VListViewItem*, const VPoint&, int)));
        SignalRecorder changed(f.view.get(), SIGNAL(currentChanged(VListViewItem*)));
        f.view->setSelectionMode(VListView::Extended);
        f.click(f.items[1]);
        CHECK(wrecker.calls == 1);
        CHECK(f.view->childCount() == 0);
        CHECK(f.view->currentItem() == nullptr);
        REQUIRE(later.count() == 1);
        CHECK(later.arguments(0)[1] == SignalRecorder::text(nullptr));
        // Clearing announced nothing, and left no anchor behind for Shift and the arrows.
        const int changes = changed.count();
        addItem(f.view.get(), "x");
        addItem(f.view.get(), "y");
        vtest::keyClick(f.focus(), VK_UP, vtest::ShiftModifier);
        CHECK(changed.count() > changes);
        // y was added last and is therefore on top. An anchor left over from the cleared rows
        // would point at deleted memory; here the range has to begin afresh.
        CHECK(selected(f.view.get()) == "y");
    }
    {
        // A row deleted as the press makes it current counts as no row: the press clears the selection.
        Fixture f;
        f.view->setSelectionMode(VListView::Multi);
        // Gives the press something to clear: had the press still counted as one on a row, multi
        // mode would have left this selection alone.
        f.view->setSelected(f.items[0], true);
        Wrecker wrecker;
        wrecker.target = f.items[2];
        VObject::connect(f.view.get(), SIGNAL(currentChanged(VListViewItem*)), &wrecker, SLOT(deleteTarget()));
        SignalRecorder pressed(f.view.get(), SIGNAL(pressed(VListViewItem*)));
        f.click(f.items[2]);
        CHECK(wrecker.target == nullptr);
        CHECK(selected(f.view.get()) == "");
        REQUIRE(pressed.count() == 1);
        CHECK(pressed.arguments(0) == Args{SignalRecorder::text(nullptr)});
    }
    {
        Fixture f;
        Wrecker wrecker;
        // Ownership moves from the fixture to the slot, since the view will be deleted in the
        // middle of its own press event.
        wrecker.view = f.view.release();
        VObject::connect(wrecker.view, SIGNAL(pressed(VListViewItem*)), &wrecker, SLOT(deleteView()));
        // Read beforehand because the click itself ends the view, and the handle could not be
        // asked for afterwards.
        const HWND viewport = wrecker.view->viewport()->winId();
        vtest::mouseClick(viewport, vtest::LeftButton, 40, 5);
        CHECK(wrecker.view == nullptr);
    }
}

TEST_CASE("taking the current row moves the current item and keeps a null current item refused")
{
    vtest::application();
    Fixture f;
    VListView* view = f.view.get();
    view->setCurrentItem(f.items[5]);
    // Recorded from before the refused call, so the single change counted below also shows that
    // passing null announced nothing.
    SignalRecorder changed(view, SIGNAL(currentChanged(VListViewItem*)));
    view->setCurrentItem(nullptr);
    CHECK(view->currentItem() == f.items[5]);
    delete f.items[5];
    CHECK(view->currentItem() == f.items[4]); // no next sibling: the row above
    REQUIRE(changed.count() == 1);
    // This row is not the current one, so its removal leaves the current row where it is.
    delete f.items[2];
    CHECK(view->currentItem() == f.items[4]);

    // Clearing a view with a selected current row announces nothing.
    view->setSelected(f.items[4], true);
    // Created after the selection was made, so an empty record speaks for clear() alone.
    SignalRecorder selection(view, SIGNAL(selectionChanged()));
    SignalRecorder current(view, SIGNAL(currentChanged(VListViewItem*)));
    view->clear();
    CHECK(view->childCount() == 0);
    CHECK(view->currentItem() == nullptr);
    CHECK(selection.isEmpty());
    CHECK(current.isEmpty());
}

TEST_CASE("the selected row is highlighted in the first column, or across when all columns show focus")
{
    vtest::application();
    Fixture f;
    f.view->setPalette(wtest::distinctPalette());
    f.view->setSelected(f.items[1], true);
    const VPoint row = f.at(f.items[1]);
    // The grab covers the whole view, whereas row positions are relative to the viewport. Adding
    // the viewport's position converts from one to the other.
    const VPoint origin = f.view->viewport()->pos();
    vtest::Grab grab;
    CHECK(wtest::waitForGrab(f.view.get(), grab, [&](const vtest::Grab& g) {
        // 100 is in the first column, 0 to 120, and right of the short text; 180 in the same way
        // is in the second, 120 to 200. Both points therefore show background and no letters.
        return g.pixel(origin.x() + 100, origin.y() + row.y()) == wtest::Highlight;
    }));
    // Reads the picture that met the condition above, so both columns are judged from the same
    // moment.
    CHECK(grab.pixel(origin.x() + 180, origin.y() + row.y()) == wtest::Base);
    f.view->setAllColumnsShowFocus(true);
    f.view->triggerUpdate();
    CHECK(wtest::waitForGrab(f.view.get(), grab, [&](const vtest::Grab& g) {
        return g.pixel(origin.x() + 180, origin.y() + row.y()) == wtest::Highlight;
    }));
    // Below the last row and right of the last column only the base colour shows.
    const int below = f.view->itemRect(f.items[5]).bottom() + 5;
    CHECK(grab.pixel(origin.x() + 40, origin.y() + below) == wtest::Base);
}

TEST_CASE("a selected row and a whole update are painted in the turn of the loop that asked for them")
{
    vtest::application();
    Fixture f;
    f.view->setPalette(wtest::distinctPalette());
    vtest::processEvents();
    const VPoint row = f.at(f.items[2]);
    const VPoint origin = f.view->viewport()->pos();
    const auto pixel = [&](int x) {
        // The window is grabbed anew on every call, and a grab that failed gives 0 instead of a
        // pixel.
        const vtest::Grab grab = vtest::grabWindow(f.view->winId());
        return grab.isNull() ? 0u : grab.pixel(origin.x() + x, origin.y() + row.y());
    };
    // No waiting: the loop's own turn, run until no message is left, paints the row.
    f.view->setSelected(f.items[2], true);
    vtest::application().processEvents(0);
    CHECK(pixel(100) == wtest::Highlight);
    f.view->setAllColumnsShowFocus(true);
    f.view->triggerUpdate();
    vtest::application().processEvents(0);
    CHECK(pixel(180) == wtest::Highlight);
}

TEST_CASE("dragging below the rows scrolls the view and selects the rows passed until the release")
{
    vtest::application();
    Fixture f;
    VListView* view = f.view.get();
    f.view->setSelectionMode(VListView::Extended);
    for (int i = 0; i < 60; ++i)
        addItem(view, "z");
    // Sorting by name puts the sixty new rows below a to f. Unsorted, they would be on top and the
    // drag would start among them.
    view->setSorting(0);
    vtest::processEvents();
    REQUIRE(rows(view).substr(0, 3) == "a b");
    const VPoint from = f.at(f.items[1]);
    vtest::mousePress(f.viewport(), vtest::LeftButton, from.x(), from.y());
    vtest::mouseMove(f.viewport(), from.x(), view->visibleHeight() + 30);
    CHECK(vtest::waitUntil([&] { return view->contentsY() > 0; }));
    // The move is sent again on each try, with the pointer held below the rows. The loop ends when
    // the current row lies more than one visible height down the contents, so the view must have
    // scrolled more than once.
    CHECK(vtest::waitUntil([&] {
        vtest::mouseMove(f.viewport(), from.x(), view->visibleHeight() + 30);
        return view->currentItem()->itemPos() > view->visibleHeight();
    }));
    vtest::mouseRelease(f.viewport(), vtest::LeftButton, from.x(), view->visibleHeight() + 30);
    // This is the length of the text, not a number of rows: each further "z" adds two characters.
    // It serves only to be compared with the later length.
    const int selectedAtRelease = int(selected(view).size());
    const VListViewItem* currentAtRelease = view->currentItem();
    // a lies above the row pressed and so is outside the range, while f was passed on the way down
    // and stays selected after scrolling out of sight.
    CHECK(f.items[0]->isSelected() == false);
    CHECK(f.items[1]->isSelected());
    CHECK(f.items[5]->isSelected());
    CHECK(view->currentItem()->isSelected());
    // Once released, the view stops following the pointer: while several auto-scroll intervals pass with the
    // pointer below the rows, the current row stays, and it comes fully into view (the last step's row may still
    // be on its way there when the button goes up).
    vtest::mouseMove(f.viewport(), from.x(), view->visibleHeight() + 40);
    vtest::waitUntil([] { return false; }, 300);
    CHECK(view->currentItem() == currentAtRelease);
    CHECK(int(selected(view).size()) == selectedAtRelease);
    const VRect r = view->itemRect(view->currentItem());
    // The extra parentheses are needed because doctest cannot take apart an expression joined with
    // && and refuses to compile it.
    CHECK((r.isValid() && r.top() >= 0 && r.bottom() < view->visibleHeight()));
}

TEST_CASE("a column dragged to the front of the header is painted first")
{
    vtest::application();
    Fixture f;
    VListView* view = f.view.get();
    view->setPalette(wtest::distinctPalette());
    view->setColumnAlignment(1, AlignRight);
    HWND header = view->header()->winId();
    // The second column spans 120 to 200, so this is 160, its middle, far enough from both borders
    // for the press to start a move and not a resize.
    const int sizeMiddle = view->header()->cellPos(1) + 40;
    vtest::mousePress(header, vtest::LeftButton, sizeMiddle, 5);
    vtest::mouseMove(header, sizeMiddle - 20, 5);
    vtest::mouseMove(header, 10, 5);
    vtest::mouseRelease(header, vtest::LeftButton, 10, 5);
    // Position 0 now holds section 1. Columns keep their numbers when moved, so column 0 is still
    // the name.
    REQUIRE(view->header()->mapToSection(0) == 1);
    // The right-aligned sizes now end at the first column's right edge, and the names start after it.
    f.view->setSelected(f.items[0], true);
    const VPoint origin = view->viewport()->pos();
    const int y = f.at(f.items[0]).y();
    vtest::Grab grab;
    CHECK(wtest::waitForGrab(view, grab, [&](const vtest::Grab& g) {
        // Name's column, now second, shows the highlight of the selected row from its start.
        return g.pixel(origin.x() + 80 + 100, origin.y() + y) == wtest::Highlight;
    }));
    // The order is now sizes from 0 to 80 and names from 80 to 200. The highlight belongs to
    // column 0 and not to the leftmost place, so 40 stays in the base colour; the right-aligned
    // size does not reach it.
    CHECK(grab.pixel(origin.x() + 40, origin.y() + y) == wtest::Base);
}

TEST_CASE("keys open, close and walk a tree")
{
    vtest::application();
    struct Case {
        const char* name;
        // All cases start on the closed row b with the children b1 and b2. Down twice after
        // opening it gives b1 and then b2, since an open row's children come before its next
        // sibling.
        std::vector<int> keys;
        const char* current;
        bool open;
    } cases[] = {
        {"right opens a closed row", {VK_RIGHT}, "b", true},
        {"right again enters it", {VK_RIGHT, VK_RIGHT}, "b1", true},
        {"left from a child goes to its parent", {VK_RIGHT, VK_RIGHT, VK_LEFT}, "b", true},
        {"left closes an open row", {VK_RIGHT, VK_LEFT}, "b", false},
        {"plus opens and minus closes", {VK_ADD, VK_DOWN, VK_UP, VK_SUBTRACT}, "b", false},
        {"down enters an open row", {VK_ADD, VK_DOWN, VK_DOWN}, "b2", true},
        {"page down goes to the last row that fits", {VK_NEXT}, "f", false},
        {"end goes to the last row", {VK_ADD, VK_END}, "f", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Fixture f;
        VListViewItem* b = f.items[1];
        addChild(b, "b2");
        addChild(b, "b1");
        f.view->setSorting(0);
        f.view->setCurrentItem(b);
        for (int key : c.keys)
            vtest::keyClick(f.focus(), key);
        REQUIRE(f.view->currentItem());
        CHECK(f.view->currentItem()->text(0).toLatin1() == std::string(c.current));
        // Moving the current row is checked apart from opening: going left from a child reaches
        // the parent but leaves it open.
        CHECK(b->isOpen() == c.open);
    }

    // Return reports the current row.
    Fixture f;
    f.view->setCurrentItem(f.items[3]);
    SignalRecorder returned(f.view.get(), SIGNAL(returnPressed(VListViewItem*)));
    vtest::keyClick(f.focus(), VK_RETURN);
    REQUIRE(returned.count() == 1);
    CHECK(returned.arguments(0) == Args{SignalRecorder::text(f.items[3])});
}

// An item whose texts come from elsewhere, as items over records do.
class ComputedItem : public VListViewItem {
public:
    ComputedItem(VListView* view, const VString& text) : VListViewItem(view), m_text(text) {}
    // The texts stored in the base class stay unset, so a view that painted from stored texts
    // instead of calling this would show an empty cell.
    VString text(int column) const override { return column == 0 ? m_text : VString(); }

private:
    VString m_text;
};

// The pixels of the one cell of a one-column view of \a width holding one row with \a text, stored in the item or
// computed by it.
std::vector<unsigned> grabCell(const VString& text, int width, bool computed = false)
{
    VListView view(nullptr, "cell");
    view.setPalette(wtest::distinctPalette());
    view.addColumn(VString("Name"), width);
    // Either way the row belongs to the view and goes with it at the end of the function.
    if (computed)
        new ComputedItem(&view, text);
    else
        addItem(&view, "")->setText(0, text);
    view.setGeometry(100, 100, 200, 120);
    view.show();
    vtest::Grab grab;
    const VPoint origin = view.viewport()->pos();
    // The view is 200 wide and the callers' columns at most 120, so a point at 150 is right of the
    // column. Base colour there means that the palette has been painted.
    wtest::waitForGrab(&view, grab,
                       [&](const vtest::Grab& g) { return g.pixel(origin.x() + 150, origin.y() + 5) == wtest::Base; });
    vtest::processEvents();
    grab = vtest::grabWindow(view.winId());
    std::vector<unsigned> cell;
    // Collected line by line from the cell's top left corner, so two results are equal only if
    // every pixel matches. Fixed size and position keep the views of different calls comparable.
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < width; ++x)
            cell.push_back(grab.pixel(origin.x() + x, origin.y() + y));
    return cell;
}

TEST_CASE("a text too long for its cell shows its longest fitting start and three dots")
{
    vtest::application();
    // Each view shows one row in one column; the cell of the first is drawn as the second's with the text given.
    VListView probe;
    const VFontMetrics fm = probe.fontMetrics();
    const VString text("Wonderfully long name");
    const int width = 70;
    const int room = width - probe.itemMargin();
    // Looks for the longest start that leaves room for the dots. It begins at 1, so at least one
    // character is kept, and the text's 21 characters mean that lengths 2 to 20 are tried.
    uint fits = 1;
    while (fits + 1 < text.length() && fm.width(text, int(fits + 1)) + fm.width(VString("...")) < room)
        ++fits;
    CAPTURE(fits);
    CHECK(grabCell(text, width) == grabCell(text.left(fits) + VString("..."), width));
    // Narrower than one character and the dots: the first character and the dots, cut off at the cell's edge.
    CHECK(grabCell(text, 12) == grabCell(VString("W..."), 12));
}

TEST_CASE("an item that computes its texts shows them, shortened as a stored text would be")
{
    vtest::application();
    // The two widths cover a roomy cell and a narrow one, where the text has to be shortened.
    for (const int width : {120, 40}) {
        CAPTURE(width);
        CHECK(grabCell(VString("Computed name"), width, true) == grabCell(VString("Computed name"), width));
    }
    // Two blank cells would be equal as well, so this makes sure that the computed text is visible
    // at all.
    CHECK(grabCell(VString("Computed name"), 120, true) != grabCell(VString(""), 120));
}

TEST_CASE("a slot that deletes or clears the view while the current row is removed finds the row already gone")
{
    vtest::application();
    {
        Fixture f;
        Wrecker wrecker;
        wrecker.view = f.view.release();
        wrecker.view->setCurrentItem(f.items[2]);
        VObject::connect(wrecker.view, SIGNAL(currentChanged(VListViewItem*)), &wrecker, SLOT(deleteView()));
        // The slot deletes the view from within this deletion. If the row were still in the view
        // by then, it would be destroyed twice.
        delete f.items[2];
        CHECK(wrecker.view == nullptr);
    }
    {
        Fixture f;
        Wrecker wrecker;
        wrecker.view = f.view.get();
        f.view->setCurrentItem(f.items[2]);
        VObject::connect(f.view.get(), SIGNAL(currentChanged(VListViewItem*)), &wrecker, SLOT(clearView()));
        // Here the slot clears the view while the row is being taken. The row has already left, so
        // clear() does not reach it, and the test remains its owner and deletes it.
        f.view->takeItem(f.items[2]);
        CHECK(wrecker.calls == 1);
        CHECK(f.view->childCount() == 0);
        CHECK(f.items[2]->listView() == nullptr);
        delete f.items[2];
    }
}

TEST_CASE("an item cannot be put under one of its own descendants")
{
    vtest::application();
    VListView view;
    view.addColumn(VString("Name"));
    view.setSorting(-1);
    VListViewItem* a = addItem(&view, "a");
    VListViewItem* a1 = addChild(a, "a1");
    VListViewItem* a11 = addChild(a1, "a11");
    a->setOpen(true);
    a1->setOpen(true);
    // Putting a under its own grandchild would cut the branch off from the view and close it into
    // a ring. The call must leave everything as it was, and so must putting a1 under itself.
    a11->insertItem(a);
    a1->insertItem(a1);
    CHECK(a->listView() == &view);
    CHECK(a11->childCount() == 0);
    CHECK(rows(&view) == "a a1 a11");
}

TEST_CASE("shift with the arrows ranges from a row hidden in a closed item as from the closed item")
{
    vtest::application();
    Fixture f;
    VListView* view = f.view.get();
    view->setSelectionMode(VListView::Extended);
    view->setRootIsDecorated(true);
    VListViewItem* b = f.items[1];
    addChild(b, "b2");
    addChild(b, "b1");
    view->setSorting(0);
    view->setOpen(b, true);
    vtest::processEvents();
    REQUIRE(rows(view) == "a b b1 b2 c d e f");
    f.click(b->firstChild()); // the anchor
    // Closing b through its box makes it current; the anchor stays on the hidden child.
    vtest::mouseClick(f.viewport(), vtest::LeftButton, view->treeStepSize() / 2, f.at(b).y());
    REQUIRE_FALSE(b->isOpen());
    REQUIRE(view->currentItem() == b);
    // The anchor b1 is no longer on display, so the range runs from b, the closed row that hides
    // it, up to a. selected() looks into closed rows too and so also shows that b1 lost its
    // selection.
    vtest::keyClick(f.focus(), VK_UP, vtest::ShiftModifier);
    CHECK(view->currentItem() == f.items[0]);
    CHECK(selected(view) == "a b");
}

TEST_CASE("a slot that deletes a row passed by a drag selection stops the walk there")
{
    vtest::application();
    Fixture f;
    VListView* view = f.view.get();
    view->setSelectionMode(VListView::Multi);
    const VPoint from = f.at(f.items[0]);
    // Measured while all rows are there. Once b is gone this point lies on e, yet the current row
    // must remain d, the one the drag was heading for.
    const VPoint to = f.at(f.items[3]);
    vtest::mousePress(f.viewport(), vtest::LeftButton, from.x(), from.y());
    Wrecker wrecker;
    wrecker.target = f.items[1];
    // Connected after the press, whose own selection change would otherwise delete the row before
    // the drag begins.
    VObject::connect(view, SIGNAL(selectionChanged()), &wrecker, SLOT(deleteTarget()));
    vtest::mouseMove(f.viewport(), to.x(), to.y());
    vtest::mouseRelease(f.viewport(), vtest::LeftButton, to.x(), to.y());
    CHECK(wrecker.target == nullptr);
    CHECK(rows(view) == "a c d e f");
    CHECK(view->currentItem() == f.items[3]);

    // A slot that deletes the row a double click opens leaves no doubleClicked about it.
    VObject::disconnect(view, SIGNAL(selectionChanged()), &wrecker, SLOT(deleteTarget()));
    VListViewItem* c = f.items[2];
    addChild(c, "c1");
    wrecker.target = c;
    VObject::connect(view, SIGNAL(expanded(VListViewItem*)), &wrecker, SLOT(deleteTarget()));
    SignalRecorder doubleClicked(view, SIGNAL(doubleClicked(VListViewItem*)));
    vtest::processEvents();
    const VPoint p = f.at(c);
    vtest::mouseDoubleClick(f.viewport(), vtest::LeftButton, p.x(), p.y());
    CHECK(wrecker.target == nullptr);
    CHECK(doubleClicked.isEmpty());
}

TEST_CASE("a new font shortens the texts of the cells for that font")
{
    vtest::application();
    const VString text("Wonderfully long name");
    const int width = 90;
    // A temporary view supplies the default font, which is then doubled in size, enough to change
    // both the row height and the number of characters that fit.
    VFont big = VListView().font();
    big.setPointSize(2 * big.pointSize());
    const auto cellOf = [&](VListView& view) {
        const VPoint origin = view.viewport()->pos();
        const vtest::Grab grab = vtest::grabWindow(view.winId());
        std::vector<unsigned> cell;
        // The height is asked for on every call because it changes with the font. Pictures of
        // different heights have different lengths and simply compare as unequal.
        const int h = view.firstChild()->height();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < width; ++x)
                cell.push_back(grab.pixel(origin.x() + x, origin.y() + y));
        return cell;
    };
    const auto makeView = [&](VListView& view) {
        view.setPalette(wtest::distinctPalette());
        view.addColumn(VString("Name"), width);
        addItem(&view, "")->setText(0, text);
        view.setGeometry(100, 100, 200, 160);
    };
    std::vector<unsigned> expected;
    {
        VListView view(nullptr, "big from the start");
        makeView(view);
        // Reference picture: the large font is set before anything was shown, so no text was
        // shortened for the small one.
        view.setFont(big);
        view.show();
        vtest::Grab grab;
        wtest::waitForGrab(&view, grab, [&](const vtest::Grab& g) {
            return g.pixel(view.viewport()->x() + 150, view.viewport()->y() + 5) == wtest::Base;
        });
        vtest::processEvents();
        expected = cellOf(view);
    }
    VListView view(nullptr, "big later");
    makeView(view);
    view.show();
    vtest::Grab grab;
    wtest::waitForGrab(&view, grab, [&](const vtest::Grab& g) {
        return g.pixel(view.viewport()->x() + 150, view.viewport()->y() + 5) == wtest::Base;
    });
    vtest::processEvents();
    // By now the text has been painted, and shortened, for the old font. Keeping that shortened
    // text would leave a start of the wrong length in the new picture.
    view.setFont(big);
    CHECK(vtest::waitUntil([&] { return cellOf(view) == expected; }));
}

TEST_CASE("an iterator that outlives its view stands on nothing")
{
    vtest::application();
    auto view = std::make_unique<VListView>();
    view->addColumn(VString("Name"));
    addItem(view.get(), "b");
    addItem(view.get(), "a");
    VListViewItemIterator it(view.get());
    REQUIRE(it.current());
    // The iterator still stands on a row when the view and its rows go.
    view.reset();
    CHECK(it.current() == nullptr);
    // Stepping an iterator that stands on nothing is allowed and leaves it there.
    ++it;
    CHECK(it.current() == nullptr);
}

TEST_CASE("widening a right-aligned column moves its texts to the new right edge")
{
    vtest::application();
    Fixture f;
    VListView* view = f.view.get();
    view->setPalette(wtest::distinctPalette());
    view->setColumnAlignment(1, AlignRight);
    f.items[0]->setText(1, VString("12345678"));
    const VPoint origin = view->viewport()->pos();
    const int y = view->itemRect(f.items[0]).top();
    const int h = f.items[0]->height();
    // Columns end at 120 and 200; the size's text ends just left of 200 and reaches back past 170.
    const auto textIn = [&](const vtest::Grab& g, int from, int to) {
        return notBase(g, origin.x() + from, origin.y() + y, to - from, h) > 0;
    };
    vtest::Grab grab;
    // Establishes that the text does cover this stretch at first; without it, finding the stretch
    // empty at the end would prove nothing.
    REQUIRE(wtest::waitForGrab(view, grab, [&](const vtest::Grab& g) { return textIn(g, 130, 170); }));
    HWND header = view->header()->winId();
    // 199 is just left of the border at 200. Ending at 240 gives the column a width of 240 - 120 =
    // 120.
    vtest::mousePress(header, vtest::LeftButton, 199, 5);
    vtest::mouseMove(header, 240, 5);
    vtest::mouseRelease(header, vtest::LeftButton, 240, 5);
    REQUIRE(view->columnWidth(1) == 120);
    CHECK(wtest::waitForGrab(view, grab, [&](const vtest::Grab& g) { return textIn(g, 220, 240); }));
    // Checked in the picture that already shows the text at its new edge, so leftovers of the old
    // painting would be seen here.
    CHECK_FALSE(textIn(grab, 130, 170));
}

TEST_CASE("right-button input reports the row, the global point and the column, and on the header no row")
{
    vtest::application();
    Fixture f;
    VListView* view = f.view.get();
    // Selects another row first, so the right click has a selection to move.
    f.click(f.items[1]);
    REQUIRE(f.items[1]->isSelected());
    SignalRecorder pressed(view, SIGNAL(rightButtonPressed(VListViewItem*, const VPoint&, int)));
    SignalRecorder clicked(view, SIGNAL(rightButtonClicked(VListViewItem*, const VPoint&, int)));
    SignalRecorder buttons(view, SIGNAL(mouseButtonClicked(int, VListViewItem*, const VPoint&, int)));
    // Writes a point as "x,y", the form in which the recorder keeps it.
    const auto point = [](const VPoint& p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); };

    // On the size of row c.
    const VPoint at(150, f.at(f.items[2]).y());
    vtest::mouseClick(f.viewport(), vtest::RightButton, at.x(), at.y());
    const std::string global = point(view->viewport()->mapToGlobal(at));
    REQUIRE(pressed.count() == 1);
    CHECK(pressed.arguments(0) == Args{SignalRecorder::text(f.items[2]), global, "1"});
    REQUIRE(clicked.count() == 1);
    CHECK(clicked.arguments(0) == Args{SignalRecorder::text(f.items[2]), global, "1"});
    REQUIRE(buttons.count() == 1);
    // This signal names the button as well, ahead of the same three values that the right-button
    // signals carry.
    CHECK(buttons.arguments(0) == Args{"2", SignalRecorder::text(f.items[2]), global, "1"});
    CHECK(selected(view) == "c");

    // On the header: above the first row, so on no row, which clears the selection.
    vtest::mouseClick(view->header()->winId(), vtest::RightButton, 150, 5);
    REQUIRE(pressed.count() == 2);
    CHECK(pressed.arguments(1)[0] == SignalRecorder::text(nullptr));
    // The column is -1 although the pointer is over the second column: without a row there is no
    // cell to report.
    CHECK(pressed.arguments(1)[2] == "-1");
    REQUIRE(clicked.count() == 2);
    CHECK(clicked.arguments(1)[0] == SignalRecorder::text(nullptr));
    CHECK(selected(view) == "");
    CHECK(view->header()->mapToSection(0) == 0); // the header did not take the press as a move
}

TEST_CASE("setting a column's width moves the columns after it and resizes the contents")
{
    vtest::application();
    Fixture f;
    VListView* view = f.view.get();
    view->setPalette(wtest::distinctPalette());
    const VPoint origin = view->viewport()->pos();
    const int y = view->itemRect(f.items[0]).top();
    const int h = f.items[0]->height();
    const auto textIn = [&](const vtest::Grab& g, int from, int to) {
        return notBase(g, origin.x() + from, origin.y() + y, to - from, h) > 0;
    };
    vtest::Grab grab;
    // The sizes start at 120 at first, so their single digit is found in the first 15 pixels from
    // there.
    REQUIRE(wtest::waitForGrab(view, grab, [&](const vtest::Grab& g) { return textIn(g, 120, 135); }));
    view->setColumnWidth(0, 60); // the sizes now start at 60
    // The first column's 60 and the second's 80 make 140.
    CHECK(vtest::waitUntil([&] { return view->contentsWidth() == 140; }));
    // The window shows the rows painted again in a moment: wait for the sizes to have left their old place.
    CHECK(wtest::waitForGrab(view, grab,
                             [&](const vtest::Grab& g) { return textIn(g, 60, 75) && !textIn(g, 120, 135); }));
}
