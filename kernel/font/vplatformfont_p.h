#ifndef VPLATFORMFONT_P_H
#define VPLATFORMFONT_P_H

// The platform font record: a request matched to a Windows font. Records live in the font dictionary from
// their first load until the font system is cleaned up; their Windows fonts live while the font cache holds
// them, so that at most a fixed number of GDI fonts exist at once.

#include "vfont_p.h"

#include <windows.h>

#include "../../tools/win/vwinhandle_p.h"

struct VPlatformFont {
    VString key;
    VFontDef request;    // what the first load asked for: reloads after an eviction use it
    VFontHandle font;    // none while not loaded; a stock object is never deleted
    VScopedWindowDC dc;  // NT: a screen context for measuring, taken with the font; 9x: none (shared)
    TEXTMETRICW tm = {}; // read with GetTextMetricsA on 9x, converted
    VFontDef actual;     // what was obtained; dirty until filled
    int lineWidth = 1;
};

/// The context that measures with \a record's font: its own on NT, the shared one (with the font selected)
/// on Windows 95/98.
HDC velto_font_measuring_dc(VPlatformFont* record);
/// Makes the Windows font for \a font: a stock font in raw mode, else from a logical font sized for \a dc's
/// resolution (the shared context's when \a dc is null or \a screenResolution is set). \a stock tells whether
/// the handle is a stock object.
HFONT velto_font_create_handle(const VFont& font, bool* stock, HDC dc, bool screenResolution);
/// The text metrics of \a font, loading it first when needed; null when it cannot be loaded.
const TEXTMETRICW* velto_font_text_metrics(const VFont& font);
/// A font request for a Windows logical font; \a pointsFromHeight reads lfHeight as pixels at the screen's
/// resolution, else as points.
VFont velto_font_from_logfont(const LOGFONTW& logFont, bool pointsFromHeight);
/// Makes sure \a record has its Windows font again after the cache dropped it; false when the font system is
/// not set up.
bool velto_font_reload(VPlatformFont* record);

/// Test seam: the number of records whose Windows font exists.
int velto_font_loaded_count();

#endif
