// Keyboard translation: Windows key and character messages become key events with the toolkit's key codes. Each
// press is offered to the top-level widget as an accelerator event first. The keys held down are remembered, to
// tell auto-repeat from a new press and to give each release the character of its press.

#include "vapplication_p.h"

#include "../../tools/win/vwincalls_p.h"

#include <vapplication.h>
#include <vevent.h>
#include <vkeycode.h>
#include <vwidget.h>

#include <windows.h>

namespace {

struct KeyPair {
    ushort virtualKey;
    ushort key;
};

// Keys without a character; the keypad's digits and operators give their characters.
constexpr KeyPair keyTable[] = {
    {VK_ESCAPE, Key_Escape},     {VK_TAB, Key_Tab},           {VK_BACK, Key_Backspace},  {VK_RETURN, Key_Return},
    {VK_INSERT, Key_Insert},     {VK_DELETE, Key_Delete},     {VK_PAUSE, Key_Pause},     {VK_SNAPSHOT, Key_Print},
    {VK_HOME, Key_Home},         {VK_END, Key_End},           {VK_LEFT, Key_Left},       {VK_UP, Key_Up},
    {VK_RIGHT, Key_Right},       {VK_DOWN, Key_Down},         {VK_PRIOR, Key_PageUp},    {VK_NEXT, Key_PageDown},
    {VK_SHIFT, Key_Shift},       {VK_CONTROL, Key_Control},   {VK_MENU, Key_Alt},        {VK_CAPITAL, Key_CapsLock},
    {VK_NUMLOCK, Key_NumLock},   {VK_SCROLL, Key_ScrollLock}, {VK_NUMPAD0, Key_0},       {VK_NUMPAD1, Key_1},
    {VK_NUMPAD2, Key_2},         {VK_NUMPAD3, Key_3},         {VK_NUMPAD4, Key_4},       {VK_NUMPAD5, Key_5},
    {VK_NUMPAD6, Key_6},         {VK_NUMPAD7, Key_7},         {VK_NUMPAD8, Key_8},       {VK_NUMPAD9, Key_9},
    {VK_MULTIPLY, Key_Asterisk}, {VK_ADD, Key_Plus},          {VK_SEPARATOR, Key_Comma}, {VK_SUBTRACT, Key_Minus},
    {VK_DECIMAL, Key_Period},    {VK_DIVIDE, Key_Slash},      {VK_APPS, Key_Menu},
};

// ---- The keys held down ----

struct KeyRecord {
    int virtualKey = 0;
    int ascii = 0;
    VString text;
};

constexpr int MaxHeldKeys = 64;
KeyRecord heldKeys[MaxHeldKeys];
int heldKeyCount = 0;
KeyRecord takenRecord; // receives a record taken out of the buffer

KeyRecord* velto_find_key_record(int virtualKey, bool remove)
{
    for (int i = 0; i < heldKeyCount; ++i) {
        if (heldKeys[i].virtualKey != virtualKey)
            continue;
        if (!remove)
            return &heldKeys[i];
        takenRecord = heldKeys[i];
        for (int j = i; j + 1 < heldKeyCount; ++j)
            heldKeys[j] = heldKeys[j + 1];
        --heldKeyCount;
        heldKeys[heldKeyCount] = KeyRecord();
        return &takenRecord;
    }
    return nullptr;
}

void velto_store_key_record(int virtualKey, int ascii, const VString& text)
{
    if (heldKeyCount == MaxHeldKeys) {
        vWarning("Velto: Internal keyboard buffer overflow");
        return;
    }
    heldKeys[heldKeyCount++] = {virtualKey, ascii, text};
}

} // namespace

int velto_modifier_state()
{
    int state = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        state |= ShiftButton;
    if (GetKeyState(VK_CONTROL) < 0)
        state |= ControlButton;
    if (GetKeyState(VK_MENU) < 0)
        state |= AltButton;
    return state;
}

namespace {

// ---- Characters ----

// The key code of a character: letters upper case, control characters with Control as their letters, and
// characters 0x80 to 0xff sign-extended into the 16-bit key field.
int keyCodeOfCharacter(int character, int state)
{
    int c = int(static_cast<signed char>(character & 0xff));
    if (c >= 'a' && c <= 'z')
        c -= 'a' - 'A';
    if ((state & ControlButton) && c >= 1 && c <= 26)
        c += 64;
    return c & 0xffff;
}

bool isModifierKey(int key) { return key >= Key_Shift && key <= Key_ScrollLock; }

UINT characterMessageOf(UINT keyMessage)
{
    switch (keyMessage) {
    case WM_SYSKEYDOWN:
        return WM_SYSCHAR;
    case WM_IME_KEYDOWN:
        return WM_IME_CHAR;
    default:
        return WM_CHAR;
    }
}

// The character a key press types when no character message follows it; 0 for none or a dead key.
ushort characterOfKey(UINT message, int virtualKey)
{
    if (virtualKey == VK_DELETE)
        return 127;
    if (message == WM_SYSKEYDOWN)
        return 0;
    return VWin::characterOfVirtualKey(UINT(virtualKey));
}

void velto_show_system_menu(VWidget* widget)
{
    const HWND window = widget->winId();
    const HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(menu, SC_MOVE, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    const bool maximized = IsZoomed(window);
    EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | (maximized ? MF_GRAYED : MF_ENABLED));
    EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | (maximized ? MF_ENABLED : MF_GRAYED));
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int command = int(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY, origin.x, origin.y, window, nullptr));
    if (!command)
        return;
    VWin::defWindowProc(window, WM_SYSCOMMAND, WPARAM(command), 0);
}

// A character message that arrived without its key message (from an input method, or posted by a program).
bool translateLoneCharacter(VWidget* widget, const MSG& msg, int state, bool grab)
{
    const ushort character = VWin::characterOfMessage(msg.message, msg.wParam);
    const VString text = character ? VString(VChar(character)) : VString();
    const int ascii = int(msg.wParam);
    const VLifeGuard guard(widget);
    const bool pressed = velto_send_key_event(widget, VEvent::KeyPress, 0, ascii, state, grab, text, false);
    if (!guard)
        return true;
    const bool released = velto_send_key_event(widget, VEvent::KeyRelease, 0, ascii, state, grab, text, false);
    return pressed || released;
}

bool translatePress(VWidget* widget, const MSG& msg, int key, int state, bool grab)
{
    const int virtualKey = int(msg.wParam);
    KeyRecord* held = velto_find_key_record(virtualKey, false);
    // A held key whose press carries no "was down" bit (lParam bit 30) is a new press: its release went to another
    // window, such as a native dialog opened by the key itself, and the record is stale.
    constexpr LPARAM WasDownBit = LPARAM(1) << 30;
    if (held && !(msg.lParam & WasDownBit)) {
        velto_find_key_record(virtualKey, true);
        held = nullptr;
    }

    ushort character = 0;
    MSG charMessage;
    const UINT characterMessage = characterMessageOf(msg.message);
    const bool typedCharacter =
        VWin::peekMessage(&charMessage, msg.hwnd, characterMessage, characterMessage, PM_REMOVE);
    if (typedCharacter) {
        character = VWin::characterOfMessage(charMessage.message, charMessage.wParam);
        constexpr LPARAM Bit13 = LPARAM(1) << 13;
        if (msg.message == WM_SYSKEYDOWN && (msg.lParam & Bit13))
            character = VChar(character).lower().code();
    } else {
        character = characterOfKey(msg.message, virtualKey);
    }
    // A held key that types another character than its record is not repeating: the record is stale (typing
    // tools that lend one spare key to each character in turn release it as key 0, so its record stays).
    const VString text = character ? VString(VChar(character)) : VString();
    if (held && typedCharacter && text != held->text) {
        velto_find_key_record(virtualKey, true);
        held = nullptr;
    }
    if (key == 0 && character < 0x100)
        key = keyCodeOfCharacter(character, state);

    if (state == AltButton) {
        if (key == Key_Space) {
            velto_show_system_menu(widget->topLevelWidget());
            return true;
        }
        // Alt+Esc, Alt+Tab, Alt+Enter and Alt+F4 are Windows' own.
        if (key == Key_Escape || key == Key_Tab || key == Key_Enter || key == Key_F4)
            return false;
    }

    if (held) {
        if (isModifierKey(key))
            return false;
        const int heldAscii = held->ascii;
        const VString heldText = held->text;
        const VLifeGuard guard(widget);
        const bool released =
            velto_send_key_event(widget, VEvent::KeyRelease, key, heldAscii, state, grab, heldText, true);
        if (!guard)
            return true;
        const bool pressed =
            velto_send_key_event(widget, VEvent::KeyPress, key, heldAscii, state, grab, heldText, true);
        return released || pressed;
    }

    const int ascii = character < 0x100 ? int(static_cast<signed char>(character & 0xff)) : 0;
    velto_store_key_record(virtualKey, ascii, text);
    return velto_send_key_event(widget, VEvent::KeyPress, key, ascii, state, grab, text, false);
}

bool translateRelease(VWidget* widget, const MSG& msg, int key, int state, bool grab)
{
    const KeyRecord* record = velto_find_key_record(int(msg.wParam), true);
    if (!record)
        return false;
    const int ascii = record->ascii;
    const VString text = record->text;
    if (key == 0)
        key = keyCodeOfCharacter(ascii ? ascii : int(msg.wParam), state);
    const bool accepted = velto_send_key_event(widget, VEvent::KeyRelease, key, ascii, state, grab, text, false);
    // Windows would open the menu bar on a lone Alt release.
    return key == Key_Alt || accepted;
}

} // namespace

int velto_translate_key_code(int virtualKey)
{
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return 0;
    if (virtualKey >= VK_F1 && virtualKey <= VK_F24)
        return virtualKey + (Key_F1 - VK_F1);
    for (const KeyPair& pair : keyTable) {
        if (pair.virtualKey == virtualKey)
            return pair.key;
    }
    return 0;
}

bool velto_translate_key_event(VWidget* widget, const tagMSG& msg, bool grab)
{
    if (velto_session_query_in_progress())
        return true;
    const int state = velto_modifier_state();
    if (msg.message == WM_CHAR || msg.message == WM_IME_CHAR)
        return translateLoneCharacter(widget, msg, state, grab);

    int key = velto_translate_key_code(int(msg.wParam));
    constexpr LPARAM ExtendedKeyBit = LPARAM(1) << 24;
    if (key == Key_Return && (msg.lParam & ExtendedKeyBit))
        key = Key_Enter;

    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_IME_KEYDOWN:
        return translatePress(widget, msg, key, state, grab);
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return translateRelease(widget, msg, key, state, grab);
    default:
        return false;
    }
}

bool velto_send_key_event(VWidget* widget, int type, int key, int ascii, int state, bool grab, const VString& text,
                          bool autoRepeat)
{
    const VLifeGuard guard(widget);
    if (type == VEvent::KeyPress && !grab) {
        // Accelerators and menu bars of the window may take the key first.
        VKeyEvent accel(VEvent::Accel, key, ascii, state, text, autoRepeat);
        accel.ignore();
        velto_notify(widget->topLevelWidget(), &accel);
        if (accel.isAccepted())
            return true;
        if (!guard)
            return false;
    }
    if (!widget->isEnabled())
        return false;
    VKeyEvent event(type, key, ascii, state, text, autoRepeat);
    velto_notify(widget, &event);
    const bool letterOrDigit = (key >= Key_A && key <= Key_Z) || (key >= Key_0 && key <= Key_9);
    if (type == VEvent::KeyPress && state == AltButton && letterOrDigit && !event.isAccepted())
        MessageBeep(MB_OK);
    return event.isAccepted();
}
