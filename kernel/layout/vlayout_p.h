#ifndef VLAYOUT_P_H
#define VLAYOUT_P_H

// What the box and grid layouts share: alignment masks, the rule that combines maximum sizes across a run of items,
// and the check of a widget about to be added.

#include <vgeomcalc.h>
#include <vobjectdefs.h>

class VLayout;
class VWidget;

namespace velto_layout {

constexpr int HorizontalAlignment = AlignLeft | AlignRight | AlignHCenter;
constexpr int VerticalAlignment = AlignTop | AlignBottom | AlignVCenter;

/// Folds an item's maximum \a itemMax, expanding or not, into the running maximum \a max of a run whose items stand
/// side by side in that direction. Until an expanding item has been seen the smallest maximum holds; from then on
/// only the expanding items count, and the largest of them holds.
inline void combineMaximum(int& max, bool& expanding, int itemMax, bool itemExpanding)
{
    if (!expanding) {
        if (itemExpanding)
            max = itemMax;
        else if (itemMax < max)
            max = itemMax;
    } else if (itemExpanding && itemMax > max) {
        max = itemMax;
    }
    expanding = expanding || itemExpanding;
}

/// Whether \a widget may be added to \a layout: a null widget is refused with a warning; a widget that is no child of
/// the layout's main widget is accepted after a warning.
bool checkWidget(VLayout* layout, VWidget* widget);

/// Where an extent of \a size starts in one of \a length from \a start, for the bits of \a alignment: \a farBit at
/// the far end, \a nearBit at the start, else centred.
inline int alignedStart(int start, int length, int size, int alignment, int farBit, int nearBit)
{
    if (alignment & farBit)
        return start + length - size;
    if (alignment & nearBit)
        return start;
    return start + (length - size) / 2;
}

} // namespace velto_layout

#endif
