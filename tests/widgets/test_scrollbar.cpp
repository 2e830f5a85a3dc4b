/*
 * Exercises range arithmetic and the scroll bar built around it, from plain value clamping up to
 * pixels read back from the screen. The range tests need no window: they call the range control
 * directly and read its hook log or the converted numbers. The style test measures bars of several
 * lengths, while the later tests share a small fixture with one bar in a shown window, send it
 * mouse, wheel or key input, and read its value, slider position and recorded signals. Signal
 * order is checked by comparing serial numbers between recorders. Expected pixels in the window
 * tests follow from a 200 pixel bar with 16 pixel buttons, so changing the fixture's geometry
 * shifts numbers throughout.
 */
#include <vapplication.h>
#include <vevent.h>
#include <vrangecontrol.h>
#include <vscrollbar.h>
#include <vsizepolicy.h>
#include <vstyle.h>

#include "vsignalrecorder.h"
#include "vtest.h"
#include "widgettest.h"

#include <doctest.h>

#include <windows.h>

#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A range control that writes down its hooks and what it sees in them.
class HookedRange : public VRangeControl {
public:
    // Entries for value and range hooks carry the value at the moment of the call, so the log
    // shows both the order of the hooks and the state each one sees.
    std::vector<std::string> calls;
    using VRangeControl::prevValue;

protected:
    void valueChange() override { calls.push_back("value " + std::to_string(value())); }
    void rangeChange() override { calls.push_back("range " + std::to_string(value())); }
    void stepChange() override { calls.push_back("step"); }
};

// A horizontal bar 200 x 16 at (10, 10) of a shown window, range 0 to 100, steps 1 and 10. Its buttons are 16
// long, the slider 15 long and free to start from 16 to 169.
struct BarWindow {
    // These three hold only for a 200 pixel bar with range 0 to 100 and page step 10. The room
    // between the buttons is 200 - 2 x 16 = 168, the slider gets 168 x 10 / 110 = 15 of it, and
    // its last start is 16 + 168 - 15 = 169.
    static constexpr int SliderMin = 16;
    static constexpr int SliderMax = 169;
    static constexpr int SliderLength = 15;

    explicit BarWindow(Orientation o = Horizontal) : window(nullptr, "bar window")
    {
        window.setPalette(wtest::distinctPalette());
        window.setGeometry(120, 120, 260, 240);
        bar = new VScrollBar(o, &window, "bar");
        if (o == Horizontal)
            bar->setGeometry(10, 10, 200, 16);
        else
            bar->setGeometry(10, 10, 16, 200);
        // The page step is not set here: SliderLength counts on the bar starting out with a page
        // step of 10.
        bar->setRange(0, 100);
        window.show();
        vtest::waitUntil([&] { return bar->isVisible(); });
        // Handles what showing the window left in the queue, so that it does not mix with the
        // input and signals of the test that follows.
        vtest::processEvents();
    }
    HWND win() const { return bar->winId(); }
    // At value 0 this is 16 + 15 / 2 = 23, the point the drag tests grab. It is read from the
    // current slider position, so take it again after the value changes.
    int sliderMiddle() const { return bar->sliderStart() + SliderLength / 2; }

    VWidget window;
    VScrollBar* bar;
};

using Clock = std::chrono::steady_clock;

// Cuts off fractions of a millisecond, so 499.9 ms counts as 499. The steady clock never runs
// backwards, which keeps the differences valid if the system time is changed.
int msSince(Clock::time_point t)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

} // namespace

TEST_CASE("a range control keeps its value inside the range")
{
    // doctest runs the test case again from the top for each SUBCASE, so every branch below starts
    // with a new control: range 0 to 99, steps 1 and 10, value 0.
    HookedRange r;
    CHECK(r.minValue() == 0);
    CHECK(r.maxValue() == 99);
    CHECK(r.lineStep() == 1);
    CHECK(r.pageStep() == 10);
    CHECK(r.value() == 0);

    SUBCASE("a reversed range warns and collapses to its minimum")
    {
        // Has to exist before setRange runs, because the warning comes out during that call.
        vtest::ExpectWarning warning("VRangeControl::setRange: minValue 10 > maxValue 5");
        r.setRange(10, 5);
        CHECK(r.minValue() == 10);
        CHECK(r.maxValue() == 10);
        CHECK(r.value() == 10);
    }
    SUBCASE("a narrower range moves the value after announcing the range")
    {
        r.setValue(50);
        r.calls.clear();
        r.setRange(0, 20);
        CHECK(r.value() == 20);
        CHECK(r.prevValue() == 50);
        // The range hook still sees 50 although the range already ends at 20. An override of
        // rangeChange therefore cannot assume that value() lies inside the new range.
        CHECK(r.calls == std::vector<std::string>{"range 50", "value 20"});
        r.calls.clear();
        // Setting an unchanged range is silent: neither hook runs a second time.
        r.setRange(0, 20);
        CHECK(r.calls.empty());
    }
    SUBCASE("steps are stored as absolute values, the smallest int as the largest")
    {
        r.setSteps(-3, -20);
        CHECK(r.lineStep() == 3);
        CHECK(r.pageStep() == 20);
        CHECK(r.calls == std::vector<std::string>{"step"});
        // The absolute value of INT_MIN is one more than INT_MAX and does not fit an int, so
        // INT_MAX is stored instead.
        r.setSteps(INT_MIN, 5);
        CHECK(r.lineStep() == INT_MAX);
    }
    SUBCASE("steps that do not move go to the range's end")
    {
        r.setValue(40);
        r.setSteps(0, 10);
        // With a step of 0 the sum 40 + 0 is not above 40. The control takes that as no movement
        // and goes to the maximum, and subtractLine goes to the minimum in the same way.
        r.addLine();
        CHECK(r.value() == 99);
        r.subtractLine();
        CHECK(r.value() == 0);

        r.setRange(INT_MIN, INT_MAX);
        // The largest possible steps make the next sums leave the int range: INT_MAX - 5 plus
        // INT_MAX overflows and must end at INT_MAX, and INT_MIN + 5 minus INT_MAX must end at
        // INT_MIN.
        r.setSteps(INT_MAX, INT_MAX);
        r.setValue(INT_MAX - 5);
        r.addPage();
        CHECK(r.value() == INT_MAX);
        r.setValue(INT_MIN + 5);
        r.subtractLine();
        CHECK(r.value() == INT_MIN);
        // The counterpart without overflow: -10 + INT_MAX still fits an int, so a huge step is
        // taken exactly and not cut to the end of the range.
        r.setValue(-10);
        r.addLine();
        CHECK(r.value() == INT_MAX - 10);
    }
    SUBCASE("setting the same value calls no hook")
    {
        r.setValue(0);
        // -5 is first clamped to 0, which is the current value, so this counts as no change.
        r.setValue(-5);
        CHECK(r.calls.empty());
        r.setValue(7);
        CHECK(r.calls == std::vector<std::string>{"value 7"});
    }
}

TEST_CASE("values and pixel positions convert both ways, rounded, without overflow")
{
    struct Case {
        int min, max, value, span, position;
    };
    // A position is (value - min) x span / (max - min), rounded, with the value clamped first: 120
    // in 0 to 99 gives the full 100. The row with 499999 yields 29999.94 and so 30000, through a
    // product of about 15 billion that no int holds. In the last two rows the range or the span is
    // empty, and the answer is 0 instead of a division by zero.
    const Case cases[] = {
        {0, 99, 0, 100, 0},
        {0, 99, 99, 100, 100},
        {0, 99, 120, 100, 100},
        {0, 99, -1, 100, 0},
        {0, 100, 50, 1000, 500},
        {0, 3, 1, 10, 3},              // 3.33 rounds down
        {0, 3, 2, 10, 7},              // 6.67 rounds up
        {0, 1000000, 500000, 100, 50}, // scaled down first
        {0, 500000, 250000, 10000, 5000},
        {0, 500000, 499999, 30000, 30000},
        {INT_MIN, INT_MAX, 0, 1000, 500},
        {INT_MIN, INT_MAX, INT_MAX, 1000, 1000},
        {5, 5, 5, 100, 0},
        {0, 99, 50, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.min);
        CAPTURE(c.max);
        CAPTURE(c.value);
        CAPTURE(c.span);
        VRangeControl r;
        r.setRange(c.min, c.max);
        CHECK(r.positionFromValue(c.value, c.span) == c.position);
    }

    VRangeControl r;
    // The way back clamps too: position -3 gives the minimum, and a span of 0 gives the minimum
    // for any position asked here. Halfway, 25 x 4 / 50 = 2 steps above 5 is 7.
    r.setRange(5, 9);
    CHECK(r.valueFromPosition(0, 50) == 5);
    CHECK(r.valueFromPosition(50, 50) == 9);
    CHECK(r.valueFromPosition(-3, 50) == 5);
    CHECK(r.valueFromPosition(10, 0) == 5);
    CHECK(r.valueFromPosition(25, 50) == 7);
    r.setRange(0, 1000);
    // One third of 1000 is 333.33 and rounds down; two thirds is 666.67 and rounds up.
    CHECK(r.valueFromPosition(1, 3) == 333);
    CHECK(r.valueFromPosition(2, 3) == 667);
    r.setRange(INT_MIN, INT_MAX);
    // The full int range is 4294967295 wide, more than an int can count. One thousandth of it is
    // 4294967.295, hence the distance from INT_MAX; half of it is 2147483647.5, which rounds up
    // and lands on 0 from INT_MIN.
    CHECK(r.valueFromPosition(999, 1000) == INT_MAX - 4294967);
    CHECK(r.valueFromPosition(500, 1000) == 0);
}

TEST_CASE("the Windows style measures scroll bars")
{
    vtest::application();
    VWidget host;
    VScrollBar bar(Vertical, &host);
    VStyle& style = bar.style();
    // The numbers below belong to this style, so with another one active the test stops here.
    REQUIRE(style.inherits("VWindowsStyle"));
    int sliderMin, sliderMax, sliderLength, buttonSize;
    // Writes into the four locals above, so it must be called again after each change of size,
    // range or page step before they are read.
    const auto measure = [&] { style.scrollBarMetrics(&bar, sliderMin, sliderMax, sliderLength, buttonSize); };

    struct Case {
        int length, min, max, page;
        int buttonSize, sliderLength;
    };
    // The slider's share of the room is page / (max - min + page), rounded down and at least 9
    // before the room limits it. With length 200 the room is 168, so a page of 1000 over a range
    // of 100 gives 168 x 1000 / 1100 = 152.
    const Case cases[] = {
        {20, 0, 99, 10, 9, 9},                     // too short for square buttons
        {30, 0, 99, 10, 14, 2},                    // 30 is not above 2 x 16 - 2
        {100, 0, 99, 10, 16, 9},                   // the proportional 6 is too thin
        {200, 0, 100, 10, 16, 15},                 // 168 x 10 / 110
        {200, 0, 100, 1000, 16, 152},              // 168 x 1000 / 1100
        {200, 7, 7, 10, 16, 168},                  // an empty range: the whole room
        {200, 0, 1000000000, 2000000000, 16, 112}, // the range plus a page passes the int range
        {200, INT_MIN, INT_MAX, 1, 16, 9},         // the whole int range with page step 1
        {200, 0, 0x40000000, INT_MAX, 16, 9},      // too wide a range for a proportional slider
        {200, 0, 10, INT_MAX, 16, 167},            // nearly all page
    };
    for (const Case& c : cases) {
        CAPTURE(c.length);
        CAPTURE(c.max);
        CAPTURE(c.page);
        bar.resize(16, c.length);
        bar.setRange(c.min, c.max);
        bar.setPageStep(c.page);
        measure();
        CHECK(buttonSize == c.buttonSize);
        CHECK(sliderMin == c.buttonSize);
        const int room = c.length - 2 * c.buttonSize;
        // In a very short bar the room wins over the minimum: length 20 leaves 20 - 2 x 9 = 2
        // pixels, so the slider is 2 long although the table says 9.
        CHECK(sliderLength == (c.sliderLength > room ? room : c.sliderLength));
        CHECK(sliderMax == sliderMin + room - sliderLength);
    }

    // The hit test: arrows at the ends, pages on either side of the slider, nothing outside.
    bar.resize(16, 200);
    bar.setRange(0, 100);
    bar.setPageStep(10);
    measure();
    // The slider start is passed in and need not match the bar's value. With 15 pixels of slider
    // it covers 60 to 74 here, and the add-line arrow begins at sliderMax + sliderLength = 184.
    const int start = 60;
    CHECK(style.scrollBarPointOver(&bar, start, VPoint(8, 0)) == VStyle::SubLine);
    CHECK(style.scrollBarPointOver(&bar, start, VPoint(8, 16)) == VStyle::SubPage);
    CHECK(style.scrollBarPointOver(&bar, start, VPoint(8, start)) == VStyle::Slider);
    CHECK(style.scrollBarPointOver(&bar, start, VPoint(8, start + sliderLength)) == VStyle::AddPage);
    CHECK(style.scrollBarPointOver(&bar, start, VPoint(8, sliderMax + sliderLength - 1)) == VStyle::AddPage);
    CHECK(style.scrollBarPointOver(&bar, start, VPoint(8, sliderMax + sliderLength)) == VStyle::AddLine);
    // The bar is 16 wide, so x = 16 is the first column outside it.
    CHECK(style.scrollBarPointOver(&bar, start, VPoint(16, 50)) == VStyle::NoScrollControl);
    CHECK(style.scrollBarPointOver(&bar, start, VPoint(8, -1)) == VStyle::NoScrollControl);

    CHECK(bar.sizeHint() == VSize(16, 30));
    CHECK(bar.sizePolicy().horData() == VSizePolicy::Fixed);
    CHECK(bar.sizePolicy().verData() == VSizePolicy::Minimum);
    VScrollBar horizontal(Horizontal, &host);
    CHECK(horizontal.sizeHint() == VSize(30, 16));
    CHECK(horizontal.sizePolicy().horData() == VSizePolicy::Minimum);
    CHECK(horizontal.sizePolicy().verData() == VSizePolicy::Fixed);
    CHECK(horizontal.focusPolicy() == VWidget::NoFocus);
    CHECK(horizontal.backgroundMode() == VWidget::PaletteBackground);
}

TEST_CASE("a held arrow steps at once, after 500 ms and then every 50 ms, and stops while the pointer is off it")
{
    vtest::application();
    BarWindow w;
    vtest::SignalRecorder nextLine(w.bar, SIGNAL(nextLine()));
    vtest::SignalRecorder valueChanged(w.bar, SIGNAL(valueChanged(int)));

    const Clock::time_point pressed = Clock::now();
    // x = 192 lies in the add-line button, which covers 184 to 199. The value is checked with no
    // waiting in between: the first step belongs to the press itself, not to a timer.
    vtest::mousePress(w.win(), vtest::LeftButton, 192, 8);
    CHECK(w.bar->value() == 1);
    REQUIRE(nextLine.count() == 1);
    REQUIRE(valueChanged.count() == 1);
    CHECK(nextLine.at(0).serial < valueChanged.at(0).serial);
    CHECK(valueChanged.arguments(0) == vtest::SignalRecorder::Arguments{"1"});

    vtest::Grab grab;
    // Pressed, the add-line button is a sunken panel.
    CHECK(wtest::waitForGrab(w.bar, grab, [](const vtest::Grab& g) { return g.pixel(184, 0) == wtest::Dark; }));

    CHECK(vtest::waitUntil([&] { return w.bar->value() == 2; }));
    // The bound sits 50 ms under the nominal 500 to allow for timer tolerance, yet far above the
    // 50 ms of a repeat.
    CHECK(msSince(pressed) >= 450);
    const Clock::time_point second = Clock::now();
    CHECK(vtest::waitUntil([&] { return w.bar->value() == 6; }));
    // Going from 2 to 6 takes four repeats, about 200 ms. Had the long first delay been used again
    // for even one of them, the limit of 450 would be passed.
    CHECK(msSince(second) < 450);

    // Off the arrow the repeat stops and the arrow is drawn raised again.
    vtest::mouseMove(w.win(), 100, 8);
    const int stopped = w.bar->value();
    CHECK(wtest::waitForGrab(w.bar, grab, [](const vtest::Grab& g) { return g.pixel(184, 0) == wtest::Midlight; }));
    // 300 ms is room for six repeats, so a timer still running would show. The value was read
    // after the move for the same reason: steps taken before it do not count.
    CHECK_FALSE(vtest::waitUntil([&] { return w.bar->value() != stopped; }, 300));

    // Back over it, it steps at once and repeats again.
    vtest::mouseMove(w.win(), 190, 8);
    CHECK(w.bar->value() == stopped + 1);
    CHECK(vtest::waitUntil([&] { return w.bar->value() >= stopped + 3; }));

    vtest::mouseRelease(w.win(), vtest::LeftButton, 190, 8);
    const int released = w.bar->value();
    // Waits longer than the 500 ms first delay, so that a repeat started anew by the release would
    // be caught as well as one that went on.
    CHECK_FALSE(vtest::waitUntil([&] { return w.bar->value() != released; }, 600));
    CHECK(nextLine.count() == valueChanged.count());
    CHECK(w.bar->childCount() == 0);
}

TEST_CASE("arrows and page areas step the value and announce the step first")
{
    vtest::application();
    BarWindow w;
    w.bar->setValue(50);
    vtest::SignalRecorder prevLine(w.bar, SIGNAL(prevLine()));
    vtest::SignalRecorder nextPage(w.bar, SIGNAL(nextPage()));
    vtest::SignalRecorder prevPage(w.bar, SIGNAL(prevPage()));
    vtest::SignalRecorder valueChanged(w.bar, SIGNAL(valueChanged(int)));

    vtest::mouseClick(w.win(), vtest::LeftButton, 4, 8);
    CHECK(w.bar->value() == 49);
    // The slider is 15 long, so 20 pixels from its start is in the page area after it, and 3
    // pixels before its start is in the other one. The start is read anew for each click because
    // the slider has moved with the value.
    vtest::mouseClick(w.win(), vtest::LeftButton, w.bar->sliderStart() + 20, 8);
    CHECK(w.bar->value() == 59);
    vtest::mouseClick(w.win(), vtest::LeftButton, w.bar->sliderStart() - 3, 8);
    CHECK(w.bar->value() == 49);
    REQUIRE(prevLine.count() == 1);
    REQUIRE(nextPage.count() == 1);
    REQUIRE(prevPage.count() == 1);
    REQUIRE(valueChanged.count() == 3);
    // The three entries of valueChanged belong to the line, next page and previous page clicks in
    // that order; each announcement has to carry a lower serial than its own value change.
    CHECK(prevLine.at(0).serial < valueChanged.at(0).serial);
    CHECK(valueChanged.at(0).serial < nextPage.at(0).serial);
    CHECK(nextPage.at(0).serial < valueChanged.at(1).serial);
    CHECK(prevPage.at(0).serial < valueChanged.at(2).serial);

    // The right button and an empty range do nothing.
    vtest::mouseClick(w.win(), vtest::RightButton, 4, 8);
    CHECK(w.bar->value() == 49);
    w.bar->setRange(3, 3);
    // Cleared after the range change, so that a signal found below can only stem from the click on
    // the bar with nothing to scroll.
    prevLine.clear();
    vtest::mouseClick(w.win(), vtest::LeftButton, 4, 8);
    CHECK(prevLine.isEmpty());
}

TEST_CASE("dragging the slider reports moves, and the value follows them or the release")
{
    vtest::application();
    BarWindow w;
    vtest::SignalRecorder pressed(w.bar, SIGNAL(sliderPressed()));
    vtest::SignalRecorder moved(w.bar, SIGNAL(sliderMoved(int)));
    vtest::SignalRecorder released(w.bar, SIGNAL(sliderReleased()));
    vtest::SignalRecorder valueChanged(w.bar, SIGNAL(valueChanged(int)));
    const int grip = w.sliderMiddle();

    SUBCASE("tracking on")
    {
        vtest::mousePress(w.win(), vtest::LeftButton, grip, 8);
        CHECK(w.bar->draggingSlider());
        CHECK(pressed.count() == 1);
        vtest::mouseMove(w.win(), grip + 40, 8);
        vtest::mouseMove(w.win(), grip + 80, 8);
        // The slider moves by as many pixels as the pointer: the offset between the pointer and
        // the slider's start stays the same throughout the drag.
        CHECK(w.bar->sliderStart() == BarWindow::SliderMin + 80);
        vtest::mouseRelease(w.win(), vtest::LeftButton, grip + 80, 8);
        CHECK_FALSE(w.bar->draggingSlider());
        // 40 and 80 pixels of 153 are 26 and 52 of 100.
        CHECK(moved.count() == 2);
        CHECK(valueChanged.count() == 2);
        CHECK(moved.arguments(1) == vtest::SignalRecorder::Arguments{"52"});
        CHECK(valueChanged.arguments(0) == vtest::SignalRecorder::Arguments{"26"});
        CHECK(moved.at(0).serial < valueChanged.at(0).serial);
        CHECK(released.count() == 1);
        CHECK(w.bar->value() == 52);
    }
    SUBCASE("tracking off")
    {
        w.bar->setTracking(false);
        vtest::mousePress(w.win(), vtest::LeftButton, grip, 8);
        vtest::mouseMove(w.win(), grip + 40, 8);
        vtest::mouseMove(w.win(), grip + 80, 8);
        CHECK(moved.count() == 2);
        CHECK(valueChanged.isEmpty());
        CHECK(w.bar->value() == 0);
        // Without tracking the value waits for the release. sliderReleased comes first, so a slot
        // connected to it still finds the old value there unless it looks later.
        vtest::mouseRelease(w.win(), vtest::LeftButton, grip + 80, 8);
        REQUIRE(valueChanged.count() == 1);
        CHECK(valueChanged.arguments(0) == vtest::SignalRecorder::Arguments{"52"});
        REQUIRE(released.count() == 1);
        CHECK(released.at(0).serial < valueChanged.at(0).serial);
        CHECK(w.bar->value() == 52);
    }
    SUBCASE("far from the bar the slider goes back where the drag began")
    {
        w.bar->setValue(30);
        const int start = w.bar->sliderStart();
        const int from = w.sliderMiddle();
        vtest::mousePress(w.win(), vtest::LeftButton, from, 8);
        // 35 pixels below the 16 pixel high bar still drags; at 41 the slider returns to its start
        // and the value to 30. The button is still down, so coming closer picks up the drag with
        // the original grip.
        vtest::mouseMove(w.win(), from + 30, 16 + 35);
        CHECK(w.bar->sliderStart() == start + 30);
        vtest::mouseMove(w.win(), from + 30, 16 + 41);
        CHECK(w.bar->sliderStart() == start);
        CHECK(w.bar->value() == 30);
        vtest::mouseMove(w.win(), from + 10, 8);
        CHECK(w.bar->sliderStart() == start + 10);
        vtest::mouseRelease(w.win(), vtest::LeftButton, from + 10, 8);
    }
    SUBCASE("the slider stops at the ends of its room")
    {
        vtest::mousePress(w.win(), vtest::LeftButton, grip, 8);
        // 23 + 190 = 213 is 13 pixels past the bar's end, and 23 - 40 = -17 lies before its start.
        // Both are near enough that the slider stops at the end of its room instead of going back
        // to where the drag began.
        vtest::mouseMove(w.win(), grip + 190, 8);
        CHECK(w.bar->sliderStart() == BarWindow::SliderMax);
        CHECK(w.bar->value() == 100);
        vtest::mouseMove(w.win(), grip - 40, 8);
        CHECK(w.bar->sliderStart() == BarWindow::SliderMin);
        CHECK(w.bar->value() == 0);
        vtest::mouseRelease(w.win(), vtest::LeftButton, grip - 40, 8);
    }
}

TEST_CASE("a middle click on a page area puts the slider's middle under the pointer and drags it")
{
    vtest::application();
    BarWindow w;
    vtest::SignalRecorder pressed(w.bar, SIGNAL(sliderPressed()));
    vtest::SignalRecorder valueChanged(w.bar, SIGNAL(valueChanged(int)));
    vtest::mousePress(w.win(), vtest::MiddleButton, 100, 8);
    CHECK(w.bar->draggingSlider());
    // 100 - 7 = 93, which is 77 pixels from the first slider position. The value changes before
    // sliderPressed is sent, so a slot of that signal sees the new value.
    CHECK(w.bar->sliderStart() == 100 - BarWindow::SliderLength / 2);
    CHECK(pressed.count() == 1);
    REQUIRE(valueChanged.count() == 1);
    CHECK(valueChanged.at(0).serial < pressed.at(0).serial);
    // 77 pixels of 153 from the start.
    CHECK(w.bar->value() == 50);
    vtest::mouseMove(w.win(), 120, 8);
    // The pointer went 20 pixels on, and the slider from 93 to 113. That is 97 of 153 pixels, 63.4
    // of 100, hence the 63 below.
    CHECK(w.bar->sliderStart() == 113);
    vtest::mouseRelease(w.win(), vtest::MiddleButton, 120, 8);
    CHECK(w.bar->value() == 63);
}

TEST_CASE("keys move a scroll bar that has the focus, and the wheel scrolls by lines")
{
    vtest::application();
    BarWindow w(Vertical);
    w.bar->setRange(5, 60);
    w.bar->setFocusPolicy(VWidget::StrongFocus);
    w.window.setActiveWindow();
    w.bar->setFocus();
    // Key input depends on the focus, so the table is not worth running without it.
    REQUIRE(vtest::waitUntil([&] { return w.bar->hasFocus(); }));
    vtest::SignalRecorder nextLine(w.bar, SIGNAL(nextLine()));

    struct Case {
        int key, value;
    };
    // The rows build on each other and cannot be reordered. A vertical bar ignores Left and Right,
    // so the value stays as the row before left it.
    const Case keys[] = {{VK_END, 60}, {VK_HOME, 5},  {VK_DOWN, 6},  {VK_RIGHT, 6}, {VK_NEXT, 16},
                         {VK_UP, 15},  {VK_LEFT, 15}, {VK_PRIOR, 5}, {VK_DOWN, 6},  {VK_UP, 5}};
    for (const Case& k : keys) {
        CAPTURE(k.key);
        vtest::keyClick(w.win(), k.key);
        CHECK(w.bar->value() == k.value);
    }
    // Keys change the value without announcing a line step, unlike a click on an arrow.
    CHECK(nextLine.isEmpty());

    // Three lines a notch; a page with Control; small turns add up.
    w.bar->setValue(20);
    vtest::mouseWheel(w.win(), -120, 8, 100);
    CHECK(w.bar->value() == 23);
    vtest::mouseWheel(w.win(), 120, 8, 100, vtest::ControlModifier);
    CHECK(w.bar->value() == 13);
    // Four turns of 30 make up one notch of 120 and so three lines: 13 becomes 16.
    for (int i = 0; i < 4; ++i)
        vtest::mouseWheel(w.win(), -30, 8, 100);
    CHECK(w.bar->value() == 16);
    w.bar->setLineStep(5);
    vtest::mouseWheel(w.win(), -120, 8, 100);
    // Three lines of 5 would be 15, but a notch scrolls no further than a page, which is 10 here.
    CHECK(w.bar->value() == 26);
}

TEST_CASE("the Windows scroll bar draws its parts by colour role")
{
    vtest::application();
    BarWindow w;
    w.bar->setValue(50);
    vtest::Grab grab;
    const int start = w.bar->sliderStart();
    REQUIRE(
        wtest::waitForGrab(w.bar, grab, [&](const vtest::Grab& g) { return g.pixel(start, 0) == wtest::Midlight; }));
    // Raised arrow buttons with enabled arrows, a raised slider, the troughs in a light pattern.
    CHECK(grab.pixel(0, 0) == wtest::Midlight);
    CHECK(grab.pixel(15, 15) == wtest::Shadow);
    CHECK(grab.pixel(199, 15) == wtest::Shadow);
    CHECK(wtest::colours(grab, 2, 2, 12, 12).count(wtest::ButtonText) == 1);
    CHECK(wtest::colours(grab, 186, 2, 12, 12).count(wtest::ButtonText) == 1);
    CHECK(grab.pixel(start + BarWindow::SliderLength - 1, 15) == wtest::Shadow);
    CHECK(grab.pixel(start + 5, 8) == wtest::Button);
    const auto trough = wtest::colours(grab, 20, 0, start - 20, 16);
    CHECK(trough.size() == 2);
    CHECK(trough.count(wtest::Light) == 1);
    CHECK(trough.count(wtest::Background) == 1);

    // A pressed page area is a dark and shadow pattern.
    vtest::mousePress(w.win(), vtest::LeftButton, 30, 8);
    // The press has already moved the slider a page back, so the pattern is measured up to its new
    // start.
    const int pressedStart = w.bar->sliderStart();
    REQUIRE(wtest::waitForGrab(
        w.bar, grab, [](const vtest::Grab& g) { return wtest::colours(g, 20, 0, 4, 16).count(wtest::Shadow) == 1; }));
    const auto active = wtest::colours(grab, 20, 0, pressedStart - 20, 16);
    CHECK(active.size() == 2);
    CHECK(active.count(wtest::Dark) == 1);
    vtest::mouseRelease(w.win(), vtest::LeftButton, 30, 8);

    // An empty range: one pattern from button to button, arrows in the disabled colours.
    w.bar->setRange(4, 4);
    // Exactly two colours between the buttons also means that no slider is drawn, since its face
    // and edges would add more.
    REQUIRE(wtest::waitForGrab(w.bar, grab,
                               [](const vtest::Grab& g) { return wtest::colours(g, 16, 0, 168, 16).size() == 2; }));
    const auto empty = wtest::colours(grab, 16, 0, 168, 16);
    CHECK(empty.count(wtest::Light) == 1);
    CHECK(empty.count(wtest::Background) == 1);
    const auto arrow = wtest::colours(grab, 2, 2, 12, 12);
    CHECK(arrow.count(wtest::ButtonText) == 0);
    CHECK(arrow.count(wtest::Mid) == 1);
}
