/*
 * Pins down the values and defaults of the event classes, then the delivery of posted events. Most
 * cases build an event on the stack and read it back, with no receiver or loop involved. The last
 * one posts heap events to a Counter, flushes the queue by hand and looks at which types came
 * through. The focus reason is static state of VFocusEvent, so its case relies on finding Other at
 * the start and sets Other again at the end.
 */
#include <doctest.h>
#include <kernel/application/vapplication_p.h>
#include <vevent.h>
#include <vobject.h>
#include <vtest.h>

#include <vector>

namespace {

// Keeps the type of each event it receives, in order of arrival, so a test can tell which events
// came and not just how many. It reports them as handled without calling VObject::event.
class Counter : public VObject {
public:
    std::vector<int> types;
    bool event(VEvent* event) override
    {
        types.push_back(event->type());
        return true;
    }
};

} // namespace

TEST_CASE("event type numbers")
{
    // The expected values are written out as literals, so renumbering an enumerator fails here
    // even if all users of the name still compile.
    const int types[][2] = {
        {VEvent::Timer, 1},
        {VEvent::MouseButtonPress, 2},
        {VEvent::MouseButtonRelease, 3},
        {VEvent::MouseButtonDblClick, 4},
        {VEvent::MouseMove, 5},
        {VEvent::KeyPress, 6},
        {VEvent::KeyRelease, 7},
        {VEvent::FocusIn, 8},
        {VEvent::FocusOut, 9},
        {VEvent::Enter, 10},
        {VEvent::Leave, 11},
        {VEvent::Paint, 12},
        {VEvent::Move, 13},
        {VEvent::Resize, 14},
        {VEvent::Show, 17},
        {VEvent::Hide, 18},
        {VEvent::Close, 19},
        {VEvent::Reparent, 21},
        {VEvent::ShowMinimized, 22},
        {VEvent::ShowNormal, 23},
        {VEvent::WindowActivate, 24},
        {VEvent::WindowDeactivate, 25},
        {VEvent::Accel, 30},
        {VEvent::Wheel, 31},
        {VEvent::CaptionChange, 33},
        {VEvent::IconChange, 34},
        {VEvent::FontChange, 35},
        {VEvent::ApplicationFontChange, 36},
        {VEvent::PaletteChange, 37},
        {VEvent::ApplicationPaletteChange, 38},
        {VEvent::Clipboard, 40},
        {VEvent::DragEnter, 60},
        {VEvent::DragMove, 61},
        {VEvent::DragLeave, 62},
        {VEvent::Drop, 63},
        {VEvent::DragResponse, 64},
        {VEvent::ChildInserted, 70},
        {VEvent::ChildRemoved, 71},
        {VEvent::LayoutHint, 72},
        {VEvent::User, 1000},
    };
    for (const auto& type : types)
        CHECK(type[0] == type[1]);
    // 63 is binary 111111: together the six flags fill the low six bits and set none above them.
    CHECK((LeftButton | RightButton | MidButton | ShiftButton | ControlButton | AltButton) == 63);
}

TEST_CASE("key and wheel events start accepted, close events refused, and each can change its mind")
{
    VKeyEvent key(VEvent::KeyPress, 'A', 'a', NoButton, VString("a"));
    CHECK(key.isAccepted());
    key.ignore();
    CHECK_FALSE(key.isAccepted());
    VWheelEvent wheel(VPoint(1, 2), 120, ShiftButton);
    CHECK(wheel.isAccepted());
    CHECK(wheel.delta() == 120);
    wheel.ignore();
    CHECK_FALSE(wheel.isAccepted());
    VCloseEvent close;
    CHECK_FALSE(close.isAccepted());
    close.accept();
    CHECK(close.isAccepted());
}

TEST_CASE("a key event's state after the key toggles the key's own modifier")
{
    struct Case {
        int key;
        int state;
        int after;
    };
    // Each row is a key press. With 0x1021 and AltButton held, ControlButton is added and
    // AltButton stays; with 0x1023 the held AltButton is removed. 'A' is no modifier, so its state
    // passes through unchanged.
    const Case cases[] = {
        {0x1020, NoButton, ShiftButton},
        {0x1020, ShiftButton, NoButton},
        {0x1021, AltButton, AltButton | ControlButton},
        {0x1023, AltButton, NoButton},
        {'A', ShiftButton, ShiftButton},
    };
    for (const Case& c : cases) {
        VKeyEvent event(VEvent::KeyPress, c.key, 0, c.state);
        CHECK(event.stateAfterKey() == c.after);
    }
}

TEST_CASE("a mouse event keeps its button apart from the state held before it; a paint event its region's bounds")
{
    // LeftButton must not show up in state(), which holds only what was down before the press.
    VMouseEvent press(VEvent::MouseButtonPress, VPoint(4, 5), LeftButton, ShiftButton);
    CHECK(press.button() == LeftButton);
    CHECK(press.state() == ShiftButton);
    CHECK(press.pos() == VPoint(4, 5));
    VPaintEvent paint(VRegion(VRect(2, 3, 10, 20)), false);
    CHECK(paint.rect() == VRect(2, 3, 10, 20));
    CHECK_FALSE(paint.erased());
}

TEST_CASE("the focus reason remembers one level")
{
    CHECK(VFocusEvent::reason() == VFocusEvent::Other);
    VFocusEvent::setReason(VFocusEvent::Popup);
    CHECK(VFocusEvent::reason() == VFocusEvent::Popup);
    VFocusEvent::resetReason();
    CHECK(VFocusEvent::reason() == VFocusEvent::Other);
    // Mouse saves Other, then Tab saves Mouse over it. The first reset returns to Mouse and the
    // second stays there; a full stack would have gone back to Other.
    VFocusEvent::setReason(VFocusEvent::Mouse);
    VFocusEvent::setReason(VFocusEvent::Tab);
    VFocusEvent::resetReason();
    VFocusEvent::resetReason(); // only one level is remembered
    CHECK(VFocusEvent::reason() == VFocusEvent::Mouse);
    VFocusEvent::setReason(VFocusEvent::Other);
}

TEST_CASE("a posted event deleted before delivery is not delivered, and a null receiver is refused")
{
    Counter receiver;
    VEvent* gone = new VEvent(VEvent::User);
    velto_post_event(&receiver, gone);
    // A different type from the deleted event's, so the record shows which of the two survived.
    velto_post_event(&receiver, new VEvent(VEvent::User + 1));
    delete gone;
    velto_send_posted_events();
    CHECK(receiver.types == std::vector<int>{VEvent::User + 1});
    vtest::ExpectWarning warning("VApplication::postEvent: Unexpected null receiver");
    velto_post_event(nullptr, new VEvent(VEvent::User));
}
