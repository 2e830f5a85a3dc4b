#include "vfont_p.h"

#include <windows.h>

void velto_release_font_handle(HFONT handle)
{
    DeleteObject(handle);
}

HFONT VFont::handle() const
{
    if (d->handle)
        return d->handle;
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(d->pointSize, GetDeviceCaps(screen, LOGPIXELSY), 720);
    ReleaseDC(nullptr, screen);
    LOGFONTW font = {};
    font.lfHeight = height;
    font.lfWeight = d->weight ? d->weight * 900 / 99 : FW_DONTCARE;
    font.lfItalic = d->italic;
    font.lfCharSet = DEFAULT_CHARSET;
    const VString family = d->family.left(LF_FACESIZE - 1);
    for (int i = 0; i < int(family.length()); ++i)
        font.lfFaceName[i] = wchar_t(family.at(uint(i)).code());
    d->handle = CreateFontIndirectW(&font);
    return d->handle;
}
