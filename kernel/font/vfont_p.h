#ifndef VFONT_P_H
#define VFONT_P_H

#include <vfont.h>

struct VFont::Data {
    int count = 1;
    VString family;
    short pointSize = 0; // tenths of a point
    uchar weight = 0;
    bool italic = false;
    HFONT handle = nullptr; // loaded by handle(), released with the record
};

/// Releases a loaded platform font.
void velto_release_font_handle(HFONT handle);

#endif
