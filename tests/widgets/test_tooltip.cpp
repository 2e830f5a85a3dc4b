// Tool tips under real mouse input: the wake-up delay, awake tips, placement at the desktop's edges, groups, the
// focus condition, and records that are replaced, removed or outlived by their objects.

#include <vapplication.h>
#include <vfontmetrics.h>
#include <vlabel.h>
#include <vtooltip.h>
#include <vwidget.h>

#include "vsignalrecorder.h"
#include "vtest.h"
#include "vtooltip_p.h"

#include <doctest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time cannot disturb the delay checks.
int msSince(Clock::time_point start)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Asks for the manager on every call. It goes away with its last record and may be made anew, so a
// label pointer kept from earlier could dangle.
VLabel* tipLabel()
{
    VTipManager* manager = VTipManager::existing();
    return manager ? manager->label() : nullptr;
}

bool tipShown()
{
    VLabel* label = tipLabel();
    return label && label->isVisible();
}

// The default limit is well above the wake-up delay, which the tests find to be at least 600 ms.
bool waitForTip(int timeoutMs = 3000) { return vtest::waitUntil(tipShown, timeoutMs); }

// A window with two focusable widgets side by side and a free strip below them.
struct TipWindow {
    // Leaves the window shown, active and on screen with the mouse on the free strip, and the
    // focus on the first widget unless told otherwise. Each step is waited for, as activation and
    // focus arrive through events.
    explicit TipWindow(bool focus = true)
    {
        vtest::application();
        window.setGeometry(120, 120, 320, 120);
        a = new VWidget(&window, "a");
        a->setGeometry(10, 10, 100, 40);
        b = new VWidget(&window, "b");
        b->setGeometry(150, 10, 100, 40);
        if (focus) {
            a->setFocusPolicy(VWidget::StrongFocus);
            b->setFocusPolicy(VWidget::StrongFocus);
        }
        window.show();
        window.setActiveWindow();
        vtest::waitUntil([&] { return window.isActiveWindow(); });
        // Tips follow the real pointer, which must find the window where the toolkit placed it.
        vtest::waitUntil([&] { return vtest::shownOnScreen(window.winId()); });
        if (focus) {
            a->setFocus();
            vtest::waitUntil([&] { return a->hasFocus(); });
        }
        // Start from the free strip: a move to where the mouse already is would be no move at all.
        vtest::mouseMove(window.winId(), 5, 100);
        vtest::processEvents();
    }
    // Runs before the members are destroyed, so the widgets still exist when the tip is hidden.
    ~TipWindow()
    {
        // Leave no tip awake for the next test.
        if (VTipManager* manager = VTipManager::existing())
            manager->hideTip();
    }
    // Members are initialised in the order of declaration, so the application exists before the
    // window is built; the call in the constructor's body would come too late for that.
    VApplication& app = vtest::application(); // before the window
    VWidget window{nullptr, "tips"};
    // Both are children of the window, which deletes them. A test may delete one earlier, after
    // which its pointer must not be used.
    VWidget* a;
    VWidget* b;
};

// Decides about its tip only when asked, and counts the questions. The rectangle it gives covers
// the points at which the tests rest the mouse, and tests that remove the shown record pass the
// same one.
struct DynamicTip : VToolTip {
    explicit DynamicTip(VWidget* w) : VToolTip(w) {}
    int asked = 0;

protected:
    void maybeTip(const VPoint&) override
    {
        ++asked;
        tip(VRect(0, 0, 30, 30), "dynamic");
    }
};

} // namespace

TEST_CASE("a tip shows after the mouse rests, below right of it, and a press hides it")
{
    TipWindow f;
    VToolTip::add(f.a, "Tip A");
    auto start = Clock::now();
    vtest::mouseMove(f.a->winId(), 20, 15);
    REQUIRE(waitForTip());
    CHECK(msSince(start) >= 600);
    CHECK(tipLabel()->text() == VString("Tip A"));
    // The mouse position is local to the widget, the label's is global; the label's corner lies 2
    // right of the mouse and 16 below it.
    CHECK(tipLabel()->geometry().topLeft() == f.a->mapToGlobal(VPoint(20, 15)) + VPoint(2, 16));
    // A plain box in the foreground colour around the text.
    const vtest::Grab grab = vtest::grabWindow(tipLabel()->winId());
    if (const char* dir = std::getenv("VELTO_SCREENSHOTS"))
        grab.savePpm(std::string(dir) + "\\tip.ppm");
    const VColorGroup& g = tipLabel()->colorGroup();
    CHECK(grab.pixel(0, 0) == g.foreground().rgb());
    CHECK(grab.pixel(grab.width - 1, grab.height - 1) == g.foreground().rgb());
    // Just inside the one-pixel frame and still clear of the text.
    CHECK(grab.pixel(2, 1) == g.background().rgb());

    vtest::mousePress(f.a->winId(), vtest::LeftButton, 20, 15);
    // Checked without waiting: the tip must be gone by the time the press has been handled.
    CHECK(!tipShown());
    vtest::mouseRelease(f.a->winId(), vtest::LeftButton, 20, 15);

    // The press sent tips to sleep: the next one waits the whole delay again.
    start = Clock::now();
    // Two pixels further on, since a move to the same place would not count as one.
    vtest::mouseMove(f.a->winId(), 22, 15);
    REQUIRE(waitForTip());
    CHECK(msSince(start) >= 600);
    vtest::keyClick(f.a->winId(), 'X');
    CHECK(!tipShown());

    VToolTip::remove(f.a);
    // The manager lives only as long as there are records; removing the sole one ends it, and
    // adding another makes a new one.
    CHECK(VTipManager::existing() == nullptr);
    VToolTip::add(f.a, "again");
    CHECK(VTipManager::existing() != nullptr);
    VToolTip::remove(f.a);
}

TEST_CASE("while tips are awake the next tipped widget shows its tip at once")
{
    TipWindow f;
    VToolTip::add(f.a, "Tip A");
    VToolTip::add(f.b, "Tip B");
    vtest::mouseMove(f.a->winId(), 20, 15);
    REQUIRE(waitForTip());
    const auto start = Clock::now();
    vtest::mouseMove(f.b->winId(), 20, 15);
    REQUIRE(vtest::waitUntil([] { return tipShown() && tipLabel()->text() == VString("Tip B"); }));
    // Clearly under the 600 ms that a sleeping tip takes at least, so the second tip cannot have
    // waited the full delay.
    CHECK(msSince(start) < 400);
    VToolTip::remove(f.a);
    VToolTip::remove(f.b);
}

TEST_CASE("a tip that would leave the desktop opens above the mouse and ends at the right edge")
{
    TipWindow f;
    const VWidget* desktop = VApplication::desktop();
    f.window.move(desktop->width() - 160, desktop->height() - 110);
    // The move goes through the window system, so the new position is awaited before points are
    // mapped with it.
    REQUIRE(vtest::waitUntil([&] { return f.a->mapToGlobal(VPoint(0, 0)).y() > desktop->height() - 120; }));
    f.a->setGeometry(40, 40, 110, 50);
    VToolTip::add(f.a, "A tip with a rather long text");
    vtest::mouseMove(f.a->winId(), 100, 40);
    REQUIRE(waitForTip());
    const VPoint mouse = f.a->mapToGlobal(VPoint(100, 40));
    const VRect r = tipLabel()->geometry();
    // The right edge is inclusive, so a desktop of width w ends at w - 1.
    CHECK(r.right() == desktop->width() - 1);
    // Starts from the normal place, 16 below the mouse, and goes up by the label's height and 20
    // more. The label's last line is thus 5 pixels above the mouse.
    CHECK(r.y() == mouse.y() + 16 - r.height() - 20);
    VToolTip::remove(f.a);
}

TEST_CASE("a group tells its long text when the label shows, or on the first move without delay")
{
    TipWindow f;
    VToolTipGroup group;
    VToolTip::add(f.a, "A", &group, "The long text of A");
    vtest::SignalRecorder shown(&group, SIGNAL(showTip(const VString&)));
    vtest::SignalRecorder removed(&group, SIGNAL(removeTip()));

    vtest::mouseMove(f.a->winId(), 20, 15);
    // With the delay on, the move alone must not send the long text; it comes together with the
    // label.
    CHECK(shown.count() == 0);
    REQUIRE(waitForTip());
    REQUIRE(shown.count() == 1);
    CHECK(shown.arguments(0) == vtest::SignalRecorder::Arguments{"The long text of A"});
    vtest::mousePress(f.a->winId(), vtest::LeftButton, 20, 15);
    vtest::mouseRelease(f.a->winId(), vtest::LeftButton, 20, 15);
    CHECK(removed.count() == 1);

    group.setDelay(false);
    vtest::mouseMove(f.a->winId(), 25, 15);
    // Already sent although no label is up yet: without the delay the text goes out on the move
    // itself.
    CHECK(shown.count() == 2);
    // Leaving before the label shows takes the text back, so that a status bar does not keep it.
    vtest::mouseMove(f.window.winId(), 5, 100);
    CHECK(removed.count() == 2);
    CHECK(!tipShown());

    group.setEnabled(false);
    vtest::mouseMove(f.a->winId(), 25, 15);
    // Waits twice the shortest delay, to be sure that the tip is missing and not just late. The
    // unchanged count below shows that a disabled group stays silent too.
    CHECK_FALSE(vtest::waitUntil(tipShown, 1200));
    CHECK(shown.count() == 2);
    VToolTip::remove(f.a);
}

TEST_CASE("no tip shows while no widget of the application has the keyboard focus")
{
    TipWindow f(false);
    // The window itself may have taken the focus on activation.
    if (VWidget* focus = VApplication::focusWidget())
        focus->clearFocus();
    // The test means nothing if some widget still has the focus, so it stops here in that case.
    REQUIRE(VApplication::focusWidget() == nullptr);
    VToolTip::add(f.a, "Tip A");
    vtest::mouseMove(f.a->winId(), 20, 15);
    CHECK_FALSE(vtest::waitUntil(tipShown, 1200));
    VToolTip::remove(f.a);
}

TEST_CASE("tip records may be replaced, removed while shown, or outlive their tip objects and groups")
{
    TipWindow f;
    SUBCASE("a plain tip replaces the earlier plain tip of the widget")
    {
        VToolTip::add(f.a, "one");
        VToolTip::add(f.a, "two");
        vtest::mouseMove(f.a->winId(), 20, 15);
        REQUIRE(waitForTip());
        CHECK(tipLabel()->text() == VString("two"));
        VToolTip::remove(f.a);
        // A single remove empties the manager, so the first tip left no record behind.
        CHECK(VTipManager::existing() == nullptr);
    }
    SUBCASE("a deleted tip object is not asked again")
    {
        auto* dynamic = new DynamicTip(f.a);
        vtest::mouseMove(f.a->winId(), 20, 15);
        REQUIRE(waitForTip());
        // One question for one rest of the mouse. Its answer makes a temporary record that the
        // press below takes away, so that deleting the object leaves no record and the manager
        // ends.
        CHECK(dynamic->asked == 1);
        CHECK(tipLabel()->text() == VString("dynamic"));
        vtest::mousePress(f.a->winId(), vtest::LeftButton, 20, 15);
        vtest::mouseRelease(f.a->winId(), vtest::LeftButton, 20, 15);
        delete dynamic;
        CHECK(VTipManager::existing() == nullptr);
        VToolTip::add(f.a, "plain");
        vtest::mouseMove(f.a->winId(), 21, 15);
        REQUIRE(waitForTip());
        CHECK(tipLabel()->text() == VString("plain"));
        VToolTip::remove(f.a);
    }
    SUBCASE("removing a shown record that is not the first of its widget")
    {
        auto first = std::make_unique<DynamicTip>(f.a);
        vtest::mouseMove(f.a->winId(), 20, 15);
        REQUIRE(waitForTip());
        auto second = std::make_unique<DynamicTip>(f.a);
        // Hits the temporary record made by the first object's answer, by its rectangle. The
        // records of both objects must survive this, as each is removed by its own reset
        // afterwards.
        VTipManager::existing()->remove(f.a, VRect(0, 0, 30, 30));
        CHECK(!tipShown());
        first.reset();
        second.reset();
        CHECK(VTipManager::existing() == nullptr);
    }
    SUBCASE("removing the last record while it is shown")
    {
        auto dynamic = std::make_unique<DynamicTip>(f.a);
        vtest::mouseMove(f.a->winId(), 20, 15);
        REQUIRE(waitForTip());
        // From here on the temporary record alone keeps the manager alive, so removing it must
        // hide the tip and end the manager in one call.
        dynamic.reset(); // the shown temporary record stays
        REQUIRE(VTipManager::existing() != nullptr);
        VTipManager::existing()->remove(f.a, VRect(0, 0, 30, 30));
        CHECK(VTipManager::existing() == nullptr);
    }
    SUBCASE("a press that hides the last, temporary record ends the manager from inside its filter")
    {
        auto dynamic = std::make_unique<DynamicTip>(f.a);
        vtest::mouseMove(f.a->winId(), 20, 15);
        REQUIRE(waitForTip());
        dynamic.reset();
        vtest::mousePress(f.a->winId(), vtest::LeftButton, 20, 15);
        vtest::mouseRelease(f.a->winId(), vtest::LeftButton, 20, 15);
        CHECK(VTipManager::existing() == nullptr);
        // The manager is gone by now; a further move must pass through without reaching it.
        vtest::mouseMove(f.a->winId(), 24, 15);
    }
    SUBCASE("a deleted group leaves its tips working")
    {
        auto group = std::make_unique<VToolTipGroup>();
        VToolTip::add(f.a, "grouped", group.get(), "long");
        // Deleted while its tip is still registered, so the record has to let go of the group
        // before the tip shows.
        group.reset();
        vtest::mouseMove(f.a->winId(), 20, 15);
        REQUIRE(waitForTip());
        CHECK(tipLabel()->text() == VString("grouped"));
        VToolTip::remove(f.a);
    }
    SUBCASE("a deleted widget takes its shown tip with it")
    {
        VToolTip::add(f.a, "going");
        vtest::mouseMove(f.a->winId(), 20, 15);
        REQUIRE(waitForTip());
        // The window gives up a child that is deleted, so it will not delete it again.
        delete f.a;
        CHECK(!tipShown());
        CHECK(VTipManager::existing() == nullptr);
    }
}

TEST_CASE("a tip written in markup is laid out as rich text, not as its tags")
{
    TipWindow f;
    const VString markup("<b>Bold</b> and <i>plain</i>");
    VToolTip::add(f.a, markup);
    vtest::mouseMove(f.a->winId(), 20, 15);
    REQUIRE(waitForTip());
    CHECK(tipLabel()->text() == markup);
    const VFontMetrics fm = tipLabel()->fontMetrics();
    // Shown as written, tags and all, the tip would be wider than the text it writes.
    CHECK(tipLabel()->width() < fm.width(markup));
}
