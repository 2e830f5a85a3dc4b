// How the list box arranges its items in a grid of columns and rows, finds items by position, scrolls to them,
// sizes itself and paints. Items fill the grid column by column: with R rows, item i sits in column i / R and
// row i mod R. Positions are contents coordinates unless a comment says otherwise.

#include "vlistbox_p.h"

#include <algorithm>
#include <typeinfo>
#include <vpainter.h>
#include <vstyle.h>
#include <vtimer.h>

namespace {

constexpr int ResizeDelayMs = 100;
constexpr int VisibleDelayMs = 1;
// sizeHint looks at no more than this many columns (rows), and stops at the one that starts this far out.
constexpr int HintCells = 10;
constexpr int HintExtent = 200;
constexpr int MinimumHint = 40;
constexpr int MinimumCellHint = 10;
// A fit layout settles within a few rounds; this only bounds a misbehaving item's sizes.
constexpr int MaxFitRounds = 64;

int ceilDiv(int n, int d) { return (n + d - 1) / d; }

// The cell at \a x of the cells whose edges are \a pos: 0 before the first, the last one past the end. A cell's
// first pixel belongs to the cell before it.
int cellAt(const std::vector<int>& pos, int x)
{
    const int last = int(pos.size()) - 2;
    if (x < 0)
        return 0;
    if (x >= pos.back())
        return last;
    return int(std::lower_bound(pos.begin() + 1, pos.end(), x) - (pos.begin() + 1));
}

// The cells that meet the stretch [from, from + length): the first index and one past the last.
std::pair<int, int> cellsMeeting(const std::vector<int>& pos, int from, int length)
{
    const int cells = int(pos.size()) - 1;
    int first = int(std::lower_bound(pos.begin() + 1, pos.end(), from) - (pos.begin() + 1));
    int end = first;
    while (end < cells && pos[std::size_t(end)] < from + length)
        ++end;
    return {first, end};
}

// The left (top) edge of the first cell that starts at HintExtent or more, or of cell HintCells, or the total.
int hintExtent(const std::vector<int>& pos)
{
    const int cells = int(pos.size()) - 1;
    int k = 0;
    while (k < cells && k < HintCells && pos[std::size_t(k)] < HintExtent)
        ++k;
    return std::clamp(pos[std::size_t(k)], MinimumHint, HintExtent);
}

} // namespace

// ---- Layout modes ----

VListBox::LayoutMode VListBox::columnMode() const { return d->rowModeWins ? Variable : d->columnMode; }

VListBox::LayoutMode VListBox::rowMode() const { return d->rowModeWins ? d->rowMode : Variable; }

void VListBox::setColumnMode(LayoutMode mode)
{
    if (mode == Variable)
        return;
    d->rowModeWins = false;
    d->columnMode = mode;
    triggerUpdate(true);
}

void VListBox::setColumnMode(int columns)
{
    d->columnMode = FixedNumber;
    d->fixedColumns = std::max(columns, 1);
    d->rowModeWins = false;
    triggerUpdate(true);
}

void VListBox::setRowMode(LayoutMode mode)
{
    if (mode == Variable)
        return;
    d->rowModeWins = true;
    d->rowMode = mode;
    triggerUpdate(true);
}

void VListBox::setRowMode(int rows)
{
    d->rowMode = FixedNumber;
    d->fixedRows = std::max(rows, 1);
    d->rowModeWins = true;
    triggerUpdate(true);
}

int VListBox::numColumns() const
{
    if (!d->rowModeWins && d->columnMode == FixedNumber)
        return d->fixedColumns;
    doLayout();
    return d->columns();
}

int VListBox::numRows() const
{
    if (d->rowModeWins && d->rowMode == FixedNumber)
        return d->fixedRows;
    doLayout();
    return d->rows();
}

bool VListBox::variableWidth() const { return d->variableWidth; }

void VListBox::setVariableWidth(bool on)
{
    if (d->variableWidth == on)
        return;
    d->variableWidth = on;
    triggerUpdate(true);
}

bool VListBox::variableHeight() const { return d->variableHeight; }

void VListBox::setVariableHeight(bool on)
{
    if (d->variableHeight == on)
        return;
    d->variableHeight = on;
    triggerUpdate(true);
}

int VListBox::currentRow() const
{
    if (!d->current)
        return -1;
    if (d->currentRow < 0)
        d->layoutDirty = true;
    doLayout();
    return d->currentRow;
}

int VListBox::currentColumn() const
{
    if (!d->current)
        return -1;
    if (d->currentColumn < 0)
        d->layoutDirty = true;
    doLayout();
    return d->currentColumn;
}

// ---- Layout ----

// An item's size as it gives it. A plain text item is measured here as it measures itself (VListBoxText::width and
// height), without the two virtual calls and the copy of its text that each would make: they cost as much as adding
// up its characters.
VSize VListBoxPrivate::measure(const VListBox* box, const VListBoxItem* item, int textHeight)
{
    if (typeid(*item) == typeid(VListBoxText))
        return VSize(textItemWidth(textSizes.width(box->font(), item->m_text)), textHeight);
    return VSize(item->width(box), item->height(box));
}

int VListBoxPrivate::textHeight(const VListBox* box) { return textItemHeight(textSizes.lineSpacing(box->font())); }

void VListBox::measureItems() const
{
    d->sizes.resize(d->items.size());
    const int textHeight = d->textHeight(this);
    for (std::size_t i = 0; i < d->items.size(); ++i)
        d->sizes[i] = d->measure(this, d->items[i], textHeight);
}

// Lays the items out in \a rows by \a columns cells (each at least 1): with the sizes measureItems() gave when there
// are any (a fit layout tries several geometries), else measuring each item as it goes.
void VListBox::tryGeometry(int rows, int columns) const
{
    rows = std::max(rows, 1);
    columns = std::max(columns, 1);
    std::vector<int>& widths = d->columnPos;
    std::vector<int>& heights = d->rowPos;
    widths.assign(std::size_t(columns) + 1, 0);
    heights.assign(std::size_t(rows) + 1, 0);
    const bool measured = !d->sizes.empty();
    const std::size_t n =
        std::min(measured ? d->sizes.size() : d->items.size(), std::size_t(rows) * std::size_t(columns));
    const int textHeight = measured || n == 0 ? 0 : d->textHeight(this);
    // Column by column, each filled from the top.
    std::size_t i = 0;
    for (std::size_t column = 0; i < n; ++column) {
        int& width = widths[column];
        for (std::size_t row = 0; row < std::size_t(rows) && i < n; ++row, ++i) {
            const VSize size = measured ? d->sizes[i] : d->measure(this, d->items[i], textHeight);
            width = std::max(width, size.width());
            heights[row] = std::max(heights[row], size.height());
        }
    }
    if (const int at = index(d->current); at >= 0 && std::size_t(at) < n) {
        d->currentRow = at % rows;
        d->currentColumn = at / rows;
    }
    if (!d->variableWidth)
        std::fill(widths.begin(), widths.end() - 1, *std::max_element(widths.begin(), widths.end() - 1));
    if (!d->variableHeight)
        std::fill(heights.begin(), heights.end() - 1, *std::max_element(heights.begin(), heights.end() - 1));
    // Sizes become positions: entry k is the sum of the sizes before k.
    for (std::vector<int>* pos : {&widths, &heights}) {
        int sum = 0;
        for (int& entry : *pos) {
            const int size = entry;
            entry = sum;
            sum += size;
        }
    }
}

// Fits the items to the viewport's height (\a vertical) or width: as many rows (columns) as the view holds,
// fewer when a scroll bar that the layout needs takes room away.
void VListBox::fitLayout(bool vertical, int n) const
{
    if (n == 0) {
        tryGeometry(1, 1);
        return;
    }
    const Orientation axis = vertical ? Vertical : Horizontal;
    int largest = 1;
    for (const VSize& size : d->sizes)
        largest = std::max(largest, size.along(axis));
    const bool variable = vertical ? d->variableHeight : d->variableWidth;
    const auto layOut = [&](int cells) {
        // The grid as columns by rows, with \a cells of them along the axis being fitted.
        const VSize grid = VSize::fromAxes(axis, cells, ceilDiv(n, cells));
        tryGeometry(grid.height(), grid.width());
    };
    const auto total = [&] { return VSize(d->columnPos.back(), d->rowPos.back()).along(axis); };
    const auto room = [&](const VSize& viewport) { return viewport.along(axis); };

    int available = room(viewportSize(1, 1));
    for (int round = 0; round < MaxFitRounds; ++round) {
        int cells = std::clamp(available / largest, 1, n);
        if (variable) {
            while (cells < n) {
                layOut(cells + 1);
                if (total() > available)
                    break;
                ++cells;
            }
        }
        layOut(cells);
        available = std::min(available, room(viewportSize(d->columnPos.back(), d->rowPos.back())));
        if (cells == 1 || total() <= available)
            break;
    }
}

void VListBox::doLayout() const
{
    if (!d->layoutDirty || d->resizeTimer->isActive())
        return;
    constPolish();
    const int n = int(count());
    // A fit layout tries several geometries on the same sizes; a fixed one measures each item once as it goes.
    if (d->rowModeWins ? d->rowMode != FixedNumber : d->columnMode != FixedNumber)
        measureItems();
    if (d->rowModeWins) {
        if (d->rowMode == FixedNumber)
            tryGeometry(d->fixedRows, ceilDiv(n, d->fixedRows));
        else
            fitLayout(true, n);
    } else {
        if (d->columnMode == FitToWidth)
            fitLayout(false, n);
        else
            tryGeometry(ceilDiv(n, d->fixedColumns), d->fixedColumns);
    }
    d->sizes.clear();
    d->layoutDirty = false;

    int w = d->columnPos.back();
    const int h = d->rowPos.back();
    const VSize viewport = viewportSize(w, h);
    w = std::max(w, viewport.width());
    // A single fixed column spans the whole view.
    if (!d->rowModeWins && d->columnMode == FixedNumber && d->fixedColumns == 1 && d->columnPos.back() < w)
        d->columnPos.back() = w;
    const_cast<VListBox*>(this)->resizeContents(w, std::max(h, viewport.height()));
}

// ---- Finding items and cells ----

int VListBox::columnAt(int x) const
{
    doLayout();
    return cellAt(d->columnPos, x);
}

int VListBox::rowAt(int y) const
{
    doLayout();
    return cellAt(d->rowPos, y);
}

VListBoxItem* VListBox::itemAt(const VPoint& p) const
{
    doLayout();
    const int x = p.x() + contentsX();
    const int y = p.y() + contentsY();
    if (y > d->rowPos.back())
        return nullptr;
    const int column = cellAt(d->columnPos, x);
    const int row = cellAt(d->rowPos, y);
    VListBoxItem* candidate = item(row + column * d->rows());
    if (!candidate)
        return nullptr;
    // In several columns the empty part of a wide column hits nothing.
    if (d->columns() > 1)
        return x <= d->columnPos[std::size_t(column)] + candidate->width(this) ? candidate : nullptr;
    return x <= d->columnPos[std::size_t(column) + 1] ? candidate : nullptr;
}

VRect VListBox::itemRect(VListBoxItem* item) const
{
    const VRect invalid(0, 0, -1, -1);
    if (d->resizeTimer->isActive() || !item)
        return invalid;
    doLayout();
    const int i = index(item);
    if (i < 0)
        return invalid;
    const int column = i / d->rows();
    const int row = i % d->rows();
    if (column >= d->columns())
        return invalid;
    const int cx = contentsX();
    const int cy = contentsY();
    const VRect cell(VPoint(d->columnPos[std::size_t(column)] - cx, d->rowPos[std::size_t(row)] - cy),
                     VPoint(d->columnPos[std::size_t(column) + 1] - cx - 1, d->rowPos[std::size_t(row) + 1] - cy - 1));
    if (!cell.intersects(VRect(0, 0, visibleWidth(), visibleHeight())))
        return invalid;
    return cell;
}

int VListBox::topItem() const
{
    doLayout();
    const std::vector<int>& columns = d->columnPos;
    const int numColumns = d->columns();
    const int cx = contentsX();
    int i = 0;
    while (i < numColumns && columns[std::size_t(i)] < cx)
        ++i;
    if (i > 0 && (i >= numColumns || columns[std::size_t(i) + 1] > cx + visibleWidth())) {
        if (i >= numColumns || columns[std::size_t(i)] >= cx + visibleWidth() / 2)
            --i;
    }
    const int rows = d->rows();
    const int last = int(count()) - 1;
    int j = int(std::lower_bound(d->rowPos.begin(), d->rowPos.end() - 1, contentsY()) - d->rowPos.begin());
    j = std::min({j, rows - 1, std::max(0, last - i * rows)});
    return i * rows + j;
}

void VListBox::setTopItem(int index) { scrollToItem(index, false); }

void VListBox::setBottomItem(int index) { scrollToItem(index, true); }

// Scrolls the item at \a index to the top (or \a bottom) of the view; sideways only when its column is not in view.
void VListBox::scrollToItem(int index, bool bottom)
{
    if (index < 0 || index >= int(count()))
        return;
    doLayout();
    const int column = index / d->rows();
    const int row = index % d->rows();
    if (column >= d->columns())
        return;
    const int left = d->columnPos[std::size_t(column)];
    const int right = d->columnPos[std::size_t(column) + 1];
    const int x = left >= contentsX() && right <= contentsX() + visibleWidth() ? contentsX() : left;
    const int y = bottom ? std::max(0, d->rowPos[std::size_t(row) + 1] - visibleHeight()) : d->rowPos[std::size_t(row)];
    setContentsPos(x, y);
}

void VListBox::ensureCurrentVisible()
{
    if (!d->current)
        return;
    doLayout();
    const int row = currentRow();
    const int column = currentColumn();
    if (row < 0 || column < 0 || row >= d->rows() || column >= d->columns())
        return;
    const int left = d->columnPos[std::size_t(column)];
    const int top = d->rowPos[std::size_t(row)];
    const int w = d->columnPos[std::size_t(column) + 1] - left;
    const int h = d->rowPos[std::size_t(row) + 1] - top;
    const int xMargin = d->columns() == 1 ? 0 : std::min(w / 2, visibleWidth() / 2);
    const int yMargin = h / 2;
    ensureVisible(left + xMargin, top + yMargin, xMargin, yMargin);
}

int VListBox::numItemsVisible() const
{
    doLayout();
    const auto columns = cellsMeeting(d->columnPos, contentsX(), visibleWidth());
    const auto rows = cellsMeeting(d->rowPos, contentsY(), visibleHeight());
    return (columns.second - columns.first) * (rows.second - rows.first);
}

VSize VListBox::sizeHint() const
{
    d->layoutDirty = true;
    doLayout();
    return VSize(hintExtent(d->columnPos), hintExtent(d->rowPos));
}

VSize VListBox::minimumSizeHint() const
{
    d->layoutDirty = true;
    doLayout();
    return VSize(std::clamp(d->columnPos[1] - d->columnPos[0], MinimumCellHint, HintExtent),
                 std::clamp(d->rowPos[1] - d->rowPos[0], MinimumCellHint, HintExtent));
}

void VListBox::resizeEvent(VResizeEvent* event)
{
    // Showing a window resizes it to the size it has: that changes nothing a layout depends on.
    const bool resized = !(event->size() == event->oldSize());
    if (resized && (d->rowMode == FitToHeight || d->columnMode == FitToWidth || d->columnMode == FixedNumber))
        d->layoutDirty = true;
    d->resizeTimer->stop();
    if (d->rowMode != FixedNumber || d->columnMode != FixedNumber) {
        if (d->layoutDirty) {
            // The layout waits until the resizing pauses; meanwhile the contents follow the widget's size.
            d->resizeTimer->start(ResizeDelayMs, true);
            resizeContents(contentsWidth() + event->size().width() - event->oldSize().width(),
                           contentsHeight() + event->size().height() - event->oldSize().height());
        }
        VScrollView::resizeEvent(event);
        return;
    }
    // Hidden, the list is laid out once it is asked about or shown (showing lays it out again in any case), not at
    // each resize before: measuring 100,000 items costs more than the rest of showing them.
    if (isVisible())
        doLayout();
    VScrollView::resizeEvent(event);
    ensureCurrentVisible();
    if (d->current)
        viewport()->repaint(itemRect(d->current), false);
}

// ---- Painting ----

void VListBox::refreshSlot()
{
    VWidget* view = viewport();
    if (d->mustPaintAll || d->layoutDirty) {
        d->mustPaintAll = false;
        doLayout();
        const int row = d->currentRow;
        const int column = d->currentColumn;
        if (hasFocus() && d->current && row >= 0 && column >= 0 && row < d->rows() && column < d->columns()) {
            const VRect cell(VPoint(d->columnPos[std::size_t(column)], d->rowPos[std::size_t(row)]),
                             VPoint(d->columnPos[std::size_t(column) + 1] - 1, d->rowPos[std::size_t(row) + 1] - 1));
            if (!VRect(contentsX(), contentsY(), visibleWidth(), visibleHeight()).contains(cell))
                ensureCurrentVisible();
        }
        view->repaint(false);
        return;
    }
    VRegion region;
    const int cx = contentsX();
    const int cy = contentsY();
    const auto columns = cellsMeeting(d->columnPos, cx, visibleWidth());
    const auto rows = cellsMeeting(d->rowPos, cy, visibleHeight());
    const int numRows = d->rows();
    for (int column = columns.first; column < columns.second; ++column) {
        for (int row = rows.first; row < rows.second; ++row) {
            const VListBoxItem* i = item(column * numRows + row);
            if (!i)
                break;
            if (!i->m_dirty)
                continue;
            region = region.unite(VRegion(d->columnPos[std::size_t(column)] - cx, d->rowPos[std::size_t(row)] - cy,
                                          d->columnPos[std::size_t(column) + 1] - d->columnPos[std::size_t(column)],
                                          d->rowPos[std::size_t(row) + 1] - d->rowPos[std::size_t(row)]));
        }
    }
    if (region.isEmpty())
        view->repaint(false);
    else
        view->repaint(region, false);
}

void VListBox::viewportPaintEvent(VPaintEvent* event)
{
    doLayout();
    VWidget* view = viewport();
    const VColorGroup& g = colorGroup();
    VPainter p(view);
    p.setPen(g.text());
    p.setBackgroundColor(g.base());
    VRegion remaining = event->region();

    const int cx = contentsX();
    const int cy = contentsY();
    const auto columns = cellsMeeting(d->columnPos, cx, view->width());
    const auto rows = cellsMeeting(d->rowPos, cy, view->height());
    const int numRows = d->rows();
    for (int column = columns.first; column < columns.second; ++column) {
        for (int row = rows.first; row < rows.second; ++row) {
            const VRegion cell(d->columnPos[std::size_t(column)] - cx, d->rowPos[std::size_t(row)] - cy,
                               d->columnPos[std::size_t(column) + 1] - d->columnPos[std::size_t(column)],
                               d->rowPos[std::size_t(row) + 1] - d->rowPos[std::size_t(row)]);
            const VRegion part = remaining.intersect(cell);
            if (part.isEmpty())
                continue;
            p.save();
            p.setClipRegion(part);
            p.translate(d->columnPos[std::size_t(column)] - cx, d->rowPos[std::size_t(row)] - cy);
            paintCell(&p, row, column);
            p.restore();
            remaining = remaining.subtract(part);
            if (VListBoxItem* i = item(column * numRows + row); i && part == cell)
                i->m_dirty = false;
        }
    }
    if (!remaining.isEmpty()) {
        p.setClipRegion(remaining);
        p.fillRect(0, 0, view->width(), view->height(), g.brush(VColorGroup::Base));
    }
}

void VListBox::paintCell(VPainter* p, int row, int column)
{
    if (row < 0 || column < 0 || row >= d->rows() || column >= d->columns())
        return;
    const VColorGroup& g = colorGroup();
    const int w = d->columnPos[std::size_t(column) + 1] - d->columnPos[std::size_t(column)];
    const int h = d->rowPos[std::size_t(row) + 1] - d->rowPos[std::size_t(row)];
    VListBoxItem* i = item(column * d->rows() + row);
    // A cell past the last item (a short last column) shows the background only.
    if (!i) {
        p->fillRect(0, 0, w, h, g.brush(VColorGroup::Base));
        return;
    }
    const bool severalColumns = d->columns() > 1;
    p->save();
    if (i->selected()) {
        if (severalColumns) {
            const int iw = std::min(w, i->width(this));
            p->fillRect(0, 0, iw, h, g.brush(VColorGroup::Highlight));
            p->fillRect(iw, 0, w - iw, h, VBrush(g.base()));
        } else {
            p->fillRect(0, 0, w, h, g.brush(VColorGroup::Highlight));
        }
        p->setPen(g.highlightedText());
        p->setBackgroundColor(g.highlight());
    } else {
        p->fillRect(0, 0, w, h, VBrush(g.base()));
    }
    i->paint(p);
    if (i == d->current && hasFocus()) {
        const int fw = severalColumns ? i->width(this) : w;
        style().drawFocusRect(p, VRect(0, 0, fw, h), g, i->selected() ? &g.highlight() : &g.base(), true);
    }
    p->restore();
}
