// Input as the messages Windows sends for it, with the thread's keyboard state to match, so that the
// toolkit's translation of the messages is tested along with the widget.

#include "vtest.h"
#include "vtest_p.h"

#include <windows.h>

namespace {

int heldButtons = 0; // MK_LBUTTON and friends, for the buttons pressed and not released yet

constexpr BYTE KeyDown = 0x80; // the high bit of a key's entry in the keyboard state
constexpr int MostCharactersOfAKey = 8;

// Sets the keyboard state the window procedure will read while the messages are handled, and puts the
// previous state back afterwards.
class KeyboardState {
public:
    explicit KeyboardState(int modifiers)
    {
        GetKeyboardState(m_saved);
        BYTE state[256];
        GetKeyboardState(state);
        set(state, VK_SHIFT, modifiers & vtest::ShiftModifier);
        set(state, VK_LSHIFT, modifiers & vtest::ShiftModifier);
        set(state, VK_CONTROL, modifiers & vtest::ControlModifier);
        set(state, VK_LCONTROL, modifiers & vtest::ControlModifier);
        set(state, VK_MENU, modifiers & vtest::AltModifier);
        set(state, VK_LMENU, modifiers & vtest::AltModifier);
        set(state, VK_LBUTTON, heldButtons & MK_LBUTTON);
        set(state, VK_RBUTTON, heldButtons & MK_RBUTTON);
        set(state, VK_MBUTTON, heldButtons & MK_MBUTTON);
        SetKeyboardState(state);
        std::copy(state, state + 256, m_state);
    }
    ~KeyboardState() { SetKeyboardState(m_saved); }
    KeyboardState(const KeyboardState&) = delete;
    KeyboardState& operator=(const KeyboardState&) = delete;

    BYTE* state() { return m_state; }
    void setKey(int virtualKey, bool down)
    {
        set(m_state, virtualKey, down);
        SetKeyboardState(m_state);
    }

private:
    static void set(BYTE* state, int key, bool down) { state[key] = down ? KeyDown : 0; }

    BYTE m_saved[256];
    BYTE m_state[256];
};

LPARAM keyData(int virtualKey, int modifiers, bool release)
{
    const UINT scan = MapVirtualKeyW(UINT(virtualKey), MAPVK_VK_TO_VSC);
    LPARAM data = 1 | LPARAM(scan & 0xff) << 16;
    switch (virtualKey) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_DIVIDE:
        data |= LPARAM(1) << 24;
        break;
    default:
        break;
    }
    if (modifiers & vtest::AltModifier)
        data |= LPARAM(1) << 29;
    if (release)
        data |= LPARAM(3) << 30;
    return data;
}

bool isSystemKey(int virtualKey, int modifiers) { return (modifiers & vtest::AltModifier) || virtualKey == VK_F10; }

void sendKey(HWND window, int virtualKey, int modifiers, bool release, KeyboardState& keyboard)
{
    keyboard.setKey(virtualKey, !release);
    const bool system = isSystemKey(virtualKey, modifiers);
    const UINT message = release ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    SendMessageW(window, message, WPARAM(virtualKey), keyData(virtualKey, modifiers, release));
}

// Windows' TranslateMessage posts the character messages of a key before its key-down message is dispatched, so
// that a window may take them from the queue while it handles the key. They are posted the same way here; those
// that the window left in the queue are then delivered in order, before the release.
void postCharacters(HWND window, int virtualKey, int modifiers, KeyboardState& keyboard)
{
    WCHAR text[MostCharactersOfAKey];
    const UINT scan = MapVirtualKeyW(UINT(virtualKey), MAPVK_VK_TO_VSC);
    const int count = ToUnicode(UINT(virtualKey), scan, keyboard.state(), text, MostCharactersOfAKey, 0);
    const UINT message = (modifiers & vtest::AltModifier) ? WM_SYSCHAR : WM_CHAR;
    for (int i = 0; i < count; ++i)
        PostMessageW(window, message, WPARAM(text[i]), keyData(virtualKey, modifiers, false));
}

void deliverCharacters(HWND window)
{
    MSG message;
    while (PeekMessageW(&message, window, WM_CHAR, WM_CHAR, PM_REMOVE) ||
           PeekMessageW(&message, window, WM_SYSCHAR, WM_SYSCHAR, PM_REMOVE))
        DispatchMessageW(&message);
}

WPARAM mouseKeys(int modifiers)
{
    WPARAM keys = WPARAM(heldButtons);
    if (modifiers & vtest::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & vtest::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

int buttonFlag(vtest::MouseButton button)
{
    switch (button) {
    case vtest::RightButton:
        return MK_RBUTTON;
    case vtest::MiddleButton:
        return MK_MBUTTON;
    default:
        return MK_LBUTTON;
    }
}

UINT buttonMessage(vtest::MouseButton button, bool release, bool doubleClick)
{
    switch (button) {
    case vtest::RightButton:
        return release ? WM_RBUTTONUP : doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
    case vtest::MiddleButton:
        return release ? WM_MBUTTONUP : doubleClick ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
    default:
        return release ? WM_LBUTTONUP : doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    }
}

// Windows keeps the pointer where the events say it is; code that asks for the cursor position agrees.
void placeCursor(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
}

void sendButton(HWND window, vtest::MouseButton button, int x, int y, int modifiers, bool release, bool doubleClick)
{
    placeCursor(window, x, y);
    if (release)
        heldButtons &= ~buttonFlag(button);
    else
        heldButtons |= buttonFlag(button);
    const KeyboardState keyboard(modifiers);
    SendMessageW(window, buttonMessage(button, release, doubleClick), mouseKeys(modifiers), MAKELPARAM(x, y));
}

} // namespace

void vtest::forgetHeldButtons() { heldButtons = 0; }

void vtest::keyPress(HWND window, int virtualKey, int modifiers)
{
    KeyboardState keyboard(modifiers);
    sendKey(window, virtualKey, modifiers, false, keyboard);
}

void vtest::keyRelease(HWND window, int virtualKey, int modifiers)
{
    KeyboardState keyboard(modifiers);
    sendKey(window, virtualKey, modifiers, true, keyboard);
}

void vtest::keyClick(HWND window, int virtualKey, int modifiers)
{
    KeyboardState keyboard(modifiers);
    keyboard.setKey(virtualKey, true);
    postCharacters(window, virtualKey, modifiers, keyboard);
    sendKey(window, virtualKey, modifiers, false, keyboard);
    deliverCharacters(window);
    sendKey(window, virtualKey, modifiers, true, keyboard);
}

void vtest::typeText(HWND window, std::u16string_view text)
{
    for (const char16_t c : text)
        SendMessageW(window, WM_CHAR, WPARAM(c), 1);
}

void vtest::mouseMove(HWND window, int x, int y, int modifiers)
{
    placeCursor(window, x, y);
    const KeyboardState keyboard(modifiers);
    SendMessageW(window, WM_MOUSEMOVE, mouseKeys(modifiers), MAKELPARAM(x, y));
}

void vtest::mousePress(HWND window, MouseButton button, int x, int y, int modifiers)
{
    sendButton(window, button, x, y, modifiers, false, false);
}

void vtest::mouseRelease(HWND window, MouseButton button, int x, int y, int modifiers)
{
    sendButton(window, button, x, y, modifiers, true, false);
}

void vtest::mouseClick(HWND window, MouseButton button, int x, int y, int modifiers)
{
    mouseMove(window, x, y, modifiers);
    mousePress(window, button, x, y, modifiers);
    mouseRelease(window, button, x, y, modifiers);
}

void vtest::mouseDoubleClick(HWND window, MouseButton button, int x, int y, int modifiers)
{
    mouseClick(window, button, x, y, modifiers);
    sendButton(window, button, x, y, modifiers, false, true);
    sendButton(window, button, x, y, modifiers, true, false);
}

void vtest::mouseWheel(HWND window, int delta, int x, int y, int modifiers)
{
    // The wheel message carries screen coordinates, unlike the others.
    POINT point = {x, y};
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
    const KeyboardState keyboard(modifiers);
    SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(mouseKeys(modifiers), short(delta)), MAKELPARAM(point.x, point.y));
}
