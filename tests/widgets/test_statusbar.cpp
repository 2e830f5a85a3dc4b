// The status bar: timed and untimed messages, the items a message covers, their frames and the size grip.

#include <vapplication.h>
#include <vfontmetrics.h>
#include <vobjectlist.h>
#include <vpalette.h>
#include <vsizegrip.h>
#include <vstatusbar.h>
#include <vtimer.h>

#include "vtest.h"

#include <doctest.h>

#include <memory>

namespace {

constexpr VRgb BarDark = 0x802000, BarLight = 0xf0f0e0, BarText = 0x0000c0, BarBg = 0x20c020;

// Counts the timer objects the bar holds, running or not, whereas hasActiveTimer() below also asks
// whether one still runs. A test that expects 0 here thus demands that the timer is gone, not
// merely stopped.
int timers(const VStatusBar& bar)
{
    // The list that queryList() hands back belongs to the caller, so the unique_ptr deletes it.
    const std::unique_ptr<VObjectList> list{bar.queryList("VTimer", nullptr, false, false)};
    return int(list->count());
}

bool hasActiveTimer(const VStatusBar& bar)
{
    const std::unique_ptr<VObjectList> list{bar.queryList("VTimer", nullptr, false, false)};
    for (VObject* o = list->first(); o; o = list->next()) {
        if (static_cast<VTimer*>(o)->isActive())
            return true;
    }
    return false;
}

// A shown status bar with distinct colours, a normal item and a permanent one.
struct ItemBar {
    ItemBar()
    {
        bar.setGeometry(100, 100, 300, 40);
        VColorGroup g;
        g.setColor(VColorGroup::Dark, VColor(BarDark, 0xffffffff));
        g.setColor(VColorGroup::Light, VColor(BarLight, 0xffffffff));
        g.setColor(VColorGroup::Text, VColor(BarText, 0xffffffff));
        g.setColor(VColorGroup::Background, VColor(BarBg, 0xffffffff));
        g.setColor(VColorGroup::Button, VColor(BarBg, 0xffffffff));
        // One group serves all three states, so the expected pixels do not depend on whether the
        // window is active.
        bar.setPalette(VPalette(g, g, g));
        bar.setBackgroundColor(VColor(BarBg, 0xffffffff));
        normal = new VWidget(&bar, "normal");
        normal->setMinimumSize(40, 16);
        permanent = new VWidget(&bar, "permanent");
        permanent->setMinimumSize(40, 16);
        bar.addWidget(normal, 1);
        bar.addWidget(permanent, 0, true);
        bar.show();
        // frameCorner() works from an item's geometry, which means nothing until the item is shown
        // and has a width.
        vtest::waitUntil([&] { return normal->isVisible() && normal->width() > 0; });
        vtest::processEvents();
    }
    // The pixel at the top-left corner of a widget's frame.
    VRgb frameCorner(const VWidget* w)
    {
        // Pending paint events have to run first, or the grab could still show the bar as it was
        // before the last message() or clear().
        vtest::processEvents();
        const vtest::Grab grab = vtest::grabWindow(bar.winId());
        const VRect r = w->geometry();
        // The frame lies just outside the item: for an item at (5, 4) the pixel read is (4, 3).
        return grab.pixel(r.x() - 1, r.y() - 1);
    }
    VStatusBar bar;
    // Both items are children of the bar, which deletes those still left when it goes; a test may
    // delete one earlier.
    VWidget* normal;
    VWidget* permanent;
};

} // namespace

TEST_CASE("a timed message clears itself, and its timer goes even when the message was empty")
{
    vtest::application();
    VStatusBar bar;
    bar.message("Saved", 50);
    CHECK(bar.currentMessage() == VString("Saved"));
    CHECK(vtest::waitUntil([&] { return bar.currentMessage().isNull(); }));
    CHECK(timers(bar) == 0);

    // An empty message has nothing for clear() to remove; its timer must stop all the same.
    bar.message("", 30);
    CHECK(vtest::waitUntil([&] { return timers(bar) == 0; }));
}

TEST_CASE("replacing and clearing messages keeps or drops the pending timer as asked")
{
    vtest::application();
    VStatusBar bar;
    SUBCASE("the one-argument form keeps its text and drops the timer")
    {
        bar.message("A", 60);
        bar.message("B");
        CHECK(timers(bar) == 0);
        // The wait of 300 ms is five times the 60 ms given to A, so a surviving timer would have
        // cleared B by then.
        CHECK_FALSE(vtest::waitUntil([&] { return bar.currentMessage().isNull(); }, 300));
        CHECK(bar.currentMessage() == VString("B"));
        bar.message("B", 0); // the same text again: the two-argument form takes it and arms nothing
        CHECK(bar.currentMessage() == VString("B"));
    }
    SUBCASE("a message without time leaves the running timer to clear it")
    {
        bar.message("A", 80);
        bar.message("B", 0);
        CHECK(bar.currentMessage() == VString("B"));
        CHECK(vtest::waitUntil([&] { return bar.currentMessage().isNull(); }));
    }
    SUBCASE("clearing without a message leaves a running timer alone")
    {
        // This arms a timer though no text shows. clear() finds no message and leaves the timer
        // running; the one-argument message() after it is what removes it.
        bar.message("", 80);
        bar.clear();
        CHECK(hasActiveTimer(bar));
        bar.message("C");
        CHECK(timers(bar) == 0);
        bar.clear();
        CHECK(bar.currentMessage().isNull());
    }
}

TEST_CASE("a message covers the normal items and their frames; permanent items stay framed")
{
    vtest::application();
    ItemBar f;
    CHECK(f.normal->x() < f.permanent->x());
    CHECK(f.frameCorner(f.normal) == BarDark);
    CHECK(f.frameCorner(f.permanent) == BarDark);

    f.bar.message("Printing...");
    CHECK(!f.normal->isVisible());
    CHECK(f.permanent->isVisible());
    // A hidden item keeps its geometry, so frameCorner() reads the same place as before and must
    // now find plain background.
    CHECK(f.frameCorner(f.normal) == BarBg);
    CHECK(f.frameCorner(f.permanent) == BarDark);
    // The text is drawn from x 6 in the text colour, vertically centred.
    const vtest::Grab grab = vtest::grabWindow(f.bar.winId());
    bool textSeen = false;
    for (int x = 6; x < 40 && !textSeen; ++x) {
        for (int y = 0; y < grab.height && !textSeen; ++y)
            textSeen = grab.pixel(x, y) == BarText;
    }
    CHECK(textSeen);
    // Column 5 may not hold a text pixel at any height, which together with the scan above pins
    // the left end of the text.
    for (int y = 0; y < grab.height; ++y)
        CHECK(grab.pixel(5, y) != BarText);

    f.bar.clear();
    CHECK(f.normal->isVisible());
    CHECK(f.frameCorner(f.normal) == BarDark);

    // An item that is deleted leaves the bar.
    delete f.normal;
    // Showing and clearing a message hides and shows the normal items, so a pointer kept to the
    // deleted one would be used here.
    f.bar.message("again");
    f.bar.clear();
    vtest::processEvents();
}

TEST_CASE("the size grip can be switched off, and the bar stays at least a line of text high")
{
    vtest::application();
    VStatusBar bar;
    bar.resize(300, 10);
    // Counts grips by class name, so switching the grip off must remove the object and not just
    // hide it.
    auto grips = [&] {
        const std::unique_ptr<VObjectList> list{bar.queryList("VSizeGrip")};
        return int(list->count());
    };
    CHECK(bar.isSizeGripEnabled());
    CHECK(grips() == 1);
    bar.setSizeGripEnabled(false);
    CHECK(!bar.isSizeGripEnabled());
    CHECK(grips() == 0);
    CHECK(bar.minimumSizeHint().height() >= bar.fontMetrics().height());
    bar.setSizeGripEnabled(true);
    CHECK(grips() == 1);
}
