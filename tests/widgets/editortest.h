#ifndef EDITORTEST_H
#define EDITORTEST_H

// Shared by the multi-line editor's tests: its protected commands made reachable, conversions between the
// toolkit's strings and the standard ones, a seeded generator, a clipboard held in a string, and a shown editor
// with the focus.

#include <vcstring.h>
#include <vmultilineedit.h>
#include <vwidget.h>

#include "vmultilineedit_p.h"
#include "textunits.h"
#include "vtest.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

namespace edittest {

// The protected editing commands, reachable for the tests.
class Editor : public VMultiLineEdit {
public:
    explicit Editor(VWidget* parent = nullptr) : VMultiLineEdit(parent, "editor") {}
    using VMultiLineEdit::backspace;
    using VMultiLineEdit::cursorDown;
    using VMultiLineEdit::cursorLeft;
    using VMultiLineEdit::cursorRight;
    using VMultiLineEdit::del;
    using VMultiLineEdit::end;
    using VMultiLineEdit::home;
    using VMultiLineEdit::insert;
    using VMultiLineEdit::killLine;
    using VMultiLineEdit::lastRowVisible;
    using VMultiLineEdit::mapToView;
    using VMultiLineEdit::newLine;
    using VMultiLineEdit::pageDown;
    using VMultiLineEdit::pageUp;
    using VMultiLineEdit::topCell;
    using VMultiLineEdit::viewHeight;
    using VMultiLineEdit::viewWidth;
};

inline std::string str(const VString& s) { return std::string(s.toUtf8().data() ? s.toUtf8().data() : ""); }

inline std::u16string u16(const VString& s) { return vtest::units<std::u16string>(s); }

inline VString vstr(const std::u16string& s) { return vtest::fromUnits(s); }

inline std::pair<int, int> cursorOf(const VMultiLineEdit& e)
{
    int line = -1, col = -1;
    e.cursorPosition(&line, &col);
    return {line, col};
}

// A small deterministic generator, so that a failure can be replayed from its seed.
struct Random {
    std::uint32_t state;
    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % std::uint32_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
};

// A clipboard for the duration of a test: the editor's transfer goes to a string.
struct TestClipboard {
    static inline VString content;
    TestClipboard()
    {
        content = VString();
        VEditClipboard::textHook = [] { return content; };
        VEditClipboard::setTextHook = [](const VString& t) { content = t; };
    }
    ~TestClipboard()
    {
        VEditClipboard::textHook = nullptr;
        VEditClipboard::setTextHook = nullptr;
    }
    TestClipboard(const TestClipboard&) = delete;
    TestClipboard& operator=(const TestClipboard&) = delete;
};

// A shown editor in its own window, with the keyboard focus.
struct ShownEditor {
    VWidget window{nullptr, "window"};
    Editor* editor;
    explicit ShownEditor(int w = 300, int h = 200)
    {
        editor = new Editor(&window);
        window.setGeometry(80, 80, w, h);
        editor->setGeometry(0, 0, w, h);
        window.show();
        // Scrolling by dragging follows the real pointer, which must find the window where the toolkit placed it.
        vtest::waitUntil([&] { return window.isActiveWindow() && vtest::shownOnScreen(window.winId()); });
        editor->setFocus();
        vtest::waitUntil([&] { return editor->hasFocus(); });
    }
    HWND hwnd() const { return editor->winId(); }
    void type(const char16_t* text) { vtest::typeText(hwnd(), text); }
    void key(int vk, int modifiers = vtest::NoModifier) { vtest::keyClick(hwnd(), vk, modifiers); }
    // The widget point in the middle of the character cell at (line, col).
    VPoint pointAt(int line, int col) const
    {
        // The boundary before the column's character (the cursor is drawn one pixel left of it).
        const int x = editor->frameWidth() + editor->mapToView(col, line) + 1;
        const int y = editor->frameWidth() + line * editor->cellHeight() + editor->cellHeight() / 2;
        return VPoint(x - editor->xOffset(), y - editor->yOffset());
    }
};

} // namespace edittest

#endif
