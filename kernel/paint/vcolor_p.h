#ifndef VCOLOR_P_H
#define VCOLOR_P_H

#include <vglobal.h>

/// One entry of the colour-name table: a packed 0xRRGGBB value and its lower-case name.
struct VColorName {
    uint rgb;
    const char* name;
};

/// The names without a blank of the X Window System colour database, sorted.
extern const VColorName velto_color_names[];
extern const int velto_color_name_count;

#endif
