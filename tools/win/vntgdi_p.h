#ifndef VNTGDI_P_H
#define VNTGDI_P_H

// The GDI calls that only NT has: world transforms, fractional character widths, masked copies and kerning
// pairs named in Unicode.
// They are looked up when first used rather than imported, so that the program also loads on Windows 95
// and 98; each caller keeps the way it draws there for when a call is missing (VWin::hasWorldTransform,
// VWin::hasMaskBlt).

#include <windows.h>

/// Switches \a dc to the advanced graphics mode with \a transform, or with null back to the identity and
/// the compatible mode. False, changing nothing, where the system has no world transforms.
bool velto_gdi_set_world_transform(HDC dc, const XFORM* transform);

/// GetCharABCWidthsFloatW; false, filling nothing, where the system lacks it.
bool velto_gdi_char_abc_widths_float(HDC dc, UINT first, UINT last, ABCFLOAT* widths);

/// MaskBlt; false, drawing nothing, where the system lacks it.
bool velto_gdi_mask_blt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, HBITMAP mask, int maskX,
                        int maskY, DWORD rop);

/// True when GetKerningPairsW is there to call (velto_gdi_wide_kerning_pairs).
bool velto_gdi_has_wide_kerning_pairs();

/// GetKerningPairsW; 0, filling nothing, where the system lacks it.
DWORD velto_gdi_wide_kerning_pairs(HDC dc, DWORD count, KERNINGPAIR* pairs);

#endif
