#ifndef VSTYLE_P_H
#define VSTYLE_P_H

// Drawing pieces the concrete styles share: bevels and marks are tables of strokes given to one routine.

#include <vbrush.h>
#include <vcolor.h>
#include <vpainter.h>
#include <vpointarray.h>
#include <vrect.h>
#include <vstring.h>

#include <cstddef>

class VColorGroup;
class VFontMetrics;
class VMenuItem;
class VPixmap;
class VPushButton;
class VScrollBar;
class VString;
struct VMotifArrowShape;

namespace velto_style {

/// Puts the painter's pen and brush back when it goes.
class SavedPenAndBrush {
public:
    explicit SavedPenAndBrush(VPainter* p) : m_painter(p), m_pen(p->pen()), m_brush(p->brush()) {}
    ~SavedPenAndBrush()
    {
        m_painter->setBrush(m_brush);
        m_painter->setPen(m_pen);
    }
    SavedPenAndBrush(const SavedPenAndBrush&) = delete;
    SavedPenAndBrush& operator=(const SavedPenAndBrush&) = delete;

private:
    VPainter* m_painter;
    VPen m_pen;
    VBrush m_brush;
};

/// The four colours of a two-pixel bevel: outer top-left, outer bottom-right, inner top-left, inner bottom-right.
struct Shades {
    const VColor& outerTopLeft;
    const VColor& outerBottomRight;
    const VColor& innerTopLeft;
    const VColor& innerBottomRight;
};

/// A two-pixel bevel on (x, y, w, h); with \a fill, the inside filled. Nothing below 2 x 2; no inner pair or fill
/// up to 4 pixels.
void drawShades(VPainter* p, int x, int y, int w, int h, const Shades& shades, const VBrush* fill);

/// A polyline through \a count points given as x, y pairs, moved by (dx, dy), in \a color.
void drawPolylineTable(VPainter* p, const VColor& color, const int* xy, int count, int dx, int dy);
/// Line segments between the pairs of \a count points given as x, y pairs, moved by (dx, dy), in \a color.
void drawSegmentTable(VPainter* p, const VColor& color, const int* xy, int count, int dx, int dy);

/// The number of points in a table of x, y pairs.
template <std::size_t N>
constexpr int pointCount(const int (&)[N])
{
    return int(N / 2);
}

template <std::size_t N>
void drawPolylineTable(VPainter* p, const VColor& color, const int (&xy)[N], int dx, int dy)
{
    drawPolylineTable(p, color, xy, pointCount(xy), dx, dy);
}

template <std::size_t N>
void drawSegmentTable(VPainter* p, const VColor& color, const int (&xy)[N], int dx, int dy)
{
    drawSegmentTable(p, color, xy, pointCount(xy), dx, dy);
}

/// A polygon of the points of \a xy moved by (dx, dy).
template <std::size_t N>
VPointArray pointTable(const int (&xy)[N], int dx, int dy)
{
    VPointArray a(pointCount(xy), xy);
    a.translate(dx, dy);
    return a;
}

/// The 12 x 12 round radio indicator: its outer arcs, upper left and lower right, and the octagon inside them.
inline constexpr int roundRadioUpperArc[] = {1, 9, 1, 8, 0, 7, 0, 4, 1, 3, 1, 2, 2, 1, 3, 1, 4, 0, 7, 0, 8, 1, 9, 1};
inline constexpr int roundRadioLowerArc[] = {2,  10, 3,  10, 4,  11, 7,  11, 8,  10, 9,  10,
                                             10, 9,  10, 8,  11, 7,  11, 4,  10, 3,  10, 2};
inline constexpr int roundRadioOctagon[] = {4, 2, 7, 2, 9, 4, 9, 7, 7, 9, 4, 9, 2, 7, 2, 4};

/// The check mark of seven three-pixel columns whose first column starts at (x, y).
void drawCheckColumns(VPainter* p, int x, int y, const VColor& color);

/// The slider length of \a bar when the slider may move within \a room pixels: its share of \a room as the page is
/// of the whole range, at least 9 and at most \a room; the whole room when the range is empty.
int proportionalSliderLength(const VScrollBar* bar, int room);

/// An arrow whose \a shape, built pointing right in a square of side s, is turned to the ArrowType \a type in the
/// s x s square centred in (x, y, w, h), s = min(w, h). The shape's fill takes the button brush (mid when disabled),
/// its edges light and dark by direction and \a down (all button-coloured when disabled). Nothing below s = 2.
void drawTurnedArrow(VPainter* p, int type, bool down, int x, int y, int w, int h, const VColorGroup& g, bool enabled,
                     VMotifArrowShape (*shape)(int s));

/// A rounded tab hanging below the pages in r: dark inner edges, \a outer (null: none) on the outer right and
/// bottom edges, light on the left.
void drawRoundedTabBelow(VPainter* p, const VRect& r, const VColorGroup& g, bool selected, const VColor* outer);

/// The height of a popup-menu row in the Windows manner: 2 for a separator, else the pixmap's height + 4 or the
/// font's + 8, raised for a taller icon or custom item.
int menuItemHeight(VMenuItem* item, const VFontMetrics& fm);

/// A menu label split at its first tab: the label before it and the accelerator text after it (null without one).
struct SplitLabel {
    VString label;
    VString accelerator;
};
SplitLabel splitAtTab(const VString& text);

/// The width a popup-menu item needs besides its text and its check and icon column: margins, its pixmap, the
/// accelerator gap. A separator needs the margins only.
int menuItemBaseWidth(VMenuItem* item);

/// A separator row of a popup menu: a dark line above a light one.
void drawMenuSeparator(VPainter* p, const VColorGroup& g, int x, int y, int w);

/// The pixmap of an item without text, a bitmap in opaque mode.
void drawMenuPixmap(VPainter* p, const VPixmap& pixmap, int x, int y);

/// Draws the small icon of \a button's icon set, if it has one, at the left of (x, y, ?, h), and returns the
/// width it takes with the gap after it (0 without an icon).
int drawButtonIcon(VPainter* p, const VPushButton* button, int x, int y, int h);

/// Pen and brush colour 1 and fill: what a mask is drawn with.
void setMaskPenAndBrush(VPainter* p);

} // namespace velto_style

#endif
