#include <viconset.h>

#include "viconset_p.h"

// Making icon sets and giving them pictures: the constructors and the virtual operations, and so the table of those
// operations, which names the one that reads an image file. Apart from the rest of the icon set, so that code that
// only draws the icon sets it is given (a menu, a style) does not link the image registry.

VIconSet::VIconSet() : d(nullptr) {}

VIconSet::VIconSet(const VPixmap& pixmap, Size size) : d(nullptr) { reset(pixmap, size); }

VIconSet::VIconSet(const VIconSet& set) : d(set.d)
{
    if (d)
        ++d->count;
}

VIconSet::~VIconSet()
{
    if (d && --d->count == 0)
        delete d;
}

void VIconSet::setPixmap(const VPixmap& pixmap, Size size, Mode mode)
{
    detach();
    d->clearGenerated();
    if (size != Small && size != Large) {
        vWarning("VIconSet::setPixmap: invalid size passed");
        return;
    }
    d->variant(size, mode).set(pixmap, false);
}
