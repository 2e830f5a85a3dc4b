#ifndef VPOINTARRAY_H
#define VPOINTARRAY_H

#include <varray.h>
#include <vpoint.h>
#include <vrect.h>

class VWMatrix;

/// A list of integer points, shared explicitly like every array: copies see each other's changes
/// until one of them detaches. Angles are in sixteenths of a degree, counter-clockwise from 3 o'clock.
class VPointArray : public VArray<VPoint> {
public:
    VPointArray() = default;
    explicit VPointArray(int size) : VArray<VPoint>(size) {}
    /// The four corners of \a r clockwise from the top left, and the first once more when \a closed.
    VPointArray(const VRect& r, bool closed = false);
    /// \a n points from the table of x, y pairs \a xy.
    VPointArray(int n, const int* xy);

    VPointArray copy() const;

    void translate(int dx, int dy);
    VRect boundingRect() const;

    void point(uint i, int* x, int* y) const;
    VPoint point(uint i) const;
    void setPoint(uint i, int x, int y);
    void setPoint(uint i, const VPoint& p) { setPoint(i, p.x(), p.y()); }

    /// Resizes to \a n points taken from the pairs in \a xy; false, changing nothing, when the array
    /// cannot grow.
    bool setPoints(int n, const int* xy);
    /// Resizes to \a n points given as \a n x, y pairs of ints.
    bool setPoints(int n, int x0, int y0, ...);
    /// Writes \a n points, given as x, y pairs of ints, from \a index on, growing the array when it is
    /// shorter; points it grows past are (0, 0).
    bool putPoints(int index, int n, int x0, int y0, ...);

    /// Replaces the points with the arc of the ellipse inscribed in (x, y, w, h) from angle \a a1 over
    /// \a a2, mapped through \a m.
    void makeArc(int x, int y, int w, int h, int a1, int a2, const VWMatrix& m);

private:
    bool growTo(uint size);
};

#endif
