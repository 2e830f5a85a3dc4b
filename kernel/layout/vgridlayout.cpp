/*
 * Arranges layout items in rows and columns and answers size questions for the grid. Single-cell
 * and spanning items sit in two lists, and one record per row and per column gathers the hints,
 * minimums and maximums of what lies there. Size questions and placement go through
 * setupLayoutData, which rebuilds the records when needRecalc is set; vGeomCalc then shares the
 * width and height out among them. If an item's height depends on its width, the columns are
 * distributed first and computeHfwRows derives a second set of row records from them. Adding,
 * taking or invalidating marks the records stale.
 */
#include <vlayout.h>
#include <vwidget.h>

#include "vlayout_p.h"

#include <algorithm>
#include <vector>

using namespace velto_layout;

namespace {

// Rows and columns end here, so that a span read from a document cannot make the grid grow without bound.
constexpr int LastCell = 32767;

int clampCell(int cell) { return std::clamp(cell, 0, LastCell); }

struct GridBox {
    VLayoutItem* item; // owned
    int row;
    int col;
};

// An item over several cells: its box holds the top-left cell; a negative end stands for the last row or column.
struct GridMultiBox {
    GridBox box;
    int torow;
    int tocol;
};

// The sum of \a field over \a count records, with \a spacing between the non-empty ones, at most 32767.
int chainTotal(const VArray<VLayoutStruct>& chain, int count, int spacing, int VLayoutStruct::*field)
{
    VInt64 sum = 0;
    int nonEmpty = 0;
    for (int i = 0; i < count; ++i) {
        sum += chain[i].*field;
        // Hints of 50, 0 and 30 with the middle record empty and a spacing of 6 give 80 + 6 = 86:
        // an empty row or column costs no gap.
        if (!chain[i].empty)
            ++nonEmpty;
    }
    if (nonEmpty > 0)
        sum += VInt64(spacing) * (nonEmpty - 1);
    return int(std::min<VInt64>(sum, VSize::NoLimit));
}

// Folds an item's demands along one axis into the record of its row or column.
void addDemands(VLayoutStruct& record, const VLayoutItem* item, int hint, int minimum, int maximum, bool expands)
{
    record.sizeHint = std::max(record.sizeHint, hint);
    record.minimumSize = std::max(record.minimumSize, minimum);
    combineMaximum(record.maximumSize, record.expansive, maximum, expands);
    if (!item->isEmpty())
        record.empty = false;
}

// Spreads what a spanning item needs (\a minSize, \a sizeHint) over the records \a from .. \a to it covers, raising
// their minimums (and, where their maximums cannot hold it, their maximums) and their hints.
void spreadDemands(VArray<VLayoutStruct>& chain, int from, int to, int minSize, int sizeHint, int spacing)
{
    const int count = to - from + 1;
    // Spacing is counted between all the covered records, empty or not, as the loop below marks
    // them non-empty: rows 1 to 3 with a spacing of 6 have gaps of 12.
    const VInt64 gaps = VInt64(spacing) * (to - from);
    VInt64 maxSum = gaps;
    VInt64 minSum = gaps;
    VInt64 hintSum = gaps;
    for (int i = from; i <= to; ++i) {
        VLayoutStruct& r = chain[i];
        maxSum += r.maximumSize;
        minSum += r.minimumSize;
        hintSum += r.sizeHint;
        r.empty = false;
    }
    if (maxSum < minSize) {
        // Even the maximums are too small: take the sizes from the positions, so that the covered records reach the
        // item's end.
        vGeomCalc(chain, from, count, 0, minSize, spacing);
        int prev = 0;
        for (int i = from; i <= to; ++i) {
            VLayoutStruct& r = chain[i];
            const bool last = i == to;
            const int next = last ? minSize - 1 : chain[i + 1].pos;
            // Where the next record starts at 55 and the spacing is 10, a record that starts at 0
            // gets 45: the gap belongs to neither.
            const int realSize = last ? next - prev : next - spacing - prev;
            r.minimumSize = std::max(r.minimumSize, realSize);
            r.maximumSize = std::max(r.maximumSize, r.minimumSize);
            prev = next;
        }
    } else if (minSum < minSize) {
        vGeomCalc(chain, from, count, 0, minSize, spacing);
        for (int i = from; i <= to; ++i)
            chain[i].minimumSize = std::max(chain[i].minimumSize, chain[i].size);
    }
    // The hint is compared on its own, whichever branch ran: a span can fit the minimums and still
    // want more than the summed hints. Hints of 40 and 40 with a spacing of 6 give 86, so a hint
    // of 100 is spread.
    if (hintSum < sizeHint) {
        vGeomCalc(chain, from, count, 0, sizeHint, spacing);
        for (int i = from; i <= to; ++i)
            chain[i].sizeHint = std::max(chain[i].sizeHint, chain[i].size);
    }
}

void markStretchedExpansive(VArray<VLayoutStruct>& chain, int count)
{
    for (int i = 0; i < count; ++i) {
        if (chain[i].stretch > 0)
            chain[i].expansive = true;
    }
}

} // namespace

// Holds the items, the records and the cached answers behind VGridLayout. rr and cc are the counts
// in use. Code that changes the items must set needRecalc and reset hfwWidth, or size questions
// keep answering from old records.
struct VGridLayoutData {
    int rr = 0;
    int cc = 0;
    VArray<VLayoutStruct> rowData; // capacity may exceed rr
    VArray<VLayoutStruct> colData; // capacity may exceed cc
    VArray<VLayoutStruct> hfwData; // row records for height-for-width
    std::vector<GridBox> things;
    std::vector<GridMultiBox> multi;
    bool needRecalc = true;
    bool hasHfw = false;
    int hfwWidth = -1;
    int hfwHeight = 0;
    int nextR = 0;
    int nextC = 0;
    bool addVertical = false;

    ~VGridLayoutData() { deleteItems(); }

    // Items are taken out of the lists before they are deleted: a nested layout that dies looks for itself there.
    void deleteItems()
    {
        std::vector<GridMultiBox> spanning;
        spanning.swap(multi);
        for (GridMultiBox& box : spanning)
            delete box.box.item;
        std::vector<GridBox> single;
        single.swap(things);
        for (GridBox& box : single)
            delete box.item;
    }

    // Doubling the used count keeps repeated adds from reallocating each time: with 8 used, a
    // capacity of 8 and 9 wanted, the array goes to 16.
    static void grow(VArray<VLayoutStruct>& chain, int used, int wanted)
    {
        const int capacity = int(chain.size());
        if (capacity >= wanted)
            return;
        const int newCapacity = std::max(2 * used, wanted);
        if (!chain.resize(uint(newCapacity))) {
            velto_check_allocation(true, "kernel\\vgridlayout", __LINE__);
            return;
        }
        // Spare records are initialised here, so raising rr or cc within the capacity needs no
        // further setup.
        for (int i = capacity; i < newCapacity; ++i) {
            chain[i] = VLayoutStruct();
            chain[i].init();
        }
    }

    void setSize(int rows, int cols)
    {
        rows = std::min(rows, LastCell + 1);
        cols = std::min(cols, LastCell + 1);
        grow(rowData, rr, rows);
        grow(colData, cc, cols);
        rr = std::min(rows, int(rowData.size()));
        cc = std::min(cols, int(colData.size()));
    }

    // A negative end is resolved on each call against the present rr, so an open span stretches
    // along when rows are added later: with 4 rows it ends at row 3, with 6 at row 5.
    int lastRow(int row) const { return row < 0 ? rr - 1 : row; }
    int lastCol(int col) const { return col < 0 ? cc - 1 : col; }

    // The cells a spanning item covers, its open ends resolved.
    struct Cells {
        int fromRow;
        int fromCol;
        int toRow;
        int toCol;
    };
    Cells cellsOf(const GridMultiBox& span) const
    {
        return {span.box.row, span.box.col, lastRow(span.torow), lastCol(span.tocol)};
    }

    // Moves the automatic position past (row, col); earlier cells never move it back.
    void advancePast(int row, int col)
    {
        if (!addVertical) {
            // Row-wise order with 3 columns: an item at (0, 1) moves the position to (0, 2), one
            // at (0, 2) wraps it to (1, 0).
            if (row > nextR || (row == nextR && col >= nextC)) {
                nextR = row;
                nextC = col + 1;
                if (nextC >= cc) {
                    nextC = 0;
                    nextR = row + 1;
                }
            }
        } else if (col > nextC || (col == nextC && row >= nextR)) {
            nextC = col;
            nextR = row + 1;
            if (nextR >= rr) {
                nextR = 0;
                nextC = col + 1;
            }
        }
    }

    void add(VLayoutItem* item, int row, int col)
    {
        row = clampCell(row);
        col = clampCell(col);
        setSize(std::max(rr, row + 1), std::max(cc, col + 1));
        things.push_back({item, row, col});
        hfwWidth = -1;
        needRecalc = true;
        advancePast(row, col);
    }

    // The parameters come as both rows, then both columns, while GridMultiBox and Cells go row,
    // column, row, column; all are int, so a mix-up compiles.
    void add(VLayoutItem* item, int fromRow, int toRow, int fromCol, int toCol)
    {
        if (toRow >= 0 && toRow < fromRow) {
            vWarning("VGridLayout: multicell fromRow greater than toRow");
            toRow = fromRow; // a reversed span covers its start cell only
        }
        if (toCol >= 0 && toCol < fromCol) {
            vWarning("VGridLayout: multicell fromCol greater than toCol");
            toCol = fromCol;
        }
        if (fromRow == toRow && fromCol == toCol) {
            add(item, fromRow, fromCol);
            return;
        }
        fromRow = clampCell(fromRow);
        fromCol = clampCell(fromCol);
        // A negative end is stored as it is and not clamped to 0, because lastRow and lastCol read
        // it as open.
        if (toRow >= 0)
            toRow = std::clamp(toRow, fromRow, LastCell);
        if (toCol >= 0)
            toCol = std::clamp(toCol, fromCol, LastCell);
        // An open end reaches the last row or column, which must at least be the start cell.
        setSize(std::max(rr, std::max(fromRow, toRow) + 1), std::max(cc, std::max(fromCol, toCol) + 1));
        multi.push_back({{item, fromRow, fromCol}, toRow, toCol});
        hfwWidth = -1;
        needRecalc = true;
        advancePast(lastRow(toRow), lastCol(toCol));
    }

    void setupLayoutData(int spacing);
    void computeHfwRows(int spacing);
    int heightForWidth(int w, int spacing);
};

// Rebuilds the row and column records from the items.
void VGridLayoutData::setupLayoutData(int spacing)
{
    if (!needRecalc)
        return;
    hasHfw = false;
    for (int i = 0; i < rr; ++i)
        rowData[i].initParameters();
    for (int i = 0; i < cc; ++i)
        colData[i].initParameters();

    // Single-cell items go first: spreadDemands compares a span's needs with what the records
    // already hold and raises them where they fall short.
    for (const GridBox& box : things) {
        const VLayoutItem* item = box.item;
        const VSize hint = item->sizeHint();
        const VSize minimum = item->minimumSize();
        const VSize maximum = item->maximumSize();
        const int exp = item->expanding();
        addDemands(colData[box.col], item, hint.width(), minimum.width(), maximum.width(),
                   exp & VSizePolicy::Horizontally);
        addDemands(rowData[box.row], item, hint.height(), minimum.height(), maximum.height(),
                   exp & VSizePolicy::Vertically);
        hasHfw = hasHfw || item->hasHeightForWidth();
    }
    for (const GridMultiBox& span : multi) {
        const VLayoutItem* item = span.box.item;
        const auto [r1, c1, r2, c2] = cellsOf(span);
        const VSize hint = item->sizeHint();
        const VSize minimum = item->minimumSize();
        const VSize maximum = item->maximumSize();
        const int exp = item->expanding();
        hasHfw = hasHfw || item->hasHeightForWidth();
        // A span may cover a single row or column on one axis, and an open end can resolve to its
        // start; then the full demand goes to that record. Over several records, neither its
        // maximum nor its expansion is passed on.
        if (r1 == r2)
            addDemands(rowData[r1], item, hint.height(), minimum.height(), maximum.height(),
                       exp & VSizePolicy::Vertically);
        else
            spreadDemands(rowData, r1, r2, minimum.height(), hint.height(), spacing);
        if (c1 == c2)
            addDemands(colData[c1], item, hint.width(), minimum.width(), maximum.width(),
                       exp & VSizePolicy::Horizontally);
        else
            spreadDemands(colData, c1, c2, minimum.width(), hint.width(), spacing);
    }
    markStretchedExpansive(rowData, rr);
    markStretchedExpansive(colData, cc);
    needRecalc = false;
}

// The row records for the column widths just distributed: the rows' other demands, with heights that follow the
// widths of the items that have height-for-width.
void VGridLayoutData::computeHfwRows(int spacing)
{
    // Rows added since the last computation need records too.
    hfwData.duplicate(rowData.data(), uint(rr));
    // Heights in rowData do not know the widths. If a row's hint there is 60 and its item needs 20
    // at this width, taking the maximum with the old value would keep 60, so both heights start at
    // 0 while the other copied fields stay.
    for (int i = 0; i < rr; ++i) {
        hfwData[i].sizeHint = 0;
        hfwData[i].minimumSize = 0;
    }
    const auto addHeight = [this](const VLayoutItem* item, int row, int width) {
        VLayoutStruct& r = hfwData[row];
        if (item->hasHeightForWidth()) {
            const int h = item->heightForWidth(width);
            r.sizeHint = std::max(r.sizeHint, h);
            r.minimumSize = std::max(r.minimumSize, h);
        } else {
            r.sizeHint = std::max(r.sizeHint, item->sizeHint().height());
            r.minimumSize = std::max(r.minimumSize, item->minimumSize().height());
        }
    };
    for (const GridBox& box : things)
        addHeight(box.item, box.row, colData[box.col].size);
    for (const GridMultiBox& span : multi) {
        const VLayoutItem* item = span.box.item;
        const auto [r1, c1, r2, c2] = cellsOf(span);
        // From the first column's start to the last one's end, inner gaps included: columns at 0
        // and 56 with sizes 50 and 40 give 96.
        const int w = colData[c2].pos + colData[c2].size - colData[c1].pos;
        if (r1 == r2) {
            addHeight(item, r1, w);
            continue;
        }
        int minH = item->minimumSize().height();
        int hintH = item->sizeHint().height();
        if (item->hasHeightForWidth()) {
            const int h = item->heightForWidth(w);
            minH = std::max(minH, h);
            hintH = std::max(hintH, h);
        }
        spreadDemands(hfwData, r1, r2, minH, hintH, spacing);
    }
    markStretchedExpansive(hfwData, rr);
    hfwHeight = rr > 0 ? chainTotal(hfwData, rr, spacing, &VLayoutStruct::sizeHint) : 0;
}

int VGridLayoutData::heightForWidth(int w, int spacing)
{
    setupLayoutData(spacing);
    if (!hasHfw)
        return chainTotal(rowData, rr, spacing, &VLayoutStruct::sizeHint);
    if (w != hfwWidth) {
        // Overwrites the positions and sizes in colData; setGeometry distributes the columns again
        // from its own origin before it places items.
        vGeomCalc(colData, 0, cc, 0, w, spacing);
        computeHfwRows(spacing);
        hfwWidth = w;
    }
    return hfwHeight;
}

namespace {

class GridIterator : public VGLayoutIterator {
public:
    explicit GridIterator(VGridLayoutData* data) : m_data(data) {}

    VLayoutItem* current() override
    {
        settle();
        if (m_inMulti)
            return m_index < m_data->multi.size() ? m_data->multi[m_index].box.item : nullptr;
        return m_data->things[m_index].item;
    }
    VLayoutItem* next() override
    {
        ++m_index;
        return current();
    }
    // Hands the item to the caller, who then owns it. The erase moves the following item to the
    // same index, so the caller goes on with current(); next() would skip one.
    VLayoutItem* takeCurrent() override
    {
        settle();
        VLayoutItem* item = nullptr;
        if (m_inMulti) {
            if (m_index >= m_data->multi.size())
                return nullptr;
            item = m_data->multi[m_index].box.item;
            m_data->multi.erase(m_data->multi.begin() + std::ptrdiff_t(m_index));
        } else {
            item = m_data->things[m_index].item;
            m_data->things.erase(m_data->things.begin() + std::ptrdiff_t(m_index));
        }
        m_data->needRecalc = true;
        m_data->hfwWidth = -1;
        return item;
    }

private:
    // Past the single-cell items the walk goes on with the spanning ones, whichever call gets there.
    void settle()
    {
        // Testing m_inMulti first keeps the index from being reset again and again inside multi.
        if (!m_inMulti && m_index >= m_data->things.size()) {
            m_inMulti = true;
            m_index = 0;
        }
    }

    VGridLayoutData* m_data;
    bool m_inMulti = false;
    size_t m_index = 0;
};

} // namespace

// ---- The grid ----

VGridLayout::VGridLayout(int nRows, int nCols, int spacing, const char* name)
    : VLayout(spacing, name)
    , d(new VGridLayoutData)
{
    // A negative count leaves that direction open: with (-1, 3) items fill rows of three, with (3,
    // -1) they run down columns of three, and add grows the grid as needed.
    if (nRows < 0) {
        nRows = 1;
        d->addVertical = false;
    } else if (nCols < 0) {
        nCols = 1;
        d->addVertical = true;
    }
    d->setSize(nRows, nCols);
    // The grid adds the margin in its own size answers and in setGeometry, so VLayout must not
    // apply it a second time.
    setSupportsMargin(true);
}

// The items are deleted while this is still a VGridLayout: a nested layout that dies asks its
// parent for an iterator. The lists are already empty by then, so it finds nothing and requests no
// relayout.
VGridLayout::~VGridLayout() { d->deleteItems(); }

int VGridLayout::numRows() const { return d->rr; }

int VGridLayout::numCols() const { return d->cc; }

void VGridLayout::expand(int rows, int cols) { d->setSize(std::max(d->rr, rows), std::max(d->cc, cols)); }

void VGridLayout::addItem(VLayoutItem* item) { d->add(item, d->nextR, d->nextC); }

void VGridLayout::add(VLayoutItem* item, int row, int col) { d->add(item, row, col); }

// Refuses negative cells with a warning, where the item version of add clamps them to 0. Both
// tests come before the VWidgetItem is made, so nothing has to be freed on refusal.
void VGridLayout::addWidget(VWidget* widget, int row, int col, int alignment)
{
    if (!checkWidget(this, widget))
        return;
    if (row < 0 || col < 0) {
        vWarning("cannot add %s/%s to %s/%s at row %d col %d", widget->className(), widget->name(), className(), name(),
                 row, col);
        return;
    }
    VWidgetItem* item = new VWidgetItem(widget);
    item->setAlignment(alignment);
    d->add(item, row, col);
}

void VGridLayout::addMultiCell(VLayoutItem* item, int fromRow, int toRow, int fromCol, int toCol, int alignment)
{
    item->setAlignment(alignment);
    d->add(item, fromRow, toRow, fromCol, toCol);
}

void VGridLayout::setRowStretch(int row, int stretch)
{
    if (row < 0)
        return;
    row = clampCell(row);
    d->setSize(std::max(d->rr, row + 1), d->cc);
    d->rowData[row].stretch = stretch;
}

void VGridLayout::setColStretch(int col, int stretch)
{
    if (col < 0)
        return;
    col = clampCell(col);
    d->setSize(d->rr, std::max(d->cc, col + 1));
    d->colData[col].stretch = stretch;
}

VSize VGridLayout::sizeHint() const
{
    d->setupLayoutData(spacing());
    const int m2 = 2 * margin();
    return VSize(chainTotal(d->colData, d->cc, spacing(), &VLayoutStruct::sizeHint) + m2,
                 chainTotal(d->rowData, d->rr, spacing(), &VLayoutStruct::sizeHint) + m2);
}

VSize VGridLayout::minimumSize() const
{
    d->setupLayoutData(spacing());
    const int m2 = 2 * margin();
    return VSize(chainTotal(d->colData, d->cc, spacing(), &VLayoutStruct::minimumSize) + m2,
                 chainTotal(d->rowData, d->rr, spacing(), &VLayoutStruct::minimumSize) + m2);
}

VSize VGridLayout::maximumSize() const
{
    d->setupLayoutData(spacing());
    const int m2 = std::min(2 * margin(), VSize::NoLimit);
    VSize s(chainTotal(d->colData, d->cc, spacing(), &VLayoutStruct::maximumSize) + m2,
            chainTotal(d->rowData, d->rr, spacing(), &VLayoutStruct::maximumSize) + m2);
    // An aligned grid accepts more room than it fills, because setGeometry places it in
    // alignmentRect; so its maximum on that axis is lifted.
    if (alignment() & HorizontalAlignment)
        s.setWidth(VSize::NoLimit);
    if (alignment() & VerticalAlignment)
        s.setHeight(VSize::NoLimit);
    return s;
}

int VGridLayout::expanding() const
{
    d->setupLayoutData(spacing());
    int directions = 0;
    for (int i = 0; i < d->cc; ++i) {
        if (d->colData[i].expansive)
            directions |= VSizePolicy::Horizontally;
    }
    for (int i = 0; i < d->rr; ++i) {
        if (d->rowData[i].expansive)
            directions |= VSizePolicy::Vertically;
    }
    return directions;
}

bool VGridLayout::hasHeightForWidth() const
{
    d->setupLayoutData(spacing());
    return d->hasHfw;
}

int VGridLayout::heightForWidth(int w) const
{
    const int m2 = 2 * margin();
    // The margin is taken off before asking and added back after: width 200 with a margin of 10
    // asks for 180 and adds 20 to the height.
    return m2 + d->heightForWidth(w - m2, spacing());
}

void VGridLayout::invalidate()
{
    // The base class clears the stored rectangle, so setGeometry lays out again for an unchanged
    // rectangle even if a size question has cleared needRecalc meanwhile.
    VLayout::invalidate();
    d->hfwWidth = -1;
    d->needRecalc = true;
}

VLayoutIterator VGridLayout::iterator() { return VLayoutIterator(new GridIterator(d.get())); }

void VGridLayout::setGeometry(const VRect& r)
{
    if (!d->needRecalc && r == geometry())
        return;
    VLayout::setGeometry(r);
    const VRect cr = alignment() ? alignmentRect(r) : r;
    const int m = margin();
    const int x = cr.left() + m;
    const int y = cr.top() + m;
    const int right = cr.right() - m;
    const int bottom = cr.bottom() - m;
    const int sp = spacing();

    d->setupLayoutData(sp);
    // right is inclusive, hence the + 1: x = 10 and right = 189 leave 180. Columns come first, as
    // computeHfwRows reads their sizes.
    vGeomCalc(d->colData, 0, d->cc, x, right - x + 1, sp);
    VArray<VLayoutStruct>* rows = &d->rowData;
    if (d->hasHfw) {
        d->computeHfwRows(sp);
        // computeHfwRows has also set hfwHeight, so the width is noted and a later heightForWidth
        // for it is answered from the cache.
        d->hfwWidth = right - x + 1;
        rows = &d->hfwData;
    }
    vGeomCalc(*rows, 0, d->rr, y, bottom - y + 1, sp);

    // Placing an item may run handlers that change this grid. A change marks it for a rebuild, and whoever changed it
    // asks for a new layout, so the rest waits for that.
    const VLifeGuard guard(this);
    // guard is tested first, since d is gone once the layout has been deleted.
    for (size_t i = 0; guard && !d->needRecalc && i < d->things.size(); ++i) {
        // A copy, because the handlers can change the vector while the item is being placed.
        const GridBox box = d->things[i];
        const VLayoutStruct& col = d->colData[box.col];
        const VLayoutStruct& row = (*rows)[box.row];
        box.item->setGeometry(VRect(col.pos, row.pos, col.size, row.size));
    }
    for (size_t i = 0; guard && !d->needRecalc && i < d->multi.size(); ++i) {
        const GridMultiBox span = d->multi[i];
        const auto cells = d->cellsOf(span);
        const VLayoutStruct& c1 = d->colData[cells.fromCol];
        const VLayoutStruct& r1 = (*rows)[cells.fromRow];
        const VLayoutStruct& c2 = d->colData[cells.toCol];
        const VLayoutStruct& r2 = (*rows)[cells.toRow];
        // The corner is inclusive: a last column at 60 with size 40 ends at 99.
        span.box.item->setGeometry(VRect(VPoint(c1.pos, r1.pos), VPoint(c2.pos + c2.size - 1, r2.pos + r2.size - 1)));
    }
}

V_META_OBJECT(VGridLayout)
