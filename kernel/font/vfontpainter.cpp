#include "vfont_p.h"

// Until the painter exists there is nothing to bind to: a metrics or info object built from a painter
// measures the application font.

bool velto_painter_is_active(const VPainter*) { return false; }

VFont velto_painter_font(const VPainter*) { return VFont(); }

HDC velto_painter_font_dc(const VPainter*) { return nullptr; }
