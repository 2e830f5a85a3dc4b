/*
 * Checks point arrays and regions by their integer results: outlines built from rectangles, arcs
 * sampled into points, and regions joined, cut and moved. Arc angles run 5760 to a turn, from 3
 * o'clock by way of 12 o'clock. Expected values follow from the arguments, and where sampling
 * rounds, the bounds leave a pixel of room. Sharing differs between the two types: a copied point
 * array moves with its source, a copied region does not.
 */
#include <doctest.h>
#include <vpointarray.h>
#include <vregion.h>
#include <vwmatrix.h>

namespace {

// Both corners belong to the rectangle, so they are the smallest and largest coordinates covered,
// not a position and a size.
VRect fromCoords(int x1, int y1, int x2, int y2) { return VRect(VPoint(x1, y1), VPoint(x2, y2)); }

} // namespace

TEST_CASE("point arrays build rectangles, grow and bound their points")
{
    const VPointArray closed(VRect(1, 2, 5, 6), true);
    REQUIRE(closed.size() == 5);
    CHECK(closed.point(0) == closed.point(4));
    // The far corner is the last covered point: 1 + 5 - 1 = 5 and 2 + 6 - 1 = 7.
    CHECK(closed.point(2) == VPoint(5, 7));

    VPointArray grown;
    // Two points written from index 3 need 3 + 2 = 5 entries, so the array grows, and the entries
    // skipped over read as (0, 0).
    CHECK(grown.putPoints(3, 2, 10, 11, 12, 13));
    REQUIRE(grown.size() == 5);
    CHECK(grown.point(0) == VPoint(0, 0));
    CHECK(grown.point(2) == VPoint(0, 0));
    CHECK(grown.point(4) == VPoint(12, 13));

    VPointArray a;
    CHECK(a.setPoints(3, 3, -1, -2, 4, 0, 0));
    CHECK(a.boundingRect() == fromCoords(-2, -1, 3, 4));
    CHECK(VPointArray().boundingRect() == VRect());

    // Assigning shares the points instead of copying them, so the translate below also moves a:
    // (3, -1) becomes (4, 0). Mapping through a matrix returns a new array and leaves a where it
    // was.
    VPointArray shared = a;
    shared.translate(1, 1);
    CHECK(a.point(0) == VPoint(4, 0));
    const VPointArray mapped = VWMatrix(2, 0, 0, 2, 0, 0).map(a);
    CHECK(mapped.point(0) == VPoint(8, 0));
    CHECK(a.point(0) == VPoint(4, 0));
}

TEST_CASE("an arc approximates the ellipse in four quarters")
{
    VPointArray arc;
    arc.makeArc(0, 0, 0, 10, 0, 5760, VWMatrix());
    CHECK(arc.isEmpty());

    arc.makeArc(0, 0, 100, 50, 0, 5760, VWMatrix());
    REQUIRE(arc.size() == 52);
    CHECK(arc.point(0) == VPoint(99, 25));
    const VRect bounds = arc.boundingRect();
    CHECK(bounds.left() >= -1);
    CHECK(bounds.right() <= 100);
    CHECK(bounds.top() >= -1);
    CHECK(bounds.bottom() <= 50);

    // A quarter from 3 o'clock runs to 12 o'clock: upwards and to the left.
    arc.makeArc(0, 0, 100, 100, 0, 1440, VWMatrix());
    REQUIRE(arc.size() > 2);
    CHECK(arc.point(0).x() > arc.point(arc.size() - 1).x());
    CHECK(arc.point(0).y() > arc.point(arc.size() - 1).y());

    // Far-away coordinates keep their shape.
    VPointArray far;
    far.makeArc(100000, 100000, 100, 50, 0, 5760, VWMatrix());
    REQUIRE(far.size() == 52);
    CHECK(far.point(0) == VPoint(100099, 100025));

    // An ellipse this large takes the finest steps, whose error terms shift by 32 bits and more.
    VPointArray huge;
    huge.makeArc(0, 0, 200000, 100000, 0, 5760, VWMatrix());
    REQUIRE(huge.size() == 4 * 25737);
    CHECK(huge.point(0) == VPoint(199999, 50000));
    const VRect hugeBounds = huge.boundingRect();
    CHECK(hugeBounds.left() >= -1);
    CHECK(hugeBounds.right() <= 200000);
    CHECK(hugeBounds.top() >= -1);
    CHECK(hugeBounds.bottom() <= 100000);
}

TEST_CASE("arc angles far beyond a turn reduce to the same arc")
{
    // Each pair turns the same way from the same start as its reduced form.
    const struct {
        // Whole turns of 5760 are dropped and the sign is kept: 2000000000 is 347222 turns and
        // 1280, giving a sweep of -1280 and a start of 5760 - 1280 = 4480.
        int a1, a2, reducedA1, reducedA2;
    } cases[] = {{-2000000000, -2000000000, 4480, -1280}, {0, INT_MIN, 5760, -128}, {-2147483000, -1000, 6280, -1000}};
    for (const auto& c : cases) {
        CAPTURE(c.a1);
        CAPTURE(c.a2);
        VPointArray arc;
        arc.makeArc(0, 0, 100, 50, c.a1, c.a2, VWMatrix());
        VPointArray reduced;
        reduced.makeArc(0, 0, 100, 50, c.reducedA1, c.reducedA2, VWMatrix());
        REQUIRE_FALSE(reduced.isEmpty());
        REQUIRE(arc.size() == reduced.size());
        for (uint i = 0; i < arc.size(); ++i)
            CHECK(arc.point(i) == reduced.point(i));
    }
}

TEST_CASE("regions combine rectangles and report what they cover")
{
    const VRegion a;
    const VRegion b;
    CHECK(a.isEmpty());
    CHECK(a.isNull());
    CHECK(a.boundingRect() == VRect());
    CHECK(a == b);

    const VRegion rect(fromCoords(2, 3, 11, 7));
    CHECK(rect.boundingRect() == fromCoords(2, 3, 11, 7));
    CHECK_FALSE(rect.isEmpty());
    CHECK(a.unite(rect) == rect);
    CHECK(rect.unite(a) == rect);

    const VRegion apart(fromCoords(50, 50, 60, 60));
    const VRegion none = rect.intersect(apart);
    CHECK(none.isEmpty());
    CHECK(none.boundingRect() == VRect());
    CHECK(rect.unite(apart).boundingRect() == fromCoords(2, 3, 60, 60));
    CHECK(rect.subtract(rect).isEmpty());
    CHECK(rect.eor(apart) == rect.unite(apart));

    CHECK(VRegion(VRect()).isEmpty());
    CHECK(VRegion(VRect(4, 4, 0, 5)).isEmpty());
    // Corners given in reverse are put in order, so the region covers the same points either way.
    CHECK(VRegion(fromCoords(10, 8, 2, 3)).boundingRect() == fromCoords(2, 3, 10, 8));

    // Unlike a point array, the copy keeps its own shape once moved: rect still starts at 2 while
    // moved starts at 12.
    VRegion moved = rect;
    moved.translate(10, 0);
    CHECK(moved.boundingRect() == fromCoords(12, 3, 21, 7));
    CHECK(rect.boundingRect() == fromCoords(2, 3, 11, 7));
}

TEST_CASE("regions come from ellipses and polygons")
{
    const VRegion ellipse(VRect(0, 0, 20, 10), VRegion::Ellipse);
    CHECK(ellipse.boundingRect().width() <= 20);
    CHECK(ellipse != VRegion(VRect(0, 0, 20, 10)));

    VPointArray triangle;
    triangle.setPoints(3, 0, 0, 10, 0, 0, 10);
    const VRegion polygon(triangle);
    CHECK_FALSE(polygon.isEmpty());
    CHECK(polygon.boundingRect().left() == 0);
    CHECK(polygon.boundingRect().top() == 0);
}
