// The list box's items and item list: inserting, taking, removing and finding items, and the properties,
// signals and timers of the list box. Layout and painting are in vlistbox_layout.cpp, selection and input in
// vlistbox_input.cpp.

#include "vlistbox_p.h"

#include "../../kernel/application/vdeferral_p.h"
#include "../../tools/collections/vblockpool_p.h"

#include <vapplication.h>
#include <vfontmetrics.h>
#include <vpainter.h>
#include <vtimer.h>

namespace {

// The source name and lines that the assertion warnings of insertItem name.
constexpr const char* ListBoxSource = "widgets\\vlistbox";
constexpr int InsertAtIndexCheckLine = 1107;
constexpr int InsertAfterCheckLine = 1164;
constexpr int HeadCheckLine = 120;

// The text starts this far from the left edge in paint(), and width() reserves the same margin on
// both sides.
constexpr int TextMargin = TextItemMargin;
// The text of a picture item starts this far after its picture.
constexpr int PixmapTextGap = 2;
constexpr int UpdateDelayMs = 0;

} // namespace

// ---- Item guards ----

VListBoxItemGuard::VListBoxItemGuard(VListBoxPrivate* d, VListBoxItem* item) : m_d(d), m_item(item)
{
    // The guard goes in at the front of the list box's chain of guards, where forget() and
    // forgetAll() find it and set its item to null.
    m_next = d->guards;
    d->guards = this;
}

// Takes the guard out of the chain. Walking over the links instead of the guards lets the first
// guard and a later one be cut out by the same assignment. A null m_d means the list box died
// first and there is no chain left to touch.
VListBoxItemGuard::~VListBoxItemGuard()
{
    if (!m_d)
        return;
    for (VListBoxItemGuard** link = &m_d->guards; *link; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            break;
        }
    }
}

// A slot can delete the list box while guards are still on the stack of the function that emitted
// the signal. They are cut loose here, so that their destructors do not walk a chain whose head
// has been freed and their item reads as null.
VListBoxPrivate::~VListBoxPrivate()
{
    for (VListBoxItemGuard* g = guards; g; g = g->m_next) {
        g->m_d = nullptr;
        g->m_item = nullptr;
    }
}

// Item numbers are brought up to date late. Those below renumberFrom are right, those from there
// on may be stale. Putting an item in at 3 of 10 sets renumberFrom to 3, and the next index() that
// needs it numbers 3 to 10 in one pass.
void VListBoxPrivate::renumber() const
{
    for (std::size_t i = renumberFrom; i < items.size(); ++i)
        items[i]->m_index = int(i);
    renumberFrom = items.size();
}

// Clears each pointer that the list box keeps to an item that leaves, guards included, since the
// item may be freed right afterwards. A pointer member added to VListBoxPrivate for items has to
// be cleared here and in forgetAll().
void VListBoxPrivate::forget(const VListBoxItem* item)
{
    if (current == item)
        current = nullptr;
    if (underMouse == item)
        underMouse = nullptr;
    if (savedCurrent == item)
        savedCurrent = nullptr;
    if (pressedItem == item)
        pressedItem = nullptr;
    if (selectAnchor == item)
        selectAnchor = nullptr;
    for (VListBoxItemGuard* g = guards; g; g = g->m_next) {
        if (g->m_item == item)
            g->m_item = nullptr;
    }
    // The map is keyed by address. An entry left behind would pass its setting to a later item
    // that happens to be allocated at the same place.
    selectable.erase(item);
}

void VListBoxPrivate::forgetAll()
{
    current = underMouse = savedCurrent = pressedItem = selectAnchor = nullptr;
    for (VListBoxItemGuard* g = guards; g; g = g->m_next)
        g->m_item = nullptr;
    selectable.clear();
}

// ---- VListBoxItem ----

VListBoxItem::VListBoxItem(VListBox* listbox)
{
    // insertItem makes the list box the owner.
    if (listbox)
        listbox->insertItem(this, -1);
}

// Deleting an item is enough to take it out of its list, which removeItem() relies on. clear()
// sets m_listBox to null beforehand and so skips this step.
VListBoxItem::~VListBoxItem()
{
    if (m_listBox)
        m_listBox->takeItem(this);
}

VString VListBoxItem::text() const { return m_text; }

const VPixmap* VListBoxItem::pixmap() const { return nullptr; }

int VListBoxItem::height(const VListBox*) const { return 0; }

int VListBoxItem::width(const VListBox*) const { return 0; }

void VListBoxItem::setText(const VString& text) { m_text = text; }

// The setting is kept in the list box and not in the item. It has no effect on an item without a
// list, and it is dropped when the item leaves.
void VListBoxItem::setSelectable(bool selectable)
{
    if (!m_listBox)
        return;
    m_listBox->d->selectable[this] = selectable;
}

bool VListBoxItem::isSelectable() const
{
    if (!m_listBox)
        return true;
    // An item without an entry counts as selectable, so the map holds just the items for which
    // setSelectable() was called.
    const auto entry = m_listBox->d->selectable.find(this);
    return entry == m_listBox->d->selectable.end() || entry->second;
}

// ---- VListBoxText ----

VListBoxText::VListBoxText(const VString& text) { setText(text); }

VListBoxText::~VListBoxText() = default;

V_POOLED_MEMBERS(VListBoxText)

int VListBoxText::height(const VListBox* listbox) const
{
    // The measure depends on the list box's font. Without a list box there is no font to ask and
    // the size is 0.
    return listbox ? textItemHeight(VListBoxPrivate::of(listbox)->textSizes.lineSpacing(listbox->font())) : 0;
}

int VListBoxText::width(const VListBox* listbox) const
{
    return listbox ? textItemWidth(VListBoxPrivate::of(listbox)->textSizes.width(listbox->font(), text())) : 0;
}

void VListBoxText::paint(VPainter* p)
{
    const VFontMetrics fm = p->fontMetrics();
    // drawText takes the baseline. Half the leading goes above the text: with a leading of 2 and
    // an ascent of 10 the baseline is at 11.
    p->drawText(TextMargin, fm.leading() / 2 + fm.ascent(), text());
}

// ---- VListBoxPixmap ----

VListBoxPixmap::VListBoxPixmap(const VPixmap& pixmap, const VString& text) : m_pixmap(pixmap) { setText(text); }

VListBoxPixmap::~VListBoxPixmap() = default;

int VListBoxPixmap::height(const VListBox* listbox) const
{
    if (text().isEmpty() || !listbox)
        return m_pixmap.height();
    // One pixel less than a text item's line, which keeps rows of pictures with captions tight.
    return std::max(m_pixmap.height(), VListBoxPrivate::of(listbox)->textSizes.lineSpacing(listbox->font()) + 1);
}

int VListBoxPixmap::width(const VListBox* listbox) const
{
    if (text().isEmpty() || !listbox)
        return m_pixmap.width() + 2 * TextMargin;
    return m_pixmap.width() + VListBoxPrivate::of(listbox)->textSizes.width(listbox->font(), text()) + 2 * TextMargin;
}

void VListBoxPixmap::paint(VPainter* p)
{
    p->drawPixmap(TextMargin, 0, m_pixmap);
    if (text().isEmpty())
        return;
    const VFontMetrics fm = p->fontMetrics();
    // The baseline centres the caption on the picture unless the picture is lower than the text,
    // when it sits as in a text item. With a picture 32 high, a font 16 high and an ascent of 12,
    // the baseline is 12 + 16 - 8 = 20, which puts the text between 8 and 24.
    int baseline = fm.ascent();
    if (m_pixmap.height() < fm.height())
        baseline += fm.leading() / 2;
    else
        baseline += m_pixmap.height() / 2 - fm.height() / 2;
    p->drawText(TextMargin + m_pixmap.width() + PixmapTextGap, baseline, text());
}

// ---- VListBox: construction ----

VListBox::VListBox(VWidget* parent, const char* name, uint flags)
    : VScrollView(parent, name, flags | FlagNoRepaintOnResize | FlagUpdateNoErase)
    , d(std::make_unique<VListBoxPrivate>())
{
    d->updateTimer = new VTimer(this, "listbox update timer");
    d->visibleTimer = new VTimer(this, "listbox visible timer");
    d->inputTimer = new VTimer(this, "listbox input timer");
    d->resizeTimer = new VTimer(this, "listbox resize timer");
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // The slots are named here and again in the V_META_OBJECT table at the end, so a renamed slot
    // has to change in both places.
    connect(d->updateTimer, SIGNAL(timeout()), this, SLOT(refreshSlot()));
    connect(d->visibleTimer, SIGNAL(timeout()), this, SLOT(ensureCurrentVisible()));
    connect(d->inputTimer, SIGNAL(timeout()), this, SLOT(clearInputString()));
    connect(d->resizeTimer, SIGNAL(timeout()), this, SLOT(adjustItems()));
    viewport()->setBackgroundMode(PaletteBase);
    viewport()->setFocusProxy(this);
    viewport()->setFocusPolicy(WheelFocus);
}

VListBox::~VListBox()
{
    // The items have to go while the private data still exists, because clear() works on it.
    // Afterwards the chain must be empty, which the check on the head confirms.
    clear();
    if (d->head)
        velto_assert_failed("!head", ListBoxSource, HeadCheckLine);
}

// ---- Items ----

uint VListBox::count() const { return uint(d->items.size()); }

VListBoxItem* VListBox::firstItem() const { return d->head; }

// An index of 0 or below gives the first item, not null. With three items, item(-5) is the first,
// item(2) the last and item(3) null. Callers for whom a negative index means "none" have to test
// it themselves, as updateItem() does.
VListBoxItem* VListBox::item(int index) const
{
    if (d->items.empty())
        return nullptr;
    if (index <= 0)
        return d->head;
    return std::size_t(index) < d->items.size() ? d->items[std::size_t(index)] : nullptr;
}

int VListBox::index(const VListBoxItem* item) const
{
    if (!item || item->m_listBox != this)
        return -1;
    // A stored number below renumberFrom is right. A stale one is at or above it, since inserting
    // and taking lower renumberFrom to the position they change. Comparing the stored number is
    // therefore enough to tell whether renumbering is due.
    if (std::size_t(item->m_index) >= d->renumberFrom)
        d->renumber();
    return item->m_index;
}

void VListBox::insertItem(const VListBoxItem* constItem, int index)
{
    if (!constItem) {
        velto_assert_failed("lbi != 0", ListBoxSource, InsertAtIndexCheckLine);
        return;
    }
    VListBoxItem* item = const_cast<VListBoxItem*>(constItem);
    if (!release(item))
        return;
    // Counted after release(), because an item that moves within this list has just made it one
    // shorter. In a list of 5, moving an item to index 5 finds n = 4 and puts it at the end.
    const int n = int(count());
    if (index < 0 || index > n)
        index = n;
    linkItem(item, index);
}

void VListBox::insertItem(const VListBoxItem* constItem, const VListBoxItem* after)
{
    if (!constItem) {
        velto_assert_failed("lbi != 0", ListBoxSource, InsertAfterCheckLine);
        return;
    }
    VListBoxItem* item = const_cast<VListBoxItem*>(constItem);
    // An item cannot follow itself, and taking it out first would lose the place it is meant to
    // keep.
    if (item == after)
        return;
    if (!release(item))
        return;
    // An "after" item of another list puts the new one at the end rather than into that list.
    int position = 0;
    // Without an "after" item the new one goes to the front. The index is asked for after
    // release(), which may have shifted the "after" item up by one.
    if (after && d->head)
        position = after->m_listBox == this ? index(after) + 1 : int(count());
    linkItem(item, position);
}

// An item that is already in a list (this one included) leaves it before it goes in again, so that no chain holds
// it twice. False when a slot run by leaving deleted this list box.
bool VListBox::release(VListBoxItem* item)
{
    VListBox* owner = item->m_listBox;
    if (!owner)
        return true;
    const VLifeGuard guard(this);
    owner->takeItem(item);
    return bool(guard);
}

void VListBox::insertItem(const VString& text, int index) { insertItem(new VListBoxText(text), index); }

void VListBox::insertItem(const VPixmap& pixmap, const VString& text, int index)
{
    insertItem(new VListBoxPixmap(pixmap, text), index);
}

// Puts \a item into the chain and the index at \a position (0 .. count()).
void VListBox::linkItem(VListBoxItem* item, int position)
{
    item->m_listBox = this;
    // The neighbours come from the vector and must be read before the new item goes into it. For
    // position 2 of 5 they are items[1] and items[2]; at either end one of them is null.
    VListBoxItem* before = position > 0 ? d->items[std::size_t(position - 1)] : nullptr;
    VListBoxItem* after = std::size_t(position) < d->items.size() ? d->items[std::size_t(position)] : nullptr;
    item->m_prev = before;
    item->m_next = after;
    if (before)
        before->m_next = item;
    else
        d->head = item;
    if (after)
        after->m_prev = item;
    item->m_dirty = true;

    // Both tests compare with the size before the insertion, so they cannot move below it.
    const bool atEnd = std::size_t(position) == d->items.size();
    const bool numbered = d->renumberFrom == d->items.size();
    d->items.insert(d->items.begin() + position, item);
    item->m_index = position;
    // Appending to a fully numbered list keeps it numbered, so filling a list from front to back
    // needs no renumbering. Otherwise the numbers from the new position on become stale.
    if (atEnd && numbered)
        d->renumberFrom = d->items.size();
    else
        d->renumberFrom = std::min(d->renumberFrom, std::size_t(position));

    // A list box that has the focus gets a current item as soon as it has an item. No signal
    // announces this one.
    if (hasFocus() && !d->current) {
        d->current = d->head;
        d->current->m_dirty = true;
    }
    triggerUpdate(true);
}

void VListBox::removeItem(int index)
{
    // The item's destructor takes it out of the list. An index past the end gives null, for which
    // delete does nothing; 0 or below removes the first item.
    delete item(index);
    triggerUpdate(true);
}

// Takes the item out without deleting it, so it then belongs to the caller. The list, the current
// item and the item's own fields are brought in order first and the signals come last, because a
// slot may use or delete the list box.
void VListBox::takeItem(const VListBoxItem* constItem)
{
    if (!constItem || d->clearing || constItem->m_listBox != this)
        return;
    VListBoxItem* item = const_cast<VListBoxItem*>(constItem);
    // Asked for while the item is still in the vector, since renumbering goes by the positions
    // there.
    const int position = index(item);
    const bool wasCurrent = item == d->current;
    // The next item takes over as current, or the previous one at the end of the list. Taking C
    // from A, B, C makes B current; taking the sole item leaves none.
    VListBoxItem* const successor = item->m_next ? item->m_next : item->m_prev;

    if (item->m_prev)
        item->m_prev->m_next = item->m_next;
    else
        d->head = item->m_next;
    if (item->m_next)
        item->m_next->m_prev = item->m_prev;
    d->items.erase(d->items.begin() + position);
    d->renumberFrom = std::min(d->renumberFrom, std::size_t(position));
    if (position == 0)
        d->currentRow = d->currentColumn = -1;

    // Every pointer to the item goes; the anchor moves to the new current item.
    const bool wasAnchor = item == d->selectAnchor;
    d->forget(item);
    // Set after forget(), which has just cleared the current item. The anchor below in turn needs
    // the new current item.
    if (wasCurrent)
        d->current = successor;
    if (wasAnchor)
        d->selectAnchor = d->current;
    const bool wasSelected = item->m_selected;
    // Without a list box the item can go into another list, and its destructor has nothing more to
    // take out.
    item->m_listBox = nullptr;
    item->m_prev = item->m_next = nullptr;
    item->m_index = -1;

    const VLifeGuard guard(this);
    if (wasCurrent) {
        announceCurrent();
        if (!guard)
            return;
    }
    if (wasSelected) {
        selectionChanged();
        if (!guard)
            return;
    }
    triggerUpdate(true);
}

void VListBox::clear()
{
    blockSignals(true);
    d->clearing = true;
    d->current = nullptr;
    // The items are let go of first, so that their destructors do not take them out one by one.
    std::vector<VListBoxItem*> items;
    items.swap(d->items);
    d->head = nullptr;
    d->renumberFrom = 0;
    d->forgetAll();
    // The items lose their links in a loop of their own, before the first is deleted, so that code
    // run by a destructor finds neither the list nor a neighbour that is already freed.
    for (VListBoxItem* item : items) {
        item->m_listBox = nullptr;
        item->m_prev = item->m_next = nullptr;
    }
    for (VListBoxItem* item : items)
        delete item;
    d->fixedRows = d->fixedColumns = 1;
    d->currentRow = d->currentColumn = 0;
    d->pressRow = d->pressColumn = d->dragRow = d->dragColumn = -1;
    clearSelection();
    blockSignals(false);
    triggerUpdate(true);
    d->clearing = false;
}

VString VListBox::text(int index) const
{
    const VListBoxItem* i = item(index);
    return i ? i->text() : VString();
}

const VPixmap* VListBox::pixmap(int index) const
{
    const VListBoxItem* i = item(index);
    return i ? i->pixmap() : nullptr;
}

void VListBox::changeItem(const VString& text, int index)
{
    // Tested before the item is made, because an index out of range would leave a new item that
    // nobody owns.
    if (index < 0 || index >= int(count()))
        return;
    changeItem(new VListBoxText(text), index);
}

void VListBox::changeItem(const VListBoxItem* item, int index)
{
    if (!item || index < 0 || index >= int(count()))
        return;
    // The item already at the index stays; deleting it first would insert a freed item.
    if (item == this->item(index)) {
        setCurrentItem(index);
        return;
    }
    // The index stays good for the insertion. Removing index 4 of 5 leaves 4 items, and inserting
    // at 4 then means the end.
    removeItem(index);
    insertItem(item, index);
    setCurrentItem(index);
}

int VListBox::currentItem() const { return d->current ? index(d->current) : -1; }

void VListBox::updateItem(VListBoxItem* item)
{
    if (!item)
        return;
    // Marks the one item for the next refresh and leaves the layout as it is. Null is accepted, so
    // callers can pass the current item without testing it.
    item->m_dirty = true;
    velto_defer(d->updateTimer, UpdateDelayMs);
}

void VListBox::updateItem(int index)
{
    // The test is needed because item() would turn a negative index into the first item.
    if (index >= 0)
        updateItem(item(index));
}

void VListBox::triggerUpdate(bool doLayout)
{
    if (doLayout)
        d->layoutDirty = d->mustPaintAll = true;
    // One pending refresh takes every change made before the event loop comes round again.
    velto_defer(d->updateTimer, UpdateDelayMs);
}

void VListBox::clearInputString() { d->typedText = VString(); }

void VListBox::adjustItems()
{
    triggerUpdate(true);
    ensureCurrentVisible();
}

void VListBox::setFont(const VFont& font)
{
    // The base class takes the font first, so that the layout asked for next measures the items
    // with the new one.
    VScrollView::setFont(font);
    triggerUpdate(true);
}

void VListBox::showEvent(VShowEvent* event)
{
    VScrollView::showEvent(event);
    d->ignoreMoves = false;
    d->pressRow = d->pressColumn = -1;
    d->mustPaintAll = false;
    // Set directly and not through triggerUpdate(), since the layout runs in this call and not
    // from the timer.
    d->layoutDirty = true;
    // Laid out before the window appears, the scroll bars and the viewport take their places while nothing of them
    // is on the screen, and the resize that showing the window brings finds nothing to do.
    doLayout();
    ensureCurrentVisible();
}

// The current-change signal group: the item, its text when it has one, its index, then currentChanged. A slot
// that takes the item out of the list ends the group.
void VListBox::announceCurrent()
{
    // Kept in a local, because a slot may make another item current while the group is still being
    // sent. Without a current item the group still goes out, with a null item and the index -1,
    // and just the text is left out.
    VListBoxItem* current = d->current;
    const VLifeGuard guard(this);
    const VListBoxItemGuard item(d.get(), current);
    highlighted(current);
    if (!guard || (current && !item.item()))
        return;
    if (current && !current->text().isNull()) {
        highlighted(current->text());
        if (!guard || !item.item())
            return;
    }
    highlighted(index(current));
    if (!guard || (current && !item.item()))
        return;
    currentChanged(current);
}

// clang-format off
V_META_OBJECT(VListBox,
    V_SLOT(ensureCurrentVisible, ()),
    V_SLOT(clearSelection, ()),
    V_SLOT(selectAll, (bool)),
    V_SLOT(invertSelection, ()),
    V_SLOT(clearInputString, ()),
    V_SLOT(refreshSlot, ()),
    V_SLOT(doAutoScroll, ()),
    V_SLOT(adjustItems, ()),
    V_SIGNAL(highlighted, (int)),
    V_SIGNAL(selected, (int)),
    V_SIGNAL(highlighted, (const VString&)),
    V_SIGNAL(selected, (const VString&)),
    V_SIGNAL(highlighted, (VListBoxItem*)),
    V_SIGNAL(selected, (VListBoxItem*)),
    V_SIGNAL(selectionChanged, ()),
    V_SIGNAL(selectionChanged, (VListBoxItem*)),
    V_SIGNAL(currentChanged, (VListBoxItem*)),
    V_SIGNAL(clicked, (VListBoxItem*)),
    V_SIGNAL(clicked, (VListBoxItem*, const VPoint&)),
    V_SIGNAL(pressed, (VListBoxItem*)),
    V_SIGNAL(pressed, (VListBoxItem*, const VPoint&)),
    V_SIGNAL(doubleClicked, (VListBoxItem*)),
    V_SIGNAL(returnPressed, (VListBoxItem*)),
    V_SIGNAL(rightButtonClicked, (VListBoxItem*, const VPoint&)),
    V_SIGNAL(rightButtonPressed, (VListBoxItem*, const VPoint&)),
    V_SIGNAL(mouseButtonPressed, (int, VListBoxItem*, const VPoint&)),
    V_SIGNAL(mouseButtonClicked, (int, VListBoxItem*, const VPoint&)),
    V_SIGNAL(onItem, (VListBoxItem*)),
    V_SIGNAL(onViewport, ()),
    V_PROPERTY(uint, count, count),
    V_PROPERTY(int, numItemsVisible, numItemsVisible),
    V_PROPERTY(int, currentItem, currentItem, setCurrentItem),
    V_PROPERTY(VString, currentText, currentText),
    V_PROPERTY(int, topItem, topItem, setTopItem),
    V_PROPERTY(SelectionMode, selectionMode, selectionMode, setSelectionMode),
    V_PROPERTY(bool, multiSelection, isMultiSelection, setMultiSelection),
    V_PROPERTY(LayoutMode, columnMode, columnMode, setColumnMode),
    V_PROPERTY(LayoutMode, rowMode, rowMode, setRowMode),
    V_PROPERTY(int, numColumns, numColumns),
    V_PROPERTY(int, numRows, numRows),
    V_PROPERTY(bool, variableWidth, variableWidth, setVariableWidth),
    V_PROPERTY(bool, variableHeight, variableHeight, setVariableHeight),
    V_ENUM(SelectionMode, Single, Multi, Extended, NoSelection),
    V_ENUM(LayoutMode, FixedNumber, FitToWidth, FitToHeight, Variable))
// clang-format on
