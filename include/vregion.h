#ifndef VREGION_H
#define VREGION_H

#include <vrect.h>
#include <vwindowdefs.h>

class VPointArray;
class VBitmap;

/// An area of the plane, for clipping, paint-event areas and window shapes. Copies share one GDI
/// region until one of them changes.
class VRegion {
public:
    enum RegionType { Rectangle = 0, Ellipse = 1 };

    /// The null region: no area.
    VRegion();
    /// The rectangle, or the ellipse inscribed in it, after normalising it.
    VRegion(const VRect& r, RegionType type = Rectangle);
    VRegion(int x, int y, int w, int h, RegionType type = Rectangle);
    /// The polygon through the points, filled by the winding or the alternate rule.
    VRegion(const VPointArray& points, bool winding = false);
    /// The set pixels of a monochrome bitmap.
    explicit VRegion(const VBitmap& bitmap);
    VRegion(const VRegion& r);
    VRegion& operator=(const VRegion& r);
    ~VRegion();

    /// True for the null region.
    bool isNull() const;
    /// True when the region covers no pixel.
    bool isEmpty() const;
    /// The smallest rectangle covering the region; (0, 0, -1, -1) when it covers nothing.
    VRect boundingRect() const;

    /// Moves the region; other copies stay where they were.
    void translate(int dx, int dy);
    VRegion unite(const VRegion& r) const;
    VRegion intersect(const VRegion& r) const;
    VRegion subtract(const VRegion& r) const;
    VRegion eor(const VRegion& r) const;

    VRegion operator|(const VRegion& r) const { return unite(r); }
    VRegion operator&(const VRegion& r) const { return intersect(r); }
    VRegion operator-(const VRegion& r) const { return subtract(r); }
    VRegion operator^(const VRegion& r) const { return eor(r); }

    bool operator==(const VRegion& r) const;
    bool operator!=(const VRegion& r) const { return !(*this == r); }

    /// A region of its own with the same area.
    VRegion copy() const;
    void detach();

    /// The GDI region, owned by the region; null for the null region.
    HRGN handle() const;

private:
    struct Data;
    enum CombineOp { Unite = 6, Intersect = 7, Subtract = 8, Eor = 9 };
    explicit VRegion(Data* d);
    VRegion winCombine(const VRegion& r, int op) const;
    static Data* nullData();
    static void release(Data* data);
    /// The region of the set bits of a 1-bit picture whose rows start \a bytesPerLine apart, most
    /// significant bit first.
    static VRegion fromBits(const uchar* bits, int bytesPerLine, int width, int height);

    Data* d;
};

#endif
