/*
 * Checks the layout, painting and dragging of VSplitter by comparing pixel positions after
 * simulated mouse input. Nearly every test builds a SplitWindow, sets options on its splitter,
 * calls show() and then asks bars() for the bars, which the splitter creates itself. Expected
 * positions follow from bars 6 pixels wide and from the panes' stretch, which starts as their
 * initial size and is replaced by the sizes a drag reaches. Layout can lag behind a request, so
 * many checks wait for the geometry to settle.
 */
#include <vapplication.h>
#include <vcursor.h>
#include <vsizepolicy.h>
#include <vsplitter.h>
#include <vwindowsstyle.h>

#include "vtest.h"
#include "widgettest.h"

#include <doctest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A pane with its own colour and an optional size hint.
class Pane : public VWidget {
public:
    // The width given here acts as the pane's first share of the splitter: panes 3000 and 1000
    // wide divide the length 3 to 1. The height of 50 is replaced once the splitter lays the pane
    // out.
    Pane(VWidget* parent, VRgb colour, int width) : VWidget(parent, "pane")
    {
        setBackgroundColor(VColor(colour, 0xffffffff));
        resize(width, 50);
    }
    VSize hint = VSize(-1, -1);
    VSize sizeHint() const override { return hint; }
};

constexpr VRgb PaneColours[] = {0xff0000, 0x00c000, 0x0000ff, 0xffff00};

// A splitter 360 x 120 at the top-left of a shown window with three panes 100 wide: they share the 348 pixels
// the two bars leave, 116 each.
struct SplitWindow {
    // `panes` must not exceed the four entries of PaneColours, which is indexed without a check.
    // The parameter hides the member of the same name, hence `this->panes` in the loop.
    explicit SplitWindow(int panes = 3, Orientation o = Horizontal) : window(nullptr, "split window")
    {
        window.setPalette(wtest::distinctPalette());
        window.setGeometry(100, 100, 400, 400);
        splitter = new VSplitter(&window, "splitter");
        splitter->setOrientation(o);
        splitter->setGeometry(0, 0, 360, o == Horizontal ? 120 : 360);
        for (int i = 0; i < panes; ++i)
            this->panes.push_back(new Pane(splitter, PaneColours[i], 100));
    }
    // Processes events once more after the splitter is visible, so that layout work still queued
    // is done before a test reads positions.
    void show()
    {
        window.show();
        vtest::waitUntil([&] { return splitter->isVisible(); });
        vtest::processEvents();
    }
    /// The bars, in screen order.
    std::vector<VWidget*> bars() const
    {
        // Takes every child widget of the splitter that is not in `panes`, so `panes` has to match
        // the living panes, and a top-level child such as a dialog is returned as well. The result
        // is a snapshot: its order is that of the moment of the call.
        std::vector<VWidget*> found;
        for (VObject* child : splitter->children()) {
            if (child->isWidgetType() && std::find(panes.begin(), panes.end(), child) == panes.end())
                found.push_back(static_cast<VWidget*>(child));
        }
        // Bars differ in x in a horizontal splitter and in y in a vertical one, the other
        // coordinate being 0, so the sum sorts both cases.
        std::sort(found.begin(), found.end(), [](VWidget* a, VWidget* b) { return a->x() + a->y() < b->x() + b->y(); });
        return found;
    }
    std::vector<VWidget*> shownBars() const
    {
        std::vector<VWidget*> found = bars();
        found.erase(std::remove_if(found.begin(), found.end(), [](VWidget* b) { return !b->isVisible(); }),
                    found.end());
        return found;
    }
    /// Drags \a bar by \a dx along the splitter, pressing at its middle.
    void drag(VWidget* bar, int dx, bool release = true)
    {
        const int y = bar->height() / 2;
        vtest::mousePress(bar->winId(), vtest::LeftButton, 3, y);
        vtest::mouseMove(bar->winId(), 3 + dx, y);
        if (release)
            vtest::mouseRelease(bar->winId(), vtest::LeftButton, 3 + dx, y);
    }

    VWidget window;
    VSplitter* splitter;
    std::vector<VWidget*> panes;
};

} // namespace

TEST_CASE("a splitter puts a bar between each two panes and shares its length among them")
{
    vtest::application();
    SplitWindow w;
    w.show();
    const std::vector<VWidget*> bars = w.bars();
    REQUIRE(bars.size() == 2);
    // Compared as std::string, since comparing two char pointers would test addresses and not
    // text.
    CHECK(std::string(bars[0]->className()) == "VWidget");
    CHECK(w.panes[0]->geometry() == VRect(0, 0, 116, 120));
    CHECK(bars[0]->geometry() == VRect(116, 0, 6, 120));
    CHECK(w.panes[1]->geometry() == VRect(122, 0, 116, 120));
    CHECK(bars[1]->geometry() == VRect(238, 0, 6, 120));
    CHECK(w.panes[2]->geometry() == VRect(244, 0, 116, 120));
    CHECK(bars[0]->cursor().shape() == SplitVCursor);
    CHECK(bars[0]->sizeHint() == VSize(6, 6));
    CHECK(bars[0]->sizePolicy().horData() == VSizePolicy::Fixed);
    CHECK(w.splitter->sizePolicy().horData() == VSizePolicy::Expanding);
    CHECK(w.splitter->sizePolicy().verData() == VSizePolicy::Expanding);

    // The bars are raised Windows panels.
    vtest::Grab grab;
    REQUIRE(wtest::waitForGrab(bars[0], grab, [](const vtest::Grab& g) { return g.pixel(0, 0) == wtest::Midlight; }));
    CHECK(grab.pixel(5, 119) == wtest::Shadow);
    CHECK(grab.pixel(1, 1) == wtest::Light);

    // Stretch panes keep their proportions when the splitter grows.
    w.splitter->resize(708, 120);
    CHECK(vtest::waitUntil([&] { return w.panes[2]->width() == 232; }));
    CHECK(w.panes[0]->width() == 232);

    // Vertical: the same along the height.
    w.splitter->setOrientation(Vertical);
    w.splitter->resize(120, 360);
    CHECK(vtest::waitUntil([&] { return bars[0]->geometry() == VRect(0, 116, 120, 6); }));
    CHECK(bars[0]->cursor().shape() == SplitHCursor);
    CHECK(w.panes[2]->geometry() == VRect(0, 244, 120, 116));
}

TEST_CASE("dragging a bar moves the boundary within the panes' limits")
{
    vtest::application();
    SplitWindow w;
    w.splitter->setOpaqueResize(true);
    w.show();
    const std::vector<VWidget*> bars = w.bars();
    REQUIRE(bars.size() == 2);

    // doctest runs the test case from the top for each subcase, so each one starts with a new
    // window and panes of 116.
    SUBCASE("the panes on both sides follow the bar and keep their far edges")
    {
        w.drag(bars[0], 20);
        CHECK(bars[0]->x() == 136);
        CHECK(w.panes[0]->geometry() == VRect(0, 0, 136, 120));
        // Pane 1 loses what pane 0 gains: its left edge moves to 136 + 6 = 142 while its right
        // edge stays at 238, leaving 96.
        CHECK(w.panes[1]->geometry() == VRect(142, 0, 96, 120));
        CHECK(w.panes[2]->x() == 244);
        w.drag(bars[1], -30);
        CHECK(bars[1]->x() == 208);
        CHECK(w.panes[1]->geometry() == VRect(142, 0, 66, 120));
        CHECK(w.panes[2]->geometry() == VRect(214, 0, 146, 120));
        // The sizes reached are the panes' new stretch factors.
        w.splitter->resize(708, 120);
        // The panes stand at 136, 66 and 146, together 348. The new length leaves 696, exactly
        // twice that, so every width doubles without rounding.
        CHECK(vtest::waitUntil([&] { return w.panes[0]->width() == 2 * 136; }));
        CHECK(w.panes[1]->width() == 2 * 66);
        CHECK(w.panes[2]->width() == 2 * 146);
    }
    SUBCASE("a pane's maximum stops the bar")
    {
        w.panes[0]->setMaximumSize(126, 1000);
        // The drag asks for 116 + 20 = 136, but the bar stops where pane 0 reaches its maximum of
        // 126.
        w.drag(bars[0], 20);
        CHECK(bars[0]->x() == 126);
        CHECK(w.panes[0]->width() == 126);
    }
    SUBCASE("a pane's minimum stops the bar, and pushes the panes beyond it")
    {
        w.panes[0]->setMinimumSize(100, 0);
        w.drag(bars[0], -40);
        CHECK(bars[0]->x() == 100);
        w.panes[1]->setMinimumSize(80, 0);
        // Asks for far more than fits. Pane 1 keeps its 80 pixels and pushes the second bar to the
        // end at 354, so the last pane, which has no minimum set, starts at 360 with no room left;
        // the dragged bar stops at 268.
        w.drag(bars[0], 200);
        CHECK(w.panes[1]->width() == 80);
        CHECK(bars[0]->x() == 360 - 6 - 80 - 6);
        CHECK(bars[1]->x() == 360 - 6);
        CHECK(w.panes[2]->x() == 360);
    }
}

// Notes which of the watched widgets move or change size, in order.
class GeometryOrder : public VObject {
public:
    std::vector<VObject*> order;
    bool eventFilter(VObject* watched, VEvent* event) override
    {
        if ((event->type() == VEvent::Move || event->type() == VEvent::Resize) &&
            (order.empty() || order.back() != watched))
            order.push_back(watched);
        return false;
    }
};

TEST_CASE("a bar pushed along by a pane at its limit moves after the panes in its way have made room")
{
    vtest::application();
    SplitWindow w;
    w.splitter->setOpaqueResize(true);
    w.show();
    const std::vector<VWidget*> bars = w.bars();
    REQUIRE(bars.size() == 2);
    GeometryOrder watch;
    for (VObject* child : w.splitter->children())
        child->installEventFilter(&watch);

    SUBCASE("left: each bar goes first, then the panes it moves over")
    {
        w.panes[1]->setMinimumSize(116, 0);
        // Lets any layout caused by the new limit run first, so that clearing the list leaves only
        // the drag to be recorded.
        vtest::processEvents();
        watch.order.clear();
        w.drag(bars[1], -30);
        CHECK(bars[1]->x() == 208);
        // Pane 1 cannot shrink below 116, so with the bar at 208 it starts at 208 - 116 = 92, and
        // the first bar is pushed to 92 - 6 = 86.
        CHECK(w.panes[1]->geometry() == VRect(92, 0, 116, 120));
        CHECK(bars[0]->x() == 86);
        CHECK(w.panes[0]->width() == 86);
        const std::vector<VObject*> order = {bars[1], w.panes[2], w.panes[1], bars[0], w.panes[0]};
        CHECK(watch.order == order);
    }
    SUBCASE("right: the panes ahead of each bar make room first")
    {
        w.panes[1]->setMaximumSize(116, 1000);
        vtest::processEvents();
        watch.order.clear();
        w.drag(bars[1], 30);
        CHECK(bars[1]->x() == 268);
        // Pane 1 cannot grow past 116, so it is pulled along to 268 - 116 = 152 and the first bar
        // follows to 146.
        CHECK(w.panes[1]->geometry() == VRect(152, 0, 116, 120));
        CHECK(bars[0]->x() == 146);
        CHECK(w.panes[0]->width() == 146);
        const std::vector<VObject*> order = {w.panes[2], bars[1], w.panes[1], w.panes[0], bars[0]};
        CHECK(watch.order == order);
    }
}

TEST_CASE("without opaque resize a drag shows an outline and moves the panes on release")
{
    vtest::application();
    SplitWindow w;
    w.show();
    const std::vector<VWidget*> bars = w.bars();
    REQUIRE(bars.size() == 2);
    vtest::Grab before;
    REQUIRE(wtest::waitForGrab(&w.window, before, [](const vtest::Grab& g) { return g.pixel(150, 60) == 0x00c000; }));

    // The button is left down, so the outline is still on the screen when the window is grabbed
    // below.
    w.drag(bars[0], 40, false);
    CHECK(bars[0]->x() == 116);
    CHECK(w.panes[1]->x() == 122);
    // The band is drawn in exclusive-or over whatever lies below, panes included.
    const unsigned grey = 0xa0a0a4;
    vtest::Grab band = vtest::grabWindow(w.window.winId());
    // The outline covers columns 156 to 161, where the bar would land: 116 + 40, 6 wide. Inside it
    // the green turns into 0x00c000 ^ 0xa0a0a4 = 0xa060a4, while columns 155 and 162 on either
    // side keep the pane's colour.
    CHECK(band.pixel(158, 60) == (0x00c000u ^ grey));
    CHECK(band.pixel(161, 10) == (0x00c000u ^ grey));
    CHECK(band.pixel(162, 60) == 0x00c000);
    CHECK(band.pixel(155, 60) == 0x00c000);

    // Finishes the drag at the same spot, 3 + 40 = 43, and only now do the bar and the panes move.
    vtest::mouseRelease(bars[0]->winId(), vtest::LeftButton, 43, 60);
    CHECK(bars[0]->x() == 156);
    CHECK(w.panes[0]->width() == 156);
    vtest::Grab after;
    CHECK(wtest::waitForGrab(&w.window, after, [](const vtest::Grab& g) { return g.pixel(170, 60) == 0x00c000; }));
    CHECK(after.pixel(156, 60) == wtest::Midlight);
    CHECK(after.pixel(140, 60) == 0xff0000);
}

TEST_CASE("panes come and go with their bars")
{
    vtest::application();
    SplitWindow w;
    w.splitter->setOpaqueResize(true);
    w.show();

    SUBCASE("the first pane takes the bar after it; the bar left is the first again")
    {
        delete w.panes[0];
        // Drops the dead pointer so that the indices below name the panes still there.
        w.panes.erase(w.panes.begin());
        std::vector<VWidget*> bars = w.bars();
        REQUIRE(bars.size() == 1);
        CHECK(w.panes[0]->x() == 0);
        const int x = bars[0]->x();
        w.drag(bars[0], 10);
        CHECK(bars[0]->x() == x + 10);
        CHECK(w.panes[0]->width() == x + 10);
    }
    SUBCASE("a middle pane takes the bar before it")
    {
        // Remembered before the pane is deleted, to show that the surviving bar is the same widget
        // and not a new one.
        VWidget* second = w.bars()[1];
        delete w.panes[1];
        w.panes.erase(w.panes.begin() + 1);
        std::vector<VWidget*> bars = w.bars();
        REQUIRE(bars.size() == 1);
        CHECK(bars[0] == second);
        w.drag(bars[0], -10);
        CHECK(w.panes[0]->width() == bars[0]->x());
        CHECK(w.panes[1]->x() == bars[0]->x() + 6);
    }
    SUBCASE("a hidden pane hides the bar before it, and the first shown pane has no bar before it")
    {
        // Fetched once while every pane is shown. Hiding a pane hides a bar without deleting it,
        // so these pointers stay good throughout.
        std::vector<VWidget*> bars = w.bars();
        w.panes[1]->hide();
        vtest::processEvents();
        CHECK(vtest::waitUntil([&] { return !bars[0]->isVisible(); }));
        CHECK(bars[1]->isVisible());
        CHECK(w.panes[2]->width() + w.panes[0]->width() == 360 - 6);
        w.panes[1]->show();
        // Pane 1 is now the first one shown, so the bar before it is hidden, while the bar between
        // panes 1 and 2 stays.
        w.panes[0]->hide();
        CHECK(vtest::waitUntil([&] { return !bars[0]->isVisible() && bars[1]->isVisible(); }));
        CHECK(w.panes[1]->x() == 0);
    }
}

TEST_CASE("only the splitter's own child widgets are panes, and a pane it was given goes when it dies")
{
    vtest::application();
    SplitWindow w(2);
    // A child of the splitter by ownership but a window of its own, so it must get neither a share
    // of the length nor a new size.
    auto* dialog = new VWidget(w.splitter, "dialog", VWidget::FlagTopLevel);
    dialog->resize(150, 90);
    w.show();
    CHECK(w.bars().size() == 2); // one bar, and the dialog window
    CHECK(dialog->size() == VSize(150, 90));
    CHECK(w.panes[0]->width() + w.panes[1]->width() == 360 - 6);

    // Neither a null pane nor another widget's child may disturb the layout. The outsider is
    // deleted before the next resize, so an entry kept for it would point at a dead widget when
    // the panes are laid out again.
    w.splitter->setResizeMode(nullptr, VSplitter::ResizeKeepSize);
    auto* outsider = new Pane(&w.window, 0xffff00, 50);
    w.splitter->setResizeMode(outsider, VSplitter::ResizeKeepSize);
    delete outsider;
    w.splitter->resize(300, 120);
    CHECK(vtest::waitUntil([&] { return w.panes[1]->x() + w.panes[1]->width() == 300; }));
    CHECK(w.panes[0]->x() == 0);
    delete dialog;
}

TEST_CASE("stretch factors of a wide splitter share its length exactly")
{
    vtest::application();
    VWidget window(nullptr, "wide window");
    window.setGeometry(50, 50, 300, 100);
    auto* splitter = new VSplitter(&window);
    splitter->setGeometry(0, 0, 1006, 50);
    auto* a = new Pane(splitter, 0xff0000, 3000);
    auto* b = new Pane(splitter, 0x0000ff, 1000);
    window.show();
    REQUIRE(vtest::waitUntil([&] { return splitter->isVisible(); }));
    vtest::processEvents();
    // Without the bar 4000 pixels remain, and shares of 3 to 1 give 3000 and 1000. The splitter
    // may be far wider than its 300 pixel window, since only its geometry is checked.
    splitter->resize(4006, 50);
    CHECK(vtest::waitUntil([&] { return a->width() == 3000; }));
    CHECK(b->width() == 1000);
    CHECK(b->x() == 3006);
}

TEST_CASE("a splitter's bars take the width of a new style")
{
    vtest::application();
    class WideBars : public VWindowsStyle {
    public:
        int splitterWidth() const override { return 10; }
    };
    SplitWindow w;
    w.show();
    VApplication::setStyle(new WideBars);
    const std::vector<VWidget*> bars = w.bars();
    CHECK(vtest::waitUntil([&] { return bars[0]->width() == 10; }));
    // Two bars of 10 leave 340 pixels, which three panes cannot share equally, so the checks test
    // that everything adds up and not single widths.
    CHECK(w.panes[2]->x() + w.panes[2]->width() == 360);
    CHECK(bars[1]->x() == bars[0]->x() + 10 + w.panes[1]->width());
    // The style belongs to the whole application, so the usual one is put back for the tests that
    // follow. The same bars must shrink to 6 again without being rebuilt.
    VApplication::setStyle(new VWindowsStyle);
    CHECK(vtest::waitUntil([&] { return bars[0]->width() == 6; }));
}
