/*
 * Shows part of a larger area through a viewport widget and keeps two scroll bars, the drawn
 * contents and the placed child widgets at one common position. Bar slides, setContentsPos and
 * shrinking contents all end in moveContents, which alone changes the offsets and then has
 * placeChildren put the children in place. updateScrollBars runs after changes of size, mode,
 * margin or frame: decideBars chooses the bars, then ranges, geometry and position are applied in
 * that order. An event filter on the viewport turns its mouse, drag and wheel events into contents
 * coordinates for the contents handlers. Slots that run during a move may delete the view, so the
 * steps after them first check a life guard.
 */
#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include <vapplication.h>
#include <vcursor.h>
#include <vfocusdata.h>
#include <vpainter.h>
#include <vscrollbar.h>
#include <vscrollview.h>
#include <vsizepolicy.h>
#include <vstyle.h>
#include <vtimer.h>

namespace {

// Line step of both bars, in pixels of contents.
constexpr int BarLineStep = 20;
// Children outside the visible area wait this far beyond its bottom right corner, so that no child window ever
// gets a coordinate near the limits of the window system.
constexpr int ParkingDistance = 10000;
// A drag closer than this to an edge of the viewport scrolls the view.
constexpr int AutoScrollMargin = 16;
// First interval between automatic scroll steps. The step length is derived from how far the
// interval has since dropped below this value.
constexpr int AutoScrollStartMs = 30;
// The countdown starts here and must reach 0 before a tick speeds the scrolling up, so with 5 it
// is every sixth tick that does.
constexpr int AutoScrollTicksPerSpeedUp = 5;
constexpr int MinimumVisibleExtent = 100;
// ensureVisible keeps this much room around the point unless told otherwise.
constexpr int DefaultVisibleMargin = 50;
// A margin wider than any view: ensureVisible then halves the view, which centres the point.
constexpr int CentringMargin = 32000;

// The viewport's widget flags that the view passes on from its own, and the one it always adds.
constexpr uint ViewportFlagsFromView =
    VWidget::FlagNoAutoErase | VWidget::FlagNoRepaintOnResize | VWidget::FlagUpdateNoErase;
// These go to the viewport alone. FlagNoAutoErase is absent, so the view keeps that flag and also
// passes it on.
constexpr uint ViewFlagsLeftToViewport = VWidget::FlagNoRepaintOnResize | VWidget::FlagUpdateNoErase;

} // namespace

/// Which bars a view shows and needs, and the viewport size that leaves.
struct VScrollViewBars {
    bool showH = false;
    bool showV = false;
    // Needed means that the contents do not fit, whatever the mode says. An AlwaysOff bar can be
    // needed but not shown, and an AlwaysOn bar shown but not needed; setBarRanges treats these
    // cases differently.
    bool needH = false;
    bool needV = false;
    int viewportWidth = 0;
    int viewportHeight = 0;
};

/// A widget placed in the contents, at (x, y) in contents coordinates.
struct VScrollViewChild {
    // Not owned: dropping a record leaves the widget alone.
    VWidget* widget;
    int x;
    int y;
};

// State of one view, with the bars, the viewport and the timer that it creates and deletes. The
// records keep the order in which children were added, because under AutoOne the first one
// determines the contents size.
class VScrollViewPrivate {
public:
    explicit VScrollViewPrivate(VScrollView* view, uint viewportFlags)
        : hbar(new VScrollBar(Horizontal, view, "velto_hbar"))
        , vbar(new VScrollBar(Vertical, view, "velto_vbar"))
        , viewport(new VWidget(view, "velto_viewport", viewportFlags))
        , autoScrollTimer(new VTimer(view))
    {
        hbar->setSteps(BarLineStep, 1);
        vbar->setSteps(BarLineStep, 1);
        // Both bars start hidden; updateScrollBars shows them once it has given them a range and a
        // place.
        hbar->hide();
        vbar->hide();
        viewport->setBackgroundMode(VWidget::PaletteDark);
    }

    ~VScrollViewPrivate()
    {
        // Records and index go first, so that no lookup can find a placed widget while the
        // viewport is being deleted.
        records.clear();
        index.clear();
        delete autoScrollTimer;
        delete viewport;
        delete hbar;
        delete vbar;
    }

    // Finds a child's record, or null. The pointer serves as a key and is not dereferenced, so an
    // object that is not a placed widget, or is just being removed, can be passed.
    VScrollViewChild* recordOf(const VObject* widget) const
    {
        const auto found = index.find(widget);
        return found == index.end() ? nullptr : found->second;
    }

    VScrollViewChild* firstRecord() const { return records.empty() ? nullptr : records.front().get(); }

    // Under AutoOne, decideBars asks this to avoid bars for contents that show nothing.
    bool anyChildVisible() const
    {
        return std::any_of(records.begin(), records.end(),
                           [](const std::unique_ptr<VScrollViewChild>& r) { return r->widget->isVisible(); });
    }

    // Forgets a child in both containers; an unknown widget changes nothing. The remaining records
    // keep their order, so when the first goes, the second takes over its role under AutoOne.
    void removeRecord(const VObject* widget)
    {
        const auto found = index.find(widget);
        if (found == index.end())
            return;
        const VScrollViewChild* record = found->second;
        index.erase(found);
        records.erase(std::find_if(records.begin(), records.end(),
                                   [record](const std::unique_ptr<VScrollViewChild>& r) { return r.get() == record; }));
    }

    VScrollBar* hbar;
    VScrollBar* vbar;
    VWidget* viewport;
    // Held by pointer, so that growing or erasing in the vector leaves the addresses stored in the
    // index valid.
    std::vector<std::unique_ptr<VScrollViewChild>> records;
    // Points into the records. The two must change together, or recordOf would return a record
    // that is gone.
    std::unordered_map<const VObject*, VScrollViewChild*> index;
    VWidget* corner = nullptr;
    // The negated contents position: -30 when contentsX() is 30.
    int offsetX = 0;
    int offsetY = 0;
    int contentsWidth = 1;
    int contentsHeight = 1;
    int leftMargin = 0;
    int rightMargin = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    // Default is a state of waiting: the first addChild turns it into AutoOne, while a
    // resizeContents call without children turns it into Manual.
    VScrollView::ResizePolicy policy = VScrollView::Default;
    VScrollView::ScrollBarMode vMode = VScrollView::Auto;
    VScrollView::ScrollBarMode hMode = VScrollView::Auto;
    VTimer* autoScrollTimer;
    // Current timer interval in milliseconds; it shrinks as a drag stays near an edge.
    int autoScrollInterval = 0;
    int autoScrollCountdown = 0;
    bool dragAutoScroll = true;
    // While set, hslide and vslide ignore the bars. It is raised where the code sets a bar's value
    // to match a move it makes itself, which would otherwise start a second move.
    bool suppressBarMoves = false;
    // Carries the answer of the contents from eventFilter to the wheelEvent that follows, which
    // reads and clears it.
    bool wheelRefusedByContents = false;
};

namespace {

// The scroll-bar decision shared by updateScrollBars and viewportSize.
VScrollViewBars decideBars(const VScrollView& view, const VScrollViewPrivate& d, int contentsWidth, int contentsHeight)
{
    const int fw = view.frameWidth();
    const int lm = fw + d.leftMargin;
    const int rm = fw + d.rightMargin;
    const int tm = fw + d.topMargin;
    const int bm = fw + d.bottomMargin;
    const int hh = d.hbar->sizeHint().height();
    const int vw = d.vbar->sizeHint().width();
    const int w = view.width();
    const int h = view.height();
    const auto shows = [](VScrollView::ScrollBarMode mode, bool needed) {
        return mode == VScrollView::AlwaysOn || (mode == VScrollView::Auto && needed);
    };

    VScrollViewBars r;
    // With no visible child, nothing is needed, so Auto bars stay away and setBarRanges sends
    // unneeded hidden bars back to 0.
    if (d.policy == VScrollView::AutoOne && !d.anyChildVisible()) {
        r.showH = d.hMode == VScrollView::AlwaysOn;
        r.showV = d.vMode == VScrollView::AlwaysOn;
    } else {
        r.needH = w - rm - lm < contentsWidth;
        r.needV = h - bm - tm < contentsHeight;
        r.showH = shows(d.hMode, r.needH);
        r.showV = shows(d.vMode, r.needV);
        // A horizontal bar takes height, which may make the contents too tall; a vertical bar that appears then
        // may in turn make them too wide. The first test is not repeated after the second.
        if (r.showH && h - hh - bm - tm < contentsHeight) {
            r.needV = true;
            if (d.vMode == VScrollView::Auto)
                r.showV = true;
        }
        // Example: a 200 by 200 view with frame width 2, no margins, 16 pixel Auto bars and
        // contents of 190 by 300. The width fits in 196, but the height needs a vertical bar; that
        // leaves 180 for 190, so the horizontal bar appears too and the viewport becomes 180 by
        // 180.
        if (r.showV && w - vw - rm - lm < contentsWidth) {
            r.needH = true;
            if (d.hMode == VScrollView::Auto)
                r.showH = true;
        }
    }
    r.viewportWidth = w - (r.showV ? vw : 0) - rm - lm;
    r.viewportHeight = h - (r.showH ? hh : 0) - bm - tm;
    return r;
}

} // namespace

VScrollView::VScrollView(VWidget* parent, const char* name, uint flags)
    : VFrame(parent, name, flags & ~ViewFlagsLeftToViewport)
    , d(std::make_unique<VScrollViewPrivate>(this, (flags & ViewportFlagsFromView) | FlagResizeNoErase))
{
    // The bars report user slides to hslide and vslide, which are thus the way from a bar to the
    // contents.
    VObject::connect(d->autoScrollTimer, SIGNAL(timeout()), this, SLOT(doDragAutoScroll()));
    VObject::connect(d->hbar, SIGNAL(valueChanged(int)), this, SLOT(hslide(int)));
    VObject::connect(d->vbar, SIGNAL(valueChanged(int)), this, SLOT(vslide(int)));
    // From here on eventFilter sees the viewport's events before the viewport does.
    d->viewport->installEventFilter(this);
    setFrameStyle(StyledPanel | Sunken);
    setLineWidth(style().defaultFrameWidth());
}

VScrollView::~VScrollView()
{
    // The filters go while the private data still exists, since eventFilter reads it for every
    // event it is given.
    d->viewport->removeEventFilter(this);
    for (const auto& record : d->records)
        record->widget->removeEventFilter(this);
    // Resetting the unique_ptr sets it to null before the old object is destroyed, which is what
    // removeChild relies on when it tests the pointer.
    d.reset();
}

// ---- Accessors ---------------------------------------------------------------------------------------------------

VScrollBar* VScrollView::horizontalScrollBar() const { return d->hbar; }

VScrollBar* VScrollView::verticalScrollBar() const { return d->vbar; }

VWidget* VScrollView::viewport() const { return d->viewport; }

VWidget* VScrollView::cornerWidget() const { return d->corner; }

VScrollView::ResizePolicy VScrollView::resizePolicy() const { return d->policy; }

VScrollView::ScrollBarMode VScrollView::vScrollBarMode() const { return d->vMode; }

VScrollView::ScrollBarMode VScrollView::hScrollBarMode() const { return d->hMode; }

int VScrollView::contentsX() const { return -d->offsetX; }

int VScrollView::contentsY() const { return -d->offsetY; }

int VScrollView::contentsWidth() const { return d->contentsWidth; }

int VScrollView::contentsHeight() const { return d->contentsHeight; }

int VScrollView::visibleWidth() const { return d->viewport->width(); }

int VScrollView::visibleHeight() const { return d->viewport->height(); }

int VScrollView::leftMargin() const { return d->leftMargin; }

int VScrollView::topMargin() const { return d->topMargin; }

int VScrollView::rightMargin() const { return d->rightMargin; }

int VScrollView::bottomMargin() const { return d->bottomMargin; }

bool VScrollView::dragAutoScroll() const { return d->dragAutoScroll; }

void VScrollView::setDragAutoScroll(bool enable) { d->dragAutoScroll = enable; }

// With the contents scrolled to x 30, contents x 100 is viewport x 70. viewportToContents is the
// exact inverse.
VPoint VScrollView::contentsToViewport(const VPoint& p) const
{
    return VPoint(p.x() - contentsX(), p.y() - contentsY());
}

VPoint VScrollView::viewportToContents(const VPoint& p) const
{
    return VPoint(p.x() + contentsX(), p.y() + contentsY());
}

// ---- Modes and policies ------------------------------------------------------------------------------------------

void VScrollView::setResizePolicy(ResizePolicy policy) { d->policy = policy; }

void VScrollView::setVScrollBarMode(ScrollBarMode mode)
{
    if (d->vMode == mode)
        return;
    d->vMode = mode;
    updateScrollBars();
}

void VScrollView::setHScrollBarMode(ScrollBarMode mode)
{
    if (d->hMode == mode)
        return;
    d->hMode = mode;
    updateScrollBars();
}

// Sets the space kept free between the frame and the viewport on each side. It reduces the
// viewport size in decideBars, so a change lays the view out again.
void VScrollView::setMargins(int left, int top, int right, int bottom)
{
    if (left == d->leftMargin && top == d->topMargin && right == d->rightMargin && bottom == d->bottomMargin)
        return;
    d->leftMargin = left;
    d->topMargin = top;
    d->rightMargin = right;
    d->bottomMargin = bottom;
    updateScrollBars();
}

void VScrollView::setCornerWidget(VWidget* widget)
{
    if (widget == d->corner)
        return;
    // The former corner widget is hidden but not deleted, and it remains a child of its parent.
    if (d->corner)
        d->corner->hide();
    d->corner = widget;
    if (widget && widget->parentWidget() != this)
        widget->reparent(this, VPoint(0, 0), false);
    // Placed before it is shown, so that it does not appear at its old position first. The bars
    // make room for a corner widget even when one of them is hidden.
    updateScrollBars();
    if (widget)
        widget->show();
}

void VScrollView::removeChild(VObject* child)
{
    // The private data is gone while the destructor deletes the bars and the viewport.
    if (d && child == d->corner) {
        // Cleared before the layout, or placeBars would set the geometry of a widget that is
        // leaving.
        d->corner = nullptr;
        updateScrollBars();
    }
    VFrame::removeChild(child);
}

// ---- Scroll bars -------------------------------------------------------------------------------------------------

VSize VScrollView::viewportSize(int w, int h) const
{
    // Answers for contents of w by h without touching the bars or the real contents size.
    const VScrollViewBars bars = decideBars(*this, *d, w, h);
    return VSize(bars.viewportWidth, bars.viewportHeight);
}

void VScrollView::setHBarGeometry(VScrollBar& bar, int x, int y, int w, int h) { bar.setGeometry(x, y, w, h); }

void VScrollView::setVBarGeometry(VScrollBar& bar, int x, int y, int w, int h) { bar.setGeometry(x, y, w, h); }

void VScrollView::updateScrollBars()
{
    const VLifeGuard guard(this);
    const VScrollViewBars bars = decideBars(*this, *d, d->contentsWidth, d->contentsHeight);
    // Resetting or narrowing a bar moves the contents, and a slot of contentsMoving may delete the view.
    if (!setBarRanges(bars) || !guard)
        return;
    // The viewport must have its new size before slideBack, which compares the contents with the
    // visible extent.
    placeBars(bars);
    if (!slideBack())
        return;
    if (bars.showH)
        d->hbar->show();
    if (bars.showV)
        d->vbar->show();
}

// Hides the bars that are not shown, returning an unneeded one to the origin, and gives the shown ones their
// ranges. False when the view was deleted meanwhile.
bool VScrollView::setBarRanges(const VScrollViewBars& bars)
{
    const VLifeGuard guard(this);
    const auto apply = [&](VScrollBar* bar, bool show, bool needed, int contentsExtent, int viewportExtent) {
        if (!show) {
            // A hidden bar whose contents do not fit keeps its value, so an AlwaysOff view can
            // still be scrolled by code and stays where it is. If everything fits, going to 0
            // moves the contents to the origin through the slide slots.
            if (!needed)
                bar->setValue(0);
            if (guard)
                bar->hide();
        } else if (needed) {
            // With contents of 500 and a viewport of 180 the range is 0 to 320, so the last value
            // shows the end of the contents exactly. The page step is one viewport, and the line
            // step is kept.
            bar->setRange(0, contentsExtent - viewportExtent);
            if (guard)
                bar->setSteps(bar->lineStep(), viewportExtent);
        } else {
            // Shown because of AlwaysOn although everything fits: an empty range leaves nothing to
            // scroll.
            bar->setRange(0, 0);
        }
        return bool(guard);
    };
    // The short circuit matters: after the first bar's signals have deleted the view, the second
    // bar and the private data must not be read.
    return apply(d->hbar, bars.showH, bars.needH, d->contentsWidth, bars.viewportWidth) &&
           apply(d->vbar, bars.showV, bars.needV, d->contentsHeight, bars.viewportHeight);
}

// Places the bars, the corner widget and the viewport, and repaints the frame where it moved.
void VScrollView::placeBars(const VScrollViewBars& bars)
{
    VScrollBar& hbar = *d->hbar;
    VScrollBar& vbar = *d->vbar;
    const int fw = frameWidth();
    const int w = width();
    const int h = height();
    const int hh = hbar.sizeHint().height();
    const int vw = vbar.sizeHint().width();
    // The bar stops short of the vertical bar's column when that column is occupied, by the bar or
    // by a corner widget.
    const int hbarWidth = (bars.showV || d->corner) ? w - vw : w;
    const VRect oldFrame = frameRect();
    const VRect oldContents = contentsRect();
    VRect newFrame;
    if (style().guiStyle() == WindowsStyle) {
        // The frame surrounds the bars as well as the viewport.
        newFrame = rect();
        // In a 200 wide view with frame width 2 and a shown 16 pixel vertical bar, this bar covers
        // 2 to 181 and the vertical one starts at 182, so the two meet inside the frame.
        setHBarGeometry(hbar, fw, h - hh - fw, hbarWidth - 2 * fw, hh);
        const int vbarHeight = d->corner ? h - 2 * fw - hh : (bars.showH ? h - hh : h) - 2 * fw;
        setVBarGeometry(vbar, w - vw - fw, fw, vw, vbarHeight);
        if (d->corner)
            d->corner->setGeometry(w - vw - fw, h - hh - fw, vw, hh);
    } else {
        const int bottom = bars.showH ? h - hh : h;
        // Here the frame surrounds just the viewport and its margins, and the bars stand outside
        // it. The second point is the last pixel inside, hence the subtraction of 1.
        newFrame = VRect(VPoint(0, 0), VPoint(w - 1 - (bars.showV ? vw : 0), bottom - 1));
        setHBarGeometry(hbar, 0, h - hh, hbarWidth, hh);
        setVBarGeometry(vbar, w - vw, 0, vw, d->corner ? h - hh : newFrame.height());
        if (d->corner)
            d->corner->setGeometry(w - vw, h - hh, vw, hh);
    }

    d->viewport->setGeometry(fw + d->leftMargin, fw + d->topMargin, bars.viewportWidth, bars.viewportHeight);

    if (!(newFrame == oldFrame)) {
        setFrameRect(newFrame);
        const VRect newContents = contentsRect();
        // Repaints the old frame's border and the whole new frame area, less the interior that
        // both have in common, so an unchanged middle does not flicker.
        VRegion dirty = VRegion(oldFrame).subtract(VRegion(oldContents)).unite(VRegion(newFrame));
        dirty = dirty.subtract(VRegion(oldContents.intersect(newContents)));
        if (!dirty.isEmpty() && isVisible())
            VApplication::postEvent(this, new VPaintEvent(dirty, false));
    }
}

// Contents that now end before the viewport does slide back to fill it. False when the view was deleted meanwhile.
bool VScrollView::slideBack()
{
    const VLifeGuard guard(this);
    // With contents 300 wide, position 250 and a viewport of 100, the contents end 50 pixels too
    // early, and the position becomes 200. Contents narrower than the viewport go to 0.
    if (d->contentsWidth < contentsX() + visibleWidth()) {
        const int x = std::max(0, d->contentsWidth - visibleWidth());
        // The bar is set silently and the contents are moved explicitly below, so there is one
        // move whether or not the bar's value changes.
        d->suppressBarMoves = true;
        d->hbar->setValue(x);
        d->suppressBarMoves = false;
        moveContents(x, contentsY());
        if (!guard)
            return false;
    }
    if (d->contentsHeight < contentsY() + visibleHeight()) {
        const int y = std::max(0, d->contentsHeight - visibleHeight());
        d->suppressBarMoves = true;
        d->vbar->setValue(y);
        d->suppressBarMoves = false;
        moveContents(contentsX(), y);
        if (!guard)
            return false;
    }
    return true;
}

// The frame width is part of the bar decision and of each geometry, so a new frame needs a full
// layout.
void VScrollView::frameChanged() { updateScrollBars(); }

void VScrollView::show()
{
    if (isVisible())
        return;
    // Shown before the layout, because the AutoOne bar decision and the frame repaint both depend
    // on what is visible.
    VFrame::show();
    updateScrollBars();
}

void VScrollView::setEnabled(bool enable) { VFrame::setEnabled(enable); }

void VScrollView::resizeEvent(VResizeEvent* event)
{
    // Updates are off during the layout so that intermediate geometry is not painted. If they were
    // off already, the bars are left as they are until the next updateScrollBars.
    const bool wasUpdating = isUpdatesEnabled();
    setUpdatesEnabled(false);
    VFrame::resizeEvent(event);
    if (wasUpdating)
        updateScrollBars();
    setUpdatesEnabled(wasUpdating);
}

// ---- Moving the contents -----------------------------------------------------------------------------------------

void VScrollView::hslide(int value)
{
    if (!d->suppressBarMoves)
        moveContents(value, contentsY());
}

void VScrollView::vslide(int value)
{
    if (!d->suppressBarMoves)
        moveContents(contentsX(), value);
}

void VScrollView::setContentsPos(int x, int y)
{
    // Only the lower bound is applied here; moveContents limits the position at the far end of the
    // contents.
    x = std::max(x, 0);
    y = std::max(y, 0);
    const VLifeGuard guard(this);
    // The contents move first and the bars follow, so the bars' signals must not move them again.
    d->suppressBarMoves = true;
    moveContents(x, y);
    // The private data went with the view, so the flag and the bars must not be touched.
    if (!guard)
        return;
    d->vbar->setValue(y);
    d->hbar->setValue(x);
    d->suppressBarMoves = false;
}

// Positive distances move the view right and down over the contents.
void VScrollView::scrollBy(int dx, int dy) { setContentsPos(contentsX() + dx, contentsY() + dy); }

// Moves the contents so that (x, y) is at the viewport's top left, as far as the contents reach.
void VScrollView::moveContents(int x, int y)
{
    int ox = -x;
    int oy = -y;
    // With 300 pixels of contents, a viewport of 100 and x 250, the offset is cut from -250 to
    // -200. Contents smaller than the viewport give 0.
    if (visibleWidth() - ox > d->contentsWidth)
        ox = std::min(0, visibleWidth() - d->contentsWidth);
    if (visibleHeight() - oy > d->contentsHeight)
        oy = std::min(0, visibleHeight() - d->contentsHeight);
    // An unchanged position emits nothing. This also ends the circle of bar, contents and first
    // child, each of which reports its moves to the others.
    if (ox == d->offsetX && oy == d->offsetY)
        return;

    const VLifeGuard guard(this);
    // Emitted before the offsets change: a slot gets the new position as arguments, while
    // contentsX() and contentsY() still return the old one.
    contentsMoving(-ox, -oy);
    if (!guard)
        return;
    // Computed after the signal, so the distance is right even if a slot has scrolled the view
    // itself.
    const int dx = ox - d->offsetX;
    const int dy = oy - d->offsetY;
    d->offsetX = ox;
    d->offsetY = oy;

    VWidget* viewport = d->viewport;
    if (4 * visibleHeight() < 5 * std::abs(dy) || 4 * visibleWidth() < 5 * std::abs(dx)) {
        // A jump of more than four fifths of the view: repainting costs less than moving the pixels.
        if (viewport->isUpdatesEnabled())
            viewport->update();
        // Repainting does not move child widgets, so they are shifted by hand. This includes
        // children of the viewport that have no record and that placeChildren would not reach.
        for (VObject* object : viewport->children()) {
            if (object->isWidgetType()) {
                auto* child = static_cast<VWidget*>(object);
                child->move(child->x() + dx, child->y() + dy);
            }
        }
    } else {
        viewport->scroll(dx, dy);
    }
    // A parked child only moved by the scroll distance; put every recorded child where its position now falls.
    placeChildren();
}

void VScrollView::ensureVisible(int x, int y) { ensureVisible(x, y, DefaultVisibleMargin, DefaultVisibleMargin); }

void VScrollView::ensureVisible(int x, int y, int xmargin, int ymargin)
{
    const int vw = visibleWidth();
    const int vh = visibleHeight();
    const int cw = d->contentsWidth;
    const int ch = d->contentsHeight;
    // One body for both axes: pos is the point, visible the view's extent, extent the contents', offset the
    // negated contents position.
    const auto along = [](int pos, int margin, int visible, int extent, int offset) {
        int m = 0;
        int o = 0;
        if (visible < extent) {
            // A margin above half the view is cut to half of it; otherwise the near and far limits
            // would cross. This is what makes center work.
            m = visible < 2 * margin ? visible / 2 : margin;
            o = offset;
        }
        // For a view of 200 on contents of 500 at offset 0 with margin 50, point 300 lies beyond
        // 150, so the offset becomes 200 - 300 - 50 = -150. The point then stands at 150, 50
        // pixels from the far edge. A point already inside the margins leaves the offset alone.
        if (pos < m - o)
            o = m - pos;
        else if (pos >= visible - o - m)
            o = visible - pos - m;
        // Keeps the result within the contents, even if the point then gets less than its margin.
        // In a view larger than the contents the offset does not go below what the point itself
        // asks for, and moveContents settles the rest.
        if (o >= 1)
            o = 0;
        else if (visible < extent && o < visible - extent)
            o = visible - extent;
        return o;
    };
    const int ox = along(x, xmargin, vw, cw, d->offsetX);
    const int oy = along(y, ymargin, vh, ch, d->offsetY);
    setContentsPos(-ox, -oy);
}

void VScrollView::center(int x, int y) { ensureVisible(x, y, CentringMargin, CentringMargin); }

void VScrollView::center(int x, int y, float xmargin, float ymargin)
{
    // The factor is a share of half the view: for a width of 200, 1.0 gives a margin of 100, which
    // centres the point, 0.5 gives 50 and 0 gives none. Adding 1 before halving rounds to the
    // nearest pixel.
    const int xm = int((visibleWidth() * xmargin + 1.0f) * 0.5f);
    const int ym = int((visibleHeight() * ymargin + 1.0f) * 0.5f);
    ensureVisible(x, y, xm, ym);
}

void VScrollView::resizeContents(int w, int h)
{
    const int oldWidth = d->contentsWidth;
    const int oldHeight = d->contentsHeight;
    d->contentsWidth = w;
    d->contentsHeight = h;
    const VLifeGuard guard(this);
    // Called after the new size is stored and before the strips are computed, because it may slide
    // the contents and change the position they are measured from.
    updateScrollBars();
    if (!guard)
        return;
    // Giving a size before any child is placed settles on Manual, so a later addChild does not let
    // its child dictate the contents size.
    if (d->policy == Default && d->records.empty())
        d->policy = Manual;

    // Repaint the strip that appeared or went, in viewport coordinates and clipped to the viewport.
    const auto strip = [](int oldExtent, int newExtent, int position, int visible, int& lo, int& hi) {
        // When contents grow from 100 to 150 at position 0 in a viewport of 200, the strip runs
        // from 100 to 150. Shrinking back gives the same strip, which then has to be cleared.
        lo = std::min(oldExtent, newExtent) - position;
        hi = std::max(oldExtent, newExtent) - position;
        if (lo >= visible || hi < 0)
            return false;
        lo = std::max(lo, 0);
        hi = std::min(hi, visible);
        return hi > lo;
    };
    int lo = 0;
    int hi = 0;
    if (strip(oldWidth, w, contentsX(), visibleWidth(), lo, hi))
        d->viewport->update(lo, 0, hi - lo, visibleHeight());
    if (strip(oldHeight, h, contentsY(), visibleHeight(), lo, hi))
        d->viewport->update(0, lo, visibleWidth(), hi - lo);
}

// ---- Children ----------------------------------------------------------------------------------------------------

void VScrollView::placeChildren()
{
    const int cx = contentsX();
    const int cy = contentsY();
    const int vw = visibleWidth();
    const int vh = visibleHeight();
    // Moving a child may delete a child, or the view through the first child's contentsMoving, so the records are
    // walked by index and the view is checked after each move.
    const VLifeGuard guard(this);
    for (size_t i = 0; guard && i < d->records.size(); ++i) {
        const VScrollViewChild& record = *d->records[i];
        VWidget* child = record.widget;
        const int x = record.x - cx;
        const int y = record.y - cy;
        // Touching an edge counts as meeting the viewport: a 50 pixel wide child at x -50 is still
        // moved normally, and at -51 it is parked. Because of parking, the record holds a child's
        // true position, not the widget's own x() and y().
        const bool meets = x >= -child->width() && x <= vw && y >= -child->height() && y <= vh;
        if (meets)
            child->move(x, y);
        else
            child->move(vw + ParkingDistance, vh + ParkingDistance);
    }
}

void VScrollView::addChild(VWidget* child, int x, int y)
{
    // A null child is ignored. Otherwise this either updates the position of a child already
    // placed, which is how moveChild works, or takes in a new one.
    if (!child)
        return;
    const VLifeGuard guard(this);
    VScrollViewChild* record = d->recordOf(child);
    // Both tests are needed: a widget that was given another parent may still have a record, and
    // it is then placed anew at the end of the list.
    if (child->parentWidget() == d->viewport && record) {
        if (record->x != x || record->y != y) {
            record->x = x;
            record->y = y;
            placeChildren();
        }
    } else {
        if (d->records.empty() && d->policy == Default) {
            setResizePolicy(AutoOne);
            // Lets routeChildEvent see this child's Resize and Move events, so that the contents
            // follow it.
            child->installEventFilter(this);
        }
        if (child->parentWidget() != d->viewport)
            child->reparent(d->viewport, 0, VPoint(0, 0), false);
        // The old pointer is only tested, not read, as reparenting may have dropped the record;
        // removeRecord does nothing in that case.
        if (record)
            d->removeRecord(child);
        d->records.push_back(std::make_unique<VScrollViewChild>(VScrollViewChild{child, x, y}));
        d->index[child] = d->records.back().get();
        placeChildren();
    }

    if (guard && d->policy == AutoOne && d->firstRecord()) {
        VWidget* first = d->firstRecord()->widget;
        const VSize hint = first->sizeHint();
        // A negative hint means that the widget has no preferred size, so it keeps the one it has.
        if (hint.width() >= 0 && hint.height() >= 0)
            first->resize(hint);
        // Resizing may run slots that delete the view or remove the child, so both are checked
        // again before the child's size is read.
        if (guard && d->firstRecord() && d->firstRecord()->widget == first)
            resizeContents(first->width(), first->height());
    }
}

void VScrollView::moveChild(VWidget* child, int x, int y) { addChild(child, x, y); }

// ---- Sizes -------------------------------------------------------------------------------------------------------

VSize VScrollView::sizeHint() const
{
    constPolish();
    const int fw2 = 2 * frameWidth();
    VSize base(d->contentsWidth, d->contentsHeight);
    if (d->policy == AutoOne && d->firstRecord()) {
        VWidget* first = d->firstRecord()->widget;
        const VSize hint = first->sizeHint();
        // Without a usable hint the child's present size is taken. Under the other policies the
        // stored contents size counts.
        base = (hint.width() >= 0 && hint.height() >= 0) ? hint : first->size();
    }
    return VSize(base.width() + fw2, base.height() + fw2);
}

VSize VScrollView::minimumSizeHint() const
{
    // Independent of the contents: with a frame width of 2 the result is 104 by 104.
    const int extent = MinimumVisibleExtent + 2 * frameWidth();
    return VSize(extent, extent);
}

VSizePolicy VScrollView::sizePolicy() const { return VSizePolicy(VSizePolicy::Expanding, VSizePolicy::Expanding); }

// ---- Event routing -----------------------------------------------------------------------------------------------

bool VScrollView::eventFilter(VObject* watched, VEvent* event)
{
    if (watched == d->viewport) {
        const VLifeGuard guard(this);
        routeViewportEvent(event);
        // Returning true stops the event, since the viewport may have been deleted together with
        // the view.
        if (!guard)
            return true;
        // The viewport's own handler would ignore a wheel turn that the contents took, sending it on to the view,
        // which would offer it to the contents again. The view is the next to see a wheel the contents refused.
        if (event->type() == VEvent::Wheel) {
            d->wheelRefusedByContents = !static_cast<VWheelEvent*>(event)->isAccepted();
            return !d->wheelRefusedByContents;
        }
    } else if (d->recordOf(watched))
        routeChildEvent(static_cast<VWidget*>(watched), event);
    // Apart from accepted wheel turns the filter only watches, and the watched widget handles its
    // event as usual.
    return false;
}

void VScrollView::routeViewportEvent(VEvent* event)
{
    switch (event->type()) {
    case VEvent::MouseButtonPress:
        viewportMousePressEvent(static_cast<VMouseEvent*>(event));
        break;
    case VEvent::MouseButtonRelease:
        viewportMouseReleaseEvent(static_cast<VMouseEvent*>(event));
        break;
    case VEvent::MouseButtonDblClick:
        viewportMouseDoubleClickEvent(static_cast<VMouseEvent*>(event));
        break;
    case VEvent::MouseMove:
        viewportMouseMoveEvent(static_cast<VMouseEvent*>(event));
        break;
    case VEvent::Paint:
        viewportPaintEvent(static_cast<VPaintEvent*>(event));
        break;
    case VEvent::Resize:
        viewportResizeEvent(static_cast<VResizeEvent*>(event));
        break;
    case VEvent::Wheel:
        viewportWheelEvent(static_cast<VWheelEvent*>(event));
        break;
    case VEvent::DragEnter:
        viewportDragEnterEvent(static_cast<VDragEnterEvent*>(event));
        break;
    case VEvent::DragMove: {
        auto* move = static_cast<VDragMoveEvent*>(event);
        // A drag move near an edge starts the timer, and further moves there find it running. The
        // contents handler is called afterwards, so its own answer to the move comes last.
        if (d->dragAutoScroll) {
            const VPoint p = move->pos();
            const bool inside = p.x() >= AutoScrollMargin && p.y() >= AutoScrollMargin &&
                                p.x() <= visibleWidth() - AutoScrollMargin - 1 &&
                                p.y() <= visibleHeight() - AutoScrollMargin - 1;
            if (!inside) {
                startDragAutoScroll();
                // An empty answer rectangle keeps the moves coming while the pointer rests.
                move->accept(VRect(0, 0, -1, -1));
            }
        }
        viewportDragMoveEvent(move);
        break;
    }
    case VEvent::DragLeave:
        stopDragAutoScroll();
        viewportDragLeaveEvent(static_cast<VDragLeaveEvent*>(event));
        break;
    case VEvent::Drop:
        stopDragAutoScroll();
        viewportDropEvent(static_cast<VDropEvent*>(event));
        break;
    case VEvent::ChildRemoved: {
        const VObject* child = static_cast<VChildEvent*>(event)->child();
        // The child may already be partly destroyed, so its pointer is used as a lookup key and
        // nothing more.
        d->removeRecord(child);
        break;
    }
    case VEvent::LayoutHint:
        // The first child's layout wants another size. Once its Resize event reaches
        // routeChildEvent, the contents size follows.
        if (d->policy == AutoOne && d->firstRecord()) {
            VWidget* first = d->firstRecord()->widget;
            const VSize hint = first->sizeHint();
            if (hint.width() >= 0 && hint.height() >= 0)
                first->resize(hint);
        }
        break;
    default:
        break;
    }
}

void VScrollView::routeChildEvent(VWidget* child, VEvent* event)
{
    // Only the first child under AutoOne stands for the whole contents; the events of other
    // children have no effect here.
    if (d->policy != AutoOne || !d->firstRecord() || d->firstRecord()->widget != child)
        return;
    // A size change becomes the contents size. A child that moves itself to x -30 asks for
    // contents position 30, so a widget that scrolls by moving itself keeps the bars in step.
    if (event->type() == VEvent::Resize)
        resizeContents(child->width(), child->height());
    else if (event->type() == VEvent::Move)
        setContentsPos(-child->x(), -child->y());
}

void VScrollView::contentsMousePressEvent(VMouseEvent*) {}

void VScrollView::contentsMouseReleaseEvent(VMouseEvent*) {}

void VScrollView::contentsMouseDoubleClickEvent(VMouseEvent*) {}

void VScrollView::contentsMouseMoveEvent(VMouseEvent*) {}

void VScrollView::contentsDragEnterEvent(VDragEnterEvent*) {}

void VScrollView::contentsDragMoveEvent(VDragMoveEvent*) {}

void VScrollView::contentsDragLeaveEvent(VDragLeaveEvent*) {}

void VScrollView::contentsDropEvent(VDropEvent*) {}

// Refused by default, which lets wheelEvent pass the turn to the vertical bar. An override that
// uses the turn has to leave the event accepted.
void VScrollView::contentsWheelEvent(VWheelEvent* event) { event->ignore(); }

void VScrollView::viewportResizeEvent(VResizeEvent*) {}

void VScrollView::viewportMousePressEvent(VMouseEvent* event)
{
    // A copy carries the position in contents coordinates, so the original event stays as it was
    // for the viewport's own handler.
    VMouseEvent contents(event->type(), viewportToContents(event->pos()), event->button(), event->state());
    contentsMousePressEvent(&contents);
}

void VScrollView::viewportMouseReleaseEvent(VMouseEvent* event)
{
    VMouseEvent contents(event->type(), viewportToContents(event->pos()), event->button(), event->state());
    contentsMouseReleaseEvent(&contents);
}

void VScrollView::viewportMouseDoubleClickEvent(VMouseEvent* event)
{
    VMouseEvent contents(event->type(), viewportToContents(event->pos()), event->button(), event->state());
    contentsMouseDoubleClickEvent(&contents);
}

void VScrollView::viewportMouseMoveEvent(VMouseEvent* event)
{
    VMouseEvent contents(event->type(), viewportToContents(event->pos()), event->button(), event->state());
    contentsMouseMoveEvent(&contents);
}

void VScrollView::viewportDragEnterEvent(VDragEnterEvent* event)
{
    // The event itself is shifted rather than copied, so that the handler's answer is recorded
    // where the drag's sender reads it. The viewport position is put back afterwards.
    const VPoint at = event->pos();
    event->setPoint(viewportToContents(at));
    contentsDragEnterEvent(event);
    event->setPoint(at);
}

void VScrollView::viewportDragMoveEvent(VDragMoveEvent* event)
{
    const VPoint at = event->pos();
    event->setPoint(viewportToContents(at));
    contentsDragMoveEvent(event);
    event->setPoint(at);
}

void VScrollView::viewportDragLeaveEvent(VDragLeaveEvent* event) { contentsDragLeaveEvent(event); }

void VScrollView::viewportDropEvent(VDropEvent* event)
{
    const VPoint at = event->pos();
    event->setPoint(viewportToContents(at));
    contentsDropEvent(event);
    event->setPoint(at);
}

void VScrollView::viewportWheelEvent(VWheelEvent* event)
{
    VWheelEvent contents(viewportToContents(event->pos()), event->delta(), event->state());
    contentsWheelEvent(&contents);
    // The contents answered on the copy, so the answer is transferred to the event that
    // eventFilter and wheelEvent examine.
    if (contents.isAccepted())
        event->accept();
    else
        event->ignore();
}

void VScrollView::wheelEvent(VWheelEvent* event)
{
    // A turn that the contents have just refused on the viewport is not offered to them again. One
    // that arrives at the view directly, for example over the frame, is offered first, with its
    // position mapped to the viewport.
    bool refused = d->wheelRefusedByContents;
    d->wheelRefusedByContents = false;
    if (!refused) {
        VWheelEvent onViewport(d->viewport->mapFromGlobal(event->globalPos()), event->delta(), event->state());
        viewportWheelEvent(&onViewport);
        refused = !onViewport.isAccepted();
    }
    if (refused && velto_app)
        velto_app->notify(d->vbar, event);
}

// ---- Painting ----------------------------------------------------------------------------------------------------

void VScrollView::viewportPaintEvent(VPaintEvent* event)
{
    VPainter p(d->viewport);
    const VRect r = event->rect().intersect(d->viewport->rect());
    // Passes the scroll offset and then the damaged rectangle in contents coordinates.
    drawContentsOffset(&p, contentsX(), contentsY(), contentsX() + r.x(), contentsY() + r.y(), r.width(), r.height());
}

void VScrollView::drawContentsOffset(VPainter* p, int ox, int oy, int cx, int cy, int cw, int ch)
{
    // After the shift, drawContents can draw at contents coordinates: at position 30, contents x
    // 100 lands on viewport x 70.
    p->translate(-ox, -oy);
    drawContents(p, cx, cy, cw, ch);
}

void VScrollView::drawContents(VPainter*, int, int, int, int) {}

// ---- Drag auto-scroll --------------------------------------------------------------------------------------------

void VScrollView::startDragAutoScroll()
{
    // Drag moves keep calling this, and restarting would reset the speed each time.
    if (d->autoScrollTimer->isActive())
        return;
    d->autoScrollInterval = AutoScrollStartMs;
    d->autoScrollCountdown = AutoScrollTicksPerSpeedUp;
    d->autoScrollTimer->start(d->autoScrollInterval, false);
}

void VScrollView::stopDragAutoScroll() { d->autoScrollTimer->stop(); }

void VScrollView::doDragAutoScroll()
{
    // Read from the cursor, as a timer tick brings no drag event with a position.
    const VPoint p = d->viewport->mapFromGlobal(VCursor::pos());
    // Shortens the interval by one millisecond until it reaches 0, where it stays.
    if (d->autoScrollCountdown-- <= 0 && d->autoScrollInterval) {
        d->autoScrollCountdown = AutoScrollTicksPerSpeedUp;
        --d->autoScrollInterval;
        d->autoScrollTimer->start(d->autoScrollInterval, false);
    }
    // Scrolling gets both more frequent and longer: at 30 and 29 ms the step is 1 pixel, at 20 ms
    // it is 10, and at 0 it is 30, the largest.
    const int step = std::max(AutoScrollStartMs - d->autoScrollInterval, 1);
    int dx = 0;
    int dy = 0;
    if (p.x() < AutoScrollMargin)
        dx = -step;
    else if (p.x() > visibleWidth() - AutoScrollMargin)
        dx = step;
    if (p.y() < AutoScrollMargin)
        dy = -step;
    else if (p.y() > visibleHeight() - AutoScrollMargin)
        dy = step;
    // Once the pointer is away from the edges the timer stops, and the next approach begins slowly
    // again.
    if (dx || dy)
        scrollBy(dx, dy);
    else
        stopDragAutoScroll();
}

// ---- Focus -------------------------------------------------------------------------------------------------------

bool VScrollView::focusNextPrevChild(bool next)
{
    VFocusData* chain = focusData();
    const VWidget* current = chain->it.current();
    // The chain is copied and searched by index, so the focus data's own iterator stays where it
    // is.
    std::vector<VWidget*> order;
    for (VWidgetListIterator it(chain->focusWidgets); it.current(); ++it)
        order.push_back(it.current());
    const int count = int(order.size());
    const auto here = std::find(order.begin(), order.end(), current);
    // If the current widget is not in the chain, the start lies just outside it, so the first step
    // reaches the first entry going forward or the last one going back.
    const int start = here == order.end() ? (next ? -1 : count) : int(here - order.begin());
    VWidget* found = nullptr;
    for (int step = 1; step <= count && !found; ++step) {
        // Wraps at both ends: with 5 widgets, one step back from 0 gives -1, which becomes 4. An
        // empty chain does not enter the loop, so there is no division by zero.
        const int at = ((start + (next ? step : -step)) % count + count) % count;
        VWidget* w = order[size_t(at)];
        // A widget with a focus proxy is skipped, as are hidden and disabled ones. The last step
        // can come back to the current widget, which is excluded too.
        if (w != current && (w->focusPolicy() & TabFocus) && w->isEnabled() && !w->focusProxy() && w->isVisible())
            found = w;
    }
    if (!found)
        return VFrame::focusNextPrevChild(next);

    // A widget inside a placed child is scrolled into view first.
    VPoint offset(0, 0);
    // Climbs from the widget to the placed child that contains it, adding up positions on the way.
    // A widget outside the viewport finds no record and is focused without scrolling.
    for (VWidget* w = found; w && w != this; w = w->parentWidget()) {
        if (const VScrollViewChild* record = d->recordOf(w); record && w->parentWidget() == d->viewport) {
            // Uses the record's position, because a parked child's own coordinates are far off.
            // For a child at (0, 500) with an 80 by 20 field at (10, 40), the centre is (50, 550);
            // margins of half the field's size bring all of it into view if it fits.
            const int cx = record->x + offset.x() + found->width() / 2;
            const int cy = record->y + offset.y() + found->height() / 2;
            ensureVisible(cx, cy, found->width() / 2, found->height() / 2);
            break;
        }
        offset = VPoint(offset.x() + w->x(), offset.y() + w->y());
    }
    found->setFocus();
    return true;
}

// clang-format off
V_META_OBJECT(VScrollView,
    V_PROPERTY(ResizePolicy, resizePolicy, resizePolicy, setResizePolicy),
    V_PROPERTY(ScrollBarMode, vScrollBarMode, vScrollBarMode, setVScrollBarMode),
    V_PROPERTY(ScrollBarMode, hScrollBarMode, hScrollBarMode, setHScrollBarMode),
    V_PROPERTY(int, visibleWidth, visibleWidth),
    V_PROPERTY(int, visibleHeight, visibleHeight),
    V_PROPERTY(int, contentsWidth, contentsWidth),
    V_PROPERTY(int, contentsHeight, contentsHeight),
    V_PROPERTY(int, contentsX, contentsX),
    V_PROPERTY(int, contentsY, contentsY),
    V_PROPERTY(bool, dragAutoScroll, dragAutoScroll, setDragAutoScroll),
    V_SLOT(resizeContents, (int, int)),
    V_SLOT(scrollBy, (int, int)),
    V_SLOT(setContentsPos, (int, int)),
    V_SLOT(ensureVisible, (int, int)),
    V_SLOT(ensureVisible, (int, int, int, int)),
    V_SLOT(center, (int, int)),
    V_SLOT(center, (int, int, float, float)),
    V_SLOT(updateScrollBars, ()),
    V_SLOT(setEnabled, (bool)),
    V_SLOT(hslide, (int)),
    V_SLOT(vslide, (int)),
    V_SLOT(doDragAutoScroll, ()),
    V_SLOT(startDragAutoScroll, ()),
    V_SLOT(stopDragAutoScroll, ()),
    V_SIGNAL(contentsMoving, (int, int)),
    V_ENUM(ResizePolicy, Default, Manual, AutoOne),
    V_ENUM(ScrollBarMode, Auto, AlwaysOff, AlwaysOn))
// clang-format on
