/*
 * Stores, moves and measures lists of points, and turns an ellipse or part of one into such a
 * list. Points given one by one, as an array or as variadic pairs end up in the same resizable
 * storage, which is sized before anything is written. An arc is first built as a whole ellipse,
 * four quarters in sequence from the transformed frame, and only then cut down to the requested
 * span.
 */
#include <vpointarray.h>

#include <vwmatrix.h>

#include <cmath>
#include <cstdarg>
#include <numbers>

namespace {

// Angles count in sixteenths of a degree: 360 * 16 = 5760, so the 2880 used below is half a turn.
constexpr int FullTurn = 5760;
constexpr int FixedShift = 16;
constexpr VInt64 Fixed = VInt64(1) << FixedShift;
constexpr VInt64 FixedHalf = Fixed / 2;
constexpr VInt64 HalfPiFixed = 102944; // pi / 2 in 16.16 fixed point
constexpr int LargestShift = 16;

// One step turns by 2^-shift radians, so a quarter takes pi / 2 * 2^shift steps, rounded down,
// plus one for its start: shift 3 gives 12 + 1 = 13.
VInt64 quarterPoints(int shift) { return ((HalfPiFixed << shift) >> FixedShift) + 1; }

struct DPoint {
    double x;
    double y;
};

DPoint mapped(const VWMatrix& m, double x, double y)
{
    DPoint p;
    m.map(x, y, &p.x, &p.y);
    return p;
}

// Approximates a quarter of the ellipse from p to q around the corner k with 2^shift steps, by the
// rotation recurrence in 16.16 fixed point; 64 bits keep large coordinates and shifts exact.
void appendQuarter(VPoint*& out, DPoint p, DPoint q, DPoint k, int shift, VInt64 count)
{
    const VInt64 xP = VInt64(p.x * Fixed), yP = VInt64(p.y * Fixed);
    const VInt64 xQ = VInt64(q.x * Fixed), yQ = VInt64(q.y * Fixed);
    const VInt64 xK = VInt64(k.x * Fixed), yK = VInt64(k.y * Fixed);

    VInt64 vx = xK - xQ, ux = xK - xP;
    VInt64 vy = yK - yQ, uy = yK - yP;
    // xJ + vx begins as xP plus a half, so the first point is p itself and the later shift rounds
    // to nearest.
    const VInt64 xJ = xP - vx + FixedHalf;
    const VInt64 yJ = yP - vy + FixedHalf;

    // Each step advances v with the u just updated, so u has to begin about half a step off, which
    // is the v >> (shift + 1) term; the small terms taken from u trim the remaining error.
    const auto cancelError = [shift](VInt64 u, VInt64 v) {
        const VInt64 r1 = u >> (2 * shift + 3);
        const VInt64 r2 = r1 >> (2 * shift + 4);
        const VInt64 r3 = r2 >> (2 * shift + 3);
        return u - r1 - r2 - r3 + (v >> (shift + 1));
    };
    ux = cancelError(ux, vx);
    uy = cancelError(uy, vy);

    // The next quarter starts afresh from its own p, so rounding errors do not add up round the
    // ellipse.
    for (VInt64 i = 0; i < count; ++i) {
        *out++ = VPoint(int((xJ + vx) >> FixedShift), int((yJ + vy) >> FixedShift));
        ux -= vx >> shift;
        vx += ux >> shift;
        uy -= vy >> shift;
        vy += uy >> shift;
    }
}

// Stores \a n points: (x0, y0) and then the pairs of ints that follow in \a args.
void storePairs(VPoint* out, int n, int x0, int y0, va_list args)
{
    if (n <= 0)
        return;
    out[0] = VPoint(x0, y0);
    for (int i = 1; i < n; ++i) {
        const int x = va_arg(args, int);
        const int y = va_arg(args, int);
        out[i] = VPoint(x, y);
    }
}

} // namespace

VPointArray::VPointArray(const VRect& r, bool closed) : VArray<VPoint>(closed ? 5 : 4)
{
    setPoint(0, r.left(), r.top());
    setPoint(1, r.right(), r.top());
    setPoint(2, r.right(), r.bottom());
    setPoint(3, r.left(), r.bottom());
    if (closed)
        setPoint(4, r.left(), r.top());
}

VPointArray::VPointArray(int n, const int* xy) { setPoints(n, xy); }

VPointArray VPointArray::copy() const
{
    VPointArray a;
    a.duplicate(*this);
    return a;
}

void VPointArray::translate(int dx, int dy)
{
    for (VPoint& p : *this)
        p += VPoint(dx, dy);
}

VRect VPointArray::boundingRect() const
{
    if (isEmpty())
        return VRect();
    const VPoint* p = data();
    int minX = p->x(), maxX = p->x(), minY = p->y(), maxY = p->y();
    for (const VPoint& q : *this) {
        minX = vMin(minX, q.x());
        maxX = vMax(maxX, q.x());
        minY = vMin(minY, q.y());
        maxY = vMax(maxY, q.y());
    }
    return VRect(VPoint(minX, minY), VPoint(maxX, maxY));
}

void VPointArray::point(uint i, int* x, int* y) const
{
    const VPoint& p = at(i);
    *x = p.x();
    *y = p.y();
}

VPoint VPointArray::point(uint i) const { return at(i); }

void VPointArray::setPoint(uint i, int x, int y) { at(i) = VPoint(x, y); }

bool VPointArray::setPoints(int n, const int* xy)
{
    if (!resize(uint(vMax(n, 0))))
        return false;
    VPoint* p = data();
    for (int i = 0; i < n; ++i)
        p[i] = VPoint(xy[2 * i], xy[2 * i + 1]);
    return true;
}

bool VPointArray::setPoints(int n, int x0, int y0, ...)
{
    if (!resize(uint(vMax(n, 0))))
        return false;
    va_list args;
    va_start(args, y0);
    storePairs(data(), n, x0, y0, args);
    va_end(args);
    return true;
}

bool VPointArray::growTo(uint newSize)
{
    const uint oldSize = size();
    if (newSize <= oldSize)
        return true;
    if (!resize(newSize))
        return false;
    // Fills any gap before the first stored point: putting one point at index 7 of a 5-point array
    // leaves 5 and 6 as default points.
    for (uint i = oldSize; i < newSize; ++i)
        data()[i] = VPoint();
    return true;
}

bool VPointArray::putPoints(int index, int n, int x0, int y0, ...)
{
    if (index < 0)
        return false;
    if (!growTo(uint(index) + uint(vMax(n, 0))))
        return false;
    va_list args;
    va_start(args, y0);
    storePairs(data() + index, n, x0, y0, args);
    va_end(args);
    return true;
}

void VPointArray::makeArc(int x, int y, int w, int h, int a1, int a2, const VWMatrix& m)
{
    const int wm = w - 1;
    const int hm = h - 1;
    if (wm < 0 || hm < 0) {
        resize(0);
        return;
    }

    // The angles are reduced in 64 bits: reversing a span, or adding it to its start, may leave an int.
    VInt64 start = a1;
    // A negative span is turned into a forward one: start 90 with span -180 becomes start -90,
    // then 5670, with span 180, and reversed restores the direction at the end.
    VInt64 span = a2;
    bool reversed = false;
    if (span < 0) {
        start += span;
        span = -span;
        reversed = true;
    }
    if (start > FullTurn)
        start %= FullTurn;
    else if (start < -FullTurn)
        start = -((-start) % FullTurn);
    if (start < 0)
        start += FullTurn;
    if (span > FullTurn)
        span %= FullTurn;
    a1 = int(start);
    a2 = int(span);
    const bool partial = a1 != 0 || a2 != FullTurn || reversed;

    const double xd = x, yd = y, wd = wm, hd = hm;
    // The matrix is applied to the frame's corners and edge middles alone; the curve is built
    // between the results, so a sheared frame needs no mapping of single points.
    const DPoint right = mapped(m, xd + wd, yd + hd / 2);
    const DPoint top = mapped(m, xd + wd / 2, yd);
    const DPoint left = mapped(m, xd, yd + hd / 2);
    const DPoint bottom = mapped(m, xd + wd / 2, yd + hd);
    const DPoint topRight = mapped(m, xd + wd, yd);
    const DPoint topLeft = mapped(m, xd, yd);
    const DPoint bottomLeft = mapped(m, xd, yd + hd);
    const DPoint bottomRight = mapped(m, xd + wd, yd + hd);

    VInt64 precision = VInt64(vMax(std::fabs(right.x - top.x), std::fabs(right.y - top.y)));
    if (partial)
        precision *= 2;
    int shift = 3;
    // Doubles the steps until the points suffice for the size: 100 stops at shift 4 (25 * 4 + 4 =
    // 104), but for a partial arc it counts as 200 and stops at shift 5 (204).
    while (shift < LargestShift && VInt64(double(VInt64(1) << shift) * std::numbers::pi / 2) * 4 + 4 < precision)
        ++shift;

    const VInt64 perQuarter = quarterPoints(shift);
    if (!resize(uint(perQuarter * 4))) {
        resize(0);
        return;
    }
    VPoint* out = data();
    VInt64 starts[4];
    const DPoint quarters[4][3] = {
        {right, top, topRight}, {top, left, topLeft}, {left, bottom, bottomLeft}, {bottom, right, bottomRight}};
    for (int q = 0; q < 4; ++q) {
        starts[q] = out - data();
        appendQuarter(out, quarters[q][0], quarters[q][1], quarters[q][2], shift, perQuarter);
    }
    if (!partial)
        return;

    const VInt64 total = out - data();
    const double steps = double(VInt64(1) << shift);
    double s = a1 * std::numbers::pi / 2880;
    // A start of a whole turn ends in the last quarter; rounding must not carry it past the four.
    int j = 0;
    while (s > std::numbers::pi / 2 && j < 3) {
        s -= std::numbers::pi / 2;
        ++j;
    }
    const VInt64 k = VInt64(s * steps + 0.5) + starts[j];
    const VInt64 n = VInt64(a2 * std::numbers::pi / 2880 * steps + 0.5);

    // The wanted stretch is read from a separate copy, because it is written over the start of
    // this same array.
    const VPointArray written = copy();
    resize(uint(n));
    const VPoint* source = written.data();
    for (VInt64 i = 0; i < n; ++i) {
        // With shift 3, start 0 and span 1440, n is 13: forward reads points 1 to 13, backward 12
        // down to 0. The modulo wraps from the last point to the first.
        const VInt64 index = reversed ? k + n - 1 - i : k + 1 + i;
        data()[i] = source[((index % total) + total) % total];
    }
}
