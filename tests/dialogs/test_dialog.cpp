// The dialog bases: placement, the modal loop ended from inside, from a nested loop and by deletion, the result,
// the default button and the dialog keys.

#include <vapplication.h>
#include <vdialog.h>
#include <vkeycode.h>
#include <vpushbutton.h>
#include <vsemimodal.h>
#include <vtimer.h>

#include "laterfixture.h"
#include "vsignalrecorder.h"
#include "vtest.h"

#include <doctest.h>

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A dialog that tells whether its key handler accepted each key.
class KeyDialog : public VDialog {
public:
    // Modeless (the false), so the tests show it and send it keys directly instead of running
    // exec.
    explicit KeyDialog(VWidget* parent = nullptr) : VDialog(parent, "keys", false) {}
    std::vector<bool> accepted;

protected:
    void keyPressEvent(VKeyEvent* e) override
    {
        // The base handler must run first: whether the event is accepted is its verdict, and that
        // is what gets recorded. A key that a child widget leaves unhandled and passes up adds an
        // entry here too.
        VDialog::keyPressEvent(e);
        accepted.push_back(e->isAccepted());
    }
};

// Posting queues WM_CLOSE and returns at once, so the dialog's own event loop handles the close
// later, as it would a real click on the title bar.
void closeWithTitleBar(VWidget* w) { PostMessageW(w->winId(), WM_CLOSE, 0, 0); }

} // namespace

TEST_CASE("exec on a modeless dialog warns, shows it and returns 0 at once")
{
    vtest::application();
    VDialog dialog(nullptr, "modeless");
    dialog.resize(120, 80);
    {
        // The braces limit the expected warning to the exec call; the checks after them run
        // without it.
        vtest::ExpectWarning warning("VDialog::exec: Calling this function for a modeless dialog makes no sense");
        CHECK(dialog.exec() == 0);
    }
    CHECK(dialog.isVisible());
    CHECK(dialog.testWFlags(VWidget::FlagTopLevel | VWidget::FlagDialog));
}

TEST_CASE("a dialog is centred over its parent's window within the desktop, unless the program placed it")
{
    vtest::application();
    VWidget window(nullptr, "parent");
    window.setGeometry(200, 150, 400, 300);
    window.show();
    REQUIRE(vtest::waitUntil([&] { return window.isVisible(); }));
    // The dialog's parent is this small child, not the window. The child's middle would be near
    // (235, 185) and the window's is near (400, 300), so the check tells the two apart.
    auto* child = new VWidget(&window, "child");
    child->setGeometry(10, 10, 50, 50);

    VDialog centred(child, "centred");
    centred.resize(160, 100);
    centred.show();
    const VRect w = window.geometry();
    const VPoint middle(w.x() + w.width() / 2, w.y() + w.height() / 2);
    // One pixel of difference is allowed for rounding: a 160 pixel wide dialog at x 320 covers 320
    // to 479, whose whole-number middle is 399, not 400.
    CHECK(vtest::waitUntil([&] {
        const VPoint c = centred.geometry().center();
        return centred.isVisible() && std::abs(c.x() - middle.x()) <= 1 && std::abs(c.y() - middle.y()) <= 1;
    }));

    VDialog placed(&window, "placed");
    // Setting a position before show is what counts as placing the dialog; the one above was
    // merely resized and so was centred.
    placed.setGeometry(30, 40, 150, 90);
    placed.show();
    CHECK(vtest::waitUntil([&] { return placed.isVisible() && placed.geometry() == VRect(30, 40, 150, 90); }));

    // Near the desktop's bottom-right corner the dialog is pushed back inside it.
    const VWidget* desktop = VApplication::desktop();
    // Centred over this window, a 300 by 200 dialog would reach 95 pixels past the right edge (100
    // - 45 - 150 = -95) and 50 past the bottom, so both directions have to be corrected.
    window.setGeometry(desktop->width() - 100, desktop->height() - 80, 90, 60);
    REQUIRE(vtest::waitUntil([&] { return window.geometry().x() > desktop->width() - 200; }));
    VDialog clamped(&window, "clamped");
    clamped.resize(300, 200);
    clamped.show();
    // The client area ends at the desktop's edges.
    CHECK(vtest::waitUntil([&] {
        // right() and bottom() name the last pixel inside the rectangle, hence the - 1.
        return clamped.isVisible() && clamped.geometry().right() == desktop->width() - 1 &&
               clamped.geometry().bottom() == desktop->height() - 1;
    }));
    CHECK(clamped.frameGeometry().x() >= 0);

    // Centred once: the move it made counts as placed by the program.
    clamped.hide();
    // At this smaller size a second centring would shift the dialog far to the right of its
    // clamped place, so an unchanged position shows that none took place.
    clamped.resize(100, 60);
    const VPoint before = clamped.pos();
    clamped.show();
    CHECK(clamped.pos() == before);
}

TEST_CASE("a modal dialog ends its loop with the result given from inside, by Escape or by closing")
{
    vtest::application();
    struct Case {
        const char* name;
        std::function<void(VDialog&)> end;
        int result;
    };
    // 7 differs from accept's 1 and from the 0 of Escape and closing, so it shows that done passes
    // its argument through.
    const Case cases[] = {
        {"accept", [](VDialog& d) { d.accept(); }, 1},
        {"done", [](VDialog& d) { d.done(7); }, 7},
        {"Escape", [](VDialog& d) { vtest::keyClick(d.winId(), VK_ESCAPE); }, 0},
        {"title bar", [](VDialog& d) { closeWithTitleBar(&d); }, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        VDialog dialog(nullptr, "modal", true);
        dialog.resize(150, 80);
        // The timer has to be set up before exec, which blocks until the dialog ends; the function
        // then runs inside the modal loop. It may hold references because the dialog and the case
        // outlive it.
        Later later(50, [&] {
            if (dialog.isVisible())
                c.end(dialog);
        });
        CHECK(dialog.exec() == c.result);
        CHECK(!dialog.isVisible());
        CHECK(dialog.result() == c.result);
    }
}

TEST_CASE("a dialog hidden while a dialog above it runs ends only once that one has returned")
{
    vtest::application();
    VDialog outer(nullptr, "outer", true);
    outer.resize(200, 120);
    VDialog inner(nullptr, "inner", true);
    inner.resize(120, 60);
    std::vector<const char*> order;
    bool innerStillRunning = false;
    // Timeline: at about 30 ms this runs inside outer's loop and starts inner's; at 60 outer is
    // accepted, but its exec cannot return while inner's loop is above it on the stack; at 180
    // inner is found still visible and ended with 2. Then outer returns 1.
    Later start(30, [&] {
        // Both timers are locals of this function and stay alive because inner.exec() blocks
        // below; made after it, they would come too late to end it.
        Later hideOuter(30, [&] { outer.accept(); });
        Later checkInner(150, [&] {
            // Read before done, which hides the dialog.
            innerStillRunning = inner.isVisible();
            inner.done(2);
        });
        order.push_back("inner starts");
        CHECK(inner.exec() == 2);
        order.push_back("inner returned");
    });
    CHECK(outer.exec() == 1);
    order.push_back("outer returned");
    CHECK(innerStillRunning);
    CHECK(order == std::vector<const char*>{"inner starts", "inner returned", "outer returned"});
}

TEST_CASE("deleting a visible modal dialog ends exec with 0")
{
    vtest::application();
    // On the heap, because it is deleted from inside its own exec. Afterwards the pointer dangles,
    // so the returned value is all that can be checked, not result() or visibility.
    auto* dialog = new VDialog(nullptr, "doomed", true);
    dialog->resize(120, 60);
    Later later(50, [&] { delete dialog; });
    CHECK(dialog->exec() == 0);
}

TEST_CASE("Return clicks the enabled default button; the keys go through only without modifiers")
{
    vtest::application();
    KeyDialog dialog;
    auto* first = new VPushButton("First", &dialog, "first");
    first->setGeometry(10, 10, 80, 25);
    auto* second = new VPushButton("Second", &dialog, "second");
    second->setGeometry(100, 10, 80, 25);
    dialog.resize(200, 60);
    // The second button is chosen so that a click shows the default setting at work, not the order
    // of creation.
    second->setDefault(true);
    vtest::SignalRecorder clicked(second, SIGNAL(clicked()));
    dialog.show();
    dialog.setActiveWindow();
    REQUIRE(vtest::waitUntil([&] { return dialog.isActiveWindow(); }));

    vtest::keyClick(dialog.winId(), VK_RETURN);
    CHECK(clicked.count() == 1);
    second->setEnabled(false);
    dialog.accepted.clear();
    vtest::keyClick(dialog.winId(), VK_RETURN);
    CHECK(clicked.count() == 1);
    // With the default button disabled, Return is still accepted by the dialog but clicks nothing.
    CHECK(dialog.accepted == std::vector<bool>{true});

    dialog.accepted.clear();
    // Enabled again, so that Control is the one reason left for the click not to happen.
    second->setEnabled(true);
    vtest::keyClick(dialog.winId(), VK_RETURN, vtest::ControlModifier);
    CHECK(clicked.count() == 1);
    CHECK(dialog.accepted == std::vector<bool>{false});
}

TEST_CASE("arrow keys move the focus between buttons, but not away from a widget with strong focus")
{
    vtest::application();
    KeyDialog dialog;
    auto* a = new VPushButton("A", &dialog, "a");
    a->setGeometry(10, 10, 60, 25);
    a->setFocusPolicy(VWidget::TabFocus);
    auto* b = new VPushButton("B", &dialog, "b");
    b->setGeometry(80, 10, 60, 25);
    b->setFocusPolicy(VWidget::TabFocus);
    auto* field = new VWidget(&dialog, "field");
    field->setGeometry(10, 40, 100, 20);
    field->setFocusPolicy(VWidget::StrongFocus);
    dialog.resize(160, 70);
    dialog.show();
    dialog.setActiveWindow();
    REQUIRE(vtest::waitUntil([&] { return dialog.isActiveWindow(); }));
    a->setFocus();
    REQUIRE(a->hasFocus());
    vtest::keyClick(a->winId(), VK_RIGHT);
    CHECK(b->hasFocus());
    // Up steps back to A although the buttons stand side by side: the arrows follow the order of
    // the widgets, not their direction on screen.
    vtest::keyClick(b->winId(), VK_UP);
    CHECK(a->hasFocus());

    field->setFocus();
    REQUIRE(field->hasFocus());
    dialog.accepted.clear();
    vtest::keyClick(field->winId(), VK_DOWN);
    CHECK(field->hasFocus());
    // The single entry shows that the key did travel from the field up to the dialog, which left
    // it unaccepted and the focus alone.
    CHECK(dialog.accepted == std::vector<bool>{false});
}

TEST_CASE("the first default button stays the dialog's main one and gets its state back")
{
    vtest::application();
    VDialog dialog;
    auto* main = new VPushButton("Main", &dialog, "main");
    auto* other = new VPushButton("Other", &dialog, "other");
    // The first button made default also becomes the one the dialog falls back to.
    main->setDefault(true);
    CHECK(main->isDefault());
    other->setDefault(true);
    CHECK(other->isDefault());
    CHECK(!main->isDefault());
    // Null means no button claims the default any more, so it returns to the first one;
    // hideDefault below takes it from that one as well.
    dialog.setDefaultButton(nullptr);
    CHECK(main->isDefault());
    CHECK(!other->isDefault());
    dialog.hideDefault();
    CHECK(!main->isDefault());
}

TEST_CASE("a semi-modal window centres itself over its parent without a loop, once")
{
    vtest::application();
    VWidget window(nullptr, "parent");
    window.setGeometry(200, 150, 400, 300);
    window.show();
    REQUIRE(vtest::waitUntil([&] { return window.isVisible(); }));
    VSemiModal progress(&window, "progress", true, VWidget::FlagTopLevel);
    progress.resize(160, 60); // wide enough for the window manager's least width
    progress.show();          // returns at once
    const VPoint origin = window.mapToGlobal(VPoint(0, 0));
    // Half the parent's size minus half the window's own: with the parent's client area at (200,
    // 150) this gives (320, 270). All the halves are whole numbers, so the comparison can be
    // exact.
    const VPoint expected(origin.x() + 200 - 80, origin.y() + 150 - 30);
    CHECK(vtest::waitUntil([&] { return progress.isVisible() && progress.pos() == expected; }));
}
