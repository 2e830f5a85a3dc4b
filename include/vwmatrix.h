#ifndef VWMATRIX_H
#define VWMATRIX_H

#include <vglobal.h>

class VPointArray;

/// A two-dimensional affine transformation: (x, y) maps to (m11 x + m21 y + dx, m12 x + m22 y + dy).
/// translate(), scale() and rotate() act on points before the transformation already held.
class VWMatrix {
public:
    /// The identity.
    VWMatrix() = default;
    VWMatrix(double m11, double m12, double m21, double m22, double dx, double dy);

    void setMatrix(double m11, double m12, double m21, double m22, double dx, double dy);

    double m11() const { return m_m11; }
    double m12() const { return m_m12; }
    double m21() const { return m_m21; }
    double m22() const { return m_m22; }
    double dx() const { return m_dx; }
    double dy() const { return m_dy; }

    void map(double x, double y, double* tx, double* ty) const;
    /// Maps in doubles and rounds each result to the nearest integer, halves away from zero.
    void map(int x, int y, int* tx, int* ty) const;
    /// A deep copy of \a a with every point mapped by the integer form.
    VPointArray map(const VPointArray& a) const;

    void reset();
    VWMatrix& translate(double dx, double dy);
    VWMatrix& scale(double sx, double sy);
    /// Turns by \a degrees; positive angles turn clockwise on the screen (y grows downwards).
    VWMatrix& rotate(double degrees);

    /// The inverse, or the identity when the determinant is below 1e-6 in size; \a invertible
    /// (which may be null) tells which.
    VWMatrix invert(bool* invertible = nullptr) const;

    /// this = this x m: points go through this matrix first, then through \a m.
    VWMatrix& operator*=(const VWMatrix& m);

    bool operator==(const VWMatrix& m) const;
    bool operator!=(const VWMatrix& m) const { return !(*this == m); }

private:
    double m_m11 = 1.0;
    double m_m12 = 0.0;
    double m_m21 = 0.0;
    double m_m22 = 1.0;
    double m_dx = 0.0;
    double m_dy = 0.0;
};

/// a x b: points go through \a a first.
VWMatrix operator*(const VWMatrix& a, const VWMatrix& b);

#endif
