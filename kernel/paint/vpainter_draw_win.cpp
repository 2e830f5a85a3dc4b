// The painter's drawing operations on GDI: points, lines, rectangles, ellipses, polylines, polygons and
// single lines of text. Lines include their last pixel and outlines lie inside the given size on every
// Windows version.

#include "vgdi_p.h"
#include "../../tools/win/vntgdi_p.h"
#include "vpainter_p.h"

#include "../../tools/win/vwinsystem_p.h"

#include <vector>

// Turns the painter's calls into GDI calls on m_dc. A drawing call leaves when the painter is
// inactive, sends the shape in the caller's own coordinates to an external device, maps it through
// the current transformation and then draws, with corrections for the pixels GDI leaves out. An
// external device may refuse the command or have no m_dc, and then nothing goes to GDI. Rectangles
// and ellipses that are rotated or sheared become polygons, which drawPolyInternal draws from
// points already mapped.
static_assert(sizeof(VPoint) == sizeof(POINT), "point arrays go to GDI as they are");

namespace {

// The points [index, index + count) of \a a, as GDI takes them.
std::vector<POINT> gdiPoints(const VPointArray& a, int index, int count)
{
    // The count must not be negative, as the cast would turn it into a huge size; callers pass
    // ranges already cut to the array.
    std::vector<POINT> points(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const VPoint p = a.at(uint(index + i));
        points[std::size_t(i)] = POINT{p.x(), p.y()};
    }
    return points;
}

// Draws one line of text with each character advanced exactly as far as GDI's extents for it say, which is what
// VFontMetrics reports. Wine's rasteriser can advance a glyph further than that (a 'w' with a negative left
// bearing by two pixels), so words measured one by one and drawn side by side, as rich text and the editors
// do, would run into the blanks between them.
void textOut(HDC dc, int x, int y, const wchar_t* text, int len)
{
    // Runs of up to 128 characters need no allocation; longer ones put their advances in the
    // vector, which lives until the text is out.
    constexpr int OnStack = 128;
    int stack[OnStack];
    std::vector<int> heap;
    int* advances = stack;
    if (len > OnStack) {
        heap.resize(std::size_t(len));
        advances = heap.data();
    }
    SIZE size = {};
    // Without extents there are no advances to give, so the text is still drawn, with GDI's own
    // spacing.
    if (!GetTextExtentExPointW(dc, text, len, 0, nullptr, advances, &size)) {
        TextOutW(dc, x, y, text, len);
        return;
    }
    // GDI gives the extent of each prefix; ExtTextOut takes the step from one character to the next.
    for (int i = len - 1; i > 0; --i)
        advances[i] -= advances[i - 1];
    // Prefix extents 7, 12, 20 have become steps 7, 5, 8. The loop runs from the end because each
    // step needs the previous extent unreduced; from the front, the third would come out as 20 - 5
    // = 15. The first extent is already a step.
    ExtTextOutW(dc, x, y, 0, nullptr, text, UINT(len), advances);
}

// Cuts a (index, count) range to the array; a negative count reaches the end.
int cutRange(const VPointArray& a, int index, int count)
{
    const int size = int(a.size());
    // An empty array also ends here, since index 0 is not below size 0. Callers take the 0 as
    // nothing to draw.
    if (index < 0 || index >= size)
        return 0;
    // With 10 points and index 4, a count of -1 or 9 becomes 6. Comparing with size - index avoids
    // the sum index + count, which could overflow.
    if (count < 0 || count > size - index)
        count = size - index;
    return count;
}

// The range as an array of its own, or the array itself when the range is all of it.
VPointArray rangeOf(const VPointArray& a, int index, int count)
{
    // The range must already lie within the array; nothing is cut here.
    if (index == 0 && count == int(a.size()))
        return a;
    VPointArray part(count);
    for (int i = 0; i < count; ++i)
        part[uint(i)] = a.at(uint(index + i));
    return part;
}

// One pixel further in the line's own direction.
int stepFurther(int from, int to) { return from < to ? to + 1 : to - 1; }

// Makes negative sizes positive while keeping the starting pixel inside: x = 10 with w = -3
// becomes x = 8 with w = 3, which covers 8, 9 and 10.
void normalize(int* x, int* y, int* w, int* h)
{
    if (*w < 0) {
        *x += *w + 1;
        *w = -*w;
    }
    if (*h < 0) {
        *y += *h + 1;
        *h = -*h;
    }
}

} // namespace

bool VPainter::sendShape(int command, int x, int y, int w, int h)
{
    // The command holds only a pointer to this local rectangle, so it is valid just for the
    // duration of the call. False means either that the device declined or that there is no
    // context to go on drawing with.
    const VRect r(x, y, w, h);
    VPaintCommandParam param[1];
    param[0].rect = &r;
    return sendCommand(command, param) && m_dc;
}

bool VPainter::prepareRect(int command, int* x, int* y, int* w, int* h)
{
    // The command goes out before map overwrites the values, so the device receives untransformed
    // coordinates. The caller's variables hold device coordinates afterwards.
    if (testFlags(ExternalDevice | ViewXForm | WorldXForm)) {
        if (testFlags(ExternalDevice) && !sendShape(command, *x, *y, *w, *h))
            return false;
        map(*x, *y, *w, *h, x, y, w, h);
    }
    // Tested after mapping, so a rectangle that scaling shrinks to nothing is dropped too. On
    // true, both sizes are positive once normalize has run.
    if (!m_dc || *w == 0 || *h == 0)
        return false;
    normalize(x, y, w, h);
    return true;
}

bool VPainter::thinSolidPen() const
{
    if (m_pen.style() != SolidLine)
        return false;
    // True for the pens whose lines need their last pixel added by the callers. Where styled
    // geometric pens exist that is width 0 alone, otherwise widths 0 and 1.
    return VWin::hasStyledGeometricPens() ? m_pen.width() == 0 : m_pen.width() < 2;
}

void VPainter::drawPoint(int x, int y)
{
    if (!isActive())
        return;
    if (testFlags(ExternalDevice | ViewXForm | WorldXForm)) {
        if (testFlags(ExternalDevice)) {
            const VPoint p(x, y);
            VPaintCommandParam param[1];
            param[0].point = &p;
            if (!sendCommand(VPaintDevice::CmdDrawPoint, param) || !m_dc)
                return;
        }
        map(x, y, &x, &y);
    }
    if (m_dc && m_pen.style() != NoPen)
        SetPixelV(m_dc, x, y, gdiColor(m_pen.color()));
}

void VPainter::drawPoints(const VPointArray& a, int index, int npoints)
{
    if (!isActive())
        return;
    // A negative index yields 0 here, so the test below covers it as well.
    npoints = cutRange(a, index, npoints);
    if (npoints <= 0 || index < 0)
        return;
    VPointArray pa = a;
    if (testFlags(ExternalDevice | ViewXForm | WorldXForm)) {
        if (testFlags(ExternalDevice)) {
            for (int i = 0; i < npoints; ++i) {
                const VPoint p = a.at(uint(index + i));
                VPaintCommandParam param[1];
                param[0].point = &p;
                if (!sendCommand(VPaintDevice::CmdDrawPoint, param))
                    return;
            }
            // The context is looked at only after the loop, so that a device without one still
            // receives all the points.
            if (!m_dc)
                return;
        }
        // xForm returns just the range, so indexing restarts at 0. Without a transformation pa is
        // still the whole array and index must stay as it is.
        if (m_transformKind) {
            pa = xForm(a, index, npoints);
            index = 0;
        }
    }
    if (!m_dc || m_pen.style() == NoPen)
        return;
    const COLORREF color = gdiColor(m_pen.color());
    for (int i = 0; i < npoints; ++i) {
        const VPoint p = pa.at(uint(index + i));
        SetPixelV(m_dc, p.x(), p.y(), color);
    }
}

void VPainter::drawLine(int x1, int y1, int x2, int y2)
{
    if (!isActive())
        return;
    if (testFlags(ExternalDevice | ViewXForm | WorldXForm)) {
        if (testFlags(ExternalDevice)) {
            const VPoint p1(x1, y1);
            const VPoint p2(x2, y2);
            VPaintCommandParam param[2];
            param[0].point = &p1;
            param[1].point = &p2;
            if (!sendCommand(VPaintDevice::CmdDrawLine, param) || !m_dc)
                return;
        }
        map(x1, y1, &x1, &y1);
        map(x2, y2, &x2, &y2);
    }
    if (!m_dc)
        return;
    bool plotEnd = false;
    if (thinSolidPen()) {
        // GDI leaves out a line's last pixel.
        if (x1 == x2)
            y2 = stepFurther(y1, y2);
        else if (y1 == y2)
            x2 = stepFurther(x1, x2);
        else
            plotEnd = true;
    }
    // A thin line from (0,0) to (3,0) arrives here ending at (4,0), so GDI paints columns 0 to 3.
    // A single point (5,5) to (5,5) ends at (5,4) and paints one pixel. A slanted line keeps its
    // end, which is plotted separately below, since moving it would change the slope.
    const POINT points[2] = {{x1, y1}, {x2, y2}};
    Polyline(m_dc, points, 2);
    // Polyline neither uses nor updates GDI's current position, so it is set explicitly.
    MoveToEx(m_dc, x2, y2, nullptr);
    if (plotEnd)
        SetPixelV(m_dc, x2, y2, gdiColor(m_pen.color()));
}

void VPainter::drawRect(int x, int y, int w, int h)
{
    if (!isActive())
        return;
    // A turned rectangle can't be given as x, y, w, h, so its corners are mapped and drawn as a
    // polygon. The command is sent here because prepareRect is bypassed.
    if (m_transformKind == TransformRotateShear) {
        if (testFlags(ExternalDevice) && !sendShape(VPaintDevice::CmdDrawRect, x, y, w, h))
            return;
        drawPolyInternal(xForm(VPointArray(VRect(x, y, w, h))));
        return;
    }
    if (!prepareRect(VPaintDevice::CmdDrawRect, &x, &y, &w, &h))
        return;
    // Without an outline GDI leaves out the right and bottom edge.
    const int grow = m_pen.style() == NoPen ? 1 : 0;
    // With x = 0 and w = 10, a pen gets right edge 10 and outlines columns 0 to 9; without a pen
    // the edge is 11, so that the fill still reaches column 9.
    if (m_gdiFlags & MonochromeBrush) {
        const bool bitmapDevice =
            m_device->devType() == VPaintDevice::Pixmap && m_device->metric(VPaintDevice::MetricDepth) == 1;
        if (bitmapDevice && m_backgroundMode == TransparentMode) {
            // Only the pattern's ink reaches a bitmap. The pattern's 0 bits are the brush's; on our bitmaps
            // color1 is a 0 bit and color0 a 1 bit, so the brush's bits are ANDed in for color1 and the
            // inverse ORed in for color0.
            const DWORD rop = m_brush.color() == color0 ? 0xAF0229 : 0xA000C9;
            PatBlt(m_dc, x, y, w, h, rop);
            return;
        }
        // GDI colours a monochrome pattern brush from the context's text colour, so the brush
        // colour stands in for it while the shape is drawn.
        const VScopedTextColor ink(m_dc, gdiColor(m_brush.color()));
        Rectangle(m_dc, x, y, x + w + grow, y + h + grow);
        return;
    }
    Rectangle(m_dc, x, y, x + w + grow, y + h + grow);
}

void VPainter::drawWinFocusRect(int x, int y, int w, int h)
{
    if (!isActive() || m_transformKind == TransformRotateShear)
        return;
    if (!prepareRect(VPaintDevice::CmdDrawRect, &x, &y, &w, &h))
        return;
    // DrawFocusRect works by XOR: drawing the same rectangle a second time removes it. The right
    // and bottom edges are exclusive, so no growing is needed.
    const RECT r = {x, y, x + w, y + h};
    DrawFocusRect(m_dc, &r);
}

void VPainter::drawEllipse(int x, int y, int w, int h)
{
    if (!isActive())
        return;
    if (m_transformKind == TransformRotateShear) {
        if (testFlags(ExternalDevice) && !sendShape(VPaintDevice::CmdDrawEllipse, x, y, w, h))
            return;
        VPointArray a;
        // Angles are in sixteenths of a degree, so this is the full circle. makeArc applies the
        // matrix itself, and the points must not be mapped again.
        a.makeArc(x, y, w, h, 0, 360 * 16, m_combinedMatrix);
        drawPolyInternal(a);
        return;
    }
    if (!prepareRect(VPaintDevice::CmdDrawEllipse, &x, &y, &w, &h))
        return;
    const int grow = m_pen.style() == NoPen ? 1 : 0;
    const VScopedTextColor ink(m_dc, gdiColor(m_brush.color()), (m_gdiFlags & MonochromeBrush) != 0);
    Ellipse(m_dc, x, y, x + w + grow, y + h + grow);
}

void VPainter::drawLineSegments(const VPointArray& a, int index, int nlines)
{
    if (!isActive())
        return;
    const int size = int(a.size());
    if (nlines < 0)
        nlines = size / 2 - index / 2;
    // Counts whole pairs from index on: with 6 points and index 1 the line above gives 3, which is
    // cut to 5 / 2 = 2. An odd point at the end is ignored, and an index past the end gives no
    // lines.
    if (nlines > (size - index) / 2)
        nlines = (size - index) / 2;
    if (nlines <= 0 || index < 0)
        return;
    VPointArray pa = a;
    if (testFlags(ExternalDevice | ViewXForm | WorldXForm)) {
        if (testFlags(ExternalDevice)) {
            // After the cut, nlines * 2 can equal size only when index is 0, so this test alone
            // tells whether the whole array is meant.
            const VPointArray sent = nlines * 2 != size ? rangeOf(a, index, nlines * 2) : a;
            VPaintCommandParam param[1];
            param[0].ptarr = &sent;
            if (!sendCommand(VPaintDevice::CmdDrawLineSegments, param) || !m_dc)
                return;
        }
        if (m_transformKind) {
            pa = xForm(a, index, nlines * 2);
            index = 0;
        }
    }
    if (!m_dc)
        return;
    const bool thin = thinSolidPen();
    const COLORREF color = gdiColor(m_pen.color());
    for (int i = 0; i < nlines; ++i) {
        const VPoint p1 = pa.at(uint(index + 2 * i));
        VPoint p2 = pa.at(uint(index + 2 * i + 1));
        if (p1.x() == p2.x())
            p2 = VPoint(p2.x(), stepFurther(p1.y(), p2.y()));
        else if (p1.y() == p2.y())
            p2 = VPoint(stepFurther(p1.x(), p2.x()), p2.y());
        else if (thin)
            SetPixelV(m_dc, p2.x(), p2.y(), color);
        MoveToEx(m_dc, p1.x(), p1.y(), nullptr);
        LineTo(m_dc, p2.x(), p2.y());
    }
}

void VPainter::drawPolyline(const VPointArray& a, int index, int npoints)
{
    if (!isActive())
        return;
    npoints = cutRange(a, index, npoints);
    if (npoints <= 1 || index < 0)
        return;
    VPointArray pa = a;
    if (testFlags(ExternalDevice | ViewXForm | WorldXForm)) {
        if (testFlags(ExternalDevice)) {
            const VPointArray sent = rangeOf(a, index, npoints);
            VPaintCommandParam param[1];
            param[0].ptarr = &sent;
            if (!sendCommand(VPaintDevice::CmdDrawPolyline, param) || !m_dc)
                return;
        }
        if (m_transformKind) {
            pa = xForm(a, index, npoints);
            index = 0;
        }
    }
    if (!m_dc)
        return;
    // A copy, so that moving the last point below leaves the caller's array alone.
    std::vector<POINT> points = gdiPoints(pa, index, npoints);
    if (!thinSolidPen()) {
        Polyline(m_dc, points.data(), npoints);
        return;
    }
    // The last pixel comes from the last segment.
    const POINT before = points[std::size_t(npoints - 2)];
    POINT& last = points[std::size_t(npoints - 1)];
    if (before.x == last.x) {
        last.y = stepFurther(before.y, last.y);
        Polyline(m_dc, points.data(), npoints);
    } else if (before.y == last.y) {
        last.x = stepFurther(before.x, last.x);
        Polyline(m_dc, points.data(), npoints);
    } else {
        Polyline(m_dc, points.data(), npoints);
        SetPixelV(m_dc, last.x, last.y, gdiColor(m_pen.color()));
    }
}

void VPainter::drawPolygon(const VPointArray& a, bool winding, int index, int npoints)
{
    if (!isActive())
        return;
    npoints = cutRange(a, index, npoints);
    if (npoints <= 1 || index < 0)
        return;
    VPointArray pa = a;
    if (testFlags(ExternalDevice | ViewXForm | WorldXForm)) {
        if (testFlags(ExternalDevice)) {
            const VPointArray sent = rangeOf(a, index, npoints);
            VPaintCommandParam param[2];
            param[0].ptarr = &sent;
            param[1].ival = winding;
            if (!sendCommand(VPaintDevice::CmdDrawPolygon, param) || !m_dc)
                return;
        }
        if (m_transformKind) {
            pa = xForm(a, index, npoints);
            index = 0;
        }
    }
    if (!m_dc)
        return;
    const std::vector<POINT> points = gdiPoints(pa, index, npoints);
    if (winding)
        SetPolyFillMode(m_dc, WINDING);
    {
        const VScopedTextColor ink(m_dc, gdiColor(m_brush.color()), (m_gdiFlags & MonochromeBrush) != 0);
        Polygon(m_dc, points.data(), npoints);
    }
    // The context is left in ALTERNATE between calls; drawPolyInternal and polygons without
    // winding set no mode and rely on that.
    if (winding)
        SetPolyFillMode(m_dc, ALTERNATE);
}

void VPainter::drawPolyInternal(const VPointArray& a)
{
    // Expects device coordinates and sends no command: callers have mapped the points and informed
    // an external device beforehand. drawTextTransformed also uses it, for the opaque background
    // behind text.
    if (!m_dc || a.size() < 2)
        return;
    const std::vector<POINT> points = gdiPoints(a, 0, int(a.size()));
    const VScopedTextColor ink(m_dc, gdiColor(m_brush.color()), (m_gdiFlags & MonochromeBrush) != 0);
    Polygon(m_dc, points.data(), int(points.size()));
}

// ---- Single lines of text -----------------------------------------------------------------------------

void VPainter::drawText(int x, int y, const VString& text, int len)
{
    if (!isActive())
        return;
    if (len < 0 || len > int(text.length()))
        len = int(text.length());
    if (len == 0)
        return;
    if (testFlags(DirtyFont | ExternalDevice) || m_transformKind) {
        // A pending font must be selected before any output, or the text would be drawn and
        // measured in the previous one.
        if (testFlags(DirtyFont))
            updateFont();
        if (testFlags(ExternalDevice)) {
            const VPoint p(x, y);
            const VString part = text.left(uint(len));
            VPaintCommandParam param[2];
            param[0].point = &p;
            param[1].str = &part;
            if (!sendCommand(VPaintDevice::CmdDrawText, param) || !m_dc)
                return;
        }
        // A plain shift only moves the start, and the text then goes through textOut below like
        // untransformed text. Scaling and rotation finish inside the other branch, with x and y
        // still unmapped.
        if (m_transformKind == TransformTranslate) {
            map(x, y, &x, &y);
        } else if (m_transformKind >= TransformScale) {
            if (VWin::hasWorldTransform()) {
                // Turned text keeps GDI's own advances: Wine misplaces given ones under a world transformation.
                nativeXForm(true);
                TextOutW(m_dc, x, y, reinterpret_cast<const wchar_t*>(text.unicode()), len);
                // The world transformation must be off again before other drawing, which passes
                // coordinates that are already mapped and would be transformed twice.
                nativeXForm(false);
            } else {
                // Takes unmapped x and y, as it applies the combined matrix itself.
                drawTextTransformed(x, y, text, len);
            }
            return;
        }
    }
    if (m_dc)
        textOut(m_dc, x, y, reinterpret_cast<const wchar_t*>(text.unicode()), len);
}
