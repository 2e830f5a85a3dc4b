#include <vapplication.h>
#include <vbitmap.h>
#include <viconset.h>
#include <vimage.h>
#include <vpalette.h>

#include "vgdi_p.h"
#include "viconset_p.h"
#include "vpixmap_p.h"

namespace {

constexpr int ImageFlagsForMasks = VImage::MonoOnly | VImage::ColorDitherThreshold;
// A large picture is LargeScale / SmallScale times the size of a small one; one given at Automatic size and narrower
// than AutomaticSmallWidth is taken for a small one.
constexpr int LargeScale = 3;
constexpr int SmallScale = 2;
constexpr int AutomaticSmallWidth = 23;

VBitmap heuristicMask(const VImage& image)
{
    VBitmap mask;
    mask.convertFromImage(image.backgroundMask(true), ImageFlagsForMasks);
    return mask;
}

// A picture scaled by num/den, and the shape of the scaled picture when it brings no mask of its own.
struct ScaledPicture {
    VPixmap picture;
    VBitmap shape; // null when the picture has a mask
};

ScaledPicture scaledPicture(const VPixmap& source, int num, int den)
{
    const VImage image = source.convertToImage().smoothScaled(source.width() * num / den, source.height() * num / den);
    ScaledPicture result;
    result.picture.convertFromImage(image, 0);
    if (!result.picture.isNull() && !result.picture.mask())
        result.shape = heuristicMask(image);
    return result;
}

// The picture scaled by num/den with a mask, as the other size of a given one.
VPixmap scaled(const VPixmap& source, int num, int den)
{
    ScaledPicture s = scaledPicture(source, num, den);
    if (!s.shape.isNull())
        s.picture.setMask(s.shape);
    return s.picture;
}

// Paints \a color through \a shape's color1 pixels at (x, y) of \a target.
void stencil(VPixmap& target, const VBitmap& shape, int x, int y, const VColor& color)
{
    int offset = 0;
    int shapeOffset = 0;
    HDC dc = VPixmapAccess::pictureContext(target, &offset);
    HDC shapeDC = VPixmapAccess::pictureContext(shape, &shapeOffset);
    if (!dc || !shapeDC)
        return;
    velto_paint_ink(dc, x, y + offset, shape.width(), shape.height(), shapeDC, 0, shapeOffset, color.pixel());
}

// The mask of a disabled picture of \a size: \a shape and its shadow one pixel down and right.
VBitmap shapeAndShadow(const VBitmap& shape, const VSize& size)
{
    VBitmap mask(size.width(), size.height(), true);
    stencil(mask, shape, 0, 0, color1);
    stencil(mask, shape, 1, 1, color1);
    return mask;
}

} // namespace

VIconSet& VIconSet::operator=(const VIconSet& set)
{
    if (set.d)
        ++set.d->count;
    if (d && --d->count == 0)
        delete d;
    d = set.d;
    return *this;
}

bool VIconSet::isNull() const { return d == nullptr; }

void VIconSet::detach()
{
    if (!d) {
        d = new Data;
        V_CHECK_PTR(d);
        return;
    }
    if (d->count == 1)
        return;
    Data* own = new Data;
    V_CHECK_PTR(own);
    for (auto [from, to] : {std::pair{&d->small, &own->small},
                            {&d->large, &own->large},
                            {&d->smallActive, &own->smallActive},
                            {&d->largeActive, &own->largeActive},
                            {&d->smallDisabled, &own->smallDisabled},
                            {&d->largeDisabled, &own->largeDisabled}}) {
        if (from->exists())
            to->set(*from->pixmap, from->generated);
    }
    own->source = d->source;
    --d->count;
    d = own;
}

void VIconSet::reset(const VPixmap& pixmap, Size size)
{
    detach();
    d->clearGenerated();
    const bool small = size == Small || (size == Automatic && pixmap.width() < AutomaticSmallWidth);
    d->variant(small ? Small : Large, Normal).set(pixmap, false);
    d->source = pixmap;
}

VPixmap VIconSet::pixmap() const { return d ? d->source : VPixmap(); }

VPixmap VIconSet::pixmap(Size size, Mode mode) const
{
    if (!d)
        return VPixmap();
    if (mode != Normal && mode != Disabled && mode != Active) {
        velto_assert_failed("pm", __FILE__, __LINE__);
        return VPixmap();
    }
    const Size which = size == Large ? Large : Small;
    const Size other = which == Large ? Small : Large;
    VIconSetVariant& v = d->variant(which, mode);
    if (v.exists())
        return *v.pixmap;

    switch (mode) {
    case Normal: {
        // Made from the other size's normal picture, which a set of only active or disabled pictures lacks.
        VIconSetVariant& from = d->variant(other, Normal);
        if (!from.exists())
            return VPixmap();
        v.set(which == Large ? scaled(*from.pixmap, LargeScale, SmallScale)
                             : scaled(*from.pixmap, SmallScale, LargeScale),
              true);
        break;
    }
    case Active: {
        const VPixmap normal = pixmap(which, Normal);
        if (normal.isNull())
            return VPixmap();
        v.set(normal.copy(), true);
        break;
    }
    case Disabled: {
        // A given disabled picture of the other size is scaled only when this size's normal picture was
        // made already: which way the picture comes depends on the order of the requests.
        const VIconSetVariant& normalVariant = d->variant(which, Normal);
        VIconSetVariant& otherDisabled = d->variant(other, Disabled);
        if (normalVariant.exists() && normalVariant.generated && otherDisabled.exists() && !otherDisabled.generated &&
            !otherDisabled.pixmap->isNull()) {
            ScaledPicture s = which == Large ? scaledPicture(*otherDisabled.pixmap, LargeScale, SmallScale)
                                             : scaledPicture(*otherDisabled.pixmap, SmallScale, LargeScale);
            if (!s.shape.isNull())
                s.picture.setMask(shapeAndShadow(s.shape, s.picture.size()));
            v.set(s.picture, true);
            break;
        }
        const VPixmap normal = pixmap(which, Normal);
        if (normal.isNull())
            return VPixmap();
        VBitmap shape = normal.mask() ? *normal.mask() : heuristicMask(normal.convertToImage());
        VPixmap disabled(normal.width() + 1, normal.height() + 1);
        const VColorGroup group = VApplication::palette().disabled();
        disabled.fill(group.background());
        stencil(disabled, shape, 1, 1, group.base());
        stencil(disabled, shape, 0, 0, group.foreground());
        disabled.setMask(shapeAndShadow(shape, disabled.size()));
        v.set(disabled, true);
        break;
    }
    }
    return *v.pixmap;
}
