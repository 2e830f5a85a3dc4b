#include <viconset.h>
#include <vpixmap.h>

// An icon set's picture read from an image file. Apart from the rest of the icon set, so that a program whose
// icons are all compiled in does not link the image registry.

void VIconSet::setPixmap(const VString& fileName, Size size, Mode mode)
{
    VPixmap pm;
    pm.load(fileName);
    if (!pm.isNull())
        setPixmap(pm, size, mode);
}
