#include <vapplication.h>
#include <vfontmetrics.h>
#include <vprogressbar.h>
#include <vsizepolicy.h>
#include <vstring.h>

#include "vtest.h"
#include "widgettest.h"

#include <doctest.h>

#include <string>

namespace {

// A progress bar that keeps a copy of its indicator text each time it is worked out.
class WatchedBar : public VProgressBar {
public:
    explicit WatchedBar(int total, VWidget* parent) : VProgressBar(total, parent, "watched") {}
    std::string text = "(not computed)";

protected:
    bool setIndicator(VString& t, int progress, int totalSteps) override
    {
        const bool changed = VProgressBar::setIndicator(t, progress, totalSteps);
        text = t.isNull() ? "(null)" : t.toLatin1();
        return changed;
    }
};

struct BarWindow {
    explicit BarWindow(int total, int width = 200) : window(nullptr, "progress window")
    {
        window.setPalette(wtest::distinctPalette());
        window.setGeometry(140, 140, width + 40, 60);
        bar = new WatchedBar(total, &window);
        bar->setGeometry(10, 10, width, 20);
        window.show();
        vtest::waitUntil([&] { return bar->isVisible(); });
    }
    VWidget window;
    WatchedBar* bar;
};

// Where the blocks look puts its blocks in a bar of \a width.
struct Blocks {
    int count, left;
    Blocks(const VWidget* bar, int width)
    {
        const int textWidth = bar->fontMetrics().width("100%");
        count = (width - textWidth - 2) / 9;
        left = (width - 9 * count - textWidth) / 2;
    }
    int x(int block) const { return left + 2 + 9 * block + 3; }
};

} // namespace

TEST_CASE("a progress bar shows its percentage and ignores steps it cannot take")
{
    vtest::application();
    BarWindow w(200);
    CHECK(w.bar->progress() == -1);
    CHECK(w.bar->totalSteps() == 200);
    CHECK(w.bar->text == "");

    w.bar->setProgress(0);
    CHECK(w.bar->text == "0%");
    w.bar->setProgress(84);
    CHECK(w.bar->text == "42%");
    for (const int ignored : {201, -1, 84}) {
        w.bar->text = "(untouched)";
        w.bar->setProgress(ignored);
        CHECK(w.bar->progress() == 84);
        CHECK(w.bar->text == "(untouched)");
    }

    // Large totals are counted in thousands.
    w.bar->setTotalSteps(3000000);
    w.bar->setProgress(1500000);
    CHECK(w.bar->text == "50%");

    // A total lowered below the progress shows the work as done, not as more.
    w.bar->setTotalSteps(1000000);
    CHECK(w.bar->text == "100%");

    w.bar->setTotalSteps(10);
    w.bar->setProgress(10);
    w.bar->reset();
    CHECK(w.bar->progress() == -1);
    CHECK(w.bar->text == "");

    // Without a total nothing is worked out, yet a reset still empties the text.
    w.bar->setProgress(5);
    CHECK(w.bar->text == "50%");
    w.bar->setTotalSteps(0);
    w.bar->reset();
    vtest::Grab grab;
    CHECK(wtest::waitForGrab(w.bar, grab, [](const vtest::Grab& g) {
        return wtest::colours(g, 0, 0, g.width, g.height).count(wtest::Foreground) == 0;
    }));

    CHECK(w.bar->sizeHint() == VSize(4 * w.bar->fontMetrics().height(), w.bar->fontMetrics().height() + 8));
    CHECK(w.bar->sizePolicy().horData() == VSizePolicy::Expanding);
    CHECK(w.bar->sizePolicy().verData() == VSizePolicy::Fixed);
    CHECK(w.bar->frameStyle() == VFrame::NoFrame);
}

TEST_CASE("the Windows progress bar fills one block per ninth of its groove")
{
    vtest::application();
    BarWindow w(100);
    const Blocks blocks(w.bar, 200);
    REQUIRE(blocks.count > 4);
    w.bar->setProgress(50);
    const int shown = (blocks.count * 50 + 50) / 100;
    vtest::Grab grab;
    REQUIRE(wtest::waitForGrab(
        w.bar, grab, [&](const vtest::Grab& g) { return g.pixel(blocks.x(shown - 1), 10) == wtest::Highlight; }));
    CHECK(grab.pixel(blocks.x(0), 10) == wtest::Highlight);
    CHECK(grab.pixel(blocks.x(shown), 10) == wtest::Background);
    CHECK(grab.pixel(blocks.x(0) - 4, 10) == wtest::Background); // the gap between blocks
    // Blocks are at most 12 high, centred.
    CHECK(grab.pixel(blocks.x(0), 4) == wtest::Highlight);
    CHECK(grab.pixel(blocks.x(0), 15) == wtest::Highlight);
    CHECK(grab.pixel(blocks.x(0), 3) == wtest::Background);
    // The sunken groove around them, and the text in the foreground colour beside it.
    CHECK(grab.pixel(blocks.left, 0) == wtest::Dark);
    CHECK(grab.pixel(blocks.left + 9 * blocks.count + 1, 19) == wtest::Light);
    CHECK(wtest::colours(grab, blocks.left + 9 * blocks.count + 2, 0, 200 - blocks.left - 9 * blocks.count - 2, 20)
              .count(wtest::Foreground) == 1);

    // Going back erases the blocks past the progress.
    w.bar->setProgress(0);
    REQUIRE(wtest::waitForGrab(w.bar, grab,
                               [&](const vtest::Grab& g) { return g.pixel(blocks.x(0), 10) == wtest::Background; }));
    CHECK(grab.pixel(blocks.x(shown - 1), 10) == wtest::Background);

    // Byte counts past two gigabytes x blocks fill half the blocks, not a wrong number.
    w.bar->setTotalSteps(2000000000);
    w.bar->setProgress(1000000000);
    const int half = (blocks.count + 1) / 2;
    REQUIRE(wtest::waitForGrab(
        w.bar, grab, [&](const vtest::Grab& g) { return g.pixel(blocks.x(half - 1), 10) == wtest::Highlight; }));
    CHECK(grab.pixel(blocks.x(half), 10) == wtest::Background);
}

TEST_CASE("a centred indicator fills a continuous bar and stops following the style")
{
    vtest::application();
    BarWindow w(2000000000);
    w.bar->setCenterIndicator(true);
    CHECK(w.bar->centerIndicator());
    CHECK_FALSE(w.bar->indicatorFollowsStyle());
    w.bar->setProgress(1000000000);
    vtest::Grab grab;
    REQUIRE(wtest::waitForGrab(w.bar, grab, [](const vtest::Grab& g) {
        return g.pixel(2, 2) == wtest::Highlight && g.pixel(197, 2) == wtest::Base;
    }));
    CHECK(grab.pixel(98, 2) == wtest::Highlight);
    CHECK(grab.pixel(101, 2) == wtest::Base);
    // The text reads in highlighted text over the filled half and in the text colour over the rest.
    const auto left = wtest::colours(grab, 0, 0, 100, 20);
    const auto right = wtest::colours(grab, 100, 0, 100, 20);
    CHECK((left.count(wtest::HighlightedText) == 1 || right.count(wtest::Text) == 1));
    CHECK(left.count(wtest::Text) == 0);
    CHECK(right.count(wtest::HighlightedText) == 0);

    // Not started, the bar is empty.
    w.bar->reset();
    REQUIRE(wtest::waitForGrab(w.bar, grab, [](const vtest::Grab& g) { return g.pixel(2, 2) == wtest::Base; }));
    CHECK(wtest::colours(grab, 0, 0, 200, 20).size() == 1);

    // Following the style again brings the blocks back.
    w.bar->setIndicatorFollowsStyle(true);
    w.bar->setProgress(2000000000);
    const Blocks blocks(w.bar, 200);
    REQUIRE(wtest::waitForGrab(w.bar, grab, [&](const vtest::Grab& g) {
        return g.pixel(blocks.x(blocks.count - 1), 10) == wtest::Highlight;
    }));
    CHECK(grab.pixel(blocks.x(0) - 4, 10) == wtest::Background);
}

TEST_CASE("a progress bar narrower than its text draws no blocks")
{
    vtest::application();
    BarWindow w(100, 20);
    w.bar->setProgress(100);
    vtest::Grab grab;
    REQUIRE(wtest::waitForGrab(w.bar, grab, [](const vtest::Grab& g) {
        return wtest::colours(g, 0, 0, g.width, g.height).count(wtest::Foreground) == 1;
    }));
    CHECK(wtest::colours(grab, 0, 0, grab.width, grab.height).count(wtest::Highlight) == 0);
}
