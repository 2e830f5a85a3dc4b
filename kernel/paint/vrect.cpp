/*
 * Implements the geometry of a rectangle stored as its first and last column and row, both
 * inclusive, so a width is right - left + 1. Moves shift both edges of an axis equally, while the
 * resizing setters keep the top left corner. Intersections may come out empty, with an edge beyond
 * its opposite, and unite() skips such operands.
 */
#include <vrect.h>

void VRect::rect(int* x, int* y, int* w, int* h) const
{
    *x = m_left;
    *y = m_top;
    *w = width();
    *h = height();
}

void VRect::coords(int* x1, int* y1, int* x2, int* y2) const
{
    *x1 = m_left;
    *y1 = m_top;
    *x2 = m_right;
    *y2 = m_bottom;
}

// setRect(10, 20, 5, 3) ends at column 14 and row 22; a width of 0 puts right one before left.
void VRect::setRect(int x, int y, int w, int h)
{
    m_left = x;
    m_top = y;
    m_right = x + w - 1;
    m_bottom = y + h - 1;
}

void VRect::setCoords(int x1, int y1, int x2, int y2)
{
    m_left = x1;
    m_top = y1;
    m_right = x2;
    m_bottom = y2;
}

void VRect::setWidth(int w) { m_right = m_left + w - 1; }

void VRect::setHeight(int h) { m_bottom = m_top + h - 1; }

void VRect::setSize(const VSize& s)
{
    setWidth(s.width());
    setHeight(s.height());
}

void VRect::moveTopLeft(const VPoint& p)
{
    // The far edges move first, while the old left and top are still there to measure the
    // distance.
    m_right += p.x() - m_left;
    m_bottom += p.y() - m_top;
    m_left = p.x();
    m_top = p.y();
}

void VRect::moveBy(int dx, int dy)
{
    m_left += dx;
    m_right += dx;
    m_top += dy;
    m_bottom += dy;
}

void VRect::moveCenter(const VPoint& p)
{
    // One less than the width, so adding it back keeps the size: columns 0 to 9 centred on 20
    // become 16 to 25.
    const int w = m_right - m_left;
    const int h = m_bottom - m_top;
    m_left = p.x() - w / 2;
    m_top = p.y() - h / 2;
    m_right = m_left + w;
    m_bottom = m_top + h;
}

VRect VRect::normalize() const
{
    VRect r;
    r.setCoords(vMin(m_left, m_right), vMin(m_top, m_bottom), vMax(m_left, m_right), vMax(m_top, m_bottom));
    return r;
}

// With proper set, points on the border do not count.
bool VRect::contains(const VPoint& p, bool proper) const
{
    if (proper)
        return m_left < p.x() && p.x() < m_right && m_top < p.y() && p.y() < m_bottom;
    return m_left <= p.x() && p.x() <= m_right && m_top <= p.y() && p.y() <= m_bottom;
}

bool VRect::contains(const VRect& r, bool proper) const
{
    if (proper)
        return m_left < r.m_left && r.m_right < m_right && m_top < r.m_top && r.m_bottom < m_bottom;
    return m_left <= r.m_left && r.m_right <= m_right && m_top <= r.m_top && r.m_bottom <= m_bottom;
}

// Rectangles without overlap give crossed edges: columns 0 to 4 and 8 to 9 yield left 8, right 4.
VRect VRect::intersect(const VRect& r) const
{
    VRect result;
    result.setCoords(vMax(m_left, r.m_left), vMax(m_top, r.m_top), vMin(m_right, r.m_right),
                     vMin(m_bottom, r.m_bottom));
    return result;
}

VRect VRect::unite(const VRect& r) const
{
    if (!isValid())
        return r;
    if (!r.isValid())
        return *this;
    VRect result;
    result.setCoords(vMin(m_left, r.m_left), vMin(m_top, r.m_top), vMax(m_right, r.m_right),
                     vMax(m_bottom, r.m_bottom));
    return result;
}

// Sharing a single column or row is enough: 0 to 4 meets 4 to 9, but not 5 to 9.
bool VRect::intersects(const VRect& r) const
{
    return vMax(m_left, r.m_left) <= vMin(m_right, r.m_right) && vMax(m_top, r.m_top) <= vMin(m_bottom, r.m_bottom);
}

VRect& VRect::operator&=(const VRect& r) { return *this = intersect(r); }

VRect& VRect::operator|=(const VRect& r) { return *this = unite(r); }
