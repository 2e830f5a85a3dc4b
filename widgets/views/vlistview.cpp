/*
 * Keeps a multi-column tree of rows laid out, painted and hit-tested inside a scroll view, with
 * one root item above the top rows. A change usually ends in triggerUpdate, which drops the cached
 * drawn rows and starts a timer; updateContents then refits the geometry and repaints. Painting,
 * itemAt and itemRect read that cache and rebuild it when it is no longer valid. Column positions
 * and widths live in the header, whose signals lead back to the view's slots. Rows are held by raw
 * pointers in the cache, the dirty set, guards and iterators, so itemRemoved or forgetAllItems has
 * to run before rows are deleted.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <vapplication.h>
#include <vfontmetrics.h>
#include <viconset.h>
#include <vpainter.h>
#include <vscrollbar.h>
#include <vstyle.h>

#include "vlistview_p.h"

#include "../../kernel/application/vdeferral_p.h"

namespace {

// Pixels of indent for each level of depth, until setTreeStepSize replaces them.
constexpr int DefaultTreeStep = 20;
// While the view is hidden its rows are laid out for at least this height.
constexpr int HiddenLayoutHeight = 200;
// The size hint makes room for ten rows of the first item that has a height, so 16-pixel rows ask
// for 160 pixels; with no such item the flat height below is used.
constexpr int SizeHintRows = 10;
constexpr int EmptySizeHintHeight = 140;

// Puts \a rows in the order of their addresses in time linear in their number: one counting pass for each byte
// in which the addresses differ, lowest first.
void sortByAddress(std::vector<VListViewItem*>& rows)
{
    using Address = std::uintptr_t;
    const auto address = [](const VListViewItem* row) { return reinterpret_cast<Address>(row); };
    // A bit differs between two rows exactly when it is set in `any` and clear in `every`.
    // Addresses 0x1010 and 0x1050 give 0x1050 and 0x1010, so `differing` is 0x40 and only the pass
    // for the lowest byte runs.
    Address any = 0;
    Address every = ~Address(0);
    for (const VListViewItem* row : rows) {
        any |= address(row);
        every &= address(row);
    }
    const Address differing = any ^ every;
    std::vector<VListViewItem*> sorted(rows.size());
    for (unsigned shift = 0; shift < 8 * sizeof(Address); shift += 8) {
        if (((differing >> shift) & 0xff) == 0)
            continue;
        // Counts go one slot up, so that after the running sums start[digit] is the number of rows
        // with a smaller digit, which is the first free place for that digit. Digits 2, 0, 2 give
        // start[0] = 0 and start[2] = 1: the 0 lands in place 0, the two 2s in places 1 and 2.
        std::array<std::size_t, 257> start{};
        for (const VListViewItem* row : rows)
            ++start[((address(row) >> shift) & 0xff) + 1];
        for (std::size_t digit = 0; digit < 256; ++digit)
            start[digit + 1] += start[digit];
        // Rows with the same digit keep their order from the pass before. Sorting from the lowest
        // byte up depends on this: an unstable pass would undo the earlier ones.
        for (VListViewItem* row : rows)
            sorted[start[(address(row) >> shift) & 0xff]++] = row;
        rows.swap(sorted);
    }
}

} // namespace

// ---- Item guards -------------------------------------------------------------------------------------------------

VListViewItemGuard::VListViewItemGuard(VListViewPrivate* d, VListViewItem* item) : m_d(d), m_item(item)
{
    // The list holds the guard's own address, which is why the destructor has to take it out
    // again. A guard made without a private record is not registered and nothing will null its
    // item.
    if (m_d)
        m_d->guards.push_back(this);
}

VListViewItemGuard::~VListViewItemGuard()
{
    // The private record's destructor nulls m_d, so a guard that outlives the view does not reach
    // into a freed list.
    if (!m_d)
        return;
    std::vector<VListViewItemGuard*>& list = m_d->guards;
    // Guards on the stack die newest first, so the search from the back normally ends at its first
    // step. A reverse iterator's base() points one past its element; stepping on once before
    // base() yields the element itself for erase.
    const auto found = std::find(list.rbegin(), list.rend(), this);
    if (found != list.rend())
        list.erase(std::next(found).base());
}

// ---- The private record ------------------------------------------------------------------------------------------

VListViewPrivate::VListViewPrivate(VListView* view)
    : q(view)
    , header(new VHeader(view, "list view header"))
    , root(nullptr)
    , updateTimer(new VTimer(view))
    , dirtyTimer(new VTimer(view))
    , visibilityTimer(new VTimer(view))
    , treeStep(DefaultTreeStep)
{}

VListViewPrivate::~VListViewPrivate()
{
    // Guards may still stand on the stack when a slot has deleted the view. Nulling both fields
    // tells them that the item is gone and that there is no list to leave.
    for (VListViewItemGuard* guard : guards) {
        guard->m_d = nullptr;
        guard->m_item = nullptr;
    }
}

// Climbs the parent links from \a item, so the cost is its depth and not the size of the subtree.
// An item counts as part of its own subtree, and a null \a item is in none, which lets callers
// pass pointers such as `pressed` untested.
bool VListViewPrivate::inSubtree(const VListViewItem* item, const VListViewItem* top)
{
    for (; item; item = item->m_parent) {
        if (item == top)
            return true;
    }
    return false;
}

// Needs \a item still linked to its siblings and parent, because the new current item is looked up
// among its neighbours. No signal for the moved current item goes out from here: the result
// records what announceRemoval has to tell.
VListViewPrivate::Removal VListViewPrivate::itemRemoved(VListViewItem* item)
{
    for (VListViewItemIterator* it : iterators) {
        if (inSubtree(it->m_current, item))
            it->currentRemoved(item);
    }
    for (VListViewItemGuard* guard : guards) {
        if (inSubtree(guard->m_item, item))
            guard->m_item = nullptr;
    }
    // The cached rows hold plain item pointers, so they are emptied and not just marked invalid.
    drawn.clear();
    drawnValid = false;
    // Any number of descendants may be waiting in the dirty set. Instead of looking for each, the
    // whole set is dropped and a full update takes its place; a childless item needs just its own
    // entry removed.
    if (item->childCount()) {
        dirty.clear();
        dirtyTimer->stop();
        q->triggerUpdate();
    } else {
        dirty.erase(item);
    }
    if (inSubtree(pressed, item))
        pressed = nullptr;
    if (inSubtree(highlighted, item))
        highlighted = nullptr;

    // The selected state is read before `current` moves, as it belongs to the item that is
    // leaving. The next sibling takes over, else the row above; with neither, `current` ends up
    // null.
    Removal removal;
    if (inSubtree(current, item)) {
        removal.currentMoved = true;
        removal.currentWasSelected = current->isSelected();
        VListViewItem* next = item->nextSibling();
        if (!next)
            next = item->itemAbove();
        current = next;
    }
    // Runs after `current` has moved, so the anchor can not be set to an item of the leaving
    // subtree.
    if (inSubtree(anchor, item))
        anchor = current;
    return removal;
}

// A slot on currentChanged may delete the view, so the life guard is asked before the view is
// touched for the second signal.
void VListViewPrivate::announceRemoval(const Removal& removal)
{
    if (!removal.currentMoved)
        return;
    const VLifeGuard guard(q);
    q->currentChanged(current);
    if (guard && removal.currentWasSelected)
        q->selectionChanged();
}

// The rows go in the order of their addresses, near the order they were made in, not the order they show in:
// rows sorted by a column lie scattered over memory, and deleting 100,000 of them in that order misses the cache
// at each one. A row whose deletion takes other rows along (or brings new ones) sends the rest back to be looked at
// afresh; each stays under the root until its own deletion takes it out, as when rows go one by one.
void VListViewPrivate::deleteRows()
{
    std::vector<VListViewItem*> rows;
    while (root->m_firstChild) {
        rows.clear();
        rows.reserve(std::size_t(root->m_childCount));
        for (VListViewItem* row = root->m_firstChild; row; row = row->m_next)
            rows.push_back(row);
        // std::less orders any two pointers, which the built-in < does not promise for separately
        // allocated objects.
        const auto byAddress = [](const VListViewItem* a, const VListViewItem* b) {
            return std::less<const VListViewItem*>()(a, b);
        };
        // Rows that already run straight up or straight down through memory are left as they are:
        // either direction visits them in a steady sweep, and the sort is saved.
        if (!std::is_sorted(rows.begin(), rows.end(), byAddress) &&
            !std::is_sorted(rows.rbegin(), rows.rend(), byAddress))
            sortByAddress(rows);
        for (VListViewItem* row : rows) {
            // One deletion is expected to move the root's change counter by exactly one. Any other
            // step means the collected pointers may name rows that are gone, so the loop stops and
            // gathers them again from the root's first child.
            const unsigned before = rootChanges;
            delete row;
            if (rootChanges != before + 1)
                break;
        }
    }
}

// For when every row goes at once: unlike itemRemoved it moves nothing to a neighbour and leaves
// nothing to announce. Iterators and guards stay registered and merely point at nothing.
void VListViewPrivate::forgetAllItems()
{
    for (VListViewItemIterator* it : iterators)
        it->m_current = nullptr;
    for (VListViewItemGuard* guard : guards)
        guard->m_item = nullptr;
    drawn.clear();
    drawnValid = false;
    dirty.clear();
    dirtyTimer->stop();
    current = nullptr;
    anchor = nullptr;
    pressed = nullptr;
    highlighted = nullptr;
    buttonDown = false;
}

// The left edge of a section in contents coordinates: adding the header's offset undoes its
// scrolling. Sections keep their number when the user moves columns, so the section is first
// mapped to its present index; one the header does not know gives 0.
int VListViewPrivate::sectionX(int section) const
{
    const int index = header->mapToIndex(section);
    return index < 0 ? 0 : header->cellPos(index) + header->offset();
}

// With a step of 20, a margin of 1 and a decorated root, an item at depth 2 is indented by (1 + 2)
// * 20 + 1 = 61 pixels.
int VListViewPrivate::indentOf(const VListViewItem* item) const
{
    return ((rootDecorated ? 1 : 0) + item->depth()) * treeStep + margin;
}

// Widens and does not narrow, and leaves columns alone that are not in Maximum mode. A negative \a
// column stands for all of them; one past the end makes `last` smaller than `first`, so nothing
// happens.
void VListViewPrivate::widenColumns(const VListViewItem* item, int column)
{
    const VFontMetrics fm = q->fontMetrics();
    const int columns = int(columnModes.size());
    const int first = column < 0 ? 0 : column;
    const int last = column < 0 ? columns - 1 : std::min(column, columns - 1);
    for (int c = first; c <= last; ++c) {
        if (columnModes[size_t(c)] != VListView::Maximum)
            continue;
        int needed = item->width(fm, q, c);
        // The first column also holds the tree's indent. A width of 50 at depth 2 with a step of
        // 20 and a decorated root needs 50 + 40 + 20 = 110 pixels.
        if (c == 0)
            needed += treeStep * item->depth() + (rootDecorated ? treeStep : 0);
        if (q->columnWidth(c) < needed)
            q->setColumnWidth(c, needed);
    }
}

// A shortened text fits one width in one font, so a new font makes it stale even where the column
// keeps its width. The mark -1 stands for no width at all.
void VListViewPrivate::forgetShortenedTexts()
{
    for (VListViewItemIterator it(q); VListViewItem* item = it.current(); ++it) {
        if (!item->m_cells)
            continue;
        for (VListViewItemCell& cell : item->m_cells->cells)
            cell.shortenedFor = -1;
    }
}

void VListViewPrivate::reconfigureItems()
{
    // The metrics come from the view's present font, so a new font has to be set on the view
    // before this runs.
    const VFontMetrics fm = q->fontMetrics();
    fontHeight = fm.height();
    minLeftBearing = fm.minLeftBearing();
    minRightBearing = fm.minRightBearing();
    ellipsisWidth = 2 * fm.width(VString("..."));
    // Closing and reopening the unconfigured root sets up every row that shows.
    root->setOpen(false);
    root->m_configured = false;
    root->setOpen(true);
}

// ---- Drawn rows --------------------------------------------------------------------------------------------------

void VListViewPrivate::rebuildDrawnRows()
{
    // Walks the tree with a stack of its own instead of recursion, entering only subtrees that
    // meet the band from cy to cy + ch. The work therefore follows what shows and the siblings
    // skipped above it, not the size of the whole tree.
    drawn.clear();
    drawnValid = true;
    root->enforceSortOrder();
    const int cy = q->contentsY();
    int ch = q->visibleHeight();
    if (!q->isVisible())
        ch = std::max(ch, HiddenLayoutHeight);
    // The range starts inside out so that the first row sets both ends. With cy = 100 and ch = 50
    // it starts as 150 to 99, and a row at 96 of height 20 turns it into 96 to 115.
    coveredTop = cy + ch;
    coveredBottom = cy - 1;

    // Level -1 for an undecorated root puts the top rows at level 0, without indent. A decorated
    // root is level 0, which leaves the top rows one step of room for their branches.
    std::vector<DrawnRow> stack{{0, rootDecorated ? 0 : -1, root}};
    while (!stack.empty()) {
        const DrawnRow entry = stack.back();
        stack.pop_back();
        VListViewItem* item = entry.item;
        const int ih = item->height();
        const int ith = item->totalHeight();
        // Tested with the total height, so an item scrolled off the top is kept while its children
        // reach into view: painting needs it to draw their branches.
        if (entry.y + ith > cy && entry.y < cy + ch) {
            drawn.push_back(entry);
            // Only rows that show widen the covered range: an ancestor's row above the view must not make the
            // list look complete above the rows it holds.
            if (entry.y + ih > cy && entry.y < cy + ch && ih > 0) {
                coveredTop = std::min(coveredTop, entry.y);
                coveredBottom = std::max(coveredBottom, entry.y + ih - 1);
            }
        }
        // The sibling is pushed before the child and so popped after it, which yields the rows
        // from top to bottom. A sibling that would start below the band is not pushed, and that
        // ends its level.
        if (entry.y + ith < cy + ch && item->nextSibling())
            stack.push_back({entry.y + ith, entry.level, item->nextSibling()});
        if (item->isOpen() && item->childCount() && entry.y + ith > cy && entry.y + ih < cy + ch) {
            // Sorting comes before the first child is read, since it may put another child first.
            // Children that end above the view are then stepped over by their total height: with
            // cy = 100 and children 40 high starting at 0, the third, from 80 to 120, is the first
            // one pushed.
            item->enforceSortOrder();
            int y = entry.y + ih;
            VListViewItem* child = item->m_firstChild;
            while (child && y + child->totalHeight() <= cy) {
                y += child->totalHeight();
                child = child->nextSibling();
            }
            if (child && y < cy + ch)
                stack.push_back({y, entry.level + 1, child});
        }
    }
    // No row shows. The empty range lies just above cy, so painting anything from cy down finds
    // itself uncovered and lays out afresh.
    if (coveredTop > coveredBottom) {
        coveredTop = cy;
        coveredBottom = cy - 1;
    }
}

// Searches only the laid-out rows, so null means not drawn rather than not in the view. The
// pointer is good until `drawn` is next cleared or rebuilt.
const VListViewPrivate::DrawnRow* VListViewPrivate::drawnRowOf(const VListViewItem* item) const
{
    for (const DrawnRow& row : drawn) {
        if (row.item == item)
            return &row;
    }
    return nullptr;
}

// ---- Geometry ----------------------------------------------------------------------------------------------------

void VListViewPrivate::updateGeometries()
{
    const int th = root->totalHeight();
    const int tw = header->cellPos(header->count()) + header->offset();
    // When columns have shrunk while scrolled to the right, the view scrolls back until the last
    // column meets the right edge. With offset 100, header width 200 and columns ending at 250,
    // the bar goes to 50.
    if (header->offset() && tw < header->offset() + header->width())
        q->horizontalScrollBar()->setValue(tw - header->width());
    q->resizeContents(tw, th);
    if (!header->isVisibleTo(q)) {
        q->setMargins(0, 0, 0, 0);
        return;
    }
    const int hh = header->sizeHint().height();
    // The margin is set first because it moves the viewport, whose position then places the header
    // in the strip above it.
    q->setMargins(0, hh, 0, 0);
    VWidget* viewport = q->viewport();
    header->setGeometry(viewport->x(), viewport->y() - hh, q->visibleWidth(), hh);
}

// ---- Construction ------------------------------------------------------------------------------------------------

VListView::VListView(VWidget* parent, const char* name)
    : VScrollView(parent, name, FlagNoRepaintOnResize | FlagUpdateNoErase)
    , d(std::make_unique<VListViewPrivate>(this))
{
    d->root = new VListViewRootItem(this);
    d->header->installEventFilter(this);
    d->header->setTracking(true);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setFocusProxy(this);
    viewport()->setFocusPolicy(WheelFocus);
    // The view takes the focus for its viewport; without a policy of its own Tab would never reach it.
    setFocusPolicy(WheelFocus);

    VObject::connect(d->updateTimer, SIGNAL(timeout()), this, SLOT(updateContents()));
    VObject::connect(d->dirtyTimer, SIGNAL(timeout()), this, SLOT(updateDirtyItems()));
    VObject::connect(d->visibilityTimer, SIGNAL(timeout()), this, SLOT(makeVisible()));
    VObject::connect(d->header, SIGNAL(sizeChange(int, int, int)), this, SLOT(handleSizeChange(int, int, int)));
    VObject::connect(d->header, SIGNAL(moved(int, int)), this, SLOT(triggerUpdate()));
    VObject::connect(d->header, SIGNAL(sectionClicked(int)), this, SLOT(changeSortColumn(int)));
    // Both signals move the header, so its cells stay above their columns while the slider is
    // dragged as well as after any other change of value.
    VObject::connect(horizontalScrollBar(), SIGNAL(sliderMoved(int)), d->header, SLOT(setOffset(int)));
    VObject::connect(horizontalScrollBar(), SIGNAL(valueChanged(int)), d->header, SLOT(setOffset(int)));

    // The same metrics as in reconfigureItems, taken without closing and reopening the root, as
    // there are no rows to set up yet.
    const VFontMetrics fm = fontMetrics();
    d->fontHeight = fm.height();
    d->minLeftBearing = fm.minLeftBearing();
    d->minRightBearing = fm.minRightBearing();
    d->ellipsisWidth = 2 * fm.width(VString("..."));
}

VListView::~VListView()
{
    // Set for good here: from now on repaintItem ignores rows, so none can get back into the dirty
    // set while the tree is torn down.
    d->clearing = true;
    // Iterators that outlive the view stand on nothing.
    d->forgetAllItems();
    for (VListViewItemIterator* it : d->iterators)
        it->m_view = nullptr;
    d->iterators.clear();
    // The tree goes while the private record still exists, ahead of the members' own destruction.
    delete d->root;
    d->root = nullptr;
}

VHeader* VListView::header() const { return d->header; }

int VListView::treeStepSize() const { return d->treeStep; }

void VListView::setTreeStepSize(int pixels) { d->treeStep = pixels; }

// ---- Items -------------------------------------------------------------------------------------------------------

void VListView::insertItem(VListViewItem* item) { d->root->insertItem(item); }

void VListView::takeItem(VListViewItem* item) { d->root->takeItem(item); }

void VListView::removeItem(VListViewItem* item) { takeItem(item); }

VListViewItem* VListView::firstChild() const { return d->root->firstChild(); }

int VListView::childCount() const { return d->root->childCount(); }

// Order matters: the selection is cleared while the rows and pointers still stand, then the
// pointers are dropped, and only then are the rows deleted. `clearing` keeps repaintItem from
// storing rows that are about to go, and the signals return to the state they were found in, which
// may have been blocked.
void VListView::clear()
{
    const bool blocked = signalsBlocked();
    blockSignals(true);
    d->clearing = true;
    clearSelection();
    d->forgetAllItems();
    d->deleteRows();
    resizeContents(d->header->sizeHint().width(), contentsHeight());
    // A fresh root carries over no height or open state from the former rows.
    delete d->root;
    d->root = new VListViewRootItem(this);
    blockSignals(blocked);
    triggerUpdate();
    d->clearing = false;
}

// ---- Columns -----------------------------------------------------------------------------------------------------

int VListView::addColumn(const VString& label, int width)
{
    const int column = d->header->addLabel(label, width);
    // A negative width asks for a column that grows with its texts, a given width for one that
    // widenColumns leaves alone. The modes are found by column number, so each new label needs its
    // entry here.
    d->columnModes.push_back(width < 0 ? Maximum : Manual);
    return column;
}

int VListView::addColumn(const VIconSet& icon, const VString& label, int width)
{
    const int column = d->header->addLabel(icon, label, width);
    d->columnModes.push_back(width < 0 ? Maximum : Manual);
    return column;
}

void VListView::setColumnText(int column, const VString& label)
{
    if (column >= 0 && column < d->header->count())
        d->header->setLabel(column, label, -1);
}

void VListView::setColumnText(int column, const VIconSet& icon, const VString& label)
{
    if (column >= 0 && column < d->header->count())
        d->header->setLabel(column, icon, label, -1);
}

int VListView::columns() const { return d->header->count(); }

int VListView::columnWidth(int column) const { return d->header->cellSize(d->header->mapToIndex(column)); }

void VListView::setColumnWidth(int column, int width)
{
    // The range is tested first, so columnWidth asks the header only about a column it has. An
    // unchanged width returns early and costs no update.
    if (column < 0 || column >= d->header->count() || columnWidth(column) == width)
        return;
    d->header->setCellSize(column, width);
    d->header->update();
    // The rows and the contents width follow the header.
    triggerUpdate();
}

VListView::WidthMode VListView::columnWidthMode(int column) const
{
    return (column >= 0 && column < int(d->columnModes.size())) ? d->columnModes[size_t(column)] : Manual;
}

void VListView::setColumnWidthMode(int column, WidthMode mode)
{
    if (column < 0 || column >= int(d->columnModes.size())) {
        vWarning("VGVector::operator[]: Index %d out of range", column);
        return;
    }
    // Only stores the mode; the width itself follows when widenColumns next runs for this column.
    d->columnModes[size_t(column)] = mode;
}

int VListView::columnAlignment(int column) const
{
    // The alignments grow only as far as someone has set them, so a column without an entry is
    // left-aligned.
    return (column >= 0 && column < int(d->alignments.size())) ? d->alignments[size_t(column)] : int(AlignLeft);
}

void VListView::setColumnAlignment(int column, int alignment)
{
    if (column < 0)
        return;
    // Setting column 3 first makes four entries, the three before it AlignLeft. There is no upper
    // limit from the header, so a column may be given its alignment before it is added.
    if (size_t(column) >= d->alignments.size())
        d->alignments.resize(size_t(column) + 1, AlignLeft);
    if (d->alignments[size_t(column)] == alignment)
        return;
    d->alignments[size_t(column)] = alignment;
    triggerUpdate();
}

// ---- Settings ----------------------------------------------------------------------------------------------------

bool VListView::allColumnsShowFocus() const { return d->allColumnsShowFocus; }

void VListView::setAllColumnsShowFocus(bool enable) { d->allColumnsShowFocus = enable; }

int VListView::itemMargin() const { return d->margin; }

void VListView::setItemMargin(int pixels)
{
    if (d->margin == pixels)
        return;
    d->margin = pixels;
    // A hidden view has nothing to refresh: showEvent drops the rows and works out the geometry
    // again.
    if (!isVisible())
        return;
    // Marked here as well because triggerUpdate returns before it drops the rows when updates are
    // disabled.
    d->drawnValid = false;
    triggerUpdate();
}

bool VListView::rootIsDecorated() const { return d->rootDecorated; }

void VListView::setRootIsDecorated(bool enable)
{
    if (d->rootDecorated == enable)
        return;
    d->rootDecorated = enable;
    if (!isVisible())
        return;
    // Each drawn row stores its level, which depends on the decoration, so the old rows can not be
    // reused.
    d->drawnValid = false;
    triggerUpdate();
}

void VListView::setSorting(int column, bool ascending)
{
    // Every negative column becomes the one unsorted value, so the comparison below sees them as
    // equal.
    if (column < 0)
        column = UnsortedColumn;
    if (d->sortColumn == column && d->ascending == ascending)
        return;
    d->sortColumn = column;
    d->ascending = ascending;
    // Nothing is sorted yet. The next layout sorts the root's rows and those of each open item it
    // enters, which spares closed and distant branches.
    triggerUpdate();
}

void VListView::changeSortColumn(int index)
{
    // A view without sorting stays that way when a header section is clicked; setSorting has to
    // switch it on.
    if (d->sortColumn == UnsortedColumn)
        return;
    const int section = d->header->mapToSection(index);
    // A click on the sort column turns its order round, and a click on another starts ascending.
    // Sorted by 2 ascending, a click on 2 gives false || false, descending; a click on 1 gives
    // true.
    setSorting(section, section != d->sortColumn || !d->ascending);
}

// ---- Appearance --------------------------------------------------------------------------------------------------

void VListView::setPalette(const VPalette& palette)
{
    VScrollView::setPalette(palette);
    d->header->setPalette(palette);
    d->reconfigureItems();
}

void VListView::setFont(const VFont& font)
{
    // The base class takes the font first, as reconfigureItems measures with the view's own font.
    VScrollView::setFont(font);
    d->header->setFont(font);
    d->reconfigureItems();
    d->forgetShortenedTexts();
}

void VListView::styleChange(VStyle& oldStyle)
{
    d->reconfigureItems();
    VScrollView::styleChange(oldStyle);
}

void VListView::enabledChange(bool oldEnabled)
{
    d->header->setEnabled(isEnabled());
    triggerUpdate();
    VScrollView::enabledChange(oldEnabled);
}

void VListView::show()
{
    // Rows and contents size are made ready before the base class shows the view, and only on the
    // way from hidden to shown.
    if (!isVisible()) {
        viewport()->setBackgroundMode(PaletteBase);
        d->reconfigureItems();
        d->updateGeometries();
    }
    VScrollView::show();
}

void VListView::showEvent(VShowEvent*)
{
    // Rows laid out while hidden were made for a height of at least HiddenLayoutHeight, not for
    // the real one. Waiting single repaints are pointless too, as the whole view is about to be
    // painted.
    d->drawn.clear();
    d->drawnValid = false;
    d->dirty.clear();
    d->dirtyTimer->stop();
    d->updateGeometries();
}

void VListView::resizeEvent(VResizeEvent* event)
{
    VScrollView::resizeEvent(event);
    d->header->resize(visibleWidth(), d->header->height());
}

VSize VListView::sizeHint() const
{
    constPolish();
    // Laying out sorts the top rows, so the height taken below comes from the row that would show
    // first.
    if (!isVisible() && !d->drawnValid)
        d->rebuildDrawnRows();
    const VSize headerHint = d->header->sizeHint();
    const int fw2 = 2 * frameWidth();
    const int w = headerHint.width() + style().scrollBarExtent().width() + fw2;
    int rows = EmptySizeHintHeight;
    // The first item with a height, looking down the first children, then along the siblings.
    for (VListViewItem* item = firstChild(); item;) {
        if (item->height()) {
            rows = SizeHintRows * item->height();
            break;
        }
        item = item->firstChild() ? item->firstChild() : item->nextSibling();
    }
    int h = headerHint.height() + fw2 + rows;
    // Keeps the hint between a third and three times its width: 300 pixels wide allows heights
    // from 100 to 900.
    h = std::clamp(h, w / 3, 3 * w);
    return VSize(w, h);
}

VSize VListView::minimumSizeHint() const { return VScrollView::minimumSizeHint(); }

// ---- Updates -----------------------------------------------------------------------------------------------------

void VListView::triggerUpdate()
{
    if (!isVisible() || !isUpdatesEnabled())
        return;
    d->drawn.clear();
    d->drawnValid = false;
    // One pending update stands for any number of requests.
    velto_defer(d->updateTimer);
}

void VListView::updateContents()
{
    if (!isVisible())
        return;
    // The geometry comes before the repaint because it may change the contents size and the scroll
    // position that painting works from.
    d->updateGeometries();
    viewport()->repaint(false);
    // Clearing the flag skips the scroll to the current item for one update only, since it is set
    // again right after.
    if (d->makeCurrentVisibleOnUpdate)
        ensureItemVisible(d->current);
    d->makeCurrentVisibleOnUpdate = true;
}

void VListView::repaintItem(const VListViewItem* item) const
{
    if (!item || !isVisible() || d->clearing)
        return;
    // A pending full update repaints every row, and a row that is not laid out is not shown: neither needs to be
    // remembered, which keeps selecting every row of a large view cheap.
    if (d->updateTimer->isActive() || (d->drawnValid && !d->drawnRowOf(item)))
        return;
    d->dirty.insert(item);
    velto_defer(d->dirtyTimer);
}

void VListView::updateDirtyItems()
{
    // With a full update pending the set is left as it is; the painting that follows takes the
    // rows out through forgetRepaintedRows.
    if (d->updateTimer->isActive() || d->dirty.empty())
        return;
    VRect area;
    // Only drawn rows have a rectangle, so the few drawn rows are looked up in the set rather than the reverse.
    if (!d->drawnValid)
        d->rebuildDrawnRows();
    // One rectangle spans all the dirty rows, so rows lying between two of them are repainted as
    // well.
    for (const VListViewPrivate::DrawnRow& row : d->drawn) {
        if (d->dirty.count(row.item))
            area = area.unite(itemRect(row.item));
    }
    // Emptied before painting starts, so rows marked during the repaint are kept for the next
    // round.
    d->dirty.clear();
    if (!area.isValid())
        return;
    // Item rectangles start at -contentsX, so a view scrolled 30 pixels to the right gives a left
    // edge of -30, outside the viewport.
    if (area.x() < 0)
        area.setLeft(0);
    viewport()->repaint(area, false);
}

void VListView::makeVisible() { ensureItemVisible(d->current); }

// The contents size is brought up to date first, or the base class would limit the new position by
// an old size.
void VListView::setContentsPos(int x, int y)
{
    d->updateGeometries();
    VScrollView::setContentsPos(x, y);
}

// Moves the pixels right of the resized column instead of painting them again, then repaints just
// the strip where shortened texts may differ.
void VListView::handleSizeChange(int section, int oldSize, int newSize)
{
    VWidget* vp = viewport();
    const bool wasUpdating = vp->isUpdatesEnabled();
    const int oldX = contentsX();
    // Keeps the geometry change from painting on its own; the former setting is put back, which
    // may itself have been off.
    vp->setUpdatesEnabled(false);
    d->updateGeometries();
    vp->setUpdatesEnabled(wasUpdating);
    // The change also scrolled the view, so the pixels on screen no longer line up and everything
    // is repainted.
    if (contentsX() != oldX) {
        vp->repaint(false);
        return;
    }
    // The header already has the new size. For a column at 0 that grows from 100 to 130, taking
    // off the 30 gives the old edge 100, and the pixels from there on move right by 30. For one
    // that shrinks, the new edge is where the pixels have to arrive.
    int right = d->sectionX(section) + d->header->cellSize(d->header->mapToIndex(section)) - contentsX();
    if (newSize > oldSize)
        right -= newSize - oldSize;
    if (right < visibleWidth())
        vp->scroll(newSize - oldSize, 0, VRect(right, 0, visibleWidth() - right, visibleHeight()));
    // The column's texts may now be shortened differently.
    const int strip = d->ellipsisWidth + 4;
    vp->repaint(right - strip, 0, strip, visibleHeight(), false);
    // Centred or right-aligned texts shift across the whole column when its width changes, so the
    // strip at its edge is not enough.
    if (columnAlignment(section) != AlignLeft) {
        const int x = d->sectionX(section) - contentsX();
        vp->repaint(x, 0, d->header->cellSize(d->header->mapToIndex(section)), visibleHeight(), true);
    }
}

// ---- Item geometry -----------------------------------------------------------------------------------------------

VListViewItem* VListView::itemAt(const VPoint& p) const
{
    if (p.x() > contentsWidth() - contentsX())
        return nullptr;
    if (!d->drawnValid || d->drawn.empty())
        d->rebuildDrawnRows();
    const int y = p.y() + contentsY();
    for (const VListViewPrivate::DrawnRow& row : d->drawn) {
        // An item's own height is used, not its total: the drawn rows include ancestors above the
        // view whose total height spans the rows below them.
        const int h = row.item->height();
        if (h > 0 && y >= row.y && y < row.y + h)
            return row.item;
    }
    return nullptr;
}

VRect VListView::itemRect(const VListViewItem* item) const
{
    if (!d->drawnValid)
        d->rebuildDrawnRows();
    const VListViewPrivate::DrawnRow* row = item ? d->drawnRowOf(item) : nullptr;
    if (row) {
        const int h = item->height();
        // Rows are kept in contents coordinates, the result is in viewport ones. With contentsY
        // 190, a row at 200 of height 20 covers 10 to 29, as the corners of the rectangle are
        // inclusive.
        const int top = row->y - contentsY();
        if (h > 0 && top + h > 0 && top < visibleHeight())
            return VRect(VPoint(-contentsX(), top), VPoint(d->header->width() - 1 - contentsX(), top + h - 1));
    }
    // An invalid rectangle, its right edge left of its left one, stands for an item that does not
    // show; callers test for it with isValid or isEmpty.
    return VRect(VPoint(0, 0), VPoint(-2, -2));
}

void VListView::ensureItemVisible(const VListViewItem* item)
{
    if (!item)
        return;
    // A negative total height means the heights are out of date. The contents size has to follow
    // them before scrolling, or the target may lie beyond its end.
    if (d->root->m_totalHeight < 0)
        d->updateGeometries();
    const int h = item->height();
    // Asks for the middle of the row with half its height as margin on both sides: a row at 300 of
    // height 20 becomes 310 with a margin of 10, so 300 to 320 comes into view. Passing contentsX
    // with no margin leaves the horizontal position alone.
    VScrollView::ensureVisible(contentsX(), item->itemPos() + h / 2, 0, h / 2);
}

// ---- Painting ----------------------------------------------------------------------------------------------------

void VListView::paintEmptyArea(VPainter* p, const VRect& rect)
{
    p->fillRect(rect, colorGroup().brush(VColorGroup::Base));
}

// Forgets the rows waiting for a repaint that \a painted (viewport coordinates) covers or that lie out of view;
// the timer repaints the rest.
void VListViewPrivate::forgetRepaintedRows(const VRect& painted)
{
    if (dirty.empty())
        return;
    for (auto it = dirty.begin(); it != dirty.end();) {
        // Cut to the viewport, so a row half scrolled out counts as painted once its visible half
        // is. A row that is not drawn has an invalid rectangle and ends up empty, which drops it.
        const VRect r = q->itemRect(*it).intersect(q->viewport()->rect());
        if (r.isEmpty() || painted.contains(r))
            it = dirty.erase(it);
        else
            ++it;
    }
    if (dirty.empty())
        dirtyTimer->stop();
    else
        velto_defer(dirtyTimer);
}

// The focus frame of the current item's \a row, drawn at the contents offset \a offset: around its first column,
// or with all columns showing focus across the whole row, leaving out the tree's branches where the first column
// has moved away from the left edge.
void VListViewPrivate::paintFocusRow(VPainter* p, const VColorGroup& g, const DrawnRow& row, const VPoint& offset,
                                     int totalWidth) const
{
    VListViewItem* item = row.item;
    const int ih = item->height();
    const int section0 = sectionX(0);
    const int indent = treeStep * row.level;
    const int top = row.y - offset.y();
    const int ox = offset.x();
    if (!allColumnsShowFocus) {
        item->paintFocus(p, g, VRect(section0 + indent - ox, top, q->columnWidth(0) - indent, ih));
    } else if (header->mapToIndex(0) != 0 && (row.level > 0 || rootDecorated)) {
        // Two frames leave the branches between them free. With the first column at 100, a step of
        // 20, a margin of 1 and a top row under a decorated root, one frame covers 0 to 99 and the
        // other starts at 121.
        const int contentStart = section0 + ((rootDecorated ? 1 : 0) + item->depth()) * treeStep + margin;
        item->paintFocus(p, g, VRect(-ox, top, section0, ih));
        item->paintFocus(p, g, VRect(contentStart - ox, top, totalWidth - contentStart, ih));
    } else {
        item->paintFocus(p, g, VRect(indent - ox, top, totalWidth - indent, ih));
    }
}

void VListView::drawContentsOffset(VPainter* p, int ox, int oy, int cx, int cy, int cw, int ch)
{
    // The cached rows answer only for the range they cover, so an area reaching past either end
    // lays them out again, as do outdated heights. With rows covering 96 to 215, painting 216 to
    // 235 rebuilds them.
    if (!d->drawnValid || d->drawn.empty() || cy < d->coveredTop || cy + ch - 1 > d->coveredBottom ||
        d->root->m_totalHeight < 0)
        d->rebuildDrawnRows();

    d->forgetRepaintedRows(VRect(cx - ox, cy - oy, cw, ch));

    p->setFont(font());
    const VColorGroup& g = colorGroup();
    VHeader* header = d->header;
    // The header indices whose columns meet the painted area.
    int firstIndex = header->count();
    // If no column meets the area, the first index stays past the last one and the loop over cells
    // does not run.
    int lastIndex = -1;
    for (int i = 0; i < header->count(); ++i) {
        const int x = header->cellPos(i) + header->offset();
        if (x + header->cellSize(i) > cx && x < cx + cw) {
            firstIndex = std::min(firstIndex, i);
            lastIndex = i;
        }
    }
    const int section0 = d->sectionX(0);
    const int totalWidth = header->cellPos(header->count()) + header->offset();
    const bool focused = hasFocus();

    for (const VListViewPrivate::DrawnRow& row : d->drawn) {
        VListViewItem* item = row.item;
        const int ih = item->height();
        if (row.y + ih > cy && row.y < cy + ch && ih > 0) {
            for (int i = firstIndex; i <= lastIndex; ++i) {
                const int section = header->mapToSection(i);
                int x = header->cellPos(i) + header->offset() - ox;
                int w = header->cellSize(i);
                // The first section gives up its indent to the branches, wherever the header shows
                // it. With a step of 20, a 50-pixel column leaves 10 pixels at level 2 and -10 at
                // level 3, where the cell is skipped.
                if (section == 0 && item != d->root) {
                    x += d->treeStep * row.level;
                    w -= d->treeStep * row.level;
                }
                if (w <= 0)
                    continue;
                // Each cell paints from its own origin; restoring the matrix keeps the
                // translations from adding up from cell to cell.
                p->saveWorldMatrix();
                p->translate(x, row.y - oy);
                item->paintCell(p, g, section, w, columnAlignment(section));
                p->restoreWorldMatrix();
            }
            if (item == d->current && focused)
                d->paintFocusRow(p, g, row, VPoint(ox, oy), totalWidth);
        }
        const int ith = item->totalHeight();
        // Height beyond the item's own row belongs to its open children, and the branches run down
        // beside them. The root has such a strip only when it is decorated.
        if (ith > ih && (item != d->root || d->rootDecorated)) {
            const int stripX = section0 + d->treeStep * row.level;
            const VRect strip(stripX, row.y + ih, d->treeStep, ith - ih);
            const VRect visible = strip.intersect(VRect(cx, cy, cw, ch));
            if (!visible.isEmpty()) {
                p->saveWorldMatrix();
                p->translate(visible.x() - ox, visible.y() - oy);
                // The offset tells where the strip begins relative to the part being painted, and
                // is zero or negative: a strip starting at 40 in an area painted from 100 gives
                // -60, so the branches line up across partial repaints.
                item->paintBranches(p, g, d->treeStep, row.y + ih - visible.y(), visible.height(), style().guiStyle());
                p->restoreWorldMatrix();
            }
        }
    }

    // The view is not erased before painting, so what lies below the last row and right of the
    // last column has to be filled here. With rows ending at 100, an area from 80 of height 50
    // fills 30 pixels from 100 on.
    const int th = d->root->totalHeight();
    if (cy + ch > th)
        paintEmptyArea(p, VRect(cx - ox, std::max(cy, th) - oy, cw, cy + ch - std::max(cy, th)));
    if (cx + cw > totalWidth)
        paintEmptyArea(p, VRect(std::max(cx, totalWidth) - ox, cy - oy, cx + cw - std::max(cx, totalWidth), ch));
}

// ---- Events from the header and the viewport ---------------------------------------------------------------------

bool VListView::eventFilter(VObject* watched, VEvent* event)
{
    if (watched == d->header) {
        const int type = event->type();
        if (type == VEvent::MouseButtonPress || type == VEvent::MouseButtonRelease ||
            type == VEvent::MouseButtonDblClick || type == VEvent::MouseMove) {
            auto* mouse = static_cast<VMouseEvent*>(event);
            // A move event is caused by no button, so the buttons held down during it are tested
            // instead.
            const bool right =
                type == VEvent::MouseMove ? (mouse->state() & RightButton) != 0 : mouse->button() == RightButton;
            if (right) {
                // A right double click is swallowed and reaches neither the header nor the view's
                // handlers.
                if (type == VEvent::MouseButtonDblClick)
                    return true;
                // Right-button input on the header lands above the first row.
                VMouseEvent moved(type, VPoint(mouse->x(), mouse->y() - d->header->height()), mouse->button(),
                                  mouse->state());
                switch (type) {
                case VEvent::MouseButtonPress:
                    viewportMousePressEvent(&moved);
                    break;
                case VEvent::MouseButtonRelease:
                    viewportMouseReleaseEvent(&moved);
                    break;
                default:
                    viewportMouseMoveEvent(&moved);
                    break;
                }
            }
        }
        // The header still handles the event itself, also after a right-button event has been
        // passed on to the view.
        return false;
    }
    // Focus changes that arrive at the viewport also run the view's own focus handlers, before the
    // base class filters the event.
    if (watched == viewport()) {
        if (event->type() == VEvent::FocusIn)
            focusInEvent(static_cast<VFocusEvent*>(event));
        else if (event->type() == VEvent::FocusOut)
            focusOutEvent(static_cast<VFocusEvent*>(event));
    }
    return VScrollView::eventFilter(watched, event);
}

// clang-format off
V_META_OBJECT(VListView,
    V_PROPERTY(int, columns, columns),
    V_PROPERTY(bool, multiSelection, isMultiSelection, setMultiSelection),
    V_PROPERTY(SelectionMode, selectionMode, selectionMode, setSelectionMode),
    V_PROPERTY(int, childCount, childCount),
    V_PROPERTY(bool, allColumnsShowFocus, allColumnsShowFocus, setAllColumnsShowFocus),
    V_PROPERTY(int, itemMargin, itemMargin, setItemMargin),
    V_PROPERTY(bool, rootIsDecorated, rootIsDecorated, setRootIsDecorated),
    V_SLOT(invertSelection, ()),
    V_SLOT(selectAll, (bool)),
    V_SLOT(triggerUpdate, ()),
    V_SLOT(setContentsPos, (int, int)),
    V_SLOT(updateContents, ()),
    V_SLOT(doAutoScroll, ()),
    V_SLOT(changeSortColumn, (int)),
    V_SLOT(updateDirtyItems, ()),
    V_SLOT(makeVisible, ()),
    V_SLOT(handleSizeChange, (int, int, int)),
    V_SIGNAL(selectionChanged, ()),
    V_SIGNAL(selectionChanged, (VListViewItem*)),
    V_SIGNAL(currentChanged, (VListViewItem*)),
    V_SIGNAL(clicked, (VListViewItem*)),
    V_SIGNAL(clicked, (VListViewItem*, const VPoint&, int)),
    V_SIGNAL(pressed, (VListViewItem*)),
    V_SIGNAL(pressed, (VListViewItem*, const VPoint&, int)),
    V_SIGNAL(doubleClicked, (VListViewItem*)),
    V_SIGNAL(returnPressed, (VListViewItem*)),
    V_SIGNAL(rightButtonClicked, (VListViewItem*, const VPoint&, int)),
    V_SIGNAL(rightButtonPressed, (VListViewItem*, const VPoint&, int)),
    V_SIGNAL(mouseButtonPressed, (int, VListViewItem*, const VPoint&, int)),
    V_SIGNAL(mouseButtonClicked, (int, VListViewItem*, const VPoint&, int)),
    V_SIGNAL(onItem, (VListViewItem*)),
    V_SIGNAL(onViewport, ()),
    V_SIGNAL(expanded, (VListViewItem*)),
    V_SIGNAL(collapsed, (VListViewItem*)),
    V_ENUM(SelectionMode, Single, Multi, Extended, NoSelection))
// clang-format on
