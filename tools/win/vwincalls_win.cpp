#include "vwincalls_p.h"

#include "vwinsystem_p.h"

#include <vcstring.h>

#include <cstddef>

namespace {

// A class or resource name of ours, ASCII and short, in UTF-16.
class WideName {
public:
    explicit WideName(const char* ascii)
    {
        std::size_t i = 0;
        for (; ascii[i] && i + 1 < sizeof m_text / sizeof m_text[0]; ++i)
            m_text[i] = wchar_t(ascii[i]);
        m_text[i] = 0;
    }
    const wchar_t* text() const { return m_text; }

private:
    wchar_t m_text[64];
};

} // namespace

// ---- Messages and windows ----

LRESULT VWin::defWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return isNT() ? DefWindowProcW(window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

void VWin::setWindowText(HWND window, const VString& text)
{
    if (isNT())
        SetWindowTextW(window, velto_win_wide_text(text));
    else
        SetWindowTextA(window, text.toLocal8Bit().data());
}

void VWin::registerWindowClass(const char* name, UINT style, WNDPROC procedure, HINSTANCE instance, const char* icon)
{
    if (isNT()) {
        const WideName wide(name);
        WNDCLASSW wc = {};
        wc.style = style;
        wc.lpfnWndProc = procedure;
        wc.hInstance = instance;
        if (icon) {
            wc.hIcon = LoadIconW(instance, WideName(icon).text());
            if (!wc.hIcon)
                wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        }
        wc.lpszClassName = wide.text();
        RegisterClassW(&wc);
        return;
    }
    WNDCLASSA wc = {};
    wc.style = style;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    if (icon) {
        wc.hIcon = LoadIconA(instance, icon);
        if (!wc.hIcon)
            // A resource number is the same in either character set.
            wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    }
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

void VWin::unregisterWindowClass(const char* name, HINSTANCE instance)
{
    if (isNT())
        UnregisterClassW(WideName(name).text(), instance);
    else
        UnregisterClassA(name, instance);
}

// ---- Keyboard ----

ushort VWin::characterOfMessage(UINT message, WPARAM code)
{
    if (isNT())
        return ushort(code);
    char bytes[2];
    int count = 0;
    if (message == WM_IME_CHAR && (code & 0xff00))
        bytes[count++] = char((code >> 8) & 0xff);
    bytes[count++] = char(code & 0xff);
    return characterOfAnsiBytes(bytes, count);
}

ushort VWin::characterOfAnsiBytes(const char* bytes, int count)
{
    wchar_t unit = 0;
    if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, bytes, count, &unit, 1) != 1)
        return 0;
    return ushort(unit);
}

// ---- Input method ----

void VWin::setCompositionFont(HIMC context, HFONT font)
{
    if (isNT()) {
        LOGFONTW logical;
        if (GetObjectW(font, sizeof logical, &logical))
            ImmSetCompositionFontW(context, &logical);
        return;
    }
    LOGFONTA logical;
    if (GetObjectA(font, sizeof logical, &logical))
        ImmSetCompositionFontA(context, &logical);
}
