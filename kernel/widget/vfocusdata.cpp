#include <vfocusdata.h>

VWidget* VFocusData::home()
{
    VWidget* current = it.current();
    if (!current || focusWidgets.findRef(current) < 0)
        return nullptr;
    return current;
}

VWidget* VFocusData::next()
{
    VWidget* w = focusWidgets.next();
    return w ? w : focusWidgets.first();
}

VWidget* VFocusData::prev()
{
    VWidget* w = focusWidgets.prev();
    return w ? w : focusWidgets.last();
}
