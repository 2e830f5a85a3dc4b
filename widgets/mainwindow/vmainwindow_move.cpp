/*
 * Moves tool bars between docks, by mouse or from menus, and runs the strip where hidden ones have
 * their handles. A press on a tool bar's handle starts a move, later mouse events continue and
 * finish it, and all share state in the window's private data until endMove clears it. For a drop,
 * dockAt picks the dock under the pointer, findPlace the neighbour there, and moveToolBar makes
 * the change. Opaque mode does this during the drag; otherwise an inverted outline is dragged and
 * the tool bar moves on release. Menus, moves and event processing can delete widgets, so guards
 * are tested after them.
 */
#include "vmainwindow_p.h"

#include <vapplication.h>
#include <vdatetime.h>
#include <vevent.h>
#include <vmenubar.h>
#include <vpainter.h>
#include <vpen.h>
#include <vpopupmenu.h>
#include <vscrollview.h>
#include <vstatusbar.h>
#include <vstyle.h>
#include <vtoolbar.h>

#include <algorithm>
#include <climits>
#include <map>

namespace {

// Presses this close to a tool bar's leading edge grab its handle.
constexpr int HandleGrabExtent = 10;
constexpr int SlideSteps = 20;
constexpr int SlideStepMs = 11;
constexpr int RubberBandWidth = 2;
// A line must overlap a dropped tool bar by this much before the drop concerns it.
constexpr int MinimumLineOverlap = 3;
// Where a dock holds nothing, the pointer docks within this band along the window's edge.
constexpr int EmptyDockExtent = 30;
// A dock thinner than this is aimed at as a strip of ThinDockExtent, as though empty.
constexpr int ThinDockLimit = 20;
constexpr int ThinDockExtent = 10;
// A dock's area reaches this far beyond its band: out past the window's edge and in past the band.
constexpr int DockReach = 10;

bool isSideDock(int dock) { return dock == VMainWindow::Left || dock == VMainWindow::Right; }

// The rectangle from (left, top) to (right, bottom), both included.
VRect spanRect(int left, int top, int right, int bottom) { return VRect(VPoint(left, top), VPoint(right, bottom)); }

// A dock is open to a tool bar only if the window enables it in general and for that tool bar in
// particular.
bool allows(const VMainWindow* window, VToolBar* toolBar, int dock)
{
    const auto code = VMainWindow::ToolBarDock(dock);
    return window->isDockEnabled(code) && window->isDockEnabled(toolBar, code);
}

// What a tool bar's own menu offers: the four docks, a separator and one last entry.
struct DockChoice {
    int chosenDock = -1; // the dock of the entry chosen; -1 for none or for the last entry
    bool lastChosen = false;
};

// Runs the menu of \a toolBar's docks at \a globalPos, in \a parent, with \a last as its last entry, enabled for
// \a lastDock. Every entry is enabled as far as \a window and the tool bar allow its dock.
DockChoice runDockChoiceMenu(VWidget* parent, const VMainWindow* window, VToolBar* toolBar, const char* last,
                             int lastDock, const VPoint& globalPos)
{
    static constexpr int Docks[] = {VMainWindow::Left, VMainWindow::Right, VMainWindow::Top, VMainWindow::Bottom};
    static constexpr const char* Texts[] = {"&Left", "&Right", "&Top", "&Bottom"};
    VGuardedPtr<VPopupMenu> menu = new VPopupMenu(parent);
    std::map<int, int> docks;
    for (size_t i = 0; i < std::size(Docks); ++i) {
        const int id = menu->insertItem(vMainWindowText(Texts[i]));
        // Disabling entries is the check that counts: callers move the tool bar to the dock
        // returned without asking again whether it is allowed.
        menu->setItemEnabled(id, allows(window, toolBar, Docks[i]));
        docks[id] = Docks[i];
    }
    menu->insertSeparator();
    const int lastId = menu->insertItem(vMainWindowText(last));
    menu->setItemEnabled(lastId, allows(window, toolBar, lastDock));
    const int chosen = menu->exec(globalPos);
    // The menu's loop may have deleted the menu with its parent.
    delete menu.get();
    DockChoice choice;
    if (chosen != -1 && chosen == lastId)
        choice.lastChosen = true;
    else if (const auto it = docks.find(chosen); chosen != -1 && it != docks.end())
        choice.chosenDock = it->second;
    return choice;
}

struct DockAreas {
    VRect left, top, bottom, right;
    bool topUsed = false;
    bool bottomUsed = false;
};

// The areas in which a dragged tool bar docks on each side of \a window, and whether the top and bottom docks
// hold tool bars already. Each area is the dock's band as laid out now, or a strip to aim at where it is thin or
// empty, widened by DockReach.
DockAreas dockAreas(const VMainWindow* window, const VMainWindowPrivate* d)
{
    const int w = window->width();
    const int h = window->height();
    int top = 0;
    if (d->menuBar) {
        top = d->menuBar->height();
        if (window->style().guiStyle() == WindowsStyle)
            top += 1;
    }
    if (d->hideDock && d->hideDock->isVisible())
        top += d->hideDock->height() + 1;
    const int statusHeight = d->statusBar ? d->statusBar->height() : 0;
    const int bottomEdge = h - 1 - statusHeight;

    int leftW = EmptyDockExtent;
    int rightW = EmptyDockExtent;
    int topH = EmptyDockExtent;
    int bottomH = EmptyDockExtent;
    bool topUsed = false;
    bool bottomUsed = false;
    // The central widget's edges show how much room each dock takes now. In a window 600 wide with
    // a central widget at x 40, 520 wide, both side docks measure 40; where it touches an edge,
    // the default extent stays.
    if (VWidget* central = d->centralWidget) {
        const VRect c = central->geometry();
        if (c.x() > 0)
            leftW = c.x();
        if (c.x() + c.width() < w)
            rightW = w - c.width() - c.x();
        if (top < c.y()) {
            topUsed = true;
            topH = c.y() - top;
        }
        if (c.y() + c.height() < h - statusHeight) {
            bottomUsed = true;
            bottomH = h - statusHeight - (c.y() + c.height());
        }
    }
    // Thin docks still give the mouse a strip to aim at.
    auto widen = [](int& extent, bool* used) {
        if (extent >= ThinDockLimit)
            return;
        // The dock then counts as unused too, which lets an upright tool bar go to the side in a
        // shared corner. A top band of 12 becomes a strip of 10 with topUsed false.
        extent = ThinDockExtent;
        if (used)
            *used = false;
    };
    widen(leftW, nullptr);
    widen(rightW, nullptr);
    widen(topH, &topUsed);
    widen(bottomH, &bottomUsed);

    const int farRight = w - 1 + DockReach;
    DockAreas areas;
    // The areas overlap at the corners, and dockAt settles those cases. A left band of 40 gives an
    // area from x -10 to 49.
    areas.left = spanRect(-DockReach, top, leftW - 1 + DockReach, bottomEdge);
    areas.top = spanRect(-DockReach, top - DockReach, farRight, top + topH - 1 + DockReach);
    areas.bottom = spanRect(-DockReach, bottomEdge - bottomH + 1 - DockReach, farRight, bottomEdge + DockReach);
    areas.right = spanRect(w - rightW - DockReach, top, farRight, bottomEdge);
    areas.topUsed = topUsed;
    areas.bottomUsed = bottomUsed;
    return areas;
}

} // namespace

bool VMainWindow::dockAllowed(VToolBar* toolBar, int dock) const { return allows(this, toolBar, dock); }

// ---- Where a dragged tool bar would go ----

int VMainWindow::dockAt(const VPoint& p, VToolBar* toolBar, VRect* rect, VRect* area) const
{
    // Returns 0 when p lies in no dock area; rect is then the tool bar's own size under the
    // pointer, and area is left untouched. Both outputs may be null, and pressOffset is read only
    // when rect is wanted.
    const DockAreas areas = dockAreas(this, d.get());
    const bool vertical = toolBar->orientation() == Vertical;
    const bool inLeft = areas.left.contains(p);
    const bool inRight = areas.right.contains(p);
    const bool inTop = areas.top.contains(p);
    const bool inBottom = areas.bottom.contains(p);
    int dock = 0;
    // In a corner an upright tool bar goes to the side, unless the top or bottom dock there is
    // marked as used; any other tool bar goes to the top or bottom.
    if (inLeft && inTop)
        dock = vertical && !areas.topUsed ? Left : Top;
    else if (inLeft && inBottom)
        dock = vertical && !areas.bottomUsed ? Left : Bottom;
    else if (inRight && inTop)
        dock = vertical && !areas.topUsed ? Right : Top;
    else if (inRight && inBottom)
        dock = vertical && !areas.bottomUsed ? Right : Bottom;
    else if (inLeft)
        dock = Left;
    else if (inTop)
        dock = Top;
    else if (inRight)
        dock = Right;
    else if (inBottom)
        dock = Bottom;

    if (dock == 0) {
        if (rect)
            *rect = VRect(p - d->pressOffset, toolBar->size());
        return 0;
    }
    if (rect)
        *rect = movingRect(dock, p, toolBar);
    if (area) {
        switch (dock) {
        case Left:
            *area = areas.left;
            break;
        case Right:
            *area = areas.right;
            break;
        case Top:
            *area = areas.top;
            break;
        default:
            *area = areas.bottom;
            break;
        }
    }
    return dock;
}

VRect VMainWindow::movingRect(int dock, const VPoint& p, VToolBar* toolBar) const
{
    const Orientation dockOrientation = isSideDock(dock) ? Vertical : Horizontal;
    const VPoint at = p - d->pressOffset;
    if (dockOrientation == toolBar->orientation())
        return VRect(at, toolBar->size());
    // Turned about the grab point, so that the band stays under the mouse.
    const VSize turned(toolBar->height(), toolBar->width());
    // A 200 by 30 tool bar grabbed at (5, 15) and held at (50, 100) over a side dock becomes 30 by
    // 200 at (45, -15): half its old length is taken off along the dock, so the pointer stays
    // inside.
    return VRect(at - VPoint::fromAxes(dockOrientation, toolBar->size().across(dockOrientation) / 2, 0), turned);
}

void VMainWindow::leaveDock(int oldDock, VToolBar* toolBar)
{
    const VToolBarEntryList* list = d->list(oldDock);
    if (!list)
        return;
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i]->toolBar != toolBar)
            continue;
        // The next tool bar starts a line of its own, so that taking this one out does not let it
        // slide up into the line before. The last entry has no follower and needs nothing.
        if (i + 1 < list->size())
            (*list)[i + 1]->newLine = true;
        return;
    }
}

// Finds the neighbour and the side of it at which the band in d->movingRect belongs, without
// moving the tool bar. It does rewrite newLine and extraOffset in the dock's entries, so callers
// follow it with moveToolBar. A null relative means that no neighbour was found.
void VMainWindow::findPlace(VToolBar* toolBar, int dock, const VRect& area, VToolBar** relative, int* position)
{
    *relative = nullptr;
    *position = Before;
    const VToolBarEntryList* list = d->list(dock);
    if (!list)
        return;
    const Orientation axis = isSideDock(dock) ? Vertical : Horizontal;
    const VRect band = d->movingRect;

    int offset = 0;
    if (dock == Top || dock == Bottom) {
        offset = -9;
    } else if (isSideDock(dock)) {
        VToolLayout* side = dock == Left ? d->left : d->right;
        if (side) {
            offset = side->geometry().top() + (d->docks[Top].empty() ? 0 : 8);
            // A side dock whose offset comes out as 0 uses the last non-zero one seen; -1 in
            // cachedSideOffset means that none has been stored.
            if (offset == 0 && d->cachedSideOffset != -1)
                offset = d->cachedSideOffset;
            else if (offset != 0)
                d->cachedSideOffset = offset;
        } else {
            d->cachedSideOffset = 0;
        }
    }

    // Lines as laid out now, rewriting the line starts as if the dragged tool bar were gone.
    struct Line {
        std::vector<VMainWindowToolBarEntry*> bars;
        VRect rect;
    };
    std::vector<Line> lines;
    VMainWindowToolBarEntry* own = nullptr;
    bool ownStartedLine = false;
    bool handLineStart = false;
    VToolBar* firstOther = nullptr;
    VToolBar* lastOther = nullptr;
    int previousCoord = INT_MIN;
    for (const std::unique_ptr<VMainWindowToolBarEntry>& e : *list) {
        VToolBar* bar = e->toolBar;
        if (!bar->isVisible())
            continue;
        // Tool bars at the same coordinate across the dock form one line, whatever newLine says.
        // The dragged one gives up its newLine and the next tool bar on that line takes it over:
        // with A dragged from a line of A and B, B now starts the line.
        const int coord = bar->geometry().topLeft().across(axis);
        const bool opensLine = lines.empty() || coord != previousCoord;
        previousCoord = coord;
        if (opensLine) {
            lines.push_back(Line());
            handLineStart = false;
        }
        lines.back().bars.push_back(e.get());
        if (bar == toolBar) {
            own = e.get();
            // Kept so that the flag can be given back if the drop puts the tool bar first on a
            // line.
            ownStartedLine = e->newLine;
            e->newLine = false;
            handLineStart = opensLine;
        } else {
            e->newLine = opensLine || handLineStart;
            handLineStart = false;
            if (!firstOther)
                firstOther = bar;
            lastOther = bar;
        }
    }
    for (Line& line : lines) {
        const VRect last = line.bars.back()->toolBar->geometry();
        const int start =
            std::max(area.topLeft().across(axis), line.bars.front()->toolBar->geometry().topLeft().across(axis));
        // The line's rectangle runs the full length of the area, so a band beyond the last tool
        // bar still counts as over the line.
        line.rect =
            VRect::fromAxes(axis, area.topLeft().along(axis), start, area.size().along(axis), last.size().across(axis));
    }
    std::stable_sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) {
        return a.rect.topLeft().across(axis) < b.rect.topLeft().across(axis);
    });

    // Records where along the line the tool bar was dropped; VToolLayout::layoutItems reads it as
    // the wanted start. A tool bar coming from another dock has no entry in this list yet, so own
    // is null.
    if (own)
        own->extraOffset = area.topLeft().along(axis) + band.topLeft().along(axis) - offset;

    const int threshold = d->opaque ? 2 : 3;
    const int divisor = d->opaque ? 5 : 4;
    for (const Line& line : lines) {
        const VRect& k = line.rect;
        const int overlapStart = std::max(k.topLeft().across(axis), band.topLeft().across(axis));
        const int overlap = std::min(k.bottomRight().across(axis), band.bottomRight().across(axis)) - overlapStart + 1;
        if (overlap < MinimumLineOverlap)
            continue;
        const int thickness = k.size().across(axis);
        // The band joins the line if it lies inside it, reaches past it on both sides, or overlaps
        // it by the threshold. A weaker overlap puts it above or below the line instead.
        const bool within =
            k.contains(band) ||
            (band.size().across(axis) > thickness && band.topLeft().across(axis) < k.topLeft().across(axis) &&
             band.bottomRight().across(axis) > k.bottomRight().across(axis)) ||
            overlap >= thickness * threshold / divisor;
        if (!within) {
            *relative = line.bars.front()->toolBar;
            *position = overlapStart > k.topLeft().across(axis) ? Below : Above;
            // A tool bar cannot be placed relative to itself, so the next one on the line stands
            // in. Alone on its line it keeps its place, and the newLine taken away above is
            // restored.
            if (*relative == toolBar) {
                if (line.bars.size() > 1) {
                    *relative = line.bars[1]->toolBar;
                } else {
                    *position = KeepPlace;
                    own->newLine = true;
                }
            }
            return;
        }
        VToolBar* before = nullptr;
        VToolBar* after = nullptr;
        bool ownInLine = false;
        for (VMainWindowToolBarEntry* e : line.bars) {
            VToolBar* bar = e->toolBar;
            if (bar == toolBar) {
                ownInLine = true;
                continue;
            }
            if (after)
                continue;
            const VRect g = bar->geometry();
            // The middle of each tool bar decides: one from 0 to 99 has its middle at 50, so a
            // band starting at 60 goes after it and one starting at 40 before it.
            if (g.topLeft().along(axis) + g.size().along(axis) / 2 >= band.topLeft().along(axis))
                after = bar;
            else
                before = bar;
        }
        if (before) {
            *relative = before;
            *position = After;
            return;
        }
        // With nothing before it the tool bar will be first, so it gets back the newLine it had.
        if (own && ownStartedLine)
            own->newLine = true;
        if (after) {
            *relative = after;
            *position = Before;
        } else if (ownInLine) {
            *relative = toolBar;
            *position = KeepPlace;
        }
        return;
    }

    // No line was overlapped enough to concern the drop. The band goes above the first other tool
    // bar if it starts before the area, and below the last one if it starts past the area's
    // beginning.
    if (band.topLeft().across(axis) < area.topLeft().across(axis) && firstOther) {
        *relative = firstOther;
        *position = Above;
    } else if (band.topLeft().across(axis) > area.topLeft().across(axis) && lastOther) {
        *relative = lastOther;
        *position = Below;
    }
}

// ---- Dragging ----

void VMainWindow::handleToolBarMouse(VToolBar* toolBar, VMouseEvent* e)
{
    // A tool bar deleted in the middle of a drag leaves a move that nobody would finish.
    if (d->moving && !d->movingToolBar)
        endMove(nullptr);
    switch (e->type()) {
    case VEvent::MouseButtonPress: {
        // A second button pressed during a drag, or a press while a tool bar's menu is open, must
        // not start another move.
        if (d->moving)
            return;
        const int lead = e->pos().along(toolBar->orientation());
        if (lead > HandleGrabExtent)
            return;
        if (e->button() == RightButton) {
            if (d->dockMenu)
                showToolBarMenu(toolBar, e->globalPos());
        } else if (e->button() == LeftButton) {
            startMove(toolBar, e);
        }
        return;
    }
    case VEvent::MouseMove:
        if (d->moving && d->movingToolBar == toolBar && (e->state() & LeftButton))
            continueMove(toolBar, e);
        return;
    case VEvent::MouseButtonRelease:
        if (d->moving && d->movingToolBar == toolBar && e->button() == LeftButton)
            finishMove(toolBar, e);
        return;
    default:
        return;
    }
}

void VMainWindow::startMove(VToolBar* toolBar, VMouseEvent* e)
{
    // startMovingToolBar may delete the window or the tool bar, so neither is touched again until
    // its guard has been tested.
    const VLifeGuard guard(this);
    const VLifeGuard barGuard(toolBar);
    startMovingToolBar(toolBar);
    if (!guard)
        return;
    if (!barGuard) {
        d->moving = false;
        return;
    }
    d->moving = true;
    d->movingToolBar = toolBar;
    if (!d->opaque) {
        if (VWidget* central = d->centralWidget) {
            // A scroll view draws its contents in its viewport; its frame and scroll bars stay live.
            VWidget* frozen =
                central->inherits("VScrollView") ? static_cast<VScrollView*>(central)->viewport() : central;
            // The band is drawn by inverting pixels, so a repaint of the central widget in
            // mid-drag would leave stray lines once the band is drawn again to erase it. endMove
            // turns updates back on through updatesBlocked.
            frozen->setUpdatesEnabled(false);
            d->updatesBlocked = frozen;
        }
        // The band is drawn over the tool bars and the central widget, and inverting twice restores them.
        const bool wasWhole = testWFlags(FlagPaintWholeWindow);
        setWidgetFlags(FlagPaintWholeWindow);
        d->rubberBand = std::make_unique<VPainter>();
        d->rubberBand->begin(this);
        if (!wasWhole)
            clearWidgetFlags(FlagPaintWholeWindow);
        d->rubberBand->setPen(VPen(color0, RubberBandWidth));
        d->rubberBand->setRasterOp(NotROP);
    }
    const VPoint p = mapFromGlobal(e->globalPos());
    d->lastPosition = p;
    // No rect is asked for here, because pressOffset is set only further down and dockAt would
    // read the value of an earlier move.
    d->currentDock = d->pressedDock = dockAt(p, toolBar, nullptr, nullptr);
    d->movingRect = d->pressedRect = toolBar->geometry();
    d->rectDrawn = false;
    d->movedEnough = false;
    d->pressOffset = toolBar->mapFromGlobal(e->globalPos());
}

void VMainWindow::drawRubberBand(const VRect& r)
{
    if (d->rubberBand)
        d->rubberBand->drawRect(r);
}

void VMainWindow::continueMove(VToolBar* toolBar, VMouseEvent* e)
{
    const VPoint p = mapFromGlobal(e->globalPos());
    // An event without a change of position must not set movedEnough, or finishMove would take a
    // click for a drag and no longer hide the tool bar.
    if (p == d->lastPosition)
        return;
    d->movedEnough = true;
    d->lastPosition = p;

    VRect r;
    int dock = dockAt(p, toolBar, &r, nullptr);
    const bool allowed = dock != 0 && dockAllowed(toolBar, dock);
    if (d->rubberBand) {
        // Drawing the old band again erases it, so movingRect must keep the old rectangle until
        // the end of this method. An unchanged band is left alone, as drawing it once more would
        // make it vanish.
        if (d->rectDrawn && r != d->movingRect)
            drawRubberBand(d->movingRect);
        if (allowed) {
            if (toolBar->cursor().shape() != d->savedCursor.shape())
                toolBar->setCursor(d->savedCursor);
        } else if (toolBar->cursor().shape() != ForbiddenCursor) {
            d->savedCursor = toolBar->cursor();
            toolBar->setCursor(VCursor(ForbiddenCursor));
        }
        if (!d->rectDrawn || r != d->movingRect)
            drawRubberBand(r);
    }
    if (d->opaque) {
        if (dock != 0) {
            // Only a dock that both the window and the tool bar allow is entered.
            if (allowed) {
                VRect area;
                // Asks again for the same dock to get its area, which findPlace needs and the
                // first call left out.
                dockAt(p, toolBar, nullptr, &area);
                if (d->pressedDock != dock)
                    leaveDock(d->pressedDock, toolBar);
                VToolBar* relative = nullptr;
                int position = Before;
                findPlace(toolBar, dock, area, &relative, &position);
                const VLifeGuard guard(this);
                moveToolBar(toolBar, ToolBarDock(dock), relative, ToolBarPosition(position));
                if (!guard)
                    return;
            }
        } else {
            // Outside the docks an opaque drag leaves the tool bar where it is, and currentDock
            // falls back to the dock of the press.
            dock = d->pressedDock;
        }
    }
    d->movingRect = r;
    d->rectDrawn = true;
    d->currentDock = dock;
}

void VMainWindow::finishMove(VToolBar* toolBar, VMouseEvent* e)
{
    const VLifeGuard guard(this);
    const VLifeGuard barGuard(toolBar);
    if (d->movedEnough) {
        if (toolBar->cursor().shape() == ForbiddenCursor)
            toolBar->setCursor(d->savedCursor);
        // An opaque drag has already moved the tool bar, so only a drag of the outline has a drop
        // left to carry out.
        if (!d->opaque) {
            const VPoint p = mapFromGlobal(e->globalPos());
            VRect r;
            VRect area;
            // The dock is worked out at the release point and checked again below, since it can
            // differ from that of the last move event. Without an allowed dock the band slides
            // back and the tool bar is not moved.
            const int dock =
                d->currentDock != 0 && dockAllowed(toolBar, d->currentDock) ? dockAt(p, toolBar, &r, &area) : 0;
            if (dock != 0 && dockAllowed(toolBar, dock)) {
                // The band has to go before the tool bar moves, because inverting twice restores
                // only pixels that have not changed in between.
                if (d->rectDrawn)
                    drawRubberBand(d->movingRect);
                d->rectDrawn = false;
                if (dock != d->pressedDock)
                    leaveDock(d->pressedDock, toolBar);
                VToolBar* relative = nullptr;
                int position = Before;
                findPlace(toolBar, dock, area, &relative, &position);
                moveToolBar(toolBar, ToolBarDock(dock), relative, ToolBarPosition(position));
            } else {
                slideBack(toolBar, p);
            }
        }
    } else if (dockAllowed(toolBar, Hidden)) {
        // A click on the handle puts the tool bar away.
        moveToolBar(toolBar, Hidden);
    }
    // Taking the tool bar away on the way has ended the move already.
    if (!guard || !d->moving)
        return;
    // For a deleted tool bar null is passed, so the painter and the blocked updates are still
    // cleaned up but endMovingToolBar is not called.
    endMove(barGuard ? toolBar : nullptr);
}

void VMainWindow::slideBack(VToolBar* toolBar, const VPoint& releasePoint)
{
    VRect r = d->movingRect;
    const bool bandTall = r.height() > r.width();
    const bool barTall = toolBar->height() > toolBar->width();
    // The loop below begins by erasing the band, so one must be on screen by then. A band turned
    // for a dock is first swapped for one in the tool bar's own shape at the release point.
    if (d->rectDrawn && bandTall != barTall) {
        drawRubberBand(r);
        r = VRect(releasePoint, toolBar->size());
        drawRubberBand(r);
    } else if (!d->rectDrawn) {
        drawRubberBand(r);
    }
    d->rectDrawn = true;
    // Each step covers a twentieth of the way: from x 230 back to 30, dx is -10. Integer division
    // drops the remainder, so the band can stop up to 19 pixels short before it is erased.
    const int dx = -(r.x() - toolBar->x()) / SlideSteps;
    const int dy = -(r.y() - toolBar->y()) / SlideSteps;
    const VLifeGuard guard(this);
    const VLifeGuard barGuard(toolBar);
    for (int step = 0; step < SlideSteps; ++step) {
        VTime clock;
        clock.start();
        while (clock.elapsed() < SlideStepMs) {}
        drawRubberBand(r);
        r.moveBy(dx, dy);
        drawRubberBand(r);
        velto_app->processEvents();
        // Events handled here can delete the window or the tool bar, or end the move, which drops
        // the painter and leaves nothing to draw with.
        if (!guard || !barGuard || !d->rubberBand)
            return;
    }
    drawRubberBand(r);
    d->movingRect = r;
    d->rectDrawn = false;
}

void VMainWindow::endMove(VToolBar* toolBar)
{
    // Works from any stage of a move, because what was not set up is skipped: an opaque move has
    // no painter to end and no updates to restore.
    if (d->rubberBand) {
        d->rubberBand->end();
        d->rubberBand.reset();
    }
    if (VWidget* blocked = d->updatesBlocked) {
        blocked->setUpdatesEnabled(true);
        d->updatesBlocked = nullptr;
    }
    if (!d->opaque && d->hideDock && d->hideDock->isVisible())
        d->hideDock->repaint();
    // Cleared before endMovingToolBar, so that whatever that call sets off finds no move in
    // progress.
    d->moving = false;
    d->movingToolBar = nullptr;
    if (toolBar)
        endMovingToolBar(toolBar);
}

// ---- Menus ----

void VMainWindow::showToolBarMenu(VToolBar* toolBar, const VPoint& globalPos)
{
    const VLifeGuard guard(this);
    const VGuardedPtr<VToolBar> bar(toolBar);
    startMovingToolBar(toolBar);
    if (!guard || !bar)
        return;
    // Marks the tool bar as moving while the menu's event loop runs, so that a press on a tool bar
    // does not begin a drag meanwhile.
    d->moving = true;
    d->movingToolBar = toolBar;

    const DockChoice choice = runDockChoiceMenu(this, this, toolBar, "&Hide", Hidden, globalPos);
    if (!guard)
        return;
    if (bar && (choice.chosenDock != -1 || choice.lastChosen)) {
        moveToolBar(bar, ToolBarDock(choice.lastChosen ? int(Hidden) : choice.chosenDock));
        if (!guard)
            return;
    }
    // Taking the tool bar away during the menu has ended the move already.
    if (!d->moving || d->movingToolBar.get() != bar.get())
        return;
    // Also reached when the tool bar was deleted during the menu: both guarded pointers are then
    // null and equal, so the flag is still cleared.
    d->moving = false;
    d->movingToolBar = nullptr;
    if (bar)
        endMovingToolBar(bar);
}

void VMainWindow::showDockMenu(const VPoint& globalPos)
{
    if (!d->movable || !d->dockMenu)
        return;
    struct Choice {
        VGuardedPtr<VToolBar> toolBar;
        bool shown;
    };
    // Ties each menu entry to its tool bar and to whether that was shown when the menu was built.
    // The pointer is guarded because the menu's loop may delete the tool bar.
    std::map<int, Choice> choices;
    VGuardedPtr<VPopupMenu> menu = new VPopupMenu(nullptr);
    menu->setCheckable(true);
    static constexpr int MenuOrder[DockCount] = {Left, Right, Top, Bottom, Unmanaged, Undocked, Hidden};
    for (int dock : MenuOrder) {
        bool gaveItems = false;
        for (const std::unique_ptr<VMainWindowToolBarEntry>& entry : d->docks[size_t(dock)]) {
            const VString label = entry->toolBar->label();
            if (label.isEmpty())
                continue;
            const int id = menu->insertItem(label);
            if (dock != Hidden)
                menu->setItemChecked(id, true);
            choices[id] = Choice{entry->toolBar, dock != Hidden};
            gaveItems = true;
        }
        if (gaveItems)
            menu->insertSeparator();
    }
    const int compact = menu->insertItem(tr("Line Up Toolbars (compact)"));
    const int normal = menu->insertItem(tr("Line Up Toolbars (normal)"));

    const VLifeGuard guard(this);
    const int chosen = menu->exec(globalPos);
    delete menu.get();
    if (!guard || chosen == -1)
        return;
    if (chosen == compact) {
        lineUpToolBars(false);
        return;
    }
    if (chosen == normal) {
        lineUpToolBars(true);
        return;
    }
    const auto it = choices.find(chosen);
    if (it == choices.end() || !it->second.toolBar)
        return;
    VToolBar* toolBar = it->second.toolBar;
    // A shown tool bar is put away if the Hidden dock is allowed for it. A hidden one is restored
    // from its entry, which is looked up now because the lists may have changed during the menu.
    if (it->second.shown) {
        if (dockAllowed(toolBar, Hidden))
            moveToolBar(toolBar, Hidden);
    } else if (VMainWindowToolBarEntry* entry = findEntry(toolBar)) {
        restoreToolBar(entry);
    }
}

// ---- The strip of hidden tool bars ----

VHideDock::VHideDock(VMainWindow* window, VMainWindowPrivate* data) : VWidget(window), m_window(window), d(data)
{
    hide();
    setFixedHeight(style().toolBarHandleExtent());
    setMouseTracking(true);
    m_tip = std::make_unique<VHideDockTip>(this, data);
}

VHideDock::~VHideDock() = default;

void VHideDock::detach()
{
    // Cuts the strip and its tip off from the window's data. The painting, hit testing and mouse
    // code test d for null before they read the hidden list.
    d = nullptr;
    static_cast<VHideDockTip*>(m_tip.get())->detach();
}

// Gives a handle's place in the strip, or an invalid rectangle for a bad index or a tool bar that
// is not visible. Invisible tool bars take no slot: if only entry 1 of three is invisible, entry 2
// sits in slot 1, at x HandleWidth.
VRect VHideDock::handleRect(int index) const
{
    if (!d)
        return VRect();
    const VToolBarEntryList& hidden = d->docks[VMainWindow::Hidden];
    if (index < 0 || size_t(index) >= hidden.size() || !hidden[size_t(index)]->toolBar->isVisible())
        return VRect();
    int k = 0;
    for (int i = 0; i < index; ++i) {
        if (hidden[size_t(i)]->toolBar->isVisible())
            ++k;
    }
    return VRect(HandleWidth * k, 0, HandleWidth, style().toolBarHandleExtent() - 1);
}

// The reverse of handleRect: returns an index into the hidden list, not a slot number, or -1 if x
// meets no handle.
int VHideDock::handleAt(int x) const
{
    if (!d)
        return -1;
    const VToolBarEntryList& hidden = d->docks[VMainWindow::Hidden];
    int k = 0;
    for (size_t i = 0; i < hidden.size(); ++i) {
        if (!hidden[i]->toolBar->isVisible())
            continue;
        // The hit test reaches one pixel into the next handle; the first match wins.
        if (x >= HandleWidth * k && x <= HandleWidth * k + HandleWidth)
            return int(i);
        ++k;
    }
    return -1;
}

void VHideDock::paintEvent(VPaintEvent*)
{
    if (!d || d->docks[VMainWindow::Hidden].empty())
        return;
    VPainter p(this);
    const VColorGroup& g = colorGroup();
    p.fillRect(rect(), g.brush(VColorGroup::Background));
    const VToolBarEntryList& hidden = d->docks[VMainWindow::Hidden];
    for (size_t i = 0; i < hidden.size(); ++i) {
        const VRect r = handleRect(int(i));
        if (r.isValid())
            style().drawToolBarHandle(&p, VRect(r.x(), 0, HandleWidth, 10), Vertical, int(i) == m_highlighted, g, true);
    }
}

// Repaints only when the highlight changes, as this runs for each mouse move while a button is
// down. Above or below the strip no handle is highlighted.
void VHideDock::highlightAt(const VPoint& p)
{
    const int index = p.y() < 0 || p.y() > height() ? -1 : handleAt(p.x());
    if (index == m_highlighted)
        return;
    m_highlighted = index;
    repaint();
}

void VHideDock::mouseMoveEvent(VMouseEvent* e)
{
    if (!d || !m_pressed || d->docks[VMainWindow::Hidden].empty())
        return;
    highlightAt(e->pos());
}

void VHideDock::mousePressEvent(VMouseEvent* e)
{
    m_pressed = true;
    if (!d || d->docks[VMainWindow::Hidden].empty())
        return;
    highlightAt(e->pos());
    if (e->button() != RightButton || !d->dockMenu)
        return;
    const VLifeGuard guard(this);
    // A right click on a handle offers the docks for that tool bar; beside the handles it opens
    // the menu of all labelled tool bars.
    if (m_highlighted == -1)
        m_window->showDockMenu(e->globalPos());
    else
        showHandleMenu(m_highlighted, e->globalPos());
    if (!guard)
        return;
    m_pressed = false;
    m_highlighted = -1;
    repaint();
}

void VHideDock::showHandleMenu(int index, const VPoint& globalPos)
{
    // The index must be valid for the hidden list, as one from handleAt is. After the menu only
    // the guarded tool bar is used, because the entry may be gone by then.
    VMainWindowToolBarEntry* entry = d->docks[VMainWindow::Hidden][size_t(index)].get();
    VGuardedPtr<VToolBar> toolBar = entry->toolBar;
    const VLifeGuard guard(this);
    const DockChoice choice = runDockChoiceMenu(this, m_window, toolBar, "R&estore", entry->dock, globalPos);
    // The menu's event loop may have taken the tool bar, or this window, away.
    if (!guard || !toolBar)
        return;
    if (choice.chosenDock != -1) {
        m_window->moveToolBar(toolBar, VMainWindow::ToolBarDock(choice.chosenDock));
        if (toolBar)
            toolBar->show();
    } else if (choice.lastChosen) {
        if (VMainWindowToolBarEntry* current = m_window->findEntry(toolBar))
            m_window->restoreToolBar(current);
    }
}

void VHideDock::mouseReleaseEvent(VMouseEvent* e)
{
    m_pressed = false;
    if (!d)
        return;
    const VToolBarEntryList& hidden = d->docks[VMainWindow::Hidden];
    // The index is tested against the list again because entries may have gone since the highlight
    // was set. Letting go above or below the strip cancels the restore.
    if (m_highlighted != -1 && size_t(m_highlighted) < hidden.size() && e->button() == LeftButton && e->y() >= 0 &&
        e->y() <= height()) {
        VMainWindowToolBarEntry* entry = hidden[size_t(m_highlighted)].get();
        const VLifeGuard guard(this);
        m_window->restoreToolBar(entry);
        if (!guard)
            return;
    }
    m_highlighted = -1;
    repaint();
}

VHideDockTip::VHideDockTip(VHideDock* dock, VMainWindowPrivate* data) : VToolTip(dock), m_dock(dock), d(data) {}

void VHideDockTip::maybeTip(const VPoint& position)
{
    if (!d)
        return;
    const VToolBarEntryList& hidden = d->docks[VMainWindow::Hidden];
    for (size_t i = 0; i < hidden.size(); ++i) {
        const VRect r = m_dock->handleRect(int(i));
        // A handle counts only up to its own last pixel here, without the extra pixel that
        // handleAt allows.
        if (!r.isValid() || position.x() < r.x() || position.x() > r.right())
            continue;
        const VString label = hidden[i]->toolBar->label();
        if (!label.isEmpty())
            tip(VRect(r.x(), 0, VHideDock::HandleWidth, m_dock->height()), label);
        return;
    }
}
