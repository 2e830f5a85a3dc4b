/*
 * Turns mouse, focus and key events into changes of the current item, the selection and the open
 * state of rows, and announces them by signals. A press records the pressed row, the anchor, and
 * whether a drag selects or deselects; the move, auto-scroll and release handlers read that state,
 * so they depend on the press having run first. Keys pick a target row and hand it to one common
 * step that moves, selects and scrolls. Slots may delete rows or the whole view, so the guards are
 * asked again after a signal before either is touched.
 */
#include <algorithm>

#include <vapplication.h>
#include <vcursor.h>
#include <vkeycode.h>
#include <vscrollbar.h>

#include "vlistview_p.h"

#include "../../kernel/application/vdeferral_p.h"
#include "../../kernel/object/vsignalblocker_p.h"

namespace {

// A pause longer than this lets typing start a new search, if the longer text finds nothing.
constexpr int TypeAheadPauseMs = 1500;
constexpr int AutoScrollIntervalMs = 100;
// A current item moved by the keyboard or a drag comes into view once the loop has handled the move.
constexpr int VisibleDelayMs = 1;

// The first non-null text of an item's columns: column 0, else the sections in header order.
VString typeAheadText(const VListViewItem* item, const VHeader* header)
{
    // The test is for null, not for empty: an empty but non-null text in column 0 ends the search
    // and is what typing is compared with.
    VString text = item->text(0);
    for (int i = 0; text.isNull() && i < header->count(); ++i)
        text = item->text(header->mapToSection(i));
    return text;
}

} // namespace

// ---- Modes -------------------------------------------------------------------------------------------------------

VListView::SelectionMode VListView::selectionMode() const { return d->mode; }

void VListView::setSelectionMode(SelectionMode mode) { d->mode = mode; }

// NoSelection and Extended count as multi selection too, since only Single is excluded.
bool VListView::isMultiSelection() const { return d->mode != Single; }

// Enabling raises Single to Multi but leaves Extended and NoSelection as they are; disabling ends
// in Single from any mode.
void VListView::setMultiSelection(bool enable)
{
    if (!enable)
        d->mode = Single;
    else if (d->mode == Single)
        d->mode = Multi;
}

// ---- Current item and selection ----------------------------------------------------------------------------------

VListViewItem* VListView::currentItem() const { return d->current; }

void VListView::setCurrentItem(VListViewItem* item)
{
    // Null is refused while there is a choice of rows. It is accepted only when the view is empty
    // or holds a single top-level item without children.
    VListViewItem* first = firstChild();
    if (!item && first && (first->childCount() || first->nextSibling()))
        return;
    VListViewItem* previous = d->current;
    d->current = item;
    if (previous == item)
        return;

    const VLifeGuard guard(this);
    VListViewItemGuard current(d.get(), item);
    VListViewItemGuard old(d.get(), previous);
    // In Single mode the selection follows the current item. The rows are changed directly, not
    // through the view's setSelected, which would move the current item itself and emit its own
    // signals.
    if (item && d->mode == Single) {
        bool changed = false;
        if (previous && previous->isSelected()) {
            previous->setSelected(false);
            changed = true;
        }
        // An unselectable item still becomes current and the old row still loses its selection;
        // then only the selectionChanged without an item is emitted.
        if (!item->isSelected() && item->isSelectable()) {
            item->setSelected(true);
            changed = true;
            selectionChanged(item);
            if (!guard)
                return;
        }
        if (changed) {
            selectionChanged();
            if (!guard)
                return;
        }
    }
    // The slots run above may have deleted either row, so from here on the rows are read from the
    // guards and not from the raw pointers.
    repaintItem(current.get());
    repaintItem(old.get());
    currentChanged(current.get());
}

bool VListView::isSelected(const VListViewItem* item) const { return item && item->isSelected(); }

void VListView::setSelected(VListViewItem* item, bool selected)
{
    // An unselectable row is refused here for deselecting as well as for selecting, and
    // NoSelection refuses every change.
    if (!item || item->isSelected() == selected || !item->isSelectable() || d->mode == NoSelection)
        return;
    bool currentMoved = false;
    // Single mode keeps the selected row and the current row together, so the current item moves
    // here too. It is set directly, because setCurrentItem would select the row and emit the
    // selection signals a second time.
    if (d->mode == Single && item != d->current) {
        VListViewItem* previous = d->current;
        if (previous && previous->isSelected()) {
            previous->setSelected(false);
            repaintItem(previous);
        }
        d->current = item;
        currentMoved = true;
    }
    item->setSelected(selected);
    repaintItem(item);

    const VLifeGuard guard(this);
    VListViewItemGuard kept(d.get(), item);
    if (d->mode == Single && selected) {
        selectionChanged(item);
        if (!guard)
            return;
    }
    selectionChanged();
    // Emitted last, with whatever item is current by now, since a slot of the selection signals
    // may have moved it.
    if (guard && currentMoved)
        currentChanged(d->current);
}

void VListView::selectAll(bool select)
{
    // Single mode touches the current item alone, so clearSelection in this mode also deselects no
    // other row.
    if (d->mode == Single) {
        if (d->current)
            setSelected(d->current, select);
        return;
    }
    bool changed = false;
    {
        // Signals stay blocked during the walk only. The block must end before selectionChanged
        // below, which is emitted once for the whole change and would otherwise be swallowed.
        const VSignalBlocker blocker(this);
        for (VListViewItemIterator it(this); VListViewItem* item = it.current(); ++it) {
            if (item->isSelected() == select)
                continue;
            item->setSelected(select);
            // An item may refuse the change, so its state is read back; only rows that really
            // changed are repainted and counted.
            if (item->isSelected() == select) {
                changed = true;
                repaintItem(item);
            }
        }
    }
    if (changed)
        selectionChanged();
}

void VListView::clearSelection() { selectAll(false); }

void VListView::invertSelection()
{
    if (d->mode == Single || d->mode == NoSelection)
        return;
    {
        const VSignalBlocker blocker(this);
        for (VListViewItemIterator it(this); VListViewItem* item = it.current(); ++it) {
            const bool was = item->isSelected();
            item->setSelected(!was);
            if (item->isSelected() != was)
                repaintItem(item);
        }
    }
    // Unlike selectAll, this is emitted even if no row accepted the change.
    selectionChanged();
}

// Selects (or with \a invert flips) the rows from \a from to \a to, leaving \a from out unless \a includeFirst;
// with \a clearFirst the selection is cleared before.
void VListViewPrivate::selectRange(VListViewItem* from, VListViewItem* to, bool invert, bool includeFirst,
                                   bool clearFirst)
{
    if (!from || !to)
        return;
    // An end hidden in a closed item counts as that item, or the walk down would never meet it.
    from = shownRow(from);
    to = shownRow(to);
    // Finds which end is higher by walking down from the start. With from at row 5 and to at row 2
    // the walk runs to the end without meeting row 2, so the range becomes 2 to 5.
    bool toBelow = from == to;
    for (VListViewItemIterator it(from); it.current() && !toBelow; ++it)
        toBelow = it.current() == to;
    VListViewItem* first = toBelow ? from : to;
    VListViewItem* last = toBelow ? to : from;

    bool changed = false;
    // The clearing covers the rows inside closed items too, while the range below steps through
    // shown rows only. A row cleared here and selected again below still counts as a change, so
    // the signal is emitted even if the selection ends as it was.
    if (clearFirst) {
        for (VListViewItemIterator it(q); VListViewItem* item = it.current(); ++it) {
            if (item->isSelected()) {
                item->setSelected(false);
                q->repaintItem(item);
                changed = true;
            }
        }
    }
    for (VListViewItem* item = first; item; item = item->itemBelow()) {
        // With includeFirst false the start row keeps its state whichever end of the range it is:
        // flipping from row 3 to row 6 touches 4, 5 and 6, and from row 6 to row 3 it touches 5, 4
        // and 3.
        if (item != from || includeFirst) {
            const bool was = item->isSelected();
            if (invert)
                item->setSelected(!was);
            else if (!was && item->isSelectable())
                item->setSelected(true);
            if (item->isSelected() != was) {
                q->repaintItem(item);
                changed = true;
            }
        }
        if (item == last)
            break;
    }
    if (changed)
        q->selectionChanged();
}

VListViewItem* VListViewPrivate::shownRow(VListViewItem* item)
{
    VListViewItem* shown = item;
    // Goes all the way to the root instead of stopping at the first closed parent, so the
    // outermost closed one wins. For D in closed C, in open B, in closed A, shown is first C and
    // finally A.
    for (VListViewItem* p = item->parent(); p; p = p->parent()) {
        if (!p->isOpen())
            shown = p;
    }
    return shown;
}

// Clears the selection without announcing it, selects \a item alone and announces that.
void VListViewPrivate::selectAlone(VListViewItem* item)
{
    {
        // The callers run this in Extended mode, so clearSelection walks all items. The block ends
        // before the selection is announced, which leaves one signal for clearing and selecting
        // together.
        const VSignalBlocker blocker(q);
        q->clearSelection();
    }
    item->setSelected(true);
    q->repaintItem(item);
    q->selectionChanged();
}

bool VListView::isOpen(const VListViewItem* item) const { return item && item->isOpen(); }

void VListView::setOpen(VListViewItem* item, bool open)
{
    if (!item || item->isOpen() == open)
        return;
    // Opening needs children or an expandable item; closing has no such condition.
    if (open && !item->childCount() && !item->isExpandable())
        return;
    VListViewItemGuard kept(d.get(), item);
    const VLifeGuard guard(this);
    item->setOpen(open);
    if (!guard || !kept.get())
        return;
    // The drawn rows are rebuilt first, so that the loop sees the new layout. The item and all
    // drawn rows after it are marked dirty, as their positions may have shifted; rows above it
    // stay where they were. If the item is not drawn, nothing is scheduled.
    d->rebuildDrawnRows();
    bool after = false;
    for (const VListViewPrivate::DrawnRow& row : d->drawn) {
        after = after || row.item == item;
        if (after)
            d->dirty.insert(row.item);
    }
    if (after && isVisible())
        velto_defer(d->dirtyTimer);
}

// ---- Mouse -------------------------------------------------------------------------------------------------------

// The section under a viewport x, -1 where there is none.
static int sectionAt(const VHeader* header, int x)
{
    // cellAt gives a position along the header and mapToSection the section shown there; the two
    // differ once columns have been reordered.
    const int index = header->cellAt(x);
    return index < 0 ? -1 : header->mapToSection(index);
}

// A press on the open box of \a item toggles it and ends the press: no selection, no press signals. Returns
// false when \a inSection0 (contents x relative to section 0) is not on the box; true when the press is over,
// the view possibly deleted by then.
bool VListViewPrivate::pressOpenBox(VListViewItem* item, int inSection0)
{
    if (!(item->childCount() || item->isExpandable()) || inSection0 < 0 || inSection0 >= q->columnWidth(0))
        return false;
    const DrawnRow* row = drawnRowOf(item);
    // The box fills the last tree step before the row's text. With treeStep 20 and level 2, a
    // press at 25 gives x = 5, which is on the box; at 10 it gives -10, which is not. A row that
    // is not drawn has level 0, so x is at least treeStep and never hits.
    const int x = inSection0 - treeStep * ((row ? row->level : 0) - 1);
    if (x < 0 || x >= treeStep)
        return false;

    const VLifeGuard guard(q);
    VListViewItemGuard boxed(this, item);
    // Read before the toggle, because the check further down needs to know which way the item
    // went.
    const bool closing = item->isOpen();
    q->setOpen(item, !closing);
    makeCurrentVisibleOnUpdate = false;
    if (velto_app)
        velto_app->processEvents();
    if (!guard)
        return true;
    if (boxed.get() && !current)
        q->setCurrentItem(boxed.get());
    // Closing hides the current item when it lies inside: the closed item takes its place.
    if (guard && closing && boxed.get() && current != boxed.get() && inSubtree(current, boxed.get()))
        q->setCurrentItem(boxed.get());
    if (!guard)
        return true;
    // These flags end the press for the handlers that follow: a move no longer drags, a double
    // click is dropped once, and the release emits no click.
    buttonDown = false;
    ignoreDoubleClick = true;
    pressOnBox = true;
    return true;
}

// Extended mode with Shift or Control held: Control flips \a item; Shift selects from the item that was current
// before the press (\a remembered) to \a item, walking every row between, those in closed items too.
void VListViewPrivate::pressExtendedWithModifiers(VListViewItem* item, int state, VListViewItem* remembered)
{
    if (state & ShiftButton)
        selectOnRelease = false;
    // Control is tested before the range, so Control and Shift together act like Control alone.
    // Clearing selectOnRelease keeps the release from reducing the selection to this one row.
    if (state & ControlButton) {
        item->setSelected(!item->isSelected());
        q->repaintItem(item);
        selectOnRelease = false;
        q->selectionChanged();
        return;
    }
    // Equal ends must not enter the walk: inRange would flip only once, and everything below the
    // item would be selected too.
    if (remembered && remembered != item) {
        bool changed = false;
        bool inRange = false;
        for (VListViewItemIterator it(q); VListViewItem* walk = it.current(); ++it) {
            // Either end may come first, so the direction does not matter. With remembered at row
            // 2 and the item at row 5, row 2 turns inRange on, 3 and 4 follow, and row 5 turns it
            // off but is still handled because it is an end.
            const bool end = walk == item || walk == remembered;
            if (end)
                inRange = !inRange;
            if ((inRange || end) && walk->isSelected() != pressSelect) {
                walk->setSelected(pressSelect);
                changed = changed || walk->isSelected() == pressSelect;
            }
            if (end && !inRange)
                break;
        }
        q->triggerUpdate();
        if (changed)
            q->selectionChanged();
        return;
    }
    if (item->isSelected() != pressSelect) {
        item->setSelected(pressSelect);
        q->repaintItem(item);
        q->selectionChanged();
    }
}

// What a press on \a item does to the selection in each mode.
void VListViewPrivate::pressSelectItem(VListViewItem* item, int state, VListViewItem* remembered)
{
    // Must be read before the switch changes the row. It remembers that the row was already
    // selected, so that a plain Extended release can then select it alone.
    selectOnRelease = item->isSelected();
    if (!item->isSelectable())
        return;
    switch (mode) {
    case VListView::Single:
        // Mostly done already when setCurrentItem made the row current; this covers a row that was
        // current but not selected.
        q->setSelected(item, true);
        break;
    case VListView::Multi:
        q->setSelected(item, pressSelect);
        break;
    case VListView::Extended:
        if (state & (ShiftButton | ControlButton))
            pressExtendedWithModifiers(item, state, remembered);
        else if (!item->isSelected())
            selectAlone(item);
        // A press on a selected row keeps the selection until the release.
        break;
    case VListView::NoSelection:
        break;
    }
}

void VListView::contentsMousePressEvent(VMouseEvent* event)
{
    const VPoint vp = contentsToViewport(event->pos());
    d->ignoreDoubleClick = false;
    d->pressOnBox = false;
    d->buttonDown = true;
    VListViewItem* hit = itemAt(vp);
    // A press on empty space with no current item makes the first item current, without selecting
    // it and without currentChanged.
    if (!d->current && !hit && firstChild()) {
        d->current = firstChild();
        repaintItem(d->current);
    }
    const VLifeGuard guard(this);
    VListViewItemGuard item(d.get(), hit);
    // Taken before the press moves the current item, as a Shift press needs the old one as the
    // other end of its range.
    VListViewItemGuard remembered(d.get(), d->current);
    const int section0 = d->sectionX(0);
    const int inSection0 = event->pos().x() - section0;
    if (hit && d->pressOpenBox(hit, inSection0))
        return;

    if (hit) {
        d->anchor = hit;
        // Decides for the press and the whole drag after it. In Multi mode a press on a selected
        // row gives false, so the drag deselects the rows it crosses; in the other modes it is
        // true.
        d->pressSelect = d->mode != Multi || !hit->isSelected();
        const VRect row = itemRect(hit);
        // The point is relative to the start of the row's text. A press at (50, 45) on a row at
        // (0, 40) with indent 20 and section 0 at x 0 gives (30, 5).
        const VPoint at(vp.x() - row.x() - (d->indentOf(hit) + section0), vp.y() - row.y());
        velto_listview_activate(hit, true, at);
        if (guard && item.get())
            setCurrentItem(item.get());
        if (!guard)
            return;
    }
    if (VListViewItem* i = item.get()) {
        d->pressSelectItem(i, event->state(), remembered.get());
        if (!guard)
            return;
    } else if (d->mode != Single) {
        // No row here, or a slot deleted it as the press made it current.
        clearSelection();
        if (!guard)
            return;
    }

    // A press left of the row's text reports no item.
    VListViewItem* reported = item.get();
    // Only the signals and the later click test see null here; the row has already become current
    // and been through the selection step.
    if (reported && inSection0 < d->indentOf(reported))
        reported = nullptr;
    VListViewItemGuard signalled(d.get(), reported);
    d->pressed = reported;
    const VPoint global = event->globalPos();
    // Worked out once, before any slot runs, so that all signals of this press agree on the
    // column.
    const int column = sectionAt(d->header, vp.x());
    pressed(signalled.get());
    if (!guard)
        return;
    pressed(signalled.get(), global, column);
    if (!guard)
        return;
    // The button signals pair a null item with column -1, while pressed above passes the column
    // even without an item.
    mouseButtonPressed(event->button(), signalled.get(), global, signalled.get() ? column : -1);
    if (!guard || event->button() != RightButton)
        return;
    if (!signalled.get()) {
        clearSelection();
        if (!guard)
            return;
    }
    rightButtonPressed(signalled.get(), global, signalled.get() ? column : -1);
}

void VListView::contentsMouseReleaseEvent(VMouseEvent* event)
{
    const VPoint vp = contentsToViewport(event->pos());
    // The releases that follow a press on an open box are no clicks on anything.
    const bool clicks = (!d->pressed || d->buttonDown) && !d->pressOnBox;
    d->buttonDown = false;
    delete d->autoScrollTimer;
    d->autoScrollTimer = nullptr;

    const VLifeGuard guard(this);
    // The delayed half of an Extended press on a selected row. It applies only if no modifier was
    // held and no drag moved the current item away, so a drag can start on a selected row without
    // losing the selection at once.
    if (d->mode == Extended && d->current && d->current == d->pressed && d->selectOnRelease) {
        d->selectAlone(d->current);
        if (!guard)
            return;
    }
    VListViewItem* hit = itemAt(vp);
    if (hit && event->pos().x() - d->sectionX(0) < d->indentOf(hit))
        hit = nullptr;
    VListViewItemGuard item(d.get(), hit);
    // A click needs the release on the item the press reported. Both may be null, so a press and
    // release on empty space is a click with no item.
    if (clicks && hit == d->pressed) {
        const VPoint global = event->globalPos();
        const int column = sectionAt(d->header, vp.x());
        clicked(item.get());
        if (!guard)
            return;
        clicked(item.get(), global, column);
        if (!guard)
            return;
        mouseButtonClicked(event->button(), item.get(), global, item.get() ? column : -1);
        if (!guard)
            return;
        if (event->button() == RightButton) {
            if (!item.get()) {
                clearSelection();
                if (!guard)
                    return;
            }
            rightButtonClicked(item.get(), global, item.get() ? column : -1);
            if (!guard)
                return;
        }
    }
    // Cleared last, since the tests above compare against it; the early returns skip it only when
    // the view is gone.
    d->pressed = nullptr;
}

void VListView::contentsMouseDoubleClickEvent(VMouseEvent* event)
{
    d->buttonDown = false;
    if (d->ignoreDoubleClick) {
        d->ignoreDoubleClick = false;
        return;
    }
    VListViewItem* hit = itemAt(contentsToViewport(event->pos()));
    if (!hit)
        return;
    VListViewItemGuard item(d.get(), hit);
    const VLifeGuard guard(this);
    if (hit->isOpen())
        setOpen(hit, false);
    else if (hit->childCount() || hit->isExpandable())
        setOpen(hit, true);
    if (guard && item.get())
        doubleClicked(item.get());
}

void VListView::contentsMouseMoveEvent(VMouseEvent* event)
{
    const VPoint vp = contentsToViewport(event->pos());
    VListViewItem* hit = itemAt(vp);
    const VLifeGuard guard(this);
    // Signals are emitted only when the row under the mouse changes: onItem on entering a row,
    // onViewport on leaving the rows.
    if (hit != d->highlighted) {
        d->highlighted = hit;
        if (hit)
            onItem(hit);
        else
            onViewport();
        if (!guard)
            return;
    }
    // buttonDown is false after a press on an open box, so such a press never drags even with the
    // button still held.
    if (!d->buttonDown || !(event->state() & MouseButtonMask))
        return;
    // The timer keeps the scrolling going while the mouse rests outside the view. It is created
    // once and removed as soon as the mouse returns.
    if (vp.y() < 0 || vp.y() > visibleHeight()) {
        if (!d->autoScrollTimer) {
            d->autoScrollTimer = new VTimer(this);
            VObject::connect(d->autoScrollTimer, SIGNAL(timeout()), this, SLOT(doAutoScroll()));
            d->autoScrollTimer->start(AutoScrollIntervalMs, false);
        }
    } else if (d->autoScrollTimer) {
        delete d->autoScrollTimer;
        d->autoScrollTimer = nullptr;
    }
    doAutoScroll();
}

void VListView::doAutoScroll()
{
    VListViewItem* current = d->current;
    if (!current)
        return;
    // The cursor is asked for its position because a timer tick brings no mouse event with it.
    const VPoint pos = viewport()->mapFromGlobal(VCursor::pos());
    const int vh = visibleHeight();
    // Beyond an edge the target is the first row past it, so that each tick brings one more row into view.
    int y = pos.y() + contentsY();
    if (pos.y() > vh)
        y = contentsY() + vh;
    else if (pos.y() < 0)
        y = contentsY() - 1;
    VListViewItem* target = current;
    // The walk keeps the running top of the target in contents coordinates. With rows 20 high,
    // current at 40 and y = 85, top goes to 60 and then 80, where 85 is below 100 and the walk
    // stops. Past the first or last row it stays on that row.
    const int currentTop = current->itemPos();
    int top = currentTop;
    if (y >= top + current->height()) {
        while (y >= top + target->height()) {
            VListViewItem* below = target->itemBelow();
            if (!below)
                break;
            top += target->height();
            target = below;
        }
    } else {
        while (y < top) {
            VListViewItem* above = target->itemAbove();
            if (!above)
                break;
            target = above;
            top -= above->height();
        }
    }
    if (target == current)
        return;

    const VLifeGuard guard(this);
    VListViewItemGuard targetGuard(d.get(), target);
    // The sweep sets every row from the current one to the target, both included, to pressSelect.
    // A drag that starts on an already selected Extended row is excepted and selects the target
    // alone. Single mode takes neither branch, since setCurrentItem below selects for it.
    if (d->mode == Multi || (d->mode == Extended && !(current == d->pressed && d->selectOnRelease))) {
        const bool down = top > currentTop;
        for (VListViewItem* item = current; item;) {
            // A slot may delete the row just selected, or the row the walk is heading for.
            const VListViewItemGuard walking(d.get(), item);
            if (item->isSelectable())
                setSelected(item, d->pressSelect);
            if (!guard || !walking.get() || item == targetGuard.get() || !targetGuard.get())
                break;
            item = down ? item->itemBelow() : item->itemAbove();
        }
    } else if (d->mode == Extended) {
        // Forgetting the pressed row makes the next step of this drag take the sweeping branch and
        // keeps the release from selecting a single row.
        d->pressed = nullptr;
        d->selectAlone(target);
    }
    if (!guard || !targetGuard.get())
        return;
    setCurrentItem(targetGuard.get());
    if (guard)
        velto_defer(d->visibilityTimer, VisibleDelayMs);
}

// ---- Focus -------------------------------------------------------------------------------------------------------

void VListView::focusInEvent(VFocusEvent*)
{
    d->buttonDown = false;
    // Focus gained by a mouse click is left out, because the press picks the current item itself.
    // Otherwise the first item becomes current without being selected.
    if (!d->current && firstChild() && VFocusEvent::reason() != VFocusEvent::Mouse) {
        d->current = firstChild();
        const VLifeGuard guard(this);
        currentChanged(d->current);
        if (!guard)
            return;
    }
    repaintItem(d->current);
}

void VListView::focusOutEvent(VFocusEvent*) { repaintItem(d->current); }

// ---- Keys --------------------------------------------------------------------------------------------------------

VListViewItem* VListViewPrivate::typeAheadMatch(VListViewItem* start, const VString& prefix) const
{
    const auto matches = [&](const VListViewItem* item) {
        // Only the row's text is lowered, so the prefix must already be lower case. A text shorter
        // than the prefix does not match.
        return typeAheadText(item, header).left(prefix.length()).lower() == prefix;
    };
    // The start row is tried first, so a growing prefix stays on the current row while it still
    // matches. The second loop wraps from the top and stops before the start row.
    for (VListViewItem* item = start; item; item = item->itemBelow()) {
        if (matches(item))
            return item;
    }
    for (VListViewItem* item = q->firstChild(); item && item != start; item = item->itemBelow()) {
        if (matches(item))
            return item;
    }
    return nullptr;
}

void VListView::keyPressEvent(VKeyEvent* event)
{
    VListViewItem* first = firstChild();
    if (!first)
        return;
    // Without a current item any key does no more than make the first row current; its usual
    // action needs another press.
    if (!d->current) {
        const VLifeGuard guard(this);
        setCurrentItem(first);
        if (guard && d->mode == Single)
            setSelected(first, true);
        return;
    }
    VListViewItem* c = d->current;
    const int key = event->key();
    const int state = event->state();
    const bool control = state & ControlButton;
    const bool selecting = d->mode == Multi || d->mode == Extended;

    if (selecting && key == Key_Space && c->isSelectable()) {
        setSelected(c, !c->isSelected());
        d->typeAhead = VString();
        return;
    }

    VListViewItem* next = nullptr;
    bool typedAhead = false;
    bool viaTimer = false;
    bool selectsInSingle = false;
    switch (key) {
    case Key_Space:
        // Reached in Single and NoSelection mode, or when the current row cannot be selected:
        // Space then activates the item instead of toggling it.
        d->typeAhead = VString();
        velto_listview_activate(c, false, VPoint());
        return;
    case Key_Backspace:
    case Key_Delete:
        d->typeAhead = VString();
        return;
    case Key_Plus:
        d->typeAhead = VString();
        if (!c->isOpen() && (c->childCount() || c->isExpandable()))
            setOpen(c, true);
        return;
    case Key_Minus:
        d->typeAhead = VString();
        if (c->isOpen())
            setOpen(c, false);
        return;
    case Key_Return:
    case Key_Enter:
        d->typeAhead = VString();
        // Return opens or closes a row that cannot be selected but can hold children. On any other
        // row the event is ignored, to leave it to others, and returnPressed is emitted.
        if (!c->isSelectable() && (c->childCount() || c->isExpandable() || c->isOpen())) {
            c->setOpen(!c->isOpen());
            triggerUpdate();
        } else {
            event->ignore();
            returnPressed(c);
        }
        return;
    case Key_Home:
        next = first;
        break;
    case Key_End: {
        next = first;
        // Jumps along the top-level items first, then steps down through whatever is open under
        // the last one, so End reaches the last shown row.
        while (next->nextSibling())
            next = next->nextSibling();
        while (VListViewItem* below = next->itemBelow())
            next = below;
        break;
    }
    case Key_Left:
        d->typeAhead = VString();
        if (c->isOpen()) {
            setOpen(c, false);
            return;
        }
        // A closed item goes to its parent; at the top level the key scrolls left instead, if
        // there is anything to scroll.
        next = c->parent();
        if (!next) {
            if (contentsX() > 0)
                horizontalScrollBar()->subtractLine();
            return;
        }
        selectsInSingle = true;
        break;
    case Key_Right:
        d->typeAhead = VString();
        if (c->isOpen() && c->childCount()) {
            next = c->firstChild();
            selectsInSingle = true;
        } else if (!c->isOpen() && (c->childCount() || c->isExpandable())) {
            setOpen(c, true);
            return;
        } else {
            if (contentsX() + visibleWidth() < contentsWidth())
                horizontalScrollBar()->addLine();
            return;
        }
        break;
    case Key_Up:
        next = c->itemAbove();
        viaTimer = true;
        break;
    case Key_Down:
        next = c->itemBelow();
        viaTimer = true;
        break;
    case Key_PageUp:
    case Key_PageDown:
        next = d->pageTarget(c, key == Key_PageUp);
        break;
    default: {
        const VString text = event->text();
        // The empty test must come first, as the later ones read the first character. Control
        // characters, the code 0x7f and anything typed with Control held are not used for
        // searching.
        const bool printable =
            !text.isEmpty() && text.unicode()[0].code() >= 0x20 && text.unicode()[0].code() != 0x7f && !control;
        if (!printable) {
            event->ignore();
            if (control) {
                d->typeAhead = VString();
                if (key == Key_A && d->mode != NoSelection)
                    selectAll(true);
            }
            return;
        }
        next = d->typeAheadTarget(c, text.lower());
        if (!next)
            return;
        typedAhead = true;
        break;
    }
    }
    if (!next)
        return;
    if (!typedAhead)
        d->typeAhead = VString();
    d->moveByKey(c, next, state, selectsInSingle, viaTimer);
}

// The row PageUp (\a up) or PageDown goes to from \a c: the row at that edge of the viewport when \a c lies
// inside, else about a page of rows further on from that edge.
VListViewItem* VListViewPrivate::pageTarget(VListViewItem* c, bool up) const
{
    const int vh = q->visibleHeight();
    VListViewItem* edge = q->itemAt(VPoint(0, up ? 0 : vh - 1));
    const VRect rc = q->itemRect(c);
    // The row must lie clear of the edge in the direction of travel. If it touches or crosses that
    // edge, or is outside the view, the key goes on by a page instead.
    const bool inside = rc.isValid() && (up ? rc.top() > 0 : rc.bottom() < vh - 1);
    if (edge && edge != c && inside)
        return edge;
    VListViewItem* next = edge ? edge : c;
    int travelled = 0;
    while (VListViewItem* step = up ? next->itemAbove() : next->itemBelow()) {
        // Stops while the distance is still less than the view's height. With height 100 and rows
        // of 20 it takes four steps, 80 in all, since a fifth would reach 100. It also ends at the
        // first or last row.
        if (travelled + step->height() >= vh)
            break;
        travelled += step->height();
        next = step;
    }
    return next;
}

// Adds \a typed (lower case) to the type-ahead prefix and gives the row it finds, or null, leaving the prefix as
// it was, when none starts with it.
VListViewItem* VListViewPrivate::typeAheadTarget(VListViewItem* c, const VString& typed)
{
    VString prefix = typeAhead + typed;
    VListViewItem* found = typeAheadMatch(c, prefix);
    // With "do" typed before and "x" now, "dox" is tried first. If it fails more than 1500 ms
    // after the last hit, "x" alone is searched from the first row; sooner than that, "do" is
    // kept. A prefix of one character is already the typed text, so it is not tried again.
    if (!found && prefix.length() >= 2 && typeAheadTime.elapsed() > TypeAheadPauseMs) {
        prefix = typed;
        found = typeAheadMatch(q->firstChild(), prefix);
    }
    if (!found)
        return nullptr;
    // The prefix and the time change only on a hit, so a key that finds nothing neither spoils the
    // search nor restarts the pause.
    typeAhead = prefix;
    typeAheadTime = VTime::currentTime();
    return found;
}

// Makes \a next current after a key moved there from \a old, selects as the mode and the modifiers in
// \a state ask, and brings it into view: at once, or through the visibility timer when \a viaTimer.
void VListViewPrivate::moveByKey(VListViewItem* old, VListViewItem* next, int state, bool selectsInSingle,
                                 bool viaTimer)
{
    const bool shift = state & ShiftButton;
    const bool control = state & ControlButton;
    const VLifeGuard guard(q);
    VListViewItemGuard moved(this, next);
    VListViewItemGuard left(this, old);
    // The anchor stays put while Shift is held, so successive moves resize one range. From anchor
    // 3, Shift moves to 4 and 5 select 3 to 5, and a move back up leaves 3 to 4.
    if (!(shift && anchor))
        anchor = next;
    q->setCurrentItem(next);
    if (!guard || !moved.get())
        return;
    if (next->isSelectable()) {
        // Multi with Shift flips the rows passed over but not the one left behind. Extended with
        // Control moves the current item and leaves the selection alone, as does NoSelection.
        if (mode == VListView::Multi && shift) {
            selectRange(left.get(), next, true, false, false);
        } else if (mode == VListView::Extended && !control) {
            if (shift)
                selectRange(anchor, next, false, true, true);
            else
                selectAlone(next);
        } else if (mode == VListView::Single && selectsInSingle && !next->isSelected()) {
            q->setSelected(next, true);
        }
    }
    if (!guard || !moved.get())
        return;
    if (viaTimer)
        velto_defer(visibilityTimer, VisibleDelayMs);
    else
        q->ensureItemVisible(moved.get());
}
