#ifndef VSTYLE_P_H
#define VSTYLE_P_H

// Drawing pieces the concrete styles share: bevels and marks are tables of strokes given to one routine.

#include <vbrush.h>
#include <vcolor.h>
#include <vpainter.h>
#include <vpointarray.h>
#include <vrect.h>

class VScrollBar;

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

/// The check mark of seven three-pixel columns whose first column starts at (x, y).
void drawCheckColumns(VPainter* p, int x, int y, const VColor& color);

/// A rectangle given along and across a bar of \a orientation: (along, across) is its corner, (length, breadth) its
/// extents. Horizontal bars take them as x, y, width, height; vertical bars exchange the axes.
inline VRect alongBar(Orientation orientation, int along, int across, int length, int breadth)
{
    return orientation == Horizontal ? VRect(along, across, length, breadth) : VRect(across, along, breadth, length);
}

/// The length (along the bar) and breadth (across it) of \a bar.
int barLength(const VScrollBar* bar);
int barBreadth(const VScrollBar* bar);

/// The slider length of \a bar when the slider may move within \a room pixels: its share of \a room as the page is
/// of the whole range, at least 9 and at most \a room; the whole room when the range is empty.
int proportionalSliderLength(const VScrollBar* bar, int room);

} // namespace velto_style

#endif
