/*
 * Pins down the geometry of boxes, grids, spacer items and widget items by comparing exact
 * rectangles and size limits. Some tests hand a rectangle straight to a layout through setGeometry
 * and read it back from TestItem objects, with no window shown. The others build a Window with
 * Block children, show or resize it, and read the child widgets' geometry after the posted events
 * have been delivered. A change to a live layout is therefore followed by settle() or activate()
 * before the positions are checked. Expected numbers come from shared room that rarely divides
 * evenly, so the rounding is part of what is tested.
 */
#include "widgetready.h"

#include <doctest.h>
#include <vapplication.h>
#include <vlayout.h>
#include <vwidget.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Policy = VSizePolicy;

std::string rectText(const VRect& r)
{
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ", " + std::to_string(r.width()) + " x " +
           std::to_string(r.height()) + ")";
}

// Checks a rectangle and shows both sides when they differ.
#define CHECK_RECT(actual, expected)                                                                                   \
    do {                                                                                                               \
        const VRect actualRect = (actual);                                                                             \
        const VRect expectedRect = (expected);                                                                         \
        INFO(rectText(actualRect) << " wanted " << rectText(expectedRect));                                            \
        CHECK(actualRect == expectedRect);                                                                             \
    } while (false)

// A child widget with a chosen size hint and policy; with an area, its height for a width is area / width.
class Block : public VWidget {
public:
    // The defaults give a shrinkable, growable block without a height for width. Blocks with equal
    // hints and this policy end up sharing a row evenly.
    Block(VWidget* parent, int w, int h, Policy policy = Policy(Policy::Preferred, Policy::Preferred), int area = 0)
        : VWidget(parent)
        , m_hint(w, h)
        , m_policy(policy)
        , m_area(area)
    {}
    VSize sizeHint() const override { return m_hint; }
    // Smaller than the hints used below, so a block that may shrink adds 5 and not its hint to a
    // layout's minimum size.
    VSize minimumSizeHint() const override { return VSize(5, 5); }
    VSizePolicy sizePolicy() const override { return m_policy; }
    // The lower bound of 1 keeps a width of 0 from dividing by zero. An area of 2000 at width 140
    // gives 14, as integer division drops the rest; an area of 0 gives 0 for any width.
    int heightForWidth(int w) const override { return m_area / std::max(w, 1); }

private:
    VSize m_hint;
    Policy m_policy;
    int m_area;
};

// A block that deletes another widget the first time its layout gives it the full height of a 70 pixel high window.
class Killer : public Block {
public:
    // Takes the address of the caller's pointer, because the victim is created after the killer
    // and the pointer is still null at this point.
    Killer(VWidget* parent, VWidget** victim) : Block(parent, 20, 20), m_victim(victim) {}

protected:
    void resizeEvent(VResizeEvent* event) override
    {
        Block::resizeEvent(event);
        // Windows are first shown 50 high, so nothing is deleted until the later resize to 70. A
        // null pointer means the victim is already gone or was not set yet.
        if (*m_victim && height() == 70) {
            // The shared pointer is cleared before the delete, so a resize event that arrives
            // during or after the deletion cannot delete the widget twice. The tests also read the
            // null as proof that the deletion took place.
            VWidget* victim = *m_victim;
            *m_victim = nullptr;
            delete victim;
        }
    }

private:
    VWidget** m_victim;
};

// An item of fixed demands that counts how often it is placed; with an area, its height for a width is area / width.
class TestItem : public VLayoutItem {
public:
    explicit TestItem(VSize hint, VSize minimum = VSize(0, 0), VSize maximum = VSize(32767, 32767), int area = 0)
        : m_hint(hint)
        , m_min(minimum)
        , m_max(maximum)
        , m_area(area)
    {}
    VSize sizeHint() const override { return m_hint; }
    VSize minimumSize() const override { return m_min; }
    VSize maximumSize() const override { return m_max; }
    // Never asks for extra room by itself, so any growth seen in a test comes from stretch factors
    // or from how the layout shares out what is left.
    int expanding() const override { return 0; }
    void setGeometry(const VRect& r) override
    {
        m_rect = r;
        ++placements;
    }
    VRect geometry() const override { return m_rect; }
    bool isEmpty() const override { return false; }
    // An area of 0 switches height for width off, so only items built with a positive area take
    // part in it.
    bool hasHeightForWidth() const override { return m_area > 0; }
    int heightForWidth(int w) const override { return m_area / std::max(w, 1); }

    // Lets a test tell a skipped layout pass from one that placed the item at the same rectangle
    // again, which geometry() alone cannot show.
    int placements = 0;

private:
    VSize m_hint;
    VSize m_min;
    VSize m_max;
    int m_area;
    VRect m_rect;
};

// Delivers what the window system and the posted-event queue hold, until nothing more is pending.
void settle()
{
    // A pass can post new work, such as a layout request caused by a resize, and a later pass
    // picks it up. The number of passes is fixed, so a longer chain of posted work would need more
    // of them.
    for (int i = 0; i < 4; ++i)
        vtest::processEvents();
}

// Wraps the call in a constructor so that it can run as a member of Window, ahead of the members
// declared after it.
struct WidgetsReady {
    WidgetsReady() { widgetsReady(); }
};

// A top-level window; showAt and resizeTo return once its layout's work is done.
struct Window {
    // Must stay declared before top: members are constructed in declaration order, and this is
    // what makes widgetsReady() run before the first widget is built.
    WidgetsReady ready;
    VWidget top;
    void showAt(int w, int h)
    {
        // The size is set before the window is shown, so that the window comes up with the size
        // the test expects.
        top.resize(w, h);
        top.show();
        arriveAt(w, h);
    }
    void resizeTo(int w, int h)
    {
        top.resize(w, h);
        arriveAt(w, h);
    }
    // The window manager may answer a top-level window's new size later, so wait for it before the
    // layout's posted work is delivered.
    void arriveAt(int w, int h)
    {
        // The lambda reads the size afresh on each poll. Settling before the size has arrived
        // would deliver the layout work for the old size and leave the checks with stale
        // rectangles.
        CHECK(vtest::waitUntil([&] { return top.width() == w && top.height() == h; }));
        settle();
    }
};

// Counts direct items only: a nested layout counts as one, whatever it holds, and a hidden
// widget's item counts too. next() steps on and returns the new current item, or null at the end,
// which stops the loop.
int itemCount(VLayoutItem* layout)
{
    int n = 0;
    VLayoutIterator it = layout->iterator();
    for (VLayoutItem* item = it.current(); item; item = it.next())
        ++n;
    return n;
}

} // namespace

TEST_CASE("spacer items take their limits from their size types")
{
    struct Case {
        Policy::SizeType h;
        Policy::SizeType v;
        VSize minimum;
        VSize maximum;
        int expanding;
    };
    // Fixed pins both limits to the hint, Minimum pins the lower one, and Preferred and Expanding
    // leave the lower one at 0. Only Expanding sets a direction. The first row has a 5 x 7 hint:
    // Fixed across gives 5 to 5, Expanding down gives 0 to 32767.
    const Case cases[] = {
        {Policy::Fixed, Policy::Expanding, VSize(5, 0), VSize(5, 32767), Policy::Vertically},
        {Policy::Minimum, Policy::Fixed, VSize(5, 7), VSize(32767, 7), Policy::NoDirection},
        {Policy::Preferred, Policy::Preferred, VSize(0, 0), VSize(32767, 32767), Policy::NoDirection},
        {Policy::Expanding, Policy::Minimum, VSize(0, 7), VSize(32767, 32767), Policy::Horizontally},
    };
    for (const Case& c : cases) {
        VSpacerItem spacer(5, 7, c.h, c.v);
        CAPTURE(int(c.h));
        CAPTURE(int(c.v));
        CHECK(spacer.sizeHint() == VSize(5, 7));
        CHECK(spacer.minimumSize() == c.minimum);
        CHECK(spacer.maximumSize() == c.maximum);
        CHECK(spacer.expanding() == c.expanding);
        // A spacer is empty whatever its size, and this is why a box puts no spacing next to it.
        CHECK(spacer.isEmpty());
    }
    VSpacerItem spacer(1, 1);
    // Both the hint and the size types are replaced: the spacer built with the default types now
    // has a maximum equal to its new hint.
    spacer.changeSize(3, 4, Policy::Fixed, Policy::Fixed);
    CHECK(spacer.maximumSize() == VSize(3, 4));
    spacer.setGeometry(VRect(1, 2, 3, 4));
    CHECK_RECT(spacer.geometry(), VRect(1, 2, 3, 4));
}

TEST_CASE("box totals come from the items, the spacing and the margin")
{
    widgetsReady();
    VHBoxLayout box(5);
    box.setMargin(4);
    // With no items only the margin counts, 4 on either side. The maximum is just as tight along
    // the box but stays unbounded across it.
    CHECK(box.sizeHint() == VSize(8, 8));
    CHECK(box.maximumSize() == VSize(8, 32767));

    box.addSpacing(10);
    CHECK(box.minimumSize() == VSize(18, 8));
    CHECK(box.sizeHint() == VSize(18, 8));
    // Turning the box swaps the axes: the 10 pixels of spacing now add to the height, and the
    // width falls back to the margins.
    box.setDirection(VBoxLayout::TopToBottom);
    CHECK(box.sizeHint() == VSize(8, 18));

    // Spacing goes only between items that are not empty.
    box.setDirection(VBoxLayout::LeftToRight);
    box.addItem(new TestItem(VSize(20, 6)));
    box.addItem(new TestItem(VSize(30, 9)));
    // The spacer's 10 pixels bring no extra gap, so the spacing of 5 appears once, between the two
    // items: 73 wide. Across the box the taller item decides: 9 and the margins make 17.
    CHECK(box.sizeHint() == VSize(8 + 10 + 20 + 5 + 30, 8 + 9));

    SUBCASE("a stretch takes the extra room and the items keep their hints")
    {
        VHBoxLayout row(0);
        TestItem* a = new TestItem(VSize(20, 10));
        row.addItem(a);
        // Without this stretch the item would be the only candidate for the 200 pixels, since its
        // maximum allows it to grow.
        row.addStretch(1);
        row.setGeometry(VRect(0, 0, 200, 10));
        CHECK_RECT(a->geometry(), VRect(0, 0, 20, 10));
    }
    SUBCASE("stretch factors share the room in proportion")
    {
        VHBoxLayout row(0);
        // Each item sits in a box of its own because addLayout takes a stretch factor, while
        // addItem is called without one.
        VHBoxLayout* one = new VHBoxLayout(0);
        VHBoxLayout* two = new VHBoxLayout(0);
        TestItem* a = new TestItem(VSize(10, 10));
        TestItem* b = new TestItem(VSize(10, 10));
        one->addItem(a);
        two->addItem(b);
        row.addLayout(one, 1);
        row.addLayout(two, 2);
        // Factors 1 and 2 split 90 pixels into 30 and 60, although both hints are 10.
        row.setGeometry(VRect(0, 0, 90, 10));
        CHECK_RECT(a->geometry(), VRect(0, 0, 30, 10));
        CHECK_RECT(b->geometry(), VRect(30, 0, 60, 10));

        // Returns true only when the layout holds the given widget or layout. The casts below pick
        // the overload, as a bare null pointer would fit both.
        CHECK(row.setStretchFactor(two, 1));
        VWidget stranger;
        CHECK_FALSE(row.setStretchFactor(&stranger, 1));
        CHECK_FALSE(row.setStretchFactor(static_cast<VWidget*>(nullptr), 1));
        CHECK_FALSE(row.setStretchFactor(static_cast<VLayout*>(nullptr), 1));
        // The rectangle is the same as before, yet the new factor takes effect: setStretchFactor
        // needs no separate invalidate(), unlike setColStretch in the grid test further down.
        // Equal factors give 45 each.
        row.setGeometry(VRect(0, 0, 90, 10));
        CHECK(a->geometry().width() == 45);
    }
}

TEST_CASE("a box lays real widgets out inside its margin and follows resizes")
{
    Window w;
    VHBoxLayout* row = new VHBoxLayout(&w.top, 10, 5);
    Block* a = new Block(&w.top, 30, 20);
    Block* b = new Block(&w.top, 30, 20);
    Block* c = new Block(&w.top, 30, 20);
    row->addWidget(a);
    row->addWidget(b);
    row->addWidget(c);
    // The default for a layout on a top-level widget; a layout on a child widget starts with
    // FreeResize instead.
    CHECK(row->resizeMode() == VLayout::Minimum);
    w.showAt(200, 100);

    // 180 pixels inside the margins, 10 of them spacing: 170 shared as 57, 56, 57.
    CHECK_RECT(a->geometry(), VRect(10, 10, 57, 80));
    // Each block starts where the last one ended plus the spacing: 10 + 57 + 5 = 72, then 72 + 56
    // + 5 = 133. The last one ends at 190, exactly at the margin.
    CHECK_RECT(b->geometry(), VRect(72, 10, 56, 80));
    CHECK_RECT(c->geometry(), VRect(133, 10, 57, 80));

    w.resizeTo(150, 60);
    // 150 less the margins and two gaps leaves 120, so 40 each. The third block starts at 10 + 2 *
    // (40 + 5) = 100.
    CHECK_RECT(a->geometry(), VRect(10, 10, 40, 40));
    CHECK_RECT(c->geometry(), VRect(100, 10, 40, 40));

    SUBCASE("a new spacing or margin lays the widget out again")
    {
        row->setSpacing(0);
        settle();
        // Rounding is applied to the running position and not to each width. 130 / 3 puts the
        // edges at 43.3 and 86.7, rounded to 43 and 87, so the middle block gets 44 pixels.
        CHECK_RECT(b->geometry(), VRect(53, 10, 44, 40));
        row->setMargin(0);
        settle();
        CHECK_RECT(a->geometry(), VRect(0, 0, 50, 60));
    }
    SUBCASE("a hidden widget takes no room and no spacing")
    {
        b->hide();
        settle();
        // Only one gap is left: 130 - 5 = 125, split as 63 and 62, and the last block starts at 10
        // + 63 + 5 = 78.
        CHECK_RECT(a->geometry(), VRect(10, 10, 63, 40));
        CHECK_RECT(c->geometry(), VRect(78, 10, 62, 40));
    }
    SUBCASE("deleting a laid-out widget gives its room to the others")
    {
        delete b;
        settle();
        // Unlike hiding, which keeps the item, deleting the widget removes its item from the row.
        // The rectangles come out the same either way.
        CHECK(itemCount(row) == 2);
        CHECK_RECT(a->geometry(), VRect(10, 10, 63, 40));
        CHECK_RECT(c->geometry(), VRect(78, 10, 62, 40));
    }
}

TEST_CASE("a handler that deletes a widget while the layout places its items")
{
    Window w;
    // Declared before the killer, which keeps its address, and filled in afterwards. The killer
    // precedes the victim in the layouts, so the victim's item goes away while a layout pass is
    // under way.
    VWidget* victim = nullptr;
    VHBoxLayout* row = new VHBoxLayout(&w.top, 0, 0);
    Killer* killer = new Killer(&w.top, &victim);
    victim = new Block(&w.top, 20, 20);
    Block* last = new Block(&w.top, 20, 20);
    SUBCASE("in a box")
    {
        row->addWidget(killer);
        row->addWidget(victim);
        row->addWidget(last);
        w.showAt(200, 50);
        w.resizeTo(200, 70);
        CHECK(victim == nullptr);
        // The two survivors share the full 200 pixels, so the victim's share has been handed out
        // again and not left as a gap.
        CHECK_RECT(killer->geometry(), VRect(0, 0, 100, 70));
        CHECK_RECT(last->geometry(), VRect(100, 0, 100, 70));
    }
    SUBCASE("in a grid")
    {
        VGridLayout* grid = new VGridLayout(1, 3, 0);
        row->addLayout(grid);
        grid->addWidget(killer, 0, 0);
        grid->addWidget(victim, 0, 1);
        grid->addWidget(last, 0, 2);
        w.showAt(200, 50);
        w.resizeTo(200, 70);
        CHECK(victim == nullptr);
        CHECK(itemCount(grid) == 2);
        // The emptied column keeps its share.
        CHECK_RECT(killer->geometry(), VRect(0, 0, 67, 70));
        // Three columns of 200 / 3 have their edges at 67 and 133 after rounding. The last block
        // therefore starts at 133 and is 67 wide, while the middle 66 pixels stay empty.
        CHECK_RECT(last->geometry(), VRect(133, 0, 67, 70));
    }
}

TEST_CASE("a child with a layout of its own is sized by that layout")
{
    Window w;
    VHBoxLayout* row = new VHBoxLayout(&w.top, 0, 0);
    VWidget* panel = new VWidget(&w.top);
    VHBoxLayout* inner = new VHBoxLayout(panel, 3, 2);
    Block* fixed = new Block(panel, 40, 20, Policy(Policy::Fixed, Policy::Fixed));
    Block* wide = new Block(panel, 10, 10, Policy(Policy::Expanding, Policy::Preferred));
    inner->addWidget(fixed);
    inner->addWidget(wide);
    Block* side = new Block(&w.top, 30, 20);
    row->addWidget(panel);
    row->addWidget(side);

    // A second item around the panel, used only to ask for sizes. The panel has no hint of its
    // own, so the answers come from its layout.
    VWidgetItem item(panel);
    CHECK(item.minimumSize() == inner->totalMinimumSize());
    // The fixed block counts with its full 40 x 20, the expanding one with its minimum width of 5.
    // The gap of 2 and margins of 3 on each side bring the total to 53 x 26.
    CHECK(item.minimumSize() == VSize(40 + 2 + 5 + 6, 20 + 6));
    CHECK(item.expanding() == Policy::Horizontally);
    w.showAt(200, 60);
    // The panel expands through its layout and takes all but the side block's hint.
    CHECK_RECT(side->geometry(), VRect(170, 0, 30, 60));
    CHECK_RECT(panel->geometry(), VRect(0, 0, 170, 60));
    // A block of fixed height is centred across the row: the panel's contents are 54 high, so 17
    // pixels lie above the 20 high block, after the margin of 3.
    CHECK_RECT(fixed->geometry(), VRect(3, 20, 40, 20));
    // Starts after the margin, the fixed block and the gap, 3 + 40 + 2 = 45, and runs to the
    // panel's right margin: 170 - 3 - 45 = 122.
    CHECK_RECT(wide->geometry(), VRect(45, 3, 122, 54));
}

TEST_CASE("layouts describe themselves to the meta-object system")
{
    widgetsReady();
    VHBoxLayout row(0);
    CHECK(row.inherits("VBoxLayout"));
    CHECK(row.inherits("VLayout"));
    VGridLayout grid;
    CHECK(std::string(grid.className()) == "VGridLayout");
    const VMetaObject* meta = VLayout::staticMetaObject();
    // REQUIRE ends the test when the lookup gives null, as the next line dereferences the result.
    REQUIRE(meta->property("resizeMode"));
    CHECK(std::string(meta->property("resizeMode")->type) == "ResizeMode");
    REQUIRE(meta->enumerator("ResizeMode"));
    CHECK(meta->enumerator("ResizeMode")->count == 3);
    CHECK(meta->property("margin"));
    CHECK(meta->property("spacing"));
}

TEST_CASE("resize modes constrain the main widget")
{
    Window w;
    VHBoxLayout* row = new VHBoxLayout(&w.top, 5, 4);
    row->addWidget(new Block(&w.top, 80, 20, Policy(Policy::Fixed, Policy::Fixed)));
    row->addWidget(new Block(&w.top, 60, 20, Policy(Policy::Fixed, Policy::Fixed)));
    w.showAt(300, 100);
    // The default mode raises the window's minimum to the layout's minimum, 154 x 30, and leaves
    // the maximum open, so the window can stay at 300 x 100.
    CHECK(w.top.minimumSize() == VSize(5 + 80 + 4 + 60 + 5, 20 + 10));
    CHECK(w.top.maximumSize() == VSize(32767, 32767));

    row->setResizeMode(VLayout::Fixed);
    CHECK(row->resizeMode() == VLayout::Fixed);
    // Checked before any event is delivered: setResizeMode applies the new limits at once. The
    // window's actual size is compared only after settle().
    CHECK(w.top.minimumSize() == VSize(154, 30));
    CHECK(w.top.maximumSize() == VSize(154, 30));
    settle();
    CHECK(w.top.size() == VSize(154, 30));
}

TEST_CASE("mirrored boxes reach the far edge exactly")
{
    Window w;
    VBoxLayout* box = new VBoxLayout(&w.top, VBoxLayout::RightToLeft, 10, 0);
    Block* first = new Block(&w.top, 30, 20, Policy(Policy::Fixed, Policy::Fixed));
    Block* second = new Block(&w.top, 40, 20, Policy(Policy::Fixed, Policy::Fixed));
    box->addWidget(first);
    box->addWidget(second);
    box->addStretch(1);
    w.showAt(200, 100);
    // The first item ends at the right edge of the contents (189), the next one right before it.
    CHECK(first->geometry().right() == 189);
    CHECK(first->geometry().width() == 30);
    CHECK(second->geometry().right() == first->geometry().left() - 1);

    // The same items, now stacked upwards. In the 100 high window the contents end at 89, so the
    // first block covers 70 to 89 and the second ends at 69.
    box->setDirection(VBoxLayout::BottomToTop);
    settle();
    CHECK(first->geometry().bottom() == 89);
    CHECK(first->geometry().height() == 20);
    CHECK(second->geometry().bottom() == first->geometry().top() - 1);
}

TEST_CASE("alignment keeps an item's preferred size in its cell")
{
    Window w;
    VVBoxLayout* column = new VVBoxLayout(&w.top, 0, 0);
    Block* right = new Block(&w.top, 30, 20);
    Block* centred = new Block(&w.top, 30, 20);
    column->addWidget(right, 0, AlignRight);
    column->addWidget(centred, 0, AlignHCenter | AlignVCenter);
    w.showAt(200, 80);
    // Both rows get 40 of the 80 pixels. A flag for one direction fixes the size in that direction
    // only: the block keeps its 30 width at the right edge but still fills the row's height.
    CHECK_RECT(right->geometry(), VRect(170, 0, 30, 40));
    // With both flags the hint is kept both ways: (200 - 30) / 2 = 85 across, and 40 + (40 - 20) /
    // 2 = 50 down.
    CHECK_RECT(centred->geometry(), VRect(85, 50, 30, 20));
}

TEST_CASE("nested layouts share the main widget's room")
{
    Window w;
    VVBoxLayout* column = new VVBoxLayout(&w.top, 0, 0);
    Block* header = new Block(&w.top, 20, 20, Policy(Policy::Preferred, Policy::Fixed));
    column->addWidget(header);
    // Passing a layout as the parent appends the new one to it, so no addLayout call follows. Its
    // main widget is then the window at the top of the chain.
    VHBoxLayout* row = new VHBoxLayout(column, 4);
    CHECK(row->spacing() == 4);
    Block* left = new Block(&w.top, 20, 20);
    Block* right = new Block(&w.top, 20, 20);
    row->addWidget(left);
    row->addWidget(right);
    CHECK(row->mainWidget() == &w.top);
    w.showAt(104, 100);
    CHECK_RECT(header->geometry(), VRect(0, 0, 104, 20));
    // The header keeps its fixed 20, leaving 80 for the row. Across, 104 less the gap of 4 gives
    // 50 for each block.
    CHECK_RECT(left->geometry(), VRect(0, 20, 50, 80));
    CHECK_RECT(right->geometry(), VRect(54, 20, 50, 80));

    SUBCASE("an aligned nested layout keeps its preferred height")
    {
        row->setAlignment(AlignTop);
        // activate() lays out immediately, so this check does not need settle().
        w.top.layout()->activate();
        CHECK_RECT(left->geometry(), VRect(0, 20, 50, 20));
        CHECK_RECT(right->geometry(), VRect(54, 20, 50, 20));
    }
    SUBCASE("a deleted nested layout leaves its parent")
    {
        // Only the layout goes. The two blocks are children of the window and live on, no longer
        // placed by anything.
        delete row;
        CHECK(itemCount(column) == 1);
        w.resizeTo(120, 90);
        // Alone and of fixed height, the header leaves the extra room as equal gaps above and below.
        CHECK_RECT(header->geometry(), VRect(0, 35, 120, 20));
    }
    SUBCASE("a nested layout with a parent is refused and not inserted")
    {
        VHBoxLayout* owned = new VHBoxLayout(row);
        vtest::ExpectWarning warning("VLayout::addChildLayout(), layout already has a parent.");
        // The refused layout stays with its first parent. That is why the column still has two
        // items, the header and the row, while the row has three: its two blocks and the owned
        // layout.
        column->addLayout(owned);
        CHECK(itemCount(column) == 2);
        CHECK(itemCount(row) == 3);
    }
}

TEST_CASE("a column nested in a row stacks its widgets in its share of the row")
{
    Window w;
    VHBoxLayout* row = new VHBoxLayout(&w.top, 0, 0);
    Block* side = new Block(&w.top, 20, 20);
    row->addWidget(side);
    VVBoxLayout* column = new VVBoxLayout(row, 6, "column");
    CHECK(column->spacing() == 6);
    CHECK(column->direction() == VBoxLayout::TopToBottom);
    CHECK(column->inherits("VVBoxLayout"));
    CHECK(column->name() == std::string("column"));
    Block* upper = new Block(&w.top, 20, 20);
    Block* lower = new Block(&w.top, 20, 20);
    column->addWidget(upper);
    column->addWidget(lower);
    CHECK(column->mainWidget() == &w.top);
    w.showAt(120, 106);
    CHECK_RECT(side->geometry(), VRect(0, 0, 60, 106));
    // The row splits 120 into 60 and 60. Inside the column 106 less the spacing of 6 leaves 50 for
    // each block, so the lower one starts at 56.
    CHECK_RECT(upper->geometry(), VRect(60, 0, 60, 50));
    CHECK_RECT(lower->geometry(), VRect(60, 56, 60, 50));
}

TEST_CASE("a widget has one top-level layout")
{
    Window w;
    VHBoxLayout* first = new VHBoxLayout(&w.top);
    CHECK(first->isTopLevel());
    VHBoxLayout* second = nullptr;
    {
        vtest::ExpectWarning warning("added to VWidget \"unnamed\", which already had a layout.");
        // The second layout is refused by the widget and ends up with no parent. It has nothing to
        // activate, and the test has to delete it itself.
        second = new VHBoxLayout(&w.top, 0, -1, "second");
    }
    CHECK(w.top.layout() == first);
    CHECK_FALSE(second->isTopLevel());
    CHECK(second->parent() == nullptr);
    CHECK_FALSE(second->activate());
    delete second;

    VWidget child(&w.top);
    // Declared after the widget it belongs to, so it is destroyed first and the widget does not
    // try to delete a layout that lives on the stack.
    VHBoxLayout onChild(&child);
    CHECK(onChild.resizeMode() == VLayout::FreeResize);
    delete first;
    // Deleting the layout also clears the widget's pointer to it, so layout() does not return a
    // dead object.
    CHECK(w.top.layout() == nullptr);
}

TEST_CASE("layouts refuse what they cannot hold")
{
    Window w;
    VHBoxLayout* box = new VHBoxLayout(&w.top);
    {
        vtest::ExpectWarning warning("cannot add null widget to VHBoxLayout/unnamed");
        box->addWidget(nullptr);
    }
    CHECK(itemCount(box) == 0);
    VWidget stranger;
    {
        vtest::ExpectWarning warning("(top-level widget) to layout for VWidget/unnamed");
        // Unlike a null widget, which is dropped, a top-level widget or another widget's child
        // only causes a warning. Its item is still added, as the counts of 1 and 2 show.
        box->addWidget(&stranger);
    }
    CHECK(itemCount(box) == 1);
    VWidget elsewhere;
    VWidget foreign(&elsewhere, "foreign");
    {
        vtest::ExpectWarning warning("Warning: adding VWidget/foreign (child of VWidget/unnamed) to layout for "
                                     "VWidget/unnamed");
        box->addWidget(&foreign);
    }
    CHECK(itemCount(box) == 2);

    VObject holder;
    VHBoxLayout* loose = new VHBoxLayout(0);
    // Gives the layout a parent that is neither a widget nor a layout. mainWidget() then has
    // nothing to climb to, so it warns and returns null.
    holder.insertChild(loose);
    vtest::ExpectWarning warning("parent()->inherits( \"VLayout\" )");
    CHECK(loose->mainWidget() == nullptr);
}

TEST_CASE("automatic adding places new children")
{
    Window w;
    VHBoxLayout* row = new VHBoxLayout(&w.top, 0, 0);
    // Switched on before the blocks are created, as no addWidget call follows: their items exist
    // only once showAt has delivered the pending events.
    row->setAutoAdd(true);
    Block* a = new Block(&w.top, 20, 20);
    Block* b = new Block(&w.top, 20, 20);
    w.showAt(200, 50);
    CHECK(itemCount(row) == 2);
    CHECK_RECT(a->geometry(), VRect(0, 0, 100, 50));
    CHECK_RECT(b->geometry(), VRect(100, 0, 100, 50));
}

TEST_CASE("a widget added and deleted before its insertion is delivered leaves no item behind")
{
    Window w;
    VHBoxLayout* row = new VHBoxLayout(&w.top, 0, 0);
    Block* a = new Block(&w.top, 20, 20);
    row->addWidget(a);
    Block* gone = new Block(&w.top, 20, 20);
    row->addWidget(gone);
    // Deleted before any event is processed, while its insertion is still pending. The count below
    // is taken before delivery and the rectangle after it, so neither stage may keep a trace of
    // the widget.
    delete gone;
    CHECK(itemCount(row) == 1);
    w.showAt(200, 50);
    CHECK_RECT(a->geometry(), VRect(0, 0, 200, 50));
}

TEST_CASE("height for width flows from the items to the main widget")
{
    Window w;
    VVBoxLayout* column = new VVBoxLayout(&w.top, 5, 0);
    // The third policy argument turns on height for width, and the area of 2000 supplies the
    // numbers.
    Block* text = new Block(&w.top, 100, 10, Policy(Policy::Preferred, Policy::Preferred, true), 2000);
    column->addWidget(text, 0, AlignTop);
    CHECK(column->hasHeightForWidth());
    // 200 wide less the margins is 190; 2000 / 190 is 10, plus the margins.
    CHECK(column->heightForWidth(200) == 20);
    // Asked a second time on purpose: a repeated question for the same width must give the same
    // answer as the first.
    CHECK(column->heightForWidth(200) == 20);
    CHECK(column->totalHeightForWidth(150) == 2000 / 140 + 10);
    w.showAt(150, 100);
    // Top alignment uses the height for the actual width, 2000 / 140 = 14, and not the 10 of the
    // size hint.
    CHECK_RECT(text->geometry(), VRect(5, 5, 140, 2000 / 140));
}

TEST_CASE("grids place items by row, by column and over spans")
{
    widgetsReady();
    SUBCASE("automatic placement fills rows or columns and grows the grid")
    {
        // The dimension given as -1 is the one that grows. With three columns, items fill a row
        // from left to right: the third lands in row 0, column 2, and the fifth in row 1, column
        // 1.
        VGridLayout byRows(-1, 3, 0);
        std::vector<TestItem*> items;
        for (int i = 0; i < 5; ++i) {
            items.push_back(new TestItem(VSize(10, 10), VSize(10, 10), VSize(10, 10)));
            byRows.addItem(items.back());
        }
        CHECK(byRows.numRows() == 2);
        CHECK(byRows.numCols() == 3);
        byRows.setGeometry(VRect(0, 0, 30, 20));
        CHECK(items[2]->geometry() == VRect(20, 0, 10, 10));
        CHECK(items[4]->geometry() == VRect(10, 10, 10, 10));

        // With the rows fixed at two, items run down a column first, so the third one opens column
        // 1 at the top.
        VGridLayout byColumns(2, -1, 0);
        TestItem* third = nullptr;
        for (int i = 0; i < 3; ++i) {
            third = new TestItem(VSize(10, 10), VSize(10, 10), VSize(10, 10));
            byColumns.addItem(third);
        }
        byColumns.setGeometry(VRect(0, 0, 20, 20));
        CHECK_RECT(third->geometry(), VRect(10, 0, 10, 10));
    }
    SUBCASE("column hints add up with the spacing and the margin")
    {
        VGridLayout grid(1, 3, 5);
        grid.setMargin(2);
        grid.add(new TestItem(VSize(10, 4)), 0, 0);
        grid.add(new TestItem(VSize(20, 4)), 0, 1);
        grid.add(new TestItem(VSize(30, 4)), 0, 2);
        // The three hints and two gaps of 5 make 70, and the margins add 4 each way. The single
        // row is as high as its items.
        CHECK(grid.sizeHint() == VSize(70 + 4, 4 + 4));
    }
    SUBCASE("a span wider than its columns allow raises their minimums and maximums")
    {
        VGridLayout grid(2, 2, 0);
        // The single cells would pin both columns to 10, 20 together, far less than the 50 the
        // spanning item needs.
        grid.add(new TestItem(VSize(10, 10), VSize(10, 10), VSize(10, 10)), 0, 0);
        grid.add(new TestItem(VSize(10, 10), VSize(10, 10), VSize(10, 10)), 0, 1);
        TestItem* wide = new TestItem(VSize(50, 10), VSize(50, 10), VSize(50, 10));
        grid.addMultiCell(wide, 1, 1, 0, 1);
        // The covered columns end one pixel short of the item's minimum.
        CHECK(grid.minimumSize().width() == 49);
        CHECK(grid.maximumSize().width() == 49);
        grid.setGeometry(VRect(0, 0, 49, 20));
        CHECK_RECT(wide->geometry(), VRect(0, 10, 49, 10));
    }
    SUBCASE("reversed and open spans grow the grid to their start cell")
    {
        VGridLayout grid(1, 1, 0);
        TestItem* reversed = new TestItem(VSize(10, 10));
        {
            vtest::ExpectWarning warning("VGridLayout: multicell fromRow greater than toRow");
            grid.addMultiCell(reversed, 3, 1, 0, 0);
        }
        // Only the start row counts when the end lies before it: row 3 makes the grid four rows
        // high. The reversed column span below likewise grows it to column 2, three columns.
        CHECK(grid.numRows() == 4);
        TestItem* backwards = new TestItem(VSize(10, 10));
        {
            vtest::ExpectWarning warning("VGridLayout: multicell fromCol greater than toCol");
            grid.addMultiCell(backwards, 0, 0, 2, 1);
        }
        CHECK(grid.numCols() == 3);
        TestItem* open = new TestItem(VSize(10, 10));
        // An end of -1 stands for the last row or column. Starting at row 5, column 2, the item
        // covers just the bottom right cell, which the last pixels 59 and 29 confirm.
        grid.addMultiCell(open, 5, -1, 2, -1);
        CHECK(grid.numRows() == 6);
        CHECK(grid.numCols() == 3);
        grid.setGeometry(VRect(0, 0, 30, 60));
        CHECK(reversed->geometry().height() == open->geometry().height());
        CHECK(open->geometry().bottom() == 59);
        CHECK(open->geometry().right() == 29);
    }
    SUBCASE("a huge span ends at the last possible row")
    {
        VGridLayout grid(1, 1, 0);
        // Row numbers stop at 32767, which gives 32768 rows instead of an attempt to allocate two
        // billion. expand() below keeps to the same bound.
        grid.addMultiCell(new TestItem(VSize(10, 10)), 0, 2000000000, 0, 0);
        CHECK(grid.numRows() == 32768);
        grid.setGeometry(VRect(0, 0, 10, 100));
        grid.expand(2000000000, 1);
        CHECK(grid.numRows() == 32768);
    }
    SUBCASE("the iterator reaches spanning items, also without single cells")
    {
        VGridLayout grid(2, 2, 0);
        TestItem* span = new TestItem(VSize(10, 10));
        grid.addMultiCell(span, 0, 1, 0, 1);
        VLayoutIterator it = grid.iterator();
        CHECK(it.current() == span);
        // takeCurrent removes the item, hands it back and moves the iterator on. The grid no
        // longer owns it, so the test deletes it.
        CHECK(it.takeCurrent() == span);
        CHECK(it.current() == nullptr);
        delete span;

        TestItem* single = new TestItem(VSize(10, 10));
        TestItem* spanning = new TestItem(VSize(10, 10));
        grid.add(single, 0, 0);
        grid.addMultiCell(spanning, 0, 1, 0, 1);
        VLayoutIterator walk = grid.iterator();
        CHECK(walk.takeCurrent() == single);
        // No next() in between: taking the single item already moved the iterator to the spanning
        // one, as single cells come before spans.
        CHECK(walk.takeCurrent() == spanning);
        CHECK(itemCount(&grid) == 0);
        delete single;
        delete spanning;
    }
    SUBCASE("row and column stretches wait for the next layout")
    {
        VGridLayout grid(1, 2, 0);
        TestItem* a = new TestItem(VSize(10, 10));
        TestItem* b = new TestItem(VSize(10, 10));
        grid.add(a, 0, 0);
        grid.add(b, 0, 1);
        grid.setGeometry(VRect(0, 0, 100, 10));
        CHECK(a->placements == 1);
        grid.setColStretch(1, 1);
        grid.setGeometry(VRect(0, 0, 100, 10));
        // An unchanged rectangle on a grid that was not invalidated places nothing, so the stretch
        // set in between has no effect yet.
        CHECK(a->placements == 1);
        grid.invalidate();
        grid.setGeometry(VRect(0, 0, 100, 10));
        // After invalidate() the column without a stretch stays at its hint of 10 and the
        // stretched one takes the remaining 90.
        CHECK(a->geometry().width() == 10);
        CHECK(b->geometry().width() == 90);
    }
    SUBCASE("height for width covers rows added later")
    {
        VGridLayout grid(1, 1, 0);
        grid.add(new TestItem(VSize(10, 10), VSize(0, 0), VSize(32767, 32767), 1000), 0, 0);
        CHECK(grid.hasHeightForWidth());
        CHECK(grid.heightForWidth(100) == 10);
        // Added after the height was already asked for, so an answer remembered from before would
        // be wrong. The skipped row 1 is empty and adds nothing: 10 + 7 = 17.
        grid.add(new TestItem(VSize(10, 7)), 2, 0);
        CHECK(grid.heightForWidth(100) == 17);
        grid.setGeometry(VRect(0, 0, 50, 40));
    }
}

TEST_CASE("a grid of real widgets aligns them in their cells")
{
    Window w;
    VVBoxLayout* outer = new VVBoxLayout(&w.top, 0, 0);
    VGridLayout* grid = new VGridLayout(2, 2, 0);
    outer->addLayout(grid);
    Block* right = new Block(&w.top, 30, 20);
    Block* fill = new Block(&w.top, 30, 20);
    Block* span = new Block(&w.top, 30, 20);
    grid->addWidget(right, 0, 0, AlignRight);
    grid->addWidget(fill, 0, 1);
    // addMultiCell takes an item and not a widget, so the block is wrapped by hand.
    grid->addMultiCell(new VWidgetItem(span), 1, 1, 0, 1);
    {
        vtest::ExpectWarning warning("cannot add VWidget/unnamed to VGridLayout/unnamed at row -1 col 0");
        // The refused call must leave no second item for the block. The count of 2 after its
        // deletion, for the right-aligned and the spanning block, shows this.
        grid->addWidget(fill, -1, 0);
    }
    w.showAt(200, 60);
    // Columns are 100 wide and rows 30 high. Aligned to the right of the first column, the block
    // starts at 100 - 30 = 70 and fills the row's height.
    CHECK_RECT(right->geometry(), VRect(70, 0, 30, 30));
    CHECK_RECT(fill->geometry(), VRect(100, 0, 100, 30));
    CHECK_RECT(span->geometry(), VRect(0, 30, 200, 30));

    delete fill;
    settle();
    CHECK(itemCount(grid) == 2);
    w.resizeTo(150, 60);
    CHECK(span->geometry().width() == 150);
}

TEST_CASE("a hidden widget's item is empty and stays where it is")
{
    Window w;
    Block* block = new Block(&w.top, 30, 20);
    // The explicit hide() is what empties the item, not the fact that the window is never shown:
    // the panel's item in an earlier test reports real sizes before its window appears.
    block->hide();
    VWidgetItem item(block);
    CHECK(item.isEmpty());
    CHECK(item.sizeHint() == VSize(0, 0));
    CHECK(item.minimumSize() == VSize(0, 0));
    CHECK(item.maximumSize() == VSize(0, 0));
    const VRect before = block->geometry();
    // Placing an empty item must not move the hidden widget behind it.
    item.setGeometry(VRect(5, 5, 50, 50));
    CHECK(block->geometry() == before);
}
