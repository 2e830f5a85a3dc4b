#ifndef VGDI_P_H
#define VGDI_P_H

// What the painting code shares about GDI beyond the handle owners: the screen's context and the ink fill.

#include "../../tools/win/vwinhandle_p.h"

#include <windows.h>

/// The screen's device context, taken on first use and kept until the platform clean-up.
HDC velto_display_dc();
/// Gives the screen device context back at the platform clean-up; a later velto_display_dc takes a new one.
void velto_release_display_dc();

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
