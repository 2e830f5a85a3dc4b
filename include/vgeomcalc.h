#ifndef VGEOMCALC_H
#define VGEOMCALC_H

#include <varray.h>
#include <vsize.h>

/// One record of a layout chain: a column, a row or a box item, along one axis. The caller fills in
/// the demands; vGeomCalc() writes done, pos and size.
struct VLayoutStruct {
    int stretch = 0;
    int sizeHint = 0;
    /// VSize::NoLimit means no limit.
    int maximumSize = VSize::NoLimit;
    int minimumSize = 0;
    /// The record wants extra space.
    bool expansive = false;
    /// The record takes no spacing on either side (spacers, hidden or absent items).
    bool empty = true;
    /// Scratch: the length is final.
    bool done = false;
    int pos = 0;
    int size = 0;

    /// No stretch, then initParameters().
    void init()
    {
        stretch = 0;
        initParameters();
    }
    /// Clears the demands but keeps the stretch.
    void initParameters()
    {
        sizeHint = 0;
        minimumSize = 0;
        maximumSize = VSize::NoLimit;
        expansive = false;
        empty = true;
    }
};

/// Distributes \a space pixels over the records start .. start + count - 1 of \a chain, the first
/// beginning at \a pos, with \a spacer pixels between neighbouring non-empty records. Lengths go by
/// minimum, hint, maximum and stretch; space left over becomes equal gaps around the records.
void vGeomCalc(VArray<VLayoutStruct>& chain, int start, int count, int pos, int space, int spacer);

#endif
