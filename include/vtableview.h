#ifndef VTABLEVIEW_H
#define VTABLEVIEW_H

/// VTableView: the abstract base of widgets that show a grid of cells inside a frame and scroll it in pixels.
/// The table view owns the mapping between cells and pixels, the scroll offsets, the two scroll bars and the square
/// between them, and the paint loop; a subclass gives the cell sizes (fixed, or per row and column through
/// cellWidth(int) and cellHeight(int)) and paints one cell at a time through paintCell.

#include <vframe.h>

class VPainter;
class VScrollBar;

/// The square that fills the corner between the two scroll bars of a table view; it shows only its background.
class VCornerSquare : public VWidget {
    V_OBJECT(VCornerSquare, VWidget)
public:
    explicit VCornerSquare(VWidget* parent = nullptr, const char* name = nullptr, uint flags = 0);
};

class VTableView : public VFrame {
    V_OBJECT(VTableView, VFrame)
public:
    /// Table flags (setTableFlags, clearTableFlags, testTableFlags).
    enum TableFlag : uint {
        TableVerScrollBar = 0x00001,      ///< a vertical scroll bar is shown
        TableHorScrollBar = 0x00002,      ///< a horizontal scroll bar is shown
        TableAutoVerScrollBar = 0x00004,  ///< the vertical bar is shown exactly when the rows do not fit
        TableAutoHorScrollBar = 0x00008,  ///< the horizontal bar is shown exactly when the columns do not fit
        TableClipCellPainting = 0x00100,  ///< every paintCell is clipped to the cell's visible part
        TableCutCellsVer = 0x00200,       ///< a row that does not fit wholly at the bottom is neither painted nor found
        TableCutCellsHor = 0x00400,       ///< the same for a column at the right
        TableScrollLastHorCell = 0x00800, ///< the view may scroll until only the last column is visible
        TableScrollLastVerCell = 0x01000, ///< the view may scroll until only the last row is visible
        TableSmoothHorScrolling = 0x02000, ///< dragging the slider follows it pixel by pixel, snapping on release
        TableSmoothVerScrolling = 0x04000,
        TableSnapToHorGrid = 0x08000, ///< horizontal offsets are whole column boundaries
        TableSnapToVerGrid = 0x10000  ///< vertical offsets are whole row boundaries
    };

    /// What updateScrollBars brings up to date.
    enum ScrollBarPart : uint {
        SbVerGeometry = 0x01,
        SbVerSteps = 0x02,
        SbVerRange = 0x04,
        SbVerValue = 0x08,
        SbHorGeometry = 0x10,
        SbHorSteps = 0x20,
        SbHorRange = 0x40,
        SbHorValue = 0x80,
        SbVerAll = 0x0f,
        SbHorAll = 0xf0,
        SbAll = 0xff
    };

    explicit VTableView(VWidget* parent = nullptr, const char* name = nullptr, uint flags = 0);
    ~VTableView() override;

    void setBackgroundColor(const VColor& color) override;
    /// Also gives the palette to the scroll bars and the corner square.
    void setPalette(const VPalette& palette) override;
    void show() override;

    /// Repaints cells at once through paintEvent, without a paint message. A negative \a w or \a h reaches the
    /// widget's right or bottom edge. Nothing unless visible with updates enabled.
    void repaint(int x, int y, int w, int h, bool erase = true);
    void repaint(const VRect& r, bool erase = true) { repaint(r.x(), r.y(), r.width(), r.height(), erase); }
    void repaint(bool erase);
    void repaint() { repaint(true); }
    using VWidget::repaint;

    int numRows() const { return m_rows; }
    int numCols() const { return m_cols; }
    /// The row under the top edge of the view and the column under its left edge.
    int topCell() const { return m_topCell; }
    int leftCell() const { return m_leftCell; }
    /// Pixel offsets of the view into the whole table.
    int xOffset() const { return m_xOffset; }
    int yOffset() const { return m_yOffset; }
    /// The fixed row height and column width; 0 when each row or column has its own.
    int cellHeight() const { return m_cellHeight; }
    int cellWidth() const { return m_cellWidth; }
    /// Size of one column or row: the fixed size here; override for variable sizes (with the fixed size 0).
    virtual int cellWidth(int col) const;
    virtual int cellHeight(int row) const;
    /// Width of all columns and height of all rows together.
    virtual int totalWidth() const;
    virtual int totalHeight() const;

    uint tableFlags() const { return m_tableFlags; }
    bool testTableFlags(uint f) const { return (m_tableFlags & f) != 0; }
    /// Automatic update is the widget's updates-enabled state; switching it on brings the scroll bars up to date.
    bool autoUpdate() const { return isUpdatesEnabled(); }
    virtual void setAutoUpdate(bool enable);

    /// A negative count is refused with a warning.
    virtual void setNumRows(int rows);
    virtual void setNumCols(int cols);
    virtual void setTopCell(int row);
    virtual void setLeftCell(int col);
    /// Scrolls so that \a row and \a col are at the top left; a negative argument keeps that direction.
    virtual void setTopLeftCell(int row, int col);
    virtual void setXOffset(int x);
    virtual void setYOffset(int y);
    /// Scrolls to the pixel offsets, snapping to the grid when asked by the flags.
    virtual void setOffset(int x, int y, bool updateScrollBars = true);
    /// 0 switches to per-column widths; values outside 0 .. 32767 are refused with a warning.
    virtual void setCellWidth(int width);
    virtual void setCellHeight(int height);
    virtual void setTableFlags(uint f);
    void clearTableFlags(uint f = ~0u);

protected:
    /// setCellWidth without its upper limit, for a subclass whose single column may be wider than 32767 pixels.
    void setWideCellWidth(int width);

    /// Paints one cell; the painter is translated so that the cell's top left is (0, 0).
    virtual void paintCell(VPainter* p, int row, int col) = 0;
    /// Called once per paint event before the cells are painted. Nothing here.
    virtual void setupPainter(VPainter* p);

    virtual void setHorScrollBar(bool on, bool update = true);
    virtual void setVerScrollBar(bool on, bool update = true);
    /// The bars, made (hidden) on first use.
    VScrollBar* verticalScrollBar();
    VScrollBar* horizontalScrollBar();
    /// Brings the given ScrollBarPart bits of the bars up to date (all that are due when 0).
    void updateScrollBars(uint parts = 0);

    /// The part of the cell being painted that needs painting, in the cell's coordinates.
    const VRect& cellUpdateRect() const { return m_cellUpdateRect; }
    void updateCell(int row, int col, bool erase = true);

    /// The view: the widget less the frame and the scroll bars, in widget coordinates.
    int minViewX() const;
    int minViewY() const;
    int maxViewX() const;
    int maxViewY() const;
    int viewWidth() const;
    int viewHeight() const;
    VRect viewRect() const;

    /// The row or column at a view position; -1 when there is none.
    int findRow(int yPos) const;
    int findCol(int xPos) const;
    /// The row at \a yPos and its extent, without checking it against the row count.
    int findRawRow(int yPos, int* cellMaxY, int* cellMinY = nullptr, bool goOutsideView = false) const;
    int findRawCol(int xPos, int* cellMaxX, int* cellMinX = nullptr, bool goOutsideView = false) const;
    /// The view position of a row or column; false when it is not in the view.
    bool rowYPos(int row, int* yPos) const;
    bool colXPos(int col, int* xPos) const;
    bool rowIsVisible(int row) const { return rowYPos(row, nullptr); }
    bool colIsVisible(int col) const { return colXPos(col, nullptr); }
    int lastRowVisible() const;
    int lastColVisible() const;
    /// The largest offsets the scroll bars reach.
    int maxXOffset() const;
    int maxYOffset() const;

    void paintEvent(VPaintEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;

private:
    // Slots of the scroll bars.
    void horSbValue(int value);
    void horSbSliding(int value);
    void horSbSlidingDone();
    void verSbValue(int value);
    void verSbSliding(int value);
    void verSbSlidingDone();

    // The widest and highest size setCellWidth and setCellHeight take.
    static constexpr int MaxCellSize = 32767;

    int widthOf(int col) const;
    int heightOf(int row) const;
    // One body for both directions: the horizontal one works on columns, widths and x.
    void placeOnAxis(int& offset, int& cell, int& delta, int fixedSize, int count, bool snap, bool horizontal);
    int findRawOnAxis(int pos, int* cellMax, int* cellMin, bool goOutsideView, bool horizontal) const;
    bool posOnAxis(int cell, int* pos, bool horizontal) const;
    int maxOffsetOnAxis(bool horizontal) const;
    bool cellsExceed(int limit, bool horizontal) const;
    void paintCells(VPainter& paint, const VRect& r, int firstRow, int firstCol, int xStart, int yStart);
    VScrollBar* makeScrollBar(Orientation orientation);
    void snapToGrid(bool horizontal, bool vertical);
    void doAutoScrollBars();
    void showScrollBar(Orientation orientation, bool on, bool update);
    void markDirty(uint parts);
    void showOrHideScrollBars();
    void coverCornerSquare(bool enable);
    void updateFrameSize();
    bool visibleAndUpdating() const { return isVisible() && isUpdatesEnabled(); }
    int verBarWidth() const;
    int horBarHeight() const;
    void finishFlagChange(bool wasUpdating, bool repaintAll);

    // The view state bits.
    enum ViewState : uint {
        EraseInPaint = 0x0001,
        CoveringCorner = 0x0020,
        DirtyShift = 6,
        DirtyMask = 0xffu << DirtyShift,
        UpdatingScrollBars = 0x4000
    };

    int m_rows = 0;
    int m_cols = 0;
    int m_xOffset = 0;
    int m_yOffset = 0;
    int m_leftCell = 0;
    int m_topCell = 0;
    // Sizes and deltas are 32-bit, so that a cell wider than 32767 pixels (a long text line) scrolls correctly.
    int m_xCellDelta = 0;
    int m_yCellDelta = 0;
    int m_cellHeight = 0;
    int m_cellWidth = 0;
    uint m_viewState = 0;
    uint m_tableFlags = 0;
    VRect m_cellUpdateRect;
    VScrollBar* m_verBar = nullptr;
    VScrollBar* m_horBar = nullptr;
    VCornerSquare* m_corner = nullptr;
};

#endif
