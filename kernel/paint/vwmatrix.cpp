/*
 * Maps points by a 2 by 2 matrix and an offset, taking a point as a row vector, so a product a * b
 * applies a first and b second. translate, scale and rotate put their step on the left, so it acts
 * before what the matrix already does, while operator*= puts m on the right, so it acts
 * afterwards.
 */
#include <vwmatrix.h>

#include <vpointarray.h>

#include <cmath>

namespace {

constexpr double DegreesToRadians = 0.017453292519943295;
constexpr double SmallestDeterminant = 1e-6;

} // namespace

VWMatrix::VWMatrix(double m11, double m12, double m21, double m22, double dx, double dy)
    : m_m11(m11)
    , m_m12(m12)
    , m_m21(m21)
    , m_m22(m22)
    , m_dx(dx)
    , m_dy(dy)
{}

void VWMatrix::setMatrix(double m11, double m12, double m21, double m22, double dx, double dy)
{
    *this = VWMatrix(m11, m12, m21, m22, dx, dy);
}

void VWMatrix::map(double x, double y, double* tx, double* ty) const
{
    *tx = m_m11 * x + m_m21 * y + m_dx;
    *ty = m_m12 * x + m_m22 * y + m_dy;
}

void VWMatrix::map(int x, int y, int* tx, int* ty) const
{
    double fx;
    double fy;
    map(double(x), double(y), &fx, &fy);
    *tx = vRound(fx);
    *ty = vRound(fy);
}

void VWMatrix::reset() { *this = VWMatrix(); }

// After scale(2, 2) on an identity matrix, translate(3, 0) takes x 1 to 8: the point moves to 4
// first and is doubled after.
VWMatrix& VWMatrix::translate(double dx, double dy) { return *this = VWMatrix(1.0, 0.0, 0.0, 1.0, dx, dy) * *this; }

VWMatrix& VWMatrix::scale(double sx, double sy) { return *this = VWMatrix(sx, 0.0, 0.0, sy, 0.0, 0.0) * *this; }

VWMatrix& VWMatrix::rotate(double degrees)
{
    const double r = degrees * DegreesToRadians;
    const double c = std::cos(r);
    const double s = std::sin(r);
    return *this = VWMatrix(c, s, -s, c, 0.0, 0.0) * *this;
}

VWMatrix VWMatrix::invert(bool* invertible) const
{
    const double det = m_m11 * m_m22 - m_m12 * m_m21;
    // So small a determinant would make the factors below huge; the caller gets a default matrix
    // and learns of the failure only through invertible.
    if (std::fabs(det) < SmallestDeterminant) {
        if (invertible)
            *invertible = false;
        return VWMatrix();
    }
    if (invertible)
        *invertible = true;
    const double d = 1.0 / det;
    return VWMatrix(d * m_m22, -d * m_m12, -d * m_m21, d * m_m11, d * (m_m21 * m_dy - m_m22 * m_dx),
                    d * (m_m12 * m_dx - m_m11 * m_dy));
}

VWMatrix& VWMatrix::operator*=(const VWMatrix& m) { return *this = *this * m; }

bool VWMatrix::operator==(const VWMatrix& m) const
{
    // The comparison is exact, so matrices that differ only by rounding are unequal.
    return m_m11 == m.m_m11 && m_m12 == m.m_m12 && m_m21 == m.m_m21 && m_m22 == m.m_m22 && m_dx == m.m_dx &&
           m_dy == m.m_dy;
}

VWMatrix operator*(const VWMatrix& a, const VWMatrix& b)
{
    return VWMatrix(a.m11() * b.m11() + a.m12() * b.m21(), a.m11() * b.m12() + a.m12() * b.m22(),
                    a.m21() * b.m11() + a.m22() * b.m21(), a.m21() * b.m12() + a.m22() * b.m22(),
                    a.dx() * b.m11() + a.dy() * b.m21() + b.dx(), a.dx() * b.m12() + a.dy() * b.m22() + b.dy());
}

VPointArray VWMatrix::map(const VPointArray& a) const
{
    VPointArray result = a.copy();
    for (VPoint& p : result) {
        int x, y;
        // The int pointers select the integer overload, which computes in doubles and rounds once
        // per point.
        map(p.x(), p.y(), &x, &y);
        p = VPoint(x, y);
    }
    return result;
}
