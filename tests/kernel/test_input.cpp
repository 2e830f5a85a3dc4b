// Keyboard, mouse and wheel input through real messages to real windows: key codes, characters, held keys and
// auto-repeat, accelerators, the tab order, implicit mouse grabs, enter and leave, the wheel's way up the parents,
// override cursors and the session's end; handlers that delete their widget on the way.

#include <doctest.h>

#include "application/vapplication_p.h"
#include "vkernel_p.h"
#include "vtest.h"
#include "widgetready.h"

#include <vaccel.h>
#include <vapplication.h>
#include <vcursor.h>
#include <vevent.h>
#include <vfocusdata.h>
#include <vkeycode.h>
#include <vsessionmanager.h>
#include <vwidget.h>

#include <windows.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

// One recorded event, copied into plain values so that it can be checked after the event object is
// gone. Fields that do not belong to the event's type keep their defaults: a wheel record has key
// 0 and button 0, so check the type before trusting a zero.
struct Seen {
    explicit Seen(int t) : type(t) {}
    int type;
    int key = 0;
    int ascii = 0;
    std::u16string text;
    bool autoRepeat = false;
    int state = 0;
    VPoint pos;
    int button = 0;
    int delta = 0;
};

// A widget that records its input events; a hook may act on each (ignore it, delete the widget).
class Probe : public VWidget {
public:
    explicit Probe(VWidget* parent = nullptr, const char* name = "probe", uint flags = 0) : VWidget(parent, name, flags)
    {}
    // Events in the order of delivery. The list grows until a test clears it, so an index such as
    // seen[0] counts from the last clear, not from the last input sent.
    std::vector<Seen> seen;
    // Runs after the event is recorded and before the base class sees it. It may delete the
    // widget, since event() touches no member after a deletion.
    std::function<void(VEvent*)> hook;
    // The answer to a wheel event: true accepts it, false ignores it, which passes the wheel on to
    // the next widget of the walk.
    bool acceptWheel = true;

    std::vector<int> types() const
    {
        std::vector<int> t;
        for (const Seen& s : seen)
            t.push_back(s.type);
        return t;
    }
    int count(int type) const
    {
        int n = 0;
        // The comparison adds 0 or 1. Tests use this count where other events, such as moves or
        // enters, may lie in between, and types() where the whole sequence must match.
        for (const Seen& s : seen)
            n += s.type == type;
        return n;
    }

protected:
    // Records first, then runs the hook, then hands over to VWidget. Recording must come first:
    // the hook may delete the widget, and the list of records dies with it.
    bool event(VEvent* e) override
    {
        switch (e->type()) {
        case VEvent::KeyPress:
        case VEvent::KeyRelease: {
            auto* k = static_cast<VKeyEvent*>(e);
            std::u16string text;
            // The text is copied unit by unit into a standard string, so that tests can compare it
            // with u"" literals and the record does not depend on the event.
            for (uint i = 0; i < k->text().length(); ++i)
                text += char16_t(k->text().at(i).code());
            Seen s(e->type());
            s.key = k->key();
            s.ascii = k->ascii();
            s.text = text;
            s.autoRepeat = k->isAutoRepeat();
            s.state = k->state();
            seen.push_back(s);
            break;
        }
        case VEvent::MouseButtonPress:
        case VEvent::MouseButtonRelease:
        case VEvent::MouseButtonDblClick:
        case VEvent::MouseMove: {
            auto* m = static_cast<VMouseEvent*>(e);
            Seen s(e->type());
            s.pos = m->pos();
            s.button = m->button();
            s.state = m->state();
            seen.push_back(s);
            break;
        }
        case VEvent::Wheel: {
            auto* w = static_cast<VWheelEvent*>(e);
            Seen s(e->type());
            s.pos = w->pos();
            s.delta = w->delta();
            s.state = w->state();
            seen.push_back(s);
            break;
        }
        case VEvent::Enter:
        case VEvent::Leave:
            seen.push_back(Seen(e->type()));
            break;
        default:
            break;
        }
        if (hook) {
            // The guard has to exist before the hook runs, because it turns false when the widget
            // is destroyed. After that, reading acceptWheel or calling the base class would touch
            // a dead object, so the function returns at once.
            const VLifeGuard guard(this);
            hook(e);
            if (!guard)
                return true;
        }
        // Wheel events end here and do not reach VWidget::event(), so acceptWheel alone decides
        // the answer. The answer travels in the event's accept flag; the return value is true
        // either way.
        if (e->type() == VEvent::Wheel) {
            if (acceptWheel)
                static_cast<VWheelEvent*>(e)->accept();
            else
                static_cast<VWheelEvent*>(e)->ignore();
            return true;
        }
        return VWidget::event(e);
    }
};

// Makes a top-level Probe on the heap, which the caller must delete. It waits for the activation
// to arrive and then clears the records, so that events caused by showing and activating the
// window do not shift the indices a test relies on.
Probe* shownWindow(int x = 100, int y = 100, int w = 200, int h = 150)
{
    auto* probe = new Probe;
    probe->setGeometry(x, y, w, h);
    probe->show();
    probe->setActiveWindow();
    CHECK(vtest::waitUntil([probe] { return VApplication::activeWindow() == probe; }));
    probe->seen.clear();
    return probe;
}

// The keyboard state that the translation reads, for messages sent without the test support's helpers.
void holdKeys(std::initializer_list<int> keys)
{
    // The array starts at zero, so keys missing from the list count as released: holdKeys({})
    // lifts them all and also clears toggles such as Caps Lock. The value 0x80 is the bit that
    // marks a key as down. A sent message does not update this table, so tests must set it before
    // the key message.
    BYTE state[256] = {};
    for (int key : keys)
        state[key] = 0x80;
    SetKeyboardState(state);
}

// Builds the lParam of a key message: repeat count 1 in the low word, the scan code from bit 16,
// then the flags. On a US layout 'A' has scan code 0x1e, so a first press gives 0x001e0001, a
// repeat 0x401e0001 and a release 0xc01e0001. A release sets bit 30 even when wasDown is false, as
// the key was down before it.
LPARAM keyData(int virtualKey, bool wasDown, bool release = false, bool extended = false)
{
    LPARAM data = 1 | LPARAM(MapVirtualKeyW(UINT(virtualKey), MAPVK_VK_TO_VSC) & 0xff) << 16;
    if (extended)
        data |= LPARAM(1) << 24;
    if (wasDown || release)
        data |= LPARAM(1) << 30;
    if (release)
        data |= LPARAM(1) << 31;
    return data;
}

// SendMessageW calls the window procedure directly for a window of the same thread, so the
// resulting events are recorded when this returns. No WM_CHAR comes from it, because the message
// does not pass through a message loop; a test that needs a character posts it first.
void sendKeyDown(HWND window, int virtualKey, bool wasDown, bool extended = false)
{
    SendMessageW(window, WM_KEYDOWN, WPARAM(virtualKey), keyData(virtualKey, wasDown, false, extended));
}

void sendKeyUp(HWND window, int virtualKey, bool extended = false)
{
    SendMessageW(window, WM_KEYUP, WPARAM(virtualKey), keyData(virtualKey, true, true, extended));
}

// Turns the type codes into one string, so that a failed CHECK prints both sequences in readable
// form.
std::string names(const std::vector<int>& types)
{
    std::string text;
    for (int t : types)
        text += std::to_string(t) + " ";
    return text;
}

// Widens bytes to UTF-16 units one for one. The step through uchar keeps a byte above 0x7f
// positive: 0xe9 becomes 0x00e9 and not 0xffe9.
std::u16string u16(const char* s)
{
    std::u16string out;
    for (; *s; ++s)
        out += char16_t(uchar(*s));
    return out;
}

} // namespace

// ---- Keys ----

TEST_CASE("a key click gives a press with its key code, character and text, and a release with the same key")
{
    widgetsReady();
    Probe* window = shownWindow();
    // Control with a letter gives the control character, the low five bits of the letter's code:
    // 'C' is 0x43, and 0x43 & 0x1f is 3. Function and arrow keys give no character, so their ascii
    // is 0 and their text empty, while Delete gives 127.
    const struct {
        int virtualKey;
        int modifiers;
        int key;
        int ascii;
        const char* text;
    } cases[] = {
        {'A', vtest::NoModifier, Key_A, 'a', "a"},
        {'A', vtest::ShiftModifier, Key_A, 'A', "A"},
        {'C', vtest::ControlModifier, Key_C, 3, "\x03"},
        {'7', vtest::NoModifier, Key_7, '7', "7"},
        {VK_F5, vtest::NoModifier, Key_F5, 0, ""},
        {VK_F24, vtest::NoModifier, Key_F24, 0, ""},
        {VK_DELETE, vtest::NoModifier, Key_Delete, 127, "\x7f"},
        {VK_RETURN, vtest::NoModifier, Key_Return, 13, "\r"},
        {VK_ESCAPE, vtest::NoModifier, Key_Escape, 27, "\x1b"},
        {VK_LEFT, vtest::NoModifier, Key_Left, 0, ""},
        {VK_ADD, vtest::NoModifier, Key_Plus, '+', "+"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.virtualKey);
        CAPTURE(c.modifiers);
        window->seen.clear();
        vtest::keyClick(window->winId(), c.virtualKey, c.modifiers);
        // Exactly two events are expected in the rows with Shift or Control as well, so a click
        // must not add events for the modifier key itself. The indices below depend on this, hence
        // REQUIRE.
        REQUIRE(window->seen.size() == 2);
        const Seen& press = window->seen[0];
        const Seen& release = window->seen[1];
        CHECK(press.type == VEvent::KeyPress);
        CHECK(press.key == c.key);
        CHECK(press.ascii == c.ascii);
        CHECK(press.text == u16(c.text));
        CHECK_FALSE(press.autoRepeat);
        CHECK(release.type == VEvent::KeyRelease);
        CHECK(release.key == c.key);
        // A WM_KEYUP carries no character. The text of the release therefore has to come from what
        // was remembered at the press.
        CHECK(release.text == press.text);
    }

    // The keypad's Enter is the Return key with the extended bit.
    window->seen.clear();
    holdKeys({VK_RETURN});
    // No WM_CHAR is posted for this press, so the key code has to come from the virtual key and
    // the extended bit alone; the checks below leave the text out.
    sendKeyDown(window->winId(), VK_RETURN, false, true);
    holdKeys({});
    sendKeyUp(window->winId(), VK_RETURN, true);
    REQUIRE(window->seen.size() == 2);
    CHECK(window->seen[0].key == Key_Enter);
    CHECK(window->seen[1].key == Key_Enter);
    delete window;
}

TEST_CASE("a held key repeats as release and press pairs with its first character; a stale record gives way")
{
    widgetsReady();
    Probe* window = shownWindow();
    const HWND w = window->winId();

    holdKeys({'A'});
    // The character is posted before the key message is sent, so that it is already waiting in the
    // queue when the translation of the key runs. A real message loop gives the same picture after
    // TranslateMessage.
    PostMessageW(w, WM_CHAR, 'a', keyData('A', false));
    sendKeyDown(w, 'A', false);
    PostMessageW(w, WM_CHAR, 'a', keyData('A', true));
    sendKeyDown(w, 'A', true);
    holdKeys({});
    sendKeyUp(w, 'A');
    // Three key messages make four events: the first down is a press, the second down a release
    // and press pair, and the up a release. The two in the middle are the ones marked as
    // auto-repeat.
    const std::vector<int> expected{VEvent::KeyPress, VEvent::KeyRelease, VEvent::KeyPress, VEvent::KeyRelease};
    REQUIRE(window->types() == expected);
    CHECK_FALSE(window->seen[0].autoRepeat);
    CHECK(window->seen[1].autoRepeat);
    CHECK(window->seen[2].autoRepeat);
    CHECK(window->seen[2].text == u"a");
    CHECK(window->seen[2].key == Key_A);
    CHECK_FALSE(window->seen[3].autoRepeat);
    CHECK(window->seen[3].key == Key_A);
    CHECK(window->seen[3].text == u"a");

    // Control+O whose release went to another window (a native dialog it opened): the next press of O is a new
    // press with its own character, not a repeat of the old one.
    window->seen.clear();
    // 15 is the control character of O: 0x4f & 0x1f. No key-up follows this press, which leaves
    // the record of O behind for the next one to meet.
    holdKeys({VK_CONTROL, 'O'});
    PostMessageW(w, WM_CHAR, 15, keyData('O', false));
    sendKeyDown(w, 'O', false);
    holdKeys({'O'});
    PostMessageW(w, WM_CHAR, 'o', keyData('O', false));
    // Bit 30 is clear again, which says that the key was up before this message although its
    // record still exists. That is what tells a new press from a repeat here.
    sendKeyDown(w, 'O', false);
    holdKeys({});
    sendKeyUp(w, 'O');
    // Press, press, release: no release is made up for the first press, and the final one carries
    // "o", the character of the second press, not the control character.
    REQUIRE(window->seen.size() == 3);
    CHECK(window->seen[0].ascii == 15);
    CHECK(window->seen[1].type == VEvent::KeyPress);
    CHECK_FALSE(window->seen[1].autoRepeat);
    CHECK(window->seen[1].text == u"o");
    CHECK(window->seen[2].type == VEvent::KeyRelease);
    CHECK(window->seen[2].text == u"o");

    // Typing tools that lend one spare key to each character in turn: the key's release comes as key 0, so
    // its record stays and the system marks the next press as held. A press that types another character than
    // the record's is a new press with its own character.
    // On Windows 95 and 98 a character arrives as a byte of the ANSI code page, so such a tool can lend keys
    // only to the characters of that code page.
    window->seen.clear();
    constexpr int SpareKey = 0xfc;
    const bool ansi = VApplication::windowsVersion() < 16;
    const std::u16string lent[] = {ansi ? u"\u00e0" : u"\u0436", ansi ? u"\u00fc" : u"\u0443"};
    // The first pass sends a fresh press and the second one marked as already held, because typed
    // differs from lent[0] only then. The key-up with key 0 matches no record and adds no event,
    // so two passes leave exactly two presses.
    for (const std::u16string& typed : lent) {
        holdKeys({SpareKey});
        PostMessageW(w, WM_CHAR, typed[0], keyData(SpareKey, typed != lent[0]));
        sendKeyDown(w, SpareKey, typed != lent[0]);
        holdKeys({});
        sendKeyUp(w, 0);
    }
    REQUIRE(window->seen.size() == 2);
    CHECK(window->seen[0].text == lent[0]);
    CHECK(window->seen[1].type == VEvent::KeyPress);
    CHECK_FALSE(window->seen[1].autoRepeat);
    CHECK(window->seen[1].text == lent[1]);
    // Ends the press that the releases with key 0 left open, so that the next part does not start
    // with this key still held.
    sendKeyUp(w, SpareKey);

    // A character above 0x7f gives a key code in the 16-bit field as a signed byte would.
    window->seen.clear();
    holdKeys({VK_OEM_7});
    PostMessageW(w, WM_CHAR, 0xe9, keyData(VK_OEM_7, false));
    sendKeyDown(w, VK_OEM_7, false);
    holdKeys({});
    sendKeyUp(w, VK_OEM_7);
    REQUIRE(window->seen.size() == 2);
    // As a signed byte, 0xe9 is -23, and -23 in 16 bits is 0xffe9. The ascii value and the text
    // keep the plain 0xe9, so only the key code shows the sign extension.
    CHECK(window->seen[0].key == 0xffe9);
    CHECK(window->seen[0].ascii == 0xe9);
    CHECK(window->seen[0].text == u"\u00e9");
    CHECK(window->seen[1].key == 0xffe9);

    // A release without its press produces nothing.
    window->seen.clear();
    sendKeyUp(w, 'Q');
    CHECK(window->seen.empty());
    delete window;
}

TEST_CASE("at most 64 keys are held at once; the key beyond them is delivered but not remembered")
{
    widgetsReady();
    Probe* window = shownWindow();
    const HWND w = window->winId();
    std::vector<int> keys;
    for (int k = 'A'; k <= 'Z'; ++k)
        keys.push_back(k);
    for (int k = '0'; k <= '9'; ++k)
        keys.push_back(k);
    for (int k = VK_F1; k <= VK_F24; ++k)
        keys.push_back(k);
    for (int k = VK_NUMPAD0; k <= VK_NUMPAD4; ++k)
        keys.push_back(k);
    // 26 letters, 10 digits, 24 function keys and 5 keypad digits make 65, one more than can be
    // remembered. Changing a range above breaks the counts below.
    REQUIRE(keys.size() == 65);
    {
        // The warning is expected while the presses are sent, and the braces end that expectation
        // before the releases begin.
        vtest::ExpectWarning overflow("Velto: Internal keyboard buffer overflow");
        for (int k : keys)
            sendKeyDown(w, k, false);
    }
    CHECK(window->count(VEvent::KeyPress) == 65);
    for (int k : keys)
        sendKeyUp(w, k);
    // The 65th key was delivered as a press but has no record, so its key-up counts as a release
    // without a press and gives no event.
    CHECK(window->count(VEvent::KeyRelease) == 64);
    delete window;
}

TEST_CASE("a held modifier key gives one press and one release")
{
    widgetsReady();
    Probe* window = shownWindow();
    const HWND w = window->winId();
    holdKeys({VK_SHIFT});
    sendKeyDown(w, VK_SHIFT, false);
    // These two messages say that the key was already down. For a letter they would give release
    // and press pairs; for a modifier they must give nothing.
    sendKeyDown(w, VK_SHIFT, true);
    sendKeyDown(w, VK_SHIFT, true);
    holdKeys({});
    sendKeyUp(w, VK_SHIFT);
    REQUIRE(window->types() == std::vector<int>{VEvent::KeyPress, VEvent::KeyRelease});
    CHECK(window->seen[0].key == Key_Shift);
    // The state of the press already includes Shift itself, because holdKeys() marked the key as
    // down before the message was sent.
    CHECK(window->seen[0].state == ShiftButton);
    CHECK(window->seen[1].key == Key_Shift);
    delete window;
}

TEST_CASE("Alt+F4 is left to Windows, which closes the window")
{
    widgetsReady();
    Probe* window = shownWindow();
    const VLifeGuard guard(window);
    vtest::keyClick(window->winId(), VK_F4, vtest::AltModifier);
    vtest::processEvents();
    CHECK(window->count(VEvent::KeyPress) == 0);
    // Closing hides this window but does not delete the object, so its visibility can still be
    // read here and the test still has to delete it.
    CHECK_FALSE(window->isVisible());
    delete window;
}

TEST_CASE("Alt+Space opens the window's system menu and sends no key event")
{
    widgetsReady();
    Probe* window = shownWindow();
    // The menu's own loop takes the Escape waiting in the queue and closes again.
    PostMessageW(window->winId(), WM_KEYDOWN, VK_ESCAPE, keyData(VK_ESCAPE, false));
    PostMessageW(window->winId(), WM_KEYUP, VK_ESCAPE, keyData(VK_ESCAPE, true, true));
    // The menu runs its own message loop inside this call, which does not return until the menu
    // closes. The Escape therefore has to be in the queue beforehand, or the call would wait for
    // input that never comes.
    vtest::keyClick(window->winId(), VK_SPACE, vtest::AltModifier);
    MSG waiting;
    // If the menu had not opened, the Escape press would still be waiting here. The look has to
    // come before processEvents(), which would take the message out of the queue and hide the
    // difference. PM_NOREMOVE leaves the queue as it is.
    CHECK_FALSE(PeekMessageW(&waiting, window->winId(), WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    vtest::processEvents();
    CHECK(window->count(VEvent::KeyPress) == 0);
    CHECK(window->isVisible());
    delete window;
}

TEST_CASE("characters without a key message arrive as a press and a release without key code")
{
    widgetsReady();
    Probe* window = shownWindow();
    vtest::typeText(window->winId(), u"\u00e9\u20ac");
    // Two characters make two press and release pairs, so the presses lie at indices 0 and 2.
    REQUIRE(window->types() ==
            std::vector<int>{VEvent::KeyPress, VEvent::KeyRelease, VEvent::KeyPress, VEvent::KeyRelease});
    CHECK(window->seen[0].key == 0);
    CHECK(window->seen[0].text == u"\u00e9");
    CHECK(window->seen[2].text == u"\u20ac");
    delete window;
}

TEST_CASE("a key handler that deletes its widget ends the translation")
{
    widgetsReady();
    const struct {
        const char* what;
        int type;
        bool repeat;
    } cases[] = {
        {"press", VEvent::KeyPress, false},
        {"auto-repeated release", VEvent::KeyRelease, true},
        {"character press", VEvent::KeyPress, false},
    };
    for (const auto& c : cases) {
        INFO(c.what);
        Probe* window = shownWindow();
        // The handle is copied while the widget lives, because winId() cannot be asked once the
        // hook has deleted it.
        const HWND w = window->winId();
        const VLifeGuard guard(window);
        const int type = c.type;
        // The hook belongs to the widget and dies with it, so nothing after the delete may use the
        // captured values.
        window->hook = [window, type](VEvent* e) {
            if (e->type() == type)
                delete window;
        };
        holdKeys({'K'});
        // A WM_CHAR on its own takes the way for characters without a key message, so its press
        // comes from another path than that of the first case.
        if (std::string(c.what) == "character press") {
            SendMessageW(w, WM_CHAR, 'k', 1);
        } else {
            sendKeyDown(w, 'K', false);
            // The auto-repeated release appears only when a second down meets a held key. The
            // first down must leave the window alive in this case, since its press is not the type
            // the hook waits for.
            if (c.repeat && guard)
                sendKeyDown(w, 'K', true);
        }
        holdKeys({});
        vtest::processEvents();
        CHECK_FALSE(guard);
        sendKeyUp(w, 'K');
    }
}

TEST_CASE("Tab moves the focus along the window's chain and wraps")
{
    widgetsReady();
    Probe* window = shownWindow();
    Probe* first = new Probe(window, "first");
    Probe* second = new Probe(window, "second");
    Probe* third = new Probe(window, "third");
    // The order in which the children were made is the expected tab order. The three share one
    // position, as the focus chain does not depend on the geometry here.
    for (Probe* p : {first, second, third}) {
        p->setFocusPolicy(VWidget::TabFocus);
        p->setGeometry(10, 10, 20, 20);
        p->show();
    }
    vtest::processEvents();
    first->setFocus();
    REQUIRE(first->hasFocus());
    // Key messages are sent to the widget that has the focus at that moment, so each click goes to
    // the one that the step before it reached.
    vtest::keyClick(first->winId(), VK_TAB);
    CHECK(second->hasFocus());
    vtest::keyClick(second->winId(), VK_TAB);
    CHECK(third->hasFocus());
    vtest::keyClick(third->winId(), VK_TAB);
    CHECK(first->hasFocus());
    vtest::keyClick(first->winId(), VK_TAB, vtest::ShiftModifier);
    CHECK(third->hasFocus());

    VFocusData* chain = window->focusData();
    REQUIRE(chain);
    VWidget* const firstListed = chain->focusWidgets.first();
    VWidget* const lastListed = chain->focusWidgets.last();
    // The three calls below move one shared position, so their order matters. From the last entry,
    // next() wraps to the first and prev() wraps back to the last.
    chain->it.toLast();
    CHECK(chain->home() == lastListed);
    CHECK(chain->next() == firstListed);
    CHECK(chain->prev() == lastListed);
    delete window;
}

// ---- Accelerators ----

namespace {

class Target : public VObject {
    V_OBJECT(Target, VObject)
public:
    std::vector<int> ids;
    int opened = 0;
    // Runs inside the slot, while the accelerator is still busy calling it. A test uses this to
    // delete the accelerator at that very point.
    std::function<void()> onOpen;
    void activated(int id) { ids.push_back(id); }
    void open()
    {
        ++opened;
        if (onOpen)
            onOpen();
    }
};

// clang-format off
V_META_OBJECT(Target,
    V_SLOT(activated, (int)),
    V_SLOT(open, ()))
// clang-format on

struct WhatsThis {
    // The state is static because the two functions installed below capture nothing and so cannot
    // reach an object.
    static inline bool active = false;
    static inline std::u16string shown;
    WhatsThis()
    {
        velto_upward.whatsThis.inWhatsThisMode = [] { return active; };
        velto_upward.whatsThis.leaveWhatsThisMode = [](const VString& text, const VPoint&) {
            // Showing a text also leaves the mode. A test that wants the mode again has to set
            // active to true once more.
            active = false;
            shown.clear();
            for (uint i = 0; i < text.length(); ++i)
                shown += char16_t(text.at(i).code());
        };
    }
    ~WhatsThis()
    {
        // Puts back an empty set of calls, not the one found at construction, so two objects of
        // this type must not overlap in time.
        velto_upward.whatsThis = VWhatsThisCalls();
        active = false;
    }
};

} // namespace

TEST_CASE("an accelerator takes its key press from the window; its release still arrives")
{
    widgetsReady();
    Probe* window = shownWindow();
    Probe* child = new Probe(window, "child");
    child->show();
    vtest::processEvents();
    VAccel* accel = new VAccel(child);
    Target target;
    VObject::connect(accel, SIGNAL(activated(int)), &target, SLOT(activated(int)));
    // Without a second argument the table picks the id itself; the next line passes 7 and expects
    // it back.
    const int newId = accel->insertItem(AccelControl | Key_N);
    const int openId = accel->insertItem(AccelControl | Key_O, 7);
    CHECK(openId == 7);
    CHECK(accel->itemKey(newId) == (AccelControl | Key_N));
    CHECK(accel->itemKey(99) == 0);
    CHECK(accel->connectItem(openId, &target, SLOT(open())));
    CHECK_FALSE(accel->connectItem(99, &target, SLOT(open())));

    // The key goes to the window although the table belongs to the child: an accelerator covers
    // the whole window of its widget.
    vtest::keyClick(window->winId(), 'N', vtest::ControlModifier);
    CHECK(target.ids == std::vector<int>{newId});
    REQUIRE(window->types() == std::vector<int>{VEvent::KeyRelease});
    CHECK(window->seen[0].key == Key_N);

    // An item with a slot calls it in place of activated().
    vtest::keyClick(window->winId(), 'O', vtest::ControlModifier);
    CHECK(target.opened == 1);
    // The one id is still that of the N press above, so the O press did not emit activated() as
    // well.
    CHECK(target.ids.size() == 1);

    // A disabled item, or a disabled table, lets the key through.
    window->seen.clear();
    accel->setItemEnabled(newId, false);
    vtest::keyClick(window->winId(), 'N', vtest::ControlModifier);
    accel->setItemEnabled(newId, true);
    accel->setEnabled(false);
    vtest::keyClick(window->winId(), 'N', vtest::ControlModifier);
    accel->setEnabled(true);
    // One press came through for the disabled item and one for the disabled table. The number of
    // ids stays at 1, so neither click activated anything.
    CHECK(window->count(VEvent::KeyPress) == 2);
    CHECK(target.ids.size() == 1);

    // An item inserted later wins over an older one of the same key.
    const int later = accel->insertItem(AccelControl | Key_N);
    vtest::keyClick(window->winId(), 'N', vtest::ControlModifier);
    CHECK(target.ids.back() == later);

    // A hidden parent widget turns the table off.
    child->hide();
    window->seen.clear();
    vtest::keyClick(window->winId(), 'N', vtest::ControlModifier);
    CHECK(window->count(VEvent::KeyPress) == 1);
    delete window;
}

TEST_CASE("an accelerator item whose signal cannot be made is reported and emits activated() instead")
{
    widgetsReady();
    Probe* window = shownWindow();
    VAccel* accel = new VAccel(window);
    Target target;
    VObject::connect(accel, SIGNAL(activated(int)), &target, SLOT(activated(int)));
    const int id = accel->insertItem(AccelControl | Key_P);
    {
        // The expectation is declared before the failing allocations and so is destroyed after
        // them: memory is available again by the time the message is judged. The braces also end
        // the failure before the key click.
        const vtest::ExpectFatal fatal("In file kernel\\vaccel, line ");
        const vtest::FailingAllocations failing;
        CHECK_FALSE(accel->connectItem(id, &target, SLOT(open())));
    }
    vtest::keyClick(window->winId(), 'P', vtest::ControlModifier);
    CHECK(target.ids == std::vector<int>{id});
    CHECK(target.opened == 0);
    delete window;
}

TEST_CASE("a mnemonic accelerator matches its letter with Alt in either case, and nothing else")
{
    widgetsReady();
    Probe* window = shownWindow();
    VAccel& accel = *new VAccel(window);
    Target target;
    VObject::connect(&accel, SIGNAL(activated(int)), &target, SLOT(activated(int)));
    // The letter after the ampersand gives the mnemonic, so this item is Alt with F.
    const int file = accel.insertItem(VAccel::shortcutKey(VString("&File")));
    const int plain = accel.insertItem(AccelUnicode | '#');

    vtest::keyClick(window->winId(), 'F', vtest::AltModifier);
    CHECK(target.ids == std::vector<int>{file});
    // Caps Lock types the capital letter.
    holdKeys({VK_MENU, 'F'});
    // Written out by hand to pair the key F with a capital character while Shift is up. Bit 29 of
    // the lParam says that Alt is held, which belongs to the WM_SYS messages. The character is
    // again posted before the key message is sent.
    PostMessageW(window->winId(), WM_SYSCHAR, 'F', keyData('F', false) | LPARAM(1) << 29);
    SendMessageW(window->winId(), WM_SYSKEYDOWN, 'F', keyData('F', false) | LPARAM(1) << 29);
    holdKeys({});
    SendMessageW(window->winId(), WM_SYSKEYUP, 'F', keyData('F', true, true) | LPARAM(1) << 29);
    CHECK(target.ids == std::vector<int>{file, file});
    // Further modifiers make it another key.
    vtest::keyClick(window->winId(), 'F', vtest::AltModifier | vtest::ShiftModifier);
    vtest::keyClick(window->winId(), 'F', vtest::AltModifier | vtest::ControlModifier);
    CHECK(target.ids.size() == 2);
    // The two clicks with further modifiers found no item and so reached the window as ordinary
    // presses.
    CHECK(window->count(VEvent::KeyPress) == 2);
    // A character item without modifiers matches the typed character, with Shift but not Control or Alt.
    vtest::keyClick(window->winId(), '3', vtest::ShiftModifier);
    CHECK(target.ids == std::vector<int>{file, file, plain});
    delete window;
}

TEST_CASE("automatic accelerator ids count down from -2 across tables")
{
    widgetsReady();
    // The window is declared before the tables, so the tables are destroyed first and the window
    // does not meet them as remaining children when it dies.
    VWidget window;
    VAccel a(&window);
    VAccel b(&window);
    const int first = a.insertItem(Key_F1);
    // The counter is shared, so earlier tests may already have used ids; only the upper bound is
    // certain. If first is -9, the next two automatic ids are -10 from b and -11 from a.
    CHECK(first <= -2);
    CHECK(b.insertItem(Key_F2) == first - 1);
    CHECK(a.insertItem(Key_F3) == first - 2);
    CHECK(a.insertItem(Key_F4, 5) == 5);
}

TEST_CASE("an accelerator without a widget warns and stays inert")
{
    vtest::ExpectWarning warning("VAccel: An accelerator must have a parent or a watch widget");
    VAccel accel(nullptr);
    CHECK(accel.insertItem(Key_F1, 3) == 3);
}

TEST_CASE("in What's This mode an accelerator key shows the item's text instead")
{
    widgetsReady();
    const WhatsThis whatsThis;
    Probe* window = shownWindow();
    VAccel& accel = *new VAccel(window);
    Target target;
    VObject::connect(&accel, SIGNAL(activated(int)), &target, SLOT(activated(int)));
    const int id = accel.insertItem(AccelControl | Key_S);
    accel.setWhatsThisText(id, VString("Saves the file"));
    accel.setWhatsThisText(99, VString("nobody"));

    WhatsThis::active = true;
    vtest::keyClick(window->winId(), 'S', vtest::ControlModifier);
    CHECK(WhatsThis::shown == u"Saves the file");
    CHECK(target.ids.empty());
    CHECK(window->count(VEvent::KeyPress) == 0);

    // A key of no item is not the table's business.
    WhatsThis::active = true;
    vtest::keyClick(window->winId(), 'Q', vtest::ControlModifier);
    CHECK(window->count(VEvent::KeyPress) == 1);
    // The mode stays on, since a key that no item owns shows no text and so does not leave it.
    CHECK(WhatsThis::active);

    // The mode is still active from the press before. The item now works as usual, which shows
    // that the setting and not the end of the mode made the difference.
    accel.setIgnoreWhatsThisMode(true);
    vtest::keyClick(window->winId(), 'S', vtest::ControlModifier);
    CHECK(target.ids == std::vector<int>{id});
    delete window;
}

TEST_CASE("an accelerator follows its widget to a new window, also when a container of it moves; a slot may "
          "delete the table")
{
    widgetsReady();
    // The first pass moves the table's own widget, the second the panel around it. In the second
    // the widget keeps its parent, so the table has to notice that its window changed further up.
    for (const bool containerMoves : {false, true}) {
        CAPTURE(containerMoves);
        Probe* first = shownWindow();
        Probe* second = shownWindow(350, 100);
        Probe* panel = new Probe(first, "panel");
        Probe* holder = new Probe(panel, "holder");
        panel->show();
        VAccel* accel = new VAccel(holder);
        Target target;
        accel->connectItem(accel->insertItem(Key_F2), &target, SLOT(open()));
        (containerMoves ? panel : holder)->reparent(second, 0, VPoint(0, 0), true);
        vtest::processEvents();
        REQUIRE(holder->isVisible());
        // Keys go to the active window's focus widget.
        // The window manager may take a moment, or a second request, to hand the activation over.
        REQUIRE(vtest::waitUntil([first] {
            first->setActiveWindow();
            return VApplication::activeWindow() == first;
        }));
        vtest::keyClick(first->winId(), VK_F2);
        // The key went to the window that the widget has left, so a table still tied to its old
        // window would show up here.
        CHECK(target.opened == 0);
        REQUIRE(vtest::waitUntil([second] {
            second->setActiveWindow();
            return VApplication::activeWindow() == second;
        }));
        vtest::keyClick(second->winId(), VK_F2);
        CHECK(target.opened == 1);

        const VLifeGuard guard(accel);
        // The table is deleted while it is still calling the slot, so the code that emits must not
        // touch it afterwards. The slot belongs to target, which survives.
        target.onOpen = [accel] { delete accel; };
        vtest::keyClick(second->winId(), VK_F2);
        CHECK(target.opened == 2);
        CHECK_FALSE(guard);
        delete first;
        delete second;
    }
}

// ---- Mouse ----

TEST_CASE("buttons held over a child keep the mouse there until the last release")
{
    widgetsReady();
    Probe* window = shownWindow();
    Probe* child = new Probe(window, "child");
    child->setGeometry(20, 20, 50, 50);
    child->show();
    vtest::processEvents();
    const HWND c = child->winId();

    // Brings the mouse onto the child first, so that its enter event is recorded and cleared
    // before the exact sequence is compared.
    vtest::mouseMove(c, 10, 10);
    child->seen.clear();
    vtest::mousePress(c, vtest::LeftButton, 10, 10);
    CHECK(GetCapture() == c);
    // Outside the window, messages come to the captured window; they stay the child's.
    vtest::mouseMove(c, 300, 300);
    vtest::mousePress(c, vtest::RightButton, 300, 300);
    vtest::mouseRelease(c, vtest::LeftButton, 300, 300);
    // The left button is up but the right one is still down, so the capture must stay. It ends
    // with the last button and not with the one that began it.
    CHECK(GetCapture() == c);
    vtest::mouseRelease(c, vtest::RightButton, 300, 300);
    CHECK(GetCapture() != c);
    const std::vector<int> expected{VEvent::MouseButtonPress, VEvent::MouseMove, VEvent::MouseButtonPress,
                                    VEvent::MouseButtonRelease, VEvent::MouseButtonRelease};
    // This check comes first because its failure prints the codes. The REQUIRE after it protects
    // the indices used below.
    CHECK(names(child->types()) == names(expected));
    REQUIRE(child->types() == expected);
    CHECK(child->seen[0].pos == VPoint(10, 10));
    CHECK(child->seen[0].button == LeftButton);
    // The state holds the buttons as they were before the event: 0 at the first press, left at the
    // second press, both at the left release, and right alone at the last one.
    CHECK(child->seen[0].state == 0);
    CHECK(child->seen[1].state == LeftButton);
    CHECK(child->seen[1].pos == VPoint(300, 300));
    CHECK(child->seen[2].state == LeftButton);
    CHECK(child->seen[3].state == (LeftButton | RightButton));
    CHECK(child->seen[4].state == RightButton);
    CHECK(window->count(VEvent::MouseButtonPress) == 0);
    delete window;
}

TEST_CASE("hiding the pressed widget or ending its grab lets the mouse go")
{
    widgetsReady();
    Probe* window = shownWindow();
    Probe* child = new Probe(window, "child");
    child->setGeometry(20, 20, 50, 50);
    child->show();
    vtest::processEvents();
    const HWND c = child->winId();

    vtest::mousePress(c, vtest::LeftButton, 10, 10);
    REQUIRE(GetCapture() == c);
    child->releaseMouse();
    CHECK(GetCapture() != c);
    // The button is still down after the grab was ended by hand, so it has to be released before
    // the next press can count as the first.
    vtest::mouseRelease(c, vtest::LeftButton, 10, 10);

    vtest::mousePress(c, vtest::LeftButton, 10, 10);
    REQUIRE(GetCapture() == c);
    child->hide();
    CHECK(GetCapture() != c);
    // The window under the mouse gets the next press, not the hidden child that held the buttons.
    vtest::mouseRelease(c, vtest::LeftButton, 10, 10);
    window->seen.clear();
    vtest::mousePress(window->winId(), vtest::LeftButton, 30, 30);
    CHECK(window->count(VEvent::MouseButtonPress) == 1);
    vtest::mouseRelease(window->winId(), vtest::LeftButton, 30, 30);
    delete window;
}

TEST_CASE("a double click, and a repeated move at one position giving one event")
{
    widgetsReady();
    Probe* window = shownWindow();
    // Without a button held, moves are delivered only to a widget that tracks the mouse.
    window->setMouseTracking(true);
    const HWND w = window->winId();
    vtest::mouseMove(w, 30, 40);
    vtest::mouseMove(w, 30, 40);
    vtest::mouseMove(w, 31, 40);
    // Three messages name two positions, so the repeated one at (30, 40) must not give an event.
    CHECK(window->count(VEvent::MouseMove) == 2);

    window->seen.clear();
    vtest::mouseDoubleClick(w, vtest::LeftButton, 31, 40);
    std::vector<int> buttons;
    for (const Seen& s : window->seen) {
        // Only the button events are compared, so moves, enters and leaves around the clicks do
        // not disturb the sequence. The second press of the pair arrives as the double click and
        // not as another press.
        if (s.type != VEvent::MouseMove && s.type != VEvent::Enter && s.type != VEvent::Leave)
            buttons.push_back(s.type);
    }
    CHECK(buttons == std::vector<int>{VEvent::MouseButtonPress, VEvent::MouseButtonRelease, VEvent::MouseButtonDblClick,
                                      VEvent::MouseButtonRelease});

    // Without tracking, a move with a modifier held reaches the translation and then stops at delivery.
    window->setMouseTracking(false);
    window->seen.clear();
    vtest::mouseMove(w, 50, 50, vtest::ShiftModifier);
    vtest::mouseMove(w, 60, 50);
    CHECK(window->count(VEvent::MouseMove) == 0);
    delete window;
}

TEST_CASE("moving between children sends leave and enter")
{
    widgetsReady();
    Probe* window = shownWindow();
    Probe* left = new Probe(window, "left");
    Probe* right = new Probe(window, "right");
    left->setGeometry(0, 0, 50, 50);
    right->setGeometry(100, 0, 50, 50);
    left->show();
    right->show();
    vtest::processEvents();
    vtest::mouseMove(left->winId(), 5, 5);
    // Clears the enter and move of the first step, so that the leave has to be the left child's
    // one remaining record.
    left->seen.clear();
    vtest::mouseMove(right->winId(), 5, 5);
    CHECK(left->types() == std::vector<int>{VEvent::Leave});
    CHECK(right->count(VEvent::Enter) == 1);
    CHECK(velto_cursor_window() == right->winId());
    delete window;
}

TEST_CASE("mouse handlers that delete their widget end the translation")
{
    widgetsReady();
    for (int type : {int(VEvent::MouseButtonPress), int(VEvent::Enter), int(VEvent::MouseButtonRelease)}) {
        CAPTURE(type);
        Probe* window = shownWindow();
        Probe* child = new Probe(window, "child");
        child->setGeometry(10, 10, 50, 50);
        child->show();
        vtest::processEvents();
        const HWND c = child->winId();
        const VLifeGuard guard(child);
        child->hook = [child, type](VEvent* e) {
            if (e->type() == type)
                delete child;
        };
        // Starts over the bare window, so that the next move really enters the child and sends it
        // an Enter event.
        vtest::mouseMove(window->winId(), 100, 100);
        vtest::mouseMove(c, 5, 5);
        // Each step goes to the child only while it lives. For Enter it dies at the move above and
        // for the press at this step; the release below then goes to the window. In the third case
        // the child takes the whole sequence.
        if (guard)
            vtest::mousePress(c, vtest::LeftButton, 5, 5);
        if (guard)
            vtest::mouseMove(c, 6, 6);
        vtest::mouseRelease(guard ? c : window->winId(), vtest::LeftButton, 6, 6);
        CHECK_FALSE(guard);
        // Later input finds no trace of the dead widget.
        vtest::mousePress(window->winId(), vtest::LeftButton, 20, 20);
        vtest::mouseRelease(window->winId(), vtest::LeftButton, 20, 20);
        // In two of the three cases the window has also received the release meant for the dead
        // child, so the count is 2 there and 1 otherwise.
        CHECK(window->count(VEvent::MouseButtonRelease) >= 1);
        delete window;
    }
}

// ---- Wheel ----

TEST_CASE("the wheel goes up from the widget under the cursor, then up from the focus widget")
{
    widgetsReady();
    Probe* window = shownWindow();
    window->acceptWheel = false;
    Probe* panel = new Probe(window, "panel");
    panel->setGeometry(10, 10, 100, 100);
    panel->acceptWheel = false;
    Probe* inner = new Probe(panel, "inner");
    inner->setGeometry(10, 10, 40, 40);
    inner->acceptWheel = false;
    Probe* field = new Probe(window, "field");
    field->setGeometry(120, 10, 40, 40);
    field->setFocusPolicy(VWidget::StrongFocus);
    field->acceptWheel = false;
    for (Probe* p : {panel, inner, field})
        p->show();
    vtest::processEvents();
    field->setFocus();

    vtest::mouseWheel(inner->winId(), -240, 5, 6, vtest::ControlModifier);
    REQUIRE(inner->count(VEvent::Wheel) == 1);
    CHECK(inner->seen.back().pos == VPoint(5, 6));
    CHECK(inner->seen.back().delta == -240);
    CHECK(inner->seen.back().state == ControlButton);
    CHECK(panel->count(VEvent::Wheel) == 1);
    // The position is translated for each receiver: (5, 6) in the inner widget, which lies at (10,
    // 10) in the panel, is (15, 16) there.
    CHECK(panel->seen.back().pos == VPoint(15, 16));
    // Nobody accepts, so there are two walks: inner, panel, window, and then field, window. The
    // window ends both and sees the wheel twice.
    CHECK(window->count(VEvent::Wheel) == 2);
    CHECK(field->count(VEvent::Wheel) == 1);

    // The first that accepts ends the walk.
    for (Probe* p : {window, panel, inner, field})
        p->seen.clear();
    panel->acceptWheel = true;
    vtest::mouseWheel(inner->winId(), 120, 5, 6);
    CHECK(inner->count(VEvent::Wheel) == 1);
    CHECK(panel->count(VEvent::Wheel) == 1);
    CHECK(window->count(VEvent::Wheel) == 0);
    CHECK(field->count(VEvent::Wheel) == 0);

    // A widget with wheel focus takes the focus.
    inner->setFocusPolicy(VWidget::WheelFocus);
    vtest::mouseWheel(inner->winId(), 120, 5, 6);
    CHECK(inner->hasFocus());
    delete window;
}

TEST_CASE("the wheel passes over windows that a modal widget blocks, and reads signed positions")
{
    widgetsReady();
    Probe* window = shownWindow();
    vtest::mouseWheel(window->winId(), 120, 10, 10);
    CHECK(window->count(VEvent::Wheel) == 1);

    // Positions left of and above the screen's origin are negative.
    window->seen.clear();
    // The two halves of the lParam are 16 bits wide: -30 is stored as 0xffe2 and -40 as 0xffd8.
    // Read without a sign they would become 65506 and 65496. Wheel messages carry screen
    // positions, hence mapFromGlobal() in the check.
    SendMessageW(window->winId(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(-30, -40));
    REQUIRE(window->count(VEvent::Wheel) == 1);
    CHECK(window->seen.back().pos == window->mapFromGlobal(VPoint(-30, -40)));

    Probe* dialog = new Probe(nullptr, "dialog", VWidget::FlagModal);
    dialog->setGeometry(400, 100, 100, 100);
    dialog->show();
    vtest::processEvents();
    window->seen.clear();
    vtest::mouseWheel(window->winId(), 120, 10, 10);
    CHECK(window->count(VEvent::Wheel) == 0);
    delete dialog;
    delete window;
}

TEST_CASE("a wheel handler that deletes its widget ends the walk")
{
    widgetsReady();
    Probe* window = shownWindow();
    Probe* child = new Probe(window, "child");
    child->setGeometry(10, 10, 40, 40);
    child->acceptWheel = false;
    child->show();
    vtest::processEvents();
    const VLifeGuard guard(child);
    child->hook = [child](VEvent* e) {
        if (e->type() == VEvent::Wheel)
            delete child;
    };
    vtest::mouseWheel(child->winId(), 120, 5, 5);
    CHECK_FALSE(guard);
    delete window;
}

// ---- Cursors ----

TEST_CASE("override cursors stack over the widget's own cursor")
{
    widgetsReady();
    Probe* window = shownWindow();
    window->setCursor(crossCursor);
    // The move makes the window's own cursor the current one before the override cursors cover it.
    vtest::mouseMove(window->winId(), 20, 20);
    CHECK(GetCursor() == crossCursor.handle());

    VApplication::setOverrideCursor(waitCursor);
    VApplication::setOverrideCursor(ibeamCursor);
    CHECK(GetCursor() == ibeamCursor.handle());
    REQUIRE(VApplication::overrideCursor());
    CHECK(VApplication::overrideCursor()->shape() == IbeamCursor);
    // While an override cursor shows, a widget's new cursor waits.
    window->setCursor(sizeAllCursor);
    CHECK(GetCursor() == ibeamCursor.handle());
    vtest::mouseMove(window->winId(), 21, 20);
    CHECK(GetCursor() == ibeamCursor.handle());

    VApplication::restoreOverrideCursor();
    CHECK(GetCursor() == waitCursor.handle());
    VApplication::restoreOverrideCursor();
    // The last override is gone, so the cursor that the widget was given in the meantime shows,
    // not the cross it had at the start.
    CHECK(GetCursor() == sizeAllCursor.handle());
    CHECK_FALSE(VApplication::overrideCursor());
    // One restore more than there were overrides: on an empty stack it must do nothing.
    VApplication::restoreOverrideCursor();

    // Replacing on an empty stack pushes.
    VApplication::setOverrideCursor(waitCursor, true);
    VApplication::setOverrideCursor(forbiddenCursor, true);
    CHECK(GetCursor() == forbiddenCursor.handle());
    // The second call replaced the top entry instead of adding one, so a single restore empties
    // the stack.
    VApplication::restoreOverrideCursor();
    CHECK_FALSE(VApplication::overrideCursor());
    delete window;
}

// ---- The end of the session ----

namespace {

// A window that counts how often it is asked to close, and agrees unless refuse is set.
struct Closer : Probe {
    using Probe::Probe;
    bool refuse = false;
    int asked = 0;

protected:
    void closeEvent(VCloseEvent* e) override
    {
        ++asked;
        if (refuse)
            e->ignore();
        else
            e->accept();
    }
};

Closer* shownCloser(int x)
{
    auto* closer = new Closer;
    closer->setGeometry(x, 100, 80, 60);
    closer->show();
    vtest::processEvents();
    return closer;
}

} // namespace

TEST_CASE("the session may end when every visible window agrees; the first refusal stops the question")
{
    widgetsReady();
    Closer* a = shownCloser(100);
    Closer* b = shownCloser(200);
    auto* hidden = new Closer;
    hidden->setGeometry(300, 100, 80, 60);
    vtest::processEvents();

    // The message goes to one window, but the question has to reach each visible one.
    CHECK(SendMessageW(a->winId(), WM_QUERYENDSESSION, 0, 0) == TRUE);
    CHECK(a->asked == 1);
    CHECK(b->asked == 1);
    CHECK(hidden->asked == 0);
    // The question uses close events, yet an accepted one must not close the window while the
    // session is only asking.
    CHECK(a->isVisible());
    CHECK(b->isVisible());
    // FALSE says that the session does not end after all. This closes the question, so that the
    // next one begins afresh.
    SendMessageW(a->winId(), WM_ENDSESSION, FALSE, 0);

    a->refuse = true;
    b->refuse = true;
    CHECK(SendMessageW(a->winId(), WM_QUERYENDSESSION, 0, 0) == FALSE);
    // The first question left two counts and the refused one may add a single count, which makes
    // 3. The sum is used because the order in which the windows are asked is not assumed.
    CHECK(a->asked + b->asked == 3);
    SendMessageW(a->winId(), WM_ENDSESSION, FALSE, 0);
    CHECK_FALSE(velto_session_query_in_progress());

    delete a;
    delete b;
    delete hidden;
}

namespace {

// Asked second, its close handler ends the window asked first and makes a new window at the same address.
class Replacing : public VWidget {
public:
    static inline Replacing* firstAsked = nullptr;
    static inline Replacing* replacement = nullptr;
    int asked = 0;

    void closeEvent(VCloseEvent* e) override
    {
        ++asked;
        e->accept();
        // The replacement lies at the address kept in firstAsked. Without this return it would go
        // on below and destroy itself inside its own handler.
        if (this == replacement)
            return;
        if (!firstAsked) {
            firstAsked = this;
            return;
        }
        Replacing* old = firstAsked;
        // The destructor is called directly because the storage is static and not from the heap;
        // delete would try to free it. The new object then starts with asked at 0.
        old->~Replacing();
        replacement = new (old) Replacing;
        replacement->setGeometry(300, 100, 80, 60);
        replacement->show();
    }
};

} // namespace

TEST_CASE("a window made during the question at the address of a deleted one that agreed is still asked")
{
    widgetsReady();
    alignas(Replacing) static unsigned char storage[2][sizeof(Replacing)];
    Replacing* windows[2] = {new (storage[0]) Replacing, new (storage[1]) Replacing};
    for (int i = 0; i < 2; ++i) {
        windows[i]->setGeometry(100 + 100 * i, 100, 80, 60);
        windows[i]->show();
    }
    vtest::processEvents();

    CHECK(SendMessageW(windows[0]->winId(), WM_QUERYENDSESSION, 0, 0) == TRUE);
    REQUIRE(Replacing::replacement);
    // The count belongs to the new object, so 1 means that it was asked itself. A list of asked
    // windows kept by address alone would take it for the old one and leave it at 0.
    CHECK(Replacing::replacement->asked == 1);
    SendMessageW(windows[0]->winId(), WM_ENDSESSION, FALSE, 0);

    windows[0]->~Replacing();
    windows[1]->~Replacing();
}

namespace {

// Asks the window for keys while the question runs: before it allows interaction, and after.
class AskedApplication : public VApplication {
public:
    using VApplication::VApplication;
    // Must be set before the session question is sent, since commitData() uses it without a check.
    Probe* window = nullptr;
    // -1 stands for a commitData() that never ran, which the child then reports like a wrong
    // count.
    int keysBefore = -1;
    int keysAfter = -1;

    void commitData(VSessionManager& manager) override
    {
        window->seen.clear();
        vtest::keyClick(window->winId(), 'A');
        keysBefore = int(window->seen.size());
        manager.allowsInteraction();
        vtest::keyClick(window->winId(), 'A');
        // The list is not cleared between the clicks, so this counts both of them. The 2 expected
        // later is the press and release of the second click; a first click that was merely
        // delayed would raise it.
        keysAfter = int(window->seen.size());
    }
};

} // namespace

// Runs in a process of its own, because it makes its own application object and really ends its
// session. The exit code tells what went wrong: 1 for a refused question, 2 for wrong key counts,
// 0 for success.
VTEST_CHILD("session end")
{
    int argc = 0;
    AskedApplication app(argc, nullptr);
    Probe window;
    window.setGeometry(100, 100, 80, 60);
    window.show();
    app.window = &window;
    if (SendMessageW(window.winId(), WM_QUERYENDSESSION, 0, 0) != TRUE)
        return 1;
    if (app.keysBefore != 0 || app.keysAfter != 2)
        return 2;
    // The session really ends: the event loop returns.
    PostMessageW(window.winId(), WM_ENDSESSION, TRUE, 0);
    // The end message was posted and not sent, so it is handled by this loop. If it did not end
    // the loop, the return below would not be reached.
    app.exec();
    return 0;
}

TEST_CASE("input waits until the question allows interaction, and the end of the session ends the event loop")
{
    const vtest::ProcessResult result = vtest::runChild("session end", 10000);
    INFO(result.out);
    CHECK(result.exitCode == 0);
}

// ---- Popups ----

TEST_CASE("a press outside an open popup closes it and goes on to the widget below")
{
    widgetsReady();
    Probe* window = shownWindow();
    auto* popup = new Probe(nullptr, "popup", VWidget::FlagPopup);
    popup->setGeometry(450, 300, 80, 80);
    popup->show();
    vtest::processEvents();
    REQUIRE(VApplication::activePopupWidget() == popup);

    vtest::mousePress(window->winId(), vtest::LeftButton, 20, 30);
    // The press was sent to the window, but the open popup sees it first and closes on it.
    CHECK(popup->count(VEvent::MouseButtonPress) == 1);
    CHECK_FALSE(VApplication::activePopupWidget());
    // The window receives the press only once the waiting events have been processed, so its count
    // is checked after this.
    vtest::processEvents();
    REQUIRE(window->count(VEvent::MouseButtonPress) == 1);
    CHECK(window->seen.back().pos == VPoint(20, 30));
    vtest::mouseRelease(window->winId(), vtest::LeftButton, 20, 30);
    CHECK(window->count(VEvent::MouseButtonRelease) == 1);
    delete popup;
    delete window;
}

TEST_CASE("the widget pressed inside a popup is forgotten when it dies")
{
    widgetsReady();
    auto* popup = new Probe(nullptr, "popup", VWidget::FlagPopup);
    popup->setGeometry(450, 300, 80, 80);
    Probe* item = new Probe(popup, "item");
    item->setGeometry(10, 10, 30, 30);
    popup->show();
    vtest::processEvents();
    REQUIRE(VApplication::activePopupWidget() == popup);
    const VLifeGuard guard(item);
    item->hook = [item](VEvent* e) {
        if (e->type() == VEvent::MouseButtonPress)
            delete item;
    };
    // The message goes to the popup's window, and (15, 15) falls inside the item, which covers 10
    // to 39 in both directions. The item deletes itself in the handler, so the move and release
    // that follow must go to the popup.
    vtest::mousePress(popup->winId(), vtest::LeftButton, 15, 15);
    CHECK_FALSE(guard);
    vtest::mouseMove(popup->winId(), 16, 16);
    vtest::mouseRelease(popup->winId(), vtest::LeftButton, 16, 16);
    CHECK(popup->count(VEvent::MouseButtonRelease) == 1);
    delete popup;
}

TEST_CASE("the widget pressed inside a popup is forgotten when the popup closes")
{
    widgetsReady();
    auto* first = new Probe(nullptr, "first", VWidget::FlagPopup);
    first->setGeometry(450, 300, 80, 80);
    Probe* item = new Probe(first, "item");
    item->setGeometry(10, 10, 30, 30);
    first->show();
    vtest::processEvents();
    vtest::mousePress(first->winId(), vtest::LeftButton, 15, 15);
    REQUIRE(item->count(VEvent::MouseButtonPress) == 1);
    // The popup closes with the button still down, so no release tells the application to forget
    // the pressed item.
    first->hide();
    vtest::processEvents();

    auto* second = new Probe(nullptr, "second", VWidget::FlagPopup);
    second->setGeometry(600, 300, 80, 80);
    second->show();
    vtest::processEvents();
    REQUIRE(VApplication::activePopupWidget() == second);
    item->seen.clear();
    vtest::mouseMove(second->winId(), 20, 20);
    vtest::mouseRelease(second->winId(), vtest::LeftButton, 20, 20);
    // The item is hidden but still alive. Had it been remembered, it would have received the input
    // meant for the second popup.
    CHECK(item->seen.empty());
    CHECK(second->count(VEvent::MouseButtonRelease) == 1);
    delete second;
    delete first;
}

TEST_CASE("a press in a popup goes to the popup's own children, not to a window of its own that it owns")
{
    widgetsReady();
    auto* menu = new Probe(nullptr, "menu", VWidget::FlagPopup);
    menu->setGeometry(450, 300, 80, 80);
    menu->show();
    // A submenu: a child object of the menu, but a window on its own, placed where the menu's own coordinates
    // of the press would fall inside it.
    auto* submenu = new Probe(menu, "submenu", VWidget::FlagPopup);
    submenu->setGeometry(5, 5, 40, 40);
    submenu->show();
    vtest::processEvents();
    REQUIRE(VApplication::activePopupWidget() == submenu);

    // The press goes to the menu while the submenu is the active popup. At (15, 15) a search that
    // compared the submenu's screen geometry, 5 to 44, with menu coordinates would wrongly pick
    // the submenu.
    vtest::mousePress(menu->winId(), vtest::LeftButton, 15, 15);
    CHECK(submenu->count(VEvent::MouseButtonPress) == 0);
    REQUIRE(menu->count(VEvent::MouseButtonPress) == 1);
    CHECK(menu->seen.back().pos == VPoint(15, 15));
    vtest::mouseRelease(menu->winId(), vtest::LeftButton, 15, 15);
    // The submenu was made as a child of the menu and is deleted with it.
    delete menu;
}
