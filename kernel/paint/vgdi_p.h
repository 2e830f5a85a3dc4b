#ifndef VGDI_P_H
#define VGDI_P_H

// Owners for what the painting code borrows from GDI or changes in a context, besides the created objects,
// selections and memory contexts of vgdiobject_p.h: every context and changed colour is given back by its owner's
// destructor.

#include "vgdiobject_p.h"

#include <windows.h>

/// A window's context borrowed with GetDC or GetWindowDC, or none when a context is already at hand.
class VScopedWindowDC {
public:
    VScopedWindowDC() = default;
    VScopedWindowDC(HWND window, bool wholeWindow)
        : m_window(window)
        , m_dc(wholeWindow ? GetWindowDC(window) : GetDC(window))
    {}
    ~VScopedWindowDC()
    {
        if (m_dc)
            ReleaseDC(m_window, m_dc);
    }
    VScopedWindowDC(const VScopedWindowDC&) = delete;
    VScopedWindowDC& operator=(const VScopedWindowDC&) = delete;
    HDC get() const { return m_dc; }

private:
    HWND m_window = nullptr;
    HDC m_dc = nullptr;
};

/// Sets the text and background colours of a context, putting the old ones back.
class VScopedColors {
public:
    VScopedColors(HDC dc, COLORREF text, COLORREF background)
        : m_dc(dc)
        , m_text(SetTextColor(dc, text))
        , m_background(SetBkColor(dc, background))
    {}
    ~VScopedColors()
    {
        SetTextColor(m_dc, m_text);
        SetBkColor(m_dc, m_background);
    }
    VScopedColors(const VScopedColors&) = delete;
    VScopedColors& operator=(const VScopedColors&) = delete;

private:
    HDC m_dc;
    COLORREF m_text;
    COLORREF m_background;
};

/// Sets the text colour of a context for a fill with a monochrome pattern, putting the old one back.
class VScopedTextColor {
public:
    VScopedTextColor(HDC dc, COLORREF text, bool active = true)
        : m_dc(dc)
        , m_active(active)
        , m_text(active ? SetTextColor(dc, text) : 0)
    {}
    ~VScopedTextColor()
    {
        if (m_active)
            SetTextColor(m_dc, m_text);
    }
    VScopedTextColor(const VScopedTextColor&) = delete;
    VScopedTextColor& operator=(const VScopedTextColor&) = delete;

private:
    HDC m_dc;
    bool m_active;
    COLORREF m_text;
};

/// Paints \a ink into the \a w x \a h area at (x, y) of \a dc where the monochrome source at (sx, sy) of \a source
/// has ink (its 0 bits, color1), and leaves the destination where the source is 1.
inline void velto_paint_ink(HDC dc, int x, int y, int w, int h, HDC source, int sx, int sy, COLORREF ink)
{
    // With text black and background white, this ternary code takes the brush where the source is 0.
    constexpr DWORD InkRop = 0xB8074A;
    const VGdiObject<HBRUSH> brush(CreateSolidBrush(ink));
    const VScopedSelection selected(dc, brush.get());
    const VScopedColors colors(dc, RGB(0, 0, 0), RGB(255, 255, 255));
    BitBlt(dc, x, y, w, h, source, sx, sy, InkRop);
}

#endif
