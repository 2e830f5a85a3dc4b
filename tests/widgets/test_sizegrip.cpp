/*
 * Simulates mouse drags on a VSizeGrip and checks which window gets resized and to what size. The
 * first test uses SizedWindow, which records each resize request, so a request can be checked
 * apart from the size the window finally takes. The second puts the grip below a VWorkspace, where
 * the workspace's child is resized in place of the top-level window. In both, mouse positions are
 * relative to the grip, which stays put because no layout moves it during the drag.
 */
#include <vapplication.h>
#include <vcursor.h>
#include <vsizegrip.h>
#include <vsizepolicy.h>

#include "vtest.h"
#include "widgettest.h"

#include <doctest.h>

// A workspace is known to the grip by its class name only.
class VWorkspace : public VWidget {
    V_OBJECT(VWorkspace, VWidget)
public:
    explicit VWorkspace(VWidget* parent) : VWidget(parent, "workspace") {}
};

V_META_OBJECT(VWorkspace)

namespace {

// A window that remembers the sizes it was asked for.
class SizedWindow : public VWidget {
public:
    SizedWindow() : VWidget(nullptr, "sized window") {}
    // No drag can yield -1 x -1, so this value means that no resize has been recorded yet.
    VSize asked = VSize(-1, -1);
    int requests = 0;
    // Records the request before passing it on, so `asked` is current as soon as the mouse event
    // is handled, even if the window system applies the size later.
    void resize(int w, int h) override
    {
        asked = VSize(w, h);
        ++requests;
        VWidget::resize(w, h);
    }
};

} // namespace

TEST_CASE("dragging a size grip resizes its window, never below 1 x 1, and only with the left button alone")
{
    vtest::application();
    SizedWindow window;
    window.setPalette(wtest::distinctPalette());
    window.setGeometry(100, 100, 240, 180);
    auto* panel = new VWidget(&window, "panel");
    panel->setGeometry(0, 0, 240, 180);
    auto* grip = new VSizeGrip(panel);
    grip->setGeometry(240 - 13, 180 - 13, 13, 13);
    window.show();
    REQUIRE(vtest::waitUntil([&] { return grip->isVisible() && window.size() == VSize(240, 180); }));
    CHECK(grip->sizeHint() == VSize(13, 13));
    CHECK(grip->sizePolicy().horData() == VSizePolicy::Minimum);
    CHECK(grip->sizePolicy().verData() == VSizePolicy::Fixed);
    CHECK(grip->cursor().shape() == SizeFDiagCursor);

    // The ribs: a dark triangle crossed by diagonal stripes, light above background ones.
    vtest::Grab grab;
    REQUIRE(wtest::waitForGrab(grip, grab, [](const vtest::Grab& g) { return g.pixel(11, 11) == wtest::Dark; }));
    struct Rib {
        int x, y;
        VRgb colour;
    };
    // Pixels with equal x + y lie on one diagonal and share a colour: a sum of 12 is light, 13 and
    // 14 are dark, 15 is background, and 16 starts the next stripe. Sums below 12 lie outside the
    // triangle.
    const Rib ribs[] = {{0, 12, wtest::Light},       {12, 0, wtest::Light},       {1, 12, wtest::Dark},
                        {12, 2, wtest::Dark},        {3, 12, wtest::Background},  {4, 12, wtest::Light},
                        {5, 12, wtest::Dark},        {7, 12, wtest::Background},  {8, 12, wtest::Light},
                        {11, 12, wtest::Background}, {12, 12, wtest::Background}, {0, 0, wtest::Background},
                        {6, 5, wtest::Background}};
    for (const Rib& r : ribs) {
        CAPTURE(r.x);
        CAPTURE(r.y);
        CHECK(grab.pixel(r.x, r.y) == r.colour);
    }

    // Setting up the window may have counted requests already; from here on the count covers the
    // drag alone.
    window.requests = 0;
    vtest::mousePress(grip->winId(), vtest::LeftButton, 6, 6);
    vtest::mouseMove(grip->winId(), 30, 20, vtest::ShiftModifier);
    CHECK(window.requests == 0);
    // The size grows by the distance from the press: 36 - 6 = 30 and 26 - 6 = 20, so 240 x 180
    // becomes 270 x 200. The move with Shift held leaves no trace in it.
    vtest::mouseMove(grip->winId(), 36, 26);
    CHECK(window.asked == VSize(270, 200));
    CHECK(vtest::waitUntil([&] { return window.size() == VSize(270, 200); }));

    // Far past the window's origin the request stays at 1 x 1.
    vtest::mouseMove(grip->winId(), -600, -600);
    CHECK(window.asked == VSize(1, 1));
    vtest::mouseRelease(grip->winId(), vtest::LeftButton, -600, -600);
}

TEST_CASE("inside a workspace a size grip resizes the workspace's window up to the workspace's edge")
{
    vtest::application();
    VWidget top(nullptr, "top");
    top.setGeometry(100, 100, 300, 240);
    auto* workspace = new VWorkspace(&top);
    workspace->setGeometry(0, 0, 200, 150);
    auto* child = new VWidget(workspace, "document");
    child->setGeometry(10, 10, 100, 80);
    // Puts one more level between the grip and the workspace's child, so the grip has to climb
    // past its parent to find the widget to resize.
    auto* inner = new VWidget(child, "document contents");
    inner->setGeometry(0, 0, 100, 80);
    auto* grip = new VSizeGrip(inner);
    grip->setGeometry(87, 67, 13, 13);
    top.show();
    // The window manager may place the window after it shows; the drag starts once it stands where asked.
    REQUIRE(vtest::waitUntil([&] {
        return grip->isVisible() && top.geometry() == VRect(100, 100, 300, 240) && vtest::shownOnScreen(top.winId());
    }));

    // Pressed 5 pixels inside the window's corner, at (105, 85) of the workspace.
    vtest::mousePress(grip->winId(), vtest::LeftButton, 8, 8);
    vtest::mouseMove(grip->winId(), 18, 8);
    CHECK(child->size() == VSize(110, 80));
    CHECK(top.size() == VSize(300, 240));
    vtest::mouseMove(grip->winId(), 400, 300);
    // The pointer is held at the workspace's corner (200, 150), so the child grows by 95 and 65
    // from the press at (105, 85), giving 195 x 145.
    CHECK(child->size() == VSize(100 + 200 - 105, 80 + 150 - 85));
    vtest::mouseRelease(grip->winId(), vtest::LeftButton, 400, 300);
}
