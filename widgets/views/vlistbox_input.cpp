// The list box's current item and selection in its four selection modes, and how mouse, keyboard and focus
// change them. Mouse positions are viewport positions. Any slot may delete the list box or an item: after each
// emission the code checks both before it goes on.

#include "vlistbox_p.h"

#include "../../kernel/application/vdeferral_p.h"
#include "../../kernel/object/vsignalblocker_p.h"

#include <algorithm>
#include <vapplication.h>
#include <vkeycode.h>
#include <vpainter.h>
#include <vscrollbar.h>
#include <vstyle.h>
#include <vtimer.h>

namespace {

constexpr int VisibleDelayMs = 1;
constexpr int AutoScrollIntervalMs = 100;
// Keys typed within this pause of one another add up to one search text. After it,
// clearInputString() makes the next key start a new one.
constexpr int TypeAheadPauseMs = 500;
// keyTarget's answer for a horizontal arrow that runs off the grid: the key goes to the horizontal scroll bar.
constexpr int ScrollSideways = -2;

} // namespace

// ---- Current item ----

void VListBox::setCurrentItem(int index) { setCurrentItem(item(index)); }

// Makes an item current and announces it. In Single mode the selection moves along with it; in the
// other modes the selection stays as it is. A null item is obeyed just for a list of at most one
// item, and an item of another list is refused.
void VListBox::setCurrentItem(VListBoxItem* item)
{
    // Without this return, setting the same item again would repeat the signals.
    if (item == d->current)
        return;
    if (item && item->m_listBox != this)
        return;
    const VLifeGuard guard(this);
    VListBoxItem* old = d->current;
    if (!item) {
        // Only a list of one item may lose its current item: the old one and its selection go, nothing more.
        if (count() > 1)
            return;
        d->current = nullptr;
        if (old) {
            updateItem(old);
            if (old->m_selected) {
                old->m_selected = false;
                selectionChanged();
                if (!guard)
                    return;
            }
        }
        announceCurrent();
        return;
    }

    // Set before the signals, so that a slot asking for the current item gets the new one.
    d->current = item;
    // The old item may be deleted by a slot of the selection signals, the new one too.
    const VListBoxItemGuard oldItem(d.get(), old);
    const VListBoxItemGuard newItem(d.get(), item);
    if (d->selectionMode == Single) {
        bool changed = false;
        if (old && old->m_selected) {
            old->m_selected = false;
            updateItem(old);
            changed = true;
        }
        // An item that is not selectable can still become current in Single mode. The old item has
        // lost its selection by then, so nothing is selected.
        if (!item->m_selected && item->isSelectable()) {
            item->m_selected = true;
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
        // A slot may have made yet another item current. That nested call has done its own
        // announcing, and going on here would announce an outdated item.
        if (!newItem.item() || d->current != item)
            return;
    }

    const int i = index(item);
    const int rows = std::max(1, numRows());
    // The grid is filled column by column. With 3 rows, index 7 is at row 1 of column 2.
    d->currentRow = i % rows;
    d->currentColumn = i / rows;
    if (oldItem.item())
        updateItem(old);
    updateItem(item);
    // The view is scrolled to the item later, from the timer, and not within this call.
    velto_defer(d->visibleTimer, VisibleDelayMs);
    announceCurrent();
}

// ---- Selection ----

VListBox::SelectionMode VListBox::selectionMode() const { return d->selectionMode; }

void VListBox::setSelectionMode(SelectionMode mode)
{
    if (d->selectionMode == mode)
        return;
    d->selectionMode = mode;
    triggerUpdate(true);
}

bool VListBox::isMultiSelection() const { return d->selectionMode == Multi || d->selectionMode == Extended; }

void VListBox::setMultiSelection(bool multi) { setSelectionMode(multi ? Multi : Single); }

// Selects or deselects one item and signals the change. A call that would change nothing sends
// nothing. An item that is not selectable is refused both ways, so it cannot be deselected through
// here either.
void VListBox::setSelected(VListBoxItem* item, bool select)
{
    if (!item || item->m_listBox != this || !item->isSelectable() || item->m_selected == select ||
        d->selectionMode == NoSelection)
        return;
    bool currentMoved = false;
    // In Single mode selecting an item also makes it current and takes the selection from the old
    // one. This is done by hand and not through setCurrentItem(), which would send the selection
    // signals itself and so double them.
    if (d->selectionMode == Single && item != d->current) {
        if (VListBoxItem* old = d->current) {
            old->m_selected = false;
            updateItem(old);
        }
        d->current = item;
        const int i = index(item);
        const int rows = std::max(1, d->rows());
        d->currentRow = i % rows;
        d->currentColumn = i / rows;
        currentMoved = true;
    }
    item->m_selected = select;
    updateItem(item);
    // From here on slots run. The marks and the current item are already final, so a slot sees the
    // finished state, and the list box is checked after each signal.
    const VLifeGuard guard(this);
    if (d->selectionMode == Single && select) {
        selectionChanged(item);
        if (!guard)
            return;
    }
    selectionChanged();
    if (!guard)
        return;
    if (currentMoved)
        announceCurrent();
}

void VListBox::setSelected(int index, bool select) { setSelected(item(index), select); }

bool VListBox::isSelected(int index) const
{
    // In Single mode the index form goes by the current item, while the pointer form below reads
    // the item's own mark. For a current item that is not selectable the two answers differ.
    if (d->selectionMode == Single)
        return index == currentItem();
    const VListBoxItem* i = item(index);
    return i && i->m_selected;
}

bool VListBox::isSelected(const VListBoxItem* item) const { return item && item->m_selected; }

void VListBox::selectAll(bool select)
{
    if (isMultiSelection()) {
        {
            // Signals are held back during the loop, so that no slot can change the items being
            // walked and one signal stands for the whole change. The blocker has to end with its
            // block, or the signal after it would be lost too.
            const VSignalBlocker silent(this);
            for (VListBoxItem* i : d->items)
                setSelected(i, select);
        }
        selectionChanged();
        return;
    }
    // Outside the multi-selection modes this touches just the current item. In NoSelection mode
    // setSelected() turns it down.
    if (d->current)
        setSelected(d->current, select);
}

void VListBox::clearSelection() { selectAll(false); }

void VListBox::invertSelection()
{
    if (!isMultiSelection())
        return;
    {
        const VSignalBlocker silent(this);
        // Items that are not selectable keep their state, as setSelected() refuses them.
        for (VListBoxItem* i : d->items)
            setSelected(i, !i->m_selected);
    }
    selectionChanged();
}

void VListBox::toggleCurrentItem()
{
    VListBoxItem* current = d->current;
    if (!isMultiSelection() || !current)
        return;
    updateItem(current);
    // A selected item may be deselected even if it is no longer selectable. An unselected one has
    // to be selectable to change.
    if (current->m_selected || current->isSelectable()) {
        current->m_selected = !current->m_selected;
        selectionChanged();
    }
}

// Works on the items between two ends given in either order, and sends one signal if something
// changed. From 2 to 5 without includeFirst the range is 3 to 5; from 5 to 2 it is 2 to 4. With
// "invert" the items are flipped, otherwise they are selected.
void VListBox::selectRange(VListBoxItem* from, VListBoxItem* to, bool invert, bool includeFirst, bool clearOthers)
{
    const int f = index(from);
    const int t = index(to);
    // index() gives -1 for null and for an item of another list, and then nothing happens.
    if (f < 0 || t < 0)
        return;
    // The range never holds "from" itself without includeFirst, so equal ends then make an empty range.
    int first;
    int last;
    if (t < f) {
        first = t;
        last = includeFirst ? f : f - 1;
    } else {
        first = includeFirst ? f : f + 1;
        last = t;
    }
    bool changed = false;
    // Items outside the range are deselected whether or not they are selectable.
    if (clearOthers) {
        for (int k = 0; k < int(d->items.size()); ++k) {
            VListBoxItem* i = d->items[std::size_t(k)];
            if ((k < first || k > last) && i->m_selected) {
                i->m_selected = false;
                updateItem(i);
                changed = true;
            }
        }
    }
    for (int k = first; k <= last; ++k) {
        VListBoxItem* i = d->items[std::size_t(k)];
        if (invert) {
            if (!i->m_selected && !i->isSelectable())
                continue;
            i->m_selected = !i->m_selected;
        } else {
            if (i->m_selected || !i->isSelectable())
                continue;
            i->m_selected = true;
        }
        updateItem(i);
        changed = true;
    }
    // Sent after the loops, because a slot may delete items that they would still visit.
    if (changed)
        selectionChanged();
}

// ---- Mouse ----

void VListBox::viewportMousePressEvent(VMouseEvent* event) { mousePressEvent(event); }

void VListBox::viewportMouseReleaseEvent(VMouseEvent* event) { mouseReleaseEvent(event); }

void VListBox::viewportMouseDoubleClickEvent(VMouseEvent* event) { mouseDoubleClickEvent(event); }

void VListBox::viewportMouseMoveEvent(VMouseEvent* event) { mouseMoveEvent(event); }

// Handles a press in a fixed order: note the item's state before the press, change the selection,
// move the current item, record the pressed cell and then send the press signals. Later moves and
// the release work from what is stored here.
void VListBox::mousePressEvent(VMouseEvent* event)
{
    const VLifeGuard guard(this);
    const VListBoxItemGuard pressGuard(d.get(), itemAt(event->pos()));
    const int state = event->state();
    const bool control = state & ControlButton;
    // Everything below may run slots; "p" is the pressed item for as long as it stays in the list.
    const auto p = [&] { return pressGuard.item(); };

    if (!p()) {
        if (!d->current && d->head) {
            d->current = d->head;
            updateItem(d->current);
        }
        // A press beside the items clears the selection, except with Control or for a button other
        // than the right one in Single mode.
        if ((d->selectionMode != Single || event->button() == RightButton) && !control) {
            clearSelection();
            if (!guard)
                return;
        }
    }
    // Read before selectOnPress() changes the mark. In Multi mode a drag repeats what the press
    // does to its first item: starting on an unselected item it selects, starting on a selected
    // one it deselects. In the other modes a drag selects.
    d->dragSelects = d->selectionMode != Multi || (p() && !p()->m_selected);
    // Whether the item was selected before this press. The release and the first drag step use it
    // to decide if the other items lose their selection.
    d->pressedSelected = p() && p()->m_selected;

    if (p()) {
        d->selectAnchor = p();
        selectOnPress(p(), state);
        if (!guard)
            return;
        // The current item moves after selectOnPress(), because Shift+click measures its range
        // from the item that was current before the press. Single mode has already moved it there.
        if (p() && d->selectionMode != Single) {
            setCurrentItem(p());
            if (!guard)
                return;
        }
    } else if (event->button() == LeftButton && isMultiSelection()) {
        startRubberBand(event->pos(), control);
        if (!guard)
            return;
    }

    stopAutoScroll();
    // The pressed item is current by now, so the current row and column are those of the press. A
    // press beside the items stores -1, and the first drag position then serves as the starting
    // cell.
    if (p()) {
        d->pressRow = currentRow();
        d->pressColumn = currentColumn();
    } else {
        d->pressRow = d->pressColumn = -1;
    }
    d->ignoreMoves = false;
    d->pressedItem = p();
    announcePress(p(), event->button(), event->globalPos());
}

// What a press on \a item does to the selection in each selection mode; any slot may delete the list box.
void VListBox::selectOnPress(VListBoxItem* item, int state)
{
    const bool shift = state & ShiftButton;
    const bool control = state & ControlButton;
    switch (d->selectionMode) {
    case Multi:
        // A click in Multi mode flips the clicked item and leaves the others alone.
        setSelected(item, !item->m_selected);
        break;
    case Extended:
        // Control wins over Shift when both are held. A plain click on an item that is already
        // selected changes nothing yet, since a drag may follow; mouseReleaseEvent() reduces the
        // selection to that item if none does.
        if (!shift || control) {
            if (!control) {
                if (!item->m_selected) {
                    // The clearing is silent, so that the setSelected() after it sends the one
                    // signal for both steps.
                    const VSignalBlocker silent(this);
                    clearSelection();
                }
                setSelected(item, true);
            } else {
                setSelected(item, !item->m_selected);
                // Stops the release from reducing the selection to this item, which would undo
                // what Control+click is for.
                d->pressedSelected = false;
            }
        } else {
            selectRangeTo(item);
        }
        break;
    case Single:
        // setSelected() makes the item current as well. For an item that is not selectable it
        // would do nothing, so setCurrentItem() moves there without selecting it.
        if (!item->m_selected || item != d->current) {
            if (item->isSelectable())
                setSelected(item, true);
            else
                setCurrentItem(item);
        }
        break;
    case NoSelection:
        break;
    }
}

// Shift+click selects by position in the list, from the current item to the clicked one.
void VListBox::selectRangeTo(VListBoxItem* item)
{
    d->pressedSelected = false;
    {
        const VSignalBlocker silent(this);
        const int to = index(item);
        // Without a current item the range is just the clicked one. With the current item at 6, a
        // click on 3 covers 3 to 6. Items selected outside the range stay selected.
        const int from = d->current ? index(d->current) : to;
        for (int k = std::min(from, to); k <= std::max(from, to); ++k)
            setSelected(d->items[std::size_t(k)], d->dragSelects);
    }
    triggerUpdate(false);
    selectionChanged();
}

// A left press beside the items of a multi-selection list box starts a rubber band at \a pos; without Control
// the Extended mode lets go of the selection first, which may delete the list box.
void VListBox::startRubberBand(const VPoint& pos, bool control)
{
    // The current item is set aside while the band exists and put back on release. If it is taken
    // out of the list meanwhile, forget() clears the saved pointer and there is then no current
    // item.
    d->savedCurrent = d->current;
    d->current = nullptr;
    if (d->savedCurrent)
        updateItem(d->savedCurrent);
    // The right and bottom edges lie one pixel before the left and top ones, which gives an empty
    // rectangle: from x = 10 to 9 is a width of 0. drawRubberBand() draws nothing until the mouse
    // moves.
    d->rubber = VRect(pos, VPoint(pos.x() - 1, pos.y() - 1));
    if (d->selectionMode == Extended && !control)
        clearSelection();
}

// The press signals, in order; they stop once a slot deletes the list box or takes the pressed item out.
void VListBox::announcePress(VListBoxItem* item, int button, const VPoint& global)
{
    const VLifeGuard guard(this);
    const VListBoxItemGuard pressGuard(d.get(), item);
    // A press beside the items has a null item from the start, so in that case just the list box
    // itself is checked.
    const auto gone = [&] { return !guard || (item && !pressGuard.item()); };
    pressed(item);
    if (gone())
        return;
    pressed(item, global);
    if (gone())
        return;
    mouseButtonPressed(button, item, global);
    if (gone())
        return;
    if (button == RightButton)
        rightButtonPressed(item, global);
}

void VListBox::mouseReleaseEvent(VMouseEvent* event)
{
    const VLifeGuard guard(this);
    // Drawing the band once more removes it from the screen, so this must come before the
    // rectangle is reset.
    if (d->rubber) {
        drawRubberBand();
        d->rubber.reset();
        d->current = d->savedCurrent;
        d->savedCurrent = nullptr;
        if (d->current)
            updateItem(d->current);
    }
    if (d->autoScrollTimer && d->autoScrollTimer->isActive()) {
        // A drag that is still scrolling gets a final move at the release position, so that the
        // item under the mouse and the drag cell are up to date before the timer stops.
        VMouseEvent move(VEvent::MouseMove, event->pos(), NoButton, event->state());
        mouseMoveEvent(&move);
        if (!guard)
            return;
        stopAutoScroll();
    }
    d->ignoreMoves = false;

    // The postponed half of a plain click in Extended mode. With A, B and C selected, pressing B
    // leaves all three selected, and releasing it without a drag leaves just B. A drag that has
    // begun cleared pressedItem and skips this.
    if (d->selectionMode == Extended && d->current && d->current == d->pressedItem && d->pressedSelected) {
        {
            const VSignalBlocker silent(this);
            clearSelection();
            setSelected(d->current, true);
        }
        selectionChanged();
        if (!guard)
            return;
    }

    const VListBoxItemGuard released(d.get(), itemAt(event->pos()));
    VListBoxItem* item = released.item();
    // A click needs the release on the item that was pressed. Press and release both beside the
    // items also count, and are reported with a null item.
    const bool click = item == d->pressedItem && (!d->pressedItem || (d->pressRow >= 0 && d->pressColumn >= 0));
    // The press is forgotten before the signals go out, so that a slot does not find the list box
    // in the middle of one.
    d->pressedItem = nullptr;
    d->pressRow = d->pressColumn = -1;
    if (!click)
        return;
    const VPoint global = event->globalPos();
    clicked(item);
    if (!guard || (item && !released.item()))
        return;
    clicked(item, global);
    if (!guard || (item && !released.item()))
        return;
    mouseButtonClicked(event->button(), item, global);
    if (!guard || (item && !released.item()))
        return;
    if (event->button() == RightButton)
        rightButtonClicked(item, global);
}

void VListBox::mouseDoubleClickEvent(VMouseEvent* event)
{
    // Moves with the button still down after a double click must not start a drag. The next press
    // or release lifts this.
    d->ignoreMoves = true;
    if (!d->current || d->selectionMode == NoSelection)
        return;
    // With several columns a double click on empty space does nothing. With one column the
    // position is not tested and the current item is meant.
    if (d->columns() > 1 && !itemAt(event->pos()))
        return;
    emitItemSignals(false);
}

// selected(index), selected(item) and selected(text) for the current item, then doubleClicked (or, for
// \a returnKey, returnPressed). The group ends when a slot takes the item out of the list.
void VListBox::emitItemSignals(bool returnKey)
{
    // Callers make sure that there is a current item. The local pointer keeps the whole group on
    // one item even if a slot moves the current one.
    VListBoxItem* current = d->current;
    const VLifeGuard guard(this);
    const VListBoxItemGuard item(d.get(), current);
    const auto gone = [&] { return !guard || !item.item(); };
    selected(index(current));
    if (gone())
        return;
    selected(current);
    if (gone())
        return;
    if (!current->text().isNull()) {
        selected(current->text());
        if (gone())
            return;
    }
    if (returnKey)
        returnPressed(current);
    else
        doubleClicked(current);
}

void VListBox::mouseMoveEvent(VMouseEvent* event)
{
    const VLifeGuard guard(this);
    VListBoxItem* under = itemAt(event->pos());
    // onItem and onViewport report a change, so moving about within one item sends nothing more.
    if (under != d->underMouse) {
        d->underMouse = under;
        if (under)
            onItem(under);
        else
            onViewport();
        if (!guard)
            return;
    }

    if (d->rubber) {
        // The old band is taken away before items are repainted and the new one drawn after that.
        // Because it is drawn by inverting, another order would leave traces of it on the screen.
        drawRubberBand();
        const VRect old = *d->rubber;
        d->rubber->setRight(event->x());
        d->rubber->setBottom(event->y());
        updateRubberBand(old);
        // A slot run by the update may have ended the band.
        if (!guard || !d->rubber)
            return;
        drawRubberBand();
        return;
    }

    if (!(event->state() & MouseButtonMask) || d->ignoreMoves)
        return;
    const int vw = visibleWidth();
    const int vh = visibleHeight();
    int x = event->x();
    int y = event->y();
    const bool inside = x >= 0 && y >= 0 && x < vw && y < vh;
    // Positions outside the view count just for a drag that began on an item. They are what makes
    // the list scroll.
    if (!inside && !(d->pressRow >= 0 && d->pressColumn >= 0 && d->pressedItem))
        return;

    // The direction is taken from the true position, before it is clamped to the view. In a view
    // 200 wide, x = 230 gives direction 1 and then x = 199, so the drag cell stays at the visible
    // edge.
    d->scrollX = x < 0 ? -1 : x >= vw ? 1 : 0;
    x = std::clamp(x, 0, std::max(0, vw - 1));
    d->dragColumn = columnAt(x + contentsX());
    if (d->pressColumn < 0)
        d->pressColumn = d->dragColumn;
    d->scrollY = y < 0 ? -1 : y >= vh ? 1 : 0;
    y = std::clamp(y, 0, std::max(0, vh - 1));
    d->dragRow = rowAt(y + contentsY());
    if (d->pressRow < 0)
        d->pressRow = d->dragRow;

    const bool timing = d->autoScrollTimer && d->autoScrollTimer->isActive();
    // The first step runs at once and the timer does the following ones. While the timer is active
    // a move just updates the cell and the direction stored above, and doAutoScroll() changes the
    // selection.
    if ((d->scrollX || d->scrollY) && !timing) {
        if (!d->autoScrollTimer) {
            d->autoScrollTimer = new VTimer(this);
            connect(d->autoScrollTimer, SIGNAL(timeout()), this, SLOT(doAutoScroll()));
        }
        d->autoScrollTimer->start(AutoScrollIntervalMs, false);
        doAutoScroll();
    } else if (!timing) {
        updateDragSelection();
    }
}

// Stops the drag's automatic scrolling. The timer is only stopped: it may be the very timer whose timeout() is
// being delivered.
void VListBox::stopAutoScroll()
{
    if (d->autoScrollTimer)
        d->autoScrollTimer->stop();
}

void VListBox::doAutoScroll()
{
    // The mouse is back inside the view, so there is nothing left to scroll for.
    if (d->scrollX == 0 && d->scrollY == 0) {
        stopAutoScroll();
        return;
    }
    const VLifeGuard guard(this);
    if (d->scrollX != 0) {
        const int step = horizontalScrollBar()->lineStep();
        const int cx = contentsX();
        int x = cx;
        // The new position stops at the edge of the contents: from 50 with a step of 20 it goes
        // left to 30, from 10 to 0. Once it no longer changes, neither the selection nor the view
        // is touched. The drag column is the one that the step brings to the edge.
        if (d->scrollX < 0) {
            x = std::max(0, cx - step);
            if (x != cx)
                d->dragColumn = columnAt(x);
        } else {
            x = std::min(cx + step, contentsWidth() - visibleWidth());
            if (x != cx)
                d->dragColumn = columnAt(x + visibleWidth() - 1);
        }
        if (x != cx) {
            updateDragSelection();
            if (!guard)
                return;
            setContentsPos(x, contentsY());
        }
    }
    if (d->scrollY != 0) {
        const int step = verticalScrollBar()->lineStep();
        const int cy = contentsY();
        const int y = d->scrollY < 0 ? std::max(0, cy - step) : std::min(cy + step, contentsHeight() - visibleHeight());
        // Contents lower than the view give a negative y here. With a height of 80 in a view of
        // 100 it is -20, and no scrolling takes place.
        if (y != cy && y >= 0) {
            // The view follows the current item, which the selection update moves to the new row.
            d->dragRow = d->scrollY < 0 ? rowAt(cy - step) : rowAt(cy + step + visibleHeight() - 1);
            updateDragSelection();
        }
    }
}

void VListBox::updateDragSelection()
{
    // A -1 stands for a cell that is not known, either because no press is recorded or because the
    // drag position is not over a row or column.
    if (d->dragRow < 0 || d->dragColumn < 0 || d->pressRow < 0 || d->pressColumn < 0)
        return;
    const int rows = std::max(1, d->rows());
    VListBoxItem* dragged = item(d->dragColumn * rows + d->dragRow);
    if (d->dragColumn * rows + d->dragRow > int(count()) - 1)
        dragged = nullptr;
    const VLifeGuard guard(this);
    const VListBoxItemGuard draggedGuard(d.get(), dragged);
    if (isMultiSelection()) {
        // This runs once per drag, since it clears pressedItem. Later steps take the other branch,
        // and the release finds neither a click nor a selection to reduce.
        if (d->selectionMode == Extended && d->current && d->current == d->pressedItem && d->pressedSelected) {
            // A drag from a selected item starts a new selection.
            d->pressedItem = nullptr;
            {
                const VSignalBlocker silent(this);
                clearSelection();
                if (dragged)
                    setSelected(dragged, true);
            }
            selectionChanged();
            if (!guard)
                return;
            triggerUpdate(false);
        } else {
            bool changed = false;
            // Covers the rectangle of cells between press and drag position. With 4 rows, a press
            // at row 1 of column 0 and a drag to row 2 of column 2 covers the indexes 1, 2, 5, 6,
            // 9 and 10. Cells that the drag has left again keep what it gave them.
            for (int column = std::min(d->pressColumn, d->dragColumn);
                 column <= std::max(d->pressColumn, d->dragColumn); ++column) {
                for (int row = std::min(d->pressRow, d->dragRow); row <= std::max(d->pressRow, d->dragRow); ++row) {
                    const int k = column * rows + row;
                    // The last column may be shorter than the others.
                    if (k >= int(count()))
                        break;
                    VListBoxItem* i = d->items[std::size_t(k)];
                    if (i->m_selected == d->dragSelects || !i->isSelectable())
                        continue;
                    // Written directly and not through setSelected(), which would send a signal
                    // for each item while the loop runs.
                    i->m_selected = d->dragSelects;
                    updateItem(i);
                    changed = true;
                }
            }
            if (changed) {
                selectionChanged();
                if (!guard)
                    return;
                triggerUpdate(false);
            }
        }
    }
    // Read through the guard, as a slot may have deleted the item. In Single mode this call also
    // moves the selection, which makes a drag select there.
    if (draggedGuard.item())
        setCurrentItem(draggedGuard.item());
}

// The rubber band is drawn inverting, so drawing it again takes it away.
void VListBox::drawRubberBand()
{
    // A band without width or height is not drawn. normalize() below turns one that was pulled up
    // or to the left the right way round.
    if (!d->rubber || d->rubber->width() == 0 || d->rubber->height() == 0)
        return;
    VPainter p(viewport());
    p.setRasterOp(NotROP);
    style().drawFocusRect(&p, d->rubber->normalize(), colorGroup());
}

// Selects what the rubber band now covers and deselects what it left, among the items in view.
void VListBox::updateRubberBand(const VRect& oldRect)
{
    const VRect before = oldRect.normalize();
    const VRect after = d->rubber->normalize();
    VRegion changed;
    const int cx = contentsX();
    const int cy = contentsY();
    const int rows = d->rows();
    for (int column = 0; column < d->columns(); ++column) {
        // The positions hold one entry more than there are columns, so the next entry ends this
        // column. For the entries 0 and 100 and a view scrolled by 30, the column reaches from -30
        // to 69 in the viewport. Rows work the same way.
        const int left = d->columnPos[std::size_t(column)] - cx;
        const int right = d->columnPos[std::size_t(column) + 1] - cx - 1;
        if (right < 0 || left >= visibleWidth())
            continue;
        for (int row = 0; row < rows; ++row) {
            const int top = d->rowPos[std::size_t(row)] - cy;
            const int bottom = d->rowPos[std::size_t(row) + 1] - cy - 1;
            if (bottom < 0 || top >= visibleHeight())
                continue;
            const int k = column * rows + row;
            if (k >= int(count()))
                break;
            VListBoxItem* i = d->items[std::size_t(k)];
            const VRect cell(VPoint(left, top), VPoint(right, bottom));
            // An item is deselected if the band covered it before and no longer does. Selected
            // items that the band has not touched stay as they are, so a band started with Control
            // adds to the selection.
            if (i->m_selected && cell.intersects(before) && !cell.intersects(after)) {
                i->m_selected = false;
            } else if (!i->m_selected && i->isSelectable() && cell.intersects(after)) {
                i->m_selected = true;
            } else {
                continue;
            }
            changed = changed.unite(VRegion(cell));
        }
    }
    if (changed.isEmpty())
        return;
    // Painted at once and not through updateItem(), because the caller draws the inverted band
    // over the result right after this, and a later repaint would wipe it out.
    viewport()->repaint(changed, true);
    selectionChanged();
}

// ---- Keys ----

void VListBox::keyPressEvent(VKeyEvent* event)
{
    if (!d->head) {
        event->ignore();
        return;
    }
    const VLifeGuard guard(this);
    if (!d->current) {
        // The first key only brings up a current item.
        setCurrentItem(d->head);
        if (!guard)
            return;
        if (d->selectionMode == Single && d->current && !d->current->m_selected)
            setSelected(d->current, true);
        event->ignore();
        return;
    }

    // The item that was current before the key. The Shift rule needs it as the start of a range
    // and gets null if a slot has taken it out.
    const VListBoxItemGuard oldGuard(d.get(), d->current);
    const int state = event->state();
    bool moved = false;
    bool selectInSingle = true;
    switch (event->key()) {
    case Key_Space:
        clearInputString();
        toggleCurrentItem();
        break;
    case Key_Return:
    case Key_Enter:
        clearInputString();
        if (d->selectionMode != NoSelection)
            emitItemSignals(true);
        break;
    case Key_Up:
    case Key_Down:
    case Key_Left:
    case Key_Right:
    case Key_Home:
    case Key_End:
    case Key_PageUp:
    case Key_PageDown: {
        const int key = event->key();
        const int target = keyTarget(key, index(d->current));
        if (target == ScrollSideways) {
            velto_app->notify(horizontalScrollBar(), event);
            return;
        }
        moved = moveByKey(key, target);
        // An arrow's step does not select in Single mode; a jump does.
        selectInSingle = key == Key_Home || key == Key_End || key == Key_PageUp || key == Key_PageDown;
        break;
    }
    default:
        selectInSingle = false;
        // Printable text searches the list. Space does not get here, since it has its own case
        // above, so it cannot be part of a search.
        if (!event->text().isEmpty() && event->text()[0].isPrint()) {
            typeAhead(event->text());
            break;
        }
        clearInputString();
        if (!(state & ControlButton)) {
            event->ignore();
            return;
        }
        if (event->key() == Key_A)
            selectAll(true);
        break;
    }
    if (!guard)
        return;
    if (moved)
        handleShiftRule(oldGuard.item(), state);
    if (!guard)
        return;
    // The anchor follows the current item unless Shift is held. With the anchor at 2 in Extended
    // mode, Shift+Down twice selects 2 to 4 and Shift+Up then goes back to 2 to 3.
    if (!(state & ShiftButton) || !d->selectAnchor)
        d->selectAnchor = d->current;
    // Space in Single mode depends on this line. toggleCurrentItem() does nothing there, so the
    // current item is selected here if it is not yet.
    if (selectInSingle && d->selectionMode == Single && d->current && !d->current->m_selected)
        setSelected(d->current, true);
}

// Where a movement key takes the current item, found at \a current: an index (one past either end moves
// nothing), or ScrollSideways where a horizontal arrow runs off the grid.
int VListBox::keyTarget(int key, int current) const
{
    const int rows = std::max(1, numRows());
    const int columns = numColumns();
    const int n = int(count());
    switch (key) {
    case Key_Home:
        return 0;
    case Key_End:
        return n - 1;
    // From the first item this gives -1, which moves nothing. ScrollSideways has to stay different
    // from it.
    case Key_Up:
        return current - 1;
    case Key_Down:
        return current + 1;
    case Key_Left:
        // With 9 items in 3 rows, Left goes from 4 to 1, one column back. From 1, in the first
        // column, it goes to 2 * 3 + 1 - 1 = 6, the top of the last column. If the last column is
        // too short for the target, moveByKey() finds no item there and nothing moves.
        if (currentColumn() > 0)
            return current - rows;
        if (columns == 1 || current == 0)
            return ScrollSideways;
        // From the first column up to the end of the row above, in the last column.
        return (columns - 1) * rows + currentRow() - 1;
    case Key_Right:
        // In the same grid Right goes from 4 to 7, and from 7 in the last column to 2. From the
        // last row there it gives n, which moves nothing.
        if (currentColumn() < columns - 1)
            return current + rows;
        if (columns <= 1)
            return ScrollSideways;
        // From the last column down to the start of the next row, in the first column.
        return currentRow() + 1 < rows ? currentRow() + 1 : n;
    case Key_PageUp:
        if (columns == 1)
            return std::max(0, current - numItemsVisible());
        // With several columns the key goes to the top of the column, and from there to the top of
        // the one before. With 5 rows, 7 leads to 5 and 5 to 0.
        return std::max(0, current - (currentRow() == 0 ? rows : currentRow()));
    case Key_PageDown:
        if (columns == 1)
            return std::min(n - 1, current + numItemsVisible());
        // Goes to the bottom of the column, and from there to the bottom of the next. With 5 rows,
        // 7 leads to 9 and 9 to 14, or to the last item if there are fewer.
        return std::min(n - 1, current + (currentRow() == rows - 1 ? rows : rows - 1 - currentRow()));
    default:
        return current;
    }
}

// Makes \a target current where there is such an item, and in a single column lets a page key bring the page
// that starts (Page Up) or ends (Page Down) there into view. Says whether the current item moved.
bool VListBox::moveByKey(int key, int target)
{
    // Asked for before the current item moves, because a slot run by that may delete the list box.
    const bool singleColumn = numColumns() == 1;
    // Needed because setCurrentItem() with a negative index would go to the first item.
    if (target < 0 || target >= int(count()))
        return false;
    const VLifeGuard guard(this);
    setCurrentItem(target);
    if (guard && singleColumn && key == Key_PageUp)
        setTopItem(target);
    else if (guard && singleColumn && key == Key_PageDown)
        setBottomItem(target);
    // True also when the target was current already, as with Home on the first item. The Shift
    // rule then still runs and can change the selection.
    return true;
}

// What Shift and Control do to the selection after a key moved the current item away from \a old.
void VListBox::handleShiftRule(VListBoxItem* old, int state)
{
    if (!d->current)
        return;
    const bool shift = state & ShiftButton;
    if (d->selectionMode == Multi) {
        // In Multi mode Shift flips the items that the key passed over, without the one it started
        // from: going from 2 to 3 flips just 3.
        if (shift && old)
            selectRange(old, d->current, true, false);
        return;
    }
    // With Control in Extended mode the current item moves and the selection stays.
    if (d->selectionMode != Extended || (state & ControlButton))
        return;
    if (shift) {
        // From an anchor the range replaces the selection. Without one it starts at the old item
        // and adds to what is selected.
        if (d->selectAnchor)
            selectRange(d->selectAnchor, d->current, false, true, true);
        else if (old)
            selectRange(old, d->current, false, true, false);
        return;
    }
    {
        // A move without Shift or Control leaves just the new current item selected, with the
        // clearing kept silent so that one signal covers both.
        const VSignalBlocker silent(this);
        clearSelection();
    }
    setSelected(d->current, true);
}

// Makes current the first item, from the current one round to it, whose text starts with what was typed.
void VListBox::typeAhead(const VString& text)
{
    // Each key starts the pause anew.
    d->inputTimer->start(TypeAheadPauseMs, true);
    d->typedText += text.lower();
    const int n = int(count());
    // The search begins at the current item itself, so that typing on keeps an item that still
    // fits. With 5 items and the third index current, the order is 3, 4, 0, 1, 2.
    const int start = std::max(0, currentItem());
    for (int k = 0; k < n; ++k) {
        VListBoxItem* i = d->items[std::size_t((start + k) % n)];
        // Both sides are in lower case, so case does not matter. If no item fits, the current item
        // stays and the typed text is kept until the pause ends.
        if (i->text().lower().left(d->typedText.length()) != d->typedText)
            continue;
        const VLifeGuard guard(this);
        const VListBoxItemGuard found(d.get(), i);
        setCurrentItem(i);
        if (!guard || !found.item())
            return;
        // In Extended mode the selection shrinks to the item found. Single mode has selected it in
        // setCurrentItem(), and Multi mode keeps its selection.
        if (d->selectionMode == Extended) {
            {
                const VSignalBlocker silent(this);
                clearSelection();
            }
            if (i->isSelectable())
                setSelected(i, true);
        }
        return;
    }
}

// ---- Focus ----

void VListBox::focusInEvent(VFocusEvent*)
{
    d->pressRow = d->pressColumn = -1;
    // Focus that comes by the mouse leaves the choice to the press that goes with it. Otherwise
    // the first item becomes current and, unlike in linkItem(), is announced.
    if (VFocusEvent::reason() != VFocusEvent::Mouse && !d->current && d->head) {
        d->current = d->head;
        d->currentRow = d->currentColumn = 0;
        const VLifeGuard guard(this);
        announceCurrent();
        if (!guard)
            return;
    }
    // Read again after the signals, as a slot may have changed the current item. It may be null,
    // which updateItem() accepts.
    updateItem(d->current);
}

void VListBox::focusOutEvent(VFocusEvent*) { updateItem(d->current); }
