// The keys of accelerators as text, and the accelerators of labels' mnemonics.

#include <vaccel.h>
#include <vmetaobject.h>

int VAccel::shortcutKey(const VString& label)
{
    const int length = int(label.length());
    int p = label.find('&');
    // A doubled ampersand stands for itself.
    while (p >= 0 && p + 1 < length && label[p + 1] == VChar('&'))
        p = label.find('&', p + 2);
    if (p < 0 || p + 1 >= length)
        return 0;
    const VChar c = label[p + 1];
    constexpr ushort NoBreakSpace = 0xa0;
    if (c == VChar(' ') || (c.code() > '~' && c.code() == NoBreakSpace))
        return 0;
    return AccelUnicode | AccelAlt | c.upper().code();
}

namespace {

struct KeyName {
    int key;
    const char* name;
};

constexpr KeyName keyNames[] = {
    {Key_Space, "Space"},
    {Key_Escape, "Esc"},
    {Key_Tab, "Tab"},
    {Key_Backtab, "Backtab"},
    {Key_Backspace, "Backspace"},
    {Key_Return, "Return"},
    {Key_Enter, "Enter"},
    {Key_Insert, "Ins"},
    {Key_Delete, "Del"},
    {Key_Pause, "Pause"},
    {Key_Print, "Print"},
    {Key_SysReq, "SysReq"},
    {Key_Home, "Home"},
    {Key_End, "End"},
    {Key_Left, "Left"},
    {Key_Up, "Up"},
    {Key_Right, "Right"},
    {Key_Down, "Down"},
    {Key_PageUp, "PgUp"},
    {Key_PageDown, "PgDown"},
    {Key_CapsLock, "CapsLock"},
    {Key_NumLock, "NumLock"},
    {Key_ScrollLock, "ScrollLock"},
};

VString keyPartText(int key)
{
    if (key & AccelUnicode)
        return VString(VChar(key & AccelKeyMask));
    const int code = key & ~AccelModifierMask;
    if (code >= Key_F1 && code <= Key_F24)
        return velto_translate("VAccel", "F%1").arg(long(code - Key_F1 + 1));
    if (code > Key_Space && code <= '~')
        return VString(VChar(code));
    for (const KeyName& name : keyNames) {
        if (name.key == code)
            return velto_translate("VAccel", name.name);
    }
    VString unknown;
    unknown.sprintf("<%d?>", code);
    return unknown;
}

} // namespace

VString VAccel::keyToText(int key)
{
    VString text;
    const auto addModifier = [&text](const char* name) {
        if (!text.isEmpty())
            text += '+';
        text += velto_translate("VAccel", name);
    };
    if (key & AccelControl)
        addModifier("Ctrl");
    if (key & AccelAlt)
        addModifier("Alt");
    if (key & AccelShift)
        addModifier("Shift");
    const VString keyPart = keyPartText(key);
    if (text.isEmpty())
        return keyPart;
    return text + "+" + keyPart;
}
