#ifndef VSIZE_H
#define VSIZE_H

#include <vglobal.h>
#include <vobjectdefs.h>

/// An integer size in pixels. Layouts use 32767 in a component for "no limit".
class VSize {
public:
    constexpr VSize() = default;
    constexpr VSize(int width, int height) : m_width(width), m_height(height) {}

    /// The component that means "no limit" in a maximum size; no widget is larger.
    static constexpr int NoLimit = 32767;

    constexpr int width() const { return m_width; }
    constexpr int height() const { return m_height; }
    constexpr void setWidth(int width) { m_width = width; }
    constexpr void setHeight(int height) { m_height = height; }
    int& rwidth() { return m_width; }
    int& rheight() { return m_height; }
    /// The extent along \a o (the width when horizontal, the height when vertical) and the one across it.
    constexpr int along(Orientation o) const { return o == Horizontal ? m_width : m_height; }
    constexpr int across(Orientation o) const { return o == Horizontal ? m_height : m_width; }
    /// The size that is \a along long along \a o and \a across wide across it.
    static constexpr VSize fromAxes(Orientation o, int along, int across)
    {
        return o == Horizontal ? VSize(along, across) : VSize(across, along);
    }

    friend constexpr bool operator==(const VSize& a, const VSize& b)
    {
        return a.m_width == b.m_width && a.m_height == b.m_height;
    }
    friend constexpr bool operator!=(const VSize& a, const VSize& b) { return !(a == b); }
    friend constexpr VSize operator+(const VSize& a, const VSize& b)
    {
        return VSize(a.m_width + b.m_width, a.m_height + b.m_height);
    }
    friend constexpr VSize operator-(const VSize& a, const VSize& b)
    {
        return VSize(a.m_width - b.m_width, a.m_height - b.m_height);
    }

private:
    int m_width = 0;
    int m_height = 0;
};

#endif
