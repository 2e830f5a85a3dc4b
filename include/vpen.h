#ifndef VPEN_H
#define VPEN_H

#include <vcolor.h>

/// How lines are drawn.
enum PenStyle { NoPen = 0, SolidLine = 1, DashLine = 2, DotLine = 3, DashDotLine = 4, DashDotDotLine = 5 };

/// How the ends of wide lines look (bits 0x30 of a pen's style word).
enum PenCapStyle { FlatCap = 0x00, SquareCap = 0x10, RoundCap = 0x20 };

/// How wide lines meet (bits 0xC0 of a pen's style word).
enum PenJoinStyle { MiterJoin = 0x00, BevelJoin = 0x40, RoundJoin = 0x80 };

/// How lines and outlines are drawn: style, width, colour, cap and join. Copies share their data
/// until one of them changes.
class VPen {
public:
    /// A solid black pen of width 0, the thinnest line the device draws.
    VPen();
    explicit VPen(PenStyle style);
    /// \a width is in pixels; 0 is the thinnest line.
    VPen(const VColor& color, uint width = 0, PenStyle style = SolidLine);
    VPen(const VColor& color, uint width, PenStyle style, PenCapStyle cap, PenJoinStyle join);
    VPen(const VPen& pen);
    VPen& operator=(const VPen& pen);
    ~VPen();

    PenStyle style() const;
    void setStyle(PenStyle style);
    uint width() const;
    void setWidth(uint width);
    const VColor& color() const;
    void setColor(const VColor& color);
    PenCapStyle capStyle() const;
    void setCapStyle(PenCapStyle cap);
    PenJoinStyle joinStyle() const;
    void setJoinStyle(PenJoinStyle join);

    /// True for shared data, or equal style, cap, join, width and colour.
    bool operator==(const VPen& pen) const;
    bool operator!=(const VPen& pen) const { return !(*this == pen); }

private:
    struct Data;
    void detach();

    Data* d;
};

#endif
