/*
 * Lets the user resize the surrounding window by dragging a ribbed corner. The press records the
 * pointer's global position and the window's size; each move works out the new size from that
 * record, not from the previous move, so skipped or limited moves leave no lasting error. Inside a
 * workspace the pointer is held to the workspace's right and bottom edges.
 */
#include <vcursor.h>
#include <vevent.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vsizegrip.h>
#include <vsizepolicy.h>

#include "vsizegrip_p.h"

#include <algorithm>

namespace {

constexpr int GripSize = 13;

// The ribs, drawn from the grip's corner square: light edges, background gaps, on a dark triangle.
constexpr int lightRibs[][4] = {{0, 12, 13, -1}, {4, 12, 13, 3}, {8, 12, 13, 7}};
// Each row is a 45 degree line from x1, y1 to x2, y2, so x + y is constant: 12, 16 and 20 for the
// light edges, 15, 19, 23 and 24 here.
constexpr int backgroundRibs[][4] = {{3, 12, 13, 2}, {7, 12, 13, 6}, {11, 12, 13, 10}, {12, 12, 13, 11}};

template <std::size_t N>
void drawRibs(VPainter& p, const VColor& color, const int (&ribs)[N][4])
{
    p.setPen(VPen(color, 0, SolidLine));
    for (const auto& r : ribs)
        p.drawLine(r[0], r[1], r[2], r[3]);
}

// The nearest widget from \a w up that is a workspace, looking no further than the first top-level widget.
VWidget* enclosingWorkspace(VWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (w->inherits("VWorkspace"))
            return w;
        if (w->isTopLevel())
            return nullptr;
    }
    return nullptr;
}

} // namespace

VSizeGrip::VSizeGrip(VWidget* parent, const char* name) : VWidget(parent, name) { setCursor(sizeFDiagCursor); }

VSizeGrip::~VSizeGrip() = default;

VSize VSizeGrip::sizeHint() const { return VSize(GripSize, GripSize); }

VSizePolicy VSizeGrip::sizePolicy() const { return VSizePolicy(VSizePolicy::Minimum, VSizePolicy::Fixed); }

// Climbs to the top-level window, or stops earlier at a direct child of a workspace.
VWidget* VSizeGrip::windowToResize() const
{
    VWidget* w = const_cast<VSizeGrip*>(this);
    while (!w->isTopLevel() && w->parentWidget() && !w->parentWidget()->inherits("VWorkspace"))
        w = w->parentWidget();
    return w;
}

void VSizeGrip::mousePressEvent(VMouseEvent* event)
{
    m_pressPosition = event->globalPos();
    m_pressSize = windowToResize()->size();
}

void VSizeGrip::mouseMoveEvent(VMouseEvent* event)
{
    if (event->state() != LeftButton)
        return;
    VWidget* window = windowToResize();
    if (window->testWState(StateApplyingGeometry))
        return;
    VPoint p = event->globalPos();
    if (VWidget* workspace = enclosingWorkspace(this)) {
        const VPoint inside = workspace->mapFromGlobal(p);
        p = workspace->mapToGlobal(
            VPoint(std::min(inside.x(), workspace->width()), std::min(inside.y(), workspace->height())));
    }
    // Pressed at x 500 with a width of 300, a pointer at 150 would give -50; the size stops at 1.
    const int w = std::max(1, m_pressSize.width() + p.x() - m_pressPosition.x());
    const int h = std::max(1, m_pressSize.height() + p.y() - m_pressPosition.y());
    window->resize(w, h);
    velto_drop_queued_mouse_moves(this);
}

void VSizeGrip::paintEvent(VPaintEvent* event)
{
    VPainter p(this);
    p.setClipRegion(event->region());
    // The shapes are laid out for a 13 pixel square and move to the lower right corner when the
    // widget is larger.
    p.translate(width() - GripSize, height() - GripSize);
    const VColorGroup& g = colorGroup();
    const VPen dark(g.dark(), 0, SolidLine);
    p.setPen(dark);
    p.setBrush(g.dark());
    VPointArray triangle;
    triangle.setPoints(3, 1, 12, 12, 1, 12, 12);
    p.drawPolygon(triangle);
    drawRibs(p, g.light(), lightRibs);
    drawRibs(p, g.background(), backgroundRibs);
}

V_META_OBJECT(VSizeGrip)
