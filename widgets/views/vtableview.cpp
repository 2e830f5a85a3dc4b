#include <algorithm>
#include <vcursor.h>
#include <vevent.h>
#include <vpainter.h>
#include <vscrollbar.h>
#include <vtableview.h>
#include <vwmatrix.h>

namespace {

// Step of a scroll-bar arrow over cells of their own sizes.
constexpr int VariableLineStep = 16;

} // namespace

VCornerSquare::VCornerSquare(VWidget* parent, const char* name, uint flags) : VWidget(parent, name, flags) {}

VTableView::VTableView(VWidget* parent, const char* name, uint flags) : VFrame(parent, name, flags) {}

VTableView::~VTableView()
{
    delete m_verBar;
    delete m_horBar;
    delete m_corner;
}

void VTableView::setBackgroundColor(const VColor& color) { VFrame::setBackgroundColor(color); }

void VTableView::setPalette(const VPalette& palette)
{
    VFrame::setPalette(palette);
    if (m_corner)
        m_corner->setPalette(palette);
    if (m_verBar)
        m_verBar->setPalette(palette);
    if (m_horBar)
        m_horBar->setPalette(palette);
}

void VTableView::show()
{
    showOrHideScrollBars();
    VFrame::show();
}

// ---- Cell sizes --------------------------------------------------------------------------------------------------

int VTableView::cellWidth(int) const { return m_cellWidth; }

int VTableView::cellHeight(int) const { return m_cellHeight; }

int VTableView::widthOf(int col) const { return m_cellWidth ? m_cellWidth : cellWidth(col); }

int VTableView::heightOf(int row) const { return m_cellHeight ? m_cellHeight : cellHeight(row); }

int VTableView::totalWidth() const
{
    if (m_cellWidth)
        return m_cellWidth * m_cols;
    int sum = 0;
    for (int col = 0; col < m_cols; ++col)
        sum += cellWidth(col);
    return sum;
}

int VTableView::totalHeight() const
{
    if (m_cellHeight)
        return m_cellHeight * m_rows;
    int sum = 0;
    for (int row = 0; row < m_rows; ++row)
        sum += cellHeight(row);
    return sum;
}

// ---- Setters -----------------------------------------------------------------------------------------------------

void VTableView::setNumRows(int rows)
{
    if (rows < 0) {
        vWarning("VTableView::setNumRows: (%s) Negative argument %d.", name(), rows);
        return;
    }
    if (m_rows == rows)
        return;
    if (visibleAndUpdating()) {
        const int oldLast = lastRowVisible();
        m_rows = rows;
        if (lastRowVisible() != oldLast)
            repaint(false);
    } else {
        m_rows = rows;
    }
    updateScrollBars(SbVerRange);
    updateFrameSize();
}

void VTableView::setNumCols(int cols)
{
    if (cols < 0) {
        vWarning("VTableView::setNumCols: (%s) Negative argument %d.", name(), cols);
        return;
    }
    if (m_cols == cols)
        return;
    const int oldCols = m_cols;
    // Columns that were shown and are gone must give their place back to the background.
    const int oldLast = visibleAndUpdating() ? lastColVisible() : -1;
    m_cols = cols;
    if (visibleAndUpdating()) {
        const int last = lastColVisible();
        if (last >= oldCols || last >= cols || oldLast >= cols)
            repaint(true);
    }
    updateScrollBars(SbHorRange);
    updateFrameSize();
}

void VTableView::setCellWidth(int width)
{
    if (m_cellWidth == width)
        return;
    if (width < 0 || width > MaxCellSize) {
        vWarning("VTableView::setCellWidth: (%s) Argument out of range (%d)", name(), width);
        return;
    }
    setWideCellWidth(width);
}

void VTableView::setWideCellWidth(int width)
{
    if (m_cellWidth == width || width < 0)
        return;
    m_cellWidth = width;
    if (visibleAndUpdating())
        repaint(true);
    updateScrollBars(SbHorSteps | SbHorRange);
}

void VTableView::setCellHeight(int height)
{
    if (m_cellHeight == height)
        return;
    if (height < 0 || height > MaxCellSize) {
        vWarning("VTableView::setCellHeight: (%s) Argument out of range (%d)", name(), height);
        return;
    }
    m_cellHeight = height;
    if (visibleAndUpdating())
        repaint(true);
    updateScrollBars(SbVerSteps | SbVerRange);
}

void VTableView::setTopCell(int row) { setTopLeftCell(row, -1); }

void VTableView::setLeftCell(int col) { setTopLeftCell(-1, col); }

void VTableView::setXOffset(int x) { setOffset(x, m_yOffset, true); }

void VTableView::setYOffset(int y) { setOffset(m_xOffset, y, true); }

void VTableView::setTopLeftCell(int row, int col)
{
    int newX = m_xOffset;
    int newY = m_yOffset;
    if (col >= 0) {
        if (m_cellWidth) {
            newX = int(std::min<long long>(1LL * col * m_cellWidth, maxXOffset()));
        } else {
            // Summing stops at the last column: nothing lies beyond it.
            newX = 0;
            for (int c = 0; c < col && c < m_cols; ++c)
                newX += cellWidth(c);
        }
    }
    if (row >= 0) {
        if (m_cellHeight) {
            newY = int(std::min<long long>(1LL * row * m_cellHeight, maxYOffset()));
        } else {
            newY = 0;
            for (int r = 0; r < row && r < m_rows; ++r)
                newY += cellHeight(r);
        }
    }
    setOffset(newX, newY, true);
}

void VTableView::placeOnAxis(int& offset, int& cell, int& delta, int fixedSize, int count, bool snap, bool horizontal)
{
    if (fixedSize) {
        offset = std::min(offset, horizontal ? maxXOffset() : maxYOffset());
        cell = offset / fixedSize;
        if (snap) {
            delta = 0;
            offset = cell * fixedSize;
        } else {
            delta = offset % fixedSize;
        }
        return;
    }
    int index = 0;
    int edge = 0;
    while (index < count - 1) {
        const int size = horizontal ? cellWidth(index) : cellHeight(index);
        if (edge + size > offset)
            break;
        edge += size;
        ++index;
    }
    cell = index;
    if (snap) {
        offset = edge;
        delta = 0;
    } else {
        delta = offset - edge;
    }
}

void VTableView::setOffset(int x, int y, bool updateScrBars)
{
    const bool snapH = testTableFlags(TableSnapToHorGrid);
    const bool snapV = testTableFlags(TableSnapToVerGrid);
    if (x == m_xOffset && y == m_yOffset && !(snapH && m_xCellDelta) && !(snapV && m_yCellDelta))
        return;
    x = std::max(x, 0);
    y = std::max(y, 0);
    placeOnAxis(x, m_leftCell, m_xCellDelta, m_cellWidth, m_cols, snapH, true);
    placeOnAxis(y, m_topCell, m_yCellDelta, m_cellHeight, m_rows, snapV, false);
    const int dx = x - m_xOffset;
    const int dy = y - m_yOffset;
    m_xOffset = x;
    m_yOffset = y;
    if (visibleAndUpdating() && (dx || dy))
        scroll(-dx, -dy, contentsRect());
    if (updateScrBars)
        updateScrollBars(SbHorValue | SbVerValue);
}

void VTableView::snapToGrid(bool horizontal, bool vertical)
{
    int newRow = -1;
    int newCol = -1;
    if (horizontal && m_xCellDelta) {
        const int w = widthOf(m_leftCell);
        newCol = m_leftCell + (m_xCellDelta >= w / 2 ? 1 : 0);
    }
    if (vertical && m_yCellDelta) {
        const int h = heightOf(m_topCell);
        newRow = m_topCell + (m_yCellDelta >= h / 2 ? 1 : 0);
    }
    setTopLeftCell(newRow, newCol);
}

void VTableView::setAutoUpdate(bool enable)
{
    if (isUpdatesEnabled() == enable)
        return;
    setUpdatesEnabled(enable);
    if (enable) {
        showOrHideScrollBars();
        updateScrollBars(0);
    }
}

void VTableView::setTableFlags(uint f)
{
    const bool wasUpdating = isUpdatesEnabled();
    const uint newBits = f & ~m_tableFlags;
    m_tableFlags |= f;
    setAutoUpdate(false);

    if (newBits & TableVerScrollBar)
        setVerScrollBar(true, true);
    if (newBits & TableHorScrollBar)
        setHorScrollBar(true, true);
    if (newBits & (TableAutoVerScrollBar | TableScrollLastVerCell | TableSnapToVerGrid))
        updateScrollBars(SbVerRange);
    if (newBits & (TableAutoHorScrollBar | TableScrollLastHorCell | TableSnapToHorGrid))
        updateScrollBars(SbHorRange);

    const bool snapH = (newBits & TableSnapToHorGrid) && m_xCellDelta;
    const bool snapV = (newBits & TableSnapToVerGrid) && m_yCellDelta;
    if (snapH || snapV)
        snapToGrid(snapH, snapV);

    finishFlagChange(wasUpdating, (newBits & (TableCutCellsVer | TableCutCellsHor)) || snapH || snapV);
}

void VTableView::clearTableFlags(uint f)
{
    const bool wasUpdating = isUpdatesEnabled();
    const uint cleared = f & m_tableFlags;
    m_tableFlags &= ~f;
    setAutoUpdate(false);
    bool repaintAll = (cleared & (TableCutCellsVer | TableCutCellsHor)) != 0;

    if (cleared & TableVerScrollBar)
        setVerScrollBar(false, true);
    if (cleared & TableHorScrollBar)
        setHorScrollBar(false, true);
    if (cleared & TableScrollLastHorCell) {
        if (maxXOffset() < m_xOffset) {
            setOffset(maxXOffset(), m_yOffset, true);
            repaintAll = true;
        }
        updateScrollBars(SbHorRange);
    }
    if (cleared & TableScrollLastVerCell) {
        if (maxYOffset() < m_yOffset) {
            setOffset(m_xOffset, maxYOffset(), true);
            repaintAll = true;
        }
        updateScrollBars(SbVerRange);
    }
    const bool snapH = (cleared & TableSmoothHorScrolling) && m_xCellDelta;
    const bool snapV = (cleared & TableSmoothVerScrolling) && m_yCellDelta;
    if (snapH || snapV) {
        snapToGrid(snapH, snapV);
        repaintAll = true;
    }
    if (cleared & TableSnapToHorGrid)
        updateScrollBars(SbHorRange);
    if (cleared & TableSnapToVerGrid)
        updateScrollBars(SbVerRange);

    finishFlagChange(wasUpdating, repaintAll);
}

void VTableView::finishFlagChange(bool wasUpdating, bool repaintAll)
{
    // A caller that had switched updates off keeps them off; its own switch back brings everything up to date.
    if (!wasUpdating)
        return;
    setAutoUpdate(true);
    updateScrollBars(0);
    if (isVisible() && repaintAll)
        repaint(true);
}

// ---- Repainting --------------------------------------------------------------------------------------------------

void VTableView::repaint(int x, int y, int w, int h, bool erase)
{
    if (!visibleAndUpdating())
        return;
    if (w < 0)
        w = width() - x;
    if (h < 0)
        h = height() - y;
    const VRect r(x, y, w, h);
    if (r.isEmpty())
        return;
    VPaintEvent event(VRegion(r), erase);
    if (erase && backgroundMode() != NoBackground)
        m_viewState |= EraseInPaint;
    paintEvent(&event);
    m_viewState &= ~uint(EraseInPaint);
}

void VTableView::repaint(bool erase) { repaint(0, 0, width(), height(), erase); }

void VTableView::updateCell(int row, int col, bool erase)
{
    int x = 0;
    int y = 0;
    if (!colXPos(col, &x) || !rowYPos(row, &y))
        return;
    const VRect cell(x, y, widthOf(col), heightOf(row));
    repaint(cell.intersect(viewRect()), erase);
}

// ---- View geometry -----------------------------------------------------------------------------------------------

int VTableView::verBarWidth() const
{
    return (testTableFlags(TableVerScrollBar) && m_verBar) ? m_verBar->sizeHint().width() : 0;
}

int VTableView::horBarHeight() const
{
    return (testTableFlags(TableHorScrollBar) && m_horBar) ? m_horBar->sizeHint().height() : 0;
}

int VTableView::minViewX() const { return frameWidth(); }

int VTableView::minViewY() const { return frameWidth(); }

int VTableView::maxViewX() const { return width() - 1 - frameWidth() - verBarWidth(); }

int VTableView::maxViewY() const { return height() - 1 - frameWidth() - horBarHeight(); }

int VTableView::viewWidth() const { return maxViewX() - minViewX() + 1; }

int VTableView::viewHeight() const { return maxViewY() - minViewY() + 1; }

VRect VTableView::viewRect() const { return VRect(frameWidth(), frameWidth(), viewWidth(), viewHeight()); }

// ---- Finding cells -----------------------------------------------------------------------------------------------

int VTableView::findRawOnAxis(int pos, int* cellMax, int* cellMin, bool goOutsideView, bool horizontal) const
{
    const int count = horizontal ? m_cols : m_rows;
    const int minView = horizontal ? minViewX() : minViewY();
    const int maxView = horizontal ? maxViewX() : maxViewY();
    if (count == 0)
        return -1;
    if (!goOutsideView && (pos < minView || pos > maxView))
        return -1;
    if (pos < minView) {
        vWarning(horizontal ? "VTableView::findRawCol: (%s) internal error: xPos < minViewX() && goOutsideView not "
                              "supported. (%d,%d)"
                            : "VTableView::findRawRow: (%s) internal error: yPos < minViewY() && goOutsideView not "
                              "supported. (%d,%d)",
                 name(), pos, horizontal ? m_xOffset : m_yOffset);
        return -1;
    }
    const int first = horizontal ? m_leftCell : m_topCell;
    const int delta = horizontal ? m_xCellDelta : m_yCellDelta;
    const int fixed = horizontal ? m_cellWidth : m_cellHeight;
    int low = 0;
    int high = 0;
    int cell = 0;
    if (fixed) {
        const int n = (pos + delta - minView) / fixed;
        high = minView + (n + 1) * fixed - delta - 1;
        low = minView + n * fixed - delta;
        cell = n + first;
    } else {
        cell = first;
        int start = minView - delta;
        if (cell >= count) {
            velto_assert_failed(horizontal ? "c < nCols" : "r < nRows", __FILE__, __LINE__);
            high = start - 1;
            low = start;
        } else {
            int size = horizontal ? cellWidth(cell) : cellHeight(cell);
            while (pos >= start + size) {
                start += size;
                if (++cell == count)
                    break;
                size = horizontal ? cellWidth(cell) : cellHeight(cell);
            }
            if (cell == count) {
                high = start - 1;
                low = start - size;
            } else {
                high = start + size - 1;
                low = start;
            }
        }
    }
    if (cellMax)
        *cellMax = high;
    if (cellMin)
        *cellMin = low;
    return cell;
}

int VTableView::findRawRow(int yPos, int* cellMaxY, int* cellMinY, bool goOutsideView) const
{
    return findRawOnAxis(yPos, cellMaxY, cellMinY, goOutsideView, false);
}

int VTableView::findRawCol(int xPos, int* cellMaxX, int* cellMinX, bool goOutsideView) const
{
    return findRawOnAxis(xPos, cellMaxX, cellMinX, goOutsideView, true);
}

int VTableView::findRow(int yPos) const
{
    int cellMaxY = 0;
    const int row = findRawRow(yPos, &cellMaxY);
    if (row < 0 || row >= m_rows)
        return -1;
    if (testTableFlags(TableCutCellsVer) && cellMaxY > maxViewY())
        return -1;
    return row;
}

int VTableView::findCol(int xPos) const
{
    int cellMaxX = 0;
    const int col = findRawCol(xPos, &cellMaxX);
    if (col < 0 || col >= m_cols)
        return -1;
    if (testTableFlags(TableCutCellsHor) && cellMaxX > maxViewX())
        return -1;
    return col;
}

bool VTableView::posOnAxis(int cell, int* pos, bool horizontal) const
{
    const int first = horizontal ? m_leftCell : m_topCell;
    if (cell < first)
        return false;
    const int fixed = horizontal ? m_cellWidth : m_cellHeight;
    const int delta = horizontal ? m_xCellDelta : m_yCellDelta;
    const int minView = horizontal ? minViewX() : minViewY();
    int p = 0;
    if (fixed) {
        const int last = horizontal ? lastColVisible() : lastRowVisible();
        if (last == -1 || cell > last)
            return false;
        p = minView + (cell - first) * fixed - delta;
    } else {
        // A cell beyond the count has no place; its size is never asked for.
        const int count = horizontal ? m_cols : m_rows;
        const int maxView = horizontal ? maxViewX() : maxViewY();
        p = minView - delta;
        for (int c = first; c < cell; ++c) {
            if (p > maxView || c >= count)
                return false;
            p += horizontal ? cellWidth(c) : cellHeight(c);
        }
        if (p > maxView)
            return false;
    }
    if (pos)
        *pos = p;
    return true;
}

bool VTableView::rowYPos(int row, int* yPos) const { return posOnAxis(row, yPos, false); }

bool VTableView::colXPos(int col, int* xPos) const { return posOnAxis(col, xPos, true); }

int VTableView::lastRowVisible() const
{
    int cellMaxY = 0;
    const int row = findRawRow(maxViewY(), &cellMaxY);
    if (row == -1 || row >= m_rows)
        return m_rows - 1;
    if (testTableFlags(TableCutCellsVer) && cellMaxY > maxViewY())
        return row == m_topCell ? -1 : row - 1;
    return row;
}

int VTableView::lastColVisible() const
{
    int cellMaxX = 0;
    const int col = findRawCol(maxViewX(), &cellMaxX);
    if (col == -1 || col >= m_cols)
        return m_cols - 1;
    if (testTableFlags(TableCutCellsHor) && cellMaxX > maxViewX())
        return col == m_leftCell ? -1 : col - 1;
    return col;
}

int VTableView::maxOffsetOnAxis(bool horizontal) const
{
    const int count = horizontal ? m_cols : m_rows;
    // An empty table has no cells to ask sizes of, and nothing to scroll to.
    if (count == 0)
        return 0;
    const int fixed = horizontal ? m_cellWidth : m_cellHeight;
    const int total = horizontal ? totalWidth() : totalHeight();
    const int view = horizontal ? viewWidth() : viewHeight();
    const bool scrollLast = testTableFlags(horizontal ? TableScrollLastHorCell : TableScrollLastVerCell);
    const bool snap = testTableFlags(horizontal ? TableSnapToHorGrid : TableSnapToVerGrid);
    auto sizeOf = [&](int i) { return fixed ? fixed : (horizontal ? cellWidth(i) : cellHeight(i)); };
    int result = 0;
    if (scrollLast) {
        result = count == 1 ? total - view : total - sizeOf(count - 1);
    } else if (snap) {
        if (fixed) {
            result = total - fixed * (view / fixed);
        } else {
            const int goal = total - view;
            int pos = total;
            int i = count - 1;
            int size = sizeOf(i);
            while (i > 0 && pos > goal + size) {
                pos -= size;
                --i;
                size = sizeOf(i);
            }
            if (goal + size == pos)
                result = goal;
            else if (goal < pos)
                result = pos;
            else
                result = 0;
        }
    } else {
        result = total - view;
    }
    return result < 1 ? 0 : result;
}

int VTableView::maxXOffset() const { return maxOffsetOnAxis(true); }

int VTableView::maxYOffset() const { return maxOffsetOnAxis(false); }

// ---- Painting ----------------------------------------------------------------------------------------------------

void VTableView::setupPainter(VPainter*) {}

void VTableView::paintEvent(VPaintEvent* event)
{
    if (m_viewState & DirtyMask) {
        const uint erase = m_viewState & EraseInPaint;
        updateScrollBars(0);
        m_viewState = (m_viewState & ~uint(EraseInPaint)) | erase;
    }
    VPainter paint(this);
    VRect r = event->rect();
    const int fw = frameWidth();
    if (!contentsRect().contains(r, true)) {
        drawFrame(&paint);
        r.setLeft(std::max(r.left(), fw));
        r.setTop(std::max(r.top(), fw));
    }
    r.setRight(std::min(r.right(), maxViewX()));
    r.setBottom(std::min(r.bottom(), maxViewY()));

    setupPainter(&paint);

    const int firstRow = findRow(r.top());
    const int firstCol = findCol(r.left());
    int xStart = 0;
    int yStart = 0;
    if (!colXPos(firstCol, &xStart) || !rowYPos(firstRow, &yStart)) {
        if (r.isValid())
            paint.eraseRect(r);
        return;
    }
    paintCells(paint, r, firstRow, firstCol, xStart, yStart);
}

void VTableView::paintCells(VPainter& paint, const VRect& r, int firstRow, int firstCol, int xStart, int yStart)
{
    const bool erase = m_viewState & EraseInPaint;
    const bool cutVer = testTableFlags(TableCutCellsVer);
    const bool cutHor = testTableFlags(TableCutCellsHor);
    const bool clipAlways = testTableFlags(TableClipCellPainting);
    const VRect view = viewRect();
    const bool framed = frameWidth() > 0;
    const int maxX = r.right();
    const int maxY = r.bottom();

    int x = xStart;
    int y = yStart;
    for (int row = firstRow; y <= maxY && row < m_rows; ++row) {
        const int nextY = y + heightOf(row);
        if (cutVer && nextY > maxViewY() + 1)
            break;
        x = xStart;
        for (int col = firstCol; x <= maxX && col < m_cols; ++col) {
            const int nextX = x + widthOf(col);
            if (cutHor && nextX > maxViewX() + 1)
                break;
            const VRect cell(x, y, nextX - x, nextY - y);
            const VRect part = cell.intersect(r);
            if (part.isValid()) {
                m_cellUpdateRect = part;
                m_cellUpdateRect.moveBy(-x, -y);
                if (erase)
                    paint.eraseRect(part);
                paint.setWorldMatrix(VWMatrix(1, 0, 0, 1, x, y));
                if (clipAlways || (framed && !view.contains(cell))) {
                    paint.setClipRect(part);
                    paint.setClipping(true);
                    paintCell(&paint, row, col);
                    paint.setClipping(false);
                } else {
                    paintCell(&paint, row, col);
                }
                paint.setWorldMatrix(VWMatrix());
            }
            x = nextX;
        }
        y = nextY;
    }

    // What lies right of the last column and below the last row is background.
    const int viewTop = minViewY();
    if (x <= maxX) {
        const VRect right(x, viewTop, maxViewX() - x + 1, std::min(y, maxY) - viewTop + 1);
        const VRect part = right.intersect(r);
        if (part.isValid())
            paint.eraseRect(part);
    }
    if (y <= maxY) {
        const VRect below(minViewX(), y, viewWidth(), maxViewY() - y + 1);
        const VRect part = below.intersect(r);
        if (part.isValid())
            paint.eraseRect(part);
    }
}

void VTableView::resizeEvent(VResizeEvent*)
{
    updateScrollBars(SbAll);
    showOrHideScrollBars();
    updateFrameSize();
    setOffset(std::min(m_xOffset, maxXOffset()), std::min(m_yOffset, maxYOffset()), true);
}

// ---- Scroll bars -------------------------------------------------------------------------------------------------

VScrollBar* VTableView::makeScrollBar(Orientation orientation)
{
    VScrollBar* bar = new VScrollBar(orientation, this, nullptr);
    V_CHECK_PTR(bar);
    bar->setCursor(arrowCursor);
    bar->resize(bar->sizeHint());
    bar->setTracking(false);
    bar->setFocusPolicy(NoFocus);
    if (orientation == Vertical) {
        connect(bar, SIGNAL(valueChanged(int)), this, SLOT(verSbValue(int)));
        connect(bar, SIGNAL(sliderMoved(int)), this, SLOT(verSbSliding(int)));
        connect(bar, SIGNAL(sliderReleased()), this, SLOT(verSbSlidingDone()));
    } else {
        connect(bar, SIGNAL(valueChanged(int)), this, SLOT(horSbValue(int)));
        connect(bar, SIGNAL(sliderMoved(int)), this, SLOT(horSbSliding(int)));
        connect(bar, SIGNAL(sliderReleased()), this, SLOT(horSbSlidingDone()));
    }
    bar->hide();
    return bar;
}

VScrollBar* VTableView::verticalScrollBar()
{
    if (!m_verBar)
        m_verBar = makeScrollBar(Vertical);
    return m_verBar;
}

VScrollBar* VTableView::horizontalScrollBar()
{
    if (!m_horBar)
        m_horBar = makeScrollBar(Horizontal);
    return m_horBar;
}

void VTableView::horSbValue(int value) { setOffset(value, m_yOffset, false); }

void VTableView::verSbValue(int value) { setOffset(m_xOffset, value, false); }

void VTableView::horSbSliding(int value)
{
    if (testTableFlags(TableSnapToHorGrid) && testTableFlags(TableSmoothHorScrolling)) {
        // Follow the slider pixel by pixel; the release snaps.
        m_tableFlags &= ~uint(TableSnapToHorGrid);
        setOffset(value, m_yOffset, false);
        m_tableFlags |= TableSnapToHorGrid;
        return;
    }
    setOffset(value, m_yOffset, false);
}

void VTableView::verSbSliding(int value)
{
    if (testTableFlags(TableSnapToVerGrid) && testTableFlags(TableSmoothVerScrolling)) {
        m_tableFlags &= ~uint(TableSnapToVerGrid);
        setOffset(m_xOffset, value, false);
        m_tableFlags |= TableSnapToVerGrid;
        return;
    }
    setOffset(m_xOffset, value, false);
}

void VTableView::horSbSlidingDone()
{
    if (testTableFlags(TableSnapToHorGrid) && testTableFlags(TableSmoothHorScrolling))
        snapToGrid(true, false);
}

void VTableView::verSbSlidingDone()
{
    if (testTableFlags(TableSnapToVerGrid) && testTableFlags(TableSmoothVerScrolling))
        snapToGrid(false, true);
}

void VTableView::updateScrollBars(uint parts)
{
    markDirty(parts);
    if (m_viewState & UpdatingScrollBars)
        return;
    m_viewState |= UpdatingScrollBars;

    const uint dirty = (m_viewState & DirtyMask) >> DirtyShift;
    if ((testTableFlags(TableAutoHorScrollBar) && (dirty & SbHorRange)) ||
        (testTableFlags(TableAutoVerScrollBar) && (dirty & SbVerRange)))
        doAutoScrollBars();

    if (!isUpdatesEnabled()) {
        m_viewState &= ~uint(UpdatingScrollBars);
        return;
    }
    if (testTableFlags(TableAutoVerScrollBar) && !testTableFlags(TableVerScrollBar) && m_yOffset > 0)
        setYOffset(0);
    if (testTableFlags(TableAutoHorScrollBar) && !testTableFlags(TableHorScrollBar) && m_xOffset > 0)
        setXOffset(0);
    if (!isVisible()) {
        m_viewState &= ~uint(UpdatingScrollBars);
        return;
    }

    const uint due = (m_viewState & DirtyMask) >> DirtyShift;
    const int fw = frameWidth();
    if (testTableFlags(TableHorScrollBar) && (due & SbHorAll)) {
        VScrollBar* bar = horizontalScrollBar();
        if (due & SbHorGeometry)
            bar->setGeometry(0, height() - horBarHeight(), viewWidth() + 2 * fw, horBarHeight());
        if (due & SbHorSteps)
            bar->setSteps(m_cellWidth ? std::min(m_cellWidth, viewWidth() / 2) : VariableLineStep, viewWidth());
        if (due & SbHorRange)
            bar->setRange(0, maxXOffset());
        if (due & SbHorValue)
            bar->setValue(m_xOffset);
        if (!bar->isVisible())
            bar->show();
    }
    if (testTableFlags(TableVerScrollBar) && (due & SbVerAll)) {
        VScrollBar* bar = verticalScrollBar();
        if (due & SbVerGeometry)
            bar->setGeometry(width() - verBarWidth(), 0, verBarWidth(), viewHeight() + 2 * fw);
        if (due & SbVerSteps)
            bar->setSteps(m_cellHeight ? std::min(m_cellHeight, viewHeight() / 2) : VariableLineStep, viewHeight());
        if (due & SbVerRange)
            bar->setRange(0, maxYOffset());
        if (due & SbVerValue)
            bar->setValue(m_yOffset);
        if (!bar->isVisible())
            bar->show();
    }
    if ((m_viewState & CoveringCorner) && m_corner && (due & (SbHorGeometry | SbVerGeometry))) {
        // Moving keeps the square's size, so the window system carries its old pixels along instead of erasing
        // it. Those stem from before the table took its size (a table filled while hidden places its bars when
        // it first paints) and no longer show the square, so it is erased afresh at its new place.
        const VPoint place(maxViewX() + fw + 1, maxViewY() + fw + 1);
        if (m_corner->pos() != place) {
            m_corner->move(place);
            m_corner->update();
        }
    }
    m_viewState &= ~uint(DirtyMask | UpdatingScrollBars);
}

bool VTableView::cellsExceed(int limit, bool horizontal) const
{
    const int fixed = horizontal ? m_cellWidth : m_cellHeight;
    const int count = horizontal ? m_cols : m_rows;
    if (fixed)
        return 1LL * fixed * count > limit;
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += horizontal ? cellWidth(i) : cellHeight(i);
        if (sum > limit)
            return true;
    }
    return false;
}

void VTableView::doAutoScrollBars()
{
    const int fw = frameWidth();
    const int availW = width() - 2 * fw;
    const int availH = height() - 2 * fw;
    const bool autoHor = testTableFlags(TableAutoHorScrollBar);
    const bool autoVer = testTableFlags(TableAutoVerScrollBar);
    bool horNeed = testTableFlags(TableHorScrollBar);
    bool verNeed = testTableFlags(TableVerScrollBar);
    if (autoHor)
        horNeed = cellsExceed(availW, true);
    if (autoVer)
        verNeed = cellsExceed(availH, false);
    // One bar takes room from the other direction, which may then need its bar too.
    if (autoHor && verNeed && !horNeed)
        horNeed = cellsExceed(availW - verticalScrollBar()->sizeHint().width(), true);
    if (autoVer && horNeed && !verNeed)
        verNeed = cellsExceed(availH - horizontalScrollBar()->sizeHint().height(), false);
    setHorScrollBar(horNeed, false);
    setVerScrollBar(verNeed, false);
}

void VTableView::setHorScrollBar(bool on, bool update) { showScrollBar(Horizontal, on, update); }

void VTableView::setVerScrollBar(bool on, bool update) { showScrollBar(Vertical, on, update); }

void VTableView::markDirty(uint parts) { m_viewState |= parts << DirtyShift; }

void VTableView::showScrollBar(Orientation orientation, bool on, bool update)
{
    const bool horizontal = orientation == Horizontal;
    const uint flag = horizontal ? TableHorScrollBar : TableVerScrollBar;
    const uint ownParts = horizontal ? SbHorAll : SbVerAll;
    const uint otherParts = horizontal ? SbVerAll : SbHorAll;
    if (on) {
        m_tableFlags |= flag;
        if (horizontal)
            horizontalScrollBar();
        else
            verticalScrollBar();
        if (update)
            updateScrollBars(SbAll);
        else
            markDirty(SbAll);
        if (testTableFlags(horizontal ? TableVerScrollBar : TableHorScrollBar))
            coverCornerSquare(true);
        if (isUpdatesEnabled())
            markDirty(ownParts);
    } else {
        m_tableFlags &= ~flag;
        VScrollBar* bar = horizontal ? m_horBar : m_verBar;
        if (!bar)
            return;
        coverCornerSquare(false);
        bool hiddenHere = false;
        if (isUpdatesEnabled() && bar->isVisible()) {
            bar->hide();
            hiddenHere = true;
        }
        if (update)
            updateScrollBars(otherParts);
        else
            markDirty(otherParts);
        // What the bar covered belongs to the view now.
        if (hiddenHere && isVisible()) {
            if (horizontal)
                repaint(bar->x(), bar->y(), width() - bar->x(), bar->height(), true);
            else
                repaint(bar->x(), bar->y(), bar->width(), height() - bar->y(), true);
        }
    }
    if (update)
        updateFrameSize();
}

void VTableView::coverCornerSquare(bool enable)
{
    if (enable)
        m_viewState |= CoveringCorner;
    else
        m_viewState &= ~uint(CoveringCorner);
    if (enable && !m_corner) {
        m_corner = new VCornerSquare(this);
        V_CHECK_PTR(m_corner);
        const int fw = frameWidth();
        m_corner->setGeometry(maxViewX() + fw + 1, maxViewY() + fw + 1, verticalScrollBar()->sizeHint().width(),
                              horizontalScrollBar()->sizeHint().height());
    }
    if (isUpdatesEnabled() && m_corner) {
        if (enable)
            m_corner->show();
        else
            m_corner->hide();
    }
}

void VTableView::showOrHideScrollBars()
{
    if (!isUpdatesEnabled())
        return;
    if (m_verBar) {
        if (testTableFlags(TableVerScrollBar)) {
            if (!m_verBar->isVisible())
                markDirty(SbVerAll);
        } else if (m_verBar->isVisible()) {
            m_verBar->hide();
        }
    }
    if (m_horBar) {
        if (testTableFlags(TableHorScrollBar)) {
            if (!m_horBar->isVisible())
                markDirty(SbHorAll);
        } else if (m_horBar->isVisible()) {
            m_horBar->hide();
        }
    }
    if (m_corner) {
        if (testTableFlags(TableVerScrollBar) && testTableFlags(TableHorScrollBar))
            m_corner->show();
        else
            m_corner->hide();
    }
}

void VTableView::updateFrameSize()
{
    const int rw = std::max(0, width() - verBarWidth());
    const int rh = std::max(0, height() - horBarHeight());
    const VRect old = frameRect();
    setFrameRect(VRect(0, 0, rw, rh));
    if (!isUpdatesEnabled())
        return;
    const int fw = frameWidth();
    if (old.width() != rw)
        update(std::min(old.width(), rw) - fw, 0, fw, rh);
    if (old.height() != rh)
        update(0, std::min(old.height(), rh) - fw, rw, fw);
}

// clang-format off
V_META_OBJECT(VCornerSquare)

V_META_OBJECT(VTableView,
    V_SLOT(horSbValue, (int)),
    V_SLOT(horSbSliding, (int)),
    V_SLOT(horSbSlidingDone, ()),
    V_SLOT(verSbValue, (int)),
    V_SLOT(verSbSliding, (int)),
    V_SLOT(verSbSlidingDone, ()))
// clang-format on
