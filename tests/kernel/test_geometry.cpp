/*
 * Checks the integer geometry types and the transformation matrix by exact results. Rectangles
 * store inclusive edges, so the cases look for off-by-one errors in sizes, intersections, unions
 * and moves. Matrix cases depend on the order of composition, and compare mapped points rather
 * than coefficients except where an inverse is known exactly.
 */
#include <doctest.h>
#include <vrect.h>
#include <vwmatrix.h>

namespace {

// Sets the four edges directly, which also allows rectangles whose right edge lies left of the
// left one.
VRect fromCoords(int x1, int y1, int x2, int y2)
{
    VRect r;
    r.setCoords(x1, y1, x2, y2);
    return r;
}

} // namespace

TEST_CASE("a rectangle's right and bottom edges are inclusive")
{
    const VRect none;
    CHECK(none.width() == 0);
    CHECK(none.height() == 0);
    CHECK_FALSE(none.isValid());
    // The right edge is left + width - 1, so width 0 at 5 gives 4.
    CHECK(VRect(5, 5, 0, 0) == fromCoords(5, 5, 4, 4));

    const VRect corners(VPoint(0, 0), VPoint(9, 9));
    CHECK(corners.width() == 10);
    CHECK(corners.contains(VPoint(9, 9)));
    // The second argument asks for a point strictly inside, which leaves out the edges.
    CHECK_FALSE(corners.contains(VPoint(9, 9), true));
    CHECK(corners.contains(VPoint(5, 5), true));
    CHECK(VRect(VPoint(2, 3), VSize(4, 5)) == fromCoords(2, 3, 5, 7));
}

TEST_CASE("rectangles intersect and unite by their edges")
{
    const VRect a = fromCoords(0, 0, 9, 9);
    const VRect b = fromCoords(20, 20, 29, 29);
    // An intersection takes the larger left and top and the smaller right and bottom. For disjoint
    // rectangles the result keeps those crossed edges instead of becoming a default one.
    CHECK((a & b) == fromCoords(20, 20, 9, 9));
    CHECK_FALSE(a.intersects(b));
    // One shared pixel at (9, 9) is enough.
    CHECK(a.intersects(fromCoords(9, 9, 12, 12)));

    const VRect small = fromCoords(1, 1, 2, 2);
    CHECK((VRect() | small) == small);
    CHECK((small | VRect()) == small);
    const VRect invalid = fromCoords(5, 5, 1, 1);
    // A default rectangle is neutral in a union: the other operand comes back untouched, even when
    // it is invalid.
    CHECK((VRect() | invalid) == invalid);
    CHECK((a | b) == fromCoords(0, 0, 29, 29));

    VRect c = a;
    c &= fromCoords(5, -5, 20, 3);
    CHECK(c == fromCoords(5, 0, 9, 3));
}

TEST_CASE("rectangles move, resize and normalise keeping their size")
{
    // Crossed edges are swapped on each axis separately.
    CHECK(fromCoords(10, 8, 2, 3).normalize() == fromCoords(2, 3, 10, 8));

    VRect r(0, 0, 4, 3);
    r.moveCenter(VPoint(10, 10));
    // Width 4 spans edges 3 apart, and half of that truncates to 1: left is 10 - 1 = 9 and right
    // is 9 + 3 = 12.
    CHECK(r == fromCoords(9, 9, 12, 11));

    r.moveTopLeft(VPoint(-1, -2));
    CHECK(r == fromCoords(-1, -2, 2, 0));
    r.moveBy(1, 2);
    CHECK(r == VRect(0, 0, 4, 3));
    // Resizing keeps the top left corner and moves the right and bottom edges.
    r.setWidth(10);
    r.setHeight(1);
    CHECK(r == fromCoords(0, 0, 9, 0));

    int x, y, w, h;
    r.rect(&x, &y, &w, &h);
    CHECK((x == 0 && y == 0 && w == 10 && h == 1));
    CHECK(VPoint(-3, 4).manhattanLength() == 7);
}

TEST_CASE("rectangles order by left edge, then by top edge")
{
    const VRect left = fromCoords(0, 50, 10, 60);
    const VRect high = fromCoords(5, 0, 15, 10);
    CHECK(left < high);
    CHECK_FALSE(high < left);
    CHECK(fromCoords(5, 0, 9, 9) < fromCoords(5, 1, 6, 6));
    // Right and bottom edges take no part in the order, so rectangles with the same top left
    // corner compare as equivalent both ways although they are not equal.
    CHECK_FALSE(fromCoords(5, 0, 9, 9) < fromCoords(5, 0, 20, 20));
    CHECK_FALSE(fromCoords(5, 0, 20, 20) < fromCoords(5, 0, 9, 9));
}

TEST_CASE("points, sizes and rectangles read and make their components along and across an orientation")
{
    const VPoint p(3, 7);
    const VSize s(20, 5);
    // The inner parentheses are needed because doctest cannot take apart an expression with && in
    // it.
    CHECK((p.along(Horizontal) == 3 && p.across(Horizontal) == 7));
    CHECK((p.along(Vertical) == 7 && p.across(Vertical) == 3));
    CHECK((s.along(Horizontal) == 20 && s.across(Horizontal) == 5));
    CHECK((s.along(Vertical) == 5 && s.across(Vertical) == 20));
    for (const Orientation o : {Horizontal, Vertical}) {
        CAPTURE(o);
        CHECK(VPoint::fromAxes(o, p.along(o), p.across(o)) == p);
        CHECK(VSize::fromAxes(o, s.along(o), s.across(o)) == s);
        const VRect r = VRect::fromAxes(o, p.along(o), p.across(o), s.along(o), s.across(o));
        CHECK(r == VRect(p, s));
    }
    CHECK(VPoint::fromAxes(Vertical, 1, 2) == VPoint(2, 1));
    // Arguments go along first, then across. For Vertical, along is y and height, so 1, 2, 30, 4
    // becomes x 2, y 1, width 4, height 30.
    CHECK(VRect::fromAxes(Vertical, 1, 2, 30, 4) == VRect(2, 1, 4, 30));
}

TEST_CASE("a matrix maps points after composing translations, scales and turns")
{
    int tx = 0, ty = 0;
    VWMatrix turn;
    turn.rotate(90);
    turn.map(1, 0, &tx, &ty);
    CHECK((tx == 0 && ty == 1));

    VWMatrix m;
    m.translate(10, 20).scale(2, 2);
    // The call made last acts on the point first: 1 * 2 + 10 = 12. Translating first would give 22
    // for x.
    m.map(1, 1, &tx, &ty);
    CHECK((tx == 12 && ty == 22));

    const VWMatrix half(1, 0, 0, 1, 2.5, -2.5);
    half.map(0, 0, &tx, &ty);
    // Halves round away from zero on both sides.
    CHECK((tx == 3 && ty == -3));

    VWMatrix a(1, 0, 0, 1, 5, 0);
    // With the product operator the left matrix acts first: (1 + 5) * 2 = 12, where the other
    // order would give 7.
    a *= VWMatrix(2, 0, 0, 2, 0, 0);
    a.map(1, 0, &tx, &ty);
    CHECK((tx == 12 && ty == 0));
}

TEST_CASE("a matrix inverts unless its determinant is too small")
{
    bool invertible = false;
    VWMatrix s;
    s.scale(2, 4);
    CHECK(s.invert(&invertible) == VWMatrix(0.5, 0, 0, 0.25, 0, 0));
    CHECK(invertible);

    VWMatrix flat;
    flat.scale(0, 1);
    // A matrix without an inverse yields the identity, so callers must look at the flag to tell
    // the cases apart.
    CHECK(flat.invert(&invertible) == VWMatrix());
    CHECK_FALSE(invertible);

    // A determinant of 1e-6 still counts as invertible.
    CHECK(VWMatrix(1e-6, 0, 0, 1, 0, 0).invert(&invertible) != VWMatrix());
    CHECK(invertible);

    VWMatrix m;
    m.translate(3, 4).rotate(30).scale(2, 3);
    double x = 0, y = 0;
    (m * m.invert()).map(7.0, -2.0, &x, &y);
    // Approx absorbs the rounding that the 30 degree turn brings in.
    CHECK(x == doctest::Approx(7.0));
    CHECK(y == doctest::Approx(-2.0));
}
