#ifndef VPALETTE_P_H
#define VPALETTE_P_H

#include <vbrush.h>
#include <vcolor.h>
#include <vpalette.h>

/// Colour 1 for every role but background, which is colour 0: whatever draws with it into a bitmap draws its
/// own mask.
inline VColorGroup velto_mask_color_group()
{
    const VBrush one(color1);
    return VColorGroup(one, one, one, one, one, one, one, one, VBrush(color0));
}

#endif
