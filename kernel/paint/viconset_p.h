/*
 * Holds the counted state that copies of an icon set share: six picture slots, for two sizes by
 * three modes, and the picture last given to reset. Each slot records whether its picture was
 * given or derived, so that a change to the set drops the derived ones and keeps the rest.
 */
#ifndef VICONSET_P_H
#define VICONSET_P_H

#include <viconset.h>
#include <vpixmap.h>

#include <memory>

// One picture of the set: given, or made by the set (and then dropped when the set changes).
struct VIconSetVariant {
    std::unique_ptr<VPixmap> pixmap;
    bool generated = false;

    void set(const VPixmap& pm, bool made)
    {
        pixmap = std::make_unique<VPixmap>(pm);
        generated = made;
    }
    void clearGenerated()
    {
        if (generated) {
            pixmap.reset();
            generated = false;
        }
    }
    bool exists() const { return pixmap != nullptr; }
};

struct VIconSet::Data {
    // Starts at one for the icon set that creates the record; the last owner to let go deletes it.
    int count = 1;
    VIconSetVariant small, large;
    VIconSetVariant smallActive, largeActive;
    VIconSetVariant smallDisabled, largeDisabled;
    VPixmap source;

    VIconSetVariant& variant(Size size, Mode mode)
    {
        const bool isLarge = size == Large;
        switch (mode) {
        case Active:
            return isLarge ? largeActive : smallActive;
        case Disabled:
            return isLarge ? largeDisabled : smallDisabled;
        default:
            return isLarge ? large : small;
        }
    }
    void clearGenerated()
    {
        for (VIconSetVariant* v : {&small, &large, &smallActive, &largeActive, &smallDisabled, &largeDisabled})
            v->clearGenerated();
    }
};

#endif
