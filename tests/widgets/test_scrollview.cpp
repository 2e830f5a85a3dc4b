/*
 * Drives a scroll view through its bars, contents position, children, corner widget and input, and
 * checks the geometry and repaints that result. A recording view fills its contents with one
 * colour and notes what it was asked to paint and which mouse and wheel events arrived, in
 * contents coordinates. Most tests get such a view already shown and painted, change one thing,
 * and compare positions with the contents size less the visible size. Tests that count repaints
 * first let pending painting finish and clear the record. Two tests switch the application-wide
 * style and put the Windows one back when they end.
 */
#include <vapplication.h>
#include <vlineedit.h>
#include <vmotifstyle.h>
#include <vpainter.h>
#include <vscrollbar.h>
#include <vscrollview.h>
#include <vwindowsstyle.h>

#include "vsignalrecorder.h"
#include "vtest.h"

#include <doctest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A view whose contents paint themselves and that remembers what it was asked to paint and which events reached
// its contents handlers.
class Canvas : public VScrollView {
public:
    explicit Canvas(VWidget* parent = nullptr) : VScrollView(parent, "canvas") {}

    // One rectangle per call of drawContents, in contents coordinates: a view scrolled to y = 1000
    // records rectangles from 1000 on, not from 0.
    std::vector<VRect> painted;
    std::vector<VPoint> presses;
    bool acceptWheel = false;
    int wheels = 0;

    // The bounding rectangle of the record, null when nothing was painted. Gaps count as painted:
    // strips at y 0 to 9 and 190 to 199 would give a height of 200.
    VRect paintedArea() const
    {
        VRect all;
        for (const VRect& r : painted)
            all = all.unite(r);
        return all;
    }

    using VScrollView::setMargins;

protected:
    void drawContents(VPainter* p, int cx, int cy, int cw, int ch) override
    {
        painted.emplace_back(cx, cy, cw, ch);
        p->fillRect(cx, cy, cw, ch, VColor(0x406080, 0xffffffff));
    }
    void contentsMousePressEvent(VMouseEvent* event) override { presses.push_back(event->pos()); }
    void contentsWheelEvent(VWheelEvent* event) override
    {
        ++wheels;
        // An ignored event goes on to the view, which then scrolls its vertical bar; an accepted
        // one ends here and leaves the position alone.
        if (acceptWheel)
            event->accept();
        else
            event->ignore();
    }
};

std::unique_ptr<Canvas> shownCanvas(int w, int h, int cw, int ch)
{
    auto view = std::make_unique<Canvas>();
    // The contents get their size before the view is shown, so the bars are settled from the first
    // layout on.
    view->resizeContents(cw, ch);
    view->setGeometry(120, 120, w, h);
    view->show();
    // Waits for a real paint as well as for the window, because several tests compare what is
    // painted later with what was there before.
    vtest::waitUntil([&] { return !view->painted.empty() && vtest::shownOnScreen(view->winId()); });
    vtest::processEvents();
    return view;
}

// Waits until everything the window system owes the viewport has been painted, then forgets it.
void settle(Canvas& view)
{
    // The order matters: clearing before the events are handled would let a late paint from the
    // setup pass for the effect of the next step.
    vtest::processEvents();
    view.painted.clear();
}

// Deletes its victim when a signal reaches it.
class ViewKiller : public VObject {
    V_OBJECT(ViewKiller, VObject)
public:
    VScrollView* victim = nullptr;
    void kill()
    {
        // Runs while the view is still sending its signal. Clearing the pointer lets the test see
        // that the slot ran, and turns a further call into a delete of null, which does nothing.
        delete victim;
        victim = nullptr;
    }
};

} // namespace

// clang-format off
V_META_OBJECT(ViewKiller,
    V_SLOT(kill, ()))
// clang-format on

TEST_CASE("the scroll view shows a bar exactly where its mode and the contents ask for one")
{
    vtest::application();
    Canvas probe;
    // The frame and bar sizes are asked of a view that is never shown, so the table below holds
    // whatever they are in the current style.
    const int fw = probe.frameWidth();
    const int vw = probe.verticalScrollBar()->sizeHint().width();
    const int hh = probe.horizontalScrollBar()->sizeHint().height();
    const int W = 200;
    const int H = 150;
    const int inW = W - 2 * fw;
    const int inH = H - 2 * fw;
    using M = VScrollView::ScrollBarMode;
    // A bar takes room from the other direction, and the rows sit one pixel to either side of that
    // limit. Contents inW + 1 wide need the horizontal bar, which leaves inH - hh of height: that
    // tall they fit, one pixel taller and the vertical bar comes too.
    struct Case {
        const char* name;
        int cw, ch;
        M hMode, vMode;
        bool showH, showV;
    } cases[] = {
        {"contents that fit show no bar", inW, inH, M::Auto, M::Auto, false, false},
        {"wider contents show the horizontal bar", inW + 1, inH - hh, M::Auto, M::Auto, true, false},
        {"the horizontal bar's height brings the vertical one", inW + 1, inH - hh + 1, M::Auto, M::Auto, true, true},
        {"the vertical bar's width brings the horizontal one", inW - vw + 1, inH + 1, M::Auto, M::Auto, true, true},
        {"taller contents that stay narrow show the vertical bar", inW - vw, inH + 1, M::Auto, M::Auto, false, true},
        {"always on shows a bar over contents that fit", 10, 10, M::AlwaysOn, M::Auto, true, false},
        {"always off hides a needed bar", inW * 3, 10, M::AlwaysOff, M::Auto, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        auto view = std::make_unique<Canvas>();
        view->setHScrollBarMode(c.hMode);
        view->setVScrollBarMode(c.vMode);
        view->resizeContents(c.cw, c.ch);
        view->setGeometry(100, 100, W, H);
        view->show();
        vtest::processEvents();
        CHECK(view->horizontalScrollBar()->isVisible() == c.showH);
        CHECK(view->verticalScrollBar()->isVisible() == c.showV);
        CHECK(view->visibleWidth() == inW - (c.showV ? vw : 0));
        CHECK(view->visibleHeight() == inH - (c.showH ? hh : 0));
        // viewportSize has to work out the same bars for a contents size as the layout did,
        // without changing the view.
        CHECK(view->viewportSize(c.cw, c.ch) == VSize(view->visibleWidth(), view->visibleHeight()));
        // The maximum is what does not fit. The max with 0 is for the bar that is always on over
        // contents 10 pixels wide, where the difference is negative.
        if (c.showH)
            CHECK(view->horizontalScrollBar()->maxValue() == std::max(0, c.cw - view->visibleWidth()));
    }
}

TEST_CASE("contents positions are clamped to the contents and the bars follow them")
{
    vtest::application();
    auto view = shownCanvas(200, 150, 1000, 800);
    vtest::SignalRecorder moving(view.get(), SIGNAL(contentsMoving(int, int)));

    view->setContentsPos(-5, -5);
    CHECK(view->contentsX() == 0);
    CHECK(view->contentsY() == 0);
    // The request was clamped to where the view already stood, and no move means no signal.
    CHECK(moving.isEmpty());

    view->setContentsPos(5000, 5000);
    CHECK(view->contentsX() == 1000 - view->visibleWidth());
    CHECK(view->contentsY() == 800 - view->visibleHeight());
    CHECK(view->horizontalScrollBar()->value() == view->contentsX());
    CHECK(view->verticalScrollBar()->value() == view->contentsY());
    // Both coordinates changed in one call, and that gives a single signal with the clamped
    // position, although two bars were moved along.
    REQUIRE(moving.count() == 1);
    CHECK(moving.arguments(0) ==
          vtest::SignalRecorder::Arguments{std::to_string(view->contentsX()), std::to_string(view->contentsY())});

    // Moving a bar moves the contents; shrinking the contents pulls the position back to fill the viewport.
    view->verticalScrollBar()->setValue(30);
    CHECK(view->contentsY() == 30);
    // Contents 100 high fit the viewport, so the largest y falls from several hundred to 0 and the
    // old 30 is no longer allowed.
    view->resizeContents(1000, 100);
    CHECK(view->contentsY() == 0);
    CHECK(view->verticalScrollBar()->value() == 0);
    view->resizeContents(view->visibleWidth(), 100);
    CHECK_FALSE(view->horizontalScrollBar()->isVisible());
    CHECK(view->contentsX() == 0);
}

TEST_CASE("ensureVisible scrolls as little as the margins allow and center centres the point")
{
    vtest::application();
    auto view = shownCanvas(200, 150, 2000, 2000);
    const int vw = view->visibleWidth();
    const int vh = view->visibleHeight();

    view->ensureVisible(500, 20);
    // The default margin is 50, so the right edge comes to rest at 500 + 50. Vertically 20 is
    // already in view, and the contents cannot go above 0 to give it its margin.
    CHECK(view->contentsX() == 500 + 50 - vw);
    CHECK(view->contentsY() == 0);
    // 60 pixels from the left edge is more than the margin of 50, with enough left on the right,
    // so nothing moves.
    view->ensureVisible(view->contentsX() + 60, 20); // already inside the margins
    CHECK(view->contentsX() == 500 + 50 - vw);

    // Margins wider than half the view give half the view.
    view->ensureVisible(1000, 1000, 5000, 5000);
    CHECK(view->contentsX() == 1000 - vw / 2);
    CHECK(view->contentsY() == 1000 - vh / 2);

    view->center(300, 400);
    CHECK(view->contentsX() == 300 - vw / 2);
    CHECK(view->contentsY() == 400 - vh / 2);
    // Centring would need a negative x, and a y below the last position 2000 - vh; both are
    // clamped like any other position.
    view->center(10, 1990); // the contents edges stop it
    CHECK(view->contentsX() == 0);
    CHECK(view->contentsY() == 2000 - vh);
}

TEST_CASE("a child far away waits outside the viewport and appears at its place once scrolled to")
{
    vtest::application();
    auto view = shownCanvas(200, 150, 2000, 2000);
    view->setResizePolicy(VScrollView::Manual);
    // The Windows headers define near and far as empty macros, so including <windows.h> here would
    // break these declarations unless both were undefined.
    auto* near = new VWidget(nullptr, "near");
    auto* far = new VWidget(nullptr, "far");
    near->resize(30, 20);
    far->resize(30, 20);
    view->addChild(near, 10, 10);
    view->addChild(far, 1500, 1200);
    CHECK(near->parentWidget() == view->viewport());
    CHECK(near->pos() == VPoint(10, 10));
    // Out of sight the child is not at its true offset but 10000 pixels beyond the visible size in
    // both directions. Read its place in the contents from the coordinates given to addChild, not
    // from pos().
    CHECK(far->pos() == VPoint(view->visibleWidth() + 10000, view->visibleHeight() + 10000));

    view->setContentsPos(1490, 1190);
    // A child's position is its contents position less the view's: 1500 - 1490 and 1200 - 1190.
    // After the scroll by (-5, -3) the view stands at (1485, 1187), which gives the 15 and 13, and
    // later 1520 - 1485 = 35.
    CHECK(far->pos() == VPoint(10, 10));
    view->scrollBy(-5, -3); // a small scroll moves the pixels and the child with them
    CHECK(far->pos() == VPoint(15, 13));
    view->moveChild(far, 1520, 1200);
    CHECK(far->pos() == VPoint(35, 13));

    // A deleted child leaves no record behind.
    delete near;
    // Scrolling places the children again, so a record of the deleted one would be used here.
    view->setContentsPos(0, 0);
    CHECK(far->pos() == VPoint(view->visibleWidth() + 10000, view->visibleHeight() + 10000));
}

TEST_CASE("the first child of a default view is its contents")
{
    vtest::application();
    VScrollView view;
    view.setGeometry(100, 100, 200, 150);
    auto* page = new VWidget(nullptr, "page");
    page->resize(400, 300);
    view.addChild(page);
    // No policy was set: adding the first child chose this one, and from then on the contents take
    // their size from the child.
    CHECK(view.resizePolicy() == VScrollView::AutoOne);
    view.show();
    vtest::processEvents();
    CHECK(view.contentsWidth() == 400);
    CHECK(view.contentsHeight() == 300);
    // The hint has room for the whole page and the frame on both sides, so a view of that size
    // needs no bars.
    CHECK(view.sizeHint() == VSize(400 + 2 * view.frameWidth(), 300 + 2 * view.frameWidth()));

    // The contents follow in the same call: the checks come with no event handling in between.
    page->resize(500, 320);
    CHECK(view.contentsWidth() == 500);
    CHECK(view.contentsHeight() == 320);
    CHECK(view.horizontalScrollBar()->maxValue() == 500 - view.visibleWidth());

    // A view whose contents are resized before any child is added manages them itself.
    VScrollView manual;
    manual.resizeContents(50, 50);
    CHECK(manual.resizePolicy() == VScrollView::Manual);
}

TEST_CASE("growing the contents of a scrolled view repaints the strip that appeared")
{
    vtest::application();
    auto view = shownCanvas(300, 200, 100, 3000);
    view->setContentsPos(0, 1000);
    settle(*view);

    // The contents widen from 100 to 250 while scrolled down by 1000, so the new strip is x 100 to
    // 249 and starts at y 1000. Working it out from y 0 would paint the wrong part.
    view->resizeContents(250, 3000);
    REQUIRE(vtest::waitUntil([&] { return !view->painted.empty(); }));
    vtest::processEvents();
    const VRect area = view->paintedArea();
    // The comparisons leave room for painting more than the strip, but not less.
    CHECK(area.left() <= 100);
    CHECK(area.right() >= std::min(250, view->visibleWidth()) - 1);
    CHECK(area.top() <= 1000);
    CHECK(area.bottom() >= 1000 + view->visibleHeight() - 1);
}

TEST_CASE("a long jump repaints the whole viewport and a short one only the uncovered strip")
{
    vtest::application();
    auto view = shownCanvas(300, 200, 300, 5000);
    const int vh = view->visibleHeight();
    settle(*view);

    view->scrollBy(0, 10);
    REQUIRE(vtest::waitUntil([&] { return !view->painted.empty(); }));
    vtest::processEvents();
    // Moving by 10 keeps the rest of the pixels and uncovers 10 rows at the bottom, y = vh to vh +
    // 9. The limit of 20 leaves some slack but is far below a full repaint.
    CHECK(view->paintedArea().height() <= 20);
    CHECK(view->paintedArea().bottom() == 10 + vh - 1);

    settle(*view);
    // A jump by the full visible height leaves no row that could be reused, so the painted area
    // has to be exactly one viewport from 10 + vh on.
    view->scrollBy(0, vh);
    REQUIRE(vtest::waitUntil([&] { return !view->painted.empty(); }));
    vtest::processEvents();
    CHECK(view->paintedArea().top() == 10 + vh);
    CHECK(view->paintedArea().height() == vh);
}

TEST_CASE("mouse and wheel input reach the contents in contents coordinates")
{
    vtest::application();
    auto view = shownCanvas(300, 200, 1000, 1000);
    view->setContentsPos(30, 40);
    vtest::mouseClick(view->viewport()->winId(), vtest::LeftButton, 10, 12);
    REQUIRE(view->presses.size() == 1);
    // The viewport point (10, 12) plus the contents position (30, 40).
    CHECK(view->presses[0] == VPoint(40, 52));

    // Unwanted wheel turns scroll the vertical bar; wanted ones stay with the contents.
    vtest::mouseWheel(view->viewport()->winId(), -120, 20, 20);
    CHECK(view->wheels == 1);
    CHECK(view->contentsY() > 40);
    // Taken after the first turn, so that the second one, which the contents accept, can be shown
    // not to scroll.
    const int y = view->contentsY();
    view->acceptWheel = true;
    vtest::mouseWheel(view->viewport()->winId(), -120, 20, 20);
    CHECK(view->wheels == 2);
    CHECK(view->contentsY() == y);
}

TEST_CASE("a drag resting near an edge scrolls the view, faster as it goes on")
{
    vtest::application();
    auto view = shownCanvas(300, 200, 1000, 5000);
    VWidget* viewport = view->viewport();
    const VPoint nearBottom(100, view->visibleHeight() - 5);
    // Puts the real pointer at the point the drag event reports, so that the two agree while the
    // view goes on scrolling without further events.
    vtest::mouseMove(viewport->winId(), nearBottom.x(), nearBottom.y());
    VDragMoveEvent move(nearBottom);
    velto_app->notify(viewport, &move);
    CHECK(move.isAccepted());
    // Near the edge the view gives an empty rectangle as its answer; away from it, as at the end
    // of this test, the answer covers just the one pixel asked about.
    CHECK(move.answerRect().isEmpty());

    // Each tick scrolls by 30 ms less the current interval, which shrinks by one every sixth tick: one pixel for
    // the first eleven ticks, then two. Several ticks may pass between two looks at the view, so every step is
    // counted as the view announces it.
    vtest::SignalRecorder moving(view.get(), SIGNAL(contentsMoving(int, int)));
    REQUIRE(vtest::waitUntil([&] { return moving.count() >= 13; }));
    std::vector<int> steps;
    int y = 0;
    for (int i = 0; i < 13; ++i) {
        // The second argument of contentsMoving is the y position after the step, so a step is the
        // difference to the one before: y is 11 after eleven ticks, then 13, then 15.
        const int next = std::stoi(moving.arguments(i)[1]);
        steps.push_back(next - y);
        y = next;
    }
    CHECK(steps == std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2});

    // Ends the drag over the viewport, so that the next event starts a new one instead of
    // continuing the scrolling.
    VDragLeaveEvent leave;
    velto_app->notify(viewport, &leave);

    // Away from the edges a drag does not scroll.
    VDragMoveEvent middle(VPoint(100, 100));
    velto_app->notify(viewport, &middle);
    CHECK(middle.answerRect() == VRect(100, 100, 1, 1));
}

TEST_CASE("tabbing to a widget placed out of sight scrolls it into view")
{
    vtest::application();
    VWidget window(nullptr, "window");
    window.setGeometry(100, 100, 300, 250);
    auto* view = new Canvas(&window);
    view->setGeometry(0, 0, 300, 250);
    // With the Manual policy the contents keep the size set in the next line instead of taking
    // that of the first child.
    view->setResizePolicy(VScrollView::Manual);
    view->resizeContents(600, 2000);
    auto* top = new VLineEdit(nullptr, "top");
    auto* bottom = new VLineEdit(nullptr, "bottom");
    view->addChild(top, 10, 10);
    view->addChild(bottom, 300, 1500);
    top->resize(100, 22);
    bottom->resize(100, 22);
    window.show();
    window.setActiveWindow();
    // The keyboard focus follows the active window, so the Tab key below would not reach the line
    // edit otherwise.
    REQUIRE(vtest::waitUntil([&] { return window.isActiveWindow(); }));
    top->setFocus();
    REQUIRE(vtest::waitUntil([&] { return top->hasFocus(); }));

    vtest::keyClick(top->winId(), 0x09); // Tab
    REQUIRE(vtest::waitUntil([&] { return bottom->hasFocus(); }));
    CHECK(view->contentsY() <= 1500);
    // The line edit is 22 high at y 1500, so it ends at 1522. Together with the check before, its
    // whole height is in view, not just its top.
    CHECK(view->contentsY() + view->visibleHeight() >= 1522);
    // These are viewport coordinates. They show that the widget itself was moved from its waiting
    // place outside, not just the contents position.
    CHECK(bottom->y() >= 0);
    CHECK(bottom->y() + bottom->height() <= view->visibleHeight());
}

TEST_CASE("the frame is drawn around the bars and the corner widget fills the square between them")
{
    vtest::application();
    auto view = shownCanvas(200, 150, 1000, 1000);
    auto* corner = new VWidget(nullptr, "corner");
    view->setCornerWidget(corner);
    vtest::processEvents();
    CHECK(corner->parentWidget() == view.get());
    CHECK(corner->isVisible());
    const int fw = view->frameWidth();
    const VScrollBar* vbar = view->verticalScrollBar();
    const VScrollBar* hbar = view->horizontalScrollBar();
    // The corner takes its x and width from the vertical bar and its y and height from the
    // horizontal one.
    CHECK(corner->geometry() == VRect(vbar->x(), hbar->y(), vbar->width(), hbar->height()));
    CHECK(vbar->x() + vbar->width() == 200 - fw);
    CHECK(hbar->y() + hbar->height() == 150 - fw);
    CHECK(view->viewport()->geometry() == VRect(fw, fw, vbar->x() - fw, hbar->y() - fw));

    // Margins push the viewport inwards.
    view->setMargins(5, 6, 7, 8);
    // The arguments are left, top, right and bottom: 5 and 6 shift the viewport, and each pair, 5
    // + 7 and 6 + 8, comes off its size. The bars stay where they are.
    CHECK(view->viewport()->geometry() == VRect(fw + 5, fw + 6, vbar->x() - fw - 5 - 7, hbar->y() - fw - 6 - 8));

    view->setCornerWidget(nullptr);
    CHECK_FALSE(corner->isVisible());
}

TEST_CASE("in a look other than the Windows one the bars lie outside the frame")
{
    vtest::application();
    VApplication::setStyle(new VMotifStyle);
    // The style belongs to the whole application, so it must be put back even when a REQUIRE
    // leaves the test early. The view is declared after this object and so is destroyed first,
    // while its own style is still set.
    struct Restore {
        ~Restore() { VApplication::setStyle(new VWindowsStyle); }
    } restore;
    auto view = shownCanvas(200, 150, 1000, 1000);
    auto* corner = new VWidget(nullptr, "corner");
    view->setCornerWidget(corner);
    const int fw = view->frameWidth();
    const VScrollBar* vbar = view->verticalScrollBar();
    const VScrollBar* hbar = view->horizontalScrollBar();
    const int vw = vbar->sizeHint().width();
    const int hh = hbar->sizeHint().height();
    CHECK(hbar->geometry() == VRect(0, 150 - hh, 200 - vw, hh));
    CHECK(vbar->geometry() == VRect(200 - vw, 0, vw, 150 - hh));
    CHECK(corner->geometry() == VRect(200 - vw, 150 - hh, vw, hh));
    // The frame shrinks to the part beside the bars, and the viewport lies inside it, less the
    // frame width on each side.
    CHECK(view->frameRect() == VRect(0, 0, 200 - vw, 150 - hh));
    CHECK(view->viewport()->geometry() == VRect(fw, fw, 200 - vw - 2 * fw, 150 - hh - 2 * fw));

    // Without the horizontal bar the frame reaches the bottom.
    view->setCornerWidget(nullptr);
    view->resizeContents(100, 1000);
    CHECK_FALSE(hbar->isVisible());
    CHECK(view->frameRect() == VRect(0, 0, 200 - vw, 150));
}

TEST_CASE("a corner widget that is deleted or given to another parent is forgotten")
{
    vtest::application();
    auto view = shownCanvas(200, 150, 1000, 1000);
    auto* corner = new VWidget(nullptr, "corner");
    view->setCornerWidget(corner);
    delete corner;
    CHECK(view->cornerWidget() == nullptr);
    // Resizing lays out the bars and the corner again, which would use a pointer to the deleted
    // widget if the view had kept one.
    view->resize(220, 160);
    vtest::processEvents();
    CHECK(view->horizontalScrollBar()->width() == 220 - view->verticalScrollBar()->width() - 2 * view->frameWidth());

    VWidget elsewhere(nullptr, "elsewhere");
    auto* moved = new VWidget(nullptr, "moved");
    view->setCornerWidget(moved);
    moved->reparent(&elsewhere, VPoint(5, 5), false);
    CHECK(view->cornerWidget() == nullptr);
    view->resize(200, 150);
    vtest::processEvents();
    // Had the view still counted it as its corner, the resize would have moved it to the square
    // between the bars.
    CHECK(moved->pos() == VPoint(5, 5));
}

TEST_CASE("a view deleted by a slot of contentsMoving is not touched again")
{
    vtest::application();
    ViewKiller killer;
    // Three ways to make the view send contentsMoving from a y of 20: a direct move to 40,
    // contents 50 high that pull it back to 0, and contents 10 pixels taller than the viewport,
    // which pull it back to 10. In each the view is deleted inside the call, which then has to
    // return without using its members.
    const struct {
        const char* name;
        void (*move)(VScrollView&);
    } moves[] = {
        {"setContentsPos", [](VScrollView& v) { v.setContentsPos(0, 40); }},
        {"contents that now fit", [](VScrollView& v) { v.resizeContents(1000, 50); }},
        {"a shorter bar range", [](VScrollView& v) { v.resizeContents(1000, v.visibleHeight() + 10); }},
    };
    for (const auto& m : moves) {
        CAPTURE(m.name);
        // release() hands the view over to the killer. With a unique_ptr still holding it, it
        // would be deleted twice.
        killer.victim = shownCanvas(200, 150, 1000, 1000).release();
        // Comes before the connection, because this move sends the signal too and would delete the
        // view during the setup.
        killer.victim->setContentsPos(0, 20);
        VObject::connect(killer.victim, SIGNAL(contentsMoving(int, int)), &killer, SLOT(kill()));
        m.move(*killer.victim);
        CHECK(killer.victim == nullptr);
        // Does nothing after the slot has run. It frees the view if the signal never came and the
        // check above failed.
        delete killer.victim;
    }
}

TEST_CASE("the first child's new size hint and its moves drive the contents of a default view")
{
    vtest::application();
    struct Page : VWidget {
        Page() : VWidget(nullptr, "page") {}
        VSize hint{400, 300};
        VSize sizeHint() const override { return hint; }
    };
    VScrollView view;
    view.setGeometry(100, 100, 200, 150);
    auto* page = new Page;
    view.addChild(page);
    page->show();
    view.show();
    vtest::processEvents();
    CHECK(view.contentsWidth() == 400);
    page->hint = VSize(700, 650);
    // Announces that the hint has changed. The view may take it up later from the event queue,
    // hence the wait for the new width.
    page->updateGeometry();
    CHECK(vtest::waitUntil([&] { return view.contentsWidth() == 700; }));
    CHECK(view.contentsHeight() == 650);
    CHECK(view.verticalScrollBar()->maxValue() == 650 - view.visibleHeight());
    // Moving the page itself scrolls the view: a page at (-30, -40) means a contents position of
    // (30, 40). The last lines go the other way, from the position to the page.
    page->move(-30, -40);
    CHECK(view.contentsX() == 30);
    CHECK(view.contentsY() == 40);
    CHECK(view.verticalScrollBar()->value() == 40);
    view.setContentsPos(100, 120);
    CHECK(page->pos() == VPoint(-100, -120));
}

TEST_CASE("in a look other than the Windows one the frame is redrawn above a bar that appears")
{
    vtest::application();
    VApplication::setStyle(new VMotifStyle);
    struct Restore {
        ~Restore() { VApplication::setStyle(new VWindowsStyle); }
    } restore;
    // Contents of 100 x 100 fit, so no bar is there at first and the frame reaches the bottom of
    // the view.
    auto view = shownCanvas(200, 150, 100, 100);
    const int hh = view->horizontalScrollBar()->sizeHint().height();
    view->resizeContents(1000, 100);
    REQUIRE(view->horizontalScrollBar()->isVisible());
    vtest::Grab grab;
    // The frame's bottom line now lies just above the bar, coloured like its right edge.
    CHECK(vtest::waitUntil([&] {
        vtest::processEvents();
        grab = vtest::grabWindow(view->winId());
        // The frame is shorter by the bar's height, so its last row is 150 - hh - 1. No vertical
        // bar is needed, so column 199 is still the right edge to compare with.
        return !grab.isNull() && grab.pixel(100, 150 - hh - 1) == grab.pixel(199, 75);
    }));
    // 0x406080 is the colour Canvas fills its contents with, so this rules out that contents are
    // showing where the line belongs.
    CHECK(grab.pixel(100, 150 - hh - 1) != 0x406080);
}
