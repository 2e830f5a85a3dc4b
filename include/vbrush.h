#ifndef VBRUSH_H
#define VBRUSH_H

#include <vcolor.h>

class VPixmap;

/// How areas are filled. The dense patterns run from nearly full (Dense1Pattern) to nearly empty
/// (Dense7Pattern) coverage.
enum BrushStyle {
    NoBrush = 0,
    SolidPattern = 1,
    Dense1Pattern = 2,
    Dense2Pattern = 3,
    Dense3Pattern = 4,
    Dense4Pattern = 5,
    Dense5Pattern = 6,
    Dense6Pattern = 7,
    Dense7Pattern = 8,
    HorPattern = 9,
    VerPattern = 10,
    CrossPattern = 11,
    BDiagPattern = 12,
    FDiagPattern = 13,
    DiagCrossPattern = 14,
    CustomPattern = 24
};

/// How areas are filled: a style and a colour, or a pattern pixmap. Copies share their data until one of them
/// changes.
class VBrush {
public:
    /// Black, no fill.
    VBrush();
    VBrush(const VColor& color, BrushStyle style = SolidPattern);
    /// A CustomPattern brush that fills with copies of \a pixmap.
    VBrush(const VColor& color, const VPixmap& pixmap);
    VBrush(const VBrush& brush);
    VBrush& operator=(const VBrush& brush);
    ~VBrush();

    BrushStyle style() const;
    void setStyle(BrushStyle style);
    const VColor& color() const;
    void setColor(const VColor& color);
    /// The pattern pixmap of a CustomPattern brush, or null. A CustomPattern brush without one fills nothing.
    VPixmap* pixmap() const;
    /// A non-null pixmap makes this a CustomPattern brush with a copy of it; a null one makes it NoBrush.
    void setPixmap(const VPixmap& pixmap);

    /// True for shared data, or equal style and colour and the same pattern pixmap object.
    bool operator==(const VBrush& brush) const;
    bool operator!=(const VBrush& brush) const { return !(*this == brush); }

private:
    struct Data;
    void detach();

    Data* d;
};

/// The 8 x 8 patterns of the dense brush styles, one byte per row from the top, leftmost pixel in the
/// top bit; a 0 bit is painted in the brush colour, a 1 bit in the background.
const uchar* velto_dense_pattern(BrushStyle style);

#endif
