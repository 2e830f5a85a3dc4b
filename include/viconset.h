#ifndef VICONSET_H
#define VICONSET_H

/// VIconSet: one icon in a small and a large size and in normal, disabled and active modes, made from one
/// picture. Pictures not given are made on first request and kept: the other size by smooth scaling, the
/// disabled one embossed in the colours of the application's disabled palette, the active one as the normal
/// one. Copies share their pictures until one of them changes.

#include <vpixmap.h>

class VIconSet {
public:
    /// Automatic: small for pictures narrower than 23 pixels, else large.
    enum Size { Automatic = 0, Small = 1, Large = 2 };
    enum Mode { Normal = 0, Disabled = 1, Active = 2 };

    /// The null icon set.
    VIconSet();
    VIconSet(const VPixmap& pixmap, Size size = Automatic);
    VIconSet(const VIconSet& set);
    VIconSet& operator=(const VIconSet& set);
    virtual ~VIconSet();

    /// Makes \a pixmap the normal picture of \a size and the picture the set is made from.
    void reset(const VPixmap& pixmap, Size size);
    /// Gives the picture of \a size (Small or Large; another size warns and sets nothing) and \a mode; the
    /// pictures made so far are dropped.
    virtual void setPixmap(const VPixmap& pixmap, Size size, Mode mode = Normal);
    /// As above with the picture read from the image file \a fileName; nothing when it cannot be read.
    virtual void setPixmap(const VString& fileName, Size size, Mode mode = Normal);
    /// The picture of \a size and \a mode, made when needed; the null pixmap when there is nothing to make it
    /// from.
    VPixmap pixmap(Size size, Mode mode) const;
    /// The picture the set was made from.
    VPixmap pixmap() const;
    bool isNull() const;

private:
    struct Data;
    void detach();

    Data* d;
};

#endif
