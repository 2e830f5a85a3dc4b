/*
 * Lays out child widgets in a row or column with draggable bars between them. One list holds panes
 * and bars alternately, and a bar's id is its index in that list, so insertions at the front and
 * removals renumber the bars. recalc shows or hides bars and sets the splitter's size limits,
 * doResize shares out the space, and a drag goes from the bar to moveSplitter, which places
 * entries outward from that bar. Adding a pane or moving a bar records pane sizes; doResize reads
 * them but leaves them alone.
 */
#include <vapplication.h>
#include <vcursor.h>
#include <vevent.h>
#include <vgeomcalc.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vsizepolicy.h>
#include <vstyle.h>

#include "vsplitter_p.h"

#include <algorithm>

namespace {

constexpr int RubberbandBreadth = 6;
const VColor rubberbandColor(160, 160, 164);

// Where the last press fell on its bar, and where the drag outline is drawn (-1: nowhere).
int barPressOffset = 0;
int lastRubberband = -1;

// Asks for an explicit hide, not for visibility: before the splitter is shown its panes are not
// visible either, yet they need their space.
bool isHidden(const VWidget* w) { return w->testWState(VWidget::StateExplicitlyHidden); }

bool hasNegative(const VSize& s) { return s.width() < 0 || s.height() < 0; }

} // namespace

// ---- The bar ----

VSplitterBar::VSplitterBar(Orientation orientation, VSplitter* parent, const char* name)
    : VWidget(parent, name)
    , m_splitter(parent)
{
    setOrientation(orientation);
}

void VSplitterBar::setOrientation(int orientation)
{
    m_orientation = orientation;
    setCursor(orientation == Horizontal ? splitVCursor : splitHCursor);
}

VSize VSplitterBar::sizeHint() const
{
    const int sw = style().splitterWidth();
    return VSize(sw, sw);
}

VSizePolicy VSplitterBar::sizePolicy() const
{
    if (m_orientation == Vertical)
        return VSizePolicy(VSizePolicy::Minimum, VSizePolicy::Fixed);
    return VSizePolicy(VSizePolicy::Fixed, VSizePolicy::Minimum);
}

// Gives the bar's new near edge in the splitter's coordinates; the bar's own would shift as it
// moves. Pressed 2 pixels into the bar, a pointer at 150 means 148.
int VSplitterBar::dragPosition(const VMouseEvent* event) const
{
    const VPoint p = m_splitter->mapFromGlobal(mapToGlobal(event->pos()));
    return p.along(Orientation(m_orientation)) - barPressOffset;
}

void VSplitterBar::mousePressEvent(VMouseEvent* event)
{
    if (event->button() == LeftButton)
        barPressOffset = event->pos().along(Orientation(m_orientation));
}

void VSplitterBar::mouseMoveEvent(VMouseEvent* event)
{
    if (!(event->state() & LeftButton))
        return;
    int p = dragPosition(event);
    if (m_splitter->opaqueResize()) {
        m_splitter->moveSplitter(p, m_id);
        return;
    }
    int min, max;
    // moveSplitter limits the position by itself; the outline is drawn without it and needs the
    // limits here.
    m_splitter->getRange(m_id, &min, &max);
    p = std::max(min, std::min(p, max));
    m_splitter->setRubberband(p);
}

void VSplitterBar::mouseReleaseEvent(VMouseEvent* event)
{
    if (event->button() != LeftButton || m_splitter->opaqueResize())
        return;
    const int p = dragPosition(event);
    // The outline goes first: it is erased by drawing it again over the same pixels, which must
    // not have changed meanwhile.
    m_splitter->setRubberband(-1);
    m_splitter->moveSplitter(p, m_id);
}

void VSplitterBar::paintEvent(VPaintEvent*)
{
    VPainter p(this);
    m_splitter->drawSplitter(&p, 0, 0, width(), height());
}

// ---- The splitter ----

VSplitter::VSplitter(VWidget* parent, const char* name)
    : VFrame(parent, name, FlagPaintWholeWindow)
    , d(std::make_unique<Private>())
{}

// The panes and bars die as children; only the list goes here.
VSplitter::~VSplitter() = default;

// The minimum size, each unset component taken from the minimum size hint.
static VSize minimumExtentSize(const VWidget* w)
{
    // Zero or less counts as unset. The final clamp turns a hint of -1 into 0, so callers can add
    // the results up.
    VSize s = w->minimumSize();
    const VSize hint = w->minimumSizeHint();
    if (s.width() <= 0)
        s.setWidth(hint.width());
    if (s.height() <= 0)
        s.setHeight(hint.height());
    return VSize(std::max(0, s.width()), std::max(0, s.height()));
}

int VSplitter::minimumExtent(const VWidget* widget) const { return minimumExtentSize(widget).along(m_orientation); }

int VSplitter::maximumExtent(const VWidget* widget) const { return widget->maximumSize().along(m_orientation); }

void VSplitter::setOrientation(Orientation orientation)
{
    if (m_orientation == orientation)
        return;
    m_orientation = orientation;
    for (Entry& e : d->list) {
        if (e.isBar)
            static_cast<VSplitterBar*>(e.widget)->setOrientation(orientation);
    }
    recalc(isVisible());
}

void VSplitter::setResizeMode(VWidget* widget, ResizeMode mode)
{
    if (!widget)
        return;
    // A child just created may still wait for its ChildInserted event. Delivering it now lists the
    // child in its proper place; otherwise it would be taken for an unlisted widget and put in
    // front.
    VApplication::sendPostedEvents(this, VEvent::ChildInserted);
    for (Entry& e : d->list) {
        if (e.widget == widget) {
            e.mode = mode;
            return;
        }
    }
    addWidget(widget, true);
    d->list.front().mode = mode;
    // No child-removed event comes for a widget of another parent: its entry must go when it dies.
    if (widget->parent() != this)
        connect(widget, SIGNAL(destroyed()), this, SLOT(paneDestroyed()));
}

void VSplitter::paneDestroyed() { removeEntryOf(sender()); }

bool VSplitter::opaqueResize() const { return d->opaque; }

void VSplitter::setOpaqueResize(bool on) { d->opaque = on; }

void VSplitter::addWidget(VWidget* widget, bool first)
{
    VSplitterBar* bar = nullptr;
    if (!d->list.empty()) {
        bar = new VSplitterBar(m_orientation, this);
        // The index the bar gets when appended; an insertion in front is renumbered below.
        bar->setId(int(d->list.size()));
    }
    // The starting length is the pane's present size if the splitter has been sized explicitly or
    // the pane has no valid hint, else the hint. In the stretch mode set here it later serves as
    // the stretch factor.
    const bool fromSize = testWState(StateExplicitSize) || hasNegative(widget->sizeHint());
    const Entry pane{ResizeStretch, (fromSize ? widget->size() : widget->sizeHint()).along(m_orientation), false,
                     widget};
    if (first) {
        // Both go in at the front, bar before pane, so the order becomes new pane, bar, old
        // entries.
        if (bar)
            d->list.insert(d->list.begin(), Entry{ResizeKeepSize, bar->sizeHint().along(m_orientation), true, bar});
        d->list.insert(d->list.begin(), pane);
        renumberBars();
    } else {
        if (bar)
            d->list.push_back(Entry{ResizeKeepSize, bar->sizeHint().along(m_orientation), true, bar});
        d->list.push_back(pane);
    }
    if (bar && isVisible())
        bar->show();
}

void VSplitter::renumberBars()
{
    for (std::size_t i = 0; i < d->list.size(); ++i) {
        if (d->list[i].isBar)
            static_cast<VSplitterBar*>(d->list[i].widget)->setId(int(i));
    }
}

// \a child may be half destroyed: only its address is compared.
void VSplitter::removeEntryOf(VObject* child)
{
    auto& list = d->list;
    const auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.widget == child; });
    if (it == list.end())
        return;
    // Example: from pane, bar, pane, bar, pane, removing index 2 leaves two bars side by side at 1
    // and 2, and the one at 1 goes too. Removing index 0 leaves a bar at 0, and that one goes.
    const std::size_t index = std::size_t(it - list.begin());
    list.erase(it);
    // With it goes one bar: the one after the first pane, else the one before.
    const std::size_t neighbour = index == 0 ? 0 : index - 1;
    VWidget* bar = nullptr;
    if (neighbour < list.size() && list[neighbour].isBar) {
        bar = list[neighbour].widget;
        list.erase(list.begin() + std::ptrdiff_t(neighbour));
    }
    // The list is in order before the delete below, which calls this method again.
    renumberBars();
    // Deleting the bar comes back here with an address no longer listed.
    delete bar;
    doResize();
}

void VSplitter::childEvent(VChildEvent* event)
{
    if (event->inserted()) {
        VObject* child = event->child();
        // The event can be delivered late, so the child may have moved to another parent since.
        if (child->isWidgetType() && child->parent() == this) {
            VWidget* widget = static_cast<VWidget*>(child);
            // Bars, and widgets given to setResizeMode, are in the list before their event arrives
            // and must not be added twice.
            const bool listed =
                std::any_of(d->list.begin(), d->list.end(), [&](const Entry& e) { return e.widget == widget; });
            // Dialogs and popups made with the splitter as parent are windows of their own, not panes.
            if (!listed && !widget->isTopLevel()) {
                addWidget(widget, false);
                recalc(isVisible());
            }
        }
    } else if (event->removed()) {
        removeEntryOf(event->child());
    }
    VFrame::childEvent(event);
}

bool VSplitter::event(VEvent* event)
{
    // Only the first show works the layout out; later ones keep it.
    if (event->type() == VEvent::LayoutHint || (event->type() == VEvent::Show && d->firstShow)) {
        recalc(isVisible());
        if (event->type() == VEvent::Show)
            d->firstShow = false;
    }
    return VFrame::event(event);
}

void VSplitter::recalc(bool update)
{
    // The bar before a pane shows only when that pane shows and some pane before it does.
    bool paneBefore = false;
    // Example: with the first of three panes hidden, the bar before the second is hidden and the
    // one before the third shows. This runs first because the sums below count only bars that are
    // not hidden.
    for (std::size_t i = 0; i < d->list.size(); ++i) {
        const Entry& e = d->list[i];
        if (e.isBar)
            continue;
        const bool shown = !isHidden(e.widget);
        if (i > 0 && d->list[i - 1].isBar) {
            VWidget* bar = d->list[i - 1].widget;
            if (paneBefore && shown)
                bar->show();
            else
                bar->hide();
        }
        paneBefore = paneBefore || shown;
    }

    const int frame = 2 * frameWidth();
    int minLength = frame, maxLength = frame, minBreadth = frame, maxBreadth = VSize::NoLimit;
    bool any = false;
    for (const Entry& e : d->list) {
        if (isHidden(e.widget))
            continue;
        any = true;
        if (e.isBar) {
            minLength += e.size;
            maxLength += e.size;
            continue;
        }
        const VSize minimum = minimumExtentSize(e.widget);
        const VSize maximum = e.widget->maximumSize();
        minLength += minimum.along(m_orientation);
        maxLength += maximum.along(m_orientation);
        minBreadth = std::max(minBreadth, minimum.across(m_orientation));
        if (maximum.across(m_orientation) > 0)
            maxBreadth = std::min(maxBreadth, maximum.across(m_orientation));
    }
    if (!any) {
        maxLength = 0;
        maxBreadth = 0;
    }
    // Several unlimited panes add up to more than NoLimit, and a minimum breadth wins over a
    // smaller maximum.
    maxLength = std::min(maxLength, VSize::NoLimit);
    maxBreadth = std::max(maxBreadth, minBreadth);
    setMaximumSize(VSize::fromAxes(m_orientation, maxLength, maxBreadth));
    setMinimumSize(VSize::fromAxes(m_orientation, minLength, minBreadth));
    if (update)
        doResize();
}

// Describes each entry to vGeomCalc and places the results. Recorded sizes are not updated, so a
// pane squeezed in a small window gets its old share back when the window grows.
void VSplitter::doResize()
{
    const VRect r = contentsRect();
    const int n = int(d->list.size());
    VArray<VLayoutStruct> chain(n);
    for (int i = 0; i < n; ++i) {
        const Entry& e = d->list[std::size_t(i)];
        VLayoutStruct& s = chain[i];
        s.init();
        // A hidden entry keeps its slot with a maximum of 0, so indexes in chain and list stay
        // equal.
        if (isHidden(e.widget)) {
            s.maximumSize = 0;
            continue;
        }
        s.empty = false;
        if (e.isBar) {
            s.sizeHint = s.minimumSize = s.maximumSize = e.size;
            continue;
        }
        s.maximumSize = maximumExtent(e.widget);
        switch (e.mode) {
        case ResizeKeepSize:
            s.minimumSize = minimumExtent(e.widget);
            s.sizeHint = e.size;
            break;
        case ResizeFollowHint:
            s.sizeHint = s.minimumSize = e.widget->sizeHint().along(m_orientation);
            break;
        default:
            // The recorded size is the stretch factor: panes of 100 and 300 ask for space at 1 to
            // 3, starting from their minimums.
            s.stretch = e.size;
            s.sizeHint = s.minimumSize = minimumExtent(e.widget);
            break;
        }
    }
    vGeomCalc(chain, 0, n, r.topLeft().along(m_orientation), r.size().along(m_orientation), 0);
    for (int i = 0; i < n; ++i)
        place(d->list[std::size_t(i)], chain[i].pos, chain[i].size);
}

void VSplitter::place(Entry& entry, int position, int extent)
{
    const VRect r = contentsRect();
    const VRect g = VRect::fromAxes(m_orientation, position, r.topLeft().across(m_orientation), extent,
                                    r.size().across(m_orientation));
    // The four-number form, which push buttons override alone.
    entry.widget->setGeometry(g.x(), g.y(), g.width(), g.height());
}

void VSplitter::resizeEvent(VResizeEvent* event)
{
    VFrame::resizeEvent(event);
    doResize();
}

// Moves bar id and fits its neighbours to it. Example: pane 0 to 99, bar 100 to 104, pane 105 to
// 299. Moving to 80 puts the bar at 80 to 84, stretches the last pane to 85 to 299, then cuts the
// first to 0 to 79.
void VSplitter::moveSplitter(int position, int id)
{
    if (id < 0 || id >= int(d->list.size()))
        return;
    int min, max;
    getRange(id, &min, &max);
    // min is applied last and so wins if the two limits cross.
    position = std::max(min, std::min(position, max));
    const bool upLeft = position < d->list[std::size_t(id)].widget->pos().along(m_orientation);
    placeForwards(position, id, upLeft);
    placeBackwards(position - 1, id - 1, upLeft);
    // Recording the dragged sizes makes the next doResize work from them.
    for (Entry& e : d->list) {
        if (!e.isBar)
            e.size = e.widget->size().along(m_orientation);
    }
}

// Places the entries from \a id on, starting at \a position; each pane keeps its far edge.
void VSplitter::placeForwards(int position, int id, bool upLeft)
{
    for (; id < int(d->list.size()); ++id) {
        Entry& e = d->list[std::size_t(id)];
        if (isHidden(e.widget))
            continue;
        const int start = e.widget->pos().along(m_orientation);
        // An entry already in place means that the rest can stay.
        if (start == position)
            return;
        if (e.isBar) {
            // Moving down or right, the panes after the bar make room before the bar moves over them.
            if (upLeft) {
                place(e, position, e.size);
                position += e.size;
                continue;
            }
            placeForwards(position + e.size, id + 1, upLeft);
            place(e, position, e.size);
            return;
        }
        // Example: a pane from 105 to 299 with a minimum of 50, started at 280, would get 20
        // pixels; it gets 50, and the next entry is pushed to 330.
        const int farEdge = start + e.widget->size().along(m_orientation) - 1;
        const int extent = std::max(std::min(farEdge - position + 1, maximumExtent(e.widget)), minimumExtent(e.widget));
        place(e, position, extent);
        position += extent;
    }
}

// Places the entries from \a id back, ending at pixel \a position; each pane keeps its near edge.
void VSplitter::placeBackwards(int position, int id, bool upLeft)
{
    for (; id >= 0; --id) {
        Entry& e = d->list[std::size_t(id)];
        if (isHidden(e.widget))
            continue;
        if (e.isBar) {
            // Moving up or left, the panes before the bar make room after the bar has moved over them.
            if (upLeft) {
                place(e, position - e.size + 1, e.size);
                position -= e.size;
                continue;
            }
            placeBackwards(position - e.size, id - 1, upLeft);
            place(e, position - e.size + 1, e.size);
            return;
        }
        const int nearEdge = e.widget->pos().along(m_orientation);
        const int extent =
            std::max(std::min(position - nearEdge + 1, maximumExtent(e.widget)), minimumExtent(e.widget));
        const int start = position - extent + 1;
        place(e, start, extent);
        // The near edge did not move, so everything before it can stay.
        if (start == nearEdge)
            return;
        position = start - 1;
    }
}

// Finds how far bar id may go: what lies before it needs room for its minimums and cannot exceed
// its maximums, and likewise after it, where the bar itself counts. Example: a space of 305 from
// 0, minimums of 50 before and 60 after, a bar of 5 and no tight maximums give 50 to 240. Either
// pointer may be null.
void VSplitter::getRange(int id, int* min, int* max)
{
    const VRect r = contentsRect();
    const int start = r.topLeft().along(m_orientation);
    const int space = r.size().along(m_orientation);
    int minBefore = 0, maxBefore = 0, minAfter = 0, maxAfter = 0;
    for (int i = 0; i < int(d->list.size()); ++i) {
        const Entry& e = d->list[std::size_t(i)];
        const int least = e.isBar ? e.size : minimumExtent(e.widget);
        const int most = e.isBar ? e.size : maximumExtent(e.widget);
        (i < id ? minBefore : minAfter) += least;
        (i < id ? maxBefore : maxAfter) += most;
    }
    if (min)
        *min = start + std::max(minBefore, space - maxAfter);
    if (max)
        *max = start + std::min(maxBefore, space - minAfter);
}

void VSplitter::drawSplitter(VPainter* p, int x, int y, int w, int h)
{
    style().drawSplitter(p, x, y, w, h, colorGroup(), m_orientation);
}

// Moves the drag outline, or removes it for -1. XOR drawing restores the pixels when repeated, so
// the last position is remembered and drawn again to erase it.
void VSplitter::setRubberband(int position)
{
    VPainter p(this);
    p.setPen(rubberbandColor);
    p.setBrush(rubberbandColor);
    p.setRasterOp(XorROP);
    const VRect r = contentsRect();
    // Centres the outline on the bar: it starts 2 pixels in for a bar of 10.
    const int offset = style().splitterWidth() / 2 - RubberbandBreadth / 2;
    const auto band = [&](int at) {
        p.drawRect(VRect::fromAxes(m_orientation, offset + at, r.topLeft().across(m_orientation), RubberbandBreadth,
                                   r.size().across(m_orientation)));
    };
    if (lastRubberband >= 0)
        band(lastRubberband);
    if (position >= 0)
        band(position);
    lastRubberband = position;
}

void VSplitter::styleChange(VStyle& oldStyle)
{
    for (Entry& e : d->list) {
        if (e.isBar)
            e.size = style().splitterWidth();
    }
    doResize();
    VFrame::styleChange(oldStyle);
}

VSize VSplitter::sizeHint() const
{
    constPolish();
    int length = 0, breadth = 0;
    for (const Entry& e : d->list) {
        if (isHidden(e.widget))
            continue;
        const VSize s = e.widget->sizeHint();
        if (hasNegative(s))
            continue;
        length += s.along(m_orientation);
        breadth = std::max(breadth, s.across(m_orientation));
    }
    return VSize::fromAxes(m_orientation, length, breadth);
}

VSize VSplitter::minimumSizeHint() const
{
    constPolish();
    int length = 0, breadth = 0;
    for (const Entry& e : d->list) {
        if (isHidden(e.widget) || hasNegative(e.widget->sizeHint()))
            continue;
        const VSize s = minimumExtentSize(e.widget);
        length += s.along(m_orientation);
        breadth = std::max(breadth, s.across(m_orientation));
    }
    return VSize::fromAxes(m_orientation, length, breadth);
}

VSizePolicy VSplitter::sizePolicy() const { return VSizePolicy(VSizePolicy::Expanding, VSizePolicy::Expanding); }

// clang-format off
V_META_OBJECT(VSplitter,
    V_SLOT(paneDestroyed, ()),
    V_PROPERTY(Orientation, orientation, orientation, setOrientation))
// clang-format on
