/*
 * Drives push buttons, tool buttons and button groups with mouse and key input and checks the
 * signals, states, focus, sizes and pixels that result. Log turns signals into strings in the
 * order they arrive, so a case can compare a whole sequence, and its hook lets a case act from
 * inside a signal. Button and Tool count their paintings, so a case can wait for a repaint before
 * it grabs pixels, and the distinct palette tells which colour role a pixel was drawn with. Cases
 * that open a menu arm a Later timer before the press, since the menu's loop holds control until
 * the menu is hidden.
 */
#include <vaccel.h>
#include <vdrawutil.h>
#include <vfontmetrics.h>
#include <vapplication.h>
#include <vbuttongroup.h>
#include <viconset.h>
#include <vkeycode.h>
#include <vmainwindow.h>
#include <vlabel.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vpixmap.h>
#include <vpopupmenu.h>
#include <vpushbutton.h>
#include <vsizepolicy.h>
#include <vstyle.h>
#include <vtimer.h>
#include <vtoolbar.h>
#include <vtoolbutton.h>

#include "radiobutton.h"
#include "vtest.h"

#include <doctest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

namespace {

// Distinct colours for every role the buttons draw with.
constexpr VRgb Fg = 0x101080, Btn = 0x30c030, Lt = 0xf8f0e0, Mlt = 0xd0d0f0, Dk = 0x806000, Md = 0xa0a0a0,
               Shd = 0x400040, Bg = 0x2080c0, BtnText = 0x800000;

// The same colour group is passed for all three of the palette's groups, so the pixel checks do
// not depend on which of them a widget draws with.
VPalette distinctPalette()
{
    VColorGroup g;
    const auto set = [&](VColorGroup::ColorRole role, VRgb rgb) { g.setColor(role, VColor(rgb, 0xffffffff)); };
    set(VColorGroup::Foreground, Fg);
    set(VColorGroup::Button, Btn);
    set(VColorGroup::Light, Lt);
    set(VColorGroup::Midlight, Mlt);
    set(VColorGroup::Dark, Dk);
    set(VColorGroup::Mid, Md);
    set(VColorGroup::Shadow, Shd);
    set(VColorGroup::Background, Bg);
    set(VColorGroup::ButtonText, BtnText);
    return VPalette(g, g, g);
}

// Records the signals of buttons and groups in the order they come.
class Log : public VObject {
    V_OBJECT(Log, VObject)
public:
    std::vector<std::string> entries;
    // Optional hook, called from inside the signal that made the entry. It may delete the sender.
    std::function<void(const std::string&)> onEntry;

    // The entries carry no sender, so a log that watches several buttons cannot tell them apart.
    void watch(const VButton* b)
    {
        connect(b, SIGNAL(pressed()), this, SLOT(pressed()));
        connect(b, SIGNAL(released()), this, SLOT(released()));
        connect(b, SIGNAL(clicked()), this, SLOT(clicked()));
        connect(b, SIGNAL(toggled(bool)), this, SLOT(toggled(bool)));
        connect(b, SIGNAL(stateChanged(int)), this, SLOT(stateChanged(int)));
    }
    // Group entries carry the id, as in "clicked(2)", and so differ from a button's plain
    // "clicked".
    void watch(const VButtonGroup* g)
    {
        connect(g, SIGNAL(pressed(int)), this, SLOT(groupPressed(int)));
        connect(g, SIGNAL(released(int)), this, SLOT(groupReleased(int)));
        connect(g, SIGNAL(clicked(int)), this, SLOT(groupClicked(int)));
    }
    // Compares whole strings: counting "clicked" does not include "clicked(2)".
    int count(const std::string& entry) const { return int(std::count(entries.begin(), entries.end(), entry)); }

    void pressed() { add("pressed"); }
    void released() { add("released"); }
    void clicked() { add("clicked"); }
    void toggled(bool on) { add(on ? "toggled(true)" : "toggled(false)"); }
    void stateChanged(int state) { add("stateChanged(" + std::to_string(state) + ")"); }
    void groupPressed(int id) { add("pressed(" + std::to_string(id) + ")"); }
    void groupReleased(int id) { add("released(" + std::to_string(id) + ")"); }
    void groupClicked(int id) { add("clicked(" + std::to_string(id) + ")"); }

private:
    void add(const std::string& entry)
    {
        // Stored before the hook runs, so the entry that made a hook delete the button is itself
        // in the log.
        entries.push_back(entry);
        if (onEntry)
            onEntry(entry);
    }
};

using Entries = std::vector<std::string>;

// A push button whose toggle type and state a test may set directly, and that counts its paintings.
class Button : public VPushButton {
public:
    explicit Button(const VString& text, VWidget* parent = nullptr, const char* name = nullptr)
        : VPushButton(text, parent, name)
    {}
    using VButton::setState;
    using VButton::setToggleType;
    // Cases remember this number, cause a change and wait until it has grown, which shows that the
    // pixels they grab come from a later painting.
    int paints = 0;

protected:
    void drawButton(VPainter* p) override
    {
        ++paints;
        VPushButton::drawButton(p);
    }
};

// A top-level window in the distinct palette, shown.
struct Window {
    VWidget widget;
    Window()
    {
        widget.setPalette(distinctPalette());
        widget.setGeometry(60, 60, 420, 160);
    }
    // The window manager may place the window after it shows, which moves every popup opened from it: this
    // returns once the window stands where it was asked to.
    void show()
    {
        // Read before show(), because the geometry may be different afterwards.
        const VRect asked = widget.geometry();
        widget.show();
        CHECK(vtest::waitUntil(
            [&] { return widget.isVisible() && widget.geometry() == asked && vtest::shownOnScreen(widget.winId()); }));
        // Handles what is still queued once the window has settled, so that it does not mix with
        // the input a case sends next.
        vtest::processEvents();
    }
};

HWND hwnd(const VWidget* w) { return w->winId(); }

void holdFor(int ms)
{
    // A negative wait: nothing is expected to happen meanwhile, events keep flowing.
    vtest::waitUntil([] { return false; }, ms);
}

} // namespace

// clang-format off
V_META_OBJECT(Log,
    V_SLOT(pressed, ()),
    V_SLOT(released, ()),
    V_SLOT(clicked, ()),
    V_SLOT(toggled, (bool)),
    V_SLOT(stateChanged, (int)),
    V_SLOT(groupPressed, (int)),
    V_SLOT(groupReleased, (int)),
    V_SLOT(groupClicked, (int)))
// clang-format on

TEST_CASE("the mouse presses, releases and clicks a button")
{
    vtest::application();
    Window window;
    Button* b = new Button("Press", &window.widget);
    b->setGeometry(10, 10, 80, 24);
    window.show();
    Log log;
    log.watch(b);

    SUBCASE("out and back in before the release clicks it")
    {
        vtest::mousePress(hwnd(b), vtest::LeftButton, 10, 10);
        CHECK(b->isDown());
        // x = 200 lies outside the button, which is 80 wide. Leaving it with the mouse button held
        // raises the button and sends released(); coming back sends pressed() again. That gives
        // two pairs in the log, and the click follows the second one only.
        vtest::mouseMove(hwnd(b), 200, 10);
        CHECK_FALSE(b->isDown());
        vtest::mouseMove(hwnd(b), 20, 12);
        vtest::mouseRelease(hwnd(b), vtest::LeftButton, 20, 12);
        CHECK(log.entries == Entries{"pressed", "released", "pressed", "released", "clicked"});
        CHECK_FALSE(b->isDown());
    }
    SUBCASE("a release outside releases twice and does not click or toggle")
    {
        // Made a toggle button so that the case can also show that the state stays off.
        b->setToggleButton(true);
        vtest::mousePress(hwnd(b), vtest::LeftButton, 10, 10);
        vtest::mouseMove(hwnd(b), 200, 10);
        vtest::mouseRelease(hwnd(b), vtest::LeftButton, 200, 10);
        // The first "released" comes from moving out, the second from letting go of the mouse
        // button while the widget is already up.
        CHECK(log.entries == Entries{"pressed", "released", "released"});
        CHECK_FALSE(b->isOn());
    }
    SUBCASE("the right button does nothing")
    {
        vtest::mouseClick(hwnd(b), vtest::RightButton, 10, 10);
        CHECK(log.entries.empty());
    }
}

TEST_CASE("clicks step toggle and tristate buttons through their states")
{
    vtest::application();
    Window window;
    Button* b = new Button("Toggle", &window.widget);
    b->setGeometry(10, 10, 80, 24);
    window.show();
    Log log;
    log.watch(b);

    SUBCASE("toggle")
    {
        b->setToggleButton(true);
        vtest::mouseClick(hwnd(b), vtest::LeftButton, 5, 5);
        CHECK(b->isOn());
        vtest::mouseClick(hwnd(b), vtest::LeftButton, 5, 5);
        // The state changes between press and release signals: toggled() and stateChanged() come
        // after pressed() and before released() and clicked(). On is reported as 2 and Off as 0.
        CHECK(log.entries == Entries{"pressed", "toggled(true)", "stateChanged(2)", "released", "clicked", "pressed",
                                     "toggled(false)", "stateChanged(0)", "released", "clicked"});
    }
    SUBCASE("tristate")
    {
        b->setToggleType(VButton::Tristate);
        std::vector<int> states;
        for (int i = 0; i < 3; ++i) {
            vtest::mouseClick(hwnd(b), vtest::LeftButton, 5, 5);
            states.push_back(b->toggleState());
        }
        // From Off the clicks go to NoChange, then On, then back to Off.
        CHECK(states == std::vector<int>{VButton::NoChange, VButton::On, VButton::Off});
        CHECK(log.count("toggled(true)") == 1);
        CHECK(log.count("toggled(false)") == 1);
        // Entry 0 is "pressed", so toggled(true) belongs to the first click, from Off to NoChange.
        // The step from NoChange to On sends stateChanged() alone, which is why three changes of
        // state give only two toggled() signals.
        CHECK(log.entries[1] == "toggled(true)");
        CHECK(log.count("stateChanged(1)") + log.count("stateChanged(2)") + log.count("stateChanged(0)") == 3);

        // Made a two-state button while unchanged, it switches on; it was not off, so nothing toggles.
        b->setToggleType(VButton::Tristate);
        // Sets the state directly, and the log is cleared after it, so that only the signals of
        // the change of type are compared.
        b->setState(VButton::NoChange);
        log.entries.clear();
        b->setToggleType(VButton::Toggle);
        CHECK(b->toggleState() == VButton::On);
        CHECK(log.entries == Entries{"stateChanged(2)"});
    }
    SUBCASE("a single-shot button cannot be switched")
    {
        const vtest::ExpectWarning warning(
            "VButton::setState() / setOn: (unnamed) Only toggle buttons may be switched");
        b->setState(VButton::On);
        CHECK_FALSE(b->isOn());
        CHECK(log.entries.empty());
        // setOn on a single-shot push button is quietly nothing.
        b->setOn(true);
        CHECK_FALSE(b->isOn());
    }
}

TEST_CASE("a held auto-repeat button clicks after 300 ms and then every 100 ms")
{
    vtest::application();
    Window window;
    Button* b = new Button("Repeat", &window.widget);
    b->setGeometry(10, 10, 80, 24);
    b->setAutoRepeat(true);
    window.show();
    Log log;
    log.watch(b);

    // Taken before the press, so the time measured includes the whole first delay.
    const DWORD start = GetTickCount();
    vtest::mousePress(hwnd(b), vtest::LeftButton, 5, 5);
    CHECK(log.entries == Entries{"pressed"});
    CHECK(vtest::waitUntil([&] { return log.count("clicked") >= 1; }));
    // Below the nominal 300 ms, because GetTickCount() advances in steps of about 10 to 16 ms and
    // the difference can come out short.
    CHECK(GetTickCount() - start >= 250);
    CHECK(vtest::waitUntil([&] { return log.count("clicked") >= 3; }));
    vtest::mouseRelease(hwnd(b), vtest::LeftButton, 5, 5);
    // One of the clicks belongs to the final release; the others came from the timer. With 4
    // clicks in all, repeats is 3.
    const int repeats = log.count("clicked") - 1;
    // How many repeats fit in depends on timing, so the expected list is built from the number
    // seen. For 3 repeats it is "pressed", three times "released", "clicked", "pressed", and then
    // "released", "clicked": 12 entries.
    Entries expected{"pressed"};
    for (int i = 0; i < repeats; ++i)
        expected.insert(expected.end(), {"released", "clicked", "pressed"});
    expected.insert(expected.end(), {"released", "clicked"});
    CHECK(log.entries == expected);
    CHECK_FALSE(b->isOn());

    // Released, the timer stops: nothing more comes.
    const std::size_t seen = log.entries.size();
    // Longer than two repeat intervals of 100 ms, so a timer still running would add entries.
    holdFor(250);
    CHECK(log.entries.size() == seen);
}

TEST_CASE("a slot that deletes the button ends the button's input handling")
{
    vtest::application();
    Window window;
    window.show();
    // One way of giving input, and the entry at which the button is deleted during it. expected
    // ends with that entry: a further one would be a signal sent after the button had gone.
    struct Case {
        const char* name;
        const char* deleteOn;
        std::function<void(Button*)> drive;
        Entries expected;
    };
    const std::vector<Case> cases = {
        {"mouse release",
         "released",
         [](Button* b) { vtest::mouseClick(hwnd(b), vtest::LeftButton, 5, 5); },
         {"pressed", "released"}},
        {"toggle on click",
         "toggled(true)",
         [](Button* b) {
             // Deleted in toggled(true), so the stateChanged(), released() and clicked() that a
             // full click would send must not appear.
             b->setToggleButton(true);
             vtest::mouseClick(hwnd(b), vtest::LeftButton, 5, 5);
         },
         {"pressed", "toggled(true)"}},
        {"auto-repeat",
         "clicked",
         [](Button* b) {
             // No release is sent. The repeat timer produces the first released() and clicked(),
             // and without the button there is no pressed() to follow them.
             b->setAutoRepeat(true);
             vtest::mousePress(hwnd(b), vtest::LeftButton, 5, 5);
         },
         {"pressed", "released", "clicked"}},
        {"animated click", "released", [](Button* b) { b->animateClick(); }, {"pressed", "released"}},
        {"space",
         "released",
         [](Button* b) {
             // The button needs the focus for its keys. The expected list has no "pressed",
             // because the space key presses without that signal.
             b->setFocus();
             vtest::keyClick(hwnd(b), VK_SPACE);
         },
         {"released"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Button* b = new Button("Doomed", &window.widget);
        b->setGeometry(10, 10, 80, 24);
        b->show();
        // The window is already on the screen, so the new child is shown on its own and input
        // waits until it is visible.
        vtest::waitUntil([&] { return b->isVisible(); });
        Log log;
        log.watch(b);
        // Keeps the hook from deleting twice. The pointer b still has its old value after the
        // deletion and must not be used again in this round.
        bool deleted = false;
        log.onEntry = [&](const std::string& entry) {
            if (entry == c.deleteOn && !deleted) {
                deleted = true;
                delete b;
            }
        };
        c.drive(b);
        // The auto-repeat and the animated click go on from a timer after drive() has returned, so
        // the deletion may still be to come.
        CHECK(vtest::waitUntil([&] { return deleted; }));
        // Longer than the 100 ms repeat interval, which gives a timer left behind by the deleted
        // button the time to show itself in the log.
        holdFor(150);
        CHECK(log.entries == c.expected);
    }
}

TEST_CASE("keys press and click a focused button")
{
    vtest::application();
    Window window;
    Button* b = new Button("Keys", &window.widget);
    b->setGeometry(10, 10, 80, 24);
    window.show();
    window.widget.setActiveWindow();
    // The key messages are sent to the button's window, but the case starts only once the button
    // also has the toolkit's focus.
    b->setFocus();
    CHECK(vtest::waitUntil([&] { return b->hasFocus(); }));
    Log log;
    log.watch(b);

    SUBCASE("space clicks on release, without a press")
    {
        vtest::keyPress(hwnd(b), VK_SPACE);
        // The button looks pressed, yet no signal is sent until the key comes up.
        CHECK(b->isDown());
        CHECK(log.entries.empty());
        vtest::keyRelease(hwnd(b), VK_SPACE);
        CHECK(log.entries == Entries{"released", "clicked"});
        CHECK_FALSE(b->isDown());
    }
    SUBCASE("escape takes back a space press")
    {
        vtest::keyPress(hwnd(b), VK_SPACE);
        // Escape raises the button without a signal. The space release that follows finds it up
        // and must not click.
        vtest::keyClick(hwnd(b), VK_ESCAPE);
        CHECK_FALSE(b->isDown());
        vtest::keyRelease(hwnd(b), VK_SPACE);
        CHECK(log.entries.empty());
    }
    SUBCASE("return clicks a push button only")
    {
        vtest::keyClick(hwnd(b), VK_RETURN);
        // Return clicks at once, with neither pressed() nor released() around it.
        CHECK(log.entries == Entries{"clicked"});
    }
    SUBCASE("the arrow keys move the focus along the tab order")
    {
        // Made after b, so it follows b in the tab order.
        Button* next = new Button("Next", &window.widget);
        next->setGeometry(100, 10, 80, 24);
        next->show();
        vtest::keyClick(hwnd(b), VK_RIGHT);
        CHECK(vtest::waitUntil([&] { return next->hasFocus(); }));
        // Up leads back to b although the two stand side by side: the arrow keys follow the tab
        // order here, not the positions.
        vtest::keyClick(hwnd(next), VK_UP);
        CHECK(vtest::waitUntil([&] { return b->hasFocus(); }));
    }
}

TEST_CASE("the label's '&' letter is an accelerator that clicks the button with an animation")
{
    vtest::application();
    Window window;
    Button* b = new Button("Plain", &window.widget);
    b->setGeometry(10, 10, 80, 24);
    window.show();
    window.widget.setActiveWindow();
    CHECK(b->accel() == 0);
    b->setText("&Open");
    // The key is compared with what VAccel itself reads from the text, and the next check makes
    // sure that it includes Alt.
    CHECK(b->accel() == VAccel::shortcutKey("&Open"));
    CHECK((b->accel() & AccelAlt) != 0);
    Log log;
    log.watch(b);

    const DWORD start = GetTickCount();
    // Sent to the window and not to the button, as the accelerator must work without the button
    // having the focus.
    vtest::keyClick(hwnd(&window.widget), 'O', vtest::AltModifier);
    // Only the first half has happened when the key call returns. The release and the click come
    // later from the event loop, hence the wait below.
    CHECK(log.entries == Entries{"pressed"});
    CHECK(b->isDown());
    CHECK(vtest::waitUntil([&] { return log.entries.size() == 3; }));
    // A lower limit: it shows that the button stayed down long enough to be seen, not how long the
    // animation lasts.
    CHECK(GetTickCount() - start >= 80);
    CHECK(log.entries == Entries{"pressed", "released", "clicked"});
    CHECK_FALSE(b->isDown());

    // A pixmap label has no accelerator.
    VPixmap pm(8, 8);
    pm.fill(VColor(Fg, 0xffffffff));
    b->setPixmap(pm);
    // The pixmap takes the text's place, and the accelerator goes with the text "&Open" that it
    // came from.
    CHECK(b->text().isNull());
    CHECK(b->accel() == 0);
}

TEST_CASE("a push button is drawn by the Windows style, buffered or not")
{
    vtest::application();
    // The same pixels are expected of a narrow and a wide button; positions on the right are
    // therefore worked out from width.
    for (const int width : {80, 320}) {
        CAPTURE(width);
        Window window;
        window.widget.resize(width + 40, 60);
        // Without a label nothing is drawn over the places where the pixels are read.
        Button* b = new Button("", &window.widget);
        b->setGeometry(10, 10, width, 24);
        window.show();
        CHECK(vtest::waitUntil([&] { return b->paints > 0; }));
        vtest::processEvents();

        vtest::Grab up = vtest::grabWindow(hwnd(b));
        REQUIRE_FALSE(up.isNull());
        // Raised look: light on the outer top and left, shadow on the outer bottom and right, and
        // dark just inside that shadow. The button is 24 high, so row 23 is its last and row 22
        // the inner line.
        CHECK(up.pixel(0, 0) == Lt);
        CHECK(up.pixel(width - 1, 23) == Shd);
        CHECK(up.pixel(1, 1) == Btn);
        CHECK(up.pixel(width - 2, 22) == Dk);
        CHECK(up.pixel(width / 2, 3) == Btn);

        // Remembered before the press, so that the wait cannot be met by an earlier painting.
        const int before = b->paints;
        vtest::mousePress(hwnd(b), vtest::LeftButton, 5, 5);
        CHECK(vtest::waitUntil([&] { return b->paints > before; }));
        vtest::processEvents();
        vtest::Grab down = vtest::grabWindow(hwnd(b));
        // Pressed look: the outer colours have changed places, and the dark line now lies inside
        // the top left corner.
        CHECK(down.pixel(0, 0) == Shd);
        CHECK(down.pixel(width - 1, 23) == Lt);
        CHECK(down.pixel(1, 1) == Dk);
        vtest::mouseRelease(hwnd(b), vtest::LeftButton, 5, 5);
    }
}

TEST_CASE("a switched-on toggle push button shows the checked pattern")
{
    vtest::application();
    Window window;
    Button* b = new Button("", &window.widget);
    b->setGeometry(10, 10, 80, 24);
    b->setToggleButton(true);
    // Switched on before the window shows, so even the first painting has the checked look.
    b->setOn(true);
    window.show();
    CHECK(vtest::waitUntil([&] { return b->paints > 0; }));
    vtest::processEvents();
    const vtest::Grab on = vtest::grabWindow(hwnd(b));
    CHECK(on.pixel(0, 0) == Shd);
    // The light pattern alternates with the background inside the bevel.
    const unsigned a = on.pixel(10, 6);
    const unsigned c = on.pixel(11, 6);
    CHECK(a != c);
    // Which of the two neighbouring pixels is the light one depends on where the pattern starts,
    // so either will do.
    CHECK((a == Lt || c == Lt));
}

TEST_CASE("a push button's size hint")
{
    vtest::application();
    VWidget host;
    Button b("", &host);
    const VFontMetrics fm = b.fontMetrics();
    // A button with an empty label is measured as if it said "XXXX", so it does not shrink to
    // nothing.
    const VSize xxxx = fm.size(ShowPrefix, "XXXX");
    // For a text 13 pixels high this gives 13 + 1 + 10 = 24; for 16 it gives 16 + 2 + 10 = 28.
    int h = xxxx.height() + xxxx.height() / 8 + 10;
    // Uses the height before it is lowered to 22 below, so the order matters: with a height of 24,
    // 30 is added to the text width, and not 28.
    const int w = xxxx.width() + h + 6;
    if (h <= 25)
        h = 22;
    CHECK(b.sizeHint() == VSize(w, h));
    CHECK(b.sizePolicy() == VSizePolicy(VSizePolicy::Minimum, VSizePolicy::Fixed));

    // Outside a dialog the default flags cannot be set; the menu mark makes room for itself.
    b.setAutoDefault(true);
    b.setDefault(true);
    CHECK_FALSE(b.autoDefault());
    CHECK_FALSE(b.isDefault());
    b.setIsMenuButton(true);
    // The mark's width depends on the button's height, so the height of the hint is passed to the
    // style.
    CHECK(b.sizeHint().width() == w + b.style().menuButtonIndicatorWidth(b.sizeHint().height()));

    VPixmap pm(40, 30);
    pm.fill(VColor(Fg, 0xffffffff));
    b.setIsMenuButton(false);
    b.setPixmap(pm);
    // A pixmap adds 6 pixels each way, 40 + 6 by 30 + 6, and the text rules with their minimum
    // play no part.
    CHECK(b.sizeHint() == VSize(46, 36));

    VPixmap icon(16, 16);
    icon.fill(VColor(Fg, 0xffffffff));
    b.setText("Go");
    b.setIconSet(VIconSet(icon, VIconSet::Small));
    REQUIRE(b.iconSet());
    const VSize go = fm.size(ShowPrefix, "Go");
    const int gh = go.height() + go.height() / 8 + 10;
    // The text width grows by the height before any lowering and 6, as above, and then by the
    // icon's 16 pixels and 8 more beside it.
    CHECK(b.sizeHint().width() == go.width() + gh + 6 + 16 + 8);
}

TEST_CASE("push buttons give back their icons when they go")
{
    vtest::application();
    VWidget host;
    VPixmap icon(16, 16);
    icon.fill(VColor(Fg, 0xffffffff));
    const VIconSet set(icon, VIconSet::Small);
    // Counted after the pixmap and icon set above exist, so the difference comes from the buttons
    // in the loop.
    const int before = vtest::liveGdiObjects();
    for (int i = 0; i < 40; ++i) {
        VPushButton* b = new VPushButton("Icon", &host);
        VPixmap own(16, 16);
        own.fill(VColor(Btn, 0xffffffff));
        b->setIconSet(VIconSet(own, VIconSet::Small));
        // Asks for the disabled picture as well, so that what this creates must also be given back
        // with the button.
        b->iconSet()->pixmap(VIconSet::Small, VIconSet::Disabled);
        delete b;
    }
    // Losing even one object per button would add 40, far above the 2 allowed for objects that
    // come and go for other reasons.
    CHECK(vtest::liveGdiObjects() <= before + 2);
    // A new button at a freed address starts without an icon.
    VPushButton fresh("Fresh", &host);
    CHECK(fresh.iconSet() == nullptr);
    CHECK(fresh.popup() == nullptr);
}

TEST_CASE("a tool button's size hint follows its icon, its label and its pixmap size")
{
    vtest::application();
    VWidget host;
    VToolButton b(&host);
    // The icon's 16 by 16 pixels, plus 7 in width and 6 in height. With the big pixmap it is 32 +
    // 7 by 32 + 6.
    CHECK(b.sizeHint() == VSize(23, 22));
    b.setUsesBigPixmap(true);
    CHECK(b.sizeHint() == VSize(39, 38));
    b.setUsesBigPixmap(false);
    CHECK(b.sizePolicy() == VSizePolicy(VSizePolicy::Minimum, VSizePolicy::Minimum));

    b.setUsesTextLabel(true);
    b.setTextLabel("Open a file", false);
    const VFontMetrics fm = b.fontMetrics();
    // The width is that of the icon or of the label with two spaces, whichever is larger, plus 7.
    // The height stacks the icon, the text and a gap: for a font 13 high, 16 + 13 + 4 + 6 = 39.
    CHECK(b.sizeHint() == VSize(std::max(16, fm.width(VString("  ")) + fm.width(VString("Open a file"))) + 7,
                                16 + fm.height() + 4 + 6));
}

TEST_CASE("a tool button made from a pixmap rebuilds its icon when the pixmap changes")
{
    vtest::application();
    VWidget host;
    VToolButton b(&host);
    VPixmap first(20, 20);
    first.fill(VColor(Fg, 0xffffffff));
    b.setPixmap(first);
    // Equal serial numbers mean that the icon holds this very pixmap, not just one that looks the
    // same.
    CHECK(b.iconSet().pixmap().serialNumber() == b.pixmap()->serialNumber());
    // The size follows the picture given: 20 + 7 by 20 + 6.
    CHECK(b.sizeHint() == VSize(27, 26));

    // A set given for the off state lasts only until the button pixmap differs from its picture.
    VPixmap given(24, 24);
    given.fill(VColor(Btn, 0xffffffff));
    b.setIconSet(VIconSet(given, VIconSet::Small), false);
    VPixmap second(12, 12);
    second.fill(VColor(Dk, 0xffffffff));
    // The new pixmap differs from the picture of the given set, so the set is dropped and the icon
    // is built again from this pixmap.
    b.setPixmap(second);
    CHECK(b.iconSet().pixmap().serialNumber() == b.pixmap()->serialNumber());
    // No set was given for the on state yet, so asking for it yields the same picture as the off
    // state.
    CHECK(b.iconSet(true).pixmap().serialNumber() == b.pixmap()->serialNumber());

    VPixmap onPicture(10, 10);
    onPicture.fill(VColor(Lt, 0xffffffff));
    b.setIconSet(VIconSet(onPicture, VIconSet::Small), true);
    CHECK(b.iconSet(true).pixmap().serialNumber() == onPicture.serialNumber());
}

namespace {

// A tool button that counts its paintings.
class Tool : public VToolButton {
public:
    explicit Tool(VWidget* parent) : VToolButton(parent) {}
    int paints = 0;

protected:
    void drawButton(VPainter* p) override
    {
        ++paints;
        VToolButton::drawButton(p);
    }
};

// The corner pixel belongs to the bevel: it has the button colour while the button is flat and
// another one while it is raised. Events are handled first, so that a painting still waiting is
// included.
unsigned cornerOf(VWidget* w)
{
    vtest::processEvents();
    return vtest::grabWindow(hwnd(w)).pixel(0, 0);
}

} // namespace

TEST_CASE("an auto-raise tool button is raised only while the mouse is over it")
{
    vtest::application();
    Window window;
    Tool* a = new Tool(&window.widget);
    Tool* other = new Tool(&window.widget);
    a->setGeometry(10, 10, 30, 30);
    other->setGeometry(60, 10, 30, 30);
    a->setAutoRaise(true);
    other->setAutoRaise(true);
    window.show();
    // Puts the mouse on a free spot of the window, well away from both buttons, so that they start
    // flat.
    vtest::mouseMove(hwnd(&window.widget), 300, 140);
    CHECK(vtest::waitUntil([&] { return a->paints > 0 && cornerOf(a) == Btn; }));

    // Remembered before the mouse enters, so that the next wait needs a new painting.
    int paints = a->paints;
    vtest::mouseMove(hwnd(a), 15, 15);
    CHECK(vtest::waitUntil([&] { return a->paints > paints; }));
    CHECK(cornerOf(a) != Btn);

    SUBCASE("leaving flattens it")
    {
        paints = a->paints;
        vtest::mouseMove(hwnd(&window.widget), 200, 120);
        CHECK(vtest::waitUntil([&] { return a->paints > paints && cornerOf(a) == Btn; }));
    }
    SUBCASE("another button's end does not forget the raised one")
    {
        // The button that goes is the flat one. The mouse is still over the other, which must be
        // flattened when the mouse leaves it afterwards.
        delete other;
        paints = a->paints;
        vtest::mouseMove(hwnd(&window.widget), 200, 120);
        CHECK(vtest::waitUntil([&] { return a->paints > paints && cornerOf(a) == Btn; }));
    }
    SUBCASE("a disabled button stays flat")
    {
        // The mouse leaves before the button is disabled, so the move back onto it is a true entry
        // that a working button would answer by rising.
        vtest::mouseMove(hwnd(&window.widget), 200, 120);
        a->setEnabled(false);
        paints = a->paints;
        vtest::mouseMove(hwnd(a), 15, 15);
        // A button that stays flat gives no event to wait for, so the case lets time pass and then
        // looks.
        holdFor(150);
        CHECK(cornerOf(a) == Btn);
    }
}

TEST_CASE("an arrow tool button repeats while held")
{
    vtest::application();
    Window window;
    VToolButton* arrow = new VToolButton(RightArrow, &window.widget);
    arrow->setGeometry(10, 10, 20, 20);
    // The button repeats without setAutoRepeat() being called: being made with an arrow is enough.
    CHECK(arrow->autoRepeat());
    CHECK(arrow->focusPolicy() == VWidget::NoFocus);
    window.show();
    Log log;
    log.watch(arrow);
    vtest::mousePress(hwnd(arrow), vtest::LeftButton, 5, 5);
    CHECK(vtest::waitUntil([&] { return log.count("clicked") >= 2; }));
    vtest::mouseRelease(hwnd(arrow), vtest::LeftButton, 5, 5);
    // The release ends the repeating with one last click, so "clicked" is the final entry.
    CHECK(log.entries.back() == "clicked");
}

namespace {

// A focusable widget that notes the keys its children pass on.
class KeyCatcher : public VWidget {
public:
    explicit KeyCatcher(VWidget* parent) : VWidget(parent) {}
    std::vector<int> keys;

protected:
    // Notes the key and does not call the base class, so the key goes no further than this widget.
    void keyPressEvent(VKeyEvent* e) override { keys.push_back(e->key()); }
};

} // namespace

TEST_CASE("return on a tool button goes on to its parent")
{
    vtest::application();
    Window window;
    KeyCatcher* parent = new KeyCatcher(&window.widget);
    parent->setGeometry(0, 0, 200, 100);
    VToolButton* tool = new VToolButton(parent);
    tool->setGeometry(10, 10, 30, 30);
    // Lets the button take the focus, which it needs before it can be given a key to pass on.
    tool->setFocusPolicy(VWidget::StrongFocus);
    window.show();
    window.widget.setActiveWindow();
    tool->setFocus();
    CHECK(vtest::waitUntil([&] { return tool->hasFocus(); }));
    Log log;
    log.watch(tool);
    vtest::keyClick(hwnd(tool), VK_RETURN);
    CHECK(log.entries.empty());
    // The key arrives as the toolkit's own code, not as the Windows code VK_RETURN that was sent.
    CHECK(parent->keys == std::vector<int>{Key_Return});
}

V_META_OBJECT(VRadioButton)

TEST_CASE("a button group numbers its buttons and passes their signals on with the number")
{
    vtest::application();
    Window window;
    VButtonGroup* group = new VButtonGroup(&window.widget);
    group->setGeometry(0, 0, 400, 150);
    std::vector<VPushButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        // Having the group as parent is enough to join it; no insert() is called, and the ids
        // count up from 0.
        buttons.push_back(new VPushButton("B", group));
        buttons.back()->setGeometry(10 + 60 * i, 20, 50, 24);
    }
    for (int i = 0; i < 3; ++i) {
        CHECK(group->id(buttons[i]) == i);
        CHECK(group->find(i) == buttons[i]);
        CHECK(buttons[i]->group() == group);
    }

    VPushButton* automatic = new VPushButton("A", &window.widget);
    automatic->setGeometry(10, 60, 50, 24);
    // A number below -1 asks for an automatic id, and its value does not matter: -5 and -7 give
    // two neighbouring ids, for example -2 and then -3.
    const int first = group->insert(automatic, -5);
    CHECK(first <= -2);
    VPushButton* second = new VPushButton("S", &window.widget);
    CHECK(group->insert(second, -7) == first - 1);
    CHECK(group->insert(new VPushButton("N", &window.widget), 42) == 42);
    window.show();

    Log log;
    log.watch(group);
    vtest::mouseClick(hwnd(automatic), vtest::LeftButton, 5, 5);
    vtest::mouseClick(hwnd(buttons[1]), vtest::LeftButton, 5, 5);
    // The automatic id is not fixed by the test, so the expected entries are put together from the
    // value that insert() returned.
    const std::string a = std::to_string(first);
    CHECK(log.entries == Entries{"pressed(" + a + ")", "released(" + a + ")", "clicked(" + a + ")", "pressed(1)",
                                 "released(1)", "clicked(1)"});

    // Taking a button out neither renumbers the others nor keeps its signals coming.
    group->remove(buttons[0]);
    // Six buttons had joined: three as children and three by insert(). After this removal five
    // entries are left, and that number is the id the next automatic insert returns.
    CHECK(buttons[0]->group() == nullptr);
    CHECK(group->id(buttons[0]) == -1);
    CHECK(group->id(buttons[2]) == 2);
    log.entries.clear();
    // The button still works as a button, so an empty log shows that the group no longer listens
    // to it.
    vtest::mouseClick(hwnd(buttons[0]), vtest::LeftButton, 5, 5);
    CHECK(log.entries.empty());
    // The next -1 is the number of entries, which may repeat an id.
    CHECK(group->insert(new VPushButton("R", &window.widget)) == 5);

    // A button that goes leaves the group; a group that goes leaves its buttons without one.
    delete buttons[1];
    CHECK(group->find(1) == nullptr);
    // These two buttons have the window as parent and not the group, so they outlive it and can
    // still be asked.
    delete group;
    CHECK(automatic->group() == nullptr);
    CHECK(second->group() == nullptr);
}

namespace {

// \a count toggle buttons in a row in \a group, made exclusive.
std::vector<VPushButton*> exclusiveToggles(VButtonGroup* group, int count)
{
    // The buttons join as children and get the ids 0 to count - 1, equal to their places in the
    // result. They stand at x = 10, 70, 130 and so on, which gives the arrow keys a clear left and
    // right.
    group->setGeometry(0, 0, 400, 150);
    group->setExclusive(true);
    std::vector<VPushButton*> buttons;
    for (int i = 0; i < count; ++i) {
        buttons.push_back(new VPushButton("T", group));
        buttons.back()->setToggleButton(true);
        buttons.back()->setGeometry(10 + 60 * i, 20, 50, 24);
    }
    return buttons;
}

} // namespace

TEST_CASE("an exclusive button group keeps one toggle button on")
{
    vtest::application();
    Window window;
    VButtonGroup* group = new VButtonGroup(&window.widget);
    const std::vector<VPushButton*> buttons = exclusiveToggles(group, 3);
    window.show();
    Log log;
    log.watch(group);

    vtest::mouseClick(hwnd(buttons[0]), vtest::LeftButton, 5, 5);
    vtest::mouseClick(hwnd(buttons[2]), vtest::LeftButton, 5, 5);
    CHECK_FALSE(buttons[0]->isOn());
    CHECK(buttons[2]->isOn());
    // Drops the entries of the first two clicks, so that the last entry checked below comes from
    // the third one.
    log.entries.clear();
    // Clicking the one that is on leaves it on, and still clicks.
    vtest::mouseClick(hwnd(buttons[2]), vtest::LeftButton, 5, 5);
    CHECK(buttons[2]->isOn());
    CHECK(log.entries.back() == "clicked(2)");
    // Takes the button's id, which equals its index here. Setting it from code must switch off the
    // others just as a click does.
    group->setButton(1);
    CHECK(buttons[1]->isOn());
    CHECK_FALSE(buttons[2]->isOn());
}

TEST_CASE("radio buttons in a group switch each other off, other toggle buttons are left alone")
{
    vtest::application();
    Window window;
    VButtonGroup* group = new VButtonGroup(&window.widget);
    VRadioButton* r1 = new VRadioButton("1", &window.widget);
    VRadioButton* r2 = new VRadioButton("2", &window.widget);
    VPushButton* plain = new VPushButton("P", &window.widget);
    plain->setToggleButton(true);
    CHECK_FALSE(group->isRadioButtonExclusive());
    // The group becomes exclusive for radio buttons by itself when the first one joins.
    group->insert(r1);
    CHECK(group->isRadioButtonExclusive());
    group->insert(r2);
    group->insert(plain);
    // Switched on before the radio buttons change, so that each of their changes could have
    // switched it off if it counted as one of them.
    plain->setOn(true);
    r1->setOn(true);
    CHECK(group->selected() == r1);
    r2->setOn(true);
    CHECK_FALSE(r1->isOn());
    CHECK(group->selected() == r2);
    CHECK(plain->isOn());
    // Only the radio button that is on is reached with Tab.
    CHECK((r2->focusPolicy() & VWidget::TabFocus) != 0);
    CHECK((r1->focusPolicy() & VWidget::TabFocus) == 0);
    // Joins while r2 is on, so it must lose its place in the tab order at once, without a change
    // of state.
    VRadioButton* late = new VRadioButton("3", &window.widget);
    group->insert(late);
    CHECK((late->focusPolicy() & VWidget::TabFocus) == 0);
}

TEST_CASE("arrow keys move the focus to the nearest button in their direction")
{
    vtest::application();
    Window window;
    window.widget.resize(400, 200);
    VButtonGroup* group = new VButtonGroup(&window.widget);
    group->setGeometry(0, 0, 400, 200);
    // A wide button, whose centre lies well right of its position, and buttons around it.
    const auto make = [&](int x, int y, int w, int h) {
        // Made as a child of the group, so each button takes part in the group's arrow keys.
        VPushButton* b = new VPushButton("", group);
        b->setGeometry(x, y, w, h);
        b->setFocusPolicy(VWidget::StrongFocus);
        return b;
    };
    VPushButton* start = make(100, 80, 160, 20); // centre (180, 90)
    VPushButton* right = make(300, 80, 20, 20);  // centre (310, 90)
    VPushButton* left = make(40, 85, 20, 10);    // centre (50, 90)
    // Centre (180, 180), straight below the centre of start, though well right of its left edge at
    // x = 100. The button up has its centre at (180, 30), straight above.
    VPushButton* diagonal = make(170, 170, 20, 20);
    VPushButton* up = make(170, 20, 20, 20);
    // Centre (285, 90), nearer to start than the right button at (310, 90). If hidden buttons
    // counted, the first move would choose it.
    VPushButton* hidden = make(280, 80, 10, 20);
    window.show();
    hidden->hide();
    window.widget.setActiveWindow();
    start->setFocus();
    CHECK(vtest::waitUntil([&] { return start->hasFocus(); }));

    struct Move {
        int vk;
        VPushButton* to;
    };
    // The moves form a chain, each starting where the one before ended: out to the right and back,
    // out to the left and back, up and back, and at last down.
    for (const Move& move : {Move{VK_RIGHT, right}, Move{VK_LEFT, start}, Move{VK_LEFT, left}, Move{VK_RIGHT, start},
                             Move{VK_UP, up}, Move{VK_DOWN, start}, Move{VK_DOWN, diagonal}}) {
        CAPTURE(move.vk);
        VWidget* from = VApplication::focusWidget();
        vtest::keyClick(hwnd(from), move.vk);
        CHECK(vtest::waitUntil([&] { return move.to->hasFocus(); }));
    }
    // From the lone button at the bottom nothing lies further down.
    vtest::keyClick(hwnd(diagonal), VK_DOWN);
    CHECK(diagonal->hasFocus());
    CHECK_FALSE(hidden->hasFocus());
}

TEST_CASE("an arrow key in an exclusive group switches on and clicks the button it reaches")
{
    vtest::application();
    Window window;
    VButtonGroup* group = new VButtonGroup(&window.widget);
    const std::vector<VPushButton*> buttons = exclusiveToggles(group, 2);
    window.show();
    window.widget.setActiveWindow();
    // Switched on before the log watches the group, so that the log shows the arrow key's effect
    // alone.
    buttons[0]->setOn(true);
    buttons[0]->setFocus();
    CHECK(vtest::waitUntil([&] { return buttons[0]->hasFocus(); }));
    Log log;
    log.watch(group);
    vtest::keyClick(hwnd(buttons[0]), VK_RIGHT);
    CHECK(buttons[1]->hasFocus());
    CHECK(buttons[1]->isOn());
    CHECK_FALSE(buttons[0]->isOn());
    // The key gives the signals of a full click, from the button reached; the button that was
    // switched off adds none.
    CHECK(log.entries == Entries{"pressed(1)", "released(1)", "clicked(1)"});
}

TEST_CASE("a flat tool button shows its parent's background pattern in line with the parent")
{
    vtest::application();
    Window window;
    VPixmap pattern(8, 8);
    pattern.fill(VColor(Bg, 0xffffffff));
    {
        // The braces end the painter before the pixmap is handed to the window.
        VPainter p(&pattern);
        p.fillRect(0, 0, 3, 8, VBrush(VColor(Dk, 0xffffffff)));
    }
    window.widget.setBackgroundPixmap(pattern);
    Tool* tool = new Tool(&window.widget);
    tool->setAutoRaise(true);
    // An offset that is not a multiple of the pattern's width.
    tool->setGeometry(13, 10, 30, 30);
    window.show();
    vtest::mouseMove(hwnd(&window.widget), 300, 140);
    CHECK(vtest::waitUntil([&] { return tool->paints > 0; }));
    vtest::processEvents();
    const vtest::Grab g = vtest::grabWindow(hwnd(tool));
    // Sixteen pixels cover two full periods of the pattern.
    for (int x = 0; x < 16; ++x) {
        CAPTURE(x);
        // The button's x = 0 is column 13 of the parent, and 13 % 8 = 5 is background. Dark comes
        // at x = 3, 4 and 5, where the remainder is 0, 1 and 2. A pattern started afresh at the
        // button's corner would be dark at x = 0.
        CHECK(g.pixel(x, 5) == ((13 + x) % 8 < 3 ? Dk : Bg));
    }
}

namespace {

// Runs a function from the event loop, such as one that a popup menu's loop runs.
class Later : public VObject {
    V_OBJECT(Later, VObject)
public:
    std::function<void()> work;
    void fire()
    {
        if (work)
            work();
    }
    void after(int ms, std::function<void()> f)
    {
        // Holds one function at a time: a second call before the timer fires replaces the first
        // one's work.
        work = std::move(f);
        VTimer::singleShot(ms, this, SLOT(fire()));
    }
};

} // namespace

V_META_OBJECT(Later, V_SLOT(fire, ()))

TEST_CASE("a push button's popup menu opens below it while it is pressed")
{
    vtest::application();
    Window window;
    Button* b = new Button("Menu", &window.widget);
    b->setGeometry(10, 10, 80, 24);
    VPopupMenu* menu = new VPopupMenu(&window.widget);
    menu->insertItem("First");
    b->setPopup(menu);
    CHECK(b->popup() == menu);
    window.show();
    Log log;
    log.watch(b);

    bool shown = false;
    VPoint at;
    Later later;
    SUBCASE("closing the menu leaves the button up")
    {
        // Must be armed before the press: the menu runs its own loop inside mousePress(), and this
        // timer is what hides the menu and lets the call return.
        later.after(50, [&] {
            shown = menu->isVisible();
            at = menu->pos();
            menu->hide();
        });
        vtest::mousePress(hwnd(b), vtest::LeftButton, 5, 5);
        CHECK(shown);
        // The button is 24 high, so 23 is its last row: the menu's top left corner lies on the
        // button's lower edge.
        CHECK(at == b->mapToGlobal(VPoint(0, 23)));
        // Up as soon as the menu has closed, while the mouse button is still held. The release
        // that follows therefore adds neither released() nor clicked().
        CHECK_FALSE(b->isDown());
        vtest::mouseRelease(hwnd(b), vtest::LeftButton, 5, 5);
        CHECK(log.entries == Entries{"pressed"});
    }
    SUBCASE("a menu that deletes the button")
    {
        later.after(50, [&] {
            // Runs in the menu's loop, with the button's press still under way. The menu belongs
            // to the window and survives the button, so it can be hidden afterwards to end that
            // loop.
            delete b;
            menu->hide();
        });
        // Made before the press, so that it sees the deletion. Afterwards b itself must not be
        // used.
        const VLifeGuard guard(b);
        vtest::mousePress(hwnd(b), vtest::LeftButton, 5, 5);
        CHECK_FALSE(guard);
        // The menu ran from the first slot of pressed(); the button was gone before the log's slot.
        CHECK(log.entries.empty());
    }
    SUBCASE("without a menu nothing opens")
    {
        b->setPopup(nullptr);
        vtest::mouseClick(hwnd(b), vtest::LeftButton, 5, 5);
        CHECK(log.entries == Entries{"pressed", "released", "clicked"});
    }
}

TEST_CASE("a tool button held for the popup delay opens its menu, a quick click does not")
{
    vtest::application();
    Window window;
    VToolButton* tool = new VToolButton(&window.widget);
    tool->setGeometry(10, 10, 30, 30);
    VPopupMenu* menu = new VPopupMenu(&window.widget);
    menu->insertItem("First");
    tool->setPopup(menu);
    CHECK(tool->popupDelay() == 600);
    // Shorter than the default, to keep the case quick; the waits below are chosen around these
    // 200 ms.
    tool->setPopupDelay(200);
    window.show();
    Log log;
    log.watch(tool);

    vtest::mouseClick(hwnd(tool), vtest::LeftButton, 5, 5);
    // Runs past the 200 ms delay, so a popup timer that the quick click had left running would
    // have opened the menu by now.
    holdFor(300);
    CHECK_FALSE(menu->isVisible());
    CHECK(log.entries == Entries{"pressed", "released", "clicked"});

    bool shown = false;
    VPoint at;
    Later later;
    // Twice the popup delay, so that the menu is open when this looks. It is armed just before the
    // press, and the spare 200 ms cover the difference.
    later.after(400, [&] {
        shown = menu->isVisible();
        at = menu->pos();
        menu->hide();
    });
    const DWORD start = GetTickCount();
    vtest::mousePress(hwnd(tool), vtest::LeftButton, 5, 5);
    CHECK(vtest::waitUntil([&] { return shown; }));
    // Shows that the menu did not open straight away; it stays under 200 because the clock moves
    // in coarse steps.
    CHECK(GetTickCount() - start >= 150);
    CHECK(at == tool->mapToGlobal(VPoint(0, 29)));
    CHECK(vtest::waitUntil([&] { return !tool->isDown(); }));
    vtest::mouseRelease(hwnd(tool), vtest::LeftButton, 5, 5);
    // The one click is that of the quick click earlier: holding until the menu opens does not
    // click.
    CHECK(log.count("clicked") == 1);
}

TEST_CASE("a tool button's menu opens on the side of the window's middle that has room")
{
    vtest::application();
    VMainWindow window(nullptr, "menu sides");
    const VRect place(60, 60, 400, 300);
    window.setGeometry(place);
    window.setCentralWidget(new VWidget(&window));
    VToolBar* bar = new VToolBar(&window, "tools");
    VToolButton* tool = new VToolButton(bar);
    // A fixed size of 24 makes 23 the last row and column, the offsets used for the menu's place
    // below and to the right.
    tool->setFixedSize(24, 24);
    VPopupMenu* menu = new VPopupMenu(&window);
    menu->insertItem("First");
    menu->insertItem("Second");
    tool->setPopup(menu);
    tool->setPopupDelay(50);
    window.show();
    // The window manager may place the window after it shows; the sides are judged once it stands there.
    CHECK(vtest::waitUntil(
        [&] { return tool->isVisible() && window.geometry() == place && vtest::shownOnScreen(window.winId()); }));

    // Where the menu opens while the button is held.
    const auto opened = [&] {
        bool shown = false;
        VPoint at;
        Later later;
        // Longer than the popup delay of 50 ms, so the menu stands open when its position is read.
        later.after(300, [&] {
            shown = menu->isVisible();
            at = menu->pos();
            menu->hide();
        });
        vtest::mousePress(hwnd(tool), vtest::LeftButton, 5, 5);
        CHECK(vtest::waitUntil([&] { return shown; }));
        // Waits until the press is over before the mouse button is let go, so that the release
        // meets a button at rest.
        CHECK(vtest::waitUntil([&] { return !tool->isDown(); }));
        vtest::mouseRelease(hwnd(tool), vtest::LeftButton, 5, 5);
        vtest::processEvents();
        return at;
    };
    const VSize hint = menu->sizeHint();
    // The place in the top bar, taken before the bar moves; the subcases use it to tell when the
    // button has reached another side.
    const VPoint topLeft = tool->mapToGlobal(VPoint(0, 0));
    SUBCASE("below a button in the upper half") { CHECK(opened() == tool->mapToGlobal(VPoint(0, 23))); }
    SUBCASE("above a button in the lower half")
    {
        window.moveToolBar(bar, VMainWindow::Bottom);
        CHECK(vtest::waitUntil([&] { return tool->mapToGlobal(VPoint(0, 0)).y() > topLeft.y() + 100; }));
        // The menu's height above the button's top, so that the menu's lower edge meets the
        // button.
        CHECK(opened() == tool->mapToGlobal(VPoint(0, -hint.height())));
    }
    SUBCASE("right of a button in the left half of a vertical bar")
    {
        window.moveToolBar(bar, VMainWindow::Left);
        CHECK(vtest::waitUntil([&] { return bar->orientation() == Vertical && tool->isVisible(); }));
        CHECK(opened() == tool->mapToGlobal(VPoint(23, 0)));
    }
    SUBCASE("left of a button in the right half of a vertical bar")
    {
        window.moveToolBar(bar, VMainWindow::Right);
        CHECK(vtest::waitUntil([&] { return tool->mapToGlobal(VPoint(0, 0)).x() > topLeft.x() + 200; }));
        // The menu's width to the left of the button, so that the two meet side by side.
        CHECK(opened() == tool->mapToGlobal(VPoint(-hint.width(), 0)));
    }
    SUBCASE("the middle is that of the window's inside, measured from its frame's corner")
    {
        // A button just below that middle, which lies above the middle of the whole frame. The main window
        // leaves the bar where it is put.
        window.moveToolBar(bar, VMainWindow::Unmanaged);
        // The frame's top plus half the inner height: with y() at 30 and a height of 300 this is
        // 180, and the button's centre is then put at 182.
        const int middle = window.y() + window.height() / 2;
        const auto centre = [&] { return tool->mapToGlobal(tool->rect().center()).y(); };
        // Worked out on the screen and applied to the bar's position in the window. Both count the
        // same pixels, so moving the bar moves the button by the same amount.
        const int shift = middle + 2 - centre();
        bar->move(bar->x(), bar->y() + shift);
        CHECK(vtest::waitUntil([&] { return centre() == middle + 2 && tool->isVisible(); }));
        vtest::processEvents();
        // The check after it means nothing unless the button stands exactly here, so the case
        // stops if it does not.
        REQUIRE(centre() == middle + 2);
        REQUIRE(bar->orientation() == Horizontal);
        CHECK(opened() == tool->mapToGlobal(VPoint(0, -hint.height())));
    }
}

namespace {

// The text of the tool tip window on the screen, or the null string.
VString shownTip()
{
    VString text;
    VList<VWidget>* windows = VApplication::topLevelWidgets();
    for (VWidget* w = windows->first(); w; w = windows->next()) {
        // The tip is known by its widget name, and the class is checked before the cast to a
        // label.
        if (w->isVisible() && std::string(w->name()) == "toolTipTip" && w->inherits("VLabel"))
            text = static_cast<VLabel*>(w)->text();
    }
    // The list was made for this call and is freed here; the windows in it are left alone.
    delete windows;
    return text;
}

} // namespace

TEST_CASE("a tool button's label is its tool tip unless it is shown or kept apart")
{
    vtest::application();
    Window window;
    VToolButton* tool = new VToolButton(&window.widget);
    tool->setGeometry(10, 10, 30, 30);
    tool->setTextLabel("Open");
    // Without the tip too, the label changes and the tip stays.
    tool->setTextLabel("Open a file", false);
    CHECK(tool->textLabel() == VString("Open a file"));
    window.show();
    window.widget.setActiveWindow();
    // Starts beside the button, so that the second move really enters it, which is what calls up a
    // tip.
    vtest::mouseMove(hwnd(&window.widget), 300, 140);
    vtest::mouseMove(hwnd(tool), 12, 12);
    CHECK(vtest::waitUntil([] { return !shownTip().isNull(); }));
    // The tip comes from the first setTextLabel() call; the second changed only the label.
    CHECK(shownTip() == VString("Open"));
}

TEST_CASE("tool buttons in a main window's tool bar follow its pixmap size and text labels")
{
    vtest::application();
    VMainWindow window;
    // Set before the tool bar has buttons, so the checks below show that a new button takes the
    // setting over when it is made.
    window.setUsesBigPixmaps(true);
    VToolBar* bar = new VToolBar(&window, "tools");
    VToolButton* plain = new VToolButton(bar);
    CHECK(plain->autoRaise());
    CHECK(plain->usesBigPixmap());
    CHECK_FALSE(plain->usesTextLabel());

    VPixmap picture(16, 16);
    picture.fill(VColor(Fg, 0xffffffff));
    Log log;
    // The constructor connects clicked() to the log, so watch() is not needed and no other signal
    // is recorded.
    VToolButton* open = new VToolButton(picture, "Open", "Opens a file", &log, SLOT(clicked()), bar);
    CHECK(open->usesBigPixmap());
    CHECK(open->textLabel() == VString("Open"));
    // Changed after both buttons exist, so the window must pass the new settings on to them.
    window.setUsesBigPixmaps(false);
    window.setUsesTextLabel(true);
    CHECK_FALSE(plain->usesBigPixmap());
    CHECK(open->usesTextLabel());
    open->animateClick();
    // The animated click comes from a timer, so it is waited for.
    CHECK(vtest::waitUntil([&] { return log.count("clicked") == 1; }));

    // Outside a tool bar a button starts small and raised.
    VWidget host;
    VToolButton loose(&host);
    CHECK_FALSE(loose.usesBigPixmap());
    CHECK_FALSE(loose.autoRaise());
}
