#ifndef VPOINT_H
#define VPOINT_H

#include <vglobal.h>
#include <vobjectdefs.h>

/// An integer point: a position in pixels, or an offset.
class VPoint {
public:
    constexpr VPoint() = default;
    constexpr VPoint(int x, int y) : m_x(x), m_y(y) {}

    constexpr bool isNull() const { return m_x == 0 && m_y == 0; }
    constexpr int x() const { return m_x; }
    constexpr int y() const { return m_y; }
    constexpr void setX(int x) { m_x = x; }
    constexpr void setY(int y) { m_y = y; }
    int& rx() { return m_x; }
    int& ry() { return m_y; }
    /// The coordinate along \a o (x when horizontal, y when vertical) and the one across it.
    constexpr int along(Orientation o) const { return o == Horizontal ? m_x : m_y; }
    constexpr int across(Orientation o) const { return o == Horizontal ? m_y : m_x; }
    /// The point at \a along along \a o and \a across across it.
    static constexpr VPoint fromAxes(Orientation o, int along, int across)
    {
        return o == Horizontal ? VPoint(along, across) : VPoint(across, along);
    }

    /// |x| + |y|: the cheap distance used to decide when a drag has started.
    constexpr int manhattanLength() const { return vAbs(m_x) + vAbs(m_y); }

    constexpr VPoint& operator+=(const VPoint& p)
    {
        m_x += p.m_x;
        m_y += p.m_y;
        return *this;
    }
    constexpr VPoint& operator-=(const VPoint& p)
    {
        m_x -= p.m_x;
        m_y -= p.m_y;
        return *this;
    }

    friend constexpr bool operator==(const VPoint& a, const VPoint& b) { return a.m_x == b.m_x && a.m_y == b.m_y; }
    friend constexpr bool operator!=(const VPoint& a, const VPoint& b) { return !(a == b); }
    friend constexpr VPoint operator+(VPoint a, const VPoint& b) { return a += b; }
    friend constexpr VPoint operator-(VPoint a, const VPoint& b) { return a -= b; }
    friend constexpr VPoint operator-(const VPoint& p) { return VPoint(-p.m_x, -p.m_y); }

private:
    int m_x = 0;
    int m_y = 0;
};

#endif
