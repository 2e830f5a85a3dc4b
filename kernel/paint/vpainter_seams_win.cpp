// What the painter needs of pixmaps, printers and bound font objects, in the least form that serves while
// those classes do not reach into the painter themselves.

#include "vpainter_p.h"

#include <windows.h>

HBITMAP velto_brush_pattern_bitmap(const VBrush&, int* depth)
{
    *depth = 0;
    return nullptr;
}

// Scaled or turned text before NT: drawn untransformed at the mapped point until it is rendered through
// cached bitmaps.
void VPainter::drawTextTransformed(int x, int y, const VString& text, int len)
{
    map(x, y, &x, &y);
    TextOutW(m_dc, x, y, reinterpret_cast<const wchar_t*>(text.unicode()), len);
}

void velto_blt_to_external(VPaintDevice*, int, int, const VPaintDevice*, int, int, int, int)
{
    vWarning("bitBlt: Cannot bitBlt from device");
}

void velto_masked_copy_9x(HDC dst, int dx, int dy, const VPaintDevice*, HDC srcDC, int sx, int sy, int sw, int sh,
                          HBITMAP)
{
    BitBlt(dst, dx, dy, sw, sh, srcDC, sx, sy, SRCCOPY);
}
