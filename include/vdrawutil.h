#ifndef VDRAWUTIL_H
#define VDRAWUTIL_H

/// Drawing of the recurring three-dimensional elements of the styles with an active painter: shaded lines,
/// rectangles and panels, the Windows button and panel bevels, plain rectangles, aligned pixmap-or-text items
/// and small arrows. Colours come from the colour group \a g; \a sunken false means raised. Each function
/// leaves the painter's pen and brush as it found them.

#include <vpainter.h>
#include <vpalette.h>
#include <vstyle.h>

class VPixmap;

/// A horizontal (equal y) or vertical (equal x) line of \a lineWidth pixels of dark and light each, with
/// \a midLineWidth pixels of mid between. Other lines draw nothing.
void vDrawShadeLine(VPainter* p, int x1, int y1, int x2, int y2, const VColorGroup& g, bool sunken = true,
                    int lineWidth = 1, int midLineWidth = 0);
void vDrawShadeLine(VPainter* p, const VPoint& p1, const VPoint& p2, const VColorGroup& g, bool sunken = true,
                    int lineWidth = 1, int midLineWidth = 0);

/// An outline in dark and light with an optional middle line of mid, filled with \a fill when given.
void vDrawShadeRect(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                    int lineWidth = 1, int midLineWidth = 0, const VBrush* fill = nullptr);
void vDrawShadeRect(VPainter* p, const VRect& r, const VColorGroup& g, bool sunken = false, int lineWidth = 1,
                    int midLineWidth = 0, const VBrush* fill = nullptr);

/// \a lineWidth lines of dark at the top and left and light at the bottom and right when sunken.
void vDrawShadePanel(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                     int lineWidth = 1, const VBrush* fill = nullptr);
void vDrawShadePanel(VPainter* p, const VRect& r, const VColorGroup& g, bool sunken = false, int lineWidth = 1,
                     const VBrush* fill = nullptr);

/// The two-pixel Windows button bevel.
void vDrawWinButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                    const VBrush* fill = nullptr);
void vDrawWinButton(VPainter* p, const VRect& r, const VColorGroup& g, bool sunken = false,
                    const VBrush* fill = nullptr);

/// The two-pixel Windows panel bevel.
void vDrawWinPanel(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                   const VBrush* fill = nullptr);
void vDrawWinPanel(VPainter* p, const VRect& r, const VColorGroup& g, bool sunken = false,
                   const VBrush* fill = nullptr);

/// A flat outline of \a lineWidth pixels in \a c.
void vDrawPlainRect(VPainter* p, int x, int y, int w, int h, const VColor& c, int lineWidth = 1,
                    const VBrush* fill = nullptr);
void vDrawPlainRect(VPainter* p, const VRect& r, const VColor& c, int lineWidth = 1, const VBrush* fill = nullptr);

/// The rectangle that vDrawItem would cover.
VRect vItemRect(VPainter* p, int guiStyle, int x, int y, int w, int h, int flags, bool enabled, const VPixmap* pixmap,
                const VString& text, int len = -1);

/// A pixmap, or else a text, aligned in (x, y, w, h) by \a flags, in \a penColor or g's foreground; disabled
/// items are drawn in the disabled look of \a guiStyle.
void vDrawItem(VPainter* p, int guiStyle, int x, int y, int w, int h, int flags, const VColorGroup& g, bool enabled,
               const VPixmap* pixmap, const VString& text, int len = -1, const VColor* penColor = nullptr);

/// The arrow types of vDrawArrow.
enum ArrowType { UpArrow = 0, DownArrow = 1, LeftArrow = 2, RightArrow = 3 };

/// A small arrow (ArrowType) in the look of \a guiStyle (WindowsStyle or MotifStyle); \a down is the pressed
/// state. Other types draw nothing.
void vDrawArrow(VPainter* p, int type, int guiStyle, bool down, int x, int y, int w, int h, const VColorGroup& g,
                bool enabled);

#endif
