#ifndef VRECT_H
#define VRECT_H

#include <vpoint.h>
#include <vsize.h>

/// An integer rectangle stored as its four edges. The right and bottom edges are inclusive, so
/// width() is right() - left() + 1 and the default rectangle (0, 0, -1, -1), which stands for
/// "no rectangle", has width and height 0.
class VRect {
public:
    constexpr VRect() = default;
    constexpr VRect(const VPoint& topLeft, const VPoint& bottomRight)
        : m_left(topLeft.x())
        , m_top(topLeft.y())
        , m_right(bottomRight.x())
        , m_bottom(bottomRight.y())
    {}
    constexpr VRect(const VPoint& topLeft, const VSize& size)
        : m_left(topLeft.x())
        , m_top(topLeft.y())
        , m_right(topLeft.x() + size.width() - 1)
        , m_bottom(topLeft.y() + size.height() - 1)
    {}
    constexpr VRect(int left, int top, int width, int height)
        : m_left(left)
        , m_top(top)
        , m_right(left + width - 1)
        , m_bottom(top + height - 1)
    {}
    /// The rectangle given along and across \a o: its corner at \a along, \a across, and \a length along \a o by
    /// \a breadth across it. A horizontal one is (along, across, length, breadth); a vertical one exchanges the axes.
    static constexpr VRect fromAxes(Orientation o, int along, int across, int length, int breadth)
    {
        return o == Horizontal ? VRect(along, across, length, breadth) : VRect(across, along, breadth, length);
    }

    /// True when left <= right and top <= bottom. Only unite() looks at validity.
    constexpr bool isValid() const { return m_left <= m_right && m_top <= m_bottom; }
    /// True when the rectangle is not valid.
    constexpr bool isEmpty() const { return !isValid(); }

    constexpr int left() const { return m_left; }
    constexpr int top() const { return m_top; }
    constexpr int right() const { return m_right; }
    constexpr int bottom() const { return m_bottom; }
    constexpr int x() const { return m_left; }
    constexpr int y() const { return m_top; }
    constexpr int width() const { return m_right - m_left + 1; }
    constexpr int height() const { return m_bottom - m_top + 1; }
    constexpr VSize size() const { return VSize(width(), height()); }
    constexpr VPoint topLeft() const { return VPoint(m_left, m_top); }
    constexpr VPoint bottomRight() const { return VPoint(m_right, m_bottom); }
    constexpr VPoint topRight() const { return VPoint(m_right, m_top); }
    constexpr VPoint bottomLeft() const { return VPoint(m_left, m_bottom); }
    /// The middle point; for an even width or height it lies left of or above the middle.
    constexpr VPoint center() const { return VPoint((m_left + m_right) / 2, (m_top + m_bottom) / 2); }

    /// Left, top, width and height through the pointers.
    void rect(int* x, int* y, int* w, int* h) const;
    /// The four edges through the pointers.
    void coords(int* x1, int* y1, int* x2, int* y2) const;

    constexpr void setLeft(int left) { m_left = left; }
    constexpr void setTop(int top) { m_top = top; }
    constexpr void setRight(int right) { m_right = right; }
    constexpr void setBottom(int bottom) { m_bottom = bottom; }
    void setRect(int x, int y, int w, int h);
    void setCoords(int x1, int y1, int x2, int y2);
    /// Keeps the left edge.
    void setWidth(int w);
    /// Keeps the top edge.
    void setHeight(int h);
    void setSize(const VSize& s);

    /// Moves the rectangle, keeping its size, so that its top left corner is \a p.
    void moveTopLeft(const VPoint& p);
    void moveBy(int dx, int dy);
    /// Moves the rectangle, keeping its size, so that its middle is \a p; for an even width the
    /// extra column lies right of the centre.
    void moveCenter(const VPoint& p);

    /// A copy with left <= right and top <= bottom.
    VRect normalize() const;

    /// True when \a p lies inside or on the edges; with \a proper, strictly inside the edges.
    bool contains(const VPoint& p, bool proper = false) const;
    bool contains(const VRect& r, bool proper = false) const;

    /// The overlap of the two rectangles, which is invalid when they do not overlap.
    VRect intersect(const VRect& r) const;
    /// The smallest rectangle covering both. An invalid rectangle yields the other one; when this
    /// one is invalid the result is \a r, whatever \a r is.
    VRect unite(const VRect& r) const;
    bool intersects(const VRect& r) const;

    VRect operator&(const VRect& r) const { return intersect(r); }
    VRect operator|(const VRect& r) const { return unite(r); }
    VRect& operator&=(const VRect& r);
    VRect& operator|=(const VRect& r);

    friend constexpr bool operator==(const VRect& a, const VRect& b)
    {
        return a.m_left == b.m_left && a.m_top == b.m_top && a.m_right == b.m_right && a.m_bottom == b.m_bottom;
    }
    friend constexpr bool operator!=(const VRect& a, const VRect& b) { return !(a == b); }
    /// An order for keys: by left edge, then by top edge. Rectangles with the same top left corner are
    /// equivalent.
    friend constexpr bool operator<(const VRect& a, const VRect& b)
    {
        return a.m_left < b.m_left || (a.m_left == b.m_left && a.m_top < b.m_top);
    }

private:
    int m_left = 0;
    int m_top = 0;
    int m_right = -1;
    int m_bottom = -1;
};

#endif
