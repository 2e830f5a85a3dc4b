/*
 * Runs steps of a menu test from a zero-delay timer, so they execute inside whichever event loop
 * turns next, and sends mouse input to widgets after letting go of held buttons.
 */
#include "menufixture.h"

#include <vtimer.h>

namespace menu_test {

void Step::later(std::function<void()> what)
{
    // A second call before the timer fires replaces the action; both timers then run the newer
    // one.
    action = std::move(what);
    VTimer::singleShot(0, this, SLOT(run()));
}

void Step::run()
{
    ++calls;
    if (action)
        action();
}

void Step::runWith(int) { run(); }

void releaseHeldButtons()
{
    if (VApplication::activePopupWidget())
        return;
    VWidget scratch(nullptr, "button release target");
    for (const vtest::MouseButton button : {vtest::LeftButton, vtest::RightButton, vtest::MiddleButton})
        vtest::mouseRelease(scratch.winId(), button, -1, -1);
}

void click(VWidget* widget, const VPoint& pos)
{
    releaseHeldButtons();
    vtest::mouseClick(widget->winId(), vtest::LeftButton, pos.x(), pos.y());
}

void moveTo(VWidget* widget, const VPoint& pos)
{
    releaseHeldButtons();
    // Nine moves from x + 8 down to x + 0, one pixel apart, so the last one lands exactly on pos.
    for (int i = 8; i >= 0; --i)
        vtest::mouseMove(widget->winId(), pos.x() + i, pos.y());
}

// clang-format off
V_META_OBJECT(Step,
    V_SLOT(run, ()),
    V_SLOT(runWith, (int)))
// clang-format on

} // namespace menu_test
