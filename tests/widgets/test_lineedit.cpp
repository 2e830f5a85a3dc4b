#include <windows.h>

#include <vapplication.h>
#include <vclipboard.h>
#include <vfontmetrics.h>
#include <vkeycode.h>
#include <vlineedit.h>
#include <vmotifstyle.h>
#include <vobjectlist.h>
#include <vmenudata.h>
#include <vpopupmenu.h>
#include <vpalette.h>
#include <vstyle.h>
#include <vtimer.h>
#include <vvalidator.h>
#include <vwindowsstyle.h>

#include "vsignalrecorder.h"
#include "vtest.h"

#include <doctest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr VRgb Base = 0xf0f0e0, Text = 0x000080, Highlight = 0xc00000, HighlightedText = 0x00ff00, Back = 0x808080;

std::string latin(const VString& s) { return s.isEmpty() ? std::string() : std::string(s.toLatin1()); }

VPalette editorPalette()
{
    VColorGroup g;
    const auto set = [&](VColorGroup::ColorRole role, VRgb rgb) { g.setColor(role, VColor(rgb, 0xffffffff)); };
    set(VColorGroup::Foreground, 0x000000);
    set(VColorGroup::Button, Back);
    set(VColorGroup::Light, 0xffffff);
    set(VColorGroup::Midlight, 0xe0e0e0);
    set(VColorGroup::Dark, 0x404040);
    set(VColorGroup::Mid, 0xa0a0a0);
    set(VColorGroup::Shadow, 0x101010);
    set(VColorGroup::Background, Back);
    set(VColorGroup::Base, Base);
    set(VColorGroup::Text, Text);
    set(VColorGroup::Highlight, Highlight);
    set(VColorGroup::HighlightedText, HighlightedText);
    return VPalette(g, g, g);
}

// A top-level editor of 200 x 30 with the keyboard focus.
std::unique_ptr<VLineEdit> focusedEditor(const char* text = "")
{
    auto edit = std::make_unique<VLineEdit>(nullptr, "edit");
    edit->setPalette(editorPalette());
    edit->setGeometry(100, 100, 200, 30);
    edit->setText(VString(text));
    edit->show();
    edit->setActiveWindow();
    edit->setFocus();
    vtest::waitUntil([&] { return edit->hasFocus(); });
    return edit;
}

void type(VLineEdit& edit, const char16_t* text) { vtest::typeText(edit.winId(), text); }

void key(VLineEdit& edit, int virtualKey, int modifiers = vtest::NoModifier)
{
    vtest::keyClick(edit.winId(), virtualKey, modifiers);
}

// The x at which the boundary before character \a pos lies, for a left-aligned, unscrolled editor with a frame.
int xAt(const VLineEdit& edit, int pos) { return 4 + edit.fontMetrics().width(edit.displayText(), pos); }

// Accepts up to three digits; fewer than three are not yet acceptable, and fixup pads them with zeros.
class ThreeDigits : public VValidator {
public:
    mutable int fixups = 0;
    State validate(VString& text, int&) const override
    {
        for (uint i = 0; i < text.length(); ++i) {
            if (!text[i].isDigit())
                return Invalid;
        }
        if (text.length() > 3)
            return Invalid;
        return text.length() == 3 ? Acceptable : Intermediate;
    }
    void fixup(VString& text) const override
    {
        ++fixups;
        while (text.length() < 3)
            text.insert(0, VChar('0'));
    }
};

// Counts the keys that reach it, so that a test sees what the editor passed on.
class KeySink : public VWidget {
public:
    int returns = 0;

protected:
    void keyPressEvent(VKeyEvent* event) override
    {
        if (event->key() == Key_Return)
            ++returns;
    }
};

} // namespace

// Run from a timer while the context menu is open: notes which items are enabled, then chooses one by its text
// with the keyboard (or closes the menu when there is none).
class MenuPicker : public VObject {
    V_OBJECT(MenuPicker, VObject)
public:
    std::string choice;
    std::map<std::string, bool> enabled;

    void pick()
    {
        auto* menu = static_cast<VPopupMenu*>(VApplication::activePopupWidget());
        if (!menu)
            return;
        int chosen = -1;
        for (int i = 0; i < int(menu->count()); ++i) {
            const VMenuItem* item = menu->findItem(menu->idAt(i));
            if (item->isSeparator())
                continue;
            const std::string text = latin(item->text());
            enabled[text] = item->isEnabled();
            if (text == choice)
                chosen = i;
        }
        if (chosen < 0) {
            vtest::keyClick(menu->winId(), VK_ESCAPE);
            return;
        }
        menu->setActiveItem(chosen);
        vtest::keyClick(menu->winId(), VK_RETURN);
    }
};

// clang-format off
V_META_OBJECT(MenuPicker,
    V_SLOT(pick, ()))
// clang-format on

TEST_CASE("typing, arrows, Home and End edit one line, with Shift selecting")
{
    vtest::application();
    auto edit = focusedEditor();
    vtest::SignalRecorder changed(edit.get(), SIGNAL(textChanged(const VString&)));

    type(*edit, u"hello world");
    CHECK(latin(edit->text()) == "hello world");
    CHECK(edit->cursorPosition() == 11);
    CHECK(edit->edited());
    CHECK(changed.count() == 11);

    key(*edit, VK_HOME);
    CHECK(edit->cursorPosition() == 0);
    for (int i = 0; i < 5; ++i)
        key(*edit, VK_RIGHT, vtest::ShiftModifier);
    CHECK(latin(edit->markedText()) == "hello");
    type(*edit, u"HI");
    CHECK(latin(edit->text()) == "HI world");
    CHECK_FALSE(edit->hasMarkedText());

    key(*edit, VK_END, vtest::ShiftModifier);
    CHECK(latin(edit->markedText()) == " world");
    key(*edit, VK_LEFT);
    CHECK_FALSE(edit->hasMarkedText());
    key(*edit, VK_LEFT, vtest::ControlModifier);
    CHECK(edit->cursorPosition() == 3);
    key(*edit, VK_RIGHT, vtest::ControlModifier | vtest::ShiftModifier);
    CHECK(latin(edit->markedText()) == "world");

    // Backspace and Delete take the selection, then one character each.
    key(*edit, VK_BACK);
    CHECK(latin(edit->text()) == "HI ");
    key(*edit, VK_BACK);
    key(*edit, VK_HOME);
    key(*edit, VK_DELETE);
    CHECK(latin(edit->text()) == "I");
    CHECK(edit->cursorPosition() == 0);

    // Control+K cuts from the cursor to the end.
    edit->setText("keep|drop");
    edit->setCursorPosition(4);
    key(*edit, 'K', vtest::ControlModifier);
    CHECK(latin(edit->text()) == "keep");
}

TEST_CASE("Shift with an arrow or a click selects from the cursor, wherever undo or a call left the old marks")
{
    vtest::application();
    auto edit = focusedEditor();
    type(*edit, u"hello");
    key(*edit, VK_HOME);
    type(*edit, u"say ");
    // Undo puts back "hello" with the cursor at its start; the marks stay at the end where the text put them.
    key(*edit, 'Z', vtest::ControlModifier);
    REQUIRE(latin(edit->text()) == "hello");
    REQUIRE(edit->cursorPosition() == 0);
    key(*edit, VK_RIGHT, vtest::ShiftModifier);
    CHECK(latin(edit->markedText()) == "h");
    type(*edit, u"j");
    CHECK(latin(edit->text()) == "jello");

    edit->setCursorPosition(2);
    key(*edit, VK_LEFT, vtest::ShiftModifier);
    CHECK(latin(edit->markedText()) == "e");
    key(*edit, VK_END);
    edit->setCursorPosition(1);
    vtest::mouseClick(edit->winId(), vtest::LeftButton, xAt(*edit, 4), 15, vtest::ShiftModifier);
    CHECK(latin(edit->markedText()) == "ell");
}

TEST_CASE("the Control keys move, delete and use the clipboard; Shift+Insert pastes")
{
    vtest::application();
    auto edit = focusedEditor();
    struct Case {
        int key;
        int modifiers;
        const char* text;
        int cursor;
        const char* marked;
    } cases[] = {
        {'A', vtest::ControlModifier, "one two", 0, ""},
        {'A', vtest::ControlModifier | vtest::ShiftModifier, "one two", 0, "one"},
        {'E', vtest::ControlModifier, "one two", 7, ""},
        {'B', vtest::ControlModifier, "one two", 2, ""},
        {'F', vtest::ControlModifier, "one two", 4, ""},
        {VK_RIGHT, vtest::ControlModifier, "one two", 4, ""},
        {'D', vtest::ControlModifier, "onetwo", 3, ""},
        {'H', vtest::ControlModifier, "on two", 2, ""},
        {'V', vtest::ControlModifier, "oneXY two", 5, ""},
        {VK_INSERT, vtest::ShiftModifier, "oneXY two", 5, ""},
        {VK_INSERT, vtest::NoModifier, "one two", 3, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.key);
        CAPTURE(c.modifiers);
        edit->setText("one two");
        edit->setCursorPosition(3);
        edit->deselect();
        VApplication::clipboard()->setText("XY");
        key(*edit, c.key, c.modifiers);
        CHECK(latin(edit->text()) == c.text);
        CHECK(edit->cursorPosition() == c.cursor);
        CHECK(latin(edit->markedText()) == c.marked);
    }

    // Control+Insert copies the selection.
    edit->setText("one two");
    edit->setSelection(4, 3);
    key(*edit, VK_INSERT, vtest::ControlModifier);
    CHECK(latin(VApplication::clipboard()->text()) == "two");
    CHECK(latin(edit->text()) == "one two");
}

TEST_CASE("the mouse places the cursor, drags a selection and selects words")
{
    vtest::application();
    auto edit = focusedEditor("alpha beta gamma");
    HWND w = edit->winId();

    vtest::mouseClick(w, vtest::LeftButton, xAt(*edit, 3), 15);
    CHECK(edit->cursorPosition() == 3);
    CHECK_FALSE(edit->hasMarkedText());

    vtest::mousePress(w, vtest::LeftButton, xAt(*edit, 6), 15);
    vtest::mouseMove(w, xAt(*edit, 8), 15);
    vtest::mouseMove(w, xAt(*edit, 10), 15);
    vtest::mouseRelease(w, vtest::LeftButton, xAt(*edit, 10), 15);
    CHECK(latin(edit->markedText()) == "beta");
    CHECK(edit->cursorPosition() == 10);

    // Shift+click extends the selection from its anchor.
    vtest::mouseClick(w, vtest::LeftButton, xAt(*edit, 16), 15, vtest::ShiftModifier);
    CHECK(latin(edit->markedText()) == "beta gamma");

    // A click inside the selection clears it and places the cursor there.
    vtest::mouseClick(w, vtest::LeftButton, xAt(*edit, 8), 15);
    CHECK_FALSE(edit->hasMarkedText());
    CHECK(edit->cursorPosition() == 8);

    // A double click takes the word and the blanks after it.
    vtest::mouseDoubleClick(w, vtest::LeftButton, xAt(*edit, 2), 15);
    CHECK(latin(edit->markedText()) == "alpha ");
    CHECK(edit->cursorPosition() == 6);
}

TEST_CASE("text that does not fit scrolls with the cursor, also while dragging past the edge")
{
    vtest::application();
    auto edit = focusedEditor();
    type(*edit, u"0123456789012345678901234567890123456789012345678901234567890123456789");
    const int len = int(edit->text().length());
    REQUIRE(edit->fontMetrics().width(edit->text()) > 200);

    // The end is in sight: a click near the right edge lands near the end.
    vtest::mouseClick(edit->winId(), vtest::LeftButton, 200 - 8, 15);
    CHECK(edit->cursorPosition() >= len - 2);

    // Held left of the text, the mouse keeps selecting towards the start.
    vtest::mousePress(edit->winId(), vtest::LeftButton, 100, 15);
    const int pressed = edit->cursorPosition();
    vtest::mouseMove(edit->winId(), 1, 15, vtest::NoModifier);
    CHECK(vtest::waitUntil([&] { return edit->cursorPosition() == 0; }));
    vtest::mouseRelease(edit->winId(), vtest::LeftButton, 1, 15);
    CHECK(int(edit->markedText().length()) == pressed);

    // And the start is in sight again.
    vtest::mouseClick(edit->winId(), vtest::LeftButton, xAt(*edit, 2), 15);
    CHECK(edit->cursorPosition() == 2);
}

TEST_CASE("the maximum length holds for typing, setText and a lowered maximum")
{
    vtest::application();
    auto edit = focusedEditor();
    edit->setMaxLength(5);
    type(*edit, u"abcdefg");
    CHECK(latin(edit->text()) == "abcde");
    CHECK(edit->cursorPosition() == 5);

    // Inserting at the limit pushes the tail out.
    key(*edit, VK_HOME);
    type(*edit, u"X");
    CHECK(latin(edit->text()) == "Xabcd");
    CHECK(edit->cursorPosition() == 1);

    edit->setText("0123456789");
    CHECK(latin(edit->text()) == "01234");
    edit->setMaxLength(2);
    CHECK(latin(edit->text()) == "01");
    CHECK(edit->cursorPosition() == 0);
}

TEST_CASE("a validator keeps out what it finds invalid, and Return asks it for an acceptable text")
{
    vtest::application();
    KeySink parent;
    parent.setGeometry(100, 100, 200, 40);
    VLineEdit* edit = new VLineEdit(&parent, "edit");
    edit->setGeometry(0, 0, 200, 30);
    ThreeDigits digits;
    edit->setValidator(&digits);
    parent.show();
    parent.setActiveWindow();
    edit->setFocus();
    REQUIRE(vtest::waitUntil([&] { return edit->hasFocus(); }));
    vtest::SignalRecorder returned(edit, SIGNAL(returnPressed()));

    vtest::typeText(edit->winId(), u"1a2");
    CHECK(latin(edit->text()) == "12");
    CHECK(edit->cursorPosition() == 2);
    vtest::typeText(edit->winId(), u"34");
    CHECK(latin(edit->text()) == "123");

    vtest::keyClick(edit->winId(), VK_BACK);
    vtest::keyClick(edit->winId(), VK_BACK);
    CHECK(latin(edit->text()) == "1");
    vtest::keyClick(edit->winId(), VK_RETURN);
    CHECK(digits.fixups == 1);
    CHECK(latin(edit->text()) == "001");
    CHECK(returned.count() == 1);
    CHECK(parent.returns == 1); // the key goes on to the dialog

    // A fixup that cannot help leaves Return unanswered.
    edit->setValidator(nullptr);
    edit->setText("1234");
    edit->setValidator(&digits);
    vtest::keyClick(edit->winId(), VK_RETURN);
    CHECK(returned.count() == 1);
    CHECK(parent.returns == 2);
}

TEST_CASE("undo and redo step through whole texts")
{
    vtest::application();
    auto edit = focusedEditor();
    type(*edit, u"abc");
    key(*edit, VK_LEFT); // a key handled by the editor starts a new step
    type(*edit, u"XY");
    CHECK(latin(edit->text()) == "abXYc");

    key(*edit, 'Z', vtest::ControlModifier);
    CHECK(latin(edit->text()) == "abc");
    CHECK(edit->cursorPosition() == 2);
    key(*edit, 'Z', vtest::ControlModifier);
    CHECK(latin(edit->text()).empty());
    key(*edit, 'Z', vtest::ControlModifier); // nothing left
    CHECK(latin(edit->text()).empty());
    key(*edit, 'Y', vtest::ControlModifier);
    CHECK(latin(edit->text()) == "abc");
    key(*edit, 'Y', vtest::ControlModifier);
    CHECK(latin(edit->text()) == "abXYc");

    // A selection replaced by typing is a step of its own; setText forgets the history.
    edit->selectAll();
    type(*edit, u"new");
    key(*edit, 'Z', vtest::ControlModifier);
    CHECK(latin(edit->text()) == "abXYc");
    edit->setText("fresh");
    key(*edit, 'Z', vtest::ControlModifier);
    CHECK(latin(edit->text()) == "fresh");
}

TEST_CASE("deleting without a selection leaves cursor and marks at the deletion point")
{
    vtest::application();
    VLineEdit edit;
    edit.setText("abc");
    edit.setCursorPosition(1);
    edit.del();
    CHECK(latin(edit.text()) == "ac");
    CHECK(edit.cursorPosition() == 1);
    CHECK_FALSE(edit.hasMarkedText());
    edit.insert("Z");
    CHECK(latin(edit.text()) == "aZc");
}

TEST_CASE("selection and cursor positions outside the text are limited to it")
{
    vtest::application();
    VLineEdit edit;
    edit.setText("abc");
    edit.setSelection(1, 10);
    CHECK(latin(edit.markedText()) == "bc");
    edit.setSelection(-4, 2);
    CHECK_FALSE(edit.hasMarkedText());
    CHECK(edit.validateAndSet("ab", 9, 7, 12));
    CHECK(edit.cursorPosition() == 2);
    CHECK_FALSE(edit.hasMarkedText());
    edit.insert("Z");
    CHECK(latin(edit.text()) == "abZ");
    edit.setCursorPosition(40);
    CHECK(edit.cursorPosition() == 3);
}

TEST_CASE("echo modes hide the text, and Password keeps it off the clipboard keys")
{
    vtest::application();
    auto edit = focusedEditor("secret");
    struct Case {
        VLineEdit::EchoMode mode;
        const char* shown;
    } cases[] = {{VLineEdit::Normal, "secret"}, {VLineEdit::NoEcho, ""}, {VLineEdit::Password, "******"}};
    for (const Case& c : cases) {
        edit->setEchoMode(c.mode);
        CHECK(latin(edit->displayText()) == c.shown);
    }

    edit->selectAll();
    key(*edit, 'X', vtest::ControlModifier);
    CHECK(latin(edit->text()) == "secret");
    key(*edit, 'C', vtest::ControlModifier);
    CHECK(latin(edit->text()) == "secret");
    key(*edit, VK_DELETE, vtest::ShiftModifier);
    CHECK(latin(edit->text()).empty());
}

TEST_CASE("an editor paints its text, selection and cursor in the palette's colours")
{
    vtest::application();
    auto edit = focusedEditor("WWWW");
    HWND w = edit->winId();
    const int y = 15;
    const auto shows = [&](int x, VRgb rgb) {
        return vtest::waitUntil([&] {
            const vtest::Grab grab = vtest::grabWindow(w);
            return !grab.isNull() && grab.pixel(x, y) == rgb;
        });
    };
    const auto columnHas = [&](int x0, int x1, VRgb rgb) {
        const vtest::Grab grab = vtest::grabWindow(w);
        for (int x = x0; x < x1; ++x) {
            for (int yy = 4; yy < 26; ++yy) {
                if (grab.pixel(x, yy) == rgb)
                    return true;
            }
        }
        return false;
    };

    CHECK(shows(150, Base));
    CHECK(columnHas(4, xAt(*edit, 4), Text));

    edit->selectAll();
    CHECK(columnHas(4, xAt(*edit, 4), Highlight));
    CHECK(columnHas(4, xAt(*edit, 4), HighlightedText));
    CHECK_FALSE(columnHas(4, xAt(*edit, 4), Text));

    // The cursor blinks as a line of the text colour after the last character.
    edit->deselect();
    const int cursorX = xAt(*edit, 4);
    CHECK(vtest::waitUntil([&] { return columnHas(cursorX - 1, cursorX + 2, Text); }));
    CHECK(vtest::waitUntil([&] { return !columnHas(cursorX - 1, cursorX + 2, Text); }));

    // No echo shows nothing but the base.
    edit->setEchoMode(VLineEdit::NoEcho);
    edit->clearFocus();
    CHECK(vtest::waitUntil([&] { return !columnHas(4, 150, Text); }));

    // Disabled, the background colour fills the inside.
    edit->setEnabled(false);
    CHECK(shows(150, Back));
}

namespace {

// Wine puts the desktop's caret blink time back whenever a caret is made, which the editor does in every paint for
// the input method; Windows keeps it. So the editor turns blinking off again after each paint, as the desktop would
// have it.
class SteadyCaretEdit : public VLineEdit {
protected:
    void paintEvent(VPaintEvent* event) override
    {
        VLineEdit::paintEvent(event);
        SetCaretBlinkTime(INFINITE);
    }
};

// Whether the column at \a x of the editor's window shows the text colour anywhere between the frame's edges.
bool columnShows(HWND w, int x, VRgb rgb)
{
    const vtest::Grab grab = vtest::grabWindow(w);
    for (int y = 4; y < 26; ++y) {
        if (!grab.isNull() && grab.pixel(x, y) == rgb)
            return true;
    }
    return false;
}

// Whether nothing is to repaint the editor by itself: no part of its window waits to be painted and none of its
// timers runs. A blinking cursor keeps the blink timer running all the while the editor has the focus.
bool settled(const VLineEdit& edit)
{
    if (GetUpdateRect(edit.winId(), nullptr, FALSE))
        return false;
    const std::unique_ptr<VObjectList> timers(edit.queryList("VTimer"));
    if (!timers)
        return false;
    for (VObjectListIt it(*timers); it.current(); ++it) {
        if (static_cast<const VTimer*>(it.current())->isActive())
            return false;
    }
    return true;
}

// The caret blink time is the desktop's: a process of its own turns blinking off and puts it back.
int steadyCursorScenario()
{
    vtest::application();
    SteadyCaretEdit edit;
    edit.setPalette(editorPalette());
    edit.setGeometry(100, 100, 200, 30);
    edit.setText("abc");
    edit.show();
    edit.setActiveWindow();
    edit.setFocus();
    if (!vtest::waitUntil([&] { return edit.hasFocus(); }))
        return 2;
    const auto steady = [&](int pos) {
        // The cursor shows and the editor settles: nothing then changes on the screen until something happens to
        // it. What the system paints meanwhile (an exposure that comes late, an activation) settles too.
        const int x = xAt(edit, pos);
        const auto shownAndSettled = [&] {
            return edit.hasFocus() && columnShows(edit.winId(), x, Text) && settled(edit);
        };
        if (vtest::waitUntil(shownAndSettled))
            return true;
        std::fprintf(stderr,
                     "at position %d the cursor did not show on a settled editor: focus %d, shown %d, settled %d\n",
                     pos, int(edit.hasFocus()), int(columnShows(edit.winId(), x, Text)), int(settled(edit)));
        return false;
    };
    if (!steady(3))
        return 3;
    type(edit, u"d");
    if (!steady(4))
        return 4;
    key(edit, VK_HOME);
    return steady(0) ? 0 : 5;
}

} // namespace

VTEST_CHILD("line editor without caret blinking")
{
    vtest::application();
    const UINT blink = GetCaretBlinkTime();
    if (!SetCaretBlinkTime(INFINITE))
        return 1;
    const int result = steadyCursorScenario();
    SetCaretBlinkTime(blink);
    return result;
}

TEST_CASE("on a desktop that does not blink the caret, the cursor shows steadily and nothing repaints")
{
    const vtest::ProcessResult result = vtest::runChild("line editor without caret blinking");
    // A child that did not start, or did not end in time, says so apart from one whose scenario failed.
    INFO(result.out);
    INFO(result.err);
    CHECK(result.started);
    CHECK_FALSE(result.timedOut);
    CHECK(result.exitCode == 0);
}

TEST_CASE("in the Motif look selecting copies, the middle button pastes and the cursor has serifs")
{
    vtest::application();
    VApplication::setStyle(new VMotifStyle);
    struct Restore {
        ~Restore() { VApplication::setStyle(new VWindowsStyle); }
    } restore;
    VApplication::clipboard()->setText(VString());
    auto edit = focusedEditor("alpha beta");
    HWND w = edit->winId();
    const auto clipboard = [] { return latin(VApplication::clipboard()->text()); };

    key(*edit, VK_HOME);
    for (int i = 0; i < 5; ++i)
        key(*edit, VK_RIGHT, vtest::ShiftModifier);
    CHECK(clipboard() == "alpha");

    vtest::mousePress(w, vtest::LeftButton, xAt(*edit, 6), 15);
    vtest::mouseMove(w, xAt(*edit, 8), 15);
    vtest::mouseMove(w, xAt(*edit, 10), 15);
    vtest::mouseRelease(w, vtest::LeftButton, xAt(*edit, 10), 15);
    CHECK(clipboard() == "beta");

    // A double click takes the word without the blanks after it.
    vtest::mouseDoubleClick(w, vtest::LeftButton, xAt(*edit, 2), 15);
    CHECK(latin(edit->markedText()) == "alpha");
    CHECK(edit->cursorPosition() == 5);
    CHECK(clipboard() == "alpha");

    vtest::mouseClick(w, vtest::MiddleButton, xAt(*edit, 10) + 3, 15);
    CHECK(latin(edit->text()) == "alpha betaalpha");
    CHECK(edit->cursorPosition() == 15);

    // The cursor's line has a five-pixel serif at its top and bottom.
    const int x = xAt(*edit, 15);
    const auto serifs = [&] {
        const vtest::Grab grab = vtest::grabWindow(w);
        int rows = 0;
        for (int y = 2; y < 28 && !grab.isNull(); ++y) {
            bool run = true;
            for (int i = x - 2; i <= x + 2; ++i)
                run = run && grab.pixel(i, y) == Text;
            rows += run ? 1 : 0;
        }
        return rows == 2;
    };
    CHECK(vtest::waitUntil(serifs));
}

TEST_CASE("tabbing into an editor selects its whole text")
{
    vtest::application();
    VWidget window;
    window.setGeometry(100, 100, 220, 70);
    VLineEdit* first = new VLineEdit(&window, "first");
    VLineEdit* second = new VLineEdit(&window, "second");
    first->setGeometry(0, 0, 200, 30);
    second->setGeometry(0, 35, 200, 30);
    second->setText("everything");
    second->setCursorPosition(3);
    window.show();
    window.setActiveWindow();
    first->setFocus();
    REQUIRE(vtest::waitUntil([&] { return first->hasFocus(); }));
    vtest::keyClick(first->winId(), VK_TAB);
    REQUIRE(vtest::waitUntil([&] { return second->hasFocus(); }));
    CHECK(latin(second->markedText()) == "everything");

    // A click does not.
    vtest::mouseClick(first->winId(), vtest::LeftButton, 10, 15);
    REQUIRE(vtest::waitUntil([&] { return first->hasFocus(); }));
    CHECK_FALSE(second->hasMarkedText());
    CHECK_FALSE(first->hasMarkedText());
}

TEST_CASE("an editor's size hint fits seventeen x's and the font")
{
    vtest::application();
    VLineEdit edit;
    const VFontMetrics fm = edit.fontMetrics();
    const bool windows = edit.style().guiStyle() == WindowsStyle;
    const int framed = (windows && fm.height() < 18) ? 22 : fm.height() + 8;
    CHECK(edit.sizeHint() == VSize(17 * fm.width('x') + 8, framed));
    CHECK(edit.minimumSizeHint() == VSize(fm.maxWidth() + 8, framed));
    edit.setFrame(false);
    CHECK(edit.sizeHint() == VSize(17 * fm.width('x') + 4, fm.height() + 4));
}

TEST_CASE("the context menu offers what applies to the text and the selection")
{
    vtest::application();
    auto edit = focusedEditor("abc");
    MenuPicker picker;
    const auto choose = [&](const char* text) {
        picker.choice = text;
        picker.enabled.clear();
        VTimer::singleShot(50, &picker, SLOT(pick()));
        vtest::mousePress(edit->winId(), vtest::RightButton, 20, 15);
        vtest::mouseRelease(edit->winId(), vtest::RightButton, 20, 15);
        vtest::waitUntil([&] { return !picker.enabled.empty() && !VApplication::activePopupWidget(); });
    };
    using Enabled = std::map<std::string, bool>;
    // The clipboard is the system's: another test may have left text there.
    VApplication::clipboard()->setText(VString());

    choose("Select All");
    CHECK(picker.enabled == Enabled{{"Undo", false},
                                    {"Redo", false},
                                    {"Cut", false},
                                    {"Copy", false},
                                    {"Paste", false},
                                    {"Clear", true},
                                    {"Select All", true}});
    CHECK(latin(edit->markedText()) == "abc");

    choose("Cut");
    CHECK(picker.enabled["Select All"] == false);
    CHECK(picker.enabled["Cut"] == true);
    CHECK(picker.enabled["Copy"] == true);
    CHECK(latin(edit->text()).empty());
    CHECK(latin(VApplication::clipboard()->text()) == "abc");

    choose("Undo");
    CHECK(picker.enabled["Undo"] == true);
    CHECK(picker.enabled["Clear"] == false);
    CHECK(latin(edit->text()) == "abc");

    choose("Redo");
    CHECK(latin(edit->text()).empty());

    choose("Paste");
    CHECK(picker.enabled["Paste"] == true);
    CHECK(latin(edit->text()) == "abc");
}
