#ifndef VDRAWUTIL_P_H
#define VDRAWUTIL_P_H

// The Motif arrow's pieces, shared by vDrawArrow and the styles that draw the Motif look.

#include <vpalette.h>
#include <vpointarray.h>

/// A Motif arrow of side \a d pointing right, its base on x = 0 and its tip at y = d / 2: three sets of line
/// segments and a fill polygon (empty up to d = 6).
struct VMotifArrowShape {
    VPointArray base;
    VPointArray upper;
    VPointArray lower;
    VPointArray fill;
};

VMotifArrowShape velto_motif_arrow_shape(int d);

/// The colour roles of the base, upper and lower edge of a Motif arrow of ArrowType \a type, pressed when \a down.
struct VMotifArrowRoles {
    VColorGroup::ColorRole base, upper, lower;
};

VMotifArrowRoles velto_motif_arrow_roles(int type, bool down);

#endif
