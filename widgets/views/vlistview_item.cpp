/*
 * Implements the rows of a tree list: items linked to parent and siblings, their texts and
 * pixmaps, their painting, and iterators over them. Inserting, taking, opening or resizing an item
 * marks cached heights or the sort order as stale. The work is done later, when totalHeight() or
 * firstChild() asks for it, so code that reads m_firstChild directly may see an order not yet
 * sorted. An item reaches its view by climbing to a hidden root item, and without one it has no
 * view to notify or paint for. Iterators enter themselves in a list kept by the view, and two
 * file-level variables carry the click position into activate().
 */
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <vapplication.h>
#include <vbitmap.h>
#include <vfontmetrics.h>
#include <vpainter.h>
#include <vpointarray.h>
#include <vstyle.h>

#include "vlistview_p.h"

#include "../../tools/collections/vblockpool_p.h"

namespace {

// While an item's activate runs after a mouse press: the press position relative to the start of the row's text.
bool activatedByClick = false;
// Holds a meaningful value only while activatedByClick is true; it is not cleared afterwards.
VPoint activatedAt;

constexpr int BoxHalf = 4; // an open box is 9 by 9 pixels around the branch
constexpr int BoxMark = 2; // half the length of its minus and plus strokes

// A child's sort key with its first eight codes packed into two words, so that most comparisons of a large sort
// are settled without reaching into the strings' scattered memory. Shorter keys are padded with 0, which orders
// them before their extensions, and a null key packs to all ones, after every other: as VString::compare does.
struct SortEntry {
    uint64_t high;
    uint64_t low;
    VString key;
    VListViewItem* item;

    // Four 16-bit codes go into each word, the first in the top bits, so that comparing the words
    // as numbers compares the codes from left to right. "ab" gives high 0x0061006200000000 and low
    // 0, while a ninth code is not packed at all.
    static SortEntry of(VString key, VListViewItem* item)
    {
        uint64_t packed[2] = {~uint64_t(0), ~uint64_t(0)};
        if (!key.isNull()) {
            packed[0] = packed[1] = 0;
            const uint n = std::min(key.length(), 8u);
            for (uint i = 0; i < n; ++i)
                packed[i / 4] |= uint64_t(key.unicode()[i].code()) << (48 - 16 * (i % 4));
        }
        return {packed[0], packed[1], std::move(key), item};
    }
    // When both words tie, the keys may still differ after the eighth code, or one may be padded
    // where the other holds real zeros, so the full comparison decides.
    bool operator<(const SortEntry& other) const
    {
        if (high != other.high)
            return high < other.high;
        if (low != other.low)
            return low < other.low;
        return key.compare(other.key) < 0;
    }
};

} // namespace

// Sets the click position for the duration of an item's activate.
void velto_listview_activate(VListViewItem* item, bool byClick, const VPoint& pos)
{
    // Both variables are set before activate() because an override may ask activatedPos() from
    // inside it. The item is not touched after the call returns.
    activatedByClick = byClick;
    activatedAt = pos;
    item->activate();
    activatedByClick = false;
}

// ---- Construction ------------------------------------------------------------------------------------------------

VListViewItem::VListViewItem(RootTag tag)
    : m_lastSortColumn(UnsortedColumn)
    , m_lastSortAscending(true)
    , m_open(tag == Root)
    , m_selected(false)
    , m_selectable(tag != Root)
    , m_configured(false)
    , m_expandable(false)
    , m_isRoot(tag == Root)
{}

VListViewItem::VListViewItem(VListView* parent) : VListViewItem(NoRoot)
{
    if (parent)
        parent->insertItem(this);
}

// Insertion has to come first, as moveToJustAfter() does nothing until both items share a parent.
// If after is null or belongs to another parent, the item stays where the insertion put it.
VListViewItem::VListViewItem(VListView* parent, VListViewItem* after) : VListViewItem(NoRoot)
{
    if (parent)
        parent->insertItem(this);
    moveToJustAfter(after);
}

V_POOLED_MEMBERS(VListViewItem)
V_POOLED_MEMBERS(VListViewItemCells)

VListViewItem::~VListViewItem()
{
    // Leaving through takeItem() keeps the sibling links and the parent's count right, and lets
    // the view react to the removal.
    if (m_parent)
        m_parent->takeItem(this);
    // The item owns its children. Each is cut loose before it is deleted, so its own destructor
    // finds no parent and does not call takeItem() on this half-destroyed item. The next pointer
    // is saved first because the unlinking clears it.
    VListViewItem* child = m_firstChild;
    m_firstChild = nullptr;
    while (child) {
        VListViewItem* next = child->m_next;
        child->m_parent = nullptr;
        child->m_next = nullptr;
        child->m_prev = nullptr;
        delete child;
        child = next;
    }
    delete m_cells;
}

VListViewRootItem::VListViewRootItem(VListView* view) : VListViewItem(Root), view(view) {}

// This is where a height change ends its climb through the open ancestors, and where it becomes a
// request to redraw.
void VListViewRootItem::invalidateHeight()
{
    VListViewItem::invalidateHeight();
    view->triggerUpdate();
}

void VListViewRootItem::setup() {}

// The root takes up no row: its height stays 0 whatever is asked, so its total is the sum of its
// children's totals. itemAbove() and itemBelow() skip rows of height 0, and thus never return the
// root.
void VListViewRootItem::setHeight(int) { VListViewItem::setHeight(0); }

// ---- The tree ----------------------------------------------------------------------------------------------------

VListView* VListViewItem::listView() const
{
    // The climb takes one step per level, so the result is worth keeping in a local. A detached
    // subtree ends in an ordinary item and gives null, which callers must check; the cast relies
    // on m_isRoot being set only for the root.
    const VListViewItem* item = this;
    while (item->m_parent)
        item = item->m_parent;
    return item->m_isRoot ? static_cast<const VListViewRootItem*>(item)->view : nullptr;
}

// Hides the root, so a top-level item reports no parent, just like a detached one. Code here that
// needs the real link uses m_parent.
VListViewItem* VListViewItem::parent() const { return (m_parent && !m_parent->m_isRoot) ? m_parent : nullptr; }

// Sorting happens here, on demand. A closed item's children are handed out unsorted, because
// sortChildItems() declines to sort them.
VListViewItem* VListViewItem::firstChild() const
{
    enforceSortOrder();
    return m_firstChild;
}

VListViewItem* VListViewItem::lastChild() const
{
    VListViewItem* child = firstChild();
    while (child && child->m_next)
        child = child->m_next;
    return child;
}

int VListViewItem::depth() const
{
    // Counting from -1 discounts the root: its children have depth 0 and their children depth 1.
    int d = -1;
    for (const VListViewItem* p = m_parent; p; p = p->m_parent)
        ++d;
    return d;
}

void VListViewItem::insertItem(VListViewItem* child)
{
    // An item under one of its own descendants would make the tree a loop.
    if (!child || child->m_parent == this || VListViewPrivate::inSubtree(this, child))
        return;
    // Taking the child from its old parent first keeps it out of two sibling lists at once and
    // brings the old parent's count and heights up to date.
    if (child->m_parent)
        child->m_parent->takeItem(child);
    // A closed item's total does not include its children, so only an open one has to forget it.
    if (m_open)
        invalidateHeight();
    // New children go to the front, which needs no walk along the list: inserting a, b, c into an
    // unsorted parent gives c, b, a.
    child->m_prev = nullptr;
    child->m_next = m_firstChild;
    if (m_firstChild)
        m_firstChild->m_prev = child;
    m_firstChild = child;
    ++m_childCount;
    child->m_parent = this;
    // The new child may be out of place, so the recorded order no longer holds and the next
    // firstChild() sorts again. Clearing m_configured below likewise makes the next height() run
    // setup() under the new view.
    m_lastSortColumn = UnsortedColumn;
    child->m_ownHeight = 0;
    child->m_configured = false;

    VListView* view = listView();
    if (!view)
        return;
    VListViewPrivate* d = view->d.get();
    if (this == d->root)
        ++d->rootChanges;
    d->makeCurrentVisibleOnUpdate = false;
    if (view->hasFocus() && !d->current) {
        // The view is asked for its first row rather than given the child, which may lie deeper in
        // the tree or sort behind others.
        d->current = view->firstChild();
        view->repaintItem(d->current);
    }
}

void VListViewItem::takeItem(VListViewItem* child)
{
    if (!child || child->m_parent != this)
        return;
    VListView* view = listView();
    VListViewPrivate::Removal removal;
    if (view && this == view->d->root)
        ++view->d->rootChanges;
    // The view is told while the child is still linked, since finding a replacement for it depends
    // on its parent and sibling pointers. While the whole view is being cleared this step is
    // skipped and removal keeps its default value.
    if (view && !view->d->clearing)
        removal = view->d->itemRemoved(child);
    invalidateHeight();

    // Taking one child out leaves the rest in order, so the sort marks stay valid, unlike in
    // insertItem().
    if (child->m_prev)
        child->m_prev->m_next = child->m_next;
    else
        m_firstChild = child->m_next;
    if (child->m_next)
        child->m_next->m_prev = child->m_prev;
    --m_childCount;
    child->m_parent = nullptr;
    child->m_next = nullptr;
    child->m_prev = nullptr;
    // These resets force a fresh setup() and height calculation if the child is inserted again,
    // perhaps into a view with another font or margin.
    child->m_ownHeight = 0;
    child->m_configured = false;
    child->m_totalHeight = -1;
    // Last, with the child unlinked: a slot may delete this item, the child or the whole view.
    if (view)
        view->d->announceRemoval(removal);
}

void VListViewItem::removeItem(VListViewItem* child) { takeItem(child); }

void VListViewItem::moveToJustAfter(VListViewItem* after)
{
    if (!after || after == this || !m_parent || after->m_parent != m_parent)
        return;
    // The item must be unlinked before after->m_next is read below. If it already follows after,
    // that pointer would be the item itself, and its m_next would then point back to itself.
    if (m_prev)
        m_prev->m_next = m_next;
    else
        m_parent->m_firstChild = m_next;
    if (m_next)
        m_next->m_prev = m_prev;
    m_prev = after;
    m_next = after->m_next;
    if (m_next)
        m_next->m_prev = this;
    // The parent's sort marks and total height are left alone: the sum does not depend on the
    // order, and the new place lasts until the siblings are next sorted.
    after->m_next = this;
}

// ---- Heights -----------------------------------------------------------------------------------------------------

void VListViewItem::configure() const
{
    if (m_configured)
        return;
    // Set before the call, so a setup() override that asks for height() gets the current value
    // instead of recursing.
    m_configured = true;
    const_cast<VListViewItem*>(this)->setup();
}

int VListViewItem::height() const
{
    configure();
    return m_ownHeight;
}

// A negative m_totalHeight means unknown. An open item of 18 pixels with two closed children of 18
// gives 54; closed, it gives 18.
int VListViewItem::totalHeight() const
{
    if (m_totalHeight >= 0)
        return m_totalHeight;
    configure();
    int total = m_ownHeight;
    if (m_open) {
        // The children are read without sorting, as their order does not change the sum.
        for (const VListViewItem* child = m_firstChild; child; child = child->m_next)
            total += child->totalHeight();
    }
    m_totalHeight = total;
    return total;
}

void VListViewItem::invalidateHeight()
{
    // An unknown total stops the climb, because the open ancestors that counted it were marked
    // when it became unknown. Code that changes m_open or the child list must call this to keep
    // that true, or an ancestor keeps an outdated sum.
    if (m_totalHeight < 0)
        return;
    m_totalHeight = -1;
    if (m_parent && m_parent->m_open)
        m_parent->invalidateHeight();
}

void VListViewItem::setHeight(int height)
{
    if (m_ownHeight == height)
        return;
    m_ownHeight = height;
    invalidateHeight();
}

void VListViewItem::setup()
{
    VListView* view = listView();
    if (!view)
        return;
    widthChanged();
    int tallest = 0;
    const int columns = view->columns();
    for (int c = 0; c < columns; ++c) {
        if (const VPixmap* pm = pixmap(c))
            tallest = std::max(tallest, pm->height());
    }
    // The row fits the taller of font and pixmap, plus a margin above and below, rounded up to an
    // even number. A font height of 15 with margin 1 and no pixmap gives 17, hence 18.
    int h = std::max(tallest, view->d->fontHeight) + 2 * view->itemMargin();
    if (h % 2)
        ++h;
    setHeight(h);
}

void VListViewItem::setOpen(bool open)
{
    if (open == bool(m_open))
        return;
    m_open = open;
    VListView* view = listView();
    if (m_childCount) {
        // Called after m_open has changed, as the children now enter or leave this item's total.
        invalidateHeight();
        if (!m_configured) {
            // Set up the subtree that is about to show; rows under closed items are set up when they show.
            std::vector<VListViewItem*> walk{this};
            // An explicit stack replaces recursion, so deep trees do not use up the call stack.
            // Children of an open item are set up in turn; those of a closed item are only marked,
            // and height() configures them when first asked.
            while (!walk.empty()) {
                VListViewItem* item = walk.back();
                walk.pop_back();
                for (VListViewItem* child = item->m_firstChild; child; child = child->m_next) {
                    if (item->m_open)
                        walk.push_back(child);
                    else
                        child->m_configured = false;
                }
                item->m_configured = true;
                item->setup();
            }
        }
        // sortChildItems() does nothing on a closed item, so a sort asked for in the meantime is
        // caught up here.
        if (m_open)
            enforceSortOrder();
    }
    // Last, as a slot may delete the item.
    if (view && !m_isRoot) {
        if (open)
            view->expanded(this);
        else
            view->collapsed(this);
    }
}

// ---- Navigation --------------------------------------------------------------------------------------------------

VListViewItem* VListViewItem::itemBelow()
{
    // Goes to the first child of an open item, otherwise to the next sibling, climbing until some
    // ancestor has one. Running off the top of the tree gives null, and rows of height 0 are
    // passed over.
    VListViewItem* item = this;
    do {
        if (item->m_open && item->m_childCount) {
            item = item->firstChild();
        } else {
            while (item && !item->m_next)
                item = item->m_parent;
            if (item)
                item = item->m_next;
        }
    } while (item && item->height() == 0);
    return item;
}

VListViewItem* VListViewItem::itemAbove()
{
    // The mirror of itemBelow(): the row above is the last visible descendant of the previous
    // sibling, or the parent if there is none. From the first top-level item the climb reaches the
    // root, skips it for its zero height and ends in null.
    VListViewItem* item = this;
    do {
        if (item->m_prev) {
            item = item->m_prev;
            while (item->m_open && item->m_childCount)
                item = item->lastChild();
        } else {
            item = item->m_parent;
        }
    } while (item && item->height() == 0);
    return item;
}

int VListViewItem::itemPos() const
{
    std::vector<const VListViewItem*> path;
    for (const VListViewItem* item = this; item; item = item->m_parent)
        path.push_back(item);
    int y = 0;
    // Each level adds the ancestor's own row and the full height of the siblings before the path.
    // With rows of 18, the second child of the first top-level item gets 0 for the root, 18 for
    // its parent and 18 for its closed sibling: 36. The path always holds the item itself, so
    // size() - 1 cannot wrap around.
    for (size_t k = path.size() - 1; k > 0; --k) {
        const VListViewItem* ancestor = path[k];
        const VListViewItem* towards = path[k - 1];
        y += ancestor->height();
        // Using firstChild() here matters, since the position depends on the siblings being in
        // their sorted order.
        for (const VListViewItem* child = ancestor->firstChild(); child && child != towards; child = child->m_next)
            y += child->totalHeight();
    }
    return y;
}

// ---- Sorting -----------------------------------------------------------------------------------------------------

void VListViewItem::sortChildItems(int column, bool ascending)
{
    // A closed item returns before the marks are written, so the sort is still seen as due when it
    // opens.
    if (column < 0 || !m_open || !m_childCount)
        return;
    if (int(m_lastSortColumn) == column && bool(m_lastSortAscending) == ascending)
        return;
    // Recorded even for a single child, which needs no sorting, so that later calls return at the
    // comparison above.
    m_lastSortColumn = uint(column);
    m_lastSortAscending = ascending;
    if (m_childCount == 1)
        return;

    // Each child's key is fetched once, before sorting, so an expensive or virtual key() is not
    // called again for every comparison.
    std::vector<SortEntry> keyed;
    keyed.reserve(size_t(m_childCount));
    for (VListViewItem* child = m_firstChild; child; child = child->m_next)
        keyed.push_back(SortEntry::of(child->key(column, ascending), child));
    // Equal keys keep their present order when ascending, but the reversal turns them round too:
    // b, a1, a2 with equal a's becomes a1, a2, b ascending and b, a2, a1 descending. Null keys
    // come last ascending and first descending.
    std::stable_sort(keyed.begin(), keyed.end());
    if (!ascending)
        std::reverse(keyed.begin(), keyed.end());
    VListViewItem* prev = nullptr;
    for (const SortEntry& entry : keyed) {
        VListViewItem* child = entry.item;
        child->m_prev = prev;
        if (prev)
            prev->m_next = child;
        else
            m_firstChild = child;
        prev = child;
    }
    // The old m_next of the new last child may still point into the list and would close a loop.
    // At least two children got this far, so prev is set.
    prev->m_next = nullptr;
}

void VListViewItem::enforceSortOrder() const
{
    int column = UnsortedColumn;
    bool ascending = true;
    // The order comes from the parent's marks, and only the root reads the view's settings. A new
    // sort column thus moves down one level at a time, as each level is sorted. A detached top
    // item has neither source and is left unsorted.
    if (m_parent) {
        column = int(m_parent->m_lastSortColumn);
        ascending = m_parent->m_lastSortAscending;
    } else if (m_isRoot) {
        const VListViewPrivate* d = static_cast<const VListViewRootItem*>(this)->view->d.get();
        column = d->sortColumn;
        ascending = d->ascending;
    }
    if (column == UnsortedColumn)
        return;
    if (column == int(m_lastSortColumn) && ascending == bool(m_lastSortAscending))
        return;
    const_cast<VListViewItem*>(this)->sortChildItems(column, ascending);
}

// Overrides may use the direction, which is the ignored second argument here, for instance to hold
// certain rows at one end despite the reversal in sortChildItems().
VString VListViewItem::key(int column, bool) const { return text(column); }

// ---- Texts and pixmaps -------------------------------------------------------------------------------------------

VListViewItemCell* VListViewItem::cell(int column, bool create) const
{
    // Without create, null means that nothing was stored for the column. A returned pointer lives
    // only until the vector is resized past its reserved room, so do not keep it across calls that
    // may create cells.
    if (column < 0)
        return nullptr;
    if (!m_cells) {
        if (!create)
            return nullptr;
        m_cells = new VListViewItemCells;
        // Room for every column of the view at once, rather than growing column by column as the texts are set.
        if (const VListView* view = listView())
            m_cells->cells.reserve(std::size_t(std::max(view->columns(), column + 1)));
    }
    std::vector<VListViewItemCell>& cells = m_cells->cells;
    if (size_t(column) >= cells.size()) {
        if (!create)
            return nullptr;
        cells.resize(size_t(column) + 1);
    }
    return &cells[size_t(column)];
}

void VListViewItem::setText(int column, const VString& text)
{
    if (column < 0)
        return;
    VListViewItemCell* c = cell(column, true);
    // Null and empty texts are told apart because the text serves as the sort key, where an empty
    // key comes first and a null one last.
    if (c->text == text && c->text.isNull() == text.isNull())
        return;
    c->text = text;
    c->shortenedFor = -1;
    if (int(m_lastSortColumn) == column)
        m_lastSortColumn = UnsortedColumn;
    VListView* view = listView();
    if (!view)
        return;
    // Compares the column's width before and after: if the new text widened it, other rows are
    // affected and the whole view updates; otherwise redrawing this row is enough.
    const int oldWidth = view->columnWidth(column);
    widthChanged(column);
    if (view->columnWidth(column) == oldWidth)
        repaint();
    else
        view->triggerUpdate();
}

VString VListViewItem::text(int column) const
{
    const VListViewItemCell* c = cell(column, false);
    return c ? c->text : VString();
}

void VListViewItem::setPixmap(int column, const VPixmap& pixmap)
{
    if (column < 0)
        return;
    VListViewItemCell* c = cell(column, true);
    const VSize oldSize = c->pixmap ? c->pixmap->size() : VSize(0, 0);
    if (pixmap.isNull())
        c->pixmap.reset();
    else
        c->pixmap = std::make_unique<VPixmap>(pixmap);
    // The pixmap takes room from the text, so the shortened text kept for the old pixmap no longer
    // applies.
    c->shortenedFor = -1;
    const VSize newSize = c->pixmap ? c->pixmap->size() : VSize(0, 0);
    // A pixmap of equal size changes neither row height nor column width, so it costs only a
    // repaint. The old size had to be read before the replacement.
    if (!(oldSize == newSize)) {
        setup();
        widthChanged(column);
        invalidateHeight();
    }
    repaint();
}

const VPixmap* VListViewItem::pixmap(int column) const
{
    const VListViewItemCell* c = cell(column, false);
    return c ? c->pixmap.get() : nullptr;
}

int VListViewItem::width(const VFontMetrics& metrics, const VListView* view, int column) const
{
    if (!view)
        return 0;
    const VListViewPrivate* d = view->d.get();
    // Negative bearings, where glyphs reach beyond their advance, widen the result. A text of 40
    // with margin 1 and bearings of -1 and 0 needs 43; a 16-pixel pixmap adds 16 and another
    // margin, giving 60.
    int w = metrics.width(text(column)) + 2 * view->itemMargin() - d->minRightBearing - d->minLeftBearing;
    if (const VPixmap* pm = pixmap(column))
        w += pm->width() + view->itemMargin();
    return w;
}

void VListViewItem::widthChanged(int column) const
{
    if (VListView* view = listView())
        view->d->widenColumns(this, column);
}

void VListViewItem::repaint() const
{
    if (VListView* view = listView())
        view->repaintItem(this);
}

// ---- States ------------------------------------------------------------------------------------------------------

void VListViewItem::setSelected(bool selected) { m_selected = m_selectable && selected; }

// Affects later setSelected() calls only: m_selected keeps its value when this is turned off.
void VListViewItem::setSelectable(bool enable) { m_selectable = enable; }

void VListViewItem::setExpandable(bool enable) { m_expandable = enable; }

void VListViewItem::activate() {}

// Returns true only during an activate() caused by a click; otherwise pos is left untouched.
bool VListViewItem::activatedPos(VPoint& pos) const
{
    if (activatedByClick)
        pos = activatedAt;
    return activatedByClick;
}

// ---- Painting ----------------------------------------------------------------------------------------------------

namespace {

// The longest prefix of \a text that fits before "..." in \a room pixels (at least one character), followed by
// "...". The prefix is found by bisection, as measuring grows with the text.
VString shortenedText(const VFontMetrics& fm, const VString& text, int room)
{
    const VString dots("...");
    const int dotsWidth = fm.width(dots);
    int lo = 1;
    // The full length is left out, as the caller comes here only when the whole text does not fit.
    int hi = int(text.length()) - 1;
    int best = 1;
    // With 7-pixel characters, dots of 9, room 50 and ten characters, mid 5 takes 44 and fits,
    // then 7 takes 58 and 6 takes 51, both too wide, so five characters remain. A one-character
    // text skips the loop and keeps best at 1.
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (fm.width(text, mid) + dotsWidth < room) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return text.left(uint(best)) + dots;
}

} // namespace

void VListViewItem::paintCell(VPainter* p, const VColorGroup& g, int column, int width, int alignment)
{
    if (!p)
        return;
    VListView* view = listView();
    if (!view)
        return;
    // Items that compute their texts may have stored no cells; creating them gives the shortened
    // text a place to be kept between paints.
    if (!m_cells && view->columns() > 0)
        cell(view->columns() - 1, true);

    const int margin = view->itemMargin();
    const VPixmap* pm = pixmap(column);
    VListViewItemCell* c = cell(column, false);
    // Through text(), so that items which compute their texts show them too.
    VString shown = text(column);
    if (c && !shown.isEmpty()) {
        // Measuring is repeated only if the width or the source text changed. Comparing the text
        // itself is needed because a computed text can change without setText() resetting
        // shortenedFor.
        if (c->shortenedFor != width || c->shortenedFrom != shown) {
            const VFontMetrics fm = p->fontMetrics();
            const int pw = margin + (pm ? pm->width() : 0);
            c->wasShortened = fm.width(shown) + pw > width;
            c->shortened = c->wasShortened ? shortenedText(fm, shown, width - pw) : VString();
            c->shortenedFor = width;
            c->shortenedFrom = shown;
        }
        if (c->wasShortened)
            shown = c->shortened;
    }

    const int h = height();
    p->fillRect(0, 0, width, h, g.brush(VColorGroup::Base));
    int marg = margin;
    if (alignment != AlignLeft)
        marg -= view->d->minRightBearing;
    if (isSelected() && (column == 0 || view->allColumnsShowFocus())) {
        // The right edge is always at width, whatever marg is. With margin 1 and a right bearing
        // of -2, marg is 3 and the rectangle runs from -2 to width; left-aligned, it starts at 0.
        p->fillRect(margin - marg, 0, width - margin + marg, h, g.brush(VColorGroup::Highlight));
        p->setPen(g.highlightedText());
    } else {
        p->setPen(g.text());
    }

    int x = margin;
    if (pm) {
        p->drawPixmap(x, (h - pm->height()) / 2, *pm);
        x += pm->width() + margin;
    }
    // The text gets what the pixmap and margins leave. At width 100 with margin 1, left alignment
    // and a 16-pixel pixmap, x is 18 and 81 pixels remain.
    if (!shown.isEmpty())
        p->drawText(x, 0, width - marg - x, h, alignment | AlignVCenter, shown);
}

void VListViewItem::paintFocus(VPainter* p, const VColorGroup& g, const VRect& r)
{
    VListView* view = listView();
    if (!view || !p)
        return;
    // The style is given the colour that lies behind the frame, which depends on the selection.
    const VColor& background = isSelected() ? g.highlight() : g.base();
    view->style().drawFocusRect(p, r, g, &background, isSelected());
}

namespace {

// A dotted line along one axis: every other pixel, on the pixels whose contents coordinate has the parity of
// \a phase, so that dots line up from row to row.
void dottedLine(VPainter* p, bool horizontal, int fixed, int from, int to, int phase)
{
    int first = from;
    if ((first & 1) != (phase & 1))
        ++first;
    VPointArray points;
    // From 3 to 9 with an even phase, first becomes 4 and three points result: 4, 6 and 8. If
    // first passes to by one, the division still yields room for one point, so n, not the array's
    // size, decides what is drawn.
    points.resize(uint(std::max(0, (to - first) / 2 + 1)));
    uint n = 0;
    for (int v = first; v <= to; v += 2)
        points.setPoint(n++, horizontal ? v : fixed, horizontal ? fixed : v);
    if (n)
        p->drawPoints(points, 0, int(n));
}

} // namespace

// Paints the strip beside this item's children, where y is the top of the first child relative to
// the strip and can be negative after scrolling.
void VListViewItem::paintBranches(VPainter* p, const VColorGroup& g, int w, int y, int h, GUIStyle style)
{
    p->fillRect(0, 0, w, h, g.brush(VColorGroup::Base));
    VListViewItem* child = firstChild();
    // Skips children whose whole subtree ends above the strip, so drawing starts at the first one
    // that shows.
    while (child && y + child->totalHeight() <= 0) {
        y += child->totalHeight();
        child = child->m_next;
    }
    const int bx = w / 2;
    const bool dotted = style == WindowsStyle;
    // Where the strip's top lies in contents coordinates, for the parity of the dots.
    const int stripTop = m_isRoot ? -y : itemPos() + height() - y;

    struct Line {
        bool horizontal;
        int fixed, from, to;
    };
    // Lines are collected while the boxes are painted and drawn afterwards, as the dotted style
    // uses another pen for them.
    std::vector<Line> lines;
    int lineTop = 0;
    int lastMid = -1;
    bool lastHadBox = false;
    p->setPen(g.text());
    for (; child && y < h; child = child->m_next) {
        const int ih = child->height();
        const int my = y + ih / 2;
        lastMid = my;
        // An item marked expandable gets a box even with no children yet.
        lastHadBox = (child->m_childCount || child->m_expandable) && ih > 0;
        if (lastHadBox) {
            p->setBrush(NoBrush);
            p->drawRect(bx - BoxHalf, my - BoxHalf, 2 * BoxHalf + 1, 2 * BoxHalf + 1);
            if (style == WindowsStyle) {
                p->drawLine(bx - BoxMark, my, bx + BoxMark, my);
                if (!child->m_open)
                    p->drawLine(bx, my - BoxMark, bx, my + BoxMark);
            } else {
                VPointArray arrow(3);
                if (child->m_open) {
                    arrow.setPoint(0, bx - 2, my - 2);
                    arrow.setPoint(1, bx + 2, my - 2);
                    arrow.setPoint(2, bx, my + 2);
                } else {
                    arrow.setPoint(0, bx - 2, my - 2);
                    arrow.setPoint(1, bx + 2, my);
                    arrow.setPoint(2, bx - 2, my + 2);
                }
                p->setBrush(g.text());
                p->drawPolygon(arrow);
                p->setBrush(NoBrush);
            }
            // The vertical line is broken around each box. For a row of 18 at y 0, the middle is 9
            // and the box covers 5 to 13, so the line runs from 0 to 4 and resumes at 14.
            lines.push_back({false, bx, lineTop, my - BoxHalf - 1});
            lines.push_back({true, my, bx + BoxHalf + 1, w});
            lineTop = my + BoxHalf + 1;
        } else {
            lines.push_back({true, my, bx + 1, w});
        }
        // Advancing by the total height carries the vertical line past an open child's subtree to
        // the next sibling.
        y += child->totalHeight();
    }
    // A child left over means more siblings follow below, so the line runs to the bottom.
    // Otherwise it ends at the middle of the last row, unless a box there has already ended it.
    if (child)
        lines.push_back({false, bx, lineTop, h});
    else if (!lastHadBox && lastMid >= 0)
        lines.push_back({false, bx, lineTop, lastMid});

    if (dotted) {
        p->setPen(g.dark());
        for (const Line& l : lines) {
            if (l.to < l.from)
                continue;
            // Only vertical dots depend on scrolling, so they alone take the strip's position as
            // phase.
            dottedLine(p, l.horizontal, l.fixed, l.from, l.to, l.horizontal ? 0 : stripTop);
        }
    } else {
        p->setPen(g.text());
        for (const Line& l : lines) {
            if (l.to <= l.from)
                continue;
            if (l.horizontal)
                p->drawLine(l.from, l.fixed, l.to, l.fixed);
            else
                p->drawLine(l.fixed, l.from, l.fixed, l.to);
        }
    }
}

// ---- Iterators ---------------------------------------------------------------------------------------------------

VListViewItemIterator::VListViewItemIterator() = default;

VListViewItemIterator::VListViewItemIterator(VListViewItem* item) : m_current(item)
{
    attach(item ? item->listView() : nullptr);
}

VListViewItemIterator::VListViewItemIterator(VListView* view) : m_current(view ? view->firstChild() : nullptr)
{
    attach(view);
}

// A copy must enter itself in the view's list; a plain member copy would leave it unknown to the
// view.
VListViewItemIterator::VListViewItemIterator(const VListViewItemIterator& other) : m_current(other.m_current)
{
    attach(other.m_view);
}

VListViewItemIterator& VListViewItemIterator::operator=(const VListViewItemIterator& other)
{
    // Without this check, detach() would clear m_view and the attach() below would then read null
    // from the same object.
    if (this == &other)
        return *this;
    detach();
    m_current = other.m_current;
    attach(other.m_view);
    return *this;
}

VListViewItemIterator::~VListViewItemIterator() { detach(); }

void VListViewItemIterator::attach(VListView* view)
{
    m_view = view;
    if (view)
        view->d->iterators.push_back(this);
}

void VListViewItemIterator::detach()
{
    if (!m_view)
        return;
    std::vector<VListViewItemIterator*>& list = m_view->d->iterators;
    // Searches from the back, where the iterators attached last are found soonest. In the list a,
    // b, c with b found, next() moves on to a, and its base() is the forward position of b, the
    // one to erase.
    const auto found = std::find(list.rbegin(), list.rend(), this);
    if (found != list.rend())
        list.erase(std::next(found).base());
    m_view = nullptr;
}

VListViewItemIterator& VListViewItemIterator::operator++()
{
    if (!m_current)
        return *this;
    // Visits a parent before its children and goes into closed items too, unlike itemBelow(). As
    // parent() hides the root, the climb stops after the top level and the iterator ends at null.
    if (VListViewItem* child = m_current->firstChild()) {
        m_current = child;
        return *this;
    }
    for (VListViewItem* item = m_current; item; item = item->parent()) {
        if (item->m_next) {
            m_current = item->m_next;
            return *this;
        }
    }
    m_current = nullptr;
    return *this;
}

VListViewItemIterator& VListViewItemIterator::operator+=(int n)
{
    // Stops early at the end of the tree, and a negative n does nothing.
    while (n-- > 0 && m_current)
        ++*this;
    return *this;
}

void VListViewItemIterator::currentRemoved(VListViewItem* removed)
{
    // Must run while removed is still linked, as it reads its parent and next sibling. The
    // iterator moves to the parent, else the next top-level item, else the view's first item; it
    // ends at null if removed was the only one.
    if (VListViewItem* parent = removed->parent())
        m_current = parent;
    else if (removed->m_next)
        m_current = removed->m_next;
    else if (m_view && m_view->firstChild() != removed)
        m_current = m_view->firstChild();
    else
        m_current = nullptr;
}
