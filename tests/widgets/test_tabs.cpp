/*
 * Checks how the style draws tabs of each shape by painting hand-placed tab rectangles and
 * comparing single pixels with a palette of distinguishable colours. A window helper passes the
 * rectangles to a strip that asks the style to draw them, waits for a paint and returns a grab, on
 * which a table of expected pixels is checked. Nothing here depends on how a tab bar lays out its
 * own tabs, except that the room a style reserves for each shape is tested separately.
 */
#include <vapplication.h>
#include <vpainter.h>
#include <vstyle.h>
#include <vtabbar.h>

#include "vtest.h"
#include "widgettest.h"

#include <doctest.h>

#include <vector>

namespace {

// A tab bar 200 x 26 that has the style draw the tabs it is given, the first one selected.
class TabStrip : public VTabBar {
public:
    explicit TabStrip(VWidget* parent) : VTabBar(parent, "tabs") { setGeometry(10, 10, 200, 26); }
    std::vector<VTab> tabs;
    int paints = 0;

protected:
    // Replaces the bar's own painting. The tabs are drawn in vector order, so the selected one
    // comes first and an unselected neighbour that strayed into it would show.
    void paintEvent(VPaintEvent*) override
    {
        VPainter p(this);
        for (std::size_t i = 0; i < tabs.size(); ++i)
            style().drawTab(&p, this, &tabs[i], i == 0);
        // Counted after the drawing, so a count above zero means that a full pass over the tabs
        // has been made.
        ++paints;
    }
};

// Ties a strip to a window with the test palette; the palette is set before the strip exists. The
// strip is a child and is deleted by the window, so the pointer must not be deleted here.
struct TabWindow {
    explicit TabWindow(VTabBar::Shape shape) : window(nullptr, "tab window")
    {
        window.setPalette(wtest::distinctPalette());
        window.setGeometry(100, 100, 240, 60);
        strip = new TabStrip(&window);
        strip->setShape(shape);
    }
    vtest::Grab grab(const std::vector<VTab>& tabs)
    {
        // The tabs have to be in place before the window is shown, or the first paint would count
        // without drawing them.
        strip->tabs = tabs;
        window.show();
        vtest::Grab g;
        wtest::waitForGrab(strip, g, [&](const vtest::Grab&) { return strip->paints > 0; });
        vtest::processEvents();
        // Grabs again once the pending events are done, so that later paints are included.
        return vtest::grabWindow(strip->winId());
    }
    VWidget window;
    TabStrip* strip;
};

// Takes the corner pixels, both included: tab(70, 0, 139, 25) is 70 wide and 26 high, and x 139
// still belongs to it.
VTab tab(int x1, int y1, int x2, int y2) { return VTab{VRect(VPoint(x1, y1), VPoint(x2, y2))}; }

struct Pixel {
    int x, y;
    VRgb colour;
};

// Uses CHECK rather than REQUIRE, so one wrong pixel does not hide the others; the captures add
// its position to the failure message.
void checkPixels(const vtest::Grab& grab, std::initializer_list<Pixel> pixels)
{
    for (const Pixel& p : pixels) {
        CAPTURE(p.x);
        CAPTURE(p.y);
        CHECK(grab.pixel(p.x, p.y) == p.colour);
    }
}

} // namespace

TEST_CASE("tabs keep the room of their shape")
{
    vtest::application();
    VWidget host;
    VTabBar bar(&host);
    CHECK(bar.shape() == VTabBar::RoundedAbove);
    int h = 0, v = 0, overlap = 0;
    bar.style().tabbarMetrics(&bar, h, v, overlap);
    // The inner parentheses make this one boolean, since doctest cannot take a bare && apart.
    CHECK((h == 24 && v == 10 && overlap == 3));
    bar.setShape(VTabBar::TriangularBelow);
    bar.style().tabbarMetrics(&bar, h, v, overlap);
    CHECK((h == 24 && v == 0 && overlap == 3));
}

TEST_CASE("rounded tabs above the pages: the selected one opens into its page")
{
    vtest::application();
    TabWindow w(VTabBar::RoundedAbove);
    // The first tab is the selected one although it stands to the right of the others. It starts
    // at y 0 and the others at 2, and the unselected drawing goes in by two more: the tab from 10
    // to 69 has its left edge at 12, its right edge at 67 and its top at 4.
    const vtest::Grab g = w.grab({tab(70, 0, 139, 25), tab(10, 2, 69, 25), tab(0, 2, 9, 25)});
    REQUIRE(!g.isNull());
    checkPixels(g, {
                       // Selected: edges from the top of its rectangle, its base line cleared.
                       {70, 10, wtest::Light},
                       {71, 10, wtest::Midlight},
                       {71, 1, wtest::Light},
                       {100, 0, wtest::Light},
                       {100, 1, wtest::Midlight},
                       {100, 24, wtest::Background},
                       {100, 25, wtest::Background},
                       {138, 25, wtest::Dark},
                       {138, 1, wtest::Shadow},
                       {139, 24, wtest::Shadow},
                       {139, 25, wtest::Midlight},
                       // Unselected: two pixels in and down, standing on the base line.
                       {30, 25, wtest::Midlight},
                       {30, 24, wtest::Light},
                       {12, 10, wtest::Light},
                       {13, 10, wtest::Midlight},
                       {13, 5, wtest::Light},
                       {30, 4, wtest::Light},
                       {30, 5, wtest::Midlight},
                       {66, 10, wtest::Dark},
                       {66, 5, wtest::Shadow},
                       {67, 10, wtest::Shadow},
                       {67, 24, wtest::Light},
                       {30, 3, wtest::Background},
                       {12, 4, wtest::Background},
                       // A tab at the bar's left edge lights the bar's bottom-left corner.
                       {0, 25, wtest::Light},
                   });
}

TEST_CASE("rounded tabs below the pages")
{
    vtest::application();
    TabWindow w(VTabBar::RoundedBelow);
    // Here the tabs hang down from y 0. The selected one is open there and ends at 23; the
    // unselected one has a dark line at 0 and ends two pixels higher, at 21.
    const vtest::Grab g = w.grab({tab(70, 0, 139, 23), tab(10, 0, 69, 23)});
    REQUIRE(!g.isNull());
    checkPixels(g, {
                       {100, 0, wtest::Background},
                       {71, 10, wtest::Background},
                       {70, 10, wtest::Light},
                       {138, 10, wtest::Dark},
                       {139, 10, wtest::Shadow},
                       {100, 22, wtest::Dark},
                       {100, 23, wtest::Shadow},
                       {138, 22, wtest::Shadow},
                       {30, 0, wtest::Dark},
                       {12, 10, wtest::Light},
                       {66, 10, wtest::Dark},
                       {67, 10, wtest::Shadow},
                       {65, 19, wtest::Dark},
                       {30, 20, wtest::Dark},
                       {30, 21, wtest::Shadow},
                       {30, 22, wtest::Background},
                   });
}

// The slanted sides leave the corners at the narrow end outside the tab. A pixel there, such as
// (12, 20) below the pages or (12, 3) above them, must keep the background, while the middle has
// the base colour if selected.
TEST_CASE("triangular tabs are outlined in the foreground and filled by their state")
{
    vtest::application();
    SUBCASE("below the pages, narrow at the bottom")
    {
        TabWindow w(VTabBar::TriangularBelow);
        // The second tab, from 80 on, is unselected: same outline, but background inside.
        const vtest::Grab g = w.grab({tab(10, 0, 69, 24), tab(80, 0, 139, 24)});
        REQUIRE(!g.isNull());
        checkPixels(g, {{10, 0, wtest::Foreground},
                        {40, 24, wtest::Foreground},
                        {40, 12, wtest::Base},
                        {110, 12, wtest::Background},
                        {110, 24, wtest::Foreground},
                        {12, 20, wtest::Background}});
    }
    SUBCASE("above the pages, narrow at the top")
    {
        TabWindow w(VTabBar::TriangularAbove);
        const vtest::Grab g = w.grab({tab(10, 0, 69, 24)});
        REQUIRE(!g.isNull());
        checkPixels(g, {{40, 0, wtest::Foreground},
                        {10, 24, wtest::Foreground},
                        {40, 12, wtest::Base},
                        {12, 3, wtest::Background}});
    }
}
